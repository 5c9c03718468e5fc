#include "kernel/geometry/GKLine.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/tests/geometry/GKPointsTestAccess.h"
#include "kernel/tests/geometry/GeometryTestUtils.h"

#include <gtest/gtest.h>

namespace {
GKPoints square(double x, double y, double side)
{
    return pts({ { x, y, 0 }, { x + side, y, 0 }, { x + side, y + side, 0 }, { x, y + side, 0 } });
}
} // namespace

TEST(GKPointsIntersectionsTest, SegmentAgainstSequence)
{
    GKPoint out(7, 7, 7);
    EXPECT_TRUE(corner().intersects2D(GKPoint(5, -5, 0), GKPoint(5, 5, 0), &out, false, true));
    EXPECT_POINT_NEAR(out, GKPoint(5, 0, 0), 1e-12);
    EXPECT_TRUE(corner().intersects2D(GKPoint(5, -5, 0), GKPoint(5, 5, 0), nullptr, false, false));

    // Only the closing segment (10,10)-(0,0) is crossed.
    EXPECT_FALSE(corner().intersects2D(GKPoint(1, 4, 0), GKPoint(4, 1, 0), &out, false, true));
    EXPECT_TRUE(corner().intersects2D(GKPoint(1, 4, 0), GKPoint(4, 1, 0), &out, true, true));
    EXPECT_POINT_NEAR(out, GKPoint(2.5, 2.5, 0), 1e-12);

    // Touching a vertex counts only with ends.
    EXPECT_TRUE(corner().intersects2D(GKPoint(10, 0, 0), GKPoint(15, -5, 0), &out, false, true));
    EXPECT_POINT_NEAR(out, GKPoint(10, 0, 0), 1e-12);
    EXPECT_FALSE(corner().intersects2D(GKPoint(10, 0, 0), GKPoint(15, -5, 0), &out, false, false));

    // The crossing takes the sequence's z at that place.
    EXPECT_TRUE(pts({ { 0, 0, 0 }, { 10, 0, 10 } })
                    .intersects2D(GKPoint(4, -1, 0), GKPoint(4, 1, 0), &out, false, true));
    EXPECT_POINT_NEAR(out, GKPoint(4, 0, 4), 1e-12);

    EXPECT_FALSE(GKPoints().intersects2D(GKPoint(0, 0, 0), GKPoint(1, 1, 0), &out, true, true));
}

TEST(GKPointsIntersectionsTest, AllIntersectionsInSegmentOrder)
{
    const GKPoints ring = pts({ { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } });
    const GKPoint a(-1, 0.5, 0);
    const GKPoint b(2, 0.5, 0);
    EXPECT_POINTS(ring.allIntersections(a, b, true), { { 1, 0.5, 0 }, { 0, 0.5, 0 } });
    EXPECT_POINTS(ring.allIntersections(a, b, false), { { 1, 0.5, 0 } });
    // Touching end points count: a vertex is reported by each segment that ends there.
    EXPECT_POINTS(
        ring.allIntersections(GKPoint(1, 0, 0), GKPoint(3, 0, 0), false), { { 1, 0, 0 }, { 1, 0, 0 } });
    EXPECT_TRUE(GKPoints().allIntersections(a, b, true).isEmpty());
}

TEST(GKPointsIntersectionsTest, PolylinesCrossing)
{
    const GKPoints other = pts({ { 5, -5, 0 }, { 5, -1, 0 }, { 5, 5, 0 } });
    GKPoint out;
    EXPECT_TRUE(corner().intersects2D(other, true, false, &out));
    EXPECT_POINT_NEAR(out, GKPoint(5, 0, 0), 1e-12);
    EXPECT_FALSE(corner().intersects2D(pts({ { 0, 1, 0 }, { 9, 1, 0 }, { 9, 10, 0 } }), true, false, &out));
    // Meeting at an end only.
    const GKPoints continuing = pts({ { 10, 10, 0 }, { 20, 20, 0 } });
    EXPECT_TRUE(corner().intersects2D(continuing, true, false, &out));
    EXPECT_FALSE(corner().intersects2D(continuing, false, false, &out));
}

TEST(GKPointsIntersectionsTest, PolygonsIntersecting)
{
    const GKPoints unit = square(0, 0, 1);
    const GKPoints neighbour = square(1, 0, 1);
    // Sharing an edge: touching counts with ends; without, shared vertices and end contacts do not.
    EXPECT_TRUE(unit.intersects2D(neighbour, true, true));
    EXPECT_FALSE(unit.intersects2D(neighbour, false, true));
    // An identical copy intersects even without ends.
    EXPECT_TRUE(unit.intersects2D(square(0, 0, 1), false, true));
    // One inside the other, no edges crossing.
    EXPECT_TRUE(square(0, 0, 10).intersects2D(square(4, 4, 1), false, true));
    EXPECT_TRUE(square(4, 4, 1).intersects2D(square(0, 0, 10), false, true));
    EXPECT_FALSE(unit.intersects2D(square(5, 5, 1), true, true));
    EXPECT_FALSE(unit.intersects2D(GKPoints(), true, true));
    EXPECT_FALSE(GKPoints().intersects2D(unit, true, true));

    // A cross: no corner inside the other, the first crossing of edges is reported.
    const GKPoints across = pts({ { 0, 1, 0 }, { 3, 1, 0 }, { 3, 2, 0 }, { 0, 2, 0 } });
    const GKPoints upright = pts({ { 1, 0, 0 }, { 2, 0, 0 }, { 2, 3, 0 }, { 1, 3, 0 } });
    GKPoint out;
    EXPECT_TRUE(across.intersects2D(upright, false, true, &out));
    EXPECT_POINT_NEAR(out, GKPoint(2, 1, 0), 1e-12);
}

TEST(GKPointsIntersectionsTest, Contains3D)
{
    // A square tilted about the x axis.
    const GKPoints tilted = pts({ { 0, 0, 0 }, { 2, 0, 0 }, { 2, 2, 2 }, { 0, 2, 2 } });
    EXPECT_TRUE(tilted.contains3D(GKPoint(1, 1, 1), 1e-9));
    EXPECT_FALSE(tilted.contains3D(GKPoint(1, 1, 3), 0.01));
    EXPECT_FALSE(tilted.contains3D(GKPoint(3, 1, 1), 0.01));
    EXPECT_FALSE(tilted.contains3D(GKPoint(1, 1, 1), 0));
    EXPECT_FALSE(GKPoints().contains3D(GKPoint(), 1));
}

TEST(GKPointsIntersectionsTest, IsConvex)
{
    const struct
    {
        const char* name;
        GKPoints polygon;
        bool convex;
    } cases[] = {
        { "level square", pts({ { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } }), true },
        { "square with a raised corner", pts({ { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 1 }, { 0, 1, 0 } }), false },
        { "sloping triangle", pts({ { 0, 0, 0 }, { 1, 0, 0 }, { 0, 1, 5 } }), true },
        { "clockwise square", pts({ { 0, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 }, { 1, 0, 0 } }), true },
        { "notched", pts({ { 0, 0, 0 }, { 4, 0, 0 }, { 4, 4, 0 }, { 2, 1, 0 }, { 0, 4, 0 } }), false },
        { "two points", pts({ { 0, 0, 0 }, { 1, 5, 3 } }), true },
        // A corner in the middle of an edge parallel to an axis, in either orientation.
        { "counter-clockwise, vertex on edge",
            pts({ { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 2, 2, 0 }, { 0, 2, 0 } }), true },
        { "clockwise, vertex on edge",
            pts({ { 0, 0, 0 }, { 0, 2, 0 }, { 2, 2, 0 }, { 2, 0, 0 }, { 1, 0, 0 } }), true },
        { "clockwise, vertex on slanted edge",
            pts({ { 0, 0, 0 }, { 0, 2, 0 }, { 2, 2, 0 }, { 3, 1, 0 }, { 4, 0, 0 } }), true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.polygon.isConvex(), c.convex) << c.name;
}

TEST(GKPointsIntersectionsTest, PolylinePiecesInsidePolygon)
{
    const GKPoints unit = square(0, 0, 1);
    QVector<GKPoints> pieces = pts({ { -1, 0.5, 0 }, { 2, 0.5, 0 } }).polylineIntersection(unit);
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_POINTS(pieces[0], { { 0, 0.5, 0 }, { 1, 0.5, 0 } });
    EXPECT_TRUE(pieces[1].isEmpty());

    // Starting and ending inside; crossings carry the polyline's z.
    pieces
        = pts({ { 0.5, 0.5, 0 }, { 0.5, 2, 3 }, { 0.8, 2, 3 }, { 0.8, 0.5, 0 } }).polylineIntersection(unit);
    ASSERT_EQ(pieces.size(), 2);
    EXPECT_POINTS(pieces[0], { { 0.5, 0.5, 0 }, { 0.5, 1, 1 } });
    EXPECT_POINTS(pieces[1], { { 0.8, 1, 1 }, { 0.8, 0.5, 0 } });

    // Wholly inside: one piece with every point.
    pieces = pts({ { 0.2, 0.2, 0 }, { 0.8, 0.2, 0 }, { 0.8, 0.8, 0 } }).polylineIntersection(unit);
    ASSERT_EQ(pieces.size(), 1);
    EXPECT_POINTS(pieces[0], { { 0.2, 0.2, 0 }, { 0.8, 0.2, 0 }, { 0.8, 0.8, 0 } });

    EXPECT_TRUE(GKPoints().polylineIntersection(unit).isEmpty());
    pieces = corner().polylineIntersection(GKPoints());
    ASSERT_EQ(pieces.size(), 1);
    EXPECT_TRUE(pieces[0].isEmpty());
}

TEST(GKPointsIntersectionsTest, PolygonCommonArea)
{
    const GKPoints a = square(0, 0, 2);
    const GKPoints b = square(1, 1, 2);
    QVector<GKPoints> rings = a.polygonIntersection(b);
    ASSERT_EQ(rings.size(), 1);
    EXPECT_POINTS(rings[0], { { 2, 1, 0 }, { 2, 2, 0 }, { 1, 2, 0 }, { 1, 1, 0 } });

    // Clockwise input gives the same counter-clockwise ring.
    GKPoints reversedA = a;
    reversedA.reverse();
    GKPoints reversedB = b;
    reversedB.reverse();
    rings = reversedA.polygonIntersection(reversedB);
    ASSERT_EQ(rings.size(), 1);
    EXPECT_POINTS(rings[0], { { 2, 1, 0 }, { 2, 2, 0 }, { 1, 2, 0 }, { 1, 1, 0 } });

    // Far from the origin the result is the same, moved.
    GKPoints farA = a;
    GKPoints farB = b;
    farA.translate(GKPoint(4400000, 510000, 0));
    farB.translate(GKPoint(4400000, 510000, 0));
    rings = farA.polygonIntersection(farB);
    ASSERT_EQ(rings.size(), 1);
    EXPECT_POINTS(rings[0],
        { { 4400002, 510001, 0 }, { 4400002, 510002, 0 }, { 4400001, 510002, 0 }, { 4400001, 510001, 0 } });

    // One polygon inside the other gives the inner one, from the end of its first edge.
    rings = square(0, 0, 4).polygonIntersection(square(1, 1, 1));
    ASSERT_EQ(rings.size(), 1);
    EXPECT_POINTS(rings[0], { { 2, 1, 0 }, { 2, 2, 0 }, { 1, 2, 0 }, { 1, 1, 0 } });

    EXPECT_TRUE(a.polygonIntersection(square(5, 5, 1)).isEmpty());
    EXPECT_TRUE(a.polygonIntersection(GKPoints()).isEmpty());
}

TEST(GKPointsIntersectionsTest, LineHelpers)
{
    const GKLine vertical = GKPointsTestAccess::getLineCoef(GKPoint(1, 0, 0), GKPoint(1.0005, 5, 0));
    EXPECT_EQ(vertical.slope, GKLine::verticalSlope);
    EXPECT_EQ(vertical.intercept, 1.0);
    const GKLine rising = GKPointsTestAccess::getLineCoef(GKPoint(0, 1, 0), GKPoint(2, 5, 0));
    EXPECT_DOUBLE_EQ(rising.slope, 2.0);
    EXPECT_DOUBLE_EQ(rising.intercept, 1.0);

    GKPoint out(9, 9, 9);
    const GKLine falling = GKPointsTestAccess::getLineCoef(GKPoint(0, 4, 0), GKPoint(4, 0, 0));
    EXPECT_TRUE(GKPointsTestAccess::lineIntersection(rising, falling, &out));
    EXPECT_POINT_NEAR(out, GKPoint(1, 3, 9), 1e-12);
    EXPECT_TRUE(GKPointsTestAccess::lineIntersection(vertical, falling, &out));
    EXPECT_POINT_NEAR(out, GKPoint(1, 3, 9), 1e-12);
    EXPECT_TRUE(GKPointsTestAccess::lineIntersection(rising, vertical, &out));
    EXPECT_POINT_NEAR(out, GKPoint(1, 3, 9), 1e-12);
    EXPECT_FALSE(GKPointsTestAccess::lineIntersection(rising, rising, &out));
    EXPECT_FALSE(GKPointsTestAccess::lineIntersection(vertical, vertical, &out));

    const GKPoint a(0, 0, 0);
    const GKPoint b(10, 10, 0);
    EXPECT_TRUE(GKPointsTestAccess::pointBetween(a, b, GKPoint(5, 5.04, 0)));
    EXPECT_TRUE(GKPointsTestAccess::pointBetween(a, b, GKPoint(10.005, 9.995, 0)));
    EXPECT_FALSE(GKPointsTestAccess::pointBetween(a, b, GKPoint(11, 11, 0)));
    EXPECT_FALSE(GKPointsTestAccess::pointBetween(a, b, GKPoint(5, 7, 0)));
    EXPECT_FALSE(GKPointsTestAccess::pointBetween(GKPoint(0, 0, 0), GKPoint(10, 0, 0), GKPoint(5, 1e-3, 0)));
}

TEST(GKPointsIntersectionsTest, PolygonPieceBetweenVertices)
{
    const GKPoints a = square(0, 0, 2);
    const GKPoints b = square(1, 1, 2);
    auto piece = [&](int i1, int i2, int j1, int j2) {
        return GKPointsTestAccess::polygonIntersectionInternal(a, b, i1, i2, j1, j2);
    };
    // The point of a after i1 lies in b: a's points up to the one after i2, excluded.
    EXPECT_POINTS(piece(1, 2, 0, 0), { { 2, 2, 0 } });
    // Else b's points after j1, while the first of them lies in a.
    EXPECT_POINTS(piece(0, 2, 3, 0), { { 1, 1, 0 } });
    // Else b's points backwards from j1, wrapping, down to the one after j2.
    EXPECT_POINTS(piece(0, 2, 0, 1), { { 1, 1, 0 }, { 1, 3, 0 }, { 3, 3, 0 } });
    EXPECT_TRUE(piece(3, 0, 1, 1).isEmpty());
    EXPECT_TRUE(piece(2, 2, 0, 1).isEmpty());
    // Indices outside the polygons give nothing instead of running off them.
    EXPECT_TRUE(piece(0, 7, 0, 1).isEmpty());
    EXPECT_TRUE(piece(0, 2, -1, 9).isEmpty());
    EXPECT_TRUE(GKPointsTestAccess::polygonIntersectionInternal(a, GKPoints(), 0, 2, 0, 0).isEmpty());
}
