// Shadow entities: three narrower copies of every lane and movement, and the shadow vehicles a
// vehicle casts on those its width covers.
#include "KernelTestSupport.h"
#include "NetworkBuilder.h"
#include "TrafficRun.h"

#include "microkernel/api/QKIApi.h"
#include "microkernel/api/QKIVehicle.h"
#include "microkernel/api/ShadowEntities.h"
#include "microkernel/behaviour/VehicleManager.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"

#include <algorithm>
#include <memory>
#include <set>
#include <vector>

namespace {

int listed(const KernelList& list)
{
    int n = 0;
    for (void* e = list.head; e; e = NextElem(e))
        ++n;
    return n;
}

std::vector<const veh*> vehiclesOn(const enti* entity)
{
    std::vector<const veh*> found;
    for (void* v = entity->vehicles.head; v; v = NextElem(v))
        found.push_back(static_cast<const veh*>(v));
    return found;
}

/// Section 1 (two lanes, 200 m along +x) runs through junction 10 into the exit section 2; both
/// lanes' movements go straight on. Lanes are 3.5 m wide.
class ShadowEntitiesTest : public KernelTest
{
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        net.section(1, 0, 0, 200, 0, 2, 50, 0, 10);
        net.section(2, 220, 0, 420, 0, 2, 50, 10, 0);
        net.turning(10, 1, 2, 1, 2, 1, 2, 40);
        net.node(10);
        ASSERT_EQ(net.build(), 0);
        model().vehicleManager.Init(1, 2, 2);
        ASSERT_TRUE(model().ConnectEntitatsShadow());
        L1 = model().GetSection(1)->GetEntity(1);
        ASSERT_TRUE(L1 && LaneShadowTable(L1));
    }

    void TearDown() override
    {
        while (!placed.empty()) {
            QKIRemoveVehicleFromSystem(placed.back());
            placed.pop_back();
        }
        KernelTest::TearDown();
    }

    veh* place(enti* entity, double position, double width, int type = 1)
    {
        veh* vehicle = model().vehicleManager.GetNewVeh();
        vehicle->type = static_cast<std::int16_t>(type);
        vehicle->idVeh = static_cast<std::int32_t>(placed.size() + 1);
        vehicle->length = 4.0;
        vehicle->width = width;
        SetVehPositionSpeed(model(), vehicle, position, 10.0, true);
        vehicle->currentEntity = vehicle->previousEntity = entity;
        InsertLastElem(&entity->vehicles, vehicle);
        placed.push_back(vehicle);
        return vehicle;
    }

    /// The shadow indices (0-based) of the table that hold a shadow of the vehicle.
    std::vector<int> castOn(const ShadowEntityTable* table, const veh* vehicle)
    {
        std::vector<int> indices;
        for (int i = 0; i < GetShadowEntityCount(table); ++i)
            for (const veh* v : vehiclesOn(table->entities[static_cast<size_t>(i)]))
                if (v->shadowOf == vehicle)
                    indices.push_back(i);
        return indices;
    }

    NetworkBuilder net;
    enti* L1 = nullptr;
    std::vector<veh*> placed;
};

} // namespace

TEST_F(ShadowEntitiesTest, EveryLaneAndMovementGetsThreeParallelThirds)
{
    const YXKSection* section = model().GetSection(1);
    EXPECT_EQ(listed(section->GetShadowEntities()), 6);
    YXKCnxa* turning = section->Obtenir_Cnxa_segons_des(2);
    ASSERT_TRUE(turning);
    EXPECT_EQ(listed(turning->shadowEntities), 3 * listed(turning->entities));

    const ShadowEntityTable* table = LaneShadowTable(L1);
    ASSERT_EQ(GetShadowEntityCount(table), 3);
    EXPECT_EQ(GetShadowEntityByIndex(table, 0), nullptr);
    EXPECT_EQ(GetShadowEntityByIndex(table, 4), nullptr);
    // Lane 1 lies between y = 0 and y = 3.5: thirds centred 7/12, 1.75 and 35/12 from the right.
    const double centre[] = { 3.5 / 6.0, 1.75, 3.5 - 3.5 / 6.0 };
    for (int i = 1; i <= 3; ++i) {
        const enti* shadow = GetShadowEntityByIndex(table, i);
        ASSERT_TRUE(shadow);
        SCOPED_TRACE(i);
        EXPECT_EQ(shadow->lane, i);
        EXPECT_NEAR(shadow->width, 3.5 / 3.0, 1e-9);
        EXPECT_EQ(ShadowLaneEntity(shadow), L1);
        EXPECT_EQ(LaneShadowTable(shadow), nullptr);
        EXPECT_EQ(shadow->section, L1->section);
        EXPECT_DOUBLE_EQ(shadow->startPos, L1->startPos);
        EXPECT_DOUBLE_EQ(shadow->endPos, L1->endPos);
        ASSERT_EQ(shadow->numSegments, L1->numSegments);
        for (int p = 0; p <= shadow->numSegments; ++p) {
            EXPECT_NEAR(shadow->points[p * 3], L1->points[p * 3], 1e-6);
            EXPECT_NEAR(shadow->points[p * 3 + 1], centre[i - 1], 1e-6);
            // Distances share the lane's frame, so positions carry over between them.
            EXPECT_NEAR(shadow->cumDistances[p], L1->cumDistances[p], 1e-6);
        }
    }
    // Lane 2's thirds are numbered on from 3 × 2 − 2.
    EXPECT_EQ(GetShadowEntityByIndex(LaneShadowTable(model().GetSection(1)->GetEntity(2)), 1)->lane, 4);
    // Asking again makes no second set.
    EXPECT_TRUE(model().ConnectEntitatsShadow());
    EXPECT_EQ(listed(section->GetShadowEntities()), 6);
    EXPECT_EQ(static_cast<const EntiSuccessorLink*>(GetShadowEntityByIndex(table, 1)->successors.head)->next, nullptr);
}

TEST_F(ShadowEntitiesTest, ThirdsFollowTheirLaneThroughTheJunctionToTheExit)
{
    const ShadowEntityTable* table = LaneShadowTable(L1);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        const enti* shadow = GetShadowEntityByIndex(table, i);
        ASSERT_EQ(shadow->numSuccessors, L1->numSuccessors);
        const auto* laneLink = static_cast<const EntiSuccessorLink*>(L1->successors.head);
        const auto* link = static_cast<const EntiSuccessorLink*>(shadow->successors.head);
        ASSERT_TRUE(laneLink && laneLink->successor && link);
        // The same position among the movement's thirds, through the same turning.
        EXPECT_EQ(link->successor, GetShadowEntityByIndex(LaneShadowTable(laneLink->successor), i));
        EXPECT_EQ(link->connection, laneLink->connection);
        ASSERT_EQ(link->successor->numPredecessors, 1);
        EXPECT_EQ(link->successor->predecessors[0], shadow);
        // The movement's third leads to the exit lane's third, whose link stays an exit.
        const auto* onward = static_cast<const EntiSuccessorLink*>(link->successor->successors.head);
        ASSERT_TRUE(onward && onward->successor);
        EXPECT_EQ(ShadowLaneEntity(onward->successor), model().GetSection(2)->GetEntity(1));
        const auto* exit = static_cast<const EntiSuccessorLink*>(onward->successor->successors.head);
        ASSERT_TRUE(exit);
        EXPECT_EQ(exit->successor, nullptr);
        EXPECT_NE(exit->connection, nullptr);
    }
}

TEST_F(ShadowEntitiesTest, AVehicleCastsShadowsOnTheThirdsItsWidthCovers)
{
    struct Case
    {
        const char* name;
        double width;
        int type;
        std::vector<int> thirds;
    };
    const Case cases[] = {
        { "a third of the lane", 3.5 / 3.0, 1, { 1 } },
        { "just under two thirds", 2.3, 1, { 1 } },
        { "just over two thirds", 2.4, 1, { 0, 1, 2 } },
        { "the lane's width", 3.5, 1, { 0, 1, 2 } },
        { "twice the lane", 7.0, 1, { 0, 1, 2 } },
        { "no width", 0.0, 1, { 1 } },
        { "fictitious, no width", 0.0, veh::eObstacle, { 0, 1, 2 } },
    };
    const ShadowEntityTable* table = LaneShadowTable(L1);
    double position = 190.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        veh* vehicle = place(L1, position, c.width, c.type);
        position -= 20.0;
        EXPECT_EQ(CreateVehicleShadows(model(), nullptr, vehicle), 0);
        std::vector<int> cast = castOn(table, vehicle);
        std::sort(cast.begin(), cast.end());
        EXPECT_EQ(cast, c.thirds);
        ASSERT_EQ(vehicle->numShadowVehicles, static_cast<int>(c.thirds.size()));
        for (int i = 0; i < vehicle->numShadowVehicles; ++i) {
            const veh* shadow = vehicle->shadowVehicles[i];
            EXPECT_EQ(shadow->type, veh::eExternalShadow);
            EXPECT_EQ(shadow->idVeh, -1);
            EXPECT_EQ(shadow->extraInf, nullptr);
            EXPECT_DOUBLE_EQ(shadow->position, vehicle->position);
            EXPECT_DOUBLE_EQ(shadow->speed, vehicle->speed);
            EXPECT_DOUBLE_EQ(shadow->length, vehicle->length);
            EXPECT_EQ(ShadowLaneEntity(shadow->currentEntity), L1);
        }
    }
    // Shadows keep their entity's order from the front, whatever order they were cast in.
    for (const enti* third : table->entities) {
        const std::vector<const veh*> order = vehiclesOn(third);
        EXPECT_TRUE(std::is_sorted(order.begin(), order.end(),
            [](const veh* a, const veh* b) { return a->position > b->position; }));
    }
}

TEST_F(ShadowEntitiesTest, OnlyTheMiddleThirdCastsAShadowOnItsLane)
{
    const ShadowEntityTable* table = LaneShadowTable(L1);
    for (int i = 1; i <= 3; ++i) {
        SCOPED_TRACE(i);
        veh* vehicle = place(GetShadowEntityByIndex(table, i), 150.0 - 20.0 * i, 1.0);
        EXPECT_EQ(CreateVehicleShadows(model(), nullptr, vehicle), 0);
        EXPECT_EQ(vehicle->numShadowVehicles, i == 2 ? 1 : 0);
        if (i == 2) {
            EXPECT_EQ(vehicle->shadowVehicles[0]->currentEntity, L1);
        }
    }
    EXPECT_EQ(vehiclesOn(L1).size(), 1u);
}

TEST_F(ShadowEntitiesTest, AShadowIsNotCastWhereItsRearWouldPassTheRearAhead)
{
    const enti* middle = GetShadowEntityByIndex(LaneShadowTable(L1), 2);
    // A 12 m bus just ahead on the middle third: a 4 m car 3 m behind its front would end
    // inside it.
    veh* bus = place(const_cast<enti*>(middle), 100.0, 2.0);
    bus->length = 12.0;
    veh* car = place(L1, 97.0, 1.0);
    EXPECT_EQ(CreateVehicleShadows(model(), nullptr, car), 0);
    EXPECT_EQ(car->numShadowVehicles, 0);
    // Well behind the bus's rear it is cast.
    veh* other = place(L1, 80.0, 1.0);
    EXPECT_EQ(CreateVehicleShadows(model(), nullptr, other), 0);
    EXPECT_EQ(other->numShadowVehicles, 1);
}

TEST_F(ShadowEntitiesTest, RemovingAVehicleOrOneShadowLeavesNothingBehind)
{
    const ShadowEntityTable* table = LaneShadowTable(L1);
    veh* vehicle = place(L1, 100.0, 3.5);
    ASSERT_EQ(CreateVehicleShadows(model(), nullptr, vehicle), 0);
    ASSERT_EQ(vehicle->numShadowVehicles, 3);
    // One shadow removed on its own leaves its vehicle's list.
    veh* right = vehicle->shadowVehicles[1];
    QKIRemoveVehicleFromSystem(right);
    EXPECT_EQ(vehicle->numShadowVehicles, 2);
    EXPECT_EQ(std::count(vehicle->shadowVehicles, vehicle->shadowVehicles + 2, right), 0);

    placed.clear();
    EXPECT_EQ(QKIRemoveVehicleFromSystem(vehicle), 0);
    for (const enti* third : table->entities)
        EXPECT_TRUE(vehiclesOn(third).empty());
    EXPECT_TRUE(vehiclesOn(L1).empty());
}

namespace {

/// Every vehicle's shadows stand on the thirds of its own entity, one per third, and every
/// shadow on a third belongs to a vehicle that lists it; the number of shadows in all.
int checkShadows(YXKModel& model)
{
    std::set<const veh*> listedShadows;
    int shadows = 0;
    for (enti* entity : model.entities) {
        const ShadowEntityTable* table = LaneShadowTable(entity);
        if (!table)
            continue;
        for (const veh* vehicle : vehiclesOn(entity)) {
            if (vehicle->type < 1)
                continue;
            EXPECT_LE(vehicle->numShadowVehicles, 3);
            std::set<const enti*> thirds;
            for (int i = 0; i < vehicle->numShadowVehicles; ++i) {
                const veh* shadow = vehicle->shadowVehicles[i];
                EXPECT_EQ(shadow->shadowOf, vehicle);
                EXPECT_EQ(ShadowLaneEntity(shadow->currentEntity), entity);
                EXPECT_TRUE(thirds.insert(shadow->currentEntity).second);
                listedShadows.insert(shadow);
            }
        }
        for (const enti* third : table->entities)
            for (const veh* v : vehiclesOn(third)) {
                EXPECT_EQ(v->type, veh::eExternalShadow);
                EXPECT_EQ(listedShadows.count(v), 1u);
                ++shadows;
            }
    }
    EXPECT_EQ(shadows, static_cast<int>(listedShadows.size()));
    return shadows;
}

std::vector<std::vector<double>> trajectory(bool shadows, int& shadowsSeen)
{
    NetworkBuilder net;
    net.section(1, 0, 0, 200, 0, 2, 50, 0, 10).arrivalType = 3;
    net.section(2, 220, 0, 420, 0, 2, 50, 10, 0);
    net.turning(10, 1, 2, 1, 2, 1, 2, 40);
    net.node(10);
    TrafficRun run(net);
    run.flow(1, 1800.0);
    run.recordTrajectory = true;
    VehicleParameters car;
    car.width = 3.5;
    EXPECT_EQ(run.start(car, 0.5, 300.0, 7), 0);
    YXKModel& model = *YXKModel::getModel();
    if (shadows) {
        EXPECT_TRUE(model.ConnectEntitatsShadow());
    }
    shadowsSeen = 0;
    for (int i = 0; i < 600; ++i) {
        EXPECT_TRUE(run.step());
        if (shadows)
            shadowsSeen = std::max(shadowsSeen, checkShadows(model));
    }
    EXPECT_GT(run.exited(), 0);
    EXPECT_EQ(run.entered(), run.exited() + run.inside());
    EXPECT_LE(run.worstOverlap, 0.0);
    return run.trajectory;
}

} // namespace

TEST_F(KernelTest, ShadowsFollowTheirVehiclesThroughARunWithoutChangingIt)
{
    int none = 0;
    int seen = 0;
    const std::vector<std::vector<double>> plain = trajectory(false, none);
    const std::vector<std::vector<double>> shadowed = trajectory(true, seen);
    EXPECT_EQ(none, 0);
    EXPECT_GT(seen, 0);
    // No vehicle drives on a third here, so the lanes' traffic is the same with or without them.
    EXPECT_EQ(plain, shadowed);
}
