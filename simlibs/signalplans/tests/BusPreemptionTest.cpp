// Bus pre-emption step by step: requests counted between the request and end detectors, the delay
// before a request is served, the inhibit period, the reserve after a served request, the choice
// between two requests by the rings' distance to their dwell phases, and the set-up warning.
#include "simlibs/signalplans/junctions/ActuatedControlNode.h"
#include "simlibs/signalplans/junctions/BusPreemptionNode.h"
#include "simlibs/signalplans/plans/CtrlPlanBuilder.h"
#include "simlibs/signalplans/plans/PlaControl.h"
#include "simlibs/signalplans/plans/SetControlPlan.h"
#include "simlibs/signalplans/tests/ControlTestSupport.h"

namespace {

// Line 7 asks at detector 901 and leaves at 902; line 8 asks at 903 and leaves at 904.
CtrlBusPreemptionInput preemption(int line, int request, int end, double delay, double inhibit, int dwell)
{
    CtrlBusPreemptionInput input;
    input.dwellPhases = { { 1, dwell } };
    input.ptLines = { line };
    input.requestDetectors = { request };
    input.endDetectors = { end };
    input.delayTime = delay;
    input.inhibitTime = inhibit;
    input.minDwellGreen = 5;
    input.maxDwellGreen = 30;
    input.reserveTime = 20;
    input.type = 0;
    return input;
}

} // namespace

class BusPreemptionTest : public ControlTest
{
protected:
    void SetUp() override
    {
        ControlTest::SetUp();
        ASSERT_EQ(ci->CISetNetwork(QStringLiteral("test"), { crossing() }), 0);
        junction = crossingJunction(4);
    }
    /// One step of the node at time t with these buses seen at the detectors.
    void detect(BusPreemptionNode& node, double t, std::map<int, std::vector<int>> seen, ControlNode* control = nullptr)
    {
        fake.equippedLines = std::move(seen);
        node.Detection(t, 1, control);
    }

    CtrlJunctionInput junction;
};

TEST_F(BusPreemptionTest, DelayInhibitServiceEndAndReserve)
{
    BusPreemptionNode node;
    node.SetControl(junction, { preemption(7, 901, 902, 5, 3, 1), preemption(8, 903, 904, 0, 0, 2) });
    EXPECT_EQ(fake.take(), (Calls { "addDetector 901", "addDetector 902", "addDetector 903", "addDetector 904" }));
    node.ResetDetection();
    struct Row
    {
        double time;
        std::map<int, std::vector<int>> seen;
        int served;
        bool started;
        bool ended;
        bool inhibit;
    };
    const Row rows[] = {
        { 9, {}, -1, false, false, false },
        { 10, { { 901, { 7, 3 } } }, -1, false, false, true }, // line 3 asks nothing of this junction
        { 12, {}, -1, false, false, true },
        { 13, {}, -1, false, false, false }, // the inhibit time has passed
        { 14, {}, -1, false, false, false },
        { 15, {}, 0, true, false, false }, // the delay has passed
        { 16, {}, 0, false, false, false },
        { 40, { { 902, { 7 } } }, -1, false, true, false }, // the bus has left: reserve until 60
        { 45, { { 903, { 8 } } }, -1, false, false, false }, // no service and no inhibit in the reserve
        { 59, {}, -1, false, false, false },
        { 60, {}, 1, true, false, false },
    };
    for (const Row& row : rows) {
        detect(node, row.time, row.seen);
        EXPECT_EQ(node.GetCurrentPriorityServed(), row.served) << "t = " << row.time;
        EXPECT_EQ(node.HihaNewPriorityRequest(row.time), row.started) << "t = " << row.time;
        EXPECT_EQ(node.IsFinishPriorityRequest(row.time), row.ended) << "t = " << row.time;
        EXPECT_EQ(node.HiHaInhibitActuations(), row.inhibit) << "t = " << row.time;
        std::vector<int> pending;
        node.GetIndexAllPriorityRequest(pending, row.time);
        if (row.time == 45)
            EXPECT_TRUE(pending.empty());
        if (row.time == 60)
            EXPECT_EQ(pending, std::vector<int> { 1 });
    }
    EXPECT_DOUBLE_EQ(node.GetBusPreemption(0).GetTime2EndDelay(60), 0);
    EXPECT_EQ(node.GetIndexDWellPhaseofPriorityRequest(0), 2);
    EXPECT_DOUBLE_EQ(node.GetMaxDwellGreenTimeofPriorityRequest(), 30);
    EXPECT_EQ(node.GetTypeofPriorityRequest(), 0);
}

TEST_F(BusPreemptionTest, CountsBusesBetweenTheDetectors)
{
    const struct
    {
        std::vector<std::pair<double, std::map<int, std::vector<int>>>> steps;
        int requests;
        double firstRequest;
    } cases[] = {
        // Two buses: pending until both have passed an end detector.
        { { { 10, { { 901, { 7, 7 } } } }, { 20, { { 902, { 7 } } } } }, 1, 10 },
        { { { 10, { { 901, { 7, 7 } } } }, { 20, { { 902, { 7 } } } }, { 25, { { 902, { 7 } } } } }, 0, -1 },
        // An end without a request never leaves a negative count.
        { { { 10, { { 902, { 7 } } } } }, 0, -1 },
        { { { 10, { { 902, { 7 } } } }, { 11, { { 901, { 7 } } } } }, 1, 11 },
    };
    for (const auto& c : cases) {
        BusPreemptionNode node;
        node.SetControl(junction, { preemption(7, 901, 902, 5, 3, 1) });
        for (const auto& seen : c.steps)
            detect(node, seen.first, seen.second);
        EXPECT_EQ(node.GetBusPreemption(0).GetNbRequests(), c.requests);
        EXPECT_DOUBLE_EQ(node.GetBusPreemption(0).GetFirstRequest(), c.firstRequest);
    }
}

TEST_F(BusPreemptionTest, TheRequestWhoseDwellPhaseIsNearestIsServed)
{
    // Ring 1 stands at its first phase. A's dwell phase is one phase ahead, B's is the current one:
    // B is served although A comes first; on equal distances the first wins.
    CtrlPhaseInput first = phase(20, { 1 });
    CtrlPhaseInput second = phase(20, { 2 });
    second.indexInRing = 1;
    junction.phases = { first, second };
    for (CtrlPhaseInput& p : junction.phases) {
        p.minDuration = 10;
        p.maxDuration = 40;
        p.passageTime = 3;
    }
    const struct
    {
        int dwellA;
        int dwellB;
        int served;
    } cases[] = { { 1, 0, 1 }, { 0, 1, 0 }, { 1, 1, 0 } };
    for (const auto& c : cases) {
        junction.busPreemptions = { preemption(7, 901, 902, 0, 0, c.dwellA), preemption(8, 903, 904, 0, 0, c.dwellB) };
        ci->CICreateSetControlPlan();
        ASSERT_NE(BuildControlPlan(ci->getSetControlPlan(), plan(QStringLiteral("p"), 0, junction)), nullptr);
        ASSERT_EQ(ci->CIInitControl(0, 0, 0, 1, 1), 0);
        ActuatedControlNode* control = ci->getSetControlPlan()->GetCurrentPlan()->GetActuatedJunction(100);
        BusPreemptionNode* node = control->GetBusPreemptionNode();
        ASSERT_NE(node, nullptr);
        detect(*node, 5, { { 901, { 7 } }, { 903, { 8 } } }, control);
        EXPECT_EQ(node->GetCurrentPriorityServed(), c.served) << c.dwellA << " " << c.dwellB;
        ci->CIUnLoadControl();
    }
}

TEST_F(BusPreemptionTest, MaxOutEndsTheRequestAndTwoDwellPhasesInARingWarn)
{
    CtrlBusPreemptionInput twice = preemption(7, 901, 902, 0, 0, 1);
    twice.dwellPhases.append({ 1, 0 });
    twice.dwellPhases.append({ 3, 0 }); // a ring the junction has not: ignored
    BusPreemptionNode node;
    node.SetControl(junction, { twice });
    EXPECT_EQ(ci->CIGetCodeWarning(), -2020);
    EXPECT_EQ(ci->CIGetMessage(), QStringLiteral("WARNING - In ring 1 of junction 100 has more than one dwell phase"));
    EXPECT_EQ(node.GetBusPreemption(0).GetIndexDWellPhase(0), 1); // the first stays

    detect(node, 10, { { 901, { 7 } } });
    EXPECT_EQ(node.GetCurrentPriorityServed(), 0);
    // Every ring's dwell phase maxed out: reserve from now, the request is forgotten, the bus still counts.
    node.FinishPriorityRequestbyMaxOUT(50);
    EXPECT_DOUBLE_EQ(node.GetTime2EndReservedTime(50), 20);
    EXPECT_FALSE(node.GetBusPreemption(0).HasRequest());
    EXPECT_EQ(node.GetBusPreemption(0).GetNbRequests(), 1);
    detect(node, 51, {});
    EXPECT_TRUE(node.IsFinishPriorityRequest(51));
    EXPECT_DOUBLE_EQ(node.GetTime2EndReservedTime(51), 20); // the reserve starts again from this step
    // Only a further bus at a request detector asks again.
    detect(node, 80, { { 901, { 7 } } });
    EXPECT_EQ(node.GetCurrentPriorityServed(), 0);
}
