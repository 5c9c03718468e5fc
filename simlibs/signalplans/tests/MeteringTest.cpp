// Ramp meterings run by the fake simulator through the facade, with hand-worked numbers: the green
// cycle with its yellow and offsets, the flow metering's cycle and early red, the ALINEA law, the
// delay metering's held vehicles; refused timings and intervals; nothing hangs or writes NaN.
#include "simlibs/signalplans/heads/Semafor.h"
#include "simlibs/signalplans/meterings/CtrlMetDelay.h"
#include "simlibs/signalplans/meterings/CtrlMetFlujoAlinea.h"
#include "simlibs/signalplans/meterings/CtrlMetVerde.h"
#include "simlibs/signalplans/network/CtrlNetwork.h"
#include "simlibs/signalplans/plans/CtrlPlanBuilder.h"
#include "simlibs/signalplans/plans/PlaControl.h"
#include "simlibs/signalplans/plans/SetControlPlan.h"
#include "simlibs/signalplans/tests/ControlTestSupport.h"

#include <cmath>

namespace {

const int meteringId = 7;

// A metering of the kernel kind (0 green, 1 flow, 2 delay, 3 ALINEA), 4 m long, platoon 3.
CtrlMeteringInput kernelMetering(int kind)
{
    CtrlMeteringInput metering;
    metering.id = meteringId;
    metering.name = QStringLiteral("Ramp");
    metering.type = kind;
    metering.vehFlow = 3;
    metering.length = 4;
    metering.rampDetectors = { 61 };
    metering.downstreamDetectors = { 62, 63 };
    return metering;
}

CtrlMeteringControlInput greenControl(int type = 3)
{
    CtrlMeteringControlInput control;
    control.kind = CtrlMeteringControlInput::Green;
    control.type = type;
    control.green = 20;
    control.minGreen = 10;
    control.maxGreen = 30;
    control.cycle = 60;
    control.yellowTime = 3;
    control.redPercentageInYellowTime = 50;
    return control;
}

CtrlMeteringControlInput flowControl(CtrlMeteringControlInput::Kind kind = CtrlMeteringControlInput::Flow)
{
    CtrlMeteringControlInput control;
    control.kind = kind;
    control.type = 3;
    control.flow = 720;
    control.minFlow = 100;
    control.maxFlow = 1500;
    control.kr = 70;
    control.desiredOccupancy = 20;
    control.calculationInterval = 60;
    return control;
}

} // namespace

class MeteringTest : public ControlTest
{
protected:
    /// The metering stands at 150 m on arc 50, whose lanes run from 0 to 200 m. The plan holds only
    /// its control; the control starts at time 0 with that time of day.
    void start(const CtrlMeteringInput& metering, const CtrlMeteringControlInput& control, int lanes = 2,
        double timeOfDay = 0)
    {
        fake.laneRanges[50] = std::make_tuple(1, lanes, 1, lanes);
        for (int lane = 1; lane <= lanes; ++lane)
            fake.entityDistances[{ 50, lane }] = { 0, 200 };
        ASSERT_EQ(ci->CISetNetwork(QStringLiteral("test"), { crossing() }), 0);
        ci->getNetwork()->addMetering(metering, 50, 150.0);
        ci->CICreateSetControlPlan();
        CtrlPlanInput plan;
        plan.name = QStringLiteral("ramp");
        plan.duration = 86400;
        plan.meterings.insert(metering.id, control);
        ASSERT_NE(BuildControlPlan(ci->getSetControlPlan(), plan), nullptr);
        setUpWarning = ci->CIGetCodeWarning();
        fake.take();
        fake.now = 0;
        ASSERT_EQ(ci->CIInitControl(0, timeOfDay, 0, 1, 1), 0);
    }
    CtrlMetering* control() { return ci->getSetControlPlan()->GetCurrentPlan()->GetControlMetering(meteringId); }
    int state(int lane = 0) { return ci->CIGetCurrentStateofMetering(meteringId, lane); }
    double end(int lane = 0) { return ci->CIGetEndTimeCurrentStateMetering(meteringId, lane); }

    int setUpWarning = 0;
};

TEST_F(MeteringTest, GreenTimeCycleWithItsYellow)
{
    // Green 20 of a 60 s cycle from 0; at 20 yellow for 3 s, red for the traffic after half of it.
    start(kernelMetering(0), greenControl());
    EXPECT_EQ(ci->CIGetTypeControlofMetering(0, meteringId), 2);
    EXPECT_EQ(state(), Semafor::Green);
    EXPECT_DOUBLE_EQ(end(), 20);
    EXPECT_TRUE(fake.take().empty()); // a green start sends nothing
    // A head's reaction places stops of the heads' length (1.5); a start places the metering's own.
    const Calls red
        = { "red 50.1 [pos 150 type 1 flag 1 len 1.5]", "red 50.2 [pos 150 type 1 flag 1 len 1.5]" };
    const std::map<int, std::pair<int, Calls>> changes = {
        { 20, { Semafor::Yellow, {} } },
        { 22, { Semafor::Yellow, red } },
        { 23, { Semafor::Red, {} } },
        { 60, { Semafor::Green, {} } },
        { 61, { Semafor::Green, { "green 50.1", "green 50.2" } } },
        { 80, { Semafor::Yellow, {} } },
    };
    int expected = Semafor::Green;
    for (int t = 0; t <= 80; ++t) {
        step(t);
        auto change = changes.find(t);
        if (change != changes.end())
            expected = change->second.first;
        EXPECT_EQ(fake.take(), change != changes.end() ? change->second.second : Calls()) << "t = " << t;
        EXPECT_EQ(state(), expected) << "t = " << t;
    }
    EXPECT_DOUBLE_EQ(ci->CIGetStartingTimeCurrentStateMetering(meteringId), 80);
    EXPECT_DOUBLE_EQ(end(), 120);
}

TEST_F(MeteringTest, AShortRedTakesAShorterYellowAndAFlashingGreen)
{
    // Green 58 of 60 with a yellow of 3: the red of 2 s cannot hold it, the yellow becomes 2 - 1 s.
    CtrlMeteringControlInput control = greenControl();
    control.green = 58;
    control.flashInGreen = true;
    start(kernelMetering(0), control);
    EXPECT_EQ(state(), Semafor::FlashingGreen);
    for (int t = 0; t <= 58; ++t)
        step(t);
    EXPECT_EQ(state(), Semafor::Yellow);
    double p[6] = {};
    ci->CIGetTimeofMetVerde(0, meteringId, &p[0], &p[1], &p[2], &p[3], &p[4], &p[5]);
    EXPECT_DOUBLE_EQ(p[5], 1);
    step(59);
    EXPECT_EQ(state(), Semafor::Red);
    step(60);
    EXPECT_EQ(state(), Semafor::FlashingGreen);
}

TEST_F(MeteringTest, GreenTimeStartFromTheOffsets)
{
    const struct
    {
        double offset;
        double timeOfDay;
        int state;
        double start;
        double end;
    } cases[] = {
        { 0, 0, Semafor::Green, 0, 20 },
        { 30, 0, Semafor::Red, -10, 30 }, // a green begins in 30 s: red since 10 s ago
        { 0, 25, Semafor::Red, -5, 35 }, // a green began 25 s ago: red since 5 s ago
        { 0, 3625, Semafor::Red, -5, 35 }, // whole cycles make no difference
    };
    for (const auto& c : cases) {
        CtrlMeteringControlInput control = greenControl();
        control.offset = c.offset;
        start(kernelMetering(0), control, 2, c.timeOfDay);
        EXPECT_EQ(state(), c.state) << c.offset << " " << c.timeOfDay;
        EXPECT_DOUBLE_EQ(ci->CIGetStartingTimeCurrentStateMetering(meteringId), c.start) << c.timeOfDay;
        EXPECT_DOUBLE_EQ(end(), c.end) << c.timeOfDay;
        // A red start closes the lanes at once.
        const Calls closed = { "red 50.1 [pos 150 type 1 flag 0 len 2]", "red 50.2 [pos 150 type 1 flag 0 len 2]" };
        EXPECT_EQ(fake.take(), c.state == Semafor::Red ? closed : Calls());
        CInterface::deleteCInterface();
        ci = CInterface::createCInterface();
        fake.install(ci);
        ci->SetChangeSGbyEntity(true);
    }
}

TEST_F(MeteringTest, ImpossibleGreenTimingsAreRefusedAndChangeNothing)
{
    start(kernelMetering(0), greenControl());
    const struct
    {
        double green;
        double cycle;
        int result;
    } cases[] = { { 0, 0, -2017 }, { 10, -5, -2017 }, { 61, 60, -2017 }, { -1, 60, -2017 }, { NAN, 60, -2017 },
        { 0, 50, 0 } };
    for (const auto& c : cases) {
        double before[6];
        ci->CIGetTimeofMetVerde(0, meteringId, &before[0], &before[1], &before[2], &before[3], &before[4], &before[5]);
        EXPECT_EQ(ci->CIChangeTimeofMetVerde(0, meteringId, 0, 0, 0, 0, 30, c.green, 5, c.cycle, 0, 3), c.result)
            << c.green << " of " << c.cycle;
        double after[6];
        ci->CIGetTimeofMetVerde(0, meteringId, &after[0], &after[1], &after[2], &after[3], &after[4], &after[5]);
        if (c.result == 0) {
            EXPECT_DOUBLE_EQ(after[1], c.green);
            EXPECT_DOUBLE_EQ(after[3], c.cycle);
        } else {
            for (int i = 0; i < 6; ++i)
                EXPECT_DOUBLE_EQ(after[i], before[i]) << i;
        }
    }
    EXPECT_EQ(ci->CIChangeTimeofMetVerde(0, meteringId, 0, 0, 0, 0, 30, 0, 5, 0, 0, 3), -2017);
    EXPECT_EQ(ci->CIGetCodeWarning(), -2017);
    EXPECT_EQ(ci->CIGetMessage(),
        QStringLiteral("WARNING - The metering 7 has a cycle of zero seconds, it will be considered as uncontrolled"));
}

TEST_F(MeteringTest, AGreenOfZeroWhileYellowStillMovesOn)
{
    // Green 0 in a cycle of 2 s with a yellow of 3 s: the state's end comes while the head is still
    // yellow. Every event moves the end at least one step on, so each step ends.
    start(kernelMetering(0), greenControl());
    ASSERT_EQ(ci->CIChangeTimeofMetVerde(0, meteringId, 0, 0, 0, 0, 30, 0, 0, 2, 0, 3), 0);
    ASSERT_EQ(ci->CIChangeStateMetering(meteringId, Semafor::Yellow, 0, 1, 0), 0);
    double last = end();
    for (int t = 0; t <= 30; ++t) {
        step(t);
        const double now = control()->GetNextChangeState();
        EXPECT_TRUE(std::isfinite(now));
        EXPECT_GT(now, t) << "t = " << t;
        EXPECT_GE(now, last) << "t = " << t;
        last = now;
    }
    EXPECT_EQ(state(), Semafor::Red);
}

TEST_F(MeteringTest, FlowMeteringDosesOnePlatoonPerLanePerCycle)
{
    // Two lanes, platoon 3, 720 veh/h: a cycle of 3600 x 2 x 3 / 720 = 30 s; with a reaction time of
    // 1.5 s the green is (2 x 3 + 1) x 1.5 = 10.5 s. The head starts red until 19.5.
    fake.reactionTime = 1.5;
    start(kernelMetering(1), flowControl());
    auto* flow = dynamic_cast<CtrlMetFlujo*>(control());
    ASSERT_NE(flow, nullptr);
    EXPECT_DOUBLE_EQ(flow->GetCycle(), 30);
    EXPECT_DOUBLE_EQ(flow->GetGreen(), 10.5);
    EXPECT_DOUBLE_EQ(flow->GetNextChangeState(), 19.5);
    double maxFlow = 0, value = 0, minFlow = 0;
    EXPECT_EQ(ci->CIGetFlowofMetFlow(0, meteringId, &maxFlow, &value, &minFlow), 0);
    EXPECT_DOUBLE_EQ(value, 720);
    EXPECT_DOUBLE_EQ(maxFlow, 1500);
    step(0);
    EXPECT_EQ(fake.take(), (Calls { "red 50.1 [pos 150 type 2 flag 0 len 1.5]", "red 50.2 [pos 150 type 2 flag 0 len 1.5]" }));
    for (int t = 1; t <= 18; ++t)
        step(t);
    EXPECT_EQ(state(), Semafor::Red);
    step(19); // the end at 19.5 falls within this step
    EXPECT_EQ(state(), Semafor::Green);
    step(20);
    EXPECT_EQ(fake.take(), (Calls { "green 50.1", "green 50.2" }));
    step(21);
    // Six vehicles cross at 22: the platoon has passed, the head turns red at once and the next green
    // still starts at the planned green end (30) plus the red of 19.5 s.
    fake.crossings = { { { 50, 1 }, 3 }, { { 50, 2 }, 3 } };
    step(22);
    EXPECT_EQ(state(), Semafor::Red);
    EXPECT_EQ(fake.take(), (Calls { "red 50.1 [pos 150 type 2 flag 0 len 1.5]", "red 50.2 [pos 150 type 2 flag 0 len 1.5]" }));
    EXPECT_DOUBLE_EQ(flow->GetNextChangeState(), 49.5);
    EXPECT_DOUBLE_EQ(ci->CIGetEndTimeCurrentStateMetering(meteringId, 0), -2009.0); // no end to give

    // From outside: the green with the step in the reaction, (2 x 3 + 1) x (1.5 + 0.5) = 14 s.
    EXPECT_EQ(ci->CIChangeFlowofMetFlow(0, meteringId, 30, 0.5, 1500, 720, 100), 0);
    EXPECT_DOUBLE_EQ(flow->GetGreen(), 14);
    EXPECT_DOUBLE_EQ(flow->GetCycle(), 30);
    EXPECT_EQ(state(), Semafor::Green); // restarted with a green now
    EXPECT_DOUBLE_EQ(flow->GetNextChangeState(), 44);
    // A flow outside its limits is held within them.
    EXPECT_EQ(ci->CIChangeFlowofMetFlow(0, meteringId, 30, 0.5, 1500, 5000, 100), 0);
    ci->CIGetFlowofMetFlow(0, meteringId, &maxFlow, &value, &minFlow);
    EXPECT_DOUBLE_EQ(value, 1500);
    EXPECT_EQ(ci->CIChangeStateMetering(meteringId, Semafor::Yellow, 31, 1, 0), -2003);
    EXPECT_EQ(ci->CIChangeStateMetering(meteringId, Semafor::FlashingGreen, 31, 1, 0), 0);
    EXPECT_EQ(state(), Semafor::FlashingGreen);
}

TEST_F(MeteringTest, FlowMeteringWithoutFlowOrPlatoonNeverHangs)
{
    // No flow: the metering stays red for good.
    CtrlMeteringControlInput none = flowControl();
    none.flow = 0;
    start(kernelMetering(1), none);
    for (int t = 0; t <= 100; ++t) {
        step(t);
        EXPECT_EQ(state(), Semafor::Red) << "t = " << t;
    }
    // A platoon of 0 makes a cycle of no length: the state still moves one step at a time.
    CInterface::deleteCInterface();
    ci = CInterface::createCInterface();
    fake.install(ci);
    ci->SetChangeSGbyEntity(true);
    CtrlMeteringInput noPlatoon = kernelMetering(1);
    noPlatoon.vehFlow = 0;
    start(noPlatoon, flowControl());
    for (int t = 0; t <= 20; ++t) {
        step(t);
        EXPECT_GT(control()->GetNextChangeState(), t);
    }
}

TEST_F(MeteringTest, AlineaRecomputesTheFlowFromTheDownstreamOccupancy)
{
    // Kr 70, desired occupancy 20 %, interval 60 s; 10 ramp vehicles in the interval and a mean
    // downstream occupancy of 0.25: 70 x (20 - 25) + 10 x 3600 / 60 = 250 veh/h.
    start(kernelMetering(3), flowControl(CtrlMeteringControlInput::FlowAlinea), 1);
    EXPECT_EQ(fake.take(), (Calls { "addDetector 61", "addDetector 62", "addDetector 63" }));
    auto* alinea = dynamic_cast<CtrlMetFlujoAlinea*>(control());
    ASSERT_NE(alinea, nullptr);
    fake.detectorOccupancy = { { 62, 0.2 }, { 63, 0.3 } };
    for (int t = 0; t <= 60; ++t) {
        fake.detectorCounts = { { 61, t < 20 && t % 2 == 0 ? 1 : 0 } };
        step(t);
    }
    EXPECT_DOUBLE_EQ(alinea->GetAlineaFlow(), 250);
    EXPECT_DOUBLE_EQ(alinea->GetMeasuredOccupancy(), 0.25);
    EXPECT_EQ(alinea->GetRampCount(), 0);
    EXPECT_DOUBLE_EQ(alinea->GetNextCalculationTime(), 120);
    double p[6] = {};
    EXPECT_EQ(ci->CIGetParsofMetFlowAlinea(0, meteringId, &p[0], &p[1], &p[2], &p[3], &p[4], &p[5]), 0);
    EXPECT_DOUBLE_EQ(p[1], 250);
    EXPECT_DOUBLE_EQ(p[3], 70);
    EXPECT_DOUBLE_EQ(p[5], 60);
    // A cycle for one platoon of 3 on one lane at 250 veh/h: 43.2 s.
    EXPECT_DOUBLE_EQ(alinea->GetCycle(), 43.2);

    // Detectors that all report nothing keep the last measure; with no ramp vehicle and 25 % for 20 %
    // the law asks for -350 veh/h, held at the minimum of 100.
    fake.detectorOccupancy.clear();
    fake.detectorCounts.clear();
    for (int t = 61; t <= 120; ++t)
        step(t);
    EXPECT_DOUBLE_EQ(alinea->GetMeasuredOccupancy(), 0.25);
    EXPECT_DOUBLE_EQ(alinea->GetAlineaFlow(), -350);
    ci->CIGetParsofMetFlowAlinea(0, meteringId, &p[0], &p[1], &p[2], &p[3], &p[4], &p[5]);
    EXPECT_DOUBLE_EQ(p[1], 100);
}

TEST_F(MeteringTest, AlineaIntervalOfZeroIsRefusedAndTheFlowStays)
{
    // An interval under 1 s reaches the library as 0 s.
    CtrlMeteringControlInput control = flowControl(CtrlMeteringControlInput::FlowAlinea);
    control.calculationInterval = 0;
    start(kernelMetering(3), control, 1);
    EXPECT_EQ(setUpWarning, -2019);
    auto* alinea = dynamic_cast<CtrlMetFlujoAlinea*>(this->control());
    fake.detectorCounts = { { 61, 1 } };
    fake.detectorOccupancy = { { 62, 0.5 } };
    for (int t = 0; t <= 120; ++t)
        step(t);
    double p[6] = {};
    ci->CIGetParsofMetFlowAlinea(0, meteringId, &p[0], &p[1], &p[2], &p[3], &p[4], &p[5]);
    EXPECT_DOUBLE_EQ(p[1], 720);
    EXPECT_TRUE(std::isfinite(alinea->GetCycle()));
    EXPECT_EQ(alinea->GetAlineaFlow(), 0);

    // From outside: a positive interval is taken, 0 or less is refused and changes nothing.
    EXPECT_EQ(ci->CIChangeParsofMetFlowAlinea(0, meteringId, 121, 1, 1500, 600, 100, 70, 20, 0), -2019);
    EXPECT_EQ(ci->CIGetCodeWarning(), -2019);
    EXPECT_EQ(ci->CIChangeParsofMetFlowAlinea(0, meteringId, 121, 1, 1500, 600, 100, 70, 20, -30), -2019);
    ci->CIGetParsofMetFlowAlinea(0, meteringId, &p[0], &p[1], &p[2], &p[3], &p[4], &p[5]);
    EXPECT_DOUBLE_EQ(p[1], 720);
    EXPECT_DOUBLE_EQ(p[5], 0);
    EXPECT_EQ(ci->CIChangeParsofMetFlowAlinea(0, meteringId, 121, 1, 1500, 600, 100, 70, 20, 30), 0);
    ci->CIGetParsofMetFlowAlinea(0, meteringId, &p[0], &p[1], &p[2], &p[3], &p[4], &p[5]);
    EXPECT_DOUBLE_EQ(p[1], 600);
    EXPECT_DOUBLE_EQ(p[5], 30);
}

TEST_F(MeteringTest, DelayMeteringHoldsEachQueuedVehicleForItsDelay)
{
    // Three lanes closed at the start. A vehicle queued on lane 3 within reach is held for the mean
    // delay of 4 s (deviation 0), then exactly that vehicle passes.
    CtrlMeteringControlInput control;
    control.kind = CtrlMeteringControlInput::Delay;
    control.type = 3;
    control.mean = 4;
    start(kernelMetering(2), control, 3);
    EXPECT_EQ(fake.take(),
        (Calls { "red 50.1 [pos 150 type 4 flag 0 len 2]", "red 50.2 [pos 150 type 4 flag 0 len 2]",
            "red 50.3 [pos 150 type 4 flag 0 len 2]" }));
    auto* delay = dynamic_cast<CtrlMetDelay*>(this->control());
    ASSERT_NE(delay, nullptr);
    ASSERT_EQ(delay->GetNbLanes(), 3);
    FakeSimulator::Vehicle first;
    first.id = 1;
    first.position = 148; // within reach: 150 - 2 (stop) - 2 (margin) - 0.1 - 0
    FakeSimulator::Vehicle far = first;
    far.id = 2;
    far.position = 120;
    fake.queue(50, 3, first);
    fake.queue(50, 3, far);
    step(5);
    EXPECT_EQ(delay->GetHeldVehicle(2) != nullptr, true);
    EXPECT_DOUBLE_EQ(end(2), 9);
    EXPECT_DOUBLE_EQ(end(0), -2003.0); // lane 1 holds nothing
    EXPECT_EQ(state(3), Semafor::Red);
    for (int t = 6; t <= 8; ++t)
        step(t);
    EXPECT_TRUE(fake.take().empty());
    step(9);
    EXPECT_EQ(fake.take(), (Calls { "pass 50.3 vehicle 1 [pos 150 type 4 len 2]", "green 50.3" }));
    EXPECT_EQ(state(3), Semafor::Green);
    EXPECT_EQ(fake.queued(50, 3), 1);
    // The next vehicle is out of reach: nothing is held.
    step(10);
    EXPECT_EQ(delay->GetHeldVehicle(2), nullptr);

    // Delays per vehicle type: type 0 sets the defaults, another type its own.
    EXPECT_EQ(ci->CIChangeDistrofMetDelay(0, meteringId, 6, 1, 0), 0);
    EXPECT_EQ(ci->CIChangeDistrofMetDelay(0, meteringId, 9, 2, 7), 0);
    double mean = 0, deviation = 0;
    EXPECT_EQ(ci->CIGetDistrofMetDelay(0, meteringId, &mean, &deviation), 0);
    EXPECT_DOUBLE_EQ(mean, 6);
    EXPECT_DOUBLE_EQ(deviation, 1);
    EXPECT_DOUBLE_EQ(delay->GetAvgDelayTime(7), 9);
    EXPECT_DOUBLE_EQ(delay->GetAvgDelayTime(3), 6);

    // A green from outside lets one vehicle through; other states, and lanes it has not, are refused.
    fake.queue(50, 1, first);
    EXPECT_EQ(ci->CIChangeStateMetering(meteringId, Semafor::Green, 11, 1, 1), 0);
    EXPECT_EQ(fake.take(), (Calls { "pass 50.1 vehicle 1 [pos 150 type 4 len 2]", "green 50.1" }));
    EXPECT_EQ(ci->CIChangeStateMetering(meteringId, Semafor::Red, 11, 1, 1), -2003);
    EXPECT_EQ(ci->CIChangeStateMetering(meteringId, Semafor::Green, 11, 1, 4), -2022);
    EXPECT_EQ(ci->CIGetCurrentStateofMetering(meteringId, 0), -2022);
    EXPECT_DOUBLE_EQ(ci->CIGetStartingTimeCurrentStateMetering(meteringId), -2009.0);
}

TEST_F(MeteringTest, WrongKindUnknownIdsAndUncontrolledMeterings)
{
    start(kernelMetering(1), flowControl());
    double a = 0, b = 0, c = 0, d = 0, e = 0, f = 0;
    EXPECT_EQ(ci->CIGetTimeofMetVerde(0, meteringId, &a, &b, &c, &d, &e, &f), -2009);
    EXPECT_EQ(ci->CIGetMessage(), QStringLiteral("WARNING - The metering has an incorrect type"));
    EXPECT_EQ(ci->CIGetDistrofMetDelay(0, meteringId, &a, &b), -2009);
    EXPECT_EQ(ci->CIChangeDistrofMetDelay(0, meteringId, 1, 1, 0), -2009);
    EXPECT_EQ(ci->CIGetTypeControlofMetering(0, 99), -2008);
    EXPECT_EQ(ci->CIGetMessage(), QStringLiteral("WARNING - The metering 99 doesn't exist"));
    EXPECT_EQ(ci->CIGetCurrentStateofMetering(99, 0), -2008);
    EXPECT_DOUBLE_EQ(ci->CIGetEndTimeCurrentStateMetering(99, 0), -2008.0);
    EXPECT_EQ(ci->CIGetFlowofMetFlow(3, meteringId, &a, &b, &c), -1);
    EXPECT_EQ(ci->CIGetCodeError(), -1014);

    // A green metering with a cycle of 0 s is uncontrolled from its set-up.
    CInterface::deleteCInterface();
    ci = CInterface::createCInterface();
    fake.install(ci);
    ci->SetChangeSGbyEntity(true);
    CtrlMeteringControlInput zero = greenControl();
    zero.cycle = 0;
    start(kernelMetering(0), zero);
    EXPECT_EQ(setUpWarning, -2017);
    EXPECT_EQ(ci->CIGetTypeControlofMetering(0, meteringId), 0);
    EXPECT_EQ(state(), -2011);
    EXPECT_EQ(ci->CIDisableEventsMetering(meteringId), -2011);
    for (int t = 0; t <= 10; ++t)
        step(t);
    EXPECT_TRUE(fake.take().empty());
}

TEST_F(MeteringTest, AFixedMeteringChangedFromOutsideKeepsOneCycle)
{
    // A fixed metering's events cannot be switched from outside, but its state can be changed; the
    // change replaces the pending end rather than adding a second one.
    start(kernelMetering(0), greenControl(2));
    EXPECT_EQ(ci->CIDisableEventsMetering(meteringId), -2011);
    EXPECT_EQ(ci->CIChangeStateMetering(meteringId, Semafor::Red, 5, 1, 0), 0);
    int pending = 0;
    for (ControlBaseEvent* event : ControlEventList().getEvents())
        pending += static_cast<Controlevent*>(event)->GetTarget() == control() ? 1 : 0;
    EXPECT_EQ(pending, 1);
    EXPECT_DOUBLE_EQ(end(), 45);
}
