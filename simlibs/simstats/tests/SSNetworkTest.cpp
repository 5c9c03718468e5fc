#include "StatsTestSupport.h"

#include <gtest/gtest.h>

class SSNetworkTest : public SimStatsTest
{
};

TEST_F(SSNetworkTest, BuildsLinksDetectorsExitsAndSlots)
{
    input().setActivateDetection(true);
    input().setSectionLanesStatistics(true);
    auto manager = started();
    SSNetwork& network = manager->getNetwork();
    ASSERT_EQ(network.getLinks().size(), 2);
    EXPECT_EQ(network.getNumberModals(), 1u);
    EXPECT_EQ(network.getNumberTurnings(), 1u);
    EXPECT_EQ(network.getNumberDetectors(), 1u);
    EXPECT_EQ(network.getExitLinks(), QVector<unsigned int>({ exit->getId() }));

    SSLink* link = network.getLinkById(entrance->getId());
    ASSERT_NE(link, nullptr);
    EXPECT_NEAR(link->length, 1.0, 1e-6);
    EXPECT_NEAR(link->laneLength, 2.0, 1e-3);
    EXPECT_EQ(link->numberLanes, 2u);
    EXPECT_EQ(link->lanes.size(), 2u);
    EXPECT_DOUBLE_EQ(link->capacity, 1800.0);
    EXPECT_EQ(network.getLinkByPos(int(link->position)), link);
    EXPECT_EQ(network.getLinkByPos(2), nullptr);
    EXPECT_NEAR(network.getSystemStats().networkLaneLength, 2.5, 1e-3);

    SSLink* exitLink = network.getLinkById(exit->getId());
    ASSERT_EQ(exitLink->detectors.size(), 1u);
    EXPECT_EQ(exitLink->detectors[0]->id, detector->getId());
    EXPECT_EQ(exitLink->detectors[0]->fromLane, 0);
    EXPECT_EQ(exitLink->detectors[0]->toLane, 0);
}

TEST_F(SSNetworkTest, VehicleTypeSlots)
{
    struct Case
    {
        bool perType;
        QVector<GKVehicle*> vehicles;
        unsigned int slotCount;
    };
    const Case cases[] = {
        { false, { car, truck }, 1 },
        { true, { car }, 1 },
        { true, { car, truck }, 3 },
    };
    for (const Case& c : cases) {
        input().setVehTypeStatistics(c.perType);
        useVehicles(c.vehicles);
        positions.clear();
        auto manager = started();
        EXPECT_EQ(manager->getNetwork().getNumberModals(), c.slotCount) << c.vehicles.size();
    }
}

TEST_F(SSNetworkTest, DetectorWithoutGatheringAndSectionsNotGathered)
{
    // Sections not gathered: only sections that carry a gathering detector become links, without
    // positions.
    input().setSectionsStatistics(false);
    input().setActivateDetection(true);
    auto manager = started();
    SSNetwork& network = manager->getNetwork();
    ASSERT_EQ(network.getLinks().size(), 1);
    EXPECT_NE(network.getLinkById(exit->getId()), nullptr);
    EXPECT_EQ(network.getLinkByPos(0), nullptr);

    positions.clear();
    detector->setDataValue(GKDetector::gatherStatsAtt, false);
    auto without = started();
    EXPECT_TRUE(without->getNetwork().getLinks().isEmpty());
    EXPECT_EQ(without->getNetwork().getNumberDetectors(), 0u);
}

TEST_F(SSNetworkTest, ExitLinksOfRejectedSectionsComeOnlyFromTheModel)
{
    input().setAllSectStatistics(false);
    input().setEntrancesStatistics(true);
    auto manager = started();
    SSNetwork& network = manager->getNetwork();
    EXPECT_TRUE(network.getExitLinks().isEmpty());
    network.calculateExitLinks(model);
    EXPECT_EQ(network.getExitLinks(), QVector<unsigned int>({ exit->getId() }));
}

class SSNetworkUpdateTest : public SimStatsTest
{
protected:
    void SetUp() override
    {
        SimStatsTest::SetUp();
        input().setVehTypeStatistics(true);
        input().setSectionLanesStatistics(true);
        input().setActivateDetection(true);
        manager = started();
        link = manager->getNetwork().getLinkById(entrance->getId());
        exitLink = manager->getNetwork().getLinkById(exit->getId());
        ASSERT_NE(link, nullptr);
        ASSERT_EQ(manager->getNetwork().getNumberModals(), 3u);
    }

    SSNetwork& network() { return manager->getNetwork(); }

    std::unique_ptr<SSManager> manager;
    SSLink* link = nullptr;
    SSLink* exitLink = nullptr;
};

TEST_F(SSNetworkUpdateTest, InsideIntegralOnTotalAndTypeSlots)
{
    network().resetTimeLinks(0.0, true);
    network().updateDensityIn(link, 1, 1, 10.0, true, true, true);
    network().updateDensityOut(link, 1, 1, 40.0, true, true, true);
    network().updateDensity(link, 1, 60.0, true, true);
    for (unsigned int slot : { 0u, 2u }) {
        EXPECT_DOUBLE_EQ(link->intervalStats[slot].sumInside, 30.0) << slot;
        EXPECT_DOUBLE_EQ(link->runStats[slot].sumInside, 30.0) << slot;
        EXPECT_EQ(link->intervalStats[slot].vehiclesInside, 0u);
        EXPECT_DOUBLE_EQ(link->lanes[1].interval.sumInside[slot], 30.0);
        EXPECT_EQ(link->lanes[1].interval.vehiclesPassed[slot], 1u);
    }
    EXPECT_DOUBLE_EQ(link->intervalStats[1].sumInside, 0.0);
}

TEST_F(SSNetworkUpdateTest, LeaveOnEmptySectionAndSameLaneChangeMoveNothing)
{
    network().resetTimeLinks(0.0, true);
    network().updateDensityOut(link, 0, 0, 20.0, true, false, true);
    EXPECT_EQ(link->intervalStats[0].vehiclesInside, 0u);
    EXPECT_DOUBLE_EQ(link->intervalStats[0].lastTimeInside, 0.0);
    network().updateDensityIn(link, 0, 0, 30.0, true, false, true);
    network().updateDensityLanes(link, 0, 0, 0, 50.0);
    EXPECT_EQ(link->lanes[0].interval.vehiclesInside[0], 1u);
    EXPECT_DOUBLE_EQ(link->lanes[0].interval.lastTimeInside[0], 30.0);
}

TEST_F(SSNetworkUpdateTest, CatchUpAfterRestartAddsTheWholeInterval)
{
    network().updateDensityIn(link, 0, 0, 5.0, true, false, false);
    network().updateDensityIn(link, 0, 0, 7.0, true, false, false);
    network().resetTimeLinks(100.0, false);
    network().updateDensity(link, 0, 400.0, true, false);
    EXPECT_DOUBLE_EQ(link->intervalStats[0].sumInside, 600.0);
    EXPECT_DOUBLE_EQ(link->runStats[0].sumInside, 2.0 + 2 * 393.0);
    // A second catch-up at the same time adds nothing.
    network().updateDensity(link, 0, 400.0, true, false);
    EXPECT_DOUBLE_EQ(link->intervalStats[0].sumInside, 600.0);
}

TEST_F(SSNetworkUpdateTest, VirtualQueueMaximumAndRestart)
{
    for (double t : { 1.0, 2.0, 3.0 })
        network().updateVirtualQueueIn(link, 0, t);
    network().updateVirtualQueueOut(link, 0, 4.0);
    network().updateVirtualQueueOut(link, 0, 5.0);
    EXPECT_EQ(link->intervalStats[0].maxVirtualQueue, 3u);
    EXPECT_EQ(link->intervalStats[0].vehiclesVirtualQueue, 1u);
    network().resetTimeLinks(6.0, false);
    EXPECT_EQ(link->intervalStats[0].maxVirtualQueue, 0u);
    EXPECT_EQ(link->intervalStats[0].vehiclesVirtualQueue, 1u);
    EXPECT_EQ(link->runStats[0].maxVirtualQueue, 3u);
}

TEST_F(SSNetworkUpdateTest, QueueKeepsLaneMaximumAndMovesTheVehicleToItsLane)
{
    network().updateDensityIn(link, 0, 0, 0.0, true, false, true);
    network().updateQueueIn(link, 0, 1, 0, 10.0, true);
    EXPECT_EQ(link->intervalStats[0].vehiclesQueue, 1u);
    EXPECT_EQ(link->lanes[1].interval.maxQueue[0], 1u);
    EXPECT_EQ(link->lanes[0].interval.vehiclesInside[0], 0u);
    EXPECT_EQ(link->lanes[1].interval.vehiclesInside[0], 1u);
    network().updateQueueOut(link, 1, 0, 30.0, true);
    EXPECT_DOUBLE_EQ(link->intervalStats[0].sumQueue, 20.0);
    EXPECT_EQ(link->lanes[1].interval.vehiclesQueue[0], 0u);
}

TEST_F(SSNetworkUpdateTest, DetectorCountsOnlyItsLanes)
{
    SSDetector& record = *exitLink->detectors[0];
    network().updateDensityIn(exitLink, 0, 0, 10.0, false, true, false);
    EXPECT_EQ(record.intervalStats[0].count, 1u);
    network().updateDensityIn(exitLink, 1, 0, 10.0, false, true, false);
    EXPECT_EQ(record.intervalStats[0].count, 1u);
    network().updateDensityOut(exitLink, 0, 0, 14.0, false, true, false);
    EXPECT_DOUBLE_EQ(record.intervalStats[0].accumulated, 4.0);
}

TEST_F(SSNetworkUpdateTest, SystemCountsDoNotWrapBelowZero)
{
    SSReplication& system = network().getSystemStats();
    // Leaving and entering without the matching generation and entry leave the counts at 0.
    network().updateDensityOutSystem(0, 5.0);
    network().updateDensityInSystem(0, 6.0);
    EXPECT_EQ(system.vehiclesWaiting[0], 0u);
    EXPECT_EQ(system.vehiclesInside[0], 1u);
    network().updateDensityOutSystem(0, 8.0);
    network().updateDensityOutSystem(0, 9.0);
    EXPECT_EQ(system.vehiclesInside[0], 0u);
    EXPECT_EQ(system.vehiclesOut[0], 3u);
    EXPECT_EQ(system.vehiclesOutInterval[0], 3u);
}
