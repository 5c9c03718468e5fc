// A small run fed through the gatherer's vehicle events, closed into two statistics intervals, with
// every expected value derived by hand from the vehicles' times.
#include "StatsTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

class SSManagerRunTest : public SimStatsTest
{
protected:
    GKColumn* sectionColumn(SSManagerTestAccess& access, int entry, int slot = 0)
    {
        return access.sections()[entry].columns.value(slot);
    }
    GKColumn* systemColumn(SSManagerTestAccess& access, int entry, int slot = 0)
    {
        return access.system()[entry].columns.value(slot);
    }

    /// Three vehicles through the entrance: two in the first interval (90 s at 40 km/h, 72 s at
    /// 50 km/h), one in the second (100 s at 36 km/h).
    void run(SSManager& manager)
    {
        manager.newVehicleGenerated(0, 50.0);
        manager.newVehicleInSystem(100.0, 0);
        cross(manager, entrance, 0, 100.0, 190.0, 30.0);
        manager.newVehicleThroughTurn(turning->getId(), 0);
        manager.newVehicleOutSystem(90.0, 40.0 / 3.6, 30.0, 190.0, 0, true);

        manager.newVehicleGenerated(0, 150.0);
        manager.newVehicleInSystem(200.0, 0);
        cross(manager, entrance, 1, 200.0, 272.0, 12.0);
        manager.newVehicleThroughTurn(turning->getId(), 0);
        manager.newVehicleOutSystem(72.0, 50.0 / 3.6, 12.0, 272.0, 0, true);

        manager.newVehicleGenerated(0, 880.0);
        manager.finishStatisticsInterval(900.0f, false);

        manager.newVehicleInSystem(1000.0, 0);
        cross(manager, entrance, 0, 1000.0, 1100.0, 40.0);
        manager.newVehicleOutSystem(100.0, 36.0 / 3.6, 40.0, 1100.0, 0, true);
        manager.finishStatisticsInterval(1800.0f, true);
    }
};

TEST_F(SSManagerRunTest, SectionIntervalAndWholeRunValues)
{
    auto manager = started();
    SSManagerTestAccess access(*manager);
    run(*manager);
    manager->finishGathering();

    GKColumn* flow = sectionColumn(access, SSManager::eSFlow);
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(
        flow->getName(), QString("DYNAMIC::DTA_GKSection_section flow_%1_all").arg(replication->getId()));
    EXPECT_EQ(flow->getExternalName(), QString("Flow DTA AM peak (Replication 1)"));

    struct Expected
    {
        int entry;
        double first;
        double second;
        double whole;
        double wholeDeviation;
    };
    // Interval flows are 3600 / 900 per vehicle; means are vehicle means, deviations sample ones; the
    // whole run weights each interval's mean by its vehicles.
    const Expected expected[] = {
        { SSManager::eSFlow, 8.0, 4.0, 6.0, -1.0 },
        { SSManager::eSCount, 2.0, 1.0, 3.0, -1.0 },
        { SSManager::eSTtime, 81.0, 100.0, 262.0 / 3.0, std::sqrt((23122.0 - 262.0 * 262.0 / 3.0) / 2.0) },
        { SSManager::eSSpeed, 45.0, 36.0, 42.0, std::sqrt(27.0) },
        { SSManager::eSDtime, 21.0, 40.0, 82.0 / 3.0,
            std::sqrt((2 * 441.0 + 1600.0 - 82.0 * 82.0 / 3.0) / 2.0) },
        { SSManager::eSFlowCapacity, 800.0 / 1800.0, 400.0 / 1800.0, 600.0 / 1800.0, -1.0 },
        { SSManager::eSDensity, 162.0 / 900.0 / 2.0, 100.0 / 900.0 / 2.0, 262.0 / 1800.0 / 2.0, -1.0 },
    };
    for (const Expected& e : expected) {
        GKColumn* column = sectionColumn(access, e.entry);
        ASSERT_NE(column, nullptr) << e.entry;
        EXPECT_NEAR(intervalValue(entrance, column, 0), e.first, 1e-3) << column->getName().toStdString();
        EXPECT_NEAR(intervalValue(entrance, column, 1), e.second, 1e-3) << column->getName().toStdString();
        GKTimeSerie* ts = series(entrance, column);
        ASSERT_NE(ts, nullptr);
        EXPECT_NEAR(ts->getAggregatedValue(), e.whole, 1e-3) << column->getName().toStdString();
        EXPECT_NEAR(ts->getAggregatedDeviation(), e.wholeDeviation, 1e-3) << column->getName().toStdString();
    }
    double deviation = 0.0;
    EXPECT_NEAR(
        intervalValue(entrance, sectionColumn(access, SSManager::eSTtime), 0, &deviation), 81.0, 1e-9);
    EXPECT_NEAR(deviation, std::sqrt(162.0), 1e-6);
    // Harmonic speed: vehicles over the sum of inverse speeds.
    EXPECT_NEAR(intervalValue(entrance, sectionColumn(access, SSManager::eSSpdh), 0),
        2.0 / (1 / 40.0 + 1 / 50.0), 1e-6);

    const auto sect = rows(QString("SELECT ent, flow, count, ttime1, ttime1_D, speed, density FROM MESECT "
                                   "WHERE did = 7 AND oid = %1 AND sid = 0 AND ent > 0 ORDER BY ent")
                               .arg(entrance->getId()));
    ASSERT_EQ(sect.size(), 2);
    EXPECT_EQ(sect[0][0].toInt(), 1);
    EXPECT_DOUBLE_EQ(sect[0][1].toDouble(), 8.0);
    EXPECT_DOUBLE_EQ(sect[0][2].toDouble(), 2.0);
    EXPECT_NEAR(sect[0][3].toDouble(), 81.0, 1e-9);
    EXPECT_NEAR(sect[0][4].toDouble(), std::sqrt(162.0), 1e-6);
    EXPECT_NEAR(sect[0][5].toDouble(), 45.0, 1e-9);
    EXPECT_NEAR(sect[0][6].toDouble(), 0.09, 1e-4);
    EXPECT_EQ(sect[1][0].toInt(), 2);
    EXPECT_DOUBLE_EQ(sect[1][1].toDouble(), 4.0);

    const auto turn
        = rows(QString("SELECT ent, flow FROM METURN WHERE did = 7 AND oid = %1 AND ent > 0 ORDER BY ent")
                   .arg(turning->getId()));
    ASSERT_FALSE(turn.isEmpty());
    EXPECT_DOUBLE_EQ(turn[0][1].toDouble(), 8.0);
}

TEST_F(SSManagerRunTest, SystemIntervalAndWholeRunValues)
{
    auto manager = started();
    SSManagerTestAccess access(*manager);
    run(*manager);
    manager->finishGathering();

    struct Expected
    {
        int entry;
        double first;
        double second;
    };
    // Inside 90 + 72 vehicle-seconds over 2.5 lane-km; virtual queue 50 + 50 + 20 over 900 s truncates
    // to 0; its maximum grows only when a vehicle joins, so the second interval, which starts with one
    // vehicle waiting, has 0; the vehicles-out count runs over the whole run.
    const Expected expected[] = {
        { SSManager::eYFlow, 8.0, 4.0 },
        { SSManager::eYTtime, 81.0, 100.0 },
        { SSManager::eYDensity, 162.0 / 900.0 / 2.5, 100.0 / 900.0 / 2.5 },
        { SSManager::eYQvmean, 0.0, 0.0 },
        { SSManager::eYQvmax, 1.0, 0.0 },
        { SSManager::eYIn, 0.0, 0.0 },
        { SSManager::eYOut, 2.0, 3.0 },
        { SSManager::eYWait, 1.0, 0.0 },
    };
    for (const Expected& e : expected) {
        GKColumn* column = systemColumn(access, e.entry);
        ASSERT_NE(column, nullptr) << e.entry;
        EXPECT_NEAR(intervalValue(replication, column, 0), e.first, 1e-3) << column->getName().toStdString();
        EXPECT_NEAR(intervalValue(replication, column, 1), e.second, 1e-3) << column->getName().toStdString();
    }
    // The whole-run deviation is the population deviation over the three vehicles (90, 72, 100 s).
    GKTimeSerie* travel = series(replication, systemColumn(access, SSManager::eYTtime));
    ASSERT_NE(travel, nullptr);
    EXPECT_NEAR(travel->getAggregatedValue(), 262.0 / 3.0, 1e-6);
    const double mean = 262.0 / 3.0;
    const double spread = (std::pow(90 - mean, 2) + std::pow(72 - mean, 2) + std::pow(100 - mean, 2)) / 3.0;
    EXPECT_NEAR(travel->getAggregatedDeviation(), std::sqrt(spread), 1e-6);
    EXPECT_NEAR(
        series(replication, systemColumn(access, SSManager::eYFlow))->getAggregatedValue(), 6.0, 1e-9);
    EXPECT_NEAR(series(replication, systemColumn(access, SSManager::eYDensity))->getAggregatedValue(),
        262.0 / 1800.0 / 2.5, 1e-4);

    const auto sys
        = rows(QString("SELECT ent, flow, vOut, vWait FROM MESYS WHERE did = 7 AND oid = %1 AND ent > 0 "
                       "ORDER BY ent")
                   .arg(replication->getId()));
    ASSERT_EQ(sys.size(), 2);
    EXPECT_DOUBLE_EQ(sys[0][1].toDouble(), 8.0);
    EXPECT_DOUBLE_EQ(sys[0][2].toDouble(), 2.0);
    EXPECT_DOUBLE_EQ(sys[0][3].toDouble(), 1.0);
}

TEST_F(SSManagerRunTest, BadEventsAreIgnored)
{
    input().setVehTypeStatistics(true);
    auto manager = started();
    SSManagerTestAccess access(*manager);
    const unsigned int position = positions.value(entrance->getId());
    SSLink* link = manager->getNetwork().getLinkById(entrance->getId());
    // A lane past the section, a negative lane, a vehicle type without slot, an unknown position.
    manager->newVehicleInSection(entrance->getId(), position, 2, 10.0, 0);
    manager->newVehicleInSection(entrance->getId(), position, -1, 10.0, 0);
    manager->newVehicleInSection(entrance->getId(), position, 0, 10.0, 2);
    manager->newVehicleInSection(entrance->getId(), unsigned(-1), 0, 10.0, 0);
    manager->newVehicleOutLink(position, entrance->getId(), 5, 20.0, 10.0, 10.0, 0.0, 0);
    manager->newVehicleOutLink(position, entrance->getId(), 0, 20.0, 10.0, 10.0, 0.0, 7);
    manager->newVehicleGenerated(9, 1.0);
    for (unsigned int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(link->intervalStats[slot].vehiclesInside, 0u);
    EXPECT_EQ(manager->getNetwork().getSystemStats().vehiclesWaiting[0], 0u);
    manager->finishStatisticsInterval(900.0f, false);
    EXPECT_DOUBLE_EQ(intervalValue(entrance, access.sections()[SSManager::eSCount].columns[0], 0), 0.0);
}

TEST_F(SSManagerRunTest, RunWithoutVehiclesWritesNullMeans)
{
    // No vehicle over the run: the means divide by N = 0 and get the statistic's null value -1,
    // never an undefined number; the counts are 0.
    auto manager = started();
    SSManagerTestAccess access(*manager);
    manager->finishStatisticsInterval(900.0f, false);
    manager->finishStatisticsInterval(1800.0f, true);
    struct Expected
    {
        int entry;
        double whole;
    };
    const Expected expected[]
        = { { SSManager::eSTtime, -1.0 }, { SSManager::eSSpeed, -1.0 }, { SSManager::eSDtime, -1.0 },
              { SSManager::eSFlow, 0.0 }, { SSManager::eSCount, 0.0 }, { SSManager::eSDensity, 0.0 } };
    for (const Expected& e : expected) {
        GKTimeSerie* ts = series(entrance, access.sections()[e.entry].columns[0]);
        ASSERT_NE(ts, nullptr) << e.entry;
        EXPECT_DOUBLE_EQ(ts->getAggregatedValue(), e.whole) << e.entry;
        EXPECT_FALSE(std::isnan(ts->getAggregatedDeviation())) << e.entry;
    }
    GKTimeSerie* travel = series(replication, access.system()[SSManager::eYTtime].columns[0]);
    ASSERT_NE(travel, nullptr);
    EXPECT_DOUBLE_EQ(travel->getAggregatedValue(), -1.0);
}

TEST_F(SSManagerRunTest, PerVehicleTypeValuesGoToTheirSlots)
{
    input().setVehTypeStatistics(true);
    auto manager = started();
    SSManagerTestAccess access(*manager);
    cross(*manager, entrance, 0, 100.0, 190.0, 30.0, 0);
    cross(*manager, entrance, 1, 200.0, 272.0, 12.0, 1);
    manager->finishStatisticsInterval(900.0f, false);
    const auto& flow = access.sections()[SSManager::eSFlow].columns;
    ASSERT_EQ(flow.size(), 3);
    EXPECT_EQ(
        flow[1]->getName(), QString("DYNAMIC::DTA_GKSection_section flow_%1_car").arg(replication->getId()));
    EXPECT_DOUBLE_EQ(intervalValue(entrance, flow[0], 0), 8.0);
    EXPECT_DOUBLE_EQ(intervalValue(entrance, flow[1], 0), 4.0);
    EXPECT_DOUBLE_EQ(intervalValue(entrance, flow[2], 0), 4.0);
    EXPECT_NEAR(intervalValue(entrance, access.sections()[SSManager::eSSpeed].columns[2], 0), 50.0, 1e-9);
    const auto slotCount
        = rows("SELECT pos, oid FROM META_SUB_INFO WHERE did = 7 AND tname = 'MESECT' ORDER BY pos");
    ASSERT_EQ(slotCount.size(), 3);
    EXPECT_EQ(slotCount[1][1].toUInt(), car->getId());
    EXPECT_EQ(slotCount[2][1].toUInt(), truck->getId());
}

TEST_F(SSManagerRunTest, DetectorsWithoutSectionsFindTheirLinkById)
{
    input().setSectionsStatistics(false);
    input().setActivateDetection(true);
    input().setStoreDetection(true);
    input().setKeepHistoryDet(true);
    auto manager = started();
    SSManagerTestAccess access(*manager);
    EXPECT_TRUE(positions.isEmpty());
    // Two vehicles over the detector's lane at 36 and 45 km/h; flow/capacity of each is
    // (3600 / 900) / 900 × 100.
    manager->newVehicleOutLink(0, exit->getId(), 0, 100.0, 50.0, 10.0, 0.0, 0);
    manager->newVehicleOutLink(0, exit->getId(), 0, 200.0, 40.0, 12.5, 0.0, 0);
    // Both intervals end at 900 s: the calculator closes its groups together.
    manager->finishStatisticsDetectorInterval(900.0f, false);
    const auto& group = access.detectors();
    EXPECT_DOUBLE_EQ(intervalValue(detector, group[SSManager::eDCount].columns[0], 0), 2.0);
    EXPECT_NEAR(intervalValue(detector, group[SSManager::eDSpeed].columns[0], 0), 40.5, 1e-9);
    EXPECT_NEAR(
        intervalValue(detector, group[SSManager::eDFlowCapacity].columns[0], 0), 2 * 400.0 / 900.0, 1e-9);
    EXPECT_EQ(series(entrance, group[SSManager::eDCount].columns[0]), nullptr);
    manager->finishGathering();
    const auto rowsOfDetector
        = rows(QString("SELECT count, speed FROM MEDETECT WHERE did = 7 AND oid = %1 AND ent = 1")
                   .arg(detector->getId()));
    ASSERT_EQ(rowsOfDetector.size(), 1);
    EXPECT_DOUBLE_EQ(rowsOfDetector[0][0].toDouble(), 2.0);
}
