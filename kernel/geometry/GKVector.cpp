#include "kernel/geometry/GKVector.h"

#include "kernel/geometry/GKMatrix.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/geometry/GKQuaternion.h"

#include <QtMath>

#include <cmath>

namespace {
// Rounding can push a cosine or sine of unit vectors just past ±1, where acos and asin give NaN.
// NaN passes through, as the division that produced it says.
double clampUnit(double v)
{
    if (v > 1.0)
        return 1.0;
    if (v < -1.0)
        return -1.0;
    return v;
}

double zeroWhenTiny(double v, double bound)
{
    return (v > -bound && v < bound) ? 0.0 : v;
}
} // namespace

const GKVector GKVector::ZERO(0.0, 0.0, 0.0);
const GKVector GKVector::UNIT_X(1.0, 0.0, 0.0);
const GKVector GKVector::UNIT_Y(0.0, 1.0, 0.0);
const GKVector GKVector::UNIT_Z(0.0, 0.0, 1.0);

GKVector::GKVector(const GKPoint& a, const GKPoint& b)
    : x(b.x - a.x)
    , y(b.y - a.y)
    , z(b.z - a.z)
{
}

GKVector::~GKVector() = default;

void GKVector::set(double ax, double ay, double az)
{
    x = ax;
    y = ay;
    z = az;
    length = -1.0;
}

void GKVector::set(const GKPoint& a, const GKPoint& b)
{
    set(b.x - a.x, b.y - a.y, b.z - a.z);
}

void GKVector::setX(double v)
{
    x = v;
    length = -1.0;
}

void GKVector::setY(double v)
{
    y = v;
    length = -1.0;
}

void GKVector::setZ(double v)
{
    z = v;
    length = -1.0;
}

GKVector& GKVector::operator*=(double s)
{
    set(x * s, y * s, z * s);
    return *this;
}

GKVector GKVector::operator+(const GKPoint& p) const
{
    return GKVector(x + p.x, y + p.y, z + p.z);
}

GKVector GKVector::operator-(const GKPoint& p) const
{
    return GKVector(x - p.x, y - p.y, z - p.z);
}

GKVector GKVector::prodVect(const GKVector& v) const
{
    return GKVector(y * v.z - z * v.y, z * v.x - x * v.z, zeroWhenTiny(x * v.y - y * v.x, 1e-6));
}

double GKVector::getLength() const
{
    if (length < 0.0)
        length = std::sqrt(x * x + y * y + z * z);
    return length;
}

void GKVector::normalize()
{
    const double l = getLength();
    if (l > 0.0) {
        x /= l;
        y /= l;
        z /= l;
        length = 1.0;
    }
}

double GKVector::angle(const GKVector& v) const
{
    return std::acos(clampUnit(prodEsc(v) / (getLength() * v.getLength())));
}

double GKVector::angleWithTheHorizontal() const
{
    return std::atan2(y, x);
}

double GKVector::fullAngle(const GKVector& v) const
{
    GKVector a(*this);
    GKVector b(v);
    a.normalize();
    b.normalize();
    const GKVector c = a.prodVect(b);
    const double r = clampUnit(c.getLength());
    const double s = c.z >= 0.0 ? std::asin(r) : std::asin(-r);
    const double sFull = s >= 0.0 ? s : s + 2.0 * M_PI;
    const double t = M_PI - s;
    const double theta = std::acos(clampUnit(a.prodEsc(b)));
    if (std::fabs(theta - sFull) < 0.001 || std::fabs(theta - t) < 0.001)
        return theta;
    return 2.0 * M_PI - theta;
}

void GKVector::multMatrix(const GKMatrix* m)
{
    if (!m)
        return;
    const double nx = m->get(0, 0) * x + m->get(0, 1) * y + m->get(0, 2) * z + m->get(0, 3);
    const double ny = m->get(1, 0) * x + m->get(1, 1) * y + m->get(1, 2) * z + m->get(1, 3);
    const double nz = m->get(2, 0) * x + m->get(2, 1) * y + m->get(2, 2) * z + m->get(2, 3);
    set(zeroWhenTiny(nx, 0.00001), zeroWhenTiny(ny, 0.00001), zeroWhenTiny(nz, 0.00001));
}

void GKVector::rotate(const GKPoint& c, float angle)
{
    const float cs = std::cos(angle);
    const float sn = std::sin(angle);
    const double dx = x - c.x;
    const double dy = y - c.y;
    set(cs * dx - sn * dy + c.x, cs * dy + sn * dx + c.y, z);
}

GKVector GKVector::rotate(const GKQuaternion& q) const
{
    const GKQuaternion p(0.0f, static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
    const GKQuaternion r = q * p * q.inverse();
    return GKVector(r.x, r.y, r.z);
}
