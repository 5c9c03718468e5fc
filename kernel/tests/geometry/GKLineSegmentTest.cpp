#include "kernel/geometry/GKLine.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/geometry/GKSegment.h"
#include "kernel/tests/geometry/GeometryTestUtils.h"

#include <gtest/gtest.h>

TEST(GKLineTest, PerpendicularAndFoot)
{
    const GKLine horizontal(GKPoint(0, 2, 0), GKPoint(5, 2, 0));
    const GKLine vertical(GKPoint(3, 0, 0), GKPoint(3, 5, 0));
    const GKLine diagonal(GKPoint(0, 0, 0), GKPoint(1, 1, 0));

    const GKLine up = horizontal.perpendicularLineAtPoint(GKPoint(3, 4, 0));
    EXPECT_TRUE(up.isVertical());
    EXPECT_EQ(up.intercept, 3.0);
    const GKLine across = vertical.perpendicularLineAtPoint(GKPoint(7, 4, 0));
    EXPECT_EQ(across.slope, 0.0);
    EXPECT_EQ(across.intercept, 4.0);
    const GKLine normal = diagonal.perpendicularLineAtPoint(GKPoint(0, 2, 0));
    EXPECT_DOUBLE_EQ(normal.slope, -1.0);
    EXPECT_DOUBLE_EQ(normal.intercept, 2.0);

    GKPoint foot(0, 0, 9);
    EXPECT_TRUE(horizontal.intersectsPerpendicular(GKPoint(3, 4, 0), &foot));
    EXPECT_EQ(foot, GKPoint(3, 2, 9)); // z untouched
    EXPECT_TRUE(vertical.intersectsPerpendicular(GKPoint(7, 4, 0), &foot));
    EXPECT_POINT_NEAR(foot, GKPoint(3, 4, 9), 1e-12);
    EXPECT_TRUE(diagonal.intersectsPerpendicular(GKPoint(0, 2, 0), &foot));
    EXPECT_POINT_NEAR(foot, GKPoint(1, 1, 9), 1e-12);
}

TEST(GKLineTest, IntersectsUnboundedLines)
{
    GKLine a;
    a.slope = 1;
    GKLine b;
    b.slope = 1.00001;
    EXPECT_FALSE(a.intersects(b, nullptr, 0.001));
    EXPECT_TRUE(a.intersects(b, nullptr, 0));
    GKLine v1(GKPoint(1, 0, 0), GKPoint(1, 1, 0));
    GKLine v2(GKPoint(2, 0, 0), GKPoint(2, 1, 0));
    EXPECT_FALSE(v1.intersects(v2, nullptr, 0.001));
    GKPoint out;
    EXPECT_TRUE(a.intersects(v2, &out, 0.001));
    EXPECT_EQ(out, GKPoint(2, 2, 0));
    EXPECT_TRUE(v1.intersects(a, &out, 0.001));
    EXPECT_EQ(out, GKPoint(1, 1, 0));
}

TEST(GKSegmentTest, DistanceClampsToTheEnds)
{
    const GKSegment s(GKPoint(0, 0, 5), GKPoint(10, 0, 5));
    struct Case
    {
        GKPoint p;
        double distance;
        GKPoint nearest;
    } cases[] = {
        { { 5, 3, 0 }, 3, { 5, 0, 42 } },
        { { -3, 4, 0 }, 5, { 0, 0, 42 } },
        { { 13, -4, 0 }, 5, { 10, 0, 42 } },
    };
    for (const Case& c : cases) {
        GKPoint nearest(0, 0, 42);
        EXPECT_DOUBLE_EQ(s.distToPoint2D(c.p, &nearest), c.distance);
        EXPECT_EQ(nearest, c.nearest);
    }
    EXPECT_DOUBLE_EQ(GKSegment(GKPoint(1, 1, 0), GKPoint(1, 1, 0)).distToPoint2D(GKPoint(4, 5, 0)), 5.0);

    EXPECT_TRUE(s.onSegment2D(GKPoint(5, 0.1, 0), 0.1, false));
    EXPECT_TRUE(s.onSegment2D(GKPoint(0, 0, 0), 0.1, true));
    EXPECT_FALSE(s.onSegment2D(GKPoint(0.05, 0, 0), 0.1, false));
    EXPECT_FALSE(s.onSegment2D(GKPoint(5, 0.2, 0), 0.1, true));
}

TEST(GKSegmentTest, RectangleCornersRightLeftLeftRight)
{
    const GKPoints r = GKSegment(GKPoint(0, 0, 3), GKPoint(10, 0, 3)).toRectangle(2);
    ASSERT_EQ(r.size(), 4);
    EXPECT_POINT_NEAR(r[0], GKPoint(0, -1, 0), 1e-12);
    EXPECT_POINT_NEAR(r[1], GKPoint(0, 1, 0), 1e-12);
    EXPECT_POINT_NEAR(r[2], GKPoint(10, 1, 0), 1e-12);
    EXPECT_POINT_NEAR(r[3], GKPoint(10, -1, 0), 1e-12);
}
