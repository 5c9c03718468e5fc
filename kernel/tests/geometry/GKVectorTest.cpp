#include "kernel/geometry/GKVector.h"
#include "kernel/geometry/GKMatrix.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/geometry/GKQuaternion.h"

#include <gtest/gtest.h>

#include <QDataStream>
#include <QDomDocument>
#include <QtMath>

namespace {
void expectVector(const GKVector& v, double x, double y, double z, double tol = 0.0)
{
    EXPECT_NEAR(v.getX(), x, tol);
    EXPECT_NEAR(v.getY(), y, tol);
    EXPECT_NEAR(v.getZ(), z, tol);
}

QDomElement parseElement(const QString& xml)
{
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(xml)) << xml.toStdString();
    return doc.documentElement();
}
} // namespace

TEST(GKVectorTest, ConstructionAndConstants)
{
    expectVector(GKVector(), 0, 0, 0);
    expectVector(GKVector(GKPoint(1, 2, 3), GKPoint(4, 6, 8)), 3, 4, 5);
    GKVector v;
    v.set(GKPoint(1, 1, 1), GKPoint(0, 0, 0));
    expectVector(v, -1, -1, -1);
    expectVector(GKVector::ZERO, 0, 0, 0);
    expectVector(GKVector::UNIT_X, 1, 0, 0);
    expectVector(GKVector::UNIT_Y, 0, 1, 0);
    expectVector(GKVector::UNIT_Z, 0, 0, 1);
    EXPECT_DOUBLE_EQ(GKVector::UNIT_Z.getLength(), 1.0);
}

TEST(GKVectorTest, CachedLengthFollowsEveryChange)
{
    GKVector v(3, 4, 0);
    EXPECT_DOUBLE_EQ(v.getLength(), 5.0);
    v.setZ(12);
    EXPECT_DOUBLE_EQ(v.getLength(), 13.0);
    v.setX(0);
    EXPECT_DOUBLE_EQ(v.getLength(), std::sqrt(16.0 + 144.0));
    v.setY(0);
    EXPECT_DOUBLE_EQ(v.getLength(), 12.0);
    v.set(6, 8, 0);
    EXPECT_DOUBLE_EQ(v.getLength(), 10.0);
    v *= 0.5;
    EXPECT_DOUBLE_EQ(v.getLength(), 5.0);

    // New vectors made from one with a known length report their own.
    GKVector a(3, 4, 0);
    ASSERT_DOUBLE_EQ(a.getLength(), 5.0);
    EXPECT_DOUBLE_EQ((a + GKVector(3, 4, 0)).getLength(), 10.0);
    EXPECT_DOUBLE_EQ((a - GKVector(3, 4, 0)).getLength(), 0.0);
    EXPECT_DOUBLE_EQ((a * 3.0).getLength(), 15.0);
    EXPECT_DOUBLE_EQ((-a).getLength(), 5.0);
    EXPECT_DOUBLE_EQ((a + GKPoint(0, 0, 12)).getLength(), 13.0);
    EXPECT_DOUBLE_EQ(a.prodVect(GKVector(0, 0, 2)).getLength(), 10.0);

    // Turning about a point other than the origin changes the length.
    GKVector r(3, 4, 0);
    ASSERT_DOUBLE_EQ(r.getLength(), 5.0);
    r.rotate(GKPoint(3, 0, 0), static_cast<float>(M_PI / 2));
    expectVector(r, -1, 0, 0, 1e-6);
    EXPECT_NEAR(r.getLength(), 1.0, 1e-6);

    GKVector m(1, 0, 0);
    ASSERT_DOUBLE_EQ(m.getLength(), 1.0);
    GKMatrix shift;
    shift.identity();
    shift.set(0, 3, 2.0);
    m.multMatrix(&shift);
    EXPECT_DOUBLE_EQ(m.getLength(), 3.0);

    GKVector x(3, 4, 0);
    ASSERT_DOUBLE_EQ(x.getLength(), 5.0);
    x.setFromXML(parseElement("<v x='0' y='0' z='2'/>"));
    EXPECT_DOUBLE_EQ(x.getLength(), 2.0);
}

TEST(GKVectorTest, NormalizeLeavesNullVectorAlone)
{
    GKVector v(3, 4, 0);
    v.normalize();
    expectVector(v, 0.6, 0.8, 0, 1e-15);
    EXPECT_EQ(v.getLength(), 1.0);

    GKVector null;
    null.normalize();
    expectVector(null, 0, 0, 0);
}

TEST(GKVectorTest, DotAndCrossProducts)
{
    EXPECT_DOUBLE_EQ(GKVector(1, 2, 3).prodEsc(GKVector(4, -5, 6)), 4 - 10 + 18);
    expectVector(GKVector(1, 0, 0).prodVect(GKVector(0, 1, 0)), 0, 0, 1);
    expectVector(GKVector(0, 1, 0).prodVect(GKVector(0, 0, 1)), 1, 0, 0);

    // Only a tiny z is snapped to 0; tiny x and y stay as computed.
    const GKVector almostParallel = GKVector(1, 0, 0).prodVect(GKVector(1, 1e-7, 0));
    EXPECT_EQ(almostParallel.getZ(), 0.0);
    const GKVector tinyX = GKVector(0, 1, 0).prodVect(GKVector(0, 1, 1e-7));
    EXPECT_DOUBLE_EQ(tinyX.getX(), 1e-7);
    EXPECT_DOUBLE_EQ(GKVector(1, 0, 0).prodVect(GKVector(0, 2e-6, 0)).getZ(), 2e-6);
}

TEST(GKVectorTest, AngleIsClampedAgainstRounding)
{
    EXPECT_EQ(GKVector(1, 0, 0).angle(GKVector(2, 0, 0)), 0.0);
    EXPECT_DOUBLE_EQ(GKVector(1, 0, 0).angle(GKVector(-1, 0, 0)), M_PI);
    EXPECT_DOUBLE_EQ(GKVector(1, 0, 0).angle(GKVector(0, 0, 3)), M_PI / 2);
    // The cosine of (17, 8, 0) with itself rounds just past 1.
    EXPECT_EQ(GKVector(17, 8, 0).angle(GKVector(17, 8, 0)), 0.0);
    EXPECT_DOUBLE_EQ(GKVector(17, 8, 0).angle(GKVector(-17, -8, 0)), M_PI);
    // A null operand gives the result of the division.
    EXPECT_TRUE(std::isnan(GKVector(1, 0, 0).angle(GKVector())));

    EXPECT_DOUBLE_EQ(GKVector(0, -2, 5).angleWithTheHorizontal(), -M_PI / 2);
}

TEST(GKVectorTest, FullAngleCountsCounterClockwise)
{
    struct Case
    {
        GKVector from, to;
        double expected;
    } cases[] = {
        { { 1, 0, 0 }, { 0, 1, 0 }, M_PI / 2 },
        { { 1, 0, 0 }, { 0, -1, 0 }, 3 * M_PI / 2 },
        { { 1, 0, 0 }, { -1, 0, 0 }, M_PI },
        { { 1, 0, 0 }, { 1, 1, 0 }, M_PI / 4 },
        { { 1, 0, 0 }, { 1, -1, 0 }, 7 * M_PI / 4 },
        { { 0, 2, 0 }, { -3, 0, 0 }, M_PI / 2 },
        // Unit vectors whose dot or cross product rounds just past 1.
        { { 17, 8, 0 }, { 17, 8, 0 }, 0.0 },
        { { 17, 8, 0 }, { -8, 17, 0 }, M_PI / 2 },
        { { 17, 8, 0 }, { 8, -17, 0 }, 3 * M_PI / 2 },
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.from.fullAngle(c.to), c.expected, 1e-7)
            << c.from.getX() << "," << c.from.getY() << " -> " << c.to.getX() << "," << c.to.getY();
    }
}

TEST(GKVectorTest, MultMatrixTransformsAsPointAndSnapsTinyComponents)
{
    GKMatrix m;
    m.identity();
    m.set(0, 3, 1);
    m.set(1, 3, 2);
    m.set(2, 3, 3);
    GKVector v;
    v.multMatrix(&m);
    expectVector(v, 1, 2, 3);

    GKMatrix small;
    small.identity();
    small.set(0, 3, 0.000004);
    small.set(1, 3, -0.000009);
    small.set(2, 3, 0.00002);
    GKVector w;
    w.multMatrix(&small);
    EXPECT_EQ(w.getX(), 0.0);
    EXPECT_EQ(w.getY(), 0.0);
    EXPECT_EQ(w.getZ(), 0.00002);

    // Rows times the column (x, y, z, 1): element (0, 1) multiplies y into x.
    GKMatrix shear;
    shear.identity();
    shear.set(0, 1, 2);
    GKVector s(1, 1, 0);
    s.multMatrix(&shear);
    expectVector(s, 3, 1, 0);

    GKVector untouched(1, 2, 3);
    untouched.multMatrix(nullptr);
    expectVector(untouched, 1, 2, 3);
}

TEST(GKVectorTest, RotateAboutPointKeepsZ)
{
    GKVector v(2, 0, 5);
    v.rotate(GKPoint(1, 0, 100), static_cast<float>(M_PI / 2));
    expectVector(v, 1, 1, 5, 1e-7);
}

TEST(GKVectorTest, RotateByQuaternion)
{
    const GKQuaternion q = GKQuaternion::fromRotate(90, 0, 0, 1);
    const GKVector turned = GKVector::UNIT_X.rotate(q);
    expectVector(turned, 0, 1, 0, 1e-5);
    expectVector(GKVector::UNIT_X, 1, 0, 0);

    const GKVector half = GKVector(1, 2, 3).rotate(GKQuaternion::fromRotate(180, 1, 0, 0));
    expectVector(half, 1, -2, -3, 1e-4);
    expectVector(GKVector(1, 2, 3).rotate(GKQuaternion::IDENTITYMUL), 1, 2, 3);
}

TEST(GKVectorTest, DataStreamWritesComponentsOnly)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        GKVector v(3, 4, 0);
        v.getLength();
        out << v;
    }
    EXPECT_EQ(bytes.size(), 24);

    QDataStream in(bytes);
    GKVector back(0, 0, 1);
    ASSERT_DOUBLE_EQ(back.getLength(), 1.0);
    in >> back;
    expectVector(back, 3, 4, 0);
    EXPECT_DOUBLE_EQ(back.getLength(), 5.0);
}

TEST(GKVectorTest, XMLElement)
{
    EXPECT_EQ(GKVector(1, 2, 0).getXMLLine(), QString("<vector x='1' y='2' z='0'/>"));
    EXPECT_EQ(GKVector(0, 0, -1).getXMLLine("normal"), QString("<normal x='0' y='0' z='-1'/>"));

    const GKVector precise(0.7071067811865476, -4400000.123456789, 1.0 / 3.0);
    GKVector back;
    back.setFromXML(parseElement(precise.getXMLLine()));
    EXPECT_EQ(back.getX(), precise.getX());
    EXPECT_EQ(back.getY(), precise.getY());
    EXPECT_EQ(back.getZ(), precise.getZ());

    GKVector partial(9, 9, 9);
    partial.setFromXML(parseElement("<dir z='x' y='2'/>"));
    expectVector(partial, 0, 2, 0);
}
