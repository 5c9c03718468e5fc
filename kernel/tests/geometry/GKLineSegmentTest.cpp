#include "kernel/geometry/GKLine.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/geometry/GKSegment.h"
#include "kernel/tests/geometry/GeometryTestUtils.h"

#include <gtest/gtest.h>

#include <QtMath>

#include <cmath>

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

TEST(GKLineTest, SetFromTwoPointsAndFromSlope)
{
    const GKLine nearlyVertical(GKPoint(0, 0, 0), GKPoint(0.0005, 5, 0));
    EXPECT_TRUE(nearlyVertical.isVertical());
    EXPECT_EQ(nearlyVertical.slope, 1.7976931348623157e308);
    EXPECT_EQ(nearlyVertical.intercept, 0.0);
    const GKLine sloped(GKPoint(0, 1, 0), GKPoint(2, 5, 0));
    EXPECT_DOUBLE_EQ(sloped.slope, 2.0);
    EXPECT_DOUBLE_EQ(sloped.intercept, 1.0);
    EXPECT_EQ(sloped.x2, 2.0);
    EXPECT_EQ(sloped.y2, 5.0);

    const GKLine fromSlope(GKPoint(2, 3, 0), -0.5);
    EXPECT_EQ(fromSlope.slope, -0.5);
    EXPECT_EQ(fromSlope.intercept, 4.0);
    EXPECT_EQ(fromSlope.x1, 2.0);
    EXPECT_EQ(fromSlope.y1, 3.0);
    EXPECT_EQ(fromSlope.x2, 0.0);
}

TEST(GKLineTest, DistanceAndContainment)
{
    const GKLine diagonal(GKPoint(0, 0, 0), GKPoint(1, 1, 0));
    EXPECT_DOUBLE_EQ(diagonal.distToPoint2D(GKPoint(0, 1, 0)), std::sqrt(2.0) / 2.0);
    const GKLine vertical(GKPoint(3, 0, 0), GKPoint(3, 1, 0));
    EXPECT_DOUBLE_EQ(vertical.distToPoint2D(GKPoint(-1, 7, 0)), 4.0);

    const GKLine line(GKPoint(0, 1, 0), GKPoint(2, 5, 0)); // y = 2x + 1
    EXPECT_TRUE(line.contains(GKPoint(1, 3.05, 0), 0.1));
    EXPECT_FALSE(line.contains(GKPoint(1, 3.05, 0), 0.01));
    // A vertical line contains the points at its x, and no point elsewhere (the slope form would
    // take the point (0, 3) as lying on the line x = 3).
    EXPECT_TRUE(vertical.contains(GKPoint(3.05, 100, 0), 0.1));
    EXPECT_FALSE(vertical.contains(GKPoint(0, 3, 0), 0.1));
    EXPECT_FALSE(vertical.contains(GKPoint(4, 3, 0), 0.1));
}

TEST(GKLineTest, AnglesBetweenLines)
{
    const auto withSlope = [](double slope) { return GKLine(GKPoint(0, 0, 0), slope); };
    struct Case
    {
        double a;
        double b;
        double angle;
    } cases[] = {
        { 0, GKLine::verticalSlope, M_PI / 2 },
        { 1, -1, M_PI / 2 },
        { 2, 2, 0 },
        { 0, 1, M_PI / 4 },
        { 3, -3, M_PI - 2 * std::atan(3.0) },
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(withSlope(c.a).angleBetweenLines(withSlope(c.b)), c.angle, 1e-12) << c.a << " " << c.b;
        EXPECT_NEAR(withSlope(c.b).angleBetweenLines(withSlope(c.a)), c.angle, 1e-12) << c.b << " " << c.a;
    }

    // The complete angle takes its sign from the directions of the stored points.
    const GKLine east(GKPoint(0, 0, 0), GKPoint(1, 0, 0));
    EXPECT_NEAR(east.angleBetweenLinesComplete(GKLine(GKPoint(0, 0, 0), GKPoint(1, 1, 0))), M_PI / 4, 1e-12);
    EXPECT_NEAR(east.angleBetweenLinesComplete(GKLine(GKPoint(1, 1, 0), GKPoint(0, 0, 0))), -M_PI / 4, 1e-12);
}

TEST(GKLineTest, RotateTurnsTheLineButKeepsItsPoints)
{
    GKLine horizontal(GKPoint(0, 0, 0), GKPoint(5, 0, 0));
    horizontal.rotate(GKPoint(2, 0, 0), M_PI / 2);
    EXPECT_TRUE(horizontal.isVertical());
    EXPECT_NEAR(horizontal.intercept, 2.0, 1e-12);
    EXPECT_EQ(horizontal.x2, 5.0);

    GKLine diagonal(GKPoint(0, 0, 0), GKPoint(1, 1, 0));
    diagonal.rotate(GKPoint(0, 0, 0), M_PI / 4);
    EXPECT_TRUE(diagonal.isVertical());
    EXPECT_NEAR(diagonal.intercept, 0.0, 1e-12);

    GKLine vertical(GKPoint(1, 0, 0), GKPoint(1, 1, 0));
    vertical.rotate(GKPoint(0, 0, 0), M_PI / 2);
    EXPECT_NEAR(vertical.slope, 0.0, 1e-12);
    EXPECT_NEAR(vertical.intercept, 1.0, 1e-12);

    GKLine shifted(GKPoint(0, 1, 0), GKPoint(2, 5, 0));
    shifted.rotate(GKPoint(1, 3, 0), M_PI);
    EXPECT_NEAR(shifted.slope, 2.0, 1e-9);
    EXPECT_NEAR(shifted.intercept, 1.0, 1e-9);

    GKLine untouched(GKPoint(0, 1, 0), GKPoint(2, 5, 0));
    untouched.rotate(GKPoint(7, 7, 0), 0.0);
    EXPECT_EQ(untouched.slope, 2.0);
    EXPECT_EQ(untouched.intercept, 1.0);
}

TEST(GKLineTest, ParallelLineOnEitherSideOfTheDirection)
{
    const GKLine diagonal(GKPoint(0, 0, 0), GKPoint(1, 1, 0));
    const GKLine horizontal(GKPoint(0, 0, 0), GKPoint(5, 0, 0));
    const GKLine vertical(GKPoint(2, 0, 0), GKPoint(2, 5, 0));
    const GKPoint origin(0, 0, 0);
    const GKPoint northEast(1, 1, 0);
    const GKPoint east(5, 0, 0);
    const GKPoint low(2, 0, 0);
    const GKPoint high(2, 5, 0);
    struct Case
    {
        const GKLine* line;
        GKPoint a;
        GKPoint b;
        int left;
        double intercept;
    } cases[] = {
        { &diagonal, origin, northEast, 1, std::sqrt(2.0) },
        { &diagonal, origin, northEast, 0, -std::sqrt(2.0) },
        { &diagonal, northEast, origin, 1, -std::sqrt(2.0) },
        { &diagonal, northEast, origin, 0, std::sqrt(2.0) },
        { &horizontal, origin, east, 7, 1 },
        { &horizontal, east, origin, 7, -1 },
        { &vertical, low, high, 1, 1 },
        { &vertical, low, high, 0, 3 },
        { &vertical, high, low, 1, 3 },
        { &vertical, high, low, 0, 1 },
    };
    for (const Case& c : cases) {
        const GKLine parallel = c.line->parallelLineAtDist(c.a, c.b, c.left, 1.0);
        EXPECT_EQ(parallel.slope, c.line->slope);
        EXPECT_NEAR(parallel.intercept, c.intercept, 1e-12)
            << "slope " << c.line->slope << " from " << c.a.x << "," << c.a.y << " left " << c.left;
    }
}

TEST(GKSegmentTest, DistanceToPoint3DAlongTheFraction)
{
    const GKSegment s(GKPoint(0, 0, 0), GKPoint(10, 0, 0));
    // |p − start| = 5 is half the length: the point compared is the middle, not the foot.
    EXPECT_DOUBLE_EQ(s.distToPoint3D(GKPoint(3, 4, 0)), std::sqrt(20.0));
    EXPECT_DOUBLE_EQ(s.distToPoint3D(GKPoint(30, 0, 0)), 20.0);
    EXPECT_DOUBLE_EQ(s.distToPoint3D(GKPoint(0, 0, 2)), std::sqrt(8.0));
    // A segment without length measures from its start instead of giving NaN.
    EXPECT_DOUBLE_EQ(GKSegment(GKPoint(1, 1, 1), GKPoint(1, 1, 1)).distToPoint3D(GKPoint(1, 1, 4)), 3.0);
    EXPECT_DOUBLE_EQ(GKSegment(GKPoint(1, 1, 1), GKPoint(1, 1, 1)).distToPoint3D(GKPoint(1, 1, 1)), 0.0);
}

TEST(GKSegmentTest, IntersectionOfSegments)
{
    const GKSegment rising(GKPoint(0, 0, 7), GKPoint(2, 2, 8));
    GKPoint out(0, 0, 42);
    EXPECT_TRUE(rising.intersects2D(GKSegment(GKPoint(0, 2, 0), GKPoint(2, 0, 0)), &out, false, 0.001));
    EXPECT_POINT_NEAR(out, GKPoint(1, 1, 42), 1e-12);
    // The lines cross beyond the second segment.
    EXPECT_FALSE(rising.intersects2D(GKSegment(GKPoint(3, 0, 0), GKPoint(2.5, 0.5, 0)), &out, true, 0.001));
    EXPECT_FALSE(rising.intersects2D(GKSegment(GKPoint(0, 1, 0), GKPoint(2, 3, 0)), &out, true, 0.001));

    // Touching ends count only with ends, and give this segment's own end point.
    const GKSegment touchingStart(GKPoint(-1, -1, 0), GKPoint(0, 0, 0));
    out = GKPoint(9, 9, 9);
    EXPECT_FALSE(rising.intersects2D(touchingStart, &out, false, 0.001));
    EXPECT_EQ(out, GKPoint(9, 9, 9));
    EXPECT_TRUE(rising.intersects2D(touchingStart, &out, true, 0.001));
    EXPECT_EQ(out, GKPoint(0, 0, 7));
    EXPECT_TRUE(rising.intersects2D(GKSegment(GKPoint(2, 2.0005, 0), GKPoint(5, 0, 0)), &out, true, 0.001));
    EXPECT_EQ(out, GKPoint(2, 2, 8));
    EXPECT_TRUE(rising.intersects2D(touchingStart, nullptr, true, 0.001));
}

TEST(GKSegmentTest, ParallelSegmentOnEitherSide)
{
    const GKSegment east(GKPoint(0, 0, 1), GKPoint(10, 0, 2));
    const GKSegment left = east.parallelDist(1, 2);
    EXPECT_POINT_NEAR(left.start, GKPoint(0, 2, 1), 1e-12);
    EXPECT_POINT_NEAR(left.end, GKPoint(10, 2, 2), 1e-12);
    const GKSegment right = east.parallelDist(0, 2);
    EXPECT_POINT_NEAR(right.start, GKPoint(0, -2, 1), 1e-12);
    EXPECT_POINT_NEAR(right.end, GKPoint(10, -2, 2), 1e-12);
    const GKSegment north = GKSegment(GKPoint(0, 0, 0), GKPoint(0, 5, 0)).parallelDist(1, 2);
    EXPECT_POINT_NEAR(north.start, GKPoint(-2, 0, 0), 1e-12);
    EXPECT_POINT_NEAR(north.end, GKPoint(-2, 5, 0), 1e-12);
}
