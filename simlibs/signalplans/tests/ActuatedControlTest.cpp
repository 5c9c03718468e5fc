// Actuated junctions run by the fake simulator through the facade: minimum, passage and maximum
// greens with hand-derived times, rest in red, hold, barriers shared by two rings, green carried
// through an interphase, coordination that keeps its cycle, bus priority, and the phase's own
// timing rules (variable minimum, gap reduction, call delay and extension).
#include "simlibs/signalplans/heads/Semafor.h"
#include "simlibs/signalplans/junctions/ActuatedControlNode.h"
#include "simlibs/signalplans/junctions/BusPreemptionNode.h"
#include "simlibs/signalplans/junctions/ControlActuatedRing.h"
#include "simlibs/signalplans/junctions/CtrlBarrier.h"
#include "simlibs/signalplans/plans/CtrlActuatedPhase.h"
#include "simlibs/signalplans/plans/CtrlPlanBuilder.h"
#include "simlibs/signalplans/plans/PlaControl.h"
#include "simlibs/signalplans/plans/SetControlPlan.h"
#include "simlibs/signalplans/tests/ControlTestSupport.h"

#include <algorithm>
#include <cmath>
#include <functional>

class ActuatedControlTest : public ControlTest
{
protected:
    /// An actuated phase of the given groups: minimum 10, passage 3, maximum 40, one detector.
    CtrlPhaseInput actuated(std::vector<unsigned int> groups, int detector, int ring = 1)
    {
        CtrlPhaseInput input = phase(20, groups);
        input.ring = ring;
        input.minDuration = 10;
        input.maxDuration = 40;
        input.passageTime = 3;
        if (detector)
            input.detectors = { { detector, false, 0, 0, 1 } };
        return input;
    }
    /// An actuated junction of the crossing (node 100) with these phases, numbered in their rings.
    CtrlJunctionInput junction(std::vector<CtrlPhaseInput> phases, int barriers = 1)
    {
        CtrlJunctionInput input = crossingJunction(4);
        input.nbBarriers = barriers;
        std::map<int, int> positions;
        for (CtrlPhaseInput& p : phases)
            p.indexInRing = positions[p.ring]++;
        input.phases = QVector<CtrlPhaseInput>(phases.begin(), phases.end());
        return input;
    }
    /// Loads the plan on the given node and starts the control at time 0.
    void start(const CtrlJunctionInput& input, const CtrlNodeInput* node = nullptr, double planOffset = 0)
    {
        const CtrlNodeInput network = node ? *node : crossing();
        ASSERT_EQ(ci->CISetNetwork(QStringLiteral("test"), { network }), 0);
        ci->CICreateSetControlPlan();
        CtrlPlanInput plan = this->plan(QStringLiteral("actuated"), 0, input, planOffset);
        ASSERT_NE(BuildControlPlan(ci->getSetControlPlan(), plan), nullptr);
        fake.now = 0;
        ASSERT_EQ(ci->CIInitControl(0, 0, 0, 1, 1), 0);
    }
    ActuatedControlNode* node()
    {
        return ci->getSetControlPlan()->GetCurrentPlan()->GetActuatedJunction(input.nodeId);
    }
    ControlActuatedRing* ring(int r = 0) { return node()->GetActuatedRing(r); }
    int state(int group) { return ci->CIGetCurrentStateofSignalGroup(input.nodeId, group); }
    /// Steps from..to, setting the detectors' presence first; returns the first step at which the
    /// junction's phase code differs from the one it had before, or -1.
    int runUntilChange(int from, int to, const std::function<void(int)>& detectors)
    {
        const int before = ci->CIGetCurrentPhase(input.nodeId);
        for (int t = from; t <= to; ++t) {
            detectors(t);
            step(t);
            if (ci->CIGetCurrentPhase(input.nodeId) != before)
                return t;
        }
        return -1;
    }

    CtrlJunctionInput input;
};

TEST_F(ActuatedControlTest, GreenEndsAtGapOutWhenTheOtherPhaseCalls)
{
    // Other phase calling, own detector empty: minimum 10, then the passage timer runs 3, 2, 1, 0
    // and the phase gaps out in the step after: green ends at 13 s.
    input = junction({ actuated({ 1 }, 701), actuated({ 2 }, 702) });
    start(input);
    // The phases' detectors are registered with the simulator; East starts stopped.
    EXPECT_EQ(fake.take(), (Calls { "addDetector 701", "addDetector 702", "red 20.1", "redRTOR 20>40" }));
    EXPECT_EQ(ci->CIGetCurrentPhase(100), 1);
    EXPECT_EQ(state(1), Semafor::Green);

    const int end = runUntilChange(0, 60, [&](int) { fake.detectorPresence = { { 702, 1 } }; });
    EXPECT_EQ(end, 13);
    EXPECT_EQ(ci->CIGetCurrentPhase(100), 2);
    // North turns yellow; traffic stops after half the yellow, the head shows red after all of it.
    EXPECT_EQ(state(1), Semafor::Yellow);
    EXPECT_EQ(state(2), Semafor::Green);
    EXPECT_EQ(fake.take(), (Calls { "green 20.1", "greenRTOR 20>40" }));
    step(14);
    EXPECT_TRUE(fake.take().empty());
    step(15);
    EXPECT_EQ(fake.take(),
        (Calls { "red 10.1 [pos -1 type 3 flag 1 len 1.5]", "red 10.2 [pos -1 type 3 flag 1 len 1.5]",
            "redRTOR 10>30", "redRTOR 10>40" }));
    EXPECT_EQ(state(1), Semafor::Yellow);
    step(16);
    EXPECT_EQ(state(1), Semafor::Red);
}

TEST_F(ActuatedControlTest, VehiclesEveryTwoSecondsHoldTheGreenUntilTheMaximum)
{
    // The first conflicting call comes at 5 s; a vehicle every 2 s keeps restoring the gap, so the
    // green lasts until that call + 40 s.
    input = junction({ actuated({ 1 }, 701), actuated({ 2 }, 702) });
    start(input);
    const int end = runUntilChange(0, 100, [&](int t) {
        fake.detectorPresence = { { 701, t % 2 == 0 ? 1 : 0 }, { 702, t >= 5 ? 1 : 0 } };
    });
    EXPECT_EQ(end, 45);
    EXPECT_EQ(ci->CIGetCurrentPhase(100), 2);
}

TEST_F(ActuatedControlTest, MaximumCountsFromTheFirstConflictingCallOfTheGreen)
{
    // Phase 2 takes over at 13 and keeps its own call; phase 1 calls again from 20: 20 + 40 = 60.
    input = junction({ actuated({ 1 }, 701), actuated({ 2 }, 702) });
    start(input);
    auto calls = [&](int t) { fake.detectorPresence = { { 701, t >= 20 ? 1 : 0 }, { 702, 1 } }; };
    EXPECT_EQ(runUntilChange(0, 100, calls), 13);
    EXPECT_EQ(runUntilChange(14, 30, calls), -1);
    EXPECT_DOUBLE_EQ(node()->GetActuatedPhase(2)->GetFirstConflictingCall(), 20);
    EXPECT_DOUBLE_EQ(node()->GetActuatedPhase(2)->GetTime2MaxOut(30), 30);
    EXPECT_EQ(runUntilChange(31, 100, calls), 60);
}

TEST_F(ActuatedControlTest, RestsInRedWithoutCallsAndServesTheSamePhaseAgain)
{
    input = junction({ actuated({ 1 }, 701), actuated({ 2 }, 702) });
    start(input);
    // One vehicle at the start, nothing else: the phase gaps out at 13 with nothing to serve.
    for (int t = 0; t <= 19; ++t) {
        fake.detectorPresence = { { 701, t <= 2 ? 1 : 0 } };
        step(t);
        EXPECT_EQ(ring()->IsRestInRedActive(), t >= 13) << "t = " << t;
    }
    EXPECT_EQ(state(1), Semafor::Red);
    EXPECT_EQ(ci->CIGetCurrentPhase(100), 1);
    fake.take();
    // A new call on the phase it rested after brings its green back at once.
    fake.detectorPresence = { { 701, 1 } };
    step(20);
    EXPECT_FALSE(ring()->IsRestInRedActive());
    EXPECT_EQ(state(1), Semafor::Green);
    EXPECT_EQ(fake.take(), (Calls { "green 10.1", "green 10.2", "greenRTOR 10>30", "greenRTOR 10>40" }));
    EXPECT_DOUBLE_EQ(node()->GetPhase(1)->GetTimeIniPhase(), 20);
}

TEST_F(ActuatedControlTest, HoldKeepsTheGreenWithoutCalls)
{
    CtrlPhaseInput held = actuated({ 1 }, 701);
    held.hold = true;
    input = junction({ held, actuated({ 2 }, 702) });
    start(input);
    EXPECT_EQ(runUntilChange(0, 120, [&](int) { fake.detectorPresence.clear(); }), -1);
    EXPECT_FALSE(ring()->IsRestInRedActive());
    EXPECT_EQ(state(1), Semafor::Green);
    // Once the other phase calls the held green gaps out.
    EXPECT_EQ(runUntilChange(121, 200, [&](int) { fake.detectorPresence = { { 702, 1 } }; }), 121);
}

TEST_F(ActuatedControlTest, MinimumRecallsServeAControllerWithoutDetectors)
{
    // Each green: minimum 10, then the gap runs out 3 s later.
    CtrlPhaseInput first = actuated({ 1 }, 0);
    CtrlPhaseInput second = actuated({ 2 }, 0);
    first.recall = second.recall = 1;
    input = junction({ first, second });
    start(input);
    std::vector<int> changes;
    for (int t = 0; t <= 60; ++t) {
        const int before = ci->CIGetCurrentPhase(100);
        step(t);
        if (ci->CIGetCurrentPhase(100) != before)
            changes.push_back(t);
    }
    EXPECT_EQ(changes, (std::vector<int> { 13, 26, 39, 52 }));
    EXPECT_EQ(ci->CIGetCodeError(), 0);
    EXPECT_EQ(ci->CIGetCodeWarning(), 0);
}

TEST_F(ActuatedControlTest, WithoutDetectorsOrRecallsTheJunctionRestsInRed)
{
    input = junction({ actuated({ 1 }, 0), actuated({ 2 }, 0) });
    start(input);
    for (int t = 0; t <= 100; ++t)
        step(t);
    EXPECT_TRUE(ring()->IsRestInRedActive());
    EXPECT_EQ(state(1), Semafor::Red);
    EXPECT_EQ(state(2), Semafor::Red);
    EXPECT_EQ(fake.standingStops(), 3); // both lanes of North, East's lane
}

TEST_F(ActuatedControlTest, MaximumRecallRunsToTheMaximumOnlyAgainstACall)
{
    CtrlPhaseInput first = actuated({ 1 }, 701);
    first.recall = 2;
    input = junction({ first, actuated({ 2 }, 702) });
    start(input);
    // Its detector is never read; with no conflicting call it never ends.
    EXPECT_EQ(runUntilChange(0, 80, [&](int) { fake.detectorPresence.clear(); }), -1);
    EXPECT_EQ(runUntilChange(81, 200, [&](int) { fake.detectorPresence = { { 702, 1 } }; }), 121);
}

namespace {

// A node with four signals, one turning each: arc 10 k to arc 90 + k on lane 1.
CtrlNodeInput fourApproaches(FakeSimulator& fake)
{
    CtrlNodeInput node;
    node.id = 100;
    for (int k = 1; k <= 4; ++k) {
        CtrlTurningInput turning = fake.turning(10 * k, 90 + k, 1, 1, 100);
        turning.signalCount = 1;
        node.turnings.append(turning);
        CtrlSignalInput signal;
        signal.id = static_cast<unsigned int>(600 + k);
        signal.name = QStringLiteral("S%1").arg(k);
        signal.turnings = { turning };
        node.nodeSignals.append(signal);
    }
    return node;
}

} // namespace

TEST_F(ActuatedControlTest, TwoRingsCrossTheBarrierTogether)
{
    // Ring 1: A (barrier 1), B (barrier 2); ring 2: C (barrier 1), D (barrier 2). Minimum 5,
    // passage 2. A's own detector is empty, C is called until 10; B and D call throughout.
    auto make = [&](unsigned int group, int detector, int ringNumber, int barrier) {
        CtrlPhaseInput p = actuated({ group }, detector, ringNumber);
        p.minDuration = 5;
        p.passageTime = 2;
        p.barrier = barrier;
        return p;
    };
    input = junction({ make(1, 801, 1, 1), make(2, 802, 1, 2), make(3, 803, 2, 1), make(4, 804, 2, 2) }, 2);
    const CtrlNodeInput network = fourApproaches(fake);
    start(input, &network);
    ASSERT_EQ(node()->GetNbRings(), 2);
    ASSERT_EQ(node()->GetNbBarriers(), 2);
    EXPECT_EQ(ci->CIGetCurrentPhase(100), 11);
    EXPECT_EQ(node()->GetIdCurrentBarrier(), 1);
    for (int t = 0; t <= 12; ++t) {
        fake.detectorPresence = { { 802, 1 }, { 803, t < 10 ? 1 : 0 }, { 804, 1 } };
        step(t);
        // A gaps out at 7 but waits in red for C, which gaps out at 12: both enter barrier 2 then.
        EXPECT_EQ(ring(0)->IsRestInRedActive(), t >= 7 && t < 12) << "t = " << t;
        EXPECT_EQ(ci->CIGetCurrentPhase(100), t < 12 ? 11 : 22) << "t = " << t;
        EXPECT_EQ(node()->GetIdCurrentBarrier(), t < 12 ? 1 : 2) << "t = " << t;
    }
    EXPECT_EQ(state(1), Semafor::Red);
    EXPECT_EQ(state(3), Semafor::Yellow);
    EXPECT_EQ(state(2), Semafor::Green);
    EXPECT_EQ(state(4), Semafor::Green);
    // Both start with the common start time of the barrier.
    EXPECT_DOUBLE_EQ(node()->GetPhase(2)->GetTimeIniPhase(), 12);
    EXPECT_DOUBLE_EQ(node()->GetPhase(4)->GetTimeIniPhase(), 12);
}

TEST_F(ActuatedControlTest, GreenCarriedThroughTheInterphase)
{
    // Phase 1 shows both groups, an interphase of 3 s, phase 3 shows East only: East stays green
    // without a reaction while North goes through yellow.
    CtrlPhaseInput interphase = phase(3, {}, true);
    input = junction({ actuated({ 1, 2 }, 701), interphase, actuated({ 2 }, 702) });
    start(input);
    fake.take();
    std::vector<int> eastStates;
    for (int t = 0; t <= 20; ++t) {
        fake.detectorPresence = { { 702, 1 } };
        step(t);
        eastStates.push_back(state(2));
        if (t == 13) {
            EXPECT_EQ(ring()->GetIndexCurrentPhase(), 1); // the interphase
            EXPECT_EQ(ring()->GetIndexForcedPhase(), 2);
            EXPECT_EQ(state(1), Semafor::Yellow);
        }
    }
    EXPECT_EQ(ci->CIGetCurrentPhase(100), 3);
    EXPECT_TRUE(std::all_of(eastStates.begin(), eastStates.end(), [](int s) { return s == Semafor::Green; }));
    for (const std::string& call : fake.take())
        EXPECT_EQ(call.find("20.1"), std::string::npos) << call;
    EXPECT_EQ(state(1), Semafor::Red);
}

TEST_F(ActuatedControlTest, CoordinatedRingKeepsItsCycle)
{
    // Phase 1 coordinated, 40 s; phase 2 of 20 s forced off 20 s into the cycle, permissive at its
    // start. A junction offset of 10 s puts every end of the coordinated phase at 10 + 60 k, whether
    // phase 2 runs to its force-off or gaps out early.
    CtrlPhaseInput coordinated = actuated({ 1 }, 0);
    coordinated.recall = 3;
    coordinated.duration = 40;
    CtrlPhaseInput side = actuated({ 2 }, 702);
    side.minDuration = 4;
    side.passageTime = 2;
    side.forceOff = 20;
    side.permissiveFrom = 0;
    side.permissiveTo = 5;
    input = junction({ coordinated, side });
    input.offset = 10;
    start(input);
    ControlRing* r = node()->GetRing(0);
    ASSERT_TRUE(r->IsCoordinated());
    EXPECT_DOUBLE_EQ(r->GetCycleDuration(), 60);
    EXPECT_DOUBLE_EQ(r->GetCurrentTimeInCycle(), 50); // 30 s into the coordinated phase
    std::vector<int> coordinatedEnds;
    std::vector<int> sideEnds;
    for (int t = 0; t <= 250; ++t) {
        // The side street calls all the time in the first cycles, at the yield points later.
        fake.detectorPresence = { { 702, t <= 130 || t == 190 || t == 250 ? 1 : 0 } };
        const int before = ci->CIGetCurrentPhase(100);
        step(t);
        const int after = ci->CIGetCurrentPhase(100);
        if (before == 1 && after == 2)
            coordinatedEnds.push_back(t);
        if (before == 2 && after == 1)
            sideEnds.push_back(t);
    }
    EXPECT_EQ(coordinatedEnds, (std::vector<int> { 10, 70, 130, 190, 250 }));
    // Forced off 20 s into the cycle while it is called; gapped out after its minimum otherwise.
    EXPECT_EQ(sideEnds, (std::vector<int> { 30, 90, 136, 196 }));
}

TEST_F(ActuatedControlTest, BusPriorityJumpsToTheDwellPhase)
{
    // A bus of line 7 at request detector 901 asks for phase 2 (type 0, no delay); the end
    // detector 902 ends the request. Minimum dwell 5, maximum dwell 30, reserve 20.
    input = junction({ actuated({ 1 }, 701), actuated({ 2 }, 702) });
    CtrlBusPreemptionInput bus;
    bus.dwellPhases = { { 1, 1 } };
    bus.ptLines = { 7 };
    bus.requestDetectors = { 901 };
    bus.endDetectors = { 902 };
    bus.minDwellGreen = 5;
    bus.maxDwellGreen = 30;
    bus.reserveTime = 20;
    input.busPreemptions = { bus };
    start(input);
    BusPreemptionNode* priority = ci->CIGetBusPreemptionNode(0, 100);
    ASSERT_NE(priority, nullptr);
    EXPECT_TRUE(ci->CIIsBusPreemptionNodeEnabled(100));
    // North keeps being called; the bus arrives at 2: North ends at its minimum, then phase 2 dwells.
    auto run = [&](int t) {
        fake.detectorPresence = { { 701, 1 } };
        fake.equippedLines.clear();
        if (t == 2)
            fake.equippedLines[901] = { 7, 3 };
        if (t == 20)
            fake.equippedLines[902] = { 7 };
    };
    EXPECT_EQ(runUntilChange(0, 100, run), 10);
    EXPECT_EQ(priority->GetCurrentPriorityServed(), 0);
    EXPECT_TRUE(ring()->GetPTPriorityRequest());
    EXPECT_FALSE(ring()->GetPending2ServeDwellPhase());
    // The bus leaves at 20: the request ends and phase 2 gaps out against North's call 3 s later.
    EXPECT_EQ(runUntilChange(11, 100, run), 23);
    EXPECT_FALSE(ring()->GetPTPriorityRequest());
    EXPECT_DOUBLE_EQ(priority->GetTime2EndReservedTime(23), 17);
}

TEST_F(ActuatedControlTest, OutsideChangesAndQueriesWithTheirCodes)
{
    CtrlPhaseInput interphase = phase(3, {}, true);
    input = junction({ actuated({ 1 }, 701), interphase, actuated({ 2 }, 702) });
    start(input);
    EXPECT_EQ(ci->CIGetCurrentNumberPhases(100), 3);
    EXPECT_EQ(ci->CIGetNbRingsJunction(0, 100), 1);
    EXPECT_EQ(ci->CIGetNbBarriersJunction(0, 100), 1);
    EXPECT_NE(ci->CIGetActuatedJunction(0, 100), nullptr);
    EXPECT_NE(ci->CIGetActuatedPhaseofJunction(0, 100, 1), nullptr);
    EXPECT_EQ(ci->CIGetActuatedPhaseofJunction(0, 100, 2), nullptr); // an interphase
    EXPECT_EQ(ci->CIGetCodeWarning(), 0);
    EXPECT_EQ(ci->CIGetActuatedPhaseofJunction(0, 100, 4), nullptr);
    EXPECT_EQ(ci->CIGetCodeWarning(), -2005);
    EXPECT_NE(ci->CIGetPhaseofJunction(0, 100, 2), nullptr);
    double minimum = 0, duration = 0, maximum = 0;
    EXPECT_EQ(ci->CIGetDurationsPhaseofJunction(0, 100, 1, &minimum, &duration, &maximum), 0);
    EXPECT_DOUBLE_EQ(minimum, 10);
    EXPECT_DOUBLE_EQ(maximum, 40);
    EXPECT_EQ(ci->CIGetDurationsPhaseofJunction(0, 100, 0, &minimum, &duration, &maximum), -2005);
    EXPECT_EQ(ci->CIGetSignalGroupPhaseofJunction(0, 100, 3, 0), 2);
    EXPECT_EQ(ci->CIGetSignalGroupPhaseofJunction(0, 100, 3, 1), -2022);
    EXPECT_EQ(ci->CIChangeTimingPhase(100, 9, 30, 0), -2005);
    // An actuated junction may be driven from outside.
    EXPECT_EQ(ci->CIDisableEvents(100), 0);
    EXPECT_EQ(ci->CIChangeSignalGroupState(100, 2, Semafor::Green, 0, 5, 0, 0), 0);
    EXPECT_EQ(state(2), Semafor::Green);
    fake.detectorPresence = { { 702, 1 } };
    for (int t = 0; t <= 30; ++t)
        step(t);
    EXPECT_EQ(ci->CIGetCurrentPhase(100), 1); // its own timing is off
    EXPECT_EQ(ci->CIEnableEvents(100), 0);
}

TEST(ActuatedBarrierTest, PhaseIndexesWithinABarrier)
{
    const CtrlBarrier barrier(2, 4);
    const struct
    {
        int index;
        bool included;
    } cases[] = { { 1, false }, { 2, true }, { 3, true }, { 4, true }, { 5, false } };
    for (const auto& c : cases)
        EXPECT_EQ(barrier.HasIndexPhaseIncluded(c.index), c.included) << c.index;
    const LocalitzadorPhase where(1, 3);
    EXPECT_EQ(where.GetIndexRing(), 1);
    EXPECT_EQ(where.GetPositionInRing(), 3);
}

// --- the phase's own timing

class ActuatedPhaseTest : public ControlTest
{
protected:
    CtrlPhaseInput kernelPhase()
    {
        CtrlPhaseInput input;
        input.minDuration = 10;
        input.maxDuration = 40;
        input.duration = 20;
        input.passageTime = 3;
        input.junctionYellowTime = 3;
        return input;
    }
};

TEST_F(ActuatedPhaseTest, MinimumGreenLengthensWithTheCallsCountedBeforeIt)
{
    const struct
    {
        double secondsActuation;
        double maximumInitial;
        int counted;
        double minimum;
    } cases[] = {
        { 2, 16, 0, 10 }, { 2, 16, 2, 14 }, { 2, 16, 5, 16 }, { 0, 16, 5, 10 }, { 2, 8, 2, 10 },
    };
    for (const auto& c : cases) {
        CtrlPhaseInput input = kernelPhase();
        input.secondsActuation = c.secondsActuation;
        input.maximumInitial = c.maximumInitial;
        CtrlActuatedPhase phase(input, nullptr, 1, false);
        phase.SetControl(input, 2);
        phase.SetPendingDetected(c.counted);
        phase.ActivatedAt(0, true);
        EXPECT_DOUBLE_EQ(phase.GetCurrentMinDuration(), c.minimum) << c.counted << " calls";
        EXPECT_EQ(phase.GetPendingDetected(), 0);
    }
}

TEST_F(ActuatedPhaseTest, GapReductionAfterTheFirstConflictingCall)
{
    CtrlPhaseInput input = kernelPhase();
    input.passageTime = 4;
    input.usingGapReduction = true;
    input.minimumGap = 2;
    input.timeBeforeReduce = 5;
    input.timeToReduce = 10;
    CtrlActuatedPhase phase(input, nullptr, 1, false);
    phase.SetControl(input, 2);
    phase.ActivatedAt(0, true);
    phase.SettingFirstConflictingCall(0, true, false);
    std::vector<double> allowed;
    for (int t = 1; t <= 16; ++t) {
        phase.EvaluateGap(t, 1);
        allowed.push_back(std::round(phase.GetGapAllowed() * 10) / 10);
    }
    // Unchanged for 5 s, then 0.2 s less per step down to the minimum gap, where it stays.
    EXPECT_EQ(allowed, (std::vector<double> { 4, 4, 4, 4, 3.8, 3.6, 3.4, 3.2, 3, 2.8, 2.6, 2.4, 2.2, 2, 2, 2 }));
    EXPECT_NEAR(phase.GetCurrentGap(), 2, 1e-9); // the running gap shrank by the same amounts
}

TEST_F(ActuatedPhaseTest, DetectorCallDelayExtensionAndLockingCount)
{
    ASSERT_EQ(ci->CISetNetwork(QStringLiteral("test"), { crossing() }), 0);
    CtrlPhaseInput input = kernelPhase();
    input.detectors = { { 71, true, 2, 0, 2 }, { 72, false, 0, 3, 1 } };
    CtrlActuatedPhase phase(input, nullptr, 1, false);
    phase.SetControl(input, 2);
    EXPECT_EQ(fake.take(), (Calls { "addDetector 71", "addDetector 72" }));
    DetectorActuated* delayed = phase.GetDetector(0);
    DetectorActuated* extended = phase.GetDetector(1);

    // A locking detector on 2 lanes with a count of 3 counts 2, 2 s after it was measured.
    fake.detectorPresence = { { 71, 1 } };
    fake.detectorCounts = { { 71, 3 } };
    delayed->Detection(10, 1);
    EXPECT_FALSE(delayed->GetPresence(10));
    EXPECT_EQ(delayed->GetCount(11), 0);
    EXPECT_TRUE(delayed->GetPresence(12));
    EXPECT_EQ(delayed->GetCount(12), 2);

    // A presence extended by 3 s lasts while its measure stays; the detector never counts.
    fake.detectorPresence = { { 72, 1 } };
    fake.detectorCounts = { { 72, 5 } };
    extended->Detection(20, 1);
    EXPECT_EQ(extended->GetCount(20), 0);
    fake.detectorPresence.clear();
    for (int t = 21; t <= 25; ++t) {
        extended->Detection(t, 1);
        EXPECT_EQ(extended->GetPresence(t), t <= 24) << "t = " << t;
    }
}
