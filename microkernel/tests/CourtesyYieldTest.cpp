// Courtesy links and the courtesy car-following step, and the gap rules shared with lane
// changing.
#include "KernelTestSupport.h"

#include "microkernel/behaviour/CourtesyYield.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/network/enti.h"

#include <cmath>

namespace {

class CourtesyTest : public KernelTest
{
protected:
    void SetUp() override
    {
        KernelTest::SetUp();
        model().simulationStep = 1.0;
        model().vehicleManager.Init(1, 2, 2);
        lane.kind = enti::eLane;
        lane.endPos = 1000.0;
        neighbour.kind = enti::eLane;
        neighbour.endPos = 1000.0;
    }

    void TearDown() override
    {
        for (veh* vehicle : made)
            model().vehicleManager.FreeVeh(nullptr, vehicle);
        KernelTest::TearDown();
    }

    /// A real 4 m vehicle at x with speed v, appended to the entity's list; its histories hold
    /// the same state.
    veh* vehicle(enti& entity, double x, double v)
    {
        veh* V = model().vehicleManager.GetNewVeh();
        V->type = 1;
        V->idVeh = static_cast<int>(made.size()) + 1;
        V->length = 4.0;
        V->minDistanceVeh = 1.0;
        V->maxAcceleration = 3.0;
        V->normalDeceleration = -4.0;
        V->maxDeceleration = -8.0;
        V->maxDesiredSpeed = V->freeFlowSpeed = 14.0;
        V->speedAcceptance = 1.0;
        V->sensitivityFactor = 1.0;
        V->currentEntity = V->previousEntity = &entity;
        for (int i = 0; i < 2; ++i) {
            V->positionHistory[i] = x;
            V->speedHistory[i] = v;
        }
        V->position = x;
        V->speed = v;
        InsertLastElem(&entity.vehicles, V);
        made.push_back(V);
        return V;
    }

    enti lane {};
    enti neighbour {};
    std::vector<veh*> made;
};

} // namespace

TEST_F(CourtesyTest, LinksAreMadeAtBothEndsAndKeptForAVehicleFurtherBack)
{
    veh* back = vehicle(neighbour, 40.0, 10.0);
    veh* front = vehicle(neighbour, 80.0, 10.0);
    veh* yielder = vehicle(lane, 30.0, 10.0);
    // Not yet updated in this step: linked without any position test.
    EXPECT_EQ(DejaPaso(model(), back, yielder, 0.0), 1);
    EXPECT_EQ(yielder->courtesyTarget, back);
    EXPECT_EQ(back->courtesyYielder, yielder);
    // A vehicle further ahead in the same lane does not take the link over.
    DejaPaso(model(), front, yielder, 0.0);
    EXPECT_EQ(yielder->courtesyTarget, back);
    EXPECT_EQ(front->courtesyYielder, nullptr);
    // A fictitious vehicle yields to nobody.
    veh* conflict = vehicle(lane, 20.0, 0.0);
    conflict->type = veh::eConflictVehicle;
    DejaPaso(model(), front, conflict, 0.0);
    EXPECT_EQ(conflict->courtesyTarget, nullptr);

    DropCourtesyLinks(back);
    EXPECT_EQ(yielder->courtesyTarget, nullptr);
    EXPECT_EQ(back->courtesyYielder, nullptr);
}

TEST_F(CourtesyTest, AYieldingVehicleStaysBehindTheVehicleItLetsIn)
{
    // The vehicle let in is slow and just ahead: the yielder brakes, at most to a stop, and
    // never comes closer than its minimum distance behind the other's back.
    veh* target = vehicle(neighbour, 36.0, 0.0);
    vehicle(lane, 500.0, 14.0);
    veh* yielder = vehicle(lane, 28.0, 12.0);
    DejaPaso(model(), target, yielder, 0.0);
    for (int step = 0; step < 5; ++step) {
        model().simulationStep = 1.0;
        yielder->updateTime = 0.0;
        ASSERT_EQ(CourtesyCarFollowingStep(model(), yielder, 1), 0);
        EXPECT_GE(yielder->speed, 0.0);
        EXPECT_LE(yielder->position, target->position - target->length - yielder->minDistanceVeh + 1e-9)
            << step;
    }
    EXPECT_NEAR(yielder->position, 31.0, 1e-9);
    // Without a target the same vehicle follows freely.
    DropCourtesyLinks(yielder);
    EXPECT_EQ(yielder->courtesyTarget, nullptr);
}

TEST_F(CourtesyTest, SafetyDistanceAndComfortableBraking)
{
    veh* V = vehicle(lane, 0.0, 8.0);
    // Moving: (sqrt(−2·v / b) − 1)·v = (sqrt(4) − 1)·8 = 8 m, above the minimum distance.
    EXPECT_NEAR(SafetyDistance(model(), V, false, true), 8.0, 1e-9);
    V->speed = 0.0;
    V->giveWayTime = 5.0;
    V->currentStopTime = 10.0;
    EXPECT_NEAR(SafetyDistance(model(), V, true, false), 1.0, 1e-9);
    EXPECT_NEAR(SafetyDistance(model(), V, false, false), 14.0, 1e-9);
    // Behind a stopped leader 100 m ahead a vehicle at 8 m/s brakes comfortably; 3 m ahead not.
    V->speed = 8.0;
    EXPECT_TRUE(CanDecelerateComfortably(model(), V, 0.0, 1, 100.0, 0.0, -4.0));
    EXPECT_FALSE(CanDecelerateComfortably(model(), V, 0.0, 1, 3.0, 0.0, -4.0));
}
