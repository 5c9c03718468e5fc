#include "kernel/geometry/GKPoints.h"
#include "kernel/geometry/GKSegment.h"
#include "kernel/tests/geometry/GeometryTestUtils.h"

#include <gtest/gtest.h>

#include <QtMath>

#include <limits>

namespace {
GKPoints square(double side)
{
    GKPoints points;
    points << GKPoint(0, 0, 0) << GKPoint(side, 0, 0) << GKPoint(side, side, 0) << GKPoint(0, side, 0);
    return points;
}
} // namespace

TEST(GKPointsTest, ConstructionAndValueSemantics)
{
    const GKPoints zeros(3);
    ASSERT_EQ(zeros.size(), 3);
    for (const GKPoint& p : zeros)
        EXPECT_EQ(p, GKPoint::zero);
    EXPECT_TRUE(GKPoints().isEmpty());

    GKPoints a = corner();
    GKPoints b = a;
    EXPECT_TRUE(b.isSharedWith(a));
    b[0].x = 5;
    EXPECT_EQ(a[0].x, 0.0);
}

TEST(GKPointsTest, MeasuringDoesNotDetachSharedStorage)
{
    const GKPoints original = corner();
    GKPoints copy = original;
    const GKPoint p(5, 0.3, 0);
    GKSegment segment;
    copy.length2D(true);
    copy.length3D(true);
    copy.length2DFromPointToPoint(0, 2);
    copy.pointAtPos(5, true);
    copy.segmentAtPos(5, true);
    copy.segmentAtPoint(segment, p, 1);
    copy.posAtPoint(p, 1, true);
    copy.distToPoint2D(p);
    copy.onPolyline(p, 1, true);
    copy.center();
    copy.getArea();
    copy.getSlope(0);
    copy.getAltitude();
    copy.angleToPoints(original);
    copy.isPointAtRightArea(p);
    copy.contains2D(p, 0.01, true);
    EXPECT_TRUE(copy.isSharedWith(original));
}

TEST(GKPointsTest, Lengths)
{
    const GKPoints points = corner();
    EXPECT_DOUBLE_EQ(points.length2D(), 20.0);
    EXPECT_DOUBLE_EQ(points.length2D(true), 20.0 + std::sqrt(200.0));

    GKPoints raised = points;
    raised[1].z = 10;
    EXPECT_DOUBLE_EQ(raised.length2D(), 20.0);
    EXPECT_DOUBLE_EQ(raised.length3D(), 2 * std::sqrt(200.0));
    EXPECT_DOUBLE_EQ(raised.length3D(true), 2 * std::sqrt(200.0) + std::sqrt(200.0));

    // Two points have no closing segment of their own.
    GKPoints two;
    two << GKPoint(0, 0, 0) << GKPoint(3, 4, 0);
    EXPECT_DOUBLE_EQ(two.length2D(true), 5.0);
    EXPECT_EQ(GKPoints().length2D(true), 0.0);

    struct Case
    {
        int from, to;
        double expected;
    } ranges[] = {
        { 0, 2, 20 },
        { 1, 2, 10 },
        { 0, 1, 10 },
        { 0, 9, 20 },
        { 1, 1, 0 },
        { 2, 1, 0 },
        { 3, 5, 0 },
        { -1, 2, 0 },
    };
    for (const Case& c : ranges)
        EXPECT_DOUBLE_EQ(points.length2DFromPointToPoint(c.from, c.to), c.expected) << c.from << ".." << c.to;
}

TEST(GKPointsTest, PointAtPos)
{
    GKPoints points = corner();
    points[2].z = 4;
    struct Case
    {
        float pos;
        bool closed;
        GKPoint expected;
    } cases[] = {
        { 0, false, { 0, 0, 0 } }, { 5, false, { 5, 0, 0 } }, { 10, false, { 10, 0, 0 } },
        { 15, false, { 10, 5, 2 } }, // z interpolated
        { 25, false, { 10, 15, 6 } }, // extrapolated along the last segment
        { -5, false, { 10, 5, 2 } }, // -5 + 20
        { -25, false, { 10, -15, -6 } }, // still negative: backwards along the last segment
        { 20 + 0.5f * float(std::sqrt(200.0)), true, { 5, 5, 2 } }, // on the closing segment
        { -0.5f * float(std::sqrt(200.0)), true, { 5, 5, 2 } },
        { 100, true, { 0, 0, 0 } }, // a closed ring does not extrapolate
    };
    for (const Case& c : cases)
        EXPECT_POINT_NEAR(points.pointAtPos(c.pos, c.closed), c.expected, 1e-5)
            << c.pos << " closed " << c.closed;

    EXPECT_EQ(GKPoints().pointAtPos(3), GKPoint::zero);
}

TEST(GKPointsTest, SegmentAtPos)
{
    const GKPoints points = corner();
    struct Case
    {
        double pos;
        bool closed;
        int segment;
        double start;
    } cases[] = {
        { 0, false, 0, 0 },
        { 5, false, 0, 0 },
        { 10, false, 1, 10 }, // the shared vertex belongs to the later segment
        { 30, false, 1, 10 },
        { 20, false, 1, 10 },
        { -5, false, 1, 10 },
        { -50, false, 0, 0 },
        { 25, true, 2, 20 },
        { 19.9, true, 1, 10 },
    };
    for (const Case& c : cases) {
        double start = -1;
        EXPECT_EQ(points.segmentAtPos(c.pos, c.closed, &start), c.segment) << c.pos << " closed " << c.closed;
        EXPECT_DOUBLE_EQ(start, c.start) << c.pos << " closed " << c.closed;
    }
    EXPECT_EQ(points.segmentAtPos(5), 0); // start is optional

    double start = -1;
    EXPECT_EQ(GKPoints().segmentAtPos(3, false, &start), -2);
    EXPECT_EQ(start, 0.0);
    GKPoints one;
    one << GKPoint(4, 4, 4);
    EXPECT_EQ(one.segmentAtPos(3, false, &start), 0);
    EXPECT_EQ(start, 0.0);
}

TEST(GKPointsTest, SegmentAtPointPrefersNearestContainingSegment)
{
    const GKPoints points = corner();
    GKSegment out(GKPoint(1, 1, 1), GKPoint(2, 2, 2));

    // Both segments contain the point; the second is nearer.
    EXPECT_EQ(points.segmentAtPoint(out, GKPoint(9.97, 0.05, 0), 0.1), 1);
    EXPECT_EQ(out.start, GKPoint(10, 0, 0));
    EXPECT_EQ(out.end, GKPoint(10, 10, 0));

    // Equally near: the first wins.
    EXPECT_EQ(points.segmentAtPoint(out, GKPoint(10, 0, 0), 0.1), 0);
    EXPECT_EQ(out.start, GKPoint(0, 0, 0));

    EXPECT_EQ(points.segmentAtPoint(out, GKPoint(5, 5, 0), 0.1), -1);
    EXPECT_EQ(out.start, GKPoint::zero);
    EXPECT_EQ(out.end, GKPoint::zero);

    GKPoints one;
    one << GKPoint(5, 5, 0);
    GKSegment other(GKPoint(1, 1, 1), GKPoint(2, 2, 2));
    EXPECT_EQ(one.segmentAtPoint(other, GKPoint(5, 5, 0), 1), -1);
    EXPECT_EQ(other.start, GKPoint::zero);
}

TEST(GKPointsTest, PosAtPoint)
{
    GKPoints segment;
    segment << GKPoint(0, 0, 0) << GKPoint(10, 0, 0);
    struct Case
    {
        GKPoints points;
        GKPoint p;
        double tol;
        bool closed;
        float expected;
    } cases[] = {
        { corner(), { 5, 0.3, 0 }, 1, false, 5 },
        // The foot on the second segment's line is the shared vertex.
        { corner(), { -3, 0, 0 }, 1, false, 10 }, { corner(), { 50, 50, 0 }, 1, false, -1 },
        { corner(), { 10, 4, 0 }, 1, false, 14 },
        { corner(), { 12, 7, 0 }, 0.1, false, 17 }, // the distance to the line is not limited
        // Foot beyond the end of segment 0 but within tol of it: the end point is the candidate.
        { corner(), { 10.5, -3, 0 }, 1, false, 10 },
        // No candidate: near the first or the last point, within max(tol, 5).
        { segment, { -3, 0, 0 }, 1, false, 0 }, { segment, { 13, 0, 0 }, 1, false, 10 },
        { segment, { -6, 0, 0 }, 1, false, -1 }, { segment, { -6, 0, 0 }, 7, false, 0 },
        // The foot may pass an end by less than 0.01.
        { segment, { 10.005, 7, 0 }, 0, false, 10.005f }, { segment, { 10.02, 7, 0 }, 0, false, -1 },
        // Closed: the closing segment of a square.
        { square(10), { 0, 5, 0 }, 1, true, 35 },
        { square(10), { 0, 5, 0 }, 1, false, 0 }, // open: segment 0 ends near (0, 0)
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(c.points.posAtPoint(c.p, c.tol, c.closed), c.expected, 1e-4)
            << "(" << c.p.x << ", " << c.p.y << ") tol " << c.tol << " closed " << c.closed;
    }
    EXPECT_EQ(GKPoints().posAtPoint(GKPoint(), 1), -1.0f);
}

TEST(GKPointsTest, DistToPoint2DTakesTheLaterOfEqualSegments)
{
    GKPoints vee;
    vee << GKPoint(0, 10, 0) << GKPoint(0, 0, 0) << GKPoint(10, 0, 0);
    GKPoint nearest(-1, -1, 99);
    EXPECT_DOUBLE_EQ(vee.distToPoint2D(GKPoint(5, 5, 0), &nearest), 5.0);
    EXPECT_EQ(nearest, GKPoint(5, 0, 99)); // z not written

    EXPECT_DOUBLE_EQ(vee.distToPoint2D(GKPoint(-3, 4, 0), &nearest), 3.0);
    EXPECT_EQ(nearest, GKPoint(0, 4, 99));
    EXPECT_DOUBLE_EQ(vee.distToPoint2D(GKPoint(13, -4, 0)), 5.0);

    GKPoints one;
    one << GKPoint(1, 1, 1);
    GKPoint untouched(7, 7, 7);
    EXPECT_EQ(one.distToPoint2D(GKPoint(), &untouched), 0.0);
    EXPECT_EQ(untouched, GKPoint(7, 7, 7));
}

TEST(GKPointsTest, OnPolylineReturnsFirstMatchingSegment)
{
    const GKPoints points = corner();
    EXPECT_EQ(points.onPolyline(GKPoint(10, 0, 0), 0.1), 0);
    EXPECT_EQ(points.onPolyline(GKPoint(10.05, 5, 0), 0.1), 1);
    EXPECT_EQ(points.onPolyline(GKPoint(5, 5.05, 0), 0.1), -1);
    EXPECT_EQ(points.onPolyline(GKPoint(5, 5.05, 0), 0.1, true), 2);
    EXPECT_EQ(GKPoints().onPolyline(GKPoint(), 1, true), -1);
}

TEST(GKPointsTest, CenterAreaSlopeAltitude)
{
    GKPoints points;
    points << GKPoint(0, 0, 3) << GKPoint(4, 0, -1) << GKPoint(4, 6, 7) << GKPoint(0, 6, 3);
    EXPECT_EQ(points.center(), GKPoint(2, 3, 3));
    EXPECT_DOUBLE_EQ(points.getArea(), 24.0);
    EXPECT_DOUBLE_EQ(points.getAltitude(), -1.0);

    GKPoints reversed(points);
    std::reverse(reversed.begin(), reversed.end());
    EXPECT_DOUBLE_EQ(reversed.getArea(), 24.0);
    EXPECT_DOUBLE_EQ(square(1).getArea(), 1.0);
    GKPoints line;
    line << GKPoint(0, 0, 0) << GKPoint(5, 5, 0);
    EXPECT_EQ(line.getArea(), 0.0);

    const GKPoint empty = GKPoints().center();
    EXPECT_TRUE(std::isnan(empty.x) && std::isnan(empty.y) && std::isnan(empty.z));
    EXPECT_EQ(GKPoints().getAltitude(), 0.0);

    GKPoints ramp;
    ramp << GKPoint(0, 0, 0) << GKPoint(100, 0, 5);
    EXPECT_DOUBLE_EQ(ramp.getSlope(0), 5.0);
    EXPECT_EQ(ramp.getSlope(1), 0.0);
    EXPECT_EQ(ramp.getSlope(-1), 0.0);
    EXPECT_DOUBLE_EQ(points.getSlope(1), 8.0 * 100.0 / 6.0);
}

TEST(GKPointsTest, SignedAnglesBetweenDirections)
{
    const GKPoint o;
    EXPECT_DOUBLE_EQ(GKPoints::angleBetweenLines(o, GKPoint(1, 0, 0), o, GKPoint(0, 1, 0)), M_PI / 2);
    EXPECT_DOUBLE_EQ(GKPoints::angleBetweenLines(o, GKPoint(1, 0, 0), o, GKPoint(0, -1, 0)), -M_PI / 2);
    EXPECT_DOUBLE_EQ(GKPoints::angleBetweenLines(o, GKPoint(1, 0, 0), o, GKPoint(-1, 0, 0)), M_PI);
    EXPECT_EQ(GKPoints::angleBetweenLines(o, GKPoint(17, 8, 0), o, GKPoint(34, 16, 0)), 0.0);
    EXPECT_EQ(GKPoints::angleBetweenLines(o, o, o, GKPoint(1, 0, 0)), 0.0);

    // The corner's last segment runs north; a continuation westwards turns left.
    GKPoints west;
    west << GKPoint(10, 10, 0) << GKPoint(0, 10, 0);
    EXPECT_DOUBLE_EQ(corner().angleToPoints(west), M_PI / 2);
    GKPoints east;
    east << GKPoint(10, 10, 0) << GKPoint(20, 11, 0);
    EXPECT_NEAR(corner().angleToPoints(east), -(M_PI / 2 - std::atan(0.1)), 1e-12);
    GKPoints single;
    single << GKPoint(1, 1, 0);
    EXPECT_EQ(corner().angleToPoints(single), 0.0);
    EXPECT_EQ(single.angleToPoints(west), 0.0);
}

TEST(GKPointsTest, PointAtRightOfNearestSegment)
{
    GKPoints segment;
    segment << GKPoint(0, 0, 0) << GKPoint(10, 0, 0);
    EXPECT_TRUE(segment.isPointAtRightArea(GKPoint(5, -1, 0)));
    EXPECT_FALSE(segment.isPointAtRightArea(GKPoint(5, 1, 0)));
    EXPECT_FALSE(segment.isPointAtRightArea(GKPoint(5, 0, 0)));

    // Near the corner's second segment (running north), x > 10 lies to the right.
    EXPECT_TRUE(corner().isPointAtRightArea(GKPoint(11, 8, 0)));
    EXPECT_FALSE(corner().isPointAtRightArea(GKPoint(9, 8, 0)));
    EXPECT_FALSE(GKPoints().isPointAtRightArea(GKPoint(1, -1, 0)));
    // Nothing nearer than 1e8.
    EXPECT_FALSE(segment.isPointAtRightArea(GKPoint(5, -2e8, 0)));
}

TEST(GKPointsTest, Contains2D)
{
    GKPoints ring;
    ring << GKPoint(0, 0, 0) << GKPoint(0, 1, 0) << GKPoint(1, 1, 0) << GKPoint(1, 0, 0);
    EXPECT_TRUE(ring.contains2D(GKPoint(0.5, 0.5, 0), 0.01, false));
    EXPECT_TRUE(square(1).contains2D(GKPoint(0.5, 0.5, 0), 1e-9, false));
    EXPECT_FALSE(ring.contains2D(GKPoint(0.5, 0.5, 0), 0, true)); // both bounds strict
    // On the closing edge.
    EXPECT_TRUE(ring.contains2D(GKPoint(0.5, 0, 0), 0.01, true));
    EXPECT_FALSE(ring.contains2D(GKPoint(0.5, 0, 0), 0.01, false));
    EXPECT_TRUE(ring.contains2D(GKPoint(0.5, -0.005, 0), 0.01, true));
    EXPECT_FALSE(ring.contains2D(GKPoint(0.5, -0.02, 0), 0.01, true));
    EXPECT_FALSE(ring.contains2D(GKPoint(2, 0.5, 0), 0.01, true));
    EXPECT_FALSE(GKPoints().contains2D(GKPoint(), 1, true));

    // A concave ring: the notch is outside.
    GKPoints notch;
    notch << GKPoint(0, 0, 0) << GKPoint(4, 0, 0) << GKPoint(4, 4, 0) << GKPoint(2, 1, 0) << GKPoint(0, 4, 0);
    EXPECT_TRUE(notch.contains2D(GKPoint(1, 0.5, 0), 0.01, false));
    EXPECT_FALSE(notch.contains2D(GKPoint(2, 3, 0), 0.01, false));
}
