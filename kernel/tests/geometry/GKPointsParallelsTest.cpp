#include "kernel/geometry/GKPoints.h"
#include "kernel/tests/geometry/GeometryTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST(GKPointsParallelsTest, ParallelPolyline)
{
    const struct
    {
        const char* name;
        GKPoints points;
        unsigned int side;
        double d;
        GKPoints expected;
    } cases[] = {
        { "left of a segment", pts({ { 0, 0, 0 }, { 10, 0, 0 } }), 1, 1, pts({ { 0, 1, 0 }, { 10, 1, 0 } }) },
        { "right of a segment", pts({ { 0, 0, 0 }, { 10, 0, 0 } }), 0, 1,
            pts({ { 0, -1, 0 }, { 10, -1, 0 } }) },
        { "inside of a left turn", corner(), 1, 1, pts({ { 0, 1, 0 }, { 9, 1, 0 }, { 9, 10, 0 } }) },
        { "outside of a left turn", corner(), 0, 1, pts({ { 0, -1, 0 }, { 11, -1, 0 }, { 11, 10, 0 } }) },
        { "ends keep their z", pts({ { 0, 0, 1 }, { 10, 0, 5 }, { 10, 10, 3 } }), 1, 1,
            pts({ { 0, 1, 1 }, { 9, 1, 5 }, { 9, 10, 3 } }) },
        { "straight run", pts({ { 0, 0, 0 }, { 5, 0, 0 }, { 10, 0, 0 } }), 1, 2,
            pts({ { 0, 2, 0 }, { 5, 2, 0 }, { 10, 2, 0 } }) },
        { "single point", pts({ { 5, 5, 2 } }), 0, 1, pts({ { 5, 4, 2 } }) },
        { "single point to the left", pts({ { 5, 5, 2 } }), 7, 1, pts({ { 5, 6, 2 } }) },
        { "two equal points", pts({ { 3, 3, 0 }, { 3, 3, 0 } }), 1, 1, pts({ { 3, 4, 0 } }) },
        { "zero offset", corner(), 1, 0, corner() },
        { "far from the origin",
            pts({ { 4400000, 510000, 0 }, { 4400010, 510000, 0 }, { 4400010, 510010, 0 } }), 1, 1,
            pts({ { 4400000, 510001, 0 }, { 4400009, 510001, 0 }, { 4400009, 510010, 0 } }) },
    };
    for (const auto& c : cases)
        EXPECT_TRUE(samePoints(c.points.getParallelPolyline(c.side, c.d), c.expected, 1e-6)) << c.name;
    EXPECT_TRUE(GKPoints().getParallelPolyline(1, 1).isEmpty());
}

TEST(GKPointsParallelsTest, HairpinIsBevelled)
{
    const GKPoints hairpin = pts({ { 0, 0, 0 }, { 10, 0, 2 }, { 0, 0.5, 0 } });
    const GKPoints outside = hairpin.getParallelPolyline(0, 1);
    ASSERT_EQ(outside.size(), 4);
    // Both corner points lie on the normal through the vertex, instead of a mitre far beyond it.
    EXPECT_POINT_NEAR(outside[1], GKPoint(10, -1, 2), 1e-9);
    EXPECT_NEAR(outside[2].x, 10, 1e-9);
    EXPECT_NEAR(outside[2].y, 1.0 / std::cos(std::atan(0.05)), 1e-9);
    EXPECT_EQ(outside[2].z, 2);
    for (const GKPoint& p : outside)
        EXPECT_LT(p.distance2D(GKPoint(10, 0, 0)), 10.1);
}

TEST(GKPointsParallelsTest, ParallelPolylineExtended)
{
    EXPECT_POINTS(pts({ { 0, 0, 0 }, { 10, 0, 0 } }).getParallelPolylineExtended(1, 1, 2),
        { { -2, 1, 0 }, { 0, 1, 0 }, { 10, 1, 0 }, { 12, 1, 0 } });
    EXPECT_POINTS(corner().getParallelPolylineExtended(1, 1, 1),
        { { -1, 1, 0 }, { 0, 1, 0 }, { 9, 1, 0 }, { 9, 10, 0 }, { 9, 11, 0 } });
    EXPECT_POINTS(pts({ { 5, 5, 2 } }).getParallelPolylineExtended(0, 1, 3), { { 5, 4, 2 } });
}

TEST(GKPointsParallelsTest, ParallelPosAtDist)
{
    const GKPoints line = pts({ { 0, 0, 0 }, { 10, 0, 0 } });
    EXPECT_FLOAT_EQ(line.getParallelPosAtDist(5, 1, 1), 5);
    // The inner side of the turn is shorter, the outer one longer.
    EXPECT_FLOAT_EQ(corner().getParallelPosAtDist(15, 1, 1), 13);
    EXPECT_FLOAT_EQ(corner().getParallelPosAtDist(15, 0, 1), 17);
    EXPECT_FLOAT_EQ(corner().getParallelPosAtDist(15, 1, 0), 15);
    EXPECT_FLOAT_EQ(pts({ { 1, 1, 0 } }).getParallelPosAtDist(3, 1, 1), 3);
}

TEST(GKPointsParallelsTest, StretchBetweenPositions)
{
    EXPECT_POINTS(corner().getPolylineOnPolyline(5.0, 15.0), { { 5, 0, 0 }, { 10, 0, 0 }, { 10, 5, 0 } });
    EXPECT_POINTS(corner().getPolylineOnPolyline(0.0, 20.0), { { 0, 0, 0 }, { 10, 0, 0 }, { 10, 10, 0 } });
    EXPECT_POINTS(
        pts({ { 0, 0, 0 }, { 10, 0, 10 } }).getPolylineOnPolyline(2.0, 4.0), { { 2, 0, 2 }, { 4, 0, 4 } });
    EXPECT_TRUE(corner().getPolylineOnPolyline(25.0, 30.0).isEmpty());
    EXPECT_TRUE(pts({ { 1, 1, 1 } }).getPolylineOnPolyline(0.0, 5.0).isEmpty());
}

TEST(GKPointsParallelsTest, StretchBetweenIndices)
{
    const GKPoints points = pts({ { 0, 0, 0 }, { 1, 0, 0 }, { 2, 0, 0 }, { 3, 0, 0 } });
    EXPECT_POINTS(points.getPolylineOnPolyline(1u, 2u), { { 1, 0, 0 }, { 2, 0, 0 } });
    EXPECT_POINTS(points.getPolylineOnPolyline(3u, 3u), { { 3, 0, 0 } });
    EXPECT_TRUE(points.getPolylineOnPolyline(2u, 1u).isEmpty());
    // Indices beyond the points are cut back instead of read past the end.
    EXPECT_POINTS(points.getPolylineOnPolyline(2u, 9u), { { 2, 0, 0 }, { 3, 0, 0 } });
    EXPECT_TRUE(points.getPolylineOnPolyline(5u, 6u).isEmpty());
}

TEST(GKPointsParallelsTest, Bufferize)
{
    const GKPoints diamond = pts({ { 11, 20, 0 }, { 10, 21, 0 }, { 9, 20, 0 }, { 10, 19, 0 } });
    EXPECT_POINTS(diamond.bufferize(0.5),
        { { 11.5, 20, 0 }, { 10, 21.5, 0 }, { 8.5, 20, 0 }, { 10, 18.5, 0 }, { 10, 19.5, 0 }, { 9.5, 20, 0 },
            { 10, 20.5, 0 }, { 10.5, 20, 0 } });

    // A first point at the centre of the box cannot set the factor: the next one does.
    const GKPoints centred = pts({ { 0, 0, 0 }, { 2, 0, 0 }, { -2, 0, 0 } });
    EXPECT_POINTS(centred.bufferize(1),
        { { 0, 0, 0 }, { 3, 0, 0 }, { -3, 0, 0 }, { -1, 0, 0 }, { 1, 0, 0 }, { 0, 0, 0 } });
    EXPECT_POINTS(pts({ { 2, 2, 0 }, { 2, 2, 0 } }).bufferize(1),
        { { 2, 2, 0 }, { 2, 2, 0 }, { 2, 2, 0 }, { 2, 2, 0 } });
    EXPECT_TRUE(GKPoints().bufferize(1).isEmpty());
}

TEST(GKPointsParallelsTest, RectangleAtAngle)
{
    const GKPoints triangle = pts({ { 0, 0, 0 }, { 2, 1, 0 }, { 1, 3, 0 } });
    const GKPoints fromLowerLeft = pts({ { 0, 0, 0 }, { 0, 3, 0 }, { 2, 3, 0 }, { 2, 0, 0 } });
    const GKPoints fromLowerRight = pts({ { 2, 0, 0 }, { 0, 0, 0 }, { 0, 3, 0 }, { 2, 3, 0 } });
    const struct
    {
        double angle;
        const GKPoints& expected;
    } cases[] = { { 0, fromLowerLeft }, { 180, fromLowerLeft }, { 360, fromLowerLeft },
        { -360, fromLowerLeft }, { 90, fromLowerRight }, { 270, fromLowerRight }, { 450, fromLowerRight },
        { -90, fromLowerRight } };
    for (const auto& c : cases)
        EXPECT_TRUE(samePoints(triangle.toRectangle(c.angle), c.expected, 1e-9)) << c.angle;

    // The unit square at 45 degrees: the diamond whose sides touch its corners.
    EXPECT_TRUE(samePoints(pts({ { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } }).toRectangle(45),
        pts({ { 0.5, -0.5, 0 }, { -0.5, 0.5, 0 }, { 0.5, 1.5, 0 }, { 1.5, 0.5, 0 } }), 1e-9));

    // At 30 degrees each side is moved to the nearest point: (0,0) left, (2,1) bottom, (1,3) top and right.
    const double r3 = std::sqrt(3.0);
    const double leftX = (2 - r3) / 4;
    const double topX = (1 - 3 * r3) / 4;
    const double rightX = (5 + 2 * r3) / 4;
    EXPECT_TRUE(samePoints(triangle.toRectangle(30),
        pts({ { leftX, -r3 * leftX, 0 }, { topX, -r3 * topX, 0 }, { 1, 3, 0 },
            { rightX, (rightX - 2) / r3 + 1, 0 } }),
        1e-9));

    // Both sequences together.
    EXPECT_TRUE(
        samePoints(pts({ { 0, 0, 0 }, { 2, 1, 0 } }).toRectangle(pts({ { 1, 3, 0 } }), 0), fromLowerLeft));

    // Angles without a finite remainder end instead of turning forever.
    for (double angle :
        { 1e300, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN() })
        EXPECT_EQ(triangle.toRectangle(angle).size(), 4);
}

TEST(GKPointsParallelsTest, ConvexHull)
{
    const GKPoints squareAndCentre
        = pts({ { 0.5, 0.5, 0 }, { 1, 1, 0 }, { 0, 1, 0 }, { 1, 0, 0 }, { 0, 0, 0 } });
    EXPECT_POINTS(squareAndCentre.getConvexHull(), { { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } });

    // Inner points, points in the middle of hull edges and repeated corners all go.
    const GKPoints cloud = pts({ { 2, 0, 0 }, { 1, 1, 0 }, { 4, 0, 0 }, { 4, 4, 0 }, { 2, 2, 0 }, { 0, 4, 0 },
        { 4, 2, 0 }, { 0, 0, 0 }, { 3, 1, 0 }, { 4, 4, 0 }, { 0, 2, 0 } });
    EXPECT_POINTS(cloud.getConvexHull(), { { 0, 0, 0 }, { 4, 0, 0 }, { 4, 4, 0 }, { 0, 4, 0 } });

    EXPECT_POINTS(pts({ { 0, 0, 0 }, { 3, 0, 0 }, { 0, 3, 0 } }).getConvexHull(),
        { { 0, 0, 0 }, { 3, 0, 0 }, { 0, 3, 0 } });
    EXPECT_TRUE(pts({ { 0, 0, 0 }, { 1, 1, 0 }, { 2, 2, 0 }, { 3, 3, 0 } }).getConvexHull().isEmpty());
    EXPECT_TRUE(pts({ { 0, 0, 0 }, { 1, 1, 0 } }).getConvexHull().isEmpty());
    EXPECT_TRUE(pts({ { 1, 1, 0 } }).getConvexHull().isEmpty());
    EXPECT_TRUE(GKPoints().getConvexHull().isEmpty());
}

TEST(GKPointsParallelsTest, RemoveIntersectingEdges)
{
    EXPECT_POINTS(pts({ { 0, 0, 0 }, { 2, 0, 0 }, { 1, -1, 0 }, { 1, 1, 0 } }).removeIntersectingEdges(),
        { { 0.5, 0.5, 0 }, { 1.5, -0.5, 0 }, { 1.5, -0.5, 0 }, { 0.5, 0.5, 0 } });
    const GKPoints apart = pts({ { 0, 0, 0 }, { 1, 0, 0 }, { 3, 0, 0 }, { 4, 1, 0 } });
    EXPECT_EQ(apart.removeIntersectingEdges(), apart);
    const GKPoints two = pts({ { 0, 0, 0 }, { 1, 0, 0 } });
    EXPECT_EQ(two.removeIntersectingEdges(), two);
}
