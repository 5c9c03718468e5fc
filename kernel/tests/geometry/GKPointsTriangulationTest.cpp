#include "kernel/geometry/GKPointsUtils.h"
#include "kernel/geometry/GKSegment.h"
#include "kernel/tests/geometry/GeometryTestUtils.h"

#include <gtest/gtest.h>

namespace {
double triangleArea(const GKPoints& t)
{
    return ((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[1].y - t[0].y) * (t[2].x - t[0].x)) / 2.0;
}
} // namespace

TEST(GKPointsTriangulationTest, SquareInEitherOrientation)
{
    const QVector<GKPoints> ccw
        = GKPointsUtils::triangulate(pts({ { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } }));
    ASSERT_EQ(ccw.size(), 2);
    EXPECT_EQ(ccw[0], pts({ { 0, 1, 0 }, { 0, 0, 0 }, { 1, 0, 0 } }));
    EXPECT_EQ(ccw[1], pts({ { 1, 0, 0 }, { 1, 1, 0 }, { 0, 1, 0 } }));

    const QVector<GKPoints> cw
        = GKPointsUtils::triangulate(pts({ { 0, 0, 0 }, { 0, 1, 0 }, { 1, 1, 0 }, { 1, 0, 0 } }));
    ASSERT_EQ(cw.size(), 2);
    EXPECT_EQ(cw[0], pts({ { 0, 0, 0 }, { 1, 0, 0 }, { 1, 1, 0 } }));
    EXPECT_EQ(cw[1], pts({ { 1, 1, 0 }, { 0, 1, 0 }, { 0, 0, 0 } }));
}

TEST(GKPointsTriangulationTest, TriangleKeepsItsPointsWithZ)
{
    const QVector<GKPoints> result
        = GKPointsUtils::triangulate(pts({ { 0, 0, 1 }, { 4, 0, 2 }, { 0, 3, 3 } }));
    ASSERT_EQ(result.size(), 1);
    EXPECT_EQ(result[0], pts({ { 0, 3, 3 }, { 0, 0, 1 }, { 4, 0, 2 } }));
}

TEST(GKPointsTriangulationTest, DegenerateInputGivesNoTriangles)
{
    EXPECT_TRUE(GKPointsUtils::triangulate(GKPoints()).isEmpty());
    EXPECT_TRUE(GKPointsUtils::triangulate(pts({ { 0, 0, 0 }, { 1, 1, 0 } })).isEmpty());
    // All corners collinear: no ear, the guard ends the search.
    EXPECT_TRUE(
        GKPointsUtils::triangulate(pts({ { 0, 0, 0 }, { 1, 1, 0 }, { 2, 2, 0 }, { 3, 3, 0 } })).isEmpty());
}

TEST(GKPointsTriangulationTest, ConcavePolygonIsCoveredWithoutItsNotch)
{
    // An L: the square (1,1)-(2,2) is missing.
    const GKPoints l = pts({ { 0, 0, 0 }, { 2, 0, 0 }, { 2, 1, 0 }, { 1, 1, 0 }, { 1, 2, 0 }, { 0, 2, 0 } });
    GKPoints reversed = l;
    reversed.reverse();
    for (const GKPoints& polygon : { l, reversed }) {
        const QVector<GKPoints> triangles = GKPointsUtils::triangulate(polygon);
        ASSERT_EQ(triangles.size(), 4);
        double total = 0.0;
        for (const GKPoints& t : triangles) {
            ASSERT_EQ(t.size(), 3);
            // Counter-clockwise and with area.
            EXPECT_GT(triangleArea(t), 0.0);
            total += triangleArea(t);
            const GKPoint centroid = (t[0] + t[1] + t[2]) / 3.0;
            EXPECT_TRUE(l.contains2D(centroid, 0.001, false));
            EXPECT_FALSE(t.contains2D(GKPoint(1.5, 1.5, 0), 0.001, true));
        }
        EXPECT_NEAR(total, 3.0, 1e-12);
    }
}

TEST(GKPointsTriangulationTest, MiddlePoint)
{
    EXPECT_EQ(GKPointsUtils::middlePoint(GKPoint(0, 0, 0), GKPoint(2, 4, 6)), GKPoint(1, 2, 3));
    EXPECT_EQ(GKPointsUtils::middlePoint(GKSegment(GKPoint(-1, 0, 2), GKPoint(1, 3, 4))), GKPoint(0, 1.5, 3));
}
