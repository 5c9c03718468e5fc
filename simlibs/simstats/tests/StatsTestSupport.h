#pragma once
// Fixture of the statistics gatherer tests: a small network of real kernel objects (an entrance
// section of two lanes, a turning, an exit section of one lane with a detector), two vehicle types, a
// demand, a dynamic scenario with its output settings, an experiment and a replication whose
// statistics go to an SQLite file in a temporary folder.

#include "simlibs/simstats/manager/SSManager.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/network/GKDetector.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKTSDescription.h"
#include "kernel/scenario/GKTimeSerie.h"
#include "kernel/scenario/GKTrafficState.h"
#include "kernel/tests/network/NetworkTestSupport.h"
#include "kernel/tests/support/SqlRows.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <memory>

/// The gatherer's private members, open to the tests.
class SSManagerTestAccess
{
public:
    explicit SSManagerTestAccess(SSManager& value)
        : manager(value)
    {
    }
    SSManager::AttributeGroup& sections() { return manager.sectionAttributes; }
    SSManager::AttributeGroup& system() { return manager.systemAttributes; }
    SSManager::AttributeGroup& lanes() { return manager.laneAttributes; }
    SSManager::AttributeGroup& detectors() { return manager.detectorAttributes; }
    SSManager::AttributeGroup& turns() { return manager.turnAttributes; }
    SSManager::AttributeGroup& origins() { return manager.originAttributes; }
    SSManager::AttributeGroup& destinations() { return manager.destinationAttributes; }
    SSManager::AttributeGroup& odPairs() { return manager.odPairAttributes; }
    bool perVehicleType() const { return manager.perVehicleType; }
    int currentLaneNumber() const { return manager.currentLaneNumber; }
    bool gatherSystem() const { return manager.gatherSystem; }
    bool storeStatistics() const { return manager.storeStatistics; }
    bool keepHistoryStatistics() const { return manager.keepHistoryStatistics; }
    bool storeDetection() const { return manager.storeDetection; }
    unsigned int statisticsIntervalIndex() const { return manager.statisticsIntervalIndex; }
    GKColumn* multiColumn(const GKColumn* base, const QVector<unsigned int>& ids)
    {
        return manager.addMultiColumnFromColumn(base, ids);
    }

private:
    SSManager& manager;
};

class SimStatsTest : public NetworkModelTest
{
protected:
    void SetUp() override
    {
        NetworkModelTest::SetUp();
        ASSERT_NE(model, nullptr);
        folder = std::make_unique<QTemporaryDir>();

        entrance = straightSection(1000, 2);
        entrance->setCapacity(1800);
        exit = straightSection(500, 1);
        exit->setCapacity(900);
        node = create<GKNode>("GKNode");
        turning = join(node, entrance, exit);
        entrance->setDestination(node);
        exit->setOrigin(node);
        detector = create<GKDetector>("GKDetector");
        detector->setSection(exit);
        detector->setLength(5);
        detector->setPosition(100);
        detector->setLanes(0, 0);
        detector->setDataValue(GKDetector::gatherStatsAtt, true);

        car = newVehicle({});
        car->setName("car");
        truck = newVehicle({});
        truck->setName("truck");

        demand = create<GKTrafficDemand>("GKTrafficDemand");
        useVehicles({ car, truck });

        scenario = create<GKScenario>("GKScenario");
        ASSERT_NE(scenario, nullptr);
        scenario->setDemand(demand);
        scenario->setDate(QDate(2026, 1, 5));
        GKScenarioInputData& in = scenario->getInputData();
        in.setActivateStatistics(true);
        // A new scenario measures detectors too. These runs close statistics intervals only, and with one
        // shared interval the calculator waits for the detectors to close theirs.
        in.setActivateDetection(false);
        in.setStoreStatistics(true);
        in.setKeepHistoryStat(true);
        in.setSectionsStatistics(true);
        in.setTurnsStatistics(true);
        in.setSystemStatistics(true);
        in.setAllSectStatistics(true);
        in.setStatisticalInterval(GKTimeDuration(0, 15, 0, 0));
        in.setDetectionInterval(GKTimeDuration(0, 15, 0, 0));
        GKDataBaseInfo db;
        db.setDriverName("QSQLITE");
        db.setAutomatic(true);
        db.setDatabaseName(folder->path() + "/stats.sqlite");
        in.setDB(db);

        experiment = create<GKExperiment>("GKExperiment");
        experiment->setName("AM peak");
        experiment->setScenario(scenario);
        experiment->setEngineMode(1);
        replication = create<GKReplication>("GKReplication");
        replication->setName("Replication 1");
        replication->setExperiment(experiment);
        replication->setDBId(7);
    }

    void TearDown() override
    {
        for (const QString& name : readers)
            QSqlDatabase::removeDatabase(name);
        NetworkModelTest::TearDown();
    }

    GKScenarioInputData& input() { return scenario->getInputData(); }

    /// A gatherer of the replication, declared and with its database open.
    std::unique_ptr<SSManager> started()
    {
        auto manager = std::make_unique<SSManager>(replication);
        manager->initStats(positions);
        manager->startGathering();
        return manager;
    }

    /// A vehicle that crosses the entrance section on a lane, from enter to leave.
    void cross(SSManager& manager, GKSection* section, signed char lane, double enter, double leave,
        double delay, unsigned int type = 0)
    {
        const unsigned int position = positions.value(section->getId());
        manager.newVehicleInSection(section->getId(), position, lane, enter, type);
        manager.newVehicleOutSection(
            section->getId(), position, static_cast<unsigned char>(lane), leave, type);
        const double travel = leave - enter;
        manager.newVehicleOutLink(
            position, section->getId(), lane, leave, travel, section->length3D() / travel, delay, type);
    }

    double intervalValue(
        GKObject* object, const GKColumn* column, unsigned int interval, double* deviation = nullptr)
    {
        return object->getDataValueInTS(column, interval, deviation);
    }

    GKTimeSerie* series(GKObject* object, const GKColumn* column) { return object->getDataValueTS(column); }

    QVector<QVariantList> rows(const QString& statement)
    {
        const QString name = QString("SimStatsReader_%1").arg(readers.size());
        readers.append(name);
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(folder->path() + "/stats.sqlite");
        if (!db.open()) {
            ADD_FAILURE() << "cannot open the statistics database";
            return {};
        }
        return sqlRows(db, statement);
    }

    QStringList columnNames(const QString& table)
    {
        QStringList names;
        for (const QVariantList& row : rows(QString("PRAGMA table_info(%1)").arg(table)))
            names.append(row.at(1).toString());
        return names;
    }

    std::unique_ptr<QTemporaryDir> folder;
    QStringList readers;
    QHash<unsigned int, unsigned int> positions;
    GKSection* entrance = nullptr;
    GKSection* exit = nullptr;
    GKNode* node = nullptr;
    GKTurning* turning = nullptr;
    GKDetector* detector = nullptr;
    GKVehicle* car = nullptr;
    GKVehicle* truck = nullptr;
    /// The demand schedules one traffic state per vehicle from 07:00 for 30 minutes.
    void useVehicles(const QVector<GKVehicle*>& vehicles)
    {
        demand->removeSchedule();
        for (GKVehicle* vehicle : vehicles) {
            auto* state = create<GKTrafficState>("GKTrafficState");
            state->setVehicle(vehicle);
            schedule(state);
        }
    }

    /// Adds the item to the demand from 07:00 for 30 minutes.
    void schedule(GKTrafficDemandItem* item)
    {
        GKScheduleDemandItem entry;
        entry.setTrafficDemandItem(item);
        entry.setFrom(7 * 3600);
        entry.setDuration(30 * 60);
        entry.setFactor(QStringLiteral("100"));
        demand->addToSchedule(entry);
    }

    GKTrafficDemand* demand = nullptr;
    GKScenario* scenario = nullptr;
    GKExperiment* experiment = nullptr;
    GKReplication* replication = nullptr;
};
