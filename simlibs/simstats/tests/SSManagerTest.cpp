// Configuration of the gatherer, its result columns and its statistics tables.
#include "StatsTestSupport.h"

#include <gtest/gtest.h>

class SSManagerTest : public SimStatsTest
{
};

TEST_F(SSManagerTest, IncompleteReplicationLeavesTheGathererEmpty)
{
    replication->setExperiment(nullptr);
    SSManager manager(replication);
    manager.initStats(positions);
    EXPECT_EQ(manager.getReplication(), nullptr);
    EXPECT_FALSE(manager.isAnyStatisticActive());
    EXPECT_TRUE(manager.getNetwork().getLinks().isEmpty());
    manager.newVehicleInSection(entrance->getId(), 0, 0, 1.0, 0);
    manager.finishStatisticsInterval(900.0f, true);
}

TEST_F(SSManagerTest, SwitchesOfTheOutputSettings)
{
    struct Case
    {
        const char* name;
        bool statistics, store, keep, detection, enableStore;
        bool active, sections, storeStatistics, keepHistory;
    };
    const Case cases[] = {
        { "all off", false, true, true, false, true, false, false, false, false },
        { "neither stored nor kept", true, false, false, false, true, true, false, false, false },
        { "store disabled", true, true, true, false, false, true, true, false, true },
        { "detection only", false, true, true, true, true, true, false, false, false },
        { "stored and kept", true, true, true, false, true, true, true, true, true },
    };
    for (const Case& c : cases) {
        input().setActivateStatistics(c.statistics);
        input().setStoreStatistics(c.store);
        input().setKeepHistoryStat(c.keep);
        input().setActivateDetection(c.detection);
        positions.clear();
        SSManager manager(replication);
        manager.enableStore(c.enableStore);
        manager.initStats(positions);
        SSManagerTestAccess access(manager);
        EXPECT_EQ(manager.isAnyStatisticActive(), c.active) << c.name;
        EXPECT_EQ(manager.isGatheringSections(), c.sections) << c.name;
        EXPECT_EQ(access.storeStatistics(), c.storeStatistics) << c.name;
        EXPECT_EQ(access.keepHistoryStatistics(), c.keepHistory) << c.name;
        EXPECT_EQ(positions.isEmpty(), !c.sections) << c.name;
        // Closing an interval that is neither kept nor stored only counts it.
        manager.finishStatisticsInterval(900.0f, false);
        EXPECT_EQ(access.statisticsIntervalIndex(), 1u) << c.name;
    }
}

TEST_F(SSManagerTest, ZeroStatisticsIntervalIsRefusedWithALogEntry)
{
    input().setStatisticalInterval(GKTimeDuration());
    auto manager = started();
    EXPECT_FALSE(manager->isGatheringSections());
    EXPECT_TRUE(positions.isEmpty());
    bool logged = false;
    for (const GKLogEntry* entry : model->getLog().getEntries())
        logged = logged || entry->getText().contains("statistics interval");
    EXPECT_TRUE(logged);
    manager->newVehicleOutLink(0, entrance->getId(), 0, 10.0, 10.0, 10.0, 0.0, 0);
    manager->finishStatisticsInterval(0.0f, true);
}

TEST_F(SSManagerTest, ColumnsShadowsAndDescriptions)
{
    auto manager = started();
    SSManagerTestAccess access(*manager);
    GKColumn* flow = access.sections()[SSManager::eSFlow].columns.value(0);
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->getOriginator(), replication);
    EXPECT_EQ(flow->getConversion(), GKColumn::eNoConversion);
    GKColumn* shadow = model->getColumn("DYNAMIC::SRC_GKSection_section flow_all");
    ASSERT_NE(shadow, nullptr);
    EXPECT_EQ(shadow->getRealColumn(), flow);
    EXPECT_EQ(shadow->getExternalName(), QString("Flow SRC"));

    GKTSDescription* qmean = access.sections()[SSManager::eSQmean].description;
    ASSERT_NE(qmean, nullptr);
    EXPECT_EQ(access.sections()[SSManager::eSQvmean].description, qmean);
    EXPECT_EQ(access.sections()[SSManager::eSQvmax].description, qmean);
    GKTSDescription* density = access.sections()[SSManager::eSDensity].description;
    EXPECT_FALSE(density->hasNullValue());
    EXPECT_DOUBLE_EQ(density->getMaximum(), 200.0);
    EXPECT_EQ(density->getIntervalTime().toSeconds(), 900);
    EXPECT_EQ(density->getFromTime(), QDateTime(QDate(2026, 1, 5), QTime(7, 15)));
    EXPECT_EQ(density->getToTime(), QDateTime(QDate(2026, 1, 5), QTime(7, 30)));
    GKTSDescription* systemDensity = access.system()[SSManager::eYDensity].description;
    EXPECT_TRUE(systemDensity->hasNullValue());
    EXPECT_DOUBLE_EQ(systemDensity->getMaximum(), 40.0);
    // Centroid columns exist whenever history is kept, with shared descriptions.
    ASSERT_FALSE(access.origins()[0].columns.isEmpty());
    EXPECT_EQ(access.origins()[0].columns[0]->getName(),
        QString("DYNAMIC::DTA_GKCentroid_centroid origin nbveh_%1_all").arg(replication->getId()));
    EXPECT_EQ(access.origins()[0].description, access.destinations()[0].description);
    EXPECT_NE(access.origins()[0].columns[0], access.destinations()[0].columns[0]);
}

TEST_F(SSManagerTest, OneVehicleTypeAliasesTheAllVehiclesColumn)
{
    input().setVehTypeStatistics(true);
    useVehicles({ car });
    experiment->setEngineMode(0);
    auto manager = started();
    SSManagerTestAccess access(*manager);
    const auto& speed = access.sections()[SSManager::eSSpeed].columns;
    ASSERT_EQ(speed.size(), 2);
    EXPECT_TRUE(speed[0]->getName().startsWith("DYNAMIC::DUE_GKSection_section speed_"));
    EXPECT_EQ(speed[0]->getRealColumn(), speed[1]);
    EXPECT_EQ(speed[1]->getExternalName(), QString("Speed DUE AM peak (Replication 1) car"));
    // Values of the single type land at sub-object 1 and show in both columns.
    cross(*manager, entrance, 0, 10.0, 100.0, 0.0, 0);
    manager->finishStatisticsInterval(900.0f, false);
    EXPECT_NEAR(intervalValue(entrance, speed[1], 0), 40.0, 1e-9);
    EXPECT_NEAR(intervalValue(entrance, speed[0], 0), 40.0, 1e-9);
}

TEST_F(SSManagerTest, ConfiguringAgainClearsAndReusesTheColumns)
{
    GKColumn* first = nullptr;
    {
        auto manager = started();
        SSManagerTestAccess access(*manager);
        first = access.sections()[SSManager::eSCount].columns.value(0);
        cross(*manager, entrance, 0, 10.0, 100.0, 0.0);
        manager->finishStatisticsInterval(900.0f, false);
        ASSERT_DOUBLE_EQ(intervalValue(entrance, first, 0), 1.0);
        manager->finishGathering();
    }
    positions.clear();
    auto again = started();
    SSManagerTestAccess access(*again);
    EXPECT_EQ(access.sections()[SSManager::eSCount].columns.value(0), first);
    // The earlier run's value is gone: the series holds only the null value.
    EXPECT_DOUBLE_EQ(intervalValue(entrance, first, 0), -1.0);
}

TEST_F(SSManagerTest, OnlyDetectionHistoryMakesOnlyDetectorColumns)
{
    input().setKeepHistoryStat(false);
    input().setActivateDetection(true);
    input().setKeepHistoryDet(true);
    auto manager = started();
    SSManagerTestAccess access(*manager);
    EXPECT_TRUE(access.sections()[SSManager::eSFlow].columns.isEmpty());
    ASSERT_EQ(access.detectors()[SSManager::eDCount].columns.size(), 1);
    EXPECT_EQ(
        access.detectors()[SSManager::eDCount].description->getUniqueName(), QString("detector countveh"));
}

TEST_F(SSManagerTest, MultiObjectColumnsAreMadeOnceFromTheirBase)
{
    auto manager = started();
    SSManagerTestAccess access(*manager);
    GKColumn* base = access.sections()[SSManager::eSFlow].columns.value(0);
    GKColumn* pair = access.multiColumn(base, { 1021, 1044 });
    ASSERT_NE(pair, nullptr);
    EXPECT_EQ(access.multiColumn(base, { 1021, 1044 }), pair);
    EXPECT_EQ(pair->getName(),
        QString("DYNAMIC::DTA_GKSection_%1_1021_1044_%2_all").arg(base->getName()).arg(replication->getId()));
    EXPECT_FALSE(pair->getUsableInStyle());
    EXPECT_EQ(access.multiColumn(model->getColumn("GKSection::capacityAtt"), { 1 }), nullptr);
}

TEST_F(SSManagerTest, DatabaseLayoutOfTheTables)
{
    input().setSectionLanesStatistics(true);
    input().setActivateDetection(true);
    input().setStoreDetection(true);
    input().setMatrixStatistics(true);
    input().setPairsStatistics(GKScenarioInputData::eAll);
    auto manager = started();
    manager->finishStatisticsDetectorInterval(900.0f, false);
    manager->finishGathering();
    EXPECT_EQ(columnNames("MESECT"),
        QStringList({ "did", "oid", "eid", "sid", "ent", "flow", "count", "ttime1", "ttime1_D", "speed",
            "speed_D", "spdh", "spdh_D", "flow_capacity", "density", "qmean", "dtime1", "dtime1_D", "qvmean",
            "qvmax" }));
    EXPECT_EQ(columnNames("MELANE"),
        QStringList({ "did", "oid", "eid", "sid", "ent", "lane", "flow", "density", "qmean", "qmax" }));
    EXPECT_EQ(columnNames("MEDETECT"),
        QStringList(
            { "did", "oid", "eid", "sid", "ent", "count", "speed", "speed_D", "flow_capacity", "density" }));
    EXPECT_EQ(columnNames("MEODPSTA"),
        QStringList({ "did", "oid", "oid_2", "eid", "eid_2", "sid", "ent", "nbveh", "spd1", "spd1_D", "spdh",
            "spdh_D", "ttime", "ttime_D", "dtime", "dtime_D", "travel", "traveltime" }));
    const auto meta
        = rows("SELECT tname, tyname, nbo, sinterval, nbkeys FROM META_INFO WHERE did = 7 ORDER BY tname");
    QStringList names;
    for (const QVariantList& row : meta)
        names.append(row[0].toString());
    EXPECT_EQ(names, QStringList({ "MEDETECT", "MELANE", "MEODPSTA", "MESECT", "MESYS", "METURN" }));
    for (const QVariantList& row : meta) {
        if (row[0].toString() == "MESECT") {
            EXPECT_EQ(row[1].toString(), QString("GKSection"));
            EXPECT_EQ(row[2].toInt(), 2);
            EXPECT_EQ(row[3].toInt(), 900000);
        }
        if (row[0].toString() == "MEODPSTA")
            EXPECT_EQ(row[4].toInt(), 2);
    }
}

TEST_F(SSManagerTest, LaneValuesGoToOneColumnPerLane)
{
    input().setSectionLanesStatistics(true);
    auto manager = started();
    SSManagerTestAccess access(*manager);
    cross(*manager, entrance, 1, 0.0, 90.0, 0.0);
    manager->finishStatisticsInterval(900.0f, false);
    GKColumn* laneFlow = access.lanes()[SSManager::eLFlow].columns.value(0);
    ASSERT_NE(laneFlow, nullptr);
    const auto laneColumn = [&](int lane) {
        return model->getColumn(QString("DYNAMIC::DTA_GKSection_%1_%2_%3_all")
                                    .arg(laneFlow->getName())
                                    .arg(lane)
                                    .arg(replication->getId()));
    };
    GKColumn* second = laneColumn(2);
    ASSERT_NE(second, nullptr);
    EXPECT_DOUBLE_EQ(intervalValue(entrance, second, 0), 4.0);
    GKColumn* firstLane = laneColumn(1);
    ASSERT_NE(firstLane, nullptr);
    EXPECT_DOUBLE_EQ(intervalValue(entrance, firstLane, 0), 0.0);
    GKTimeSerie* ts = series(entrance, second);
    ASSERT_NE(ts, nullptr);
    EXPECT_EQ(ts->getMultiObjects(), QVector<unsigned int>({ 2 }));
    // A lane number is truncated: 2.9 sends the entry's values to lane 2.
    SSManager::SSManagerSectionLaneCallback(manager.get(), { entrance },
        access.lanes()[SSManager::eLLane].columns[0], 1, 2.9, -1.0,
        access.lanes()[SSManager::eLFlow].description, 2);
    EXPECT_EQ(access.currentLaneNumber(), 2);
}

TEST_F(SSManagerTest, EachGathererCarriesItsOwnLaneNumber)
{
    input().setSectionLanesStatistics(true);
    auto first = started();
    SSManager second(replication);
    SSManagerTestAccess access(*first);
    const SSManager::StatisticAttribute& lane = access.lanes()[SSManager::eLLane];
    const SSManager::StatisticAttribute& flow = access.lanes()[SSManager::eLFlow];
    ASSERT_FALSE(lane.columns.isEmpty());
    ASSERT_FALSE(flow.columns.isEmpty());
    // The second gatherer's lane arrives between the first one's lane and its flow.
    SSManager::SSManagerSectionLaneCallback(
        first.get(), { entrance }, lane.columns[0], 0, 2.0, -1.0, flow.description, 2);
    SSManager::SSManagerSectionLaneCallback(
        &second, { entrance }, lane.columns[0], 0, 1.0, -1.0, flow.description, 2);
    SSManager::SSManagerSectionLaneCallback(
        first.get(), { entrance }, flow.columns[0], 0, 7.0, -1.0, flow.description, 2);
    EXPECT_DOUBLE_EQ(intervalValue(entrance, access.multiColumn(flow.columns[0], { 2 }), 0), 7.0);
    EXPECT_EQ(access.currentLaneNumber(), 2);
    EXPECT_EQ(SSManagerTestAccess(second).currentLaneNumber(), 1);
}
