// Phases, plans and the plan set: phase set-up from the kernel phase, plan building with merged
// lane entities, routing by junction and by lane, plan order and choice by time of day, switching,
// removal and reset.
#include "simlibs/basecontainers/GITList.h"
#include "simlibs/signalplans/events/ControlEvents.h"
#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/heads/ControlEntitat.h"
#include "simlibs/signalplans/heads/Semafor.h"
#include "simlibs/signalplans/junctions/ActuatedControlNode.h"
#include "simlibs/signalplans/junctions/FixedControlNode.h"
#include "simlibs/signalplans/network/CtrlNetwork.h"
#include "simlibs/signalplans/network/CtrlNode.h"
#include "simlibs/signalplans/plans/CtrlPhase.h"
#include "simlibs/signalplans/plans/CtrlPlanBuilder.h"
#include "simlibs/signalplans/plans/PlaControl.h"
#include "simlibs/signalplans/plans/SetControlPlan.h"
#include "simlibs/signalplans/tests/ControlTestSupport.h"

class CtrlPlanTest : public ControlTest
{
protected:
    SetControlPlan* set() { return ci->getSetControlPlan(); }
    PlaControl* planAt(int index) { return static_cast<PlaControl*>(set()->GetPlans()->Item(index)); }
};

TEST(CtrlPhaseTest, SetUpFromTheKernelPhase)
{
    CtrlPhaseInput input;
    input.indexInRing = 2;
    input.duration = 20;
    input.minDuration = 10;
    input.maxDuration = 40;
    input.yellowTime = -1;
    input.junctionYellowTime = 4;
    // Signal positions: 2 flashing, 0 (another node's signal) and 5 (beyond the junction's 3) dropped.
    input.phaseSignals = { { 1, false }, { 2, true }, { 0, false }, { 5, false } };
    CtrlPhase phase(input, nullptr, 7);
    phase.SetControl(input, 3);
    EXPECT_EQ(phase.GetOrderPhase(), 3);
    EXPECT_EQ(phase.GetIdBarrier(), 7);
    EXPECT_FALSE(phase.IsAnInterPhase());
    ASSERT_EQ(phase.GetNbSignalGroups(), 2);
    EXPECT_EQ(phase.GetSignalGroupId(0), 1);
    EXPECT_EQ(phase.GetSignalGroupId(1), 2);
    EXPECT_EQ(phase.GetSignalGroupId(2), -2022);
    EXPECT_EQ(phase.GetSignalGroupId(-1), -2022);
    EXPECT_EQ(phase.GetEstadSem(0), 1);
    EXPECT_EQ(phase.GetEstadSem(1), 3);
    EXPECT_EQ(phase.GetEstadSem(2), 0);
    EXPECT_DOUBLE_EQ(phase.GetYellowTimeDuration(), 4); // the junction's
    double minimum = 0, planned = 0, maximum = 0;
    EXPECT_EQ(phase.GetDuration(&minimum, &planned, &maximum), 0);
    EXPECT_EQ(QVector<double>({ minimum, planned, maximum }), QVector<double>({ 10, 20, 40 }));
    // Base answers of the actuated slots.
    EXPECT_EQ(phase.GetRecall(), -1);
    EXPECT_DOUBLE_EQ(phase.GetTime2MaxOut(5), 40);
    EXPECT_DOUBLE_EQ(phase.GetCurrentGap(), -1.0);
    EXPECT_FALSE(phase.IsActuated());

    input.yellowTime = 0; // zero stays zero
    input.interphase = true;
    CtrlPhase zero(input, nullptr, 1);
    zero.SetControl(input, 3);
    EXPECT_DOUBLE_EQ(zero.GetYellowTimeDuration(), 0);
    EXPECT_TRUE(zero.IsAnInterPhase());

    // A copy takes order, durations, states, start, type and barrier.
    CtrlPhase plain;
    phase.ActivatedAt(12, true);
    plain.Copy(phase, 3);
    EXPECT_EQ(plain.GetOrderPhase(), 3);
    EXPECT_EQ(plain.GetEstadSem(1), 3);
    EXPECT_DOUBLE_EQ(plain.GetTimeIniPhase(), 12);
    EXPECT_DOUBLE_EQ(plain.GetMaxDuration(), 40);
    EXPECT_EQ(plain.GetIdBarrier(), 7);
    EXPECT_EQ(plain.GetNbSignalGroups(), 0); // the group list is not copied
}

TEST_F(CtrlPlanTest, RefusedStartAndFailureAreToldApartByTheCode)
{
    ASSERT_EQ(ci->CISetNetwork(QStringLiteral("net"), { crossing() }), 0);
    ci->CICreateSetControlPlan();
    ASSERT_NE(BuildControlPlan(set(), plan(QStringLiteral("first"), 0, crossingJunction())), nullptr);
    // A second plan at the same start is refused: nothing added, nothing recorded.
    EXPECT_EQ(BuildControlPlan(set(), plan(QStringLiteral("again"), 0, crossingJunction())), nullptr);
    EXPECT_EQ(ci->getErrorStore()->getCode(), 0);
    // A failure leaves its error code, for fixed and actuated junctions alike.
    for (int kernelType : { 2, 4 }) {
        CtrlJunctionInput junction = crossingJunction(kernelType);
        junction.nodeFound = false;
        EXPECT_EQ(BuildControlPlan(set(), plan(QStringLiteral("broken"), 60, junction)), nullptr);
        EXPECT_EQ(ci->CIGetCodeError(), -1005) << kernelType;
        EXPECT_EQ(ci->CIGetMessage(), QStringLiteral("ERROR - invalid node id in a junction"));
        ci->getErrorStore()->Reset();
    }
    EXPECT_EQ(set()->GetNumberPlans(), 1);
}

TEST_F(CtrlPlanTest, MeteringsOfThePlanJoinItOnTheirLanes)
{
    // A green metering at 50 m on arc 10, ahead of North's stop line; a metering of a kind the
    // library does not know and one the plan does not control stay out.
    fake.laneRanges[10] = std::make_tuple(1, 2, 1, 2);
    fake.entityDistances[{ 10, 1 }] = { 0, 100 };
    fake.entityDistances[{ 10, 2 }] = { 0, 100 };
    ASSERT_EQ(ci->CISetNetwork(QStringLiteral("net"), { crossing() }), 0);
    CtrlMeteringInput green;
    green.id = 7;
    CtrlMeteringInput unknown = green;
    unknown.id = 8;
    unknown.type = 9;
    CtrlMeteringInput flow = green;
    flow.id = 9;
    flow.type = 1;
    for (const CtrlMeteringInput& metering : { green, unknown, flow })
        ci->getNetwork()->addMetering(metering, 10, 50.0);
    ci->CICreateSetControlPlan();
    CtrlPlanInput input = plan(QStringLiteral("ramp"), 0, crossingJunction());
    CtrlMeteringControlInput control;
    control.kind = CtrlMeteringControlInput::Green;
    control.type = 2;
    control.green = 20;
    control.cycle = 60;
    for (int id : { 7, 8 })
        input.meterings.insert(id, control);
    PlaControl* built = BuildControlPlan(set(), input);
    ASSERT_NE(built, nullptr);
    EXPECT_NE(built->GetControlMetering(7), nullptr);
    EXPECT_EQ(built->GetControlMetering(8), nullptr);
    EXPECT_EQ(built->GetControlMetering(9), nullptr);
    EXPECT_EQ(built->GetTypeControlMet(9), -2008);
    // The metering's head comes before the signal group's on the lane they share.
    ASSERT_EQ(built->GetNumberSem(10, 1), 2);
    double position = 0;
    int state = 0;
    int group = -5;
    EXPECT_EQ(built->GetParametersSem(10, 1, 0, &position, &state, &group), 0);
    EXPECT_DOUBLE_EQ(position, 50);
    EXPECT_EQ(group, -5); // a metering head says no group
    EXPECT_EQ(built->GetParametersSem(10, 1, 1, &position, &state, &group), 0);
    EXPECT_DOUBLE_EQ(position, -1.0);
    EXPECT_EQ(group, 1);
}

TEST_F(CtrlPlanTest, BuiltPlanRoutesByJunctionAndByLane)
{
    load({ plan(QStringLiteral("fixed"), 0, crossingJunction()) });
    ASSERT_EQ(set()->GetNumberPlans(), 1);
    PlaControl* built = planAt(0);
    EXPECT_EQ(built->GetName(), QStringLiteral("fixed"));
    EXPECT_DOUBLE_EQ(built->GetEndTime(), 3600);
    EXPECT_FALSE(built->IsExternal());
    // One entity per controlled lane.
    EXPECT_EQ(built->getControlEntitats().size(), 3u);
    EXPECT_EQ(built->GetNumberSem(10, 2), 1);
    EXPECT_EQ(built->GetNumberSem(10, 3), 0);
    EXPECT_EQ(built->GetIdSignalGroupofSem(20, 1, 0), 2);
    EXPECT_EQ(built->GetIdSignalGroupofSem(20, 2, 0), -1);
    EXPECT_DOUBLE_EQ(built->GetPositionSem(20, 1, 0), -1.0);
    EXPECT_DOUBLE_EQ(built->GetPositionSem(20, 9, 0), -1.0);
    EXPECT_EQ(built->GetStateSem(20, 9, 0), 0);
    double position = 5;
    int state = 7, group = 9;
    EXPECT_EQ(built->GetParametersSem(10, 1, 0, &position, &state, &group), 0);
    EXPECT_DOUBLE_EQ(position, -1.0);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(group, 1);
    EXPECT_EQ(built->GetParametersSem(10, 7, 0, &position, &state, &group), -1);

    // By junction; an unknown one gives the warning and the neutral value.
    EXPECT_EQ(built->GetTypeControl(100), 1);
    EXPECT_EQ(built->GetNbPhases(100), 3);
    EXPECT_EQ(built->GetTypeControl(7), -2007);
    EXPECT_EQ(ci->CIGetMessage(), QStringLiteral("WARNING - The junction 7 doesn't exist"));
    EXPECT_FALSE(built->IsEventsEnabled(7));
    EXPECT_DOUBLE_EQ(built->GetOffset(7), -2007.0);
    EXPECT_DOUBLE_EQ(built->GetYellowTime(7), -2007.0);
    EXPECT_EQ(built->GetRingJunction(7, 0), nullptr);
    EXPECT_EQ(built->GetPhaseofJunction(7, 1), nullptr);
    EXPECT_EQ(built->GetActuatedJunction(100), nullptr);
    EXPECT_EQ(built->GetNbRingsJunction(100), 1);
    double yellow = 0;
    EXPECT_EQ(built->GetYellowTimePhase(100, 2, &yellow), 0);
    EXPECT_DOUBLE_EQ(yellow, 3);
    EXPECT_EQ(built->GetSignalGroupPhase(100, 3, 0), 2);

    // A second control of the same junction is refused; the first stays.
    FixedControlNode* first = static_cast<FixedControlNode*>(built->GetControlNode(100));
    auto* second = new FixedControlNode(ci->getNetwork()->GetNode(100), built);
    EXPECT_FALSE(built->AddControlNode(second));
    delete second;
    EXPECT_EQ(built->GetControlNode(100), first);
}

TEST_F(CtrlPlanTest, PlansStandInStartOrderAndTheTimeOfDayChooses)
{
    load({ plan(QStringLiteral("a"), 0, crossingJunction()),
        plan(QStringLiteral("c"), 3600, crossingJunction()),
        plan(QStringLiteral("b"), 1800, crossingJunction()),
        plan(QStringLiteral("dup"), 1800, crossingJunction()) });
    ASSERT_EQ(set()->GetNumberPlans(), 3); // a second plan at 1800 is skipped
    EXPECT_FALSE(set()->ValidNewIniTime(1800));
    EXPECT_TRUE(set()->ValidNewIniTime(1801));
    EXPECT_EQ(set()->GetNameofControl(0), QStringLiteral("a"));
    EXPECT_EQ(set()->GetNameofControl(1), QStringLiteral("b"));
    EXPECT_EQ(set()->GetNameofControl(2), QStringLiteral("c"));
    EXPECT_DOUBLE_EQ(set()->GetIniTimeofControl(2), 3600);
    EXPECT_DOUBLE_EQ(set()->GetOffsetofControl(1), 0.0);
    PlaControl* a = planAt(0);
    PlaControl* b = planAt(1);
    EXPECT_EQ(OrderControlPlanbyTime(&a, &b), -1);
    EXPECT_EQ(OrderControlPlanbyTime(&b, &a), 1);
    EXPECT_EQ(OrderControlPlanbyTime(&a, &a), 0);

    struct Case
    {
        double timeOfDay;
        const char* plan;
    };
    const Case cases[] = { { -1, nullptr }, { 0, "a" }, { 1799.9, "a" }, { 1800, "b" }, { 3599.9, "b" },
        { 3600, "c" }, { 100000, "c" } };
    for (const Case& test : cases) {
        const PlaControl* current = set()->GetCurrentControlPlan(test.timeOfDay);
        EXPECT_EQ(current ? current->GetName().toStdString() : std::string("none"),
            test.plan ? std::string(test.plan) : std::string("none"))
            << test.timeOfDay;
    }
}

namespace {

std::vector<int> restartedJunctions;

void noteRestart(void* context, int junction)
{
    EXPECT_EQ(context, &restartedJunctions);
    restartedJunctions.push_back(junction);
}

} // namespace

TEST_F(CtrlPlanTest, SwitchingPlansResetsTheOldAndStartsTheNew)
{
    CtrlJunctionInput other = crossingJunction();
    other.phases[0].duration = 40; // the second plan's first phase is longer
    load({ plan(QStringLiteral("a"), 0, crossingJunction()), plan(QStringLiteral("b"), 60, other) });
    restartedJunctions.clear();
    ci->SetNewControlPlanForControlJunctionCallback(noteRestart, &restartedJunctions);
    ASSERT_EQ(ci->CIInitControl(0, 0, 0, 1, 1), 0);
    EXPECT_EQ(set()->GetNameCurrentControl(), QStringLiteral("a"));
    fake.take();
    step(58);
    EXPECT_EQ(set()->GetNumberCurrentControlPlan(), 0);
    // Before the switch events are pending (the end of phase 3 at 60, the yellow's red).
    EXPECT_TRUE(ControlEventList().hasEvents());
    step(59);
    fake.take();
    step(60);
    EXPECT_EQ(set()->GetNameCurrentControl(), QStringLiteral("b"));
    EXPECT_EQ(set()->GetNumberCurrentControlPlan(), 1);
    EXPECT_EQ(restartedJunctions, std::vector<int> { 100 });
    // The old plan's heads are released first; the new plan places its phases from time of day 60,
    // 17 s into its third phase (40 + 3 + 27 s cycle), which ends at 70.
    const Calls calls = fake.take();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "green 10.1");
    EXPECT_EQ(set()->GetCurrentPhase(100), 3);
    Controlevent* end = nullptr;
    FindPhaseEndEvent(end, planAt(1)->GetControlNode(100)->GetRing(0)->GetCurrentPhase());
    ASSERT_NE(end, nullptr);
    EXPECT_DOUBLE_EQ(end->GetTCambio(), 70);
    EXPECT_EQ(ControlEventList().size(), 1u); // the first plan's events are gone
}

TEST_F(CtrlPlanTest, RemovalOfPlansAndReset)
{
    load({ plan(QStringLiteral("a"), 0, crossingJunction()),
        plan(QStringLiteral("b"), 600, crossingJunction()) });
    ASSERT_EQ(ci->CIInitControl(0, 0, 0, 1, 1), 0);
    EXPECT_EQ(ci->CIRemoveControlPlan(0), -2014);
    EXPECT_EQ(ci->CIGetMessage(), QStringLiteral("WARNING - Removing Current Control"));
    EXPECT_EQ(ci->CIRemoveControlPlan(1), -2012);
    EXPECT_EQ(ci->CIGetMessage(), QStringLiteral("WARNING - The control is not external"));
    EXPECT_EQ(ci->CIRemoveControlPlan(2), -1014);
    EXPECT_EQ(set()->GetNumberPlans(), 2);

    // An external plan (none of the simulators' plans is) leaves at reset and can be removed.
    auto* external = new PlaControl(ci->getNetwork(), QStringLiteral("ext"), 900, 1000, true);
    set()->AddControlPlan(external);
    auto* external2 = new PlaControl(ci->getNetwork(), QStringLiteral("ext2"), 950, 1000, true);
    set()->AddControlPlan(external2);
    EXPECT_EQ(ci->CIRemoveControlPlan(3), 0);
    EXPECT_EQ(set()->GetNumberPlans(), 3);

    step(5);
    EXPECT_TRUE(ControlEventList().hasEvents());
    fake.take();
    EXPECT_EQ(ci->CIResetControl(), 0);
    EXPECT_EQ(ci->CIGetCodeError(), 0);
    EXPECT_EQ(set()->GetCurrentPlan(), nullptr);
    EXPECT_EQ(set()->GetNumberPlans(), 2);
    EXPECT_FALSE(ControlEventList().hasEvents());
    EXPECT_FALSE(ReactionEventList().hasEvents());
    // The heads are released (the East head held a stop since the start).
    EXPECT_EQ(fake.standingStops(), 0);
    // Routing to the current plan now fails with -1014; the yes/no queries record it with code 0.
    EXPECT_THROW(set()->GetCurrentPhase(100), int);
    EXPECT_EQ(ci->CIGetCodeError(), -1014);
    ci->getErrorStore()->Reset();
    EXPECT_THROW(set()->IsEventsEnabled(100), int);
    EXPECT_EQ(ci->CIGetCodeError(), 0);
    EXPECT_EQ(set()->GetNumberSem(10, 1), 0);
    // Initialised again, the run starts over.
    ASSERT_EQ(ci->CIInitControl(0, 0, 0, 1, 1), 0);
    EXPECT_EQ(set()->GetCurrentPhase(100), 1);
}

TEST_F(CtrlPlanTest, ExternalJunctionsCarryOverBetweenPlans)
{
    CtrlJunctionInput carried = crossingJunction(3);
    carried.continuesFromLastInterval = true;
    load({ plan(QStringLiteral("a"), 0, crossingJunction(3)), plan(QStringLiteral("b"), 100, carried) });
    PlaControl* a = planAt(0);
    PlaControl* b = planAt(1);
    ASSERT_EQ(ci->CIInitControl(0, 0, 0, 1, 1), 0);
    EXPECT_EQ(a->ChangeDirectPhase(100, 3, 10, 10), 0);
    EXPECT_EQ(a->DisableEvents(100), 0); // an outside controller takes over
    QVector<int> restarted;
    b->CopyExternalJunctions(a, restarted);
    EXPECT_TRUE(restarted.isEmpty());
    // The running state came over: events off, the current phase and its start, the heads' states.
    EXPECT_FALSE(b->IsEventsEnabled(100));
    EXPECT_EQ(b->GetRingJunction(100, 0)->GetIndexCurrentPhase(), 2);
    EXPECT_DOUBLE_EQ(b->GetRingJunction(100, 0)->GetCurrentPhase()->GetTimeIniPhase(), 10);
    EXPECT_EQ(b->GetStateofSignalGroup(100, 1), a->GetStateofSignalGroup(100, 1));
    EXPECT_EQ(b->GetStateofSignalGroup(100, 2), Semafor::Green);
    // Without a previous plan it keeps its own state and is not listed.
    b->CopyExternalJunctions(nullptr, restarted);
    EXPECT_TRUE(restarted.isEmpty());
    // A junction that does not continue is listed.
    a->CopyExternalJunctions(b, restarted);
    EXPECT_EQ(restarted, QVector<int> { 100 });
}

TEST_F(CtrlPlanTest, UncontrolledPlanJunctionsThePlanDoesNotControlAndAnActuatedOne)
{
    CtrlPlanInput none;
    none.hasPlan = false;
    none.start = 0;
    CtrlPlanInput empty = plan(QStringLiteral("empty"), 10, crossingJunction());
    empty.junctions.clear();
    CtrlPlanInput actuated = plan(QStringLiteral("actuated"), 20, crossingJunction(4));
    load({ none, empty, actuated });
    ASSERT_EQ(set()->GetNumberPlans(), 3);
    PlaControl* uncontrolled = planAt(0);
    EXPECT_EQ(uncontrolled->GetName(), QStringLiteral("Uncontrolled"));
    ASSERT_NE(uncontrolled->GetControlNode(100), nullptr); // a control without kernel junction
    EXPECT_EQ(uncontrolled->GetTypeControl(100), 0);
    EXPECT_TRUE(uncontrolled->getControlEntitats().empty());
    EXPECT_EQ(planAt(1)->GetControlNode(100), nullptr);
    ASSERT_NE(planAt(2)->GetActuatedJunction(100), nullptr); // an actuated junction gets its own kind
    EXPECT_EQ(planAt(2)->GetTypeControl(100), 3);
    ASSERT_EQ(ci->CIInitControl(0, 0, 0, 1, 1), 0);
    step(1);
    EXPECT_TRUE(fake.take().empty());
    EXPECT_EQ(ci->CIGetCodeError(), 0);
}

TEST_F(CtrlPlanTest, UnloadingReleasesEveryStop)
{
    load({ plan(QStringLiteral("a"), 0, crossingJunction()) });
    ASSERT_EQ(ci->CIInitControl(0, 0, 0, 1, 1), 0);
    for (int t = 0; t <= 40; ++t)
        step(t);
    EXPECT_GT(fake.standingStops(), 0);
    CInterface::deleteCInterface();
    EXPECT_EQ(fake.standingStops(), 0);
    EXPECT_EQ(fake.take().back(), "removeAllDetectors");
    EXPECT_FALSE(ControlEventList().hasEvents());
    EXPECT_FALSE(ReactionEventList().hasEvents());
    EXPECT_FALSE(StateChangeEventList().hasEvents());
}
