// Traffic-management actions through the API: speed limits, lane closures and turning
// proportions on a small network, handles checked against the live actions, and the reset.
#include "ApiRunTest.h"

#include "microkernel/api/QKIActions.h"
#include "microkernel/api/QKIApi.h"
#include "microkernel/api/QKIKernelServices.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/management/ClosedLanes.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"

namespace {

/// Section 1 (two lanes) splits at node 10 into sections 2 and 3, with vehicles on section 1.
class ActionApiTest : public ApiRunTest
{
protected:
    void SetUp() override
    {
        ApiRunTest::SetUp();
        net.section(1, 0, 0, 500, 0, 2, 80.0, 0, 10).arrivalType = 3;
        net.section(2, 520, 0, 1000, 0, 1, 80.0, 10, 0);
        net.section(3, 520, -20, 1000, -300, 1, 80.0, 10, 0);
        net.turning(10, 1, 2, 2, 2, 1, 1);
        net.turning(10, 1, 3, 1, 1, 1, 1);
        net.node(10);
        startRun(1800.0, 30, { 0.5, 0.5 });
    }

    void TearDown() override
    {
        QKIActionReset();
        ApiRunTest::TearDown();
    }

    YXKSection* section(int id) { return model().GetSection(id); }
};

} // namespace

TEST_F(ActionApiTest, SpeedActionLimitsVehiclesOnAndEnteringItsSection)
{
    ASSERT_GT(QKIVehStateGetNbVehiclesSection(1, false), 0);
    // 50 km/h for every type and lane of the whole section, everyone complying.
    void* action = QKIActionAddSpeedAction(1, 50.0, 0, 1.0);
    ASSERT_NE(action, nullptr);
    EXPECT_TRUE(SectionHasActions(section(1)));
    const int n = QKIVehStateGetNbVehiclesSection(1, false);
    for (int i = 0; i < n; ++i) {
        const veh* v = QKIGetpVehicle(QKIVehStateGetVehicleInfSection(1, i).idVeh);
        EXPECT_NEAR(v->freeFlowSpeed, 50.0 / 3.6, 1e-9);
    }
    // An imperial model holds the speed in mph.
    model().metricUnits = 0;
    void* imperial = QKIActionAddSpeedAction(1, 50.0, 0, 1.0);
    ASSERT_NE(imperial, nullptr);
    const veh* v = QKIGetpVehicle(QKIVehStateGetVehicleInfSection(1, 0).idVeh);
    EXPECT_NEAR(v->freeFlowSpeed, std::min(v->maxDesiredSpeed, 50.0 * 1.60933 / 3.6), 1e-9);
    model().metricUnits = 1;

    // Removing one of two keeps the flag; removing the last clears it.
    QKIActionRemoveAction(imperial);
    EXPECT_TRUE(SectionHasActions(section(1)));
    QKIActionRemoveAction(action);
    EXPECT_FALSE(SectionHasActions(section(1)));
    EXPECT_EQ(QKIActionAddSpeedAction(99, 50.0, 0, 1.0), nullptr);
}

TEST_F(ActionApiTest, UnknownHandlesDoNothing)
{
    void* action = QKIActionAddSpeedAction(1, 30.0, 0, 1.0);
    ASSERT_NE(action, nullptr);
    int notAnAction = 0;
    QKIActionRemoveAction(&notAnAction);
    QKIActionModifyNextTurningResultAction(&notAnAction, 0.5);
    QKIActionRemoveAction(nullptr);
    EXPECT_TRUE(SectionHasActions(section(1)));
    // A removed handle is not live any more: a second removal and a change do nothing.
    QKIActionRemoveAction(action);
    QKIActionRemoveAction(action);
    QKIActionModifyChangeDestAction(action, 0.2);
    EXPECT_FALSE(SectionHasActions(section(1)));
}

TEST_F(ActionApiTest, LaneClosureIsUndoneWhenItsActionGoes)
{
    void* closure = QKIActionCloseLaneDetailedAction(1, 2, 0, false);
    ASSERT_NE(closure, nullptr);
    EXPECT_EQ(section(1)->GetEntity(2)->closureState, 3);
    EXPECT_TRUE(model().GetClosedLanes()->IsClosed(1, 2));
    EXPECT_EQ(QKIActionCloseLaneAction(1, 7, 0), nullptr);
    QKIActionRemoveAction(closure);
    EXPECT_EQ(section(1)->GetEntity(2)->closureState, 0);
    EXPECT_FALSE(model().GetClosedLanes()->IsClosed(1, 2));
}

TEST_F(ActionApiTest, ResetDeletesEveryActionAndClearsEveryFlag)
{
    ASSERT_NE(QKIActionCloseLaneAction(1, 1, 0), nullptr);
    ASSERT_NE(QKIActionAddSpeedAction(1, 30.0, 0, 1.0), nullptr);
    ASSERT_NE(QKIActionAddSpeedAction(2, 30.0, 0, 1.0), nullptr);
    QKIActionReset();
    for (int id : { 1, 2 })
        EXPECT_FALSE(SectionHasActions(section(id))) << id;
    EXPECT_EQ(section(1)->GetEntity(1)->closureState, 0);
    // The run goes on without its actions.
    EXPECT_TRUE(run->step());
}

TEST_F(ActionApiTest, TurningProportionsMustNameEachTurningOnceAndSumToOne)
{
    struct Case
    {
        std::vector<int> next;
        std::vector<double> shares;
        bool created;
    };
    const Case cases[] = { { { 2, 3 }, { 0.7, 0.3 }, true }, { { 2, 3 }, { 0.7, 0.4 }, false },
        { { 2, 2 }, { 0.5, 0.5 }, false }, { { 2 }, { 1.0 }, false }, { { 2, 9 }, { 0.5, 0.5 }, false } };
    for (const Case& c : cases) {
        std::vector<int> next = c.next;
        std::vector<double> shares = c.shares;
        void* action = QKIActionChangeTurningProbAction(
            1, static_cast<int>(next.size()), next.data(), shares.data(), 0);
        EXPECT_EQ(action != nullptr, c.created) << next.size() << ' ' << shares[0];
        QKIActionRemoveAction(action);
    }
    EXPECT_EQ(QKIActionChangeTurningProbAction(1, 2, nullptr, nullptr, 0), nullptr);
}

TEST_F(ActionApiTest, ForcedTurningAppliesToVehiclesOnTheSection)
{
    void* action = QKIActionAddNextTurningResultAction(1, -1, 3, 0, 1.0);
    ASSERT_NE(action, nullptr);
    const YXKCnxa* towardsThree = section(1)->Obtenir_Cnxa_segons_des(3);
    const int n = QKIVehStateGetNbVehiclesSection(1, false);
    ASSERT_GT(n, 0);
    for (int i = 0; i < n; ++i) {
        const veh* v = QKIGetpVehicle(QKIVehStateGetVehicleInfSection(1, i).idVeh);
        EXPECT_EQ(v->nextTurnings[0], towardsThree);
    }
    // Kinds that need the assignment's paths or public-transport lines create nothing yet.
    EXPECT_EQ(QKIActionAddChangeDestAction(1, 5, 1, 2, 0, 1.0), nullptr);
    int path[] = { 1, 2 };
    EXPECT_EQ(QKIActionAddNextSubPathPTAction(1, 2, path, 1, 0, 1.0), nullptr);
}

TEST_F(KernelTest, AlarmSlotsCallWhatWasSet)
{
    EXPECT_EQ(QKICallAlarmRouteChoiceCallBack(), 0);
    static double seen = -1.0;
    auto alarm = [](void* context, double value) -> int {
        seen = value;
        return *static_cast<int*>(context);
    };
    int answer = 7;
    QKISetAlarmStatisticsCallback(alarm, &answer);
    EXPECT_EQ(QKICallAlarmStatisticsCallBack(), 7);
    EXPECT_EQ(seen, 0.0);
    QKISetAlarmStatisticsCallback(nullptr, nullptr);
    EXPECT_EQ(QKICallAlarmStatisticsCallBack(), 0);
}

TEST_F(ActionApiTest, TurnSignalsNearTheEndOfTheSection)
{
    // A vehicle 20 m before the end of section 1, heading for a turning of the given angle.
    YXKCnxa turning;
    turning.destination = section(2);
    YXKCnxa* turnings[2] = { &turning, nullptr };
    veh vehicle {};
    vehicle.type = 1;
    vehicle.currentEntity = vehicle.previousEntity = section(1)->GetEntity(1);
    vehicle.position = vehicle.currentEntity->endPos - 20.0;
    vehicle.nextTurnings = turnings;

    struct Case
    {
        int angle;
        bool left, right;
    };
    const Case cases[]
        = { { 270, true, false }, { 90, false, true }, { 180, false, false }, { 205, false, false } };
    QKIVehEnableGraphicalInf(false);
    for (const Case& c : cases) {
        vehicle.signalCause = 0;
        vehicle.leftTurnSignal = vehicle.rightTurnSignal = 0;
        turning.turnAngle = c.angle;
        SetVehTurnSignalsForNextTurn(&vehicle);
        EXPECT_EQ(vehicle.leftTurnSignal != 0, c.left) << c.angle;
        EXPECT_EQ(vehicle.rightTurnSignal != 0, c.right) << c.angle;
    }

    // Further than 30 m from the end, or with graphical information off, nothing shows.
    vehicle.position = vehicle.currentEntity->endPos - 40.0;
    vehicle.signalCause = vehicle.leftTurnSignal = 0;
    turning.turnAngle = 270;
    SetVehTurnSignalsForNextTurn(&vehicle);
    EXPECT_EQ(vehicle.leftTurnSignal, 0);
    QKIVehDisableGraphicalInf();
    vehicle.position = vehicle.currentEntity->endPos - 20.0;
    SetVehTurnSignalsForNextTurn(&vehicle);
    EXPECT_EQ(vehicle.leftTurnSignal, 0);

    // A lane change to the left (lanes count from the right) shows left, and stops when done.
    QKIVehEnableGraphicalInf(false);
    vehicle.signalCause = 0;
    SetVehTurnSignals(&vehicle, 1, 2);
    EXPECT_EQ(vehicle.leftTurnSignal, 1);
    EXPECT_EQ(vehicle.rightTurnSignal, 0);
    SignalLaneChangeIntention(&vehicle, 2, 1);
    EXPECT_EQ(vehicle.leftTurnSignal, 1) << "an intention does not override a lane change";
    vehicle.laneChangeTicks = 0;
    UpdateVehTurnSignals(&vehicle);
    EXPECT_EQ(vehicle.leftTurnSignal + vehicle.rightTurnSignal, 0);
    QKIVehDisableGraphicalInf();
}
