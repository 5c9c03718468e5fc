#include "gui/view3d/G3DLaneArrow.h"
#include "kernel/geometry/GKVector.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// The arrow's own point p, placed as drawing places it.
GKPoint placed(const G3DLaneArrow& arrow, double x, double y, double z)
{
    double m[16];
    arrow.placement(m);
    return GKPoint(m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
        m[2] * x + m[6] * y + m[10] * z + m[14]);
}

} // namespace

TEST(G3DLaneArrowTest, TheArrowPointsAlongTheLaneAndFollowsItsSlope)
{
    struct Case
    {
        const char* what;
        GKPoint c0, c1, c2, c3; // right boundary c0 → c3, left boundary c1 → c2
    };
    const Case cases[] = {
        { "level, along x", GKPoint(0, 0, 0), GKPoint(0, 3, 0), GKPoint(10, 3, 0), GKPoint(10, 0, 0) },
        { "level, along y", GKPoint(0, 0, 0), GKPoint(-3, 0, 0), GKPoint(-3, 10, 0), GKPoint(0, 10, 0) },
        { "climbing", GKPoint(0, 0, 0), GKPoint(0, 3, 0), GKPoint(10, 3, 1), GKPoint(10, 0, 1) },
        { "descending, heading back", GKPoint(10, 0, 2), GKPoint(10, -3, 2), GKPoint(0, -3, 0),
            GKPoint(0, 0, 0) },
    };
    for (const Case& c : cases) {
        G3DLaneArrow arrow;
        arrow.build(true, false, false, c.c0, c.c1, c.c2, c.c3);
        EXPECT_NEAR(arrow.getScale(), 2.4, 1e-9) << c.what; // the lane is 3 wide: capped
        GKVector lane(c.c0, c.c3);
        lane.normalize();
        const GKPoint tip = placed(arrow, 0, 0, 0);
        const GKVector along(tip, placed(arrow, 1, 0, 0));
        EXPECT_NEAR(along.getX(), lane.getX(), 1e-9) << c.what;
        EXPECT_NEAR(along.getY(), lane.getY(), 1e-9) << c.what;
        EXPECT_NEAR(along.getZ(), lane.getZ(), 1e-9) << c.what;
        // The arrow's +y lies level, to the lane's left.
        const GKVector across(tip, placed(arrow, 0, 1, 0));
        EXPECT_NEAR(across.getZ(), 0.0, 1e-9) << c.what;
        EXPECT_GT(GKVector(c.c0, c.c1).prodEsc(across), 0.0) << c.what;
    }
}

TEST(G3DLaneArrowTest, BranchesFollowTheFlags)
{
    G3DLaneArrow straightOnly;
    straightOnly.build(
        true, false, false, GKPoint(0, 0, 0), GKPoint(0, 1, 0), GKPoint(10, 1, 0), GKPoint(10, 0, 0));
    const float* v = straightOnly.getVertices();
    // Scale 1: the head's tip at the origin, the right branch folded onto the stem.
    EXPECT_FLOAT_EQ(v[9 * 3], 0.0f);
    EXPECT_FLOAT_EQ(v[3 * 3 + 1], -0.1f);
    G3DLaneArrow turns;
    turns.build(false, true, true, GKPoint(0, 0, 0), GKPoint(0, 1, 0), GKPoint(10, 1, 0), GKPoint(10, 0, 0));
    v = turns.getVertices();
    EXPECT_FLOAT_EQ(v[3 * 3 + 1], -0.4f);
    EXPECT_FLOAT_EQ(v[15 * 3 + 1], 0.4f);
    EXPECT_FLOAT_EQ(v[9 * 3], -0.6f);
    EXPECT_TRUE(turns.isLeft() && turns.isRight() && !turns.isStraight());
}
