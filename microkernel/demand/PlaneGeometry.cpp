#include "microkernel/demand/PlaneGeometry.h"

#include "simlibs/basecontainers/RAZeziObject.h"

#include <cmath>

namespace {

const double kPi = 3.141592653589793;

} // namespace

double DistanciaPtos(const YXKPoint2D& p, const YXKPoint2D& q)
{
    return std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y));
}

void AnguloSegmento(const YXKPoint2D& p, const YXKPoint2D& q, double& angle)
{
    if (p.x == q.x) {
        angle = q.y > p.y ? kPi / 2.0 : 3.0 * kPi / 2.0;
        return;
    }
    const double theta = std::atan(std::fabs(q.y - p.y) / std::fabs(q.x - p.x));
    if (p.x > q.x)
        angle = p.y <= q.y ? kPi - theta : kPi + theta;
    else
        angle = p.y > q.y ? 2.0 * kPi - theta : theta;
}

void RotarPunto(YXKPoint2D& p, const YXKPoint2D& centre, double angle)
{
    const double dx = p.x - centre.x;
    const double dy = p.y - centre.y;
    p.x = std::sin(angle) * dy + std::cos(angle) * dx + centre.x;
    p.y = std::cos(angle) * dy - std::sin(angle) * dx + centre.y;
}

void RectaPerpendicular(
    const YXKPoint2D& a, const YXKPoint2D& b, const YXKPoint2D& c, double& la, double& lb, double& lc)
{
    if (b.x == c.x) {
        la = 0.0;
        lb = 1.0;
        lc = -a.y;
    } else if (b.y == c.y) {
        la = 1.0;
        lb = 0.0;
        lc = -a.x;
    } else {
        la = b.x - c.x;
        lb = b.y - c.y;
        lc = -(la * a.x + lb * a.y);
    }
}

double DistanciaPuntoRecta(const YXKPoint2D& p, double a, double b, double c)
{
    const double norm = std::sqrt(a * a + b * b);
    if (!(norm > 0.0)) {
        giprint("ARGGGG : %f %f %f\n", norm, a, b);
        return 0.0;
    }
    return std::fabs(a * p.x + b * p.y + c) / norm;
}
