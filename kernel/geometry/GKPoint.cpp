#include "kernel/geometry/GKPoint.h"
#include "kernel/geometry/GKSinglePrecision.h"

#include "kernel/geometry/GKLine.h"
#include "kernel/geometry/GKVector.h"

#include <QDebug>
#include <QStringList>
#include <QtMath>

#include <cmath>
#include <limits>

namespace {
// Truncation towards zero to a 32-bit integer as the processor does it: values outside the
// range and NaN give the lowest integer instead of undefined behaviour.
qint32 truncateToInt32(double v)
{
    if (!(v > -2147483649.0 && v < 2147483648.0))
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(v);
}
} // namespace

const GKPoint GKPoint::zero(0.0, 0.0, 0.0);

GKPoint::~GKPoint() = default;

GKPoint& GKPoint::operator+=(const GKPoint& p)
{
    x += p.x;
    y += p.y;
    z += p.z;
    return *this;
}

GKPoint& GKPoint::operator-=(const GKPoint& p)
{
    x -= p.x;
    y -= p.y;
    z -= p.z;
    return *this;
}

GKPoint GKPoint::operator+(const GKVector& v) const
{
    return GKPoint(x + v.getX(), y + v.getY(), z + v.getZ());
}

GKPoint GKPoint::operator-(const GKVector& v) const
{
    return GKPoint(x - v.getX(), y - v.getY(), z - v.getZ());
}

bool GKPoint::areEqual(const GKPoint& p, double tol) const
{
    return x + tol > p.x && p.x > x - tol && y + tol > p.y && p.y > y - tol && z + tol > p.z && p.z > z - tol;
}

bool GKPoint::areEqual2D(const GKPoint& p, double tol) const
{
    return x + tol > p.x && p.x > x - tol && y + tol > p.y && p.y > y - tol;
}

bool GKPoint::almostDifferents(const GKPoint& p, double factor) const
{
    return truncateToInt32(x) * factor != truncateToInt32(p.x) * factor
        || truncateToInt32(y) * factor != truncateToInt32(p.y) * factor
        || truncateToInt32(z) * factor != truncateToInt32(p.z) * factor;
}

double GKPoint::distance2D(const GKPoint& p) const
{
    const double dx = p.x - x;
    const double dy = p.y - y;
    return std::sqrt(dx * dx + dy * dy);
}

double GKPoint::distance3D(const GKPoint& p) const
{
    const double dx = p.x - x;
    const double dy = p.y - y;
    const double dz = p.z - z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

double GKPoint::getAngleHorizontalInRads(const GKPoint& p) const
{
    return std::atan2(p.y - y, p.x - x);
}

double GKPoint::getAngleHorizontalInDegs(const GKPoint& p) const
{
    return getAngleHorizontalInRads(p) * 180.0 / M_PI;
}

double GKPoint::getMinAngleHorizontalInRads(const GKPoint& p) const
{
    const double dx = std::fabs(p.x - x);
    const double dy = std::fabs(p.y - y);
    if (dx == 0.0)
        return y < p.y ? M_PI * 0.5 : M_PI * 3.0 * 0.5;
    const double a = std::atan(dy / dx);
    if (x > p.x)
        return y >= p.y ? M_PI + a : M_PI - a;
    if (x < p.x)
        return y > p.y ? 2.0 * M_PI - a : a;
    // Only NaN coordinates reach here.
    return a;
}

double GKPoint::getMinAngleVerticalInRads(const GKPoint& p) const
{
    const double d = distance3D(p);
    if (p.z > z)
        return std::asin((p.z - z) / d);
    return -std::asin((z - p.z) / d);
}

GKLine GKPoint::line2DPtp(const GKPoint& p) const
{
    return GKLine(*this, p);
}

bool GKPoint::alineados(const GKPoint& p1, const GKPoint& p2) const
{
    const double dx = p2.x - x;
    const double dy = p2.y - y;
    const double dz = p2.z - z;
    const double rx = dx == 0.0 ? 0.0 : (p1.x - x) / dx;
    const double ry = dy == 0.0 ? 0.0 : (p1.y - y) / dy;
    const double rz = dz == 0.0 ? 0.0 : (p1.z - z) / dz;
    if (rx == 0.0)
        return ry == rz;
    if (ry == 0.0)
        return rx == rz;
    if (rz == 0.0)
        return rx == ry;
    return rx == ry && rx == rz;
}

bool GKPoint::betweenPoints(const GKPoint& p1, const GKPoint& p2, double tol) const
{
    if (std::fabs(p1.x - x) < tol && std::fabs(p1.y - y) < tol)
        return true;
    if (std::fabs(p2.x - x) < tol && std::fabs(p2.y - y) < tol)
        return true;
    if (x < qMin(p1.x, p2.x) - tol || x > qMax(p1.x, p2.x) + tol)
        return false;
    if (y < qMin(p1.y, p2.y) - tol || y > qMax(p1.y, p2.y) + tol)
        return false;
    return true;
}

GKPoint GKPoint::rotate2D(const GKPoint& c, double angle) const
{
    const double dx = x - c.x;
    const double dy = y - c.y;
    const double cs = std::cos(angle);
    const double sn = std::sin(angle);
    return GKPoint(cs * dx - sn * dy + c.x, sn * dx + cs * dy + c.y, 0.0);
}

void GKPoint::rotate2DThis(const GKPoint& c, double angle)
{
    const GKPoint turned = rotate2D(c, angle);
    x = turned.x;
    y = turned.y;
}

GKPoint GKPoint::lerp(const GKPoint& p, double t) const
{
    return GKPoint((1.0 - t) * x + t * p.x, (1.0 - t) * y + t * p.y, (1.0 - t) * z + t * p.z);
}

GKPoint GKPoint::lDist(const GKPoint& p, double d) const
{
    const double length = distance2D(p);
    if (length == 0.0 || d == 0.0)
        return *this;
    const double f = d / length;
    return GKPoint(x + f * (p.x - x), y + f * (p.y - y), z + f * (p.z - z));
}

bool GKPoint::pointAtDistance(GKPoint p, float d, GKPoint& out) const
{
    const double length = distance2D(p);
    if (length != 0.0) {
        // The offsets go through single precision, as positions along lanes do.
        const double dx = gkRoundToFloat(d * (p.x - x) / length);
        const double dy = gkRoundToFloat(d * (p.y - y) / length);
        out.x = x + dx;
        out.y = y + dy;
        return true;
    }
    if (d == 0.0f) {
        out.x = x;
        out.y = y;
        return true;
    }
    return false;
}

QString GKPoint::toString() const
{
    return QStringLiteral("%1,%2,%3")
        .arg(QString::number(x, 'g', 6), QString::number(y, 'g', 6), QString::number(z, 'g', 6));
}

GKPoint GKPoint::fromString(const QString& text)
{
    const QStringList sections = text.split(QLatin1Char(','));
    double c[3] = { 0.0, 0.0, 0.0 };
    for (int i = 0; i < 3 && i < sections.size(); ++i)
        c[i] = sections.at(i).toDouble();
    return GKPoint(c[0], c[1], c[2]);
}

QDebug operator<<(QDebug debug, const GKPoint& p)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "x: " << p.x << " y: " << p.y << " z: " << p.z;
    return debug;
}
