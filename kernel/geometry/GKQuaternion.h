#pragma once
// Rotation value of four floats, scalar part first: rotates vectors and blends orientations.

#include "kernel/vrxkernel_export.h"

class GKMatrix;
class GKVector;

class VRXKERNEL_EXPORT GKQuaternion
{
public:
    GKQuaternion() = default;
    GKQuaternion(float aw, float ax, float ay, float az)
        : w(aw)
        , x(ax)
        , y(ay)
        , z(az)
    {
    }

    /// 1 → x, 2 → y, 3 → z, any other index → w.
    float operator[](int i) const;
    float& operator[](int i);

    /// The vector part (x, y, z).
    GKVector vector() const;

    /// The conjugate (w, −x, −y, −z).
    GKQuaternion operator-() const { return GKQuaternion(w, -x, -y, -z); }
    GKQuaternion operator+(const GKQuaternion& q) const;
    GKQuaternion operator-(const GKQuaternion& q) const;
    GKQuaternion operator*(float s) const;
    /// Hamilton product this · q.
    GKQuaternion operator*(const GKQuaternion& q) const;
    GKQuaternion& operator+=(const GKQuaternion& q);
    GKQuaternion& operator-=(const GKQuaternion& q);
    GKQuaternion& operator*=(float s);
    GKQuaternion& operator*=(const GKQuaternion& q);

    /// The conjugate divided by the norm (not its square): the inverse of a unit quaternion.
    GKQuaternion inverse() const;
    /// Scales to norm 1; a zero quaternion is not guarded.
    void normalize();
    /// The rotation as OpenGL takes it: angle in degrees and a normalised axis.
    void getGlRotationInfo(float& angle, float& ax, float& ay, float& az) const;

    /// Rotation by angle (degrees) about (ax, ay, az), the axis taken as given.
    static GKQuaternion fromRotate(float angle, float ax, float ay, float az);
    /// The rotation described by the upper-left 3 × 3 part of m.
    static GKQuaternion fromMatrix(const GKMatrix& m);
    /// The shortest rotation that carries the direction of from onto that of to.
    static GKQuaternion asOrientation(const GKVector& from, const GKVector& to);
    /// Normalised blend from q1 (t = 0) to q2 (t = 1) along the shorter way; t is clamped.
    static GKQuaternion fromNlerp(const GKQuaternion& q1, const GKQuaternion& q2, float t);

    static const GKQuaternion IDENTITYMUL;
    static const GKQuaternion IDENTITYADD;

    float w = 0.0f;
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};
