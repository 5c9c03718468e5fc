#include "kernel/geometry/GKPoint.h"
#include "kernel/geometry/GKLine.h"
#include "kernel/geometry/GKVector.h"
#include "kernel/tests/geometry/GeometryTestUtils.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDataStream>
#include <QDebug>
#include <QDomDocument>
#include <QtMath>

#include <limits>

namespace {
QDomElement parseElement(const QString& xml)
{
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(xml)) << xml.toStdString();
    return doc.documentElement();
}
} // namespace

TEST(GKPointTest, DefaultIsOriginAndZeroConstant)
{
    EXPECT_EQ(GKPoint(), GKPoint(0, 0, 0));
    EXPECT_EQ(GKPoint::zero, GKPoint(0, 0, 0));
    GKPoint p;
    p.set(1, 2, 3);
    EXPECT_EQ(p, GKPoint(1, 2, 3));
}

TEST(GKPointTest, ArithmeticIsComponentWiseAndLeavesOperandsAlone)
{
    const GKPoint a(1, 2, 3);
    const GKPoint b(10, 20, 30);
    EXPECT_EQ(a + b, GKPoint(11, 22, 33));
    EXPECT_EQ(b - a, GKPoint(9, 18, 27));
    EXPECT_EQ(a + GKVector(1, 1, 1), GKPoint(2, 3, 4));
    EXPECT_EQ(a - GKVector(1, 1, 1), GKPoint(0, 1, 2));
    EXPECT_EQ(a + 1.0, GKPoint(2, 3, 4));
    EXPECT_EQ(a - 1.0, GKPoint(0, 1, 2));
    EXPECT_EQ(a * 2.0, GKPoint(2, 4, 6));
    EXPECT_EQ(b / 10.0, GKPoint(1, 2, 3));
    EXPECT_EQ(a, GKPoint(1, 2, 3));

    GKPoint c = a;
    EXPECT_EQ(&(c += b), &c);
    EXPECT_EQ(c, GKPoint(11, 22, 33));
    c -= b;
    EXPECT_EQ(c, a);

    // A zero divisor is not guarded.
    const GKPoint inf = a / 0.0;
    EXPECT_TRUE(std::isinf(inf.x) && std::isinf(inf.y) && std::isinf(inf.z));
}

TEST(GKPointTest, ExactAndTolerantComparison)
{
    EXPECT_TRUE(GKPoint(1, 2, 3) != GKPoint(1, 2, 3.5));
    EXPECT_FALSE(GKPoint(1, 2, 3) != GKPoint(1, 2, 3));

    const GKPoint o;
    // The bounds are strict: a difference of exactly the tolerance is not equal.
    EXPECT_FALSE(o.areEqual(GKPoint(0.5, 0, 0), 0.5));
    EXPECT_TRUE(o.areEqual(GKPoint(0.49, 0, 0), 0.5));
    EXPECT_FALSE(o.areEqual(GKPoint(0, 0, -0.5), 0.5));
    EXPECT_FALSE(o.areEqual(GKPoint(0, 0, 9), 0.5));
    EXPECT_TRUE(o.areEqual2D(GKPoint(0.49, -0.49, 9), 0.5));
    EXPECT_FALSE(o.areEqual2D(GKPoint(0, 0.5, 0), 0.5));
}

TEST(GKPointTest, AlmostDifferentsComparesTruncatedScaledCoordinates)
{
    struct Case
    {
        GKPoint a, b;
        double factor;
        bool expected;
    } cases[] = {
        { { 1.2, 0, 0 }, { 1.9, 0, 0 }, 10, false },
        { { 0.9, 0, 0 }, { 1.1, 0, 0 }, 10, true },
        { { -0.9, 0, 0 }, { 0.9, 0, 0 }, 10, false }, // both truncate towards zero
        { { 0, 0, 5.5 }, { 0, 0, 6.1 }, 1, true },
        { { 0, 3, 0 }, { 0, 7, 0 }, 0, false },
        // Values beyond the 32-bit range all truncate to the lowest integer, without undefined behaviour.
        { { 3e9, 0, 0 }, { 4e9, 0, 0 }, 1, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a.almostDifferents(c.b, c.factor), c.expected)
            << c.a.x << " " << c.b.x << " " << c.factor;
}

TEST(GKPointTest, DistancesAndAngles)
{
    const GKPoint a(1, 1, 1);
    EXPECT_DOUBLE_EQ(a.distance2D(GKPoint(4, 5, 100)), 5.0);
    EXPECT_DOUBLE_EQ(a.distance3D(GKPoint(3, 4, 5)), std::sqrt(4.0 + 9.0 + 16.0));
    EXPECT_DOUBLE_EQ(GKPoint().getAngleHorizontalInRads(GKPoint(-1, 0, 0)), M_PI);
    EXPECT_DOUBLE_EQ(GKPoint().getAngleHorizontalInRads(GKPoint(0, -1, 0)), -M_PI / 2);
    EXPECT_DOUBLE_EQ(GKPoint().getAngleHorizontalInDegs(GKPoint(1, 1, 0)), 45.0);

    EXPECT_DOUBLE_EQ(GKPoint().getMinAngleVerticalInRads(GKPoint(3, 0, 4)), std::asin(0.8));
    EXPECT_DOUBLE_EQ(GKPoint(0, 0, 4).getMinAngleVerticalInRads(GKPoint(3, 0, 0)), -std::asin(0.8));
    EXPECT_DOUBLE_EQ(GKPoint().getMinAngleVerticalInRads(GKPoint(5, 0, 0)), 0.0);
}

TEST(GKPointTest, MinAngleHorizontalFollowsQuadrantRules)
{
    struct Case
    {
        GKPoint to;
        double expected;
    } cases[] = {
        { { 0, 0, 5 }, 3 * M_PI / 2 }, // identical in plan
        { { 0, 1, 0 }, M_PI / 2 },
        { { 0, -1, 0 }, 3 * M_PI / 2 },
        { { -1, 0, 0 }, M_PI },
        { { 1, -1, 0 }, 7 * M_PI / 4 },
        { { 1, 1, 0 }, M_PI / 4 },
        { { -1, -1, 0 }, 5 * M_PI / 4 },
        { { -1, 1, 0 }, 3 * M_PI / 4 },
        { { 2, 0, 0 }, 0.0 },
    };
    for (const Case& c : cases)
        EXPECT_NEAR(GKPoint().getMinAngleHorizontalInRads(c.to), c.expected, 1e-12)
            << c.to.x << "," << c.to.y;
}

TEST(GKPointTest, Line2DPtpMarksNearlyVerticalLines)
{
    const GKLine vertical = GKPoint(1, 0, 0).line2DPtp(GKPoint(1.0005, 5, 0));
    EXPECT_EQ(vertical.slope, 1.7976931348623157e308);
    EXPECT_EQ(vertical.intercept, 1.0);

    const GKLine line = GKPoint(0, 1, 0).line2DPtp(GKPoint(2, 5, 0));
    EXPECT_DOUBLE_EQ(line.slope, 2.0);
    EXPECT_DOUBLE_EQ(line.intercept, 1.0);
    EXPECT_EQ(line.x1, 0.0);
    EXPECT_EQ(line.y1, 1.0);
    EXPECT_EQ(line.x2, 2.0);
    EXPECT_EQ(line.y2, 5.0);
}

TEST(GKPointTest, AlineadosComparesRatiosPerCoordinate)
{
    // Planar points on a slanted line (z all 0) count as aligned.
    EXPECT_TRUE(GKPoint(0, 0, 0).alineados(GKPoint(1, 2, 0), GKPoint(2, 4, 0)));
    EXPECT_TRUE(GKPoint(0, 0, 0).alineados(GKPoint(1, 1, 1), GKPoint(2, 2, 2)));
    EXPECT_FALSE(GKPoint(0, 0, 0).alineados(GKPoint(1, 2, 0), GKPoint(2, 5, 0)));
    // On a line parallel to x with constant y and z the x ratio is compared with the z ratio 0.
    EXPECT_FALSE(GKPoint(0, 1, 1).alineados(GKPoint(1, 1, 1), GKPoint(2, 1, 1)));
}

TEST(GKPointTest, BetweenPointsUsesWidenedBox)
{
    const GKPoint p1(0, 0, 0);
    const GKPoint p2(10, 10, 0);
    struct Case
    {
        GKPoint a;
        double tol;
        bool expected;
    } cases[] = {
        { { 5, 5, 0 }, 0.1, true },
        { { 9, 1, 0 }, 0.1, true }, // inside the box, off the diagonal
        { { 10.05, 10.05, 7 }, 0.1, true },
        { { -0.2, 5, 0 }, 0.1, false },
        { { -0.05, 5, 0 }, 0.1, true },
        { { 5, 10.2, 0 }, 0.1, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.a.betweenPoints(p1, p2, c.tol), c.expected) << c.a.x << "," << c.a.y;
}

TEST(GKPointTest, RotationAboutCentre)
{
    const GKPoint turned = GKPoint(1, 0, 7).rotate2D(GKPoint(), M_PI / 2);
    EXPECT_POINT_NEAR(turned, GKPoint(0, 1, 0), 1e-12);

    GKPoint p(1, 0, 7);
    p.rotate2DThis(GKPoint(), M_PI / 2);
    EXPECT_POINT_NEAR(p, GKPoint(0, 1, 7), 1e-12);

    GKPoint q(2, 1, 3);
    q.rotate2DThis(GKPoint(1, 1, 100), M_PI);
    EXPECT_POINT_NEAR(q, GKPoint(0, 1, 3), 1e-12);
}

TEST(GKPointTest, InterpolationAlongTwoPoints)
{
    const GKPoint a(0, 0, 0);
    const GKPoint b(3, 4, 10);
    EXPECT_EQ(a.lerp(b, 0.5), GKPoint(1.5, 2, 5));
    EXPECT_EQ(a.lerp(b, 2.0), GKPoint(6, 8, 20));

    // z moves by the planar fraction; beyond p the point is extrapolated.
    EXPECT_POINT_NEAR(a.lDist(b, 10), GKPoint(6, 8, 20), 1e-12);
    EXPECT_POINT_NEAR(a.lDist(b, 2.5), GKPoint(1.5, 2, 5), 1e-12);
    EXPECT_EQ(a.lDist(b, 0), a);
    EXPECT_EQ(GKPoint(1, 1, 1).lDist(GKPoint(1, 1, 9), 5), GKPoint(1, 1, 1));
}

TEST(GKPointTest, PointAtDistanceRoundsOffsetsToSinglePrecision)
{
    const GKPoint a(4400000.0, 100.0, 0.0);
    GKPoint out(0, 0, 42);
    ASSERT_TRUE(a.pointAtDistance(GKPoint(4400003.0, 104.0, 0.0), 1.0f, out));
    // The offsets 0.6 and 0.8 go through float before they are added.
    EXPECT_EQ(out.x, 4400000.0 + static_cast<double>(0.6f));
    EXPECT_EQ(out.y, 100.0 + static_cast<double>(0.8f));
    EXPECT_NE(out.x, 4400000.6);
    EXPECT_EQ(out.z, 42.0); // untouched

    GKPoint same(7, 7, 7);
    EXPECT_TRUE(GKPoint(1, 2, 3).pointAtDistance(GKPoint(1, 2, 3), 0.0f, same));
    EXPECT_EQ(same, GKPoint(1, 2, 7));

    GKPoint untouched(7, 7, 7);
    EXPECT_FALSE(GKPoint(1, 2, 3).pointAtDistance(GKPoint(1, 2, 3), 1.0f, untouched));
    EXPECT_EQ(untouched, GKPoint(7, 7, 7));
}

TEST(GKPointTest, TextFormRoundsToSixDigits)
{
    EXPECT_EQ(GKPoint(0.1, 2, -3).toString(), QString("0.1,2,-3"));
    EXPECT_EQ(GKPoint(1234567.891, 0.5, 1e-7).toString(), QString("1.23457e+06,0.5,1e-07"));

    struct Case
    {
        const char* text;
        GKPoint expected;
    } cases[] = {
        { "1,2", { 1, 2, 0 } },
        { "1.5,-2,3e2", { 1.5, -2, 300 } },
        { "a,2,b", { 0, 2, 0 } },
        { "", { 0, 0, 0 } },
        { "1,2,3,4", { 1, 2, 3 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(GKPoint::fromString(c.text), c.expected) << c.text;
}

TEST(GKPointTest, DataStreamWritesThreeDoubles)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out << GKPoint(1.5, -2.25, 4400000.123456789);
    }
    ASSERT_EQ(bytes.size(), 24);
    QDataStream raw(bytes);
    double x, y, z;
    raw >> x >> y >> z;
    EXPECT_EQ(x, 1.5);
    EXPECT_EQ(y, -2.25);
    EXPECT_EQ(z, 4400000.123456789);

    QDataStream in(bytes);
    GKPoint p;
    in >> p;
    EXPECT_EQ(p, GKPoint(1.5, -2.25, 4400000.123456789));
    EXPECT_EQ(in.status(), QDataStream::Ok);

    // A short stream reports the failure through its status.
    QDataStream shortIn(bytes.left(10));
    GKPoint q;
    shortIn >> q;
    EXPECT_EQ(shortIn.status(), QDataStream::ReadPastEnd);
}

TEST(GKPointTest, DebugText)
{
    QString text;
    QDebug(&text) << GKPoint(1, 2.5, -3);
    EXPECT_EQ(text.trimmed(), QString("x: 1 y: 2.5 z: -3"));
}

TEST(GKPointTest, XMLElementNamedPointOrAfterGivenName)
{
    EXPECT_EQ(GKPoint(1, 2, 0).getXMLLine(), QString("<point x='1' y='2' z='0'/>"));
    EXPECT_EQ(GKPoint(1, 2, 0).getXMLLine("center"), QString("<center x='1' y='2' z='0'/>"));
    EXPECT_EQ(GKPoint(0.1, -2.5, 1e-20).getXMLLine(), QString("<point x='0.1' y='-2.5' z='1e-20'/>"));
}

TEST(GKPointTest, XMLKeepsEveryDigitOfLargeCoordinates)
{
    // Six significant digits would move a projected coordinate by metres.
    const GKPoint points[] = {
        { 4400000.123456789, 512345.98765432, 123.456789012345 },
        { 0.1, 1.0 / 3.0, -2.0 / 7.0 },
        { 1e-300, -1.7976931348623157e308, 6.02214076e23 },
    };
    for (const GKPoint& p : points) {
        GKPoint back(9, 9, 9);
        back.setFromXML(parseElement(p.getXMLLine()));
        EXPECT_EQ(back, p) << p.getXMLLine().toStdString();
    }
}

TEST(GKPointTest, XMLReadMissingOrUnreadableAttributesAsZero)
{
    GKPoint p(9, 9, 9);
    p.setFromXML(parseElement("<anything x='1.5' y='2'/>"));
    EXPECT_EQ(p, GKPoint(1.5, 2, 0));

    p.set(9, 9, 9);
    p.setFromXML(parseElement("<point x='abc' y='' z=' 3 '/>"));
    EXPECT_EQ(p, GKPoint(0, 0, 3));

    // A node that is not an element has no attributes.
    QDomDocument doc;
    p.set(9, 9, 9);
    p.setFromXML(doc.createTextNode("1,2,3"));
    EXPECT_EQ(p, GKPoint(0, 0, 0));
}
