#include "kernel/geometry/GKQuaternion.h"

#include "kernel/geometry/GKMatrix.h"
#include "kernel/geometry/GKVector.h"

#include <cmath>

// Every operation computes in single precision; components taken from vectors are rounded to float.

const GKQuaternion GKQuaternion::IDENTITYMUL(1.0f, 0.0f, 0.0f, 0.0f);
const GKQuaternion GKQuaternion::IDENTITYADD(0.0f, 0.0f, 0.0f, 0.0f);

float GKQuaternion::operator[](int i) const
{
    switch (i) {
    case 1:
        return x;
    case 2:
        return y;
    case 3:
        return z;
    default:
        return w;
    }
}

float& GKQuaternion::operator[](int i)
{
    switch (i) {
    case 1:
        return x;
    case 2:
        return y;
    case 3:
        return z;
    default:
        return w;
    }
}

GKVector GKQuaternion::vector() const
{
    return GKVector(x, y, z);
}

GKQuaternion GKQuaternion::operator+(const GKQuaternion& q) const
{
    return GKQuaternion(w + q.w, x + q.x, y + q.y, z + q.z);
}

GKQuaternion GKQuaternion::operator-(const GKQuaternion& q) const
{
    return GKQuaternion(w - q.w, x - q.x, y - q.y, z - q.z);
}

GKQuaternion GKQuaternion::operator*(float s) const
{
    return GKQuaternion(w * s, x * s, y * s, z * s);
}

GKQuaternion GKQuaternion::operator*(const GKQuaternion& q) const
{
    return GKQuaternion(w * q.w - x * q.x - y * q.y - z * q.z, x * q.w + w * q.x + y * q.z - z * q.y,
        y * q.w + w * q.y + z * q.x - x * q.z, z * q.w + w * q.z + x * q.y - y * q.x);
}

GKQuaternion& GKQuaternion::operator+=(const GKQuaternion& q)
{
    return *this = *this + q;
}

GKQuaternion& GKQuaternion::operator-=(const GKQuaternion& q)
{
    return *this = *this - q;
}

GKQuaternion& GKQuaternion::operator*=(float s)
{
    return *this = *this * s;
}

GKQuaternion& GKQuaternion::operator*=(const GKQuaternion& q)
{
    return *this = *this * q;
}

GKQuaternion GKQuaternion::inverse() const
{
    const float norm = std::sqrt(w * w + x * x + y * y + z * z);
    return GKQuaternion(w / norm, -x / norm, -y / norm, -z / norm);
}

void GKQuaternion::normalize()
{
    const float f = 1.0f / std::sqrt(w * w + x * x + y * y + z * z);
    *this *= f;
}

void GKQuaternion::getGlRotationInfo(float& angle, float& ax, float& ay, float& az) const
{
    // A normalised quaternion may carry w just past 1 after rounding; acos would give NaN.
    const float cw = w > 1.0f ? 1.0f : (w < -1.0f ? -1.0f : w);
    angle = 2.0f * std::acos(cw) * 180.0f / 3.14159f;
    GKVector axis = vector();
    axis.normalize();
    ax = static_cast<float>(axis.getX());
    ay = static_cast<float>(axis.getY());
    az = static_cast<float>(axis.getZ());
}

GKQuaternion GKQuaternion::fromRotate(float angle, float ax, float ay, float az)
{
    float h = static_cast<float>(angle * 3.14159 / 180.0);
    h = h / 2.0f;
    const float sn = std::sin(h);
    return GKQuaternion(std::cos(h), sn * ax, sn * ay, sn * az);
}

GKQuaternion GKQuaternion::fromMatrix(const GKMatrix& m)
{
    auto e = [&m](int r, int c) { return static_cast<float>(m.get(r, c)); };
    GKQuaternion q;
    const float trace = static_cast<float>(m.get(0, 0) + m.get(1, 1) + m.get(2, 2));
    if (trace > 0.0f) {
        const float s = std::sqrt(trace + 1.0f);
        const float r = 0.5f / s;
        q.w = s / 2.0f;
        q.x = (e(1, 2) - e(2, 1)) * r;
        q.y = (e(2, 0) - e(0, 2)) * r;
        q.z = (e(0, 1) - e(1, 0)) * r;
        return q;
    }
    static const int next[3] = { 1, 2, 0 };
    int i = 0;
    if (e(1, 1) > e(0, 0))
        i = 1;
    if (e(2, 2) > e(i, i))
        i = 2;
    const int j = next[i];
    const int k = next[j];
    const float s = std::sqrt(e(i, i) - (e(j, j) + e(k, k)) + 1.0f);
    const float r = s != 0.0f ? 0.5f / s : 0.0f;
    // Components 1 to 3 of the quaternion are x, y, z.
    q[i + 1] = s / 2.0f;
    q.w = (e(j, k) - e(k, j)) * r;
    q[j + 1] = (e(i, j) + e(j, i)) * r;
    q[k + 1] = (e(i, k) + e(k, i)) * r;
    return q;
}

GKQuaternion GKQuaternion::asOrientation(const GKVector& from, const GKVector& to)
{
    GKVector a(from);
    GKVector b(to);
    a.normalize();
    b.normalize();
    const float d = static_cast<float>(a.prodEsc(b));
    if (std::fabs(d - 1.0f) < 0.001f)
        return IDENTITYMUL;
    if (std::fabs(d + 1.0f) < 0.001f) {
        // Opposite directions: a half-turn about any axis at right angles to a.
        const GKVector axis = std::fabs(a.prodEsc(GKVector::UNIT_X) - 1.0) < 0.001
            ? a.prodVect(GKVector::UNIT_Y)
            : a.prodVect(GKVector::UNIT_X);
        return GKQuaternion(0.0f, static_cast<float>(axis.getX()), static_cast<float>(axis.getY()),
            static_cast<float>(axis.getZ()));
    }
    const float s = std::sqrt(2.0f * d + 2.0f);
    const GKVector c = a.prodVect(b);
    return GKQuaternion(s / 2.0f, static_cast<float>(c.getX()) / s, static_cast<float>(c.getY()) / s,
        static_cast<float>(c.getZ()) / s);
}

GKQuaternion GKQuaternion::fromNlerp(const GKQuaternion& q1, const GKQuaternion& q2, float t)
{
    t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
    GKQuaternion other = q2;
    float d = q1.w * q2.w + q1.x * q2.x + q1.y * q2.y + q1.z * q2.z;
    if (d < 0.0f) {
        other = q2 * -1.0f;
        d = -d;
    }
    float k1;
    float k2;
    if (1.0f - d > 0.001f) {
        const float theta = std::acos(d);
        const float sn = std::sin(theta);
        k1 = std::sin((1.0f - t) * theta) / sn;
        k2 = std::sin(t * theta) / sn;
    } else {
        k1 = 1.0f - t;
        k2 = t;
    }
    GKQuaternion result = q1 * k1 + other * k2;
    result.normalize();
    return result;
}
