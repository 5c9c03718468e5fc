#include "kernel/geometry/GKPoints.h"
#include "kernel/tests/geometry/GKPointsTestAccess.h"
#include "kernel/tests/geometry/GeometryTestUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {
const GKPoints arch = pts({ { 0, 0, 0 }, { 5, 10, 0 }, { 10, 0, 0 } });
const GKPoints straightCubic = pts({ { 0, 0, 0 }, { 1, 1, 0 }, { 2, 2, 0 }, { 3, 3, 0 } });
} // namespace

TEST(GKPointsBezierTest, SamplesQuadraticAndCubicPieces)
{
    GKPoints out;
    arch.calculateBezier(out, 3, false, -1);
    EXPECT_EQ(out, pts({ { 0, 0, 0 }, { 5, 5, 0 }, { 10, 0, 0 } }));

    // Samples are appended after what out holds; z is evaluated too.
    out = pts({ { -1, -1, -1 } });
    pts({ { 0, 0, 0 }, { 0, 10, 2 }, { 10, 10, 4 }, { 10, 0, 6 }, { 99, 99, 99 } })
        .calculateBezier(out, 3, false, -1);
    EXPECT_EQ(out, pts({ { -1, -1, -1 }, { 0, 0, 0 }, { 5, 7.5, 3 }, { 10, 0, 6 } }));

    // 0 samples means the default count; the last sample is the end point.
    out.clear();
    arch.calculateBezier(out, 0, false, -1);
    ASSERT_EQ(out.size(), int(GKPoints::gkDefaultBezierPoints));
    EXPECT_EQ(out.first(), arch.first());
    EXPECT_POINT_NEAR(out.last(), arch.last(), 1e-12);
    EXPECT_POINT_NEAR(out.at(1), GKPoint(10.0 / 19, 2 * 10 * (1.0 / 19) * (18.0 / 19), 0), 1e-12);

    out.clear();
    arch.calculateBezier(out, 1, false, -1);
    EXPECT_EQ(out, pts({ { 0, 0, 0 } }));
}

TEST(GKPointsBezierTest, ShortControlPolygons)
{
    GKPoints out;
    GKPoints().calculateBezier(out, 5, true, -1);
    EXPECT_TRUE(out.isEmpty());
    pts({ { 1, 2, 3 } }).calculateBezier(out, 5, true, -1);
    EXPECT_EQ(out, pts({ { 1, 2, 3 } }));
    // A segment is copied as is, even where simplifying would merge.
    pts({ { 2, 2, 3 }, { 3, 2, 3 } }).calculateBezier(out, 5, true, -1);
    EXPECT_EQ(out, pts({ { 1, 2, 3 }, { 2, 2, 3 }, { 3, 2, 3 } }));
}

TEST(GKPointsBezierTest, SimplifyCollapsesStraightRuns)
{
    GKPoints out;
    straightCubic.calculateBezier(out, 10, true, -1);
    EXPECT_EQ(out.size(), 2);
    EXPECT_EQ(out.first(), straightCubic.first());
    EXPECT_POINT_NEAR(out.last(), straightCubic.last(), 1e-12);

    // A curved piece keeps its bends.
    out.clear();
    arch.calculateBezier(out, 10, true, -1);
    EXPECT_EQ(out.size(), 10);
}

TEST(GKPointsBezierTest, ZeroEpsilonLeavesOutTheEndsOfTheMergeTest)
{
    // Samples 0.05 apart, closer than the tolerance 0.3 / 2: with the ends excluded nothing merges.
    const GKPoints tiny = pts({ { 0, 0, 0 }, { 0.1 / 3, 0, 0 }, { 0.2 / 3, 0, 0 }, { 0.1, 0, 0 } });
    const struct
    {
        double epsilon;
        int expected;
    } cases[] = { { -1, 2 }, { 0.05, 2 }, { 1e-9, 2 }, { 0, 3 } };
    for (const auto& c : cases) {
        GKPoints out;
        tiny.calculateBezier(out, 3, true, c.epsilon);
        EXPECT_EQ(out.size(), c.expected) << c.epsilon;
    }
}

TEST(GKPointsBezierTest, Lengths)
{
    const GKPoints segment = pts({ { 0, 0, 0 }, { 3, 4, 12 } });
    EXPECT_DOUBLE_EQ(segment.calculateBezierLength2D(7), 5.0);
    EXPECT_DOUBLE_EQ(segment.calculateBezierLength3D(7), 13.0);

    // steps parts: with 2 the samples are (0,0), (5,5), (10,0).
    EXPECT_DOUBLE_EQ(arch.calculateBezierLength2D(2), 2 * std::sqrt(50.0));
    EXPECT_DOUBLE_EQ(straightCubic.calculateBezierLength2D(0), 3 * std::sqrt(2.0));
    EXPECT_DOUBLE_EQ(
        pts({ { 0, 0, 0 }, { 0, 0, 1 }, { 0, 0, 2 }, { 0, 0, 3 } }).calculateBezierLength3D(5), 3.0);
    EXPECT_GT(arch.calculateBezierLength2D(100), arch.calculateBezierLength2D(2));

    EXPECT_EQ(pts({ { 1, 1, 1 } }).calculateBezierLength2D(5), 0.0);
    EXPECT_EQ(GKPoints().calculateBezierLength3D(5), 0.0);
}

TEST(GKPointsBezierTest, AdaptiveSubdivision)
{
    GKPoints out;
    GKPointsTestAccess::subdivideBezier(straightCubic, out);
    EXPECT_TRUE(out.isEmpty());
    EXPECT_EQ(GKPointsTestAccess::casteljau(straightCubic), pts({ { 0, 0, 0 }, { 3, 3, 0 } }));

    // A bent cubic: split points lie on the curve, the first one found is its middle's left part.
    const GKPoints bent = pts({ { 0, 0, 0 }, { 0, 10, 0 }, { 10, 10, 0 }, { 10, 0, 0 } });
    const GKPoints split = GKPointsTestAccess::casteljau(bent);
    ASSERT_GT(split.size(), 8);
    EXPECT_EQ(split.first(), bent.first());
    EXPECT_EQ(split.last(), bent.last());
    EXPECT_TRUE(split.contains(GKPoint(5, 7.5, 0)));
    for (int i = 1; i < split.size(); ++i)
        EXPECT_LT(split.at(i - 1).x, split.at(i).x);

    // Not-a-number coordinates end the halving instead of recursing without end.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(
        GKPointsTestAccess::casteljau(pts({ { 0, 0, 0 }, { nan, 1, 0 }, { 2, nan, 0 }, { 3, 0, 0 } })).size(),
        2);
    // Absurdly large coordinates stop at the depth bound.
    const GKPoints huge = pts({ { 0, 0, 0 }, { 0, 1e30, 0 }, { 1e30, 1e30, 0 }, { 1e30, 0, 0 } });
    EXPECT_EQ(GKPointsTestAccess::casteljau(huge).size(), (1 << 16) + 1);
}
