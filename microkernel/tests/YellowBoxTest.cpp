// Junction blocking: before a junction marked as a yellow box, the leader a vehicle sees beyond
// its lane stands at the junction's stop line while the exit has no room for it.
#include "KernelTestSupport.h"
#include "NetworkBuilder.h"

#include "microkernel/api/QKIVehicle.h"
#include "microkernel/behaviour/EntityUpdate.h"
#include "microkernel/behaviour/LeaderInfo.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"

#include <memory>

namespace {

/// Section 1 (200 m) runs through junction 10 straight into section 2; the movement is 20 m
/// long, the turning's yellow-box speed 40 km/h.
class YellowBoxTest : public KernelTest
{
protected:
    void build(bool yellowBox)
    {
        net = std::make_unique<NetworkBuilder>();
        net->section(1, 0, 0, 200, 0, 1, 50, 0, 10);
        net->section(2, 220, 0, 420, 0, 1, 50, 10, 0);
        net->turning(10, 1, 2, 1, 1, 1, 1, 40);
        net->node(10).yellowBox = yellowBox;
        ASSERT_EQ(net->build(), 0);
        model().vehicleManager.Init(1, 2, 2);
        L = model().GetSection(1)->GetEntity(1);
        exit = model().GetSection(2)->GetEntity(1);
        YXKCnxa* connection = model().GetSection(1)->Obtenir_Cnxa_segons_des(2);
        N = connection ? static_cast<enti*>(connection->entities.head) : nullptr;
        ASSERT_TRUE(L && N && exit);
        ASSERT_NEAR(N->endPos - N->startPos, 20.0, 1e-6);
        for (enti* entity : { L, N, exit })
            InitEntityLeaderInfo(model(), entity);
    }

    veh* place(enti* entity, double position, double speed)
    {
        veh* vehicle = model().vehicleManager.GetNewVeh();
        vehicle->type = 1;
        vehicle->idVeh = ++ids;
        vehicle->length = 4.0;
        vehicle->maxAcceleration = 3.0;
        vehicle->normalDeceleration = -4.0;
        vehicle->speedAcceptance = 1.0;
        vehicle->minDistanceVeh = 1.0;
        SetVehPositionSpeed(model(), vehicle, position, speed, true);
        vehicle->currentEntity = vehicle->previousEntity = entity;
        InsertLastElem(&entity->vehicles, vehicle);
        return vehicle;
    }

    /// The leader the vehicle 10 m before the end of section 1 sees beyond it.
    veh* leaderBeyond(veh* R)
    {
        UpdateEntityLeaderInfo(model(), nullptr, exit, 1);
        UpdateEntityLeaderInfo(model(), nullptr, N, 1);
        veh* X = place(L, L->endPos - 10.0, 10.0);
        veh* leader = BuildNextEntityLeader(model(), X, L, nullptr, R, 0, nullptr);
        RemoveElem(&L->vehicles, X);
        model().vehicleManager.FreeVeh(nullptr, X);
        return leader;
    }

    std::unique_ptr<NetworkBuilder> net;
    enti* L = nullptr;
    enti* N = nullptr;
    enti* exit = nullptr;
    int ids = 0;
};

} // namespace

TEST_F(YellowBoxTest, AFullExitHoldsTheVehicleAtTheStopLineOfAYellowBoxOnly)
{
    // The exit's last vehicle (4 m) has its front `front` metres into section 2 at `speed`.
    // Room on the exit = front − 4; the arriving vehicle needs its length + minimum distance
    // = 5 m of it, and the exit counts as full only while its traffic is slower than the
    // yellow-box speed (11.1 m/s). Unheld, the leader is the exit's vehicle, 20 m further.
    struct Case
    {
        bool yellowBox;
        double front;
        double speed;
        bool held;
    };
    const Case cases[] = {
        { true, 6.0, 0.0, true }, // standing queue, 2 m of room
        { false, 6.0, 0.0, false }, // no yellow box: the vehicle may enter behind it
        { true, 8.9, 0.0, true }, // 4.9 m: one metre short
        { true, 9.1, 0.0, false }, // 5.1 m: room for the vehicle
        { true, 30.0, 0.0, false }, // the exit has cleared
        { true, 6.0, 12.0, false }, // the exit moves faster than the yellow-box speed
        { true, 6.0, 5.0, true }, // slower: 2 + 5 · 0.5 s = 4.5 m of room at the end of the step
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.yellowBox << " " << c.front << " " << c.speed);
        TearDown();
        SetUp();
        build(c.yellowBox);
        if (HasFatalFailure())
            return;
        model().simulationStep = 0.5;
        place(exit, exit->startPos + c.front, c.speed);
        veh* R = model().vehicleManager.GetNewVehTemp();
        veh* leader = leaderBeyond(R);
        ASSERT_EQ(leader, R);
        if (c.held) {
            EXPECT_NEAR(leader->position, L->endPos + 0.01, 1e-9);
            EXPECT_NEAR(leader->speed, 0.0, 1e-12);
            EXPECT_NEAR(leader->length, 0.01, 1e-12);
            EXPECT_NEAR(QKIGetXAnterior(model(), leader, 1), L->endPos + 0.01, 1e-9);
        } else {
            EXPECT_NEAR(leader->position, L->endPos + 20.0 + c.front, 1e-6);
            EXPECT_NEAR(leader->length, 4.0, 1e-12);
        }
        model().vehicleManager.FreeVehTemp(nullptr, R);
    }
}
