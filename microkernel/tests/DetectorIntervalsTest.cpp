// The detection output: each stationary step adds to the detectors' open interval records,
// which are closed at every detection end; and the same on a running lane.
#include "DetectorFixture.h"
#include "TrafficRun.h"

#include "microkernel/api/QKIApi.h"
#include "microkernel/detection/DetectorIntervals.h"
#include "microkernel/input/QKANetwork.h"
#include "microkernel/run/SimulationStatebyTime.h"

#include <cstring>
#include <set>

namespace {

class DetectorIntervalsTest : public DetectorTest
{
protected:
    void SetUp() override
    {
        DetectorTest::SetUp();
        model().setSimulationState(new SimulationStatebyTime(28800.0, 32400.0, 0.0, 2));
        std::strcpy(model().detectionIntervalText, "00:05:00");
        model().detectionOn = true;
    }
    /// One stationary step of the detection output.
    void step()
    {
        model().getSimulationState()->IncreaseTimeSta(1.0);
        ASSERT_EQ(DetectStep(model(), 1), 0);
    }
    const DetectorInterval& lastClosed(const detector* d) { return *d->closedIntervals.back(); }
};

} // namespace

TEST_F(DetectorIntervalsTest, TheFirstDetectionEndIsOneIntervalAfterTheClock)
{
    InitDetectionInterval(model());
    EXPECT_EQ(model().detectionIntervalSeconds, 300.0);
    EXPECT_EQ(model().nextDetectionTime, 28800.0 + 300.0);
    std::strcpy(model().detectionIntervalText, "00:00:00");
    InitDetectionInterval(model());
    EXPECT_EQ(model().nextDetectionTime, 0.0);
}

TEST_F(DetectorIntervalsTest, AStandingVehicleIsCountedOnceWhileOccupancyGrows)
{
    const detector* d = addDetector(1, 1, 1);
    ASSERT_NE(d, nullptr);
    OpenDetectorIntervals(model());
    veh* vehicle = place(lane1, 1, 1, 90.0, 100.5);
    step();
    advance(vehicle, 0.0);
    step();
    advance(vehicle, 0.0);
    step();
    CloseDetectorIntervals(model(), 28803.0);
    const DetectorInterval& record = lastClosed(d);
    EXPECT_EQ(record.start, 28800.0);
    EXPECT_EQ(record.closed, 28803.0);
    EXPECT_EQ(record.end, 28803.0);
    EXPECT_EQ(IntervalCount(record, 0), 1);
    // Entered 10/10.5 s into the first step, then two whole steps.
    const double occupied = 1.0 - 10.0 / 10.5 + 2.0;
    EXPECT_NEAR(IntervalOccupancy(record, 0), occupied / 3.0 * 100.0, 1e-9);
    EXPECT_NEAR(IntervalMeanSpeed(record, 0), 10.5 * 3.6, 1e-9);
    EXPECT_EQ(IntervalMeanHeadway(record, 0), -1.0);
    EXPECT_NEAR(IntervalDensity(*d, record, 0), occupied / 3.0 / (2.0 + 4.0) * 1000.0, 1e-9);
    EXPECT_EQ(record.presence[0], 1);
    // A fresh record is open again.
    ASSERT_EQ(d->openIntervals.size(), 1u);
    EXPECT_EQ(IntervalCount(*d->openIntervals.back(), 0), 0);
}

TEST_F(DetectorIntervalsTest, EquippedDetectionsCarryTheirHeadwayAcrossRecords)
{
    const detector* d = addDetector(1, 1, 1);
    ASSERT_NE(d, nullptr);
    OpenDetectorIntervals(model());
    veh* first = place(lane1, 1, 1, 95.0, 105.0);
    veh* second = place(lane1, 2, 1, 70.0, 80.0);
    first->flags = second->flags = veh::eEquipped;
    step(); // the first enters 0.5 s into the step ending at 28801
    CloseDetectorIntervals(model(), 28801.0);
    advance(first, 20.0);
    advance(second, 16.0);
    step();
    advance(first, 20.0);
    advance(second, 8.0);
    step(); // the second enters 0.5 s into the step ending at 28803
    CloseDetectorIntervals(model(), 28803.0);
    ASSERT_EQ(d->closedIntervals.size(), 2u);
    const auto& early = d->closedIntervals.front()->equippedDetections;
    ASSERT_EQ(early.size(), 1u);
    EXPECT_EQ(early[0].vehicle, 1);
    EXPECT_NEAR(early[0].time, 28801.5, 1e-9);
    EXPECT_EQ(early[0].headway, -1.0);
    EXPECT_NEAR(early[0].speed, 10.0, 1e-9);
    const auto& late = lastClosed(d).equippedDetections;
    ASSERT_EQ(late.size(), 1u);
    EXPECT_NEAR(late[0].headway, 2.0, 1e-9);
    EXPECT_NEAR(late[0].speed, 8.0, 1e-9);
    // Headways between arrivals also run across steps within a record.
    EXPECT_EQ(IntervalCount(lastClosed(d), 0), 1);
}

TEST_F(DetectorIntervalsTest, KeepingTheLastIntervalOnly)
{
    const detector* d = addDetector(1, 1, 1);
    ASSERT_NE(d, nullptr);
    OpenDetectorIntervals(model());
    for (int i = 1; i <= 3; ++i) {
        step();
        CloseDetectorIntervals(model(), 28800.0 + i);
    }
    EXPECT_EQ(d->closedIntervals.size(), 3u);
    model().detectionOption = 1;
    OpenDetectorIntervals(model());
    for (int i = 1; i <= 3; ++i) {
        step();
        CloseDetectorIntervals(model(), 28810.0 + i);
        EXPECT_EQ(d->closedIntervals.size(), 1u);
    }
    FreeDetectorIntervals(model());
    EXPECT_TRUE(d->closedIntervals.empty());
    EXPECT_TRUE(d->openIntervals.empty());
}

TEST_F(DetectorIntervalsTest, PerTypeSlotsAndTheApiOfTheLastInterval)
{
    ASSERT_NE(addDetector(1, 1, 1, 0x7f, true), nullptr);
    ASSERT_NE(addDetector(2, 1, 1, detector::eCount), nullptr);
    OpenDetectorIntervals(model());
    EXPECT_EQ(QKIDetGetCounterAggregatedbyId(1, 0), -3012);
    place(lane1, 1, 2, 95.0, 105.0);
    place(lane1, 2, 1, 85.0, 95.0);
    step();
    CloseDetectorIntervals(model(), 28801.0);
    EXPECT_EQ(QKIDetGetCounterAggregatedbyId(1, 0), 1);
    EXPECT_EQ(QKIDetGetCounterAggregatedbyId(1, 2), 1);
    EXPECT_EQ(QKIDetGetCounterAggregatedbyId(1, 1), 0);
    EXPECT_NEAR(QKIDetGetSpeedAggregatedbyId(1, 0), 36.0, 1e-9);
    EXPECT_EQ(QKIDetGetSpeedAggregatedbyId(1, 1), 0.0);
    EXPECT_EQ(QKIDetGetHeadwayAggregatedbyId(1, 0), 0.0);
    EXPECT_NEAR(QKIDetGetTimeOccupedAggregatedbyId(1, 0), 50.0, 1e-9);
    EXPECT_EQ(QKIDetGetPresenceAggregatedbyId(1, 2), 1);
    EXPECT_EQ(QKIDetGetPresenceAggregatedbyId(1, 1), 0);
    for (int slot : { -1, 3 })
        EXPECT_EQ(QKIDetGetCounterAggregatedbyId(1, slot), -3012) << slot;
    EXPECT_EQ(QKIDetGetCounterAggregatedbyId(2, 1), -3012);
    EXPECT_EQ(QKIDetGetSpeedAggregatedbyId(2, 0), -3012);
    EXPECT_EQ(QKIDetGetCounterAggregatedbyId(9, 0), -3010);
    EXPECT_EQ(QKIDetGetInfVehInDetectionAggregatedbyId(1, 0, 0).report, -3011);
    EXPECT_EQ(QKIDetGetIntervalDetection(), 300.0);
    std::strcpy(model().detectionIntervalText, "00:00:00");
    EXPECT_EQ(QKIDetGetCounterAggregatedbyId(1, 0), -3013);
    EXPECT_EQ(QKIDetGetIntervalDetection(), -3013);
}

namespace {

QKADetector runningDetector()
{
    QKADetector input;
    input.id = 11;
    input.section = 1;
    input.fromLane = input.toLane = 1;
    input.measures = 0x7f;
    input.gatherStatistics = true;
    input.position = 100.0;
    input.length = 2.0;
    return input;
}

void addRunningDetector(void*)
{
    QKANetwork network;
    network.setDetector(runningDetector());
    network.endAddingDetectors();
}

} // namespace

TEST_F(KernelTest, OnARunningLaneEveryVehicleIsCountedOnceByBothDetections)
{
    NetworkBuilder net;
    net.section(1, 0, 0, 300, 0, 1, 80.0, 0, 0).arrivalType = 3;
    TrafficRun run(net);
    run.beforeBuild = [this] {
        QKANetwork().setDetectorsFunction(addRunningDetector, this);
        ParamDetection detection {};
        std::strcpy(detection.interval, "00:01:00");
        detection.cycle = 1.0;
        QKIParamDetection(&detection);
    };
    run.flow(1, 900.0);
    ASSERT_EQ(run.start(VehicleParameters(), 1.0, 180.0, 5), 0);
    ASSERT_TRUE(model().hasDetectors);
    std::set<int> beyond;
    int cycleCounts = 0;
    for (int t = 0; t < 180; ++t) {
        ASSERT_TRUE(run.step());
        cycleCounts += QKIDetGetCounterCyclebyId(11, 0);
        enti* lane = model().GetSection(1)->GetEntity(1);
        for (void* v = lane->vehicles.head; v; v = NextElem(v))
            if (static_cast<veh*>(v)->position > 100.0)
                beyond.insert(static_cast<veh*>(v)->idVeh);
    }
    const detector* d = FindDetectorById(11);
    ASSERT_EQ(model().closedDetectionIntervals, 3);
    ASSERT_EQ(d->closedIntervals.size(), 3u);
    int intervalCounts = 0;
    for (const auto& record : d->closedIntervals)
        intervalCounts += IntervalCount(*record, 0);
    EXPECT_GT(static_cast<int>(beyond.size()), 30);
    EXPECT_EQ(cycleCounts, static_cast<int>(beyond.size()));
    EXPECT_EQ(intervalCounts, static_cast<int>(beyond.size()));
    EXPECT_EQ(QKIDetGetCounterAggregatedbyId(11, 0), IntervalCount(*d->closedIntervals.back(), 0));
    const double speed = QKIDetGetSpeedAggregatedbyId(11, 0);
    EXPECT_GT(speed, 0.0);
    EXPECT_LE(speed, 80.0 + 1e-9);
}

TEST_F(DetectorIntervalsTest, MeanWaitingTimeAtTheEndOfTheLanes)
{
    model().getSimulationState()->SetTime(50.0);
    // Heads first: lane 1 holds a type-2 vehicle that entered at 40 s, then a type-1 one from
    // 30 s; lane 2 a type-1 vehicle from 20 s.
    place(lane1, 1, 2, 150.0, 150.0)->sectionEntranceTime = 40.0;
    place(lane1, 2, 1, 140.0, 140.0)->sectionEntranceTime = 30.0;
    place(lane2, 3, 1, 150.0, 150.0)->sectionEntranceTime = 20.0;
    const YXKSection* section = model().GetSection(1);
    struct Case
    {
        int typeIndex;
        bool reserved;
        double expected;
    };
    const Case cases[] = {
        { -1, false, (10.0 + 30.0) / 2 },
        { 0, false, (20.0 + 30.0) / 2 },
        { 1, false, 10.0 },
        { 5, false, -1.0 },
        // No lane is reserved for anyone: every vehicle matches.
        { 0, true, (10.0 + 30.0) / 2 },
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(MeanWaitingTimeAtLanes(model(), section, 1, 2, c.typeIndex, c.reserved), c.expected)
            << c.typeIndex << " " << c.reserved;
    EXPECT_EQ(MeanWaitingTimeAtLanes(model(), section, 2, 1, -1, false), -1.0);
    EXPECT_EQ(CalculaTempsMigEspera(nullptr, nullptr, nullptr, -1, false), -1.0);
}
