// The results tables of a replication: which tables a scenario declares, with which objects, vehicle
// positions and columns; the pollutant tables and the pollutant names that make their keys readable.

#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/core/GKSystem.h"
#include "kernel/demand/GKScheduleDemandItem.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/network/GKCenConnection.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKTimeSerie.h"
#include "kernel/statistics/GKSQLStatisticalCalculator.h"
#include "kernel/tests/support/PostgresTestServer.h"
#include "kernel/tests/support/SqlRows.h"
#include "kernel/tests/support/VemoraModelTest.h"
#include "microkernel/resultsdb/DBExtraTables.h"
#include "microkernel/resultsdb/YXDBConnection.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <memory>

namespace {

class ResultsTablesTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        VemoraModelTest::SetUp();
        scenario = create<GKScenario>("GKScenario");
        experiment = create<GKExperiment>("GKExperiment");
        replication = create<GKReplication>("GKReplication");
        ASSERT_TRUE(scenario && experiment && replication);
        experiment->setScenario(scenario);
        replication->setExperiment(experiment);
        replication->setDBId(7);
        // One hour from 07:00: four statistics intervals of 15 minutes.
        auto* demand = create<GKTrafficDemand>("GKTrafficDemand");
        GKScheduleDemandItem entry;
        entry.setFrom(7 * 3600);
        entry.setDuration(3600);
        demand->addToSchedule(entry);
        scenario->setDemand(demand);
        scenario->setDate(QDate(2026, 3, 5));

        GKScenarioInputData& data = scenario->getInputData();
        data.setActivateStatistics(true);
        data.setStoreStatistics(true);
        data.setKeepHistoryStat(true);
        data.setSystemStatistics(true);
        data.setSectionsStatistics(true);
        data.setSectionLanesStatistics(true);
        data.setTurnsStatistics(true);
        data.setAllSectStatistics(false);
        data.setActivateDetection(false);
        data.setStatisticalInterval(GKTimeDuration(0, 15, 0, 0));
        data.setDetectionInterval(GKTimeDuration(0, 1, 0, 0));
        GKDataBaseInfo info;
        info.setDriverName("QSQLITE");
        info.setAutomatic(true);
        info.setDatabaseName(folder.path() + "/results.sqlite");
        data.setDB(info);

        // s1 and s2 are gathered, s3 is not; t12 joins two gathered sections, t13 does not.
        s1 = create<GKSection>("GKSection");
        s2 = create<GKSection>("GKSection");
        s3 = create<GKSection>("GKSection");
        data.addSectListStatistics(s1);
        data.addSectListStatistics(s2);
        t12 = turning(s1, s2);
        t13 = turning(s1, s3);
        node = create<GKObject>("GKNode");
        detector = create<GKObject>("GKDetector");
        car = create<GKVehicle>("GKVehicle");
        truck = create<GKVehicle>("GKVehicle");
        car->setName("car");
        truck->setName("truck");
    }

    void TearDown() override
    {
        if (reader.isValid()) {
            reader.close();
            reader = QSqlDatabase();
            QSqlDatabase::removeDatabase("ResultsTablesTestReader");
        }
        VemoraModelTest::TearDown();
    }

    template <class T> T* create(const char* typeName)
    {
        return dynamic_cast<T*>(GKSystem::newObject(QString::fromLatin1(typeName), model, -1, true));
    }

    GKTurning* turning(GKSection* from, GKSection* to)
    {
        auto* made = create<GKTurning>("GKTurning");
        made->setConnection(from, to);
        return made;
    }

    /// A centroid that is an origin and a destination: one connection each way.
    GKCentroid* centroid()
    {
        auto* made = create<GKCentroid>("GKCentroid");
        for (auto type : { GKObjectConnection::eFrom, GKObjectConnection::eTo }) {
            auto* connection = create<GKCenConnection>("GKCenConnection");
            connection->setConnectionObject(s1);
            connection->setConnectionType(type);
            made->addConnection(connection);
        }
        return made;
    }

    std::vector<int> vehicleTypes() const { return { int(car->getId()), int(truck->getId()) }; }

    /// The names of the declared tables, in declaration order (a declared table has vehicle position 0).
    static QStringList declaredTables(const YXDBConnection& connection)
    {
        static const char* const names[] = { "MISYS", "MISECT", "MILANE", "MITURN", "MINODE", "MIDETEC",
            "MIODPAIR", "MICENT_O", "MICENT_D", "MIPT", "MISTREAM", "MISYSPO", "MISECTPO", "MITURNPO",
            "MICENTPO_O", "MICENTPO_D", "MISTREAMPO", "MIPTPO" };
        auto& calculator = const_cast<YXDBConnection&>(connection).getCalculator();
        QStringList declared;
        for (const char* name : names)
            if (!calculator.getSubObjects(name).isEmpty())
                declared.append(name);
        return declared;
    }

    /// The ids of the objects a table declares, by position.
    static QVector<unsigned int> objectIds(YXDBConnection& connection, unsigned int type)
    {
        QVector<unsigned int> ids;
        for (const QVector<GKObject*>& objects : connection.getCalculator().getObjects(type))
            for (GKObject* object : objects)
                ids.append(object->getId());
        return ids;
    }

    QSqlDatabase& read()
    {
        if (!reader.isValid())
            reader = openSqlReader(scenario->getInputData().getDB(), "ResultsTablesTestReader");
        return reader;
    }

    QTemporaryDir folder;
    GKScenario* scenario = nullptr;
    GKExperiment* experiment = nullptr;
    GKReplication* replication = nullptr;
    GKSection* s1 = nullptr;
    GKSection* s2 = nullptr;
    GKSection* s3 = nullptr;
    GKTurning* t12 = nullptr;
    GKTurning* t13 = nullptr;
    GKObject* node = nullptr;
    GKObject* detector = nullptr;
    GKVehicle* car = nullptr;
    GKVehicle* truck = nullptr;
    QSqlDatabase reader;
};

} // namespace

TEST_F(ResultsTablesTest, ARunLaysOutItsTablesWithObjectsPositionsAndColumns)
{
    scenario->getInputData().setActivateDetection(true);
    scenario->getInputData().setStoreDetection(true);
    {
        YXDBConnection connection;
        connection.setupSQLStats(replication, vehicleTypes());
        ASSERT_EQ(declaredTables(connection),
            (QStringList { "MISYS", "MISECT", "MILANE", "MITURN", "MINODE", "MIDETEC" }));
        // Type ids are declaration indices; positions follow the walk in ascending id.
        EXPECT_EQ(objectIds(connection, 0), (QVector<unsigned int> { replication->getId() }));
        EXPECT_EQ(objectIds(connection, 1), (QVector<unsigned int> { s1->getId(), s2->getId() }));
        EXPECT_EQ(objectIds(connection, 2), (QVector<unsigned int> { s1->getId(), s2->getId() }));
        EXPECT_EQ(objectIds(connection, 3), (QVector<unsigned int> { t12->getId() }));
        EXPECT_EQ(objectIds(connection, 4), (QVector<unsigned int> { node->getId() }));
        EXPECT_EQ(objectIds(connection, 5), (QVector<unsigned int> { detector->getId() }));
        EXPECT_EQ(connection.getTurningPosition(s1->getId(), s2->getId()), 0);
        EXPECT_EQ(connection.getTurningPosition(s1->getId(), s3->getId()), -1);
        EXPECT_EQ(connection.getCalculator().getSubObjects("MISECT"),
            (QVector<unsigned int> { 0, car->getId(), truck->getId() }));

        connection.startGathering();
        ASSERT_TRUE(connection.isStoringStatistics());
        // "vIn" of the system, the section's "speed" with its deviation, and the detector's count.
        connection.addIntervalValue(0, replication->getId(), 12, 40.0, 0.0, 0);
        connection.addIntervalValue(1, s2->getId(), 5, 51.5, 3.5, 2);
        connection.addIntervalValue(5, detector->getId(), 0, 9.0, 0.0, 1);
        connection.finishInterval(0.0f, false);
        connection.finishIntervalDetection(0.0f, false);
        connection.Close(true);
    }

    EXPECT_EQ(sqlRows(read(), "SELECT tname, tyname, nbo, sob, sinterval, nbkeys FROM META_INFO WHERE did = 7"),
        (QVector<QVariantList> { { "MISYS", "GKReplication", 1, 3, 900000, 1 },
            { "MISECT", "GKSection", 2, 3, 900000, 1 }, { "MILANE", "GKSection", 2, 3, 900000, 1 },
            { "MITURN", "GKTurning", 1, 3, 900000, 1 }, { "MINODE", "GKNode", 1, 3, 900000, 1 },
            { "MIDETEC", "GKDetector", 1, 3, 60000, 1 } }));
    QStringList columns;
    for (const QVariantList& row : sqlRows(read(), "PRAGMA table_info(MISYS)"))
        columns.append(row.at(1).toString());
    EXPECT_EQ(columns,
        (QStringList { "did", "oid", "eid", "sid", "ent", "density", "flow", "ttime", "ttime_D", "stime",
            "stime_D", "dtime", "dtime_D", "speed", "speed_D", "spdh", "spdh_D", "travel", "traveltime", "fuelc",
            "nstops", "vWait", "vWait_D", "vIn", "vIn_D", "vOut", "vOut_D", "vLostIn", "vLostIn_D", "vLostOut",
            "vLostOut_D", "qvmean", "qvmax" }));
    EXPECT_EQ(sqlRows(read(), "SELECT vIn FROM MISYS WHERE did = 7 AND ent = 1 AND sid = 0"),
        (QVector<QVariantList> { { 40.0 } }));
    EXPECT_EQ(sqlRows(read(), "SELECT speed, speed_D FROM MISECT WHERE oid = " + QString::number(s2->getId())
                                  + " AND ent = 1 AND sid = 2"),
        (QVector<QVariantList> { { 51.5, 3.5 } }));
    EXPECT_EQ(sqlRows(read(), "SELECT countveh FROM MIDETEC WHERE ent = 1 AND sid = 1"),
        (QVector<QVariantList> { { 9.0 } }));
    EXPECT_EQ(sqlRows(read(), "SELECT aggtype FROM META_COLS WHERE tname = 'MILANE'"),
        (QVector<QVariantList> { { 3 }, { 3 }, { 3 }, { 3 } }));
}

TEST_F(ResultsTablesTest, EachTableFollowsItsGate)
{
    struct Case
    {
        const char* what;
        bool keep;
        bool store;
        bool system;
        bool gatherS1;
        QStringList tables;
    };
    const Case cases[] = {
        { "kept and stored", true, true, true, true, { "MISYS", "MISECT", "MILANE", "MITURN", "MINODE" } },
        { "stored only, no system statistics", false, true, false, true,
            { "MISYS", "MISECT", "MILANE", "MITURN", "MINODE" } },
        { "neither kept nor stored", false, false, true, true, {} },
        // No section qualifies: neither the sections nor their lanes; turnings and nodes all the same.
        { "no section gathered", true, true, true, false, { "MISYS", "MITURN", "MINODE" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GKScenarioInputData& data = scenario->getInputData();
        data.setKeepHistoryStat(c.keep);
        data.setStoreStatistics(c.store);
        data.setSystemStatistics(c.system);
        data.clearSectListStatistics();
        if (c.gatherS1) {
            data.addSectListStatistics(s1);
            data.addSectListStatistics(s2);
        }
        YXDBConnection connection;
        connection.setupSQLStats(replication, vehicleTypes());
        EXPECT_EQ(declaredTables(connection), c.tables);
        if (!c.gatherS1) {
            EXPECT_EQ(objectIds(connection, 1), QVector<unsigned int> {}) << "the turnings: none qualifies";
            EXPECT_EQ(connection.getTurningPosition(s1->getId(), s2->getId()), -1);
        }
        // A second set-up declares nothing more.
        connection.setupSQLStats(replication, vehicleTypes());
        EXPECT_EQ(declaredTables(connection), c.tables);
        EXPECT_EQ(connection.getCalculator().getSubObjects(QString()).size(), c.tables.isEmpty() ? 0 : 3);
    }
}

TEST_F(ResultsTablesTest, ODPairsOfAListOrOfEveryCentroid)
{
    GKCentroid* a = centroid();
    GKCentroid* b = centroid();
    GKCentroid* c = centroid();
    GKScenarioInputData& data = scenario->getInputData();
    data.setSectionsStatistics(false);
    data.setTurnsStatistics(false);
    data.setMatrixStatistics(true);
    using Pair = std::pair<unsigned int, unsigned int>;
    const unsigned int A = a->getId(), B = b->getId(), C = c->getId();

    // Every pair: nine, with each centroid's pair with itself.
    data.setPairsStatistics(GKScenarioInputData::eAll);
    {
        YXDBConnection connection;
        connection.setupSQLStats(replication, {});
        ASSERT_EQ(declaredTables(connection), (QStringList { "MISYS", "MIODPAIR" }));
        EXPECT_EQ(connection.getODPairPosition(A, A), 0);
        EXPECT_EQ(connection.getODPairPosition(C, B), 7);
        EXPECT_EQ(connection.getCalculator().getObjects(1).size(), 9);
    }

    // (A, B) and (A, any): the pairs of A with every destination, and nothing of B or C as origins.
    data.setPairsStatistics(GKScenarioInputData::eListed);
    data.addPairListStatistics(GKPairStat { a, b });
    data.addPairListStatistics(GKPairStat { a, nullptr });
    {
        YXDBConnection connection;
        connection.setupSQLStats(replication, {});
        ASSERT_EQ(declaredTables(connection), (QStringList { "MISYS", "MIODPAIR" }));
        std::vector<Pair> declared;
        for (Pair pair : { Pair { A, A }, Pair { A, B }, Pair { A, C }, Pair { B, A }, Pair { C, C } })
            if (connection.getODPairPosition(pair.first, pair.second) >= 0)
                declared.push_back(pair);
        EXPECT_EQ(declared, (std::vector<Pair> { { A, A }, { A, B }, { A, C } }));
        // 1 origin × 3 destinations + 1 pair: the arrays are sized by this count.
        EXPECT_EQ(connection.getCalculator().getObjects(1).size(), 4);
    }
}

TEST_F(ResultsTablesTest, PollutantTablesOnlyWhenTheRunModelsEmissions)
{
    {
        YXDBConnection connection;
        connection.setupSQLStats(replication, vehicleTypes());
        for (const QString& table : declaredTables(connection))
            EXPECT_FALSE(table.endsWith("PO")) << table.toStdString();
    }
    scenario->getInputData().setPollutionEmission(true);
    YXDBConnection connection;
    connection.setupSQLStats(replication, vehicleTypes());
    ASSERT_EQ(declaredTables(connection),
        (QStringList { "MISYS", "MISECT", "MILANE", "MITURN", "MINODE", "MISYSPO", "MISECTPO", "MITURNPO" }));
    EXPECT_EQ(objectIds(connection, 5), (QVector<unsigned int> { replication->getId() }));
    EXPECT_EQ(objectIds(connection, 6), (QVector<unsigned int> { s1->getId(), s2->getId() }));
    EXPECT_EQ(objectIds(connection, 7), (QVector<unsigned int> { t12->getId() }));
    EXPECT_EQ(connection.getTurningPollPosition(s1->getId(), s2->getId()), 0);
    EXPECT_EQ(connection.getTurningPollPosition(s1->getId(), s3->getId()), -1);
}

TEST_F(ResultsTablesTest, PollutantNamesAreTheExperimentsAndReplacedOnlyByACompletedRun)
{
    auto* other = create<GKReplication>("GKReplication");
    other->setExperiment(experiment);
    other->setDBId(8);
    const auto run = [&](GKReplication* target, const QStringList& names, bool completes) {
        YXDBConnection connection;
        connection.setupSQLStats(target, {});
        connection.startGathering();
        for (const QString& name : names)
            connection.getPollutionPos(name);
        connection.addIntervalValue(0, target->getId(), 1, 100.0, 0.0, 0);
        connection.finishInterval(0.0f, false);
        connection.Close(completes);
    };
    const QString names = "SELECT ID, NAME FROM MIPOLLS WHERE DID = " + QString::number(experiment->getId())
        + " ORDER BY ID";
    run(replication, { "CO2", "NOx", "PM10" }, true);
    EXPECT_EQ(sqlRows(read(), names), (QVector<QVariantList> { { 0, "CO2" }, { 1, "NOx" }, { 2, "PM10" } }));
    run(other, { "HC" }, false);
    EXPECT_EQ(sqlRows(read(), names).size(), 3) << "a cancelled run leaves the list";
    run(other, { "NOx", "CO2" }, true);
    EXPECT_EQ(sqlRows(read(), names), (QVector<QVariantList> { { 0, "NOx" }, { 1, "CO2" } }));

    // Reading back names the stored keys; a new name comes after them.
    YXDBConnection reading;
    reading.restoreData(other);
    EXPECT_EQ(reading.getPollutionByKey(0), "NOx");
    EXPECT_EQ(reading.getPollutionByKey(1), "CO2");
    EXPECT_EQ(reading.getPollutionPos("HC"), 2u);
    EXPECT_EQ(reading.getPollutionPos("CO2"), 1u);

    // A reopened project's description is the default automatic one: the names come from its SQLite file.
    model->setDocumentFileName(folder.path() + "/results.vrx");
    scenario->getInputData().setDB(GKDataBaseInfo());
    YXDBConnection reopened;
    reopened.restoreData(other);
    EXPECT_EQ(reopened.getPollutionByKey(0), "NOx");
    EXPECT_EQ(reopened.getPollutionByKey(1), "CO2");
}

TEST_F(ResultsTablesTest, APollutantNameTheDatabaseRefusesLosesNothingElse)
{
    // PostgreSQL ends a transaction at a failed statement: only that name may be lost, not the run.
    PostgresTestServer postgres;
    if (!postgres.start())
        GTEST_SKIP() << "PostgreSQL server not available: " << postgres.failure().toStdString();
    QString error;
    const QString database = postgres.createDatabase(&error);
    ASSERT_FALSE(database.isEmpty()) << error.toStdString();
    scenario->getInputData().setDB(postgres.connectionInfo(database));
    {
        YXDBConnection connection;
        connection.setupSQLStats(replication, {});
        connection.startGathering();
        connection.getPollutionPos("CO2");
        connection.getPollutionPos(QString(40, 'x'));
        connection.getPollutionPos("NOx");
        connection.addIntervalValue(0, replication->getId(), 1, 100.0, 0.0, 0);
        connection.finishInterval(0.0f, false);
        connection.Close(true);
        EXPECT_TRUE(connection.isStoringStatistics());
    }
    EXPECT_EQ(sqlRows(read(), "SELECT id, name FROM mipolls ORDER BY id"),
        (QVector<QVariantList> { { 0, "CO2" }, { 2, "NOx" } }));
    EXPECT_EQ(sqlRows(read(), "SELECT flow FROM \"MISYS\" WHERE did = 7 AND ent = 1 AND sid = 0"),
        (QVector<QVariantList> { { 100.0 } }));
}

TEST_F(ResultsTablesTest, RestoringAReplicationPutsBackTheValuesOfItsRun)
{
    GKCentroid* a = centroid();
    GKCentroid* b = centroid();
    GKScenarioInputData& data = scenario->getInputData();
    data.setPollutionEmission(true);
    data.setMatrixStatistics(true);
    data.setPairsStatistics(GKScenarioInputData::eAll);
    data.setActivateDetection(true);
    data.setStoreDetection(true);
    const QString rep = QString::number(replication->getId());
    GKColumn* flow = nullptr;
    GKColumn* laneDensity = nullptr;
    GKColumn* pairVehicles = nullptr;
    GKColumn* pollutantCarrier = nullptr;
    GKTrafficDemand* demand = scenario->getDemand();
    // The series a run leaves, by object and column.
    std::vector<std::pair<GKObject*, GKColumn*>> series;
    const auto values = [&] {
        std::vector<QVector<double>> taken;
        for (const auto& entry : series) {
            const GKTimeSerie* found = entry.second ? entry.first->getDataValueTS(entry.second) : nullptr;
            taken.push_back(found ? found->getValues() : QVector<double>());
        }
        return taken;
    };
    std::vector<QVector<double>> run;
    {
        YXDBConnection connection;
        connection.setupSQLStats(replication, vehicleTypes());
        connection.startGathering();
        const QStringList tables = declaredTables(connection);
        const auto type = [&](const char* name) { return unsigned(tables.indexOf(name)); };
        ASSERT_TRUE(tables.contains("MILANE") && tables.contains("MIODPAIR") && tables.contains("MISECTPO"));
        flow = model->getColumn("DYNAMIC::DTA_GKSection_section flow_" + rep + "_all");
        laneDensity = model->getColumn("DYNAMIC::DTA_GKSection_section lane density_" + rep + "_all");
        pairVehicles = model->getColumn("DYNAMIC::DTA_GKTrafficDemand_odPair nbveh_" + rep + "_all");
        for (GKColumn* column : model->getColumns())
            if (column->getName().startsWith("DYNAMIC::DTA_GKSection_") && column->getName().endsWith(" vpollutant_" + rep + "_all"))
                pollutantCarrier = column;
        ASSERT_TRUE(flow && laneDensity && pairVehicles && pollutantCarrier);
        connection.getPollutionPos("CO2");
        connection.getPollutionPos("NOx");

        // Section flows in two intervals; lanes 1 and 2 of s2; two pollutants of s1; the pair (a, b).
        connection.addIntervalValue(type("MISECT"), s1->getId(), 1, 120.0, 0.0, 0);
        for (double lane : { 1.0, 2.0 }) {
            connection.addIntervalValue(type("MILANE"), s2->getId(), 0, lane, 0.0, 0);
            connection.addIntervalValue(type("MILANE"), s2->getId(), 1, 10.0 * lane, 0.0, 0);
        }
        for (double key : { 0.0, 1.0 }) {
            connection.addIntervalValue(type("MISECTPO"), s1->getId(), 0, key, 0.0, 0);
            connection.addIntervalValue(type("MISECTPO"), s1->getId(), 1, 3.5 - 3.25 * key, 0.0, 0);
        }
        connection.addIntervalValueByPos(
            type("MIODPAIR"), unsigned(connection.getODPairPosition(a->getId(), b->getId())), 0, 5.0, 0.0, 0);
        ASSERT_NE(connection.getExtraTables(), nullptr);
        connection.getExtraTables()->insertTableValues(int(detector->getId()), 25261.5, 3, 1, 0, 12.5, 2.0);
        connection.finishInterval(0.0f, false);
        connection.addIntervalValue(type("MISECT"), s1->getId(), 1, 240.0, 0.0, 0);
        connection.finishInterval(0.0f, false);
        connection.finishAggregationInterval();

        series = { { s1, flow }, { s2, connection.addMultiColumnFromColumn(laneDensity, { 1 }) },
            { s2, connection.addMultiColumnFromColumn(laneDensity, { 2 }) },
            { s1, connection.addPollutantColumnFromColumn(pollutantCarrier, "CO2") },
            { s1, connection.addPollutantColumnFromColumn(pollutantCarrier, "NOx") },
            { demand, connection.addMultiColumnFromColumn(pairVehicles, { a->getId(), b->getId() }) } };
        run = values();
        connection.Close(true);
    }
    ASSERT_EQ(run.size(), 6u);
    EXPECT_EQ(run.at(0).mid(0, 2), (QVector<double> { 120.0, 240.0 }));
    EXPECT_EQ(run.at(1).value(0), 10.0);
    EXPECT_EQ(run.at(2).value(0), 20.0);
    EXPECT_EQ(run.at(3).value(0), 3.5);
    EXPECT_EQ(run.at(4).value(0), 0.25);
    EXPECT_EQ(run.at(5).value(0), 5.0);

    // A project opened again has no values; reading back gives the run's.
    for (GKColumn* column : model->getColumns())
        if (column->getOriginator() == replication)
            model->resetColumn(column);
    replication->setSimulationStatus(0);
    for (const QVector<double>& cleared : values())
        EXPECT_TRUE(cleared.isEmpty());
    YXDBConnection reading;
    reading.restoreData(replication);
    // A run's series are sized to its intervals, a restored one to the rows read: the run's values compare.
    const std::vector<QVector<double>> restored = values();
    for (size_t i = 0; i < run.size(); i++)
        EXPECT_EQ(restored.at(i).mid(0, i == 0 ? 2 : 1), run.at(i).mid(0, i == 0 ? 2 : 1)) << i;
    EXPECT_EQ(replication->getSimulationStatus(), 3);
    EXPECT_EQ(sqlRows(read(), "SELECT timedet, speed FROM DETEQUIPVEH WHERE did = 7"),
        (QVector<QVariantList> { { 25261.5, 12.5 } }))
        << "reading back leaves the stored detections";
}
