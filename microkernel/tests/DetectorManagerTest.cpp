// The detector measures manager over steps of 1 s: which cycles are complete, how the step's
// vehicles are spread over them, the actuated detectors, and the API that reads them.
#include "DetectorFixture.h"

#include "microkernel/api/QKIApi.h"
#include "microkernel/api/QKIVehicle.h"
#include "microkernel/detection/DetectorMeasuresManager.h"
#include "microkernel/statistics/StatisticsGathering.h"
#include "simlibs/signalplans/facade/CInterface.h"

#include <cmath>
#include <vector>

namespace {

class DetectorManagerTest : public DetectorTest
{
protected:
    void start(double cycle)
    {
        model().detectorMeasures.SetCycleDet(cycle);
        model().detectorMeasures.Init4Simulation();
    }
    void step() { model().detectorMeasures.ManageTransitory(0.0, 1.0); }
    DetectorMeasuresManager& manager() { return model().detectorMeasures; }
};

} // namespace

TEST_F(DetectorManagerTest, CompleteCyclesFollowTheDetectionClock)
{
    ASSERT_NE(addDetector(1, 1, 1), nullptr);
    struct Case
    {
        double cycle;
        int time;
        std::vector<double> available;
    };
    const Case cases[] = {
        { 1.0, 1, { 1.0 } },
        { 1.0, 3, { 3.0 } },
        { 0.25, 2, { 1.25, 1.5, 1.75, 2.0 } },
        { 0.4, 1, { 0.4, 0.8 } },
        { 0.4, 2, { 1.2, 1.6, 2.0 } },
        { 5.0, 4, {} },
        { 5.0, 5, { 5.0 } },
        { 5.0, 6, {} },
        { 5.0, 10, { 10.0 } },
    };
    for (const Case& c : cases) {
        start(c.cycle);
        for (int t = 0; t < c.time; ++t)
            step();
        const auto n = static_cast<int>(c.available.size());
        ASSERT_EQ(QKIDetGetNbMeasuresAvailableInstantDetection(), n) << c.cycle << " at " << c.time;
        for (int i = 0; i < n; ++i)
            EXPECT_NEAR(QKIDetGetEndTimeMeasureAvailableInstantDetection(i), c.available[size_t(i)], 1e-9);
        EXPECT_EQ(QKIDetGetEndTimeMeasureAvailableInstantDetection(n), -3011);
        EXPECT_EQ(QKIDetGetEndTimeMeasureAvailableInstantDetection(-1), -3011);
        if (n == 0)
            EXPECT_EQ(QKIDetGetCounterCyclebyId(1, 0), -3012);
        else
            EXPECT_EQ(QKIDetGetCounterCyclebyId(1, 0), 0);
    }
    // At 0.4 s cycles and time 1 the cycle ending at 1.2 is still running.
    start(0.4);
    step();
    EXPECT_EQ(QKIDetGetCounterInstantDetectionbyId(1, 0, 0.8005), 0);
    EXPECT_EQ(QKIDetGetCounterInstantDetectionbyId(1, 0, 1.1), -3012);
    EXPECT_EQ(QKIDetGetCounterInstantDetectionbyId(1, 0, 5.0), 0);
}

TEST_F(DetectorManagerTest, TwoLanesOccupyTheDetectorForTheUnionOfTheirTimes)
{
    // Both at 10 m/s: lane 1 enters at 0.2 s and leaves at 0.7 s (3 m long), lane 2 enters at
    // 0.5 s and leaves at 0.9 s (2 m long).
    ASSERT_NE(addDetector(1, 1, 2), nullptr);
    start(1.0);
    place(lane1, 1, 1, 98.0, 108.0, 3.0);
    place(lane2, 2, 1, 95.0, 105.0, 2.0);
    step();
    EXPECT_EQ(QKIDetGetCounterCyclebyId(1, 0), 2);
    EXPECT_NEAR(QKIDetGetTimeOccupedCyclebyId(1, 0), 70.0, 1e-9);
    EXPECT_NEAR(QKIDetGetSpeedCyclebyId(1, 0), 36.0, 1e-9);
    EXPECT_NEAR(QKIDetGetHeadwayCyclebyId(1, 0), 0.3, 1e-9);
    EXPECT_NEAR(QKIDetGetDensityCyclebyId(1, 0), 0.7 / (2.5 + 2.0) * 1000.0, 1e-6);
    EXPECT_EQ(QKIDetGetPresenceCyclebyId(1, 0), 1);
    EXPECT_EQ(QKIDetGetNbintervalsOccupedCyclebyId(1, 0), 1);
    EXPECT_NEAR(QKIDetGetIniTimeOccupedCyclebyId(1, 0, 0), 0.2, 1e-9);
    EXPECT_NEAR(QKIDetGetFinTimeOccupedCyclebyId(1, 0, 0), 0.9, 1e-9);
    EXPECT_EQ(QKIDetGetFinTimeOccupedCyclebyId(1, 1, 0), -3011);
    // Quarters 0 … 3 of the second: 0.2 lies in the first, 0.9 in the last.
    EXPECT_EQ(QKIDetGetSCOOTOccupancyCyclebyId(1, 0), 15);

    // An imperial model reads mph and vehicles per mile.
    model().metricUnits = 0;
    EXPECT_NEAR(QKIDetGetSpeedCyclebyId(1, 0), 36.0 / 1.60933, 1e-9);
    EXPECT_NEAR(QKIDetGetDensityCyclebyId(1, 0), 0.7 / 4.5 * 1000.0 * 1.60933, 1e-6);
}

TEST_F(DetectorManagerTest, AStandingVehicleIsCountedOnceAndOccupiesEveryStep)
{
    ASSERT_NE(addDetector(1, 1, 1), nullptr);
    start(1.0);
    veh* vehicle = place(lane1, 1, 1, 90.0, 100.5);
    step();
    EXPECT_EQ(QKIDetGetCounterCyclebyId(1, 0), 1);
    for (int i = 0; i < 3; ++i) {
        advance(vehicle, 0.0);
        step();
        EXPECT_EQ(QKIDetGetCounterCyclebyId(1, 0), 0);
        EXPECT_NEAR(QKIDetGetTimeOccupedCyclebyId(1, 0), 100.0, 1e-9);
    }
    // A front that stops exactly on the start is never counted.
    place(lane2, 2, 1, 95.0, 100.0);
    ASSERT_NE(addDetector(2, 2, 2), nullptr);
    start(1.0);
    step();
    EXPECT_EQ(QKIDetGetCounterCyclebyId(2, 0), 0);
    advance(static_cast<veh*>(lane2->vehicles.head), 5.0);
    step();
    EXPECT_EQ(QKIDetGetCounterCyclebyId(2, 0), 0);
    EXPECT_EQ(QKIDetGetPresenceCyclebyId(2, 0), 1);
}

TEST_F(DetectorManagerTest, AVehicleLeavingTheNetworkOverTheDetectorIsStillCounted)
{
    ASSERT_NE(addDetector(1, 1, 1), nullptr);
    start(1.0);
    veh* vehicle = place(lane1, 1, 1, 95.0, 105.0);
    QKIRemoveVehicleExitedFromSystem(model(), vehicle);
    EXPECT_EQ(lane1->vehicles.head, nullptr);
    ASSERT_EQ(model().exitedVehicles.size(), 1u);
    step();
    EXPECT_EQ(QKIDetGetCounterCyclebyId(1, 0), 1);
    EXPECT_TRUE(manager().vehiclesExited.empty());
    DeletePendingVehicles(model());
    EXPECT_TRUE(model().exitedVehicles.empty());
}

TEST_F(DetectorManagerTest, ReadsThatCannotBeAnswered)
{
    ASSERT_NE(addDetector(1, 1, 1, 0x7f, false), nullptr);
    ASSERT_NE(addDetector(2, 1, 1, 0x7f, true), nullptr);
    ASSERT_NE(addDetector(3, 1, 1, detector::eCount), nullptr);
    start(1.0);
    place(lane1, 1, 2, 95.0, 105.0);
    step();
    EXPECT_EQ(QKIDetGetCounterCyclebyId(99, 0), -3010);
    EXPECT_EQ(QKIDetGetInfVehInDetectionInfVehCyclebyId(99, 0, 0).report, -3010);
    EXPECT_EQ(QKIDetGetCounterCyclebyId(1, 0), 1);
    // Per type only from a detector that distinguishes types, and only for the run's types.
    EXPECT_EQ(QKIDetGetCounterCyclebyId(1, 2), -3012);
    EXPECT_EQ(QKIDetGetCounterCyclebyId(2, 2), 1);
    EXPECT_EQ(QKIDetGetCounterCyclebyId(2, 1), 0);
    for (int slot : { -1, 3, 1000 }) {
        EXPECT_EQ(QKIDetGetCounterCyclebyId(2, slot), -3012) << slot;
        EXPECT_EQ(QKIDetGetSpeedCyclebyId(2, slot), -3012) << slot;
        EXPECT_EQ(QKIDetGetInfVehInDetectionStaticInfVehCyclebyId(2, 0, slot).report, -3012) << slot;
    }
    // A measure the detector does not gather.
    EXPECT_EQ(QKIDetGetCounterCyclebyId(3, 0), 1);
    EXPECT_EQ(QKIDetGetSpeedCyclebyId(3, 0), -3012);
    EXPECT_EQ(QKIDetGetNbVehsEquippedInDetectionCyclebyId(3, 0), -3012);
    // Quarter bits need cycles of exactly 1 s; no cycle, no instant detection.
    start(0.5);
    step();
    EXPECT_EQ(QKIDetGetSCOOTOccupancyCyclebyId(1, 0), -3012);
    EXPECT_EQ(QKIDetGetCycleInstantDetection(), 0.5);
    start(0.0);
    step();
    EXPECT_EQ(QKIDetGetCycleInstantDetection(), -3015);
    EXPECT_EQ(QKIDetGetCounterCyclebyId(1, 0), -3012);
}

TEST_F(DetectorManagerTest, EquippedVehiclesAreRecordedAsTheApiDescribesThem)
{
    ASSERT_NE(addDetector(1, 1, 1), nullptr);
    start(1.0);
    veh* vehicle = place(lane1, 41, 1, 95.0, 105.0);
    vehicle->flags = veh::eEquipped;
    place(lane1, 42, 1, 80.0, 90.0);
    step();
    ASSERT_EQ(QKIDetGetNbVehsEquippedInDetectionCyclebyId(1, 0), 1);
    const StaticInfVeh parameters = QKIDetGetInfVehInDetectionStaticInfVehCyclebyId(1, 0, 0);
    EXPECT_EQ(parameters.report, 0);
    EXPECT_EQ(parameters.idVeh, 41);
    const InfVeh state = QKIDetGetInfVehInDetectionInfVehCyclebyId(1, 0, 0);
    EXPECT_EQ(state.report, 0);
    EXPECT_EQ(state.idVeh, 41);
    EXPECT_EQ(QKIDetGetInfVehInDetectionInfVehCyclebyId(1, 1, 0).report, -3011);
}

TEST_F(DetectorManagerTest, ActuatedDetectorsReadTheirStep)
{
    detector* counting = addDetector(1, 1, 1, detector::eCount | detector::eOccupancy | detector::ePresence);
    detector* speedOnly = addDetector(2, 1, 1, detector::eSpeed);
    ASSERT_NE(counting, nullptr);
    manager().AddDetectorActuat(counting);
    manager().AddDetectorActuat(speedOnly);
    EXPECT_TRUE(manager().HihaDetectorsActuats());
    EXPECT_EQ(manager().detectorsActuated.size(), 1u);
    // Actuation works without instant detection.
    start(0.0);
    veh* vehicle = place(lane1, 1, 1, 95.0, 105.0);
    step();
    EXPECT_EQ(manager().GetCountDetectorActuated(1), 1);
    EXPECT_TRUE(manager().GetPresenceDetectorActuated(1));
    EXPECT_NEAR(manager().GetTimeOccupiedDetectorActuated(1), 0.5, 1e-9);
    EXPECT_NE(manager().GetEquippedPTLinesDetectorActuated(1), nullptr);
    EXPECT_EQ(manager().GetCountDetectorActuated(2), 0);
    EXPECT_EQ(manager().GetEquippedPTLinesDetectorActuated(2), nullptr);
    // Values are those of the step: still over it, then gone.
    advance(vehicle, 20.0);
    step();
    EXPECT_EQ(manager().GetCountDetectorActuated(1), 0);
    EXPECT_TRUE(manager().GetPresenceDetectorActuated(1));
    EXPECT_NEAR(manager().GetTimeOccupiedDetectorActuated(1), 0.05, 1e-9);
    advance(vehicle, 20.0);
    step();
    EXPECT_FALSE(manager().GetPresenceDetectorActuated(1));
    EXPECT_EQ(manager().GetTimeOccupiedDetectorActuated(1), 0.0);
    manager().RemoveAllDetectorsActuated();
    EXPECT_FALSE(manager().HihaDetectorsActuats());
}

TEST_F(DetectorManagerTest, DetectorsOfTheNetworkBuild)
{
    ASSERT_NE(addDetector(5, 1, 2), nullptr);
    ASSERT_NE(addDetector(3, 2, 2), nullptr);
    // A repeated identifier keeps its first record for lookups.
    ASSERT_NE(addDetector(5, 1, 1, detector::eCount), nullptr);
    EXPECT_EQ(FindDetectorById(5)->nbLanes, 2);
    EXPECT_EQ(QKIDetGetNumberDetectors(), 3);
    EXPECT_EQ(QKIDetGetIdDetector(1), 3);
    EXPECT_EQ(QKIDetGetIdDetector(3), -3010);
    EXPECT_EQ(QKIDetGetIdDetector(-1), -3010);
    EXPECT_EQ(FindDetectorById(4), nullptr);
    EXPECT_EQ(GetDetectorByIndex(-1), nullptr);
    const structYXKDetector properties = QKIDetGetPropertiesDetectorById(5);
    EXPECT_EQ(properties.report, 0);
    EXPECT_EQ(properties.IdSection, 1);
    EXPECT_EQ(properties.IdFirstLane, 1);
    EXPECT_EQ(properties.IdLastLane, 2);
    EXPECT_EQ(properties.Capabilities, 0x7f);
    EXPECT_DOUBLE_EQ(properties.FinalPosition, 102.0);
    EXPECT_EQ(QKIDetGetPropertiesDetectorVRX(7).report, -3010);
    EXPECT_EQ(model().GetSection(1)->detectors.size(), 3u);

    // A missing section or lane keeps nothing.
    EXPECT_EQ(addDetector(8, 3, 3), nullptr);
    QKADetector elsewhere;
    elsewhere.id = 9;
    elsewhere.section = 77;
    elsewhere.fromLane = elsewhere.toLane = 1;
    EXPECT_EQ(AddDetector(model(), elsewhere), 1);
    EXPECT_EQ(QKIDetGetNumberDetectors(), 3);

    for (int bit = 0; bit < 7; ++bit) {
        const int capabilities = 1 << bit;
        const bool answers[] = { QKIDetIsCountGather(capabilities), QKIDetIsPresenceGather(capabilities),
            QKIDetIsSpeedGather(capabilities), QKIDetIsOccupancyGather(capabilities),
            QKIDetIsHeadwayGather(capabilities), QKIDetIsDensityGather(capabilities),
            QKIDetIsInfEquippedVehGather(capabilities) };
        for (int k = 0; k < 7; ++k)
            EXPECT_EQ(answers[k], k == bit) << bit << " " << k;
    }

    // The network goes with its detectors.
    model().Reset();
    EXPECT_EQ(QKIDetGetNumberDetectors(), 0);
    EXPECT_FALSE(model().hasDetectors);
}

TEST_F(DetectorManagerTest, TheControlLibraryReachesActuatedDetectorsThroughItsCallbacks)
{
    ASSERT_NE(addDetector(4, 1, 1, detector::eCount | detector::ePresence | detector::eOccupancy), nullptr);
    CInterface* control = CInterface::createCInterface();
    ASSERT_NE(control, nullptr);
    RegisterActuatedDetectorCallbacks(*control);
    control->addDetectorActuatInDetectorMeasuresManager(4);
    control->addDetectorActuatInDetectorMeasuresManager(5);
    EXPECT_EQ(manager().detectorsActuated.size(), 1u);
    start(1.0);
    place(lane1, 1, 1, 95.0, 105.0);
    step();
    EXPECT_EQ(control->getCountDetectorActuatedFromDetectorMeasuresManager(4), 1);
    EXPECT_EQ(control->getPresenceDetectorActuatedFromDetectorMeasuresManager(4), 1);
    EXPECT_NEAR(control->getOccupancyDetectorActuatedFromDetectorMeasuresManager(4), 0.5, 1e-9);
    EXPECT_NE(control->getEquippedPTLinesDetectorActuatedFromDetectorMeasuresManager(4), nullptr);
    EXPECT_EQ(control->getCountDetectorActuatedFromDetectorMeasuresManager(5), 0);
    EXPECT_EQ(control->getEquippedPTLinesDetectorActuatedFromDetectorMeasuresManager(5), nullptr);
    control->removeAllDetectorsActuated();
    EXPECT_FALSE(manager().HihaDetectorsActuats());
    CInterface::deleteCInterface();
}

TEST_F(DetectorManagerTest, TheDiagnosticPrintsOnlyWhatDiffers)
{
    ASSERT_NE(addDetector(1, 1, 1, detector::eCount | detector::eOccupancy), nullptr);
    start(1.0);
    place(lane1, 1, 1, 95.0, 105.0);
    step();
    printed().clear();
    manager().Compare();
    // The count agrees; occupancy is reported in percent, recomputed in seconds.
    EXPECT_EQ(printed(), "Occ Abans 50.000000   Occ Ara 0.500000\n");
}
