#pragma once
// Three-dimensional point value in model coordinates, with the small toolbox that works on one or two points.

#include "kernel/vrxkernel_export.h"

#include <QString>
#include <QtGlobal>

class GKLine;
class GKVector;
class GKTextStream;
class QDataStream;
class QDebug;
class QDomNode;

class VRXKERNEL_EXPORT GKPoint
{
public:
    GKPoint()
        : x(0.0)
        , y(0.0)
        , z(0.0)
    {
    }
    GKPoint(double ax, double ay, double az)
        : x(ax)
        , y(ay)
        , z(az)
    {
    }
    GKPoint(const GKPoint& other) = default;
    GKPoint& operator=(const GKPoint& other) = default;
    // Derived classes exist elsewhere (selection points), so the destructor stays virtual.
    virtual ~GKPoint();

    /// Writes one empty element "<point x='' y='' z=''/>", or named after name when it is not null.
    virtual void storeXML(GKTextStream& stream, const QString& name = QString());
    /// Reads the attributes "x", "y" and "z" of the node; absent or unreadable ones give 0.
    virtual void restoreXML(GKTextStream& stream, QDomNode& node);

    void set(double ax, double ay, double az)
    {
        x = ax;
        y = ay;
        z = az;
    }

    GKPoint operator+(const GKPoint& p) const { return GKPoint(x + p.x, y + p.y, z + p.z); }
    GKPoint operator-(const GKPoint& p) const { return GKPoint(x - p.x, y - p.y, z - p.z); }
    GKPoint& operator+=(const GKPoint& p);
    GKPoint& operator-=(const GKPoint& p);
    GKPoint operator+(const GKVector& v) const;
    GKPoint operator-(const GKVector& v) const;
    GKPoint operator+(const double& s) const { return GKPoint(x + s, y + s, z + s); }
    GKPoint operator-(const double& s) const { return GKPoint(x - s, y - s, z - s); }
    GKPoint operator*(const double& s) const { return GKPoint(x * s, y * s, z * s); }
    /// A zero divisor is not guarded: the coordinates take the floating-point result.
    GKPoint operator/(const double& s) const { return GKPoint(x / s, y / s, z / s); }

    bool operator==(const GKPoint& p) const { return x == p.x && y == p.y && z == p.z; }
    bool operator!=(const GKPoint& p) const { return x != p.x || y != p.y || z != p.z; }
    /// Strict bounds: a difference of exactly tol is not equal.
    bool areEqual(const GKPoint& p, double tol) const;
    bool areEqual2D(const GKPoint& p, double tol) const;
    /// Compares the coordinates truncated to 32-bit integers and scaled by factor.
    bool almostDifferents(const GKPoint& p, double factor) const;

    double distance2D(const GKPoint& p) const;
    double distance3D(const GKPoint& p) const;
    /// Direction towards p in (-pi, pi].
    double getAngleHorizontalInRads(const GKPoint& p) const;
    double getAngleHorizontalInDegs(const GKPoint& p) const;
    /// Direction towards p in [0, 2pi); two identical points give 3pi/2.
    double getMinAngleHorizontalInRads(const GKPoint& p) const;
    /// Elevation of p seen from this point.
    double getMinAngleVerticalInRads(const GKPoint& p) const;

    /// The planar line through this point and p (vertical when their x differ by less than 0.001).
    GKLine line2DPtp(const GKPoint& p) const;
    /// Whether p1 lies on the line from this point through p2, comparing coordinate ratios exactly.
    bool alineados(const GKPoint& p1, const GKPoint& p2) const;
    /// Whether this point lies in the box spanned by p1 and p2 widened by tol.
    bool betweenPoints(const GKPoint& p1, const GKPoint& p2, double tol) const;
    /// Turned counter-clockwise about c in the plane; the result's z is 0.
    GKPoint rotate2D(const GKPoint& c, double angle) const;
    /// Turns this point about c in the plane; z is kept.
    void rotate2DThis(const GKPoint& c, double angle);
    /// (1 - t)·this + t·p; t is not clamped.
    GKPoint lerp(const GKPoint& p, double t) const;
    /// The point at planar distance d towards p; z moves by the same planar fraction.
    GKPoint lDist(const GKPoint& p, double d) const;
    /// Writes x and y of the point at planar distance d towards p into out (z untouched);
    /// false, leaving out alone, for a non-zero distance from a point to itself.
    bool pointAtDistance(GKPoint p, float d, GKPoint& out) const;

    /// "x,y,z" with six significant digits.
    QString toString() const;
    /// Reads "x,y,z"; missing or unreadable sections give 0.
    static GKPoint fromString(const QString& text);

    /// The XML element line that storeXML writes.
    QString getXMLLine(const QString& name = QString()) const;
    /// Sets x, y and z from the attributes of the node, as restoreXML does.
    void setFromXML(const QDomNode& node);

    static const GKPoint zero;

    double x;
    double y;
    double z;
};

Q_DECLARE_TYPEINFO(GKPoint, Q_MOVABLE_TYPE);

VRXKERNEL_EXPORT QDataStream& operator<<(QDataStream& stream, const GKPoint& p);
VRXKERNEL_EXPORT QDataStream& operator>>(QDataStream& stream, GKPoint& p);
VRXKERNEL_EXPORT QDebug operator<<(QDebug debug, const GKPoint& p);
