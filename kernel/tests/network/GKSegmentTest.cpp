// Segments and segmented attributes.
#include "kernel/geometry/GKSegment.h"
#include "kernel/network/GKSegmentedAttribute.h"
#include "kernel/storage/GKDataStream.h"

#include <gtest/gtest.h>

#include <QtMath>

namespace {
GKSegment segment(double x0, double y0, double x1, double y1)
{
    return GKSegment(GKPoint(x0, y0, 0), GKPoint(x1, y1, 0));
}
} // namespace

TEST(GKSegmentTest, NormalizedDistanceIsNegativeBehindTheStartAndAboveOneBeyondTheEnd)
{
    const GKSegment s = segment(0, 0, 10, 0);
    const struct
    {
        GKPoint p;
        double expected;
    } cases[] = { { GKPoint(-10, 0, 0), -1.0 }, { GKPoint(20, 0, 0), 2.0 }, { GKPoint(5, 0, 0), 0.5 },
        { GKPoint(0, 0, 0), 0.0 }, { GKPoint(-4, 0, 0), -0.4 } };
    for (const auto& c : cases)
        EXPECT_NEAR(s.normalizedDistance2D(c.p), c.expected, 1e-12) << c.p.x;
    EXPECT_DOUBLE_EQ(segment(1, 1, 1, 1).normalizedDistance2D(GKPoint(5, 5, 0)), 0.0);
}

TEST(GKSegmentTest, MeasuresPositionsAndSides)
{
    GKSegment s(GKPoint(0, 0, 0), GKPoint(3, 4, 10));
    EXPECT_DOUBLE_EQ(s.getLength2D(), 5.0);
    const GKPoint half = s.pointAtDist2D(2.5);
    EXPECT_DOUBLE_EQ(half.x, 1.5);
    EXPECT_DOUBLE_EQ(half.z, 5.0);
    EXPECT_NEAR(s.pointAtDist(s.getLength3D()).z, 10.0, 1e-12);

    GKPoint nearest;
    EXPECT_DOUBLE_EQ(segment(0, 0, 10, 0).distToPoint2D(GKPoint(13, 4, 0), &nearest), 5.0);
    EXPECT_DOUBLE_EQ(nearest.x, 10.0);
    EXPECT_DOUBLE_EQ(nearest.y, 0.0);

    const GKSegment east = segment(0, 0, 10, 0);
    EXPECT_TRUE(east.isPointAtRightArea(GKPoint(5, -1, 0)));
    EXPECT_FALSE(east.isPointAtRightArea(GKPoint(5, 1, 0)));
    EXPECT_TRUE(east.isPointAtRightArea(GKPoint(20, 0, 0)));
    // The turn to the left is positive.
    EXPECT_NEAR(east.angleBetweenSegments(segment(10, 0, 10, 10)), M_PI / 2.0, 1e-12);
    EXPECT_NEAR(east.angleBetweenSegments(segment(10, 0, 10, -10)), -M_PI / 2.0, 1e-12);
    EXPECT_DOUBLE_EQ(east.angleBetweenSegments(segment(3, 3, 3, 3)), 0.0);
    EXPECT_TRUE(east.onSegment3D(GKPoint(5, 0, 0.0001), 0.001));
}

TEST(GKSegmentTest, TouchingEndsCountOnlyWhenAsked)
{
    const GKSegment a = segment(0, 0, 10, 0);
    const GKSegment b = segment(10, 0, 10, 10);
    GKPoint out;
    EXPECT_TRUE(a.intersects2D(b, &out, true, 0.001));
    EXPECT_DOUBLE_EQ(out.x, 10.0);
    EXPECT_FALSE(a.intersects2D(b, &out, false, 0.001));
    EXPECT_TRUE(a.intersects2D(segment(5, -5, 5, 5), &out, false, 0.001));
    EXPECT_DOUBLE_EQ(out.x, 5.0);
}

TEST(GKSegmentTest, ExpandRotateAndTranslate)
{
    GKSegment s = segment(0, 0, 10, 0);
    s.expand2D(0.5);
    EXPECT_DOUBLE_EQ(s.start.x, -5.0);
    EXPECT_DOUBLE_EQ(s.end.x, 15.0);
    s.rotate(GKPoint(5, 0, 0), M_PI / 2.0);
    EXPECT_NEAR(s.start.x, 5.0, 1e-12);
    EXPECT_NEAR(s.start.y, -10.0, 1e-12);
    s.translate(GKPoint(1, 2, 3));
    EXPECT_NEAR(s.end.y, 12.0, 1e-12);
    EXPECT_DOUBLE_EQ(s.end.z, 3.0);

    // A point ahead and a little to the side is at the right within the width, not beyond it.
    const GKSegment straight = segment(0, 0, 10, 0);
    EXPECT_TRUE(straight.isPointAtRight(GKPoint(20, -0.5, 0), 4.0));
    EXPECT_FALSE(straight.isPointAtRight(GKPoint(20, -30, 0), 4.0));
    EXPECT_TRUE(straight.isPointAtLeft(GKPoint(-10, 0.5, 0), 4.0));
}

TEST(GKSegmentedAttributeTest, RecordAppendsToWhatIsHeld)
{
    GKSegmentedAttribute values;
    values.appendValue(1.5);
    values.appendValue(-2.0);
    QByteArray bytes;
    {
        GKDataStream out(&bytes, QIODevice::WriteOnly);
        values.store(out);
    }
    EXPECT_EQ(bytes.size(), 4 + 2 * 8);
    GKSegmentedAttribute read;
    read.appendValue(9.0);
    GKDataStream in(bytes);
    read.restore(in);
    EXPECT_EQ(read.getValues(), (QVector<double> { 9.0, 1.5, -2.0 }));

    QByteArray damaged = bytes;
    damaged[0] = char(0x10);
    GKDataStream bad(damaged);
    GKSegmentedAttribute none;
    none.restore(bad);
    EXPECT_EQ(none.size(), 0);
    EXPECT_NE(bad.status(), QDataStream::Ok);
}

TEST(GKSegmentedAttributeTest, ValuesOrderByTheirStart)
{
    const auto value = [](double from, double length) {
        GKSegmentedAttributeValue v;
        v.setPosition(GKSegmentedPosition(from, length));
        return v;
    };
    EXPECT_TRUE(value(10, 5) < value(20, 5));
    EXPECT_FALSE(value(20, 5) < value(10, 5));
    EXPECT_TRUE(value(10, 5) == value(10, 5));
    // Same start, other length: neither comes first.
    EXPECT_FALSE(value(10, 5) < value(10, 7));
    EXPECT_TRUE(value(10, 5) == value(10, 7));
    // Another value of any length is equal when it starts within the stretch back from the start to the end:
    // with any length that is the metre before the start.
    EXPECT_TRUE(value(10, -1) == value(9.5, -1));
    EXPECT_FALSE(value(10, -1) == value(11, -1));
    EXPECT_TRUE(value(10, -1) == value(10, -1));
    EXPECT_TRUE(value(10, -1) != value(12, -1));
    const GKSegmentedAttributeValue any;
    EXPECT_DOUBLE_EQ(any.getFrom(), GKSegmentedPosition::anyFrom);
    EXPECT_FLOAT_EQ(any.getValue(), 0.0f);
}
