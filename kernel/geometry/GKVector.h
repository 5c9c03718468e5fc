#pragma once
// Three-dimensional direction value (normals, view directions, lane directions) with a cached length.

#include "kernel/vrxkernel_export.h"

#include <QString>

class GKMatrix;
class GKPoint;
class GKQuaternion;
class GKTextStream;
class QDataStream;
class QDomNode;

class VRXKERNEL_EXPORT GKVector
{
public:
    GKVector()
        : x(0.0)
        , y(0.0)
        , z(0.0)
    {
    }
    GKVector(double ax, double ay, double az)
        : x(ax)
        , y(ay)
        , z(az)
    {
    }
    /// b − a.
    GKVector(const GKPoint& a, const GKPoint& b);
    GKVector(const GKVector& other) = default;
    GKVector& operator=(const GKVector& other) = default;
    virtual ~GKVector();

    /// Writes one empty element "<vector x='' y='' z=''/>", or named after name when it is not null.
    virtual void storeXML(GKTextStream& stream, const QString& name = QString());
    /// Reads the attributes "x", "y" and "z" of the node; absent or unreadable ones give 0.
    virtual void restoreXML(GKTextStream& stream, QDomNode& node);

    void set(double ax, double ay, double az);
    /// Sets the components to b − a.
    void set(const GKPoint& a, const GKPoint& b);
    void setX(double v);
    void setY(double v);
    void setZ(double v);
    double getX() const { return x; }
    double getY() const { return y; }
    double getZ() const { return z; }

    GKVector operator*(double s) const { return GKVector(s * x, s * y, s * z); }
    GKVector& operator*=(double s);
    GKVector operator+(const GKVector& v) const { return GKVector(x + v.x, y + v.y, z + v.z); }
    GKVector operator+(const GKPoint& p) const;
    GKVector operator-(const GKVector& v) const { return GKVector(x - v.x, y - v.y, z - v.z); }
    GKVector operator-(const GKPoint& p) const;
    GKVector operator-() const { return GKVector(-x, -y, -z); }

    /// Dot product.
    double prodEsc(const GKVector& v) const { return x * v.x + y * v.y + z * v.z; }
    /// Cross product this × v; a z component within 1e-6 of 0 becomes exactly 0.
    GKVector prodVect(const GKVector& v) const;

    /// Computed once per change of the components.
    double getLength() const;
    /// Scales to length 1; a null vector is left unchanged.
    void normalize();
    /// Unsigned angle to v in [0, pi].
    double angle(const GKVector& v) const;
    /// Planar direction from the +x axis, atan2(y, x).
    double angleWithTheHorizontal() const;
    /// Angle in [0, 2pi) from this vector to v, counter-clockwise about +z.
    double fullAngle(const GKVector& v) const;
    /// Transforms this vector as a point (translation applied) by m; tiny results become 0.
    void multMatrix(const GKMatrix* m);
    /// Turns (x, y) about (c.x, c.y) counter-clockwise; z is kept.
    void rotate(const GKPoint& c, float angle);
    /// This vector rotated by q: the vector part of q · (0, v) · q.inverse().
    GKVector rotate(const GKQuaternion& q) const;

    /// The XML element line that storeXML writes.
    QString getXMLLine(const QString& name = QString()) const;
    /// Sets the components from the attributes of the node, as restoreXML does.
    void setFromXML(const QDomNode& node);

    static const GKVector ZERO;
    static const GKVector UNIT_X;
    static const GKVector UNIT_Y;
    static const GKVector UNIT_Z;

private:
    friend VRXKERNEL_EXPORT QDataStream& operator>>(QDataStream& stream, GKVector& v);

    double x;
    double y;
    double z;
    // Cache of the Euclidean length of (x, y, z), −1 while unknown; not part of the value.
    mutable double length = -1.0;
};

/// Writes x, y and z as doubles; the cached length is not written.
VRXKERNEL_EXPORT QDataStream& operator<<(QDataStream& stream, const GKVector& v);
VRXKERNEL_EXPORT QDataStream& operator>>(QDataStream& stream, GKVector& v);
