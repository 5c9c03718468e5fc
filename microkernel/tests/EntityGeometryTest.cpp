// Plane geometry, the path travel-time item and the entity records with their extents.
#include "KernelTestSupport.h"

#include "microkernel/demand/ItemYXKPathEstad.h"
#include "microkernel/demand/PlaneGeometry.h"
#include "microkernel/network/PoolSet.h"
#include "microkernel/network/enti.h"

#include <cmath>

namespace {

const double kPi = 3.141592653589793;

enti* laneEntity(
    PoolSet& pool, std::initializer_list<double> xyz, int kind = enti::eLane, double offset = 0.0)
{
    auto* entity = static_cast<enti*>(pool.newValue());
    entity->kind = static_cast<std::uint8_t>(kind);
    const std::vector<double> values(xyz);
    SetEntityPolyline(entity, values.data(), static_cast<int>(values.size() / 3), offset);
    return entity;
}

} // namespace

TEST(PlaneGeometryTest, AnglesRotationsAndLines)
{
    struct AngleCase
    {
        YXKPoint2D to;
        double angle;
    };
    const AngleCase cases[] = { { { 0, 5 }, kPi / 2 }, { { 0, -5 }, 3 * kPi / 2 }, { { -1, 1 }, 3 * kPi / 4 },
        { { -1, -1 }, 5 * kPi / 4 }, { { 1, -1 }, 7 * kPi / 4 }, { { 1, 1 }, kPi / 4 }, { { 2, 0 }, 0.0 },
        { { -2, 0 }, kPi } };
    for (const AngleCase& c : cases) {
        double angle = -1.0;
        AnguloSegmento({ 0, 0 }, c.to, angle);
        EXPECT_NEAR(angle, c.angle, 1e-12) << c.to.x << "," << c.to.y;
    }
    EXPECT_DOUBLE_EQ(DistanciaPtos({ 1, 1 }, { 4, 5 }), 5.0);

    YXKPoint2D p { 1, 0 };
    RotarPunto(p, { 0, 0 }, kPi / 2);
    EXPECT_NEAR(p.x, 0.0, 1e-12);
    EXPECT_NEAR(p.y, -1.0, 1e-12);

    double a = 0.0;
    double b = 0.0;
    double c = 0.0;
    RectaPerpendicular({ 2, 3 }, { 0, 1 }, { 5, 1 }, a, b, c);
    EXPECT_EQ(a, 1.0);
    EXPECT_EQ(b, 0.0);
    EXPECT_EQ(c, -2.0);
    // A vertical BC wins over a horizontal one: both at once when B = C.
    RectaPerpendicular({ 2, 3 }, { 1, 1 }, { 1, 1 }, a, b, c);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(c, -3.0);
    RectaPerpendicular({ 0, 0 }, { 0, 0 }, { 3, 4 }, a, b, c);
    EXPECT_DOUBLE_EQ(DistanciaPuntoRecta({ 3, 4 }, a, b, c), 5.0);
}

TEST_F(KernelTest, DegenerateLineAndEmptyTripsGiveZeros)
{
    EXPECT_EQ(DistanciaPuntoRecta({ 1, 1 }, 0.0, 0.0, 3.0), 0.0);
    EXPECT_EQ(printed().rfind("ARGGGG : ", 0), 0u);

    ItemYXKPathEstad item(2);
    EXPECT_EQ(item.GetTravelTime(1), 0.0);
    item.CollectTrip(1, 60.0, 1000.0);
    item.CollectTrip(2, 90.0, 500.0);
    // A trip without distance adds nothing.
    item.CollectTrip(2, 30.0, 0.0);
    EXPECT_EQ(item.GetNbVeh(0), 2);
    EXPECT_EQ(item.GetNbVeh(2), 1);
    EXPECT_DOUBLE_EQ(item.GetTravelTime(1), 60.0);
    EXPECT_DOUBLE_EQ(item.GetTravelTime(2), 180.0);
    EXPECT_DOUBLE_EQ(item.GetTravelTime(0), 120.0);
    EXPECT_TRUE(std::isfinite(item.GetTravelTime(0)));
    item.Reset();
    EXPECT_EQ(item.GetNbVeh(0), 0);
}

TEST_F(KernelTest, EntityExtentsShareOneEntranceLine)
{
    PoolSet& pool = *model().GetEntityPool();
    // Three lanes heading east; the middle one starts 4 m further back; a side lane begins 60 m
    // into the section and keeps its own distances.
    enti* right = laneEntity(pool, { 2, 0, 0, 102, 0, 0 });
    enti* middle = laneEntity(pool, { -2, 3.5, 0, 48, 3.5, 0, 98, 3.5, 0 });
    enti* side = laneEntity(pool, { 60, 7, 0, 100, 7, 0 }, enti::eSideLane, 60.0);
    SetEntityExtents({ side, right, middle });
    EXPECT_DOUBLE_EQ(middle->startPos, 0.0);
    EXPECT_DOUBLE_EQ(middle->endPos, 100.0);
    EXPECT_DOUBLE_EQ(right->startPos, 4.0);
    EXPECT_DOUBLE_EQ(right->endPos, 104.0);
    EXPECT_DOUBLE_EQ(right->cumDistances[1], 104.0);
    EXPECT_DOUBLE_EQ(side->startPos, 60.0);
    EXPECT_DOUBLE_EQ(side->endPos, 100.0);

    // Links and their release: the records stay in the pool, what they own is freed.
    ASSERT_TRUE(AddEntitySuccessor(right, middle, nullptr));
    ASSERT_TRUE(AddEntityPredecessor(middle, right));
    EXPECT_EQ(right->numSuccessors, 1);
    EXPECT_EQ((*right->connectionConditions)[nullptr].size(), 1u);
    KernelList lanes;
    InsertLastElem(&lanes, right);
    InsertLastElem(&lanes, middle);
    InsertLastElem(&lanes, side);
    ReleaseEntityList(&lanes);
    EXPECT_EQ(lanes.head, nullptr);
    EXPECT_EQ(right->points, nullptr);
    EXPECT_EQ(right->connectionConditions, nullptr);
    EXPECT_EQ(middle->predecessors, nullptr);
    for (int i = 0; i < 255; ++i)
        ASSERT_TRUE(AddEntityPredecessor(middle, right));
    // The 8-bit count never wraps.
    EXPECT_FALSE(AddEntityPredecessor(middle, right));
    EXPECT_EQ(middle->numPredecessors, 255);
    KernelList one;
    InsertLastElem(&one, middle);
    ReleaseEntityList(&one);
}
