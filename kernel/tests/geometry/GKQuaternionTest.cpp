#include "kernel/geometry/GKQuaternion.h"
#include "kernel/geometry/GKMatrix.h"
#include "kernel/geometry/GKVector.h"

#include <gtest/gtest.h>

#include <QtMath>

namespace {
void expectQuaternion(const GKQuaternion& q, float w, float x, float y, float z, float tol = 0.0f)
{
    EXPECT_NEAR(q.w, w, tol);
    EXPECT_NEAR(q.x, x, tol);
    EXPECT_NEAR(q.y, y, tol);
    EXPECT_NEAR(q.z, z, tol);
}
} // namespace

TEST(GKQuaternionTest, ComponentsByIndex)
{
    GKQuaternion q(1, 2, 3, 4);
    EXPECT_EQ(q[0], 1.0f);
    EXPECT_EQ(q[1], 2.0f);
    EXPECT_EQ(q[2], 3.0f);
    EXPECT_EQ(q[3], 4.0f);
    EXPECT_EQ(q[-1], 1.0f);
    EXPECT_EQ(q[7], 1.0f);
    q[2] = 9;
    q[5] = 8;
    expectQuaternion(q, 8, 2, 9, 4);
    const GKVector v = q.vector();
    EXPECT_EQ(v.getX(), 2.0);
    EXPECT_EQ(v.getZ(), 4.0);
    expectQuaternion(GKQuaternion(), 0, 0, 0, 0);
    expectQuaternion(GKQuaternion::IDENTITYMUL, 1, 0, 0, 0);
    expectQuaternion(GKQuaternion::IDENTITYADD, 0, 0, 0, 0);
}

TEST(GKQuaternionTest, Arithmetic)
{
    const GKQuaternion a(1, 2, 3, 4);
    expectQuaternion(-a, 1, -2, -3, -4);
    expectQuaternion(a + GKQuaternion(1, 1, 1, 1), 2, 3, 4, 5);
    expectQuaternion(a - GKQuaternion(1, 1, 1, 1), 0, 1, 2, 3);
    expectQuaternion(a * 2.0f, 2, 4, 6, 8);

    // Hamilton product: i·j = k, j·i = −k.
    const GKQuaternion i(0, 1, 0, 0);
    const GKQuaternion j(0, 0, 1, 0);
    expectQuaternion(i * j, 0, 0, 0, 1);
    expectQuaternion(j * i, 0, 0, 0, -1);
    expectQuaternion(i * i, -1, 0, 0, 0);
    expectQuaternion(a * GKQuaternion(5, 6, 7, 8), 1 * 5 - 2 * 6 - 3 * 7 - 4 * 8,
        2 * 5 + 1 * 6 + 3 * 8 - 4 * 7, 3 * 5 + 1 * 7 + 4 * 6 - 2 * 8, 4 * 5 + 1 * 8 + 2 * 7 - 3 * 6);

    GKQuaternion b = a;
    b += a;
    expectQuaternion(b, 2, 4, 6, 8);
    b -= a;
    expectQuaternion(b, 1, 2, 3, 4);
    b *= 3.0f;
    expectQuaternion(b, 3, 6, 9, 12);
    GKQuaternion c = i;
    c *= j;
    expectQuaternion(c, 0, 0, 0, 1);
}

TEST(GKQuaternionTest, InverseDividesByNormAndNormalize)
{
    // Dividing by the norm, not its square: (2, 0, 0, 0) gives (1, 0, 0, 0).
    expectQuaternion(GKQuaternion(2, 0, 0, 0).inverse(), 1, 0, 0, 0);
    const GKQuaternion unit = GKQuaternion::fromRotate(60, 0, 1, 0);
    expectQuaternion(unit * unit.inverse(), 1, 0, 0, 0, 1e-6f);

    GKQuaternion q(1, 1, 1, 1);
    q.normalize();
    expectQuaternion(q, 0.5f, 0.5f, 0.5f, 0.5f, 1e-7f);
}

TEST(GKQuaternionTest, FromRotateUsesTheAxisAsGiven)
{
    const float h = static_cast<float>(90 * 3.14159 / 180.0) / 2.0f;
    expectQuaternion(GKQuaternion::fromRotate(90, 0, 0, 1), std::cos(h), 0, 0, std::sin(h));
    // The axis is not normalised.
    expectQuaternion(GKQuaternion::fromRotate(90, 0, 0, 2), std::cos(h), 0, 0, 2 * std::sin(h));
}

TEST(GKQuaternionTest, GlRotationInfo)
{
    float angle = -1, ax = -1, ay = -1, az = -1;
    GKQuaternion::IDENTITYMUL.getGlRotationInfo(angle, ax, ay, az);
    EXPECT_EQ(angle, 0.0f);
    EXPECT_EQ(ax, 0.0f);
    EXPECT_EQ(ay, 0.0f);
    EXPECT_EQ(az, 0.0f);

    GKQuaternion::fromRotate(90, 0, 0, 2).getGlRotationInfo(angle, ax, ay, az);
    EXPECT_NEAR(angle, 90.0f, 1e-3f);
    EXPECT_NEAR(az, 1.0f, 1e-6f);

    // Rounding can leave w just above 1 after normalising; the angle stays 0 instead of NaN.
    GKQuaternion(std::nextafter(1.0f, 2.0f), 0, 0, 0).getGlRotationInfo(angle, ax, ay, az);
    EXPECT_EQ(angle, 0.0f);
}

TEST(GKQuaternionTest, FromMatrix)
{
    GKMatrix identity;
    identity.identity();
    expectQuaternion(GKQuaternion::fromMatrix(identity), 1, 0, 0, 0);

    // Trace above 0: element (0, 1) − (1, 0) gives z, so the rows (0, −1), (1, 0) give z < 0.
    GKMatrix quarter;
    quarter.identity();
    quarter.set(0, 0, 0);
    quarter.set(1, 1, 0);
    quarter.set(0, 1, -1);
    quarter.set(1, 0, 1);
    const float half = std::sqrt(0.5f);
    expectQuaternion(GKQuaternion::fromMatrix(quarter), half, 0, 0, -half, 1e-6f);

    // Trace not above 0: the largest diagonal element picks the component.
    struct Case
    {
        double d0, d1, d2;
        float w, x, y, z;
    } halfTurns[] = {
        { 1, -1, -1, 0, 1, 0, 0 },
        { -1, 1, -1, 0, 0, 1, 0 },
        { -1, -1, 1, 0, 0, 0, 1 },
    };
    for (const Case& c : halfTurns) {
        GKMatrix m;
        m.set(0, 0, c.d0);
        m.set(1, 1, c.d1);
        m.set(2, 2, c.d2);
        expectQuaternion(GKQuaternion::fromMatrix(m), c.w, c.x, c.y, c.z, 1e-6f);
    }
}

TEST(GKQuaternionTest, AsOrientationCarriesOneDirectionOntoAnother)
{
    expectQuaternion(GKQuaternion::asOrientation(GKVector(1, 2, 3), GKVector(2, 4, 6)), 1, 0, 0, 0);

    const GKQuaternion opposite = GKQuaternion::asOrientation(GKVector(1, 0, 0), GKVector(-1, 0, 0));
    EXPECT_EQ(opposite.w, 0.0f);
    EXPECT_NEAR(GKVector(1, 0, 0).prodEsc(opposite.vector()), 0.0, 1e-12);
    EXPECT_GT(opposite.vector().getLength(), 0.5);

    const GKQuaternion oppositeY = GKQuaternion::asOrientation(GKVector(0, 3, 0), GKVector(0, -1, 0));
    EXPECT_EQ(oppositeY.w, 0.0f);
    EXPECT_NEAR(GKVector(0, 1, 0).prodEsc(oppositeY.vector()), 0.0, 1e-12);

    struct Case
    {
        GKVector from, to;
    } cases[] = {
        { { 2, 0, 0 }, { 0, 3, 0 } },
        { { 1, 1, 0 }, { 0, 0, 1 } },
        { { 1, 2, 3 }, { -3, 1, 0.5 } },
    };
    for (const Case& c : cases) {
        const GKVector turned = c.from.rotate(GKQuaternion::asOrientation(c.from, c.to));
        GKVector expected = c.to;
        expected.normalize();
        const double scale = c.from.getLength();
        EXPECT_NEAR(turned.getX(), expected.getX() * scale, 1e-5);
        EXPECT_NEAR(turned.getY(), expected.getY() * scale, 1e-5);
        EXPECT_NEAR(turned.getZ(), expected.getZ() * scale, 1e-5);
    }
}

TEST(GKQuaternionTest, NlerpBlendsAlongTheShorterWay)
{
    const GKQuaternion q1(2, 0, 0, 0);
    const GKQuaternion q2 = GKQuaternion::fromRotate(90, 0, 0, 1);
    // t is clamped.
    expectQuaternion(GKQuaternion::fromNlerp(q1, q2, -1), 1, 0, 0, 0, 1e-6f);
    expectQuaternion(GKQuaternion::fromNlerp(q1, q2, 2), q2.w, q2.x, q2.y, q2.z, 1e-6f);

    const GKQuaternion middle = GKQuaternion::fromNlerp(GKQuaternion::IDENTITYMUL, q2, 0.5f);
    const GKQuaternion expected = GKQuaternion::fromRotate(45, 0, 0, 1);
    expectQuaternion(middle, expected.w, 0, 0, expected.z, 1e-5f);

    // A negative dot product blends towards −q2.
    const GKQuaternion negated = q2 * -1.0f;
    expectQuaternion(
        GKQuaternion::fromNlerp(GKQuaternion::IDENTITYMUL, negated, 1), q2.w, q2.x, q2.y, q2.z, 1e-6f);

    // Nearly equal rotations blend linearly.
    const GKQuaternion near = GKQuaternion::fromRotate(1, 0, 0, 1);
    const GKQuaternion blend = GKQuaternion::fromNlerp(GKQuaternion::IDENTITYMUL, near, 0.5f);
    expectQuaternion(blend, GKQuaternion::fromRotate(0.5f, 0, 0, 1).w, 0, 0,
        GKQuaternion::fromRotate(0.5f, 0, 0, 1).z, 1e-5f);
}
