// Fixed-time and external junctions run by the fake simulator through the facade: the cycle with
// its yellows, reactions and state changes, offsets, outside changes of phases and signal
// groups, and public-transport priority on the fixed ring.
#include "simlibs/signalplans/junctions/FixedControlNode.h"
#include "simlibs/signalplans/events/ControlEvents.h"
#include "simlibs/signalplans/heads/CtrlReaccio.h"
#include "simlibs/signalplans/heads/Semafor.h"
#include "simlibs/signalplans/network/CtrlNetwork.h"
#include "simlibs/signalplans/plans/CtrlPhase.h"
#include "simlibs/signalplans/plans/PlaControl.h"
#include "simlibs/signalplans/plans/SetControlPlan.h"
#include "simlibs/signalplans/tests/ControlTestSupport.h"

#include <algorithm>
#include <map>

class FixedControlNodeTest : public ControlTest
{
protected:
    /// Loads one plan with the crossing's junction and starts the control at time 0.
    void start(const CtrlJunctionInput& junction, double planOffset = 0, double timeOfDay = 0)
    {
        load({ plan(QStringLiteral("plan"), 0, junction, planOffset) });
        fake.now = 0;
        ASSERT_EQ(ci->CIInitControl(0, timeOfDay, 0, 1, 1), 0);
    }
    PlaControl* current() { return ci->getSetControlPlan()->GetCurrentPlan(); }
    FixedControlNode* node() { return static_cast<FixedControlNode*>(current()->GetControlNode(100)); }
    ControlRing* ring() { return node()->GetRing(0); }
    int state(int group) { return node()->GetStateofSignalGroup(group); }
    double phaseEnd()
    {
        Controlevent* end = nullptr;
        FindPhaseEndEvent(end, ring()->GetCurrentPhase());
        return end ? end->GetTCambio() : -1;
    }
};

TEST_F(FixedControlNodeTest, FixedCycleWithYellowsReactionsAndStateChanges)
{
    start(crossingJunction());
    EXPECT_EQ(fake.take(), (Calls { "red 20.1", "redRTOR 20>40" }));
    EXPECT_EQ(node()->GetTypeControl(), 1);
    EXPECT_EQ(node()->GetCurrentPhase(), 1);
    EXPECT_DOUBLE_EQ(ci->CIGetNextEventTime(), 30);

    struct Expected
    {
        Calls calls;
        int phase;
        int north;
        int east;
        double next;
    };
    const std::map<int, Expected> changes = {
        { 30, { {}, 2, Semafor::Yellow, Semafor::Red, 31.5 } },
        { 32,
            { { "red 10.1", "red 10.2", "redRTOR 10>30", "redRTOR 10>40" }, 2, Semafor::Yellow, Semafor::Red,
                33 } },
        { 33, { { "green 20.1", "greenRTOR 20>40" }, 3, Semafor::Red, Semafor::Green, 60 } },
        { 60,
            { { "green 10.1", "green 10.2", "greenRTOR 10>30", "greenRTOR 10>40" }, 1, Semafor::Green,
                Semafor::Yellow, 61.5 } },
        { 62, { { "red 20.1", "redRTOR 20>40" }, 1, Semafor::Green, Semafor::Yellow, 63 } },
        { 63, { {}, 1, Semafor::Green, Semafor::Red, 90 } },
        // The second cycle repeats the first, 60 s later.
        { 90, { {}, 2, Semafor::Yellow, Semafor::Red, 91.5 } },
        { 92,
            { { "red 10.1", "red 10.2", "redRTOR 10>30", "redRTOR 10>40" }, 2, Semafor::Yellow, Semafor::Red,
                93 } },
        { 93, { { "green 20.1", "greenRTOR 20>40" }, 3, Semafor::Red, Semafor::Green, 120 } },
    };
    Expected now { {}, 1, Semafor::Green, Semafor::Red, 30 };
    for (int t = 0; t <= 95; ++t) {
        step(t);
        auto change = changes.find(t);
        if (change != changes.end())
            now = change->second;
        EXPECT_EQ(fake.take(), change != changes.end() ? now.calls : Calls()) << "t = " << t;
        EXPECT_EQ(node()->GetCurrentPhase(), now.phase) << "t = " << t;
        EXPECT_EQ(state(1), now.north) << "t = " << t;
        EXPECT_EQ(state(2), now.east) << "t = " << t;
        EXPECT_DOUBLE_EQ(ci->CIGetNextEventTime(), now.next) << "t = " << t;
    }
    EXPECT_EQ(ci->CIGetCodeError(), 0);
    EXPECT_EQ(ci->CIGetCodeWarning(), 0);
}

TEST_F(FixedControlNodeTest, ReactionsAtTheRedShareOfTheYellow)
{
    struct Case
    {
        int redPercentage;
        double yellow;
        double reaction;
    };
    for (const Case& test :
        { Case { 50, 3, 31.5 }, Case { 20, 4, 33.2 }, Case { 100, 4, 30 }, Case { 0, 4, 34 } }) {
        SetUp();
        CtrlJunctionInput junction = crossingJunction();
        junction.redPercentageInYellowTime = test.redPercentage;
        junction.yellowTime = test.yellow;
        start(junction);
        fake.take();
        step(30);
        // The state change ends the yellow at 30 + yellow; the red reaches the simulator earlier,
        // in this very step when the whole yellow counts as red.
        EXPECT_NEAR(StateChangeEventList().first()->GetTCambio(), 30 + test.yellow, 1e-9)
            << test.redPercentage;
        if (test.reaction <= 30) {
            EXPECT_EQ(fake.take().size(), 4u) << test.redPercentage;
        } else {
            ASSERT_NE(ReactionEventList().first(), nullptr);
            EXPECT_NEAR(ReactionEventList().first()->GetTCambio(), test.reaction, 1e-9) << test.redPercentage;
        }
        TearDown();
    }
}

TEST_F(FixedControlNodeTest, NoYellowMeansRedAtOnce)
{
    CtrlJunctionInput junction = crossingJunction();
    junction.yellowTime = 0;
    start(junction);
    fake.take();
    step(30);
    EXPECT_EQ(state(1), Semafor::Red);
    EXPECT_EQ(fake.take(), (Calls { "red 10.1", "red 10.2", "redRTOR 10>30", "redRTOR 10>40" }));
    EXPECT_FALSE(StateChangeEventList().hasEvents());
}

TEST_F(FixedControlNodeTest, OffsetsPlaceTheFirstPhase)
{
    CtrlJunctionInput junction = crossingJunction();
    junction.offset = 10;
    start(junction, 12.9); // the plan's offset counts in whole seconds: 22 in all
    EXPECT_DOUBLE_EQ(node()->GetPlanOffset(), 12);
    // 22 s ahead of time of day 0: the third phase runs since -5 and ends at 22.
    EXPECT_EQ(node()->GetCurrentPhase(), 3);
    EXPECT_DOUBLE_EQ(ring()->GetCurrentPhase()->GetTimeIniPhase(), -5);
    EXPECT_DOUBLE_EQ(phaseEnd(), 22);
    EXPECT_EQ(state(1), Semafor::Red);
    EXPECT_EQ(state(2), Semafor::Green);
    EXPECT_EQ(fake.take(), (Calls { "red 10.1", "red 10.2", "redRTOR 10>30", "redRTOR 10>40" }));
    step(22);
    EXPECT_EQ(node()->GetCurrentPhase(), 1);
    EXPECT_DOUBLE_EQ(phaseEnd(), 52);
}

TEST_F(FixedControlNodeTest, TimeOfDayAndOffsetsShiftTheCycle)
{
    // The same plan started at another time of day: a whole number of cycles later gives the same
    // phase, half a cycle later the other side of the cycle.
    struct Case
    {
        double timeOfDay;
        int phase;
        double started;
    };
    for (const Case& test : { Case { 3600, 1, 0 }, Case { 3630, 2, 0 }, Case { 3645, 3, -12 } }) {
        SetUp();
        start(crossingJunction(), 0, test.timeOfDay);
        EXPECT_EQ(node()->GetCurrentPhase(), test.phase) << test.timeOfDay;
        EXPECT_DOUBLE_EQ(ring()->GetCurrentPhase()->GetTimeIniPhase(), test.started) << test.timeOfDay;
        TearDown();
    }
}

TEST_F(FixedControlNodeTest, JunctionKindsAndSetUp)
{
    ASSERT_EQ(ci->CISetNetwork(QStringLiteral("net"), { crossing() }), 0);
    CtrlNode* junction = ci->getNetwork()->GetNode(100);
    PlaControl plan(ci->getNetwork(), QStringLiteral("p"), 0, 1, false);
    struct Case
    {
        int kernelType;
        int controlType;
    };
    for (const Case& test : { Case { 0, -1 }, Case { 1, 0 }, Case { 2, 1 }, Case { 3, 2 } }) {
        FixedControlNode control(junction, &plan);
        CtrlJunctionInput input = crossingJunction(test.kernelType);
        GITList* entities = control.SetControl(&input);
        EXPECT_EQ(control.GetTypeControl(), test.controlType);
        EXPECT_EQ(control.GetNumberSems(), 2);
        ASSERT_NE(entities, nullptr);
        EXPECT_EQ(entities->Size(), test.controlType == 0 ? 0u : 3u);
        entities->DeepClear();
        delete entities;
    }

    // Phase durations adding up to 0: uncontrolled, reported, no heads, no entities.
    FixedControlNode zero(junction, &plan);
    CtrlJunctionInput input = crossingJunction();
    for (CtrlPhaseInput& phase : input.phases)
        phase.duration = 0;
    EXPECT_EQ(zero.SetControl(&input), nullptr);
    EXPECT_EQ(zero.GetTypeControl(), 0);
    EXPECT_EQ(zero.GetNumberSems(), 0);
    EXPECT_EQ(ci->CIGetCodeWarning(), -2018);
    EXPECT_EQ(ci->CIGetMessage(),
        QStringLiteral(
            "WARNING - The junction 100 has a cycle of zero seconds, it will be considered as uncontrolled"));
    EXPECT_EQ(zero.GetNbPhases(), 3); // built all the same, never started
    zero.Init(0, 0, 0, 1);
    EXPECT_FALSE(ControlEventList().hasEvents());

    // No phases, no junction record: uncontrolled without a word.
    FixedControlNode bare(junction, &plan);
    CtrlJunctionInput none = crossingJunction();
    none.phases.clear();
    EXPECT_EQ(bare.SetControl(&none), nullptr);
    EXPECT_EQ(bare.SetControl(nullptr), nullptr);
    EXPECT_EQ(bare.GetTypeControl(), 0);
    EXPECT_DOUBLE_EQ(bare.GetRedPercentageInYellowTime(), 0.5);

    bare.SetPlanOffset(12.9);
    EXPECT_DOUBLE_EQ(bare.GetPlanOffset(), 12);
    bare.SetPlanOffset(-3.7);
    EXPECT_DOUBLE_EQ(bare.GetPlanOffset(), -3);
    EXPECT_NE(bare.GetRing(0), nullptr);
    EXPECT_EQ(bare.GetRing(1), nullptr);
    EXPECT_EQ(bare.GetNbRings(), 1);
    EXPECT_EQ(bare.GetNbBarriers(), 1);
    EXPECT_EQ(bare.GetActuatedPhase(1), nullptr);
    EXPECT_FALSE(bare.IsActuated());
    EXPECT_EQ(bare.GetBusPreemptionNode(), nullptr);
    EXPECT_FALSE(bare.IsBusPreemptionEnabled());
    fake.take();
}

TEST_F(FixedControlNodeTest, OutsideOperationsCheckTypeEventsGroupAndState)
{
    start(crossingJunction()); // fixed
    EXPECT_EQ(node()->ChangeSignalGroupState(1, 0, 5, 1, 0), -2010);
    EXPECT_EQ(ci->CIGetMessage(), QStringLiteral("WARNING - The junction 100 is uncontrolled or fixed"));
    EXPECT_EQ(node()->DisableEvents(), -2010);
    EXPECT_EQ(node()->EnableEvents(), -2010);
    EXPECT_EQ(node()->EnableBusPreemption(), -2010);
    EXPECT_EQ(node()->ChangeDirectPhase(1, 5, 1), -2010);
    EXPECT_EQ(node()->ChangeTimingPhase(9, 5, 0), -2005); // the phase is checked first here
    EXPECT_EQ(ci->CIGetMessage(), QStringLiteral("WARNING - Phase 9 in Junction 100 does not exist"));
    EXPECT_EQ(node()->ChangeTimingPhase(1, 5, 0), -2010);
    EXPECT_EQ(state(1), Semafor::Green); // a fixed junction may be read
    EXPECT_EQ(state(3), -2002);
    EXPECT_EQ(node()->GetDurationsofPhase(0, nullptr, nullptr, nullptr), -2005);
    EXPECT_EQ(node()->GetNbSignalGroupsPhase(4), -2005);
    EXPECT_EQ(node()->GetSignalGroups(4), nullptr);
    EXPECT_EQ(node()->GetSignalGroup(1, 1), -2022);
    TearDown();

    SetUp();
    start(crossingJunction(3)); // external
    EXPECT_EQ(node()->GetTypeControl(), 2);
    EXPECT_EQ(node()->ChangeSignalGroupState(1, 0, 5, 1, 0), -2004);
    EXPECT_EQ(ci->CIGetMessage(), QStringLiteral("WARNING - The junction 100 has the events enabled"));
    EXPECT_EQ(node()->DisableEvents(), 0);
    EXPECT_FALSE(ControlEventList().hasEvents()); // the phase end is gone
    EXPECT_EQ(node()->ChangeSignalGroupState(0, 0, 5, 1, 0), -2002);
    EXPECT_EQ(ci->CIGetMessage(), QStringLiteral("WARNING - The cpsignal group 0 in junction 100 unknown"));
    EXPECT_EQ(node()->ChangeSignalGroupState(3, 0, 5, 1, 0), -2002);
    EXPECT_EQ(node()->ChangeSignalGroupState(1, 6, 5, 1, 0), -2003);
    EXPECT_EQ(ci->CIGetMessage(),
        QStringLiteral("WARNING - The state must be 0 : RED , 1: GREEN , 2: YELLOW , 3 : "
                       "FLASHING GREEN , 4 : FLASHING RED , 5 : FLASHING YELLOW"));
    EXPECT_EQ(node()->EnableEvents(), 0);
    EXPECT_FALSE(ControlEventList().hasEvents()); // enabling again schedules nothing

    // An uncontrolled junction: the type is checked first by the direct change.
    TearDown();
    SetUp();
    start(crossingJunction(1));
    EXPECT_EQ(node()->ChangeDirectPhase(0, 5, 1), -2010);
    EXPECT_EQ(node()->ChangeTimingPhase(0, 5, 0), -2005);
    EXPECT_EQ(node()->GetCurrentPhase(), -2010);
    EXPECT_EQ(state(1), -2010);
}

TEST_F(FixedControlNodeTest, SignalGroupsSetFromOutside)
{
    CtrlJunctionInput junction = crossingJunction(3);
    junction.yellowTime = 4;
    start(junction);
    ASSERT_EQ(node()->DisableEvents(), 0);
    fake.take();
    Semafor* north = node()->GetSemafors()[0]; // green
    struct Case
    {
        const char* name;
        int from;
        int to;
        double holdYellow;
        double reactionAt; // -1: nothing queued
    };
    const Case cases[] = {
        { "green to flashing green", Semafor::Green, Semafor::FlashingGreen, 0, -1 },
        { "green to red", Semafor::Green, Semafor::Red, 0, 10 },
        { "green to yellow", Semafor::Green, Semafor::Yellow, 0, 12 },
        { "green to yellow held", Semafor::Green, Semafor::Yellow, 1.0, 100010 },
        { "red to flashing red", Semafor::Red, Semafor::FlashingRed, 0, -1 },
        { "red to green", Semafor::Red, Semafor::Green, 0, 10 },
        { "red to yellow", Semafor::Red, Semafor::Yellow, 0, -1 },
        { "yellow to red", Semafor::Yellow, Semafor::Red, 0, -1 },
        { "yellow to flashing yellow", Semafor::Yellow, Semafor::FlashingYellow, 0, -1 },
        { "yellow to green", Semafor::Yellow, Semafor::Green, 0, 10 },
    };
    for (const Case& test : cases) {
        ClearReaccions();
        north->SetState(test.from);
        EXPECT_EQ(node()->ChangeSignalGroupState(1, test.to, 10, 99, test.holdYellow), 0) << test.name;
        EXPECT_EQ(north->GetState(), test.to) << test.name;
        const ControlBaseEvent* reaction = ReactionEventList().first();
        EXPECT_DOUBLE_EQ(reaction ? reaction->GetTCambio() : -1, test.reactionAt) << test.name;
        EXPECT_FALSE(StateChangeEventList().hasEvents()) << test.name; // no yellow ends by itself
    }
    // The same state again: nothing at all.
    ClearReaccions();
    EXPECT_EQ(node()->ChangeSignalGroupState(1, north->GetState(), 10, 0, 0), 0);
    EXPECT_FALSE(ReactionEventList().hasEvents());
    fake.take();
}

TEST_F(FixedControlNodeTest, DirectAndTimingChangesOfAnExternalJunction)
{
    start(crossingJunction(3));
    fake.take();
    // Duration of the current phase: its end moves by the difference; of another phase only the
    // duration changes.
    EXPECT_EQ(current()->ChangeTimingPhase(100, 1, 20), 0);
    EXPECT_DOUBLE_EQ(phaseEnd(), 20);
    EXPECT_EQ(current()->ChangeTimingPhase(100, 3, 30), 0);
    EXPECT_DOUBLE_EQ(ring()->GetPhase(2)->GetDuration(), 30);
    EXPECT_EQ(ControlEventList().size(), 1u);
    EXPECT_EQ(ring()->ChangeTimingPhase(0, 25, 2), 0); // a shift moves the end further back
    EXPECT_DOUBLE_EQ(phaseEnd(), 23);

    // A direct change at 10 into the third phase: the north head goes through yellow.
    fake.now = 10;
    EXPECT_EQ(node()->ChangeDirectPhase(3, 10, 10), 0);
    EXPECT_EQ(node()->GetCurrentPhase(), 3);
    EXPECT_EQ(ControlEventList().size(), 1u); // the old end is gone
    EXPECT_DOUBLE_EQ(phaseEnd(), 40);
    EXPECT_EQ(state(1), Semafor::Yellow);
    EXPECT_EQ(state(2), Semafor::Green);
    EXPECT_EQ(fake.take(), (Calls {})); // the east green waits for its reaction at 10
    step(10);
    EXPECT_EQ(fake.take(), (Calls { "green 20.1", "greenRTOR 20>40" }));

    EXPECT_EQ(node()->ChangeDirectPhase(0, 11, 11), -2005);
    EXPECT_EQ(node()->ChangeDirectPhase(4, 11, 11), -2005);
    EXPECT_EQ(ring()->ChangeDirectPhase(-1, 11, 11), -2005);
    EXPECT_EQ(ring()->ChangeDirectPhase(3, 11, 11), -2005);
    EXPECT_EQ(ci->CIGetMessage(), QStringLiteral("WARNING - Phase 3 in Junction 100 does not exist"));
    EXPECT_EQ(node()->GetCurrentPhase(), 3);

    // A timing change of the current phase whose end event is gone.
    ControlEventList().deleteAll();
    EXPECT_EQ(ring()->ChangeTimingPhase(2, 10, 0), -2006);
    EXPECT_EQ(
        ci->CIGetMessage(), QStringLiteral("WARNING - The event for phase 2 in junction 100 doesn't exist"));
    EXPECT_DOUBLE_EQ(ring()->GetPhase(2)->GetDuration(), 30);
}

TEST_F(FixedControlNodeTest, DirectChangeThroughTheInterphase)
{
    start(crossingJunction(3));
    fake.take();
    fake.now = 10;
    EXPECT_EQ(node()->ChangeDirectPhaseWithInterphaseTransition(3, 10, 10), 0);
    // The interphase runs first, with the third phase forced next.
    EXPECT_EQ(node()->GetCurrentPhase(), 2);
    EXPECT_EQ(ring()->GetIndexForcedPhase(), 2);
    EXPECT_EQ(state(1), Semafor::Yellow);
    EXPECT_EQ(state(2), Semafor::Red);
    EXPECT_DOUBLE_EQ(phaseEnd(), 13);
    step(13);
    EXPECT_EQ(node()->GetCurrentPhase(), 3);
    EXPECT_EQ(ring()->GetIndexForcedPhase(), -1);
    EXPECT_EQ(state(1), Semafor::Red);
    EXPECT_EQ(state(2), Semafor::Green);
    EXPECT_DOUBLE_EQ(phaseEnd(), 40);
}

TEST_F(FixedControlNodeTest, HeadsGreenInBothPhasesStayGreenThroughTheInterphase)
{
    // North green in phases 1 and 3: only East's heads move.
    CtrlJunctionInput junction = crossingJunction(3);
    junction.phases[2] = phase(27, { 1, 2 });
    junction.phases[2].indexInRing = 2;
    start(junction);
    fake.take();
    EXPECT_EQ(node()->ChangeDirectPhaseWithInterphaseTransition(3, 10, 10), 0);
    EXPECT_EQ(state(1), Semafor::Green);
    EXPECT_TRUE(ReactionEventList().getEvents().empty());
}

TEST_F(FixedControlNodeTest, ExternalJunctionRestartKeepsItsPhase)
{
    start(crossingJunction(3));
    fake.now = 10;
    ASSERT_EQ(node()->ChangeDirectPhase(3, 10, 10), 0);
    step(10);
    fake.take();
    // Started afresh later: the current phase keeps its start and its end is scheduled again
    // (the offsets would have chosen the first phase at time of day 5).
    EXPECT_EQ(current()->InitControlJunction(100, 50, 5, 0, 1), 0);
    EXPECT_EQ(node()->GetCurrentPhase(), 3);
    EXPECT_DOUBLE_EQ(ring()->GetCurrentPhase()->GetTimeIniPhase(), 10);
    Controlevent* end = nullptr;
    FindPhaseEndEvent(end, ring()->GetCurrentPhase());
    ASSERT_NE(end, nullptr);
    EXPECT_DOUBLE_EQ(end->GetTCambio(), 37);
    // The reset released the heads; the start stops the red one again.
    const Calls calls = fake.take();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "red 10.1"), calls.end());
    // Time 0 starts from the offsets.
    EXPECT_EQ(current()->InitControlJunction(100, 0, 5, 0, 1), 0);
    EXPECT_EQ(node()->GetCurrentPhase(), 1);
}

TEST_F(FixedControlNodeTest, PriorityRequestDuringTheDwellPhase)
{
    start(crossingJunction());
    for (int t = 0; t <= 50; ++t)
        step(t);
    ASSERT_EQ(node()->GetCurrentPhase(), 3);
    ring()->StarPriorityRequest(50, 2, 5, 20, 0);
    EXPECT_TRUE(ring()->GetPTPriorityRequest());
    EXPECT_FALSE(ring()->GetPending2ServeDwellPhase());
    EXPECT_TRUE(ring()->IsDwellPhaseActive());
    EXPECT_DOUBLE_EQ(ring()->GetCurrentPhase()->GetTimeIniPhase(), 50);
    EXPECT_DOUBLE_EQ(phaseEnd(), 70);
    ring()->FinishPriorityRequest(60);
    EXPECT_DOUBLE_EQ(ring()->GetCurrentPhase()->GetTimeIniPhase(), 33);
    EXPECT_DOUBLE_EQ(phaseEnd(), 60);
    EXPECT_FALSE(ring()->GetPTPriorityRequest());
    EXPECT_EQ(ring()->GetIndexDWellPhase(), -1);
}

TEST_F(FixedControlNodeTest, PriorityRequestJumpsToTheDwellPhase)
{
    CtrlJunctionInput junction = crossingJunction();
    junction.phases[0].minDuration = 10;
    start(junction);
    step(5);
    // Arriving during the first phase: it is cut to its minimum.
    ring()->StarPriorityRequest(5, 2, 5, 20, 0);
    EXPECT_TRUE(ring()->GetPending2ServeDwellPhase());
    EXPECT_DOUBLE_EQ(ring()->GetInitTimePhaseBeforeDWell(), -1);
    EXPECT_DOUBLE_EQ(phaseEnd(), 10);
    // The interphase comes next and is served; at its end the ring jumps to the dwell phase, whose
    // end is its start plus the maximum dwell.
    step(10);
    EXPECT_EQ(node()->GetCurrentPhase(), 2);
    EXPECT_DOUBLE_EQ(phaseEnd(), 13);
    step(13);
    EXPECT_EQ(node()->GetCurrentPhase(), 3);
    EXPECT_FALSE(ring()->GetPending2ServeDwellPhase());
    EXPECT_DOUBLE_EQ(phaseEnd(), 33);
    // When the dwell phase ends the request is over and the cycle goes on.
    step(33);
    EXPECT_EQ(node()->GetCurrentPhase(), 1);
    EXPECT_FALSE(ring()->GetPTPriorityRequest());
    EXPECT_DOUBLE_EQ(phaseEnd(), 63);
    EXPECT_EQ(ControlEventList().size(), 1u);

    // A request that arrives later than the cut would end the phase ends it at the request.
    step(60);
    ring()->StarPriorityRequest(60, 2, 5, 20, 0);
    EXPECT_DOUBLE_EQ(phaseEnd(), 60);
}

TEST_F(FixedControlNodeTest, PriorityRequestOfAnotherTypeServesMinimums)
{
    CtrlJunctionInput junction = crossingJunction();
    junction.phases[0].minDuration = 10;
    junction.phases[1].minDuration = 2;
    start(junction);
    step(5);
    ring()->StarPriorityRequest(5, 2, 5, 20, 1);
    EXPECT_DOUBLE_EQ(phaseEnd(), 10);
    step(10);
    EXPECT_EQ(node()->GetCurrentPhase(), 2);
    EXPECT_DOUBLE_EQ(phaseEnd(), 12); // the interphase at its minimum
    step(12);
    EXPECT_EQ(node()->GetCurrentPhase(), 3);
    EXPECT_DOUBLE_EQ(phaseEnd(), 32);
}

TEST_F(FixedControlNodeTest, PhasesOfNoLengthDoNotHangTheStep)
{
    start(crossingJunction(3));
    for (int phase = 1; phase <= 3; ++phase)
        ASSERT_EQ(node()->ChangeTimingPhase(phase, 0, 0), 0);
    step(1); // the current phase's end moved to 0: due, and no phase lasts
    step(2);
    EXPECT_FALSE(ControlEventList().hasEvents());
}
