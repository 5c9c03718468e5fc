// The results connection of a replication: a run's rows (tables, interval rows, detections)
// replace the earlier ones only when the run ends normally; a failed write stops storing for
// the run; the kernel's output connection, the writer registry and the pollutant positions.

#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/core/GKSystem.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/network/GKSection.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/statistics/GKSQLStatisticalCalculator.h"
#include "kernel/tests/support/PostgresTestServer.h"
#include "kernel/tests/support/SqlRows.h"
#include "kernel/tests/support/VemoraModelTest.h"
#include "microkernel/api/QKIApi.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/resultsdb/DBExtraTables.h"
#include "microkernel/resultsdb/YXDBConnection.h"
#include "microkernel/resultsdb/YXDBStorer.h"

#include <QSqlDatabase>
#include <QTemporaryDir>

#include <memory>

namespace {

PostgresTestServer* postgres = nullptr;

class ResultsConnectionTest : public VemoraModelTest
{
protected:
    static void TearDownTestSuite()
    {
        delete postgres;
        postgres = nullptr;
    }

    void SetUp() override
    {
        VemoraModelTest::SetUp();
        scenario = create<GKScenario>("GKScenario");
        auto* experiment = create<GKExperiment>("GKExperiment");
        replication = create<GKReplication>("GKReplication");
        ASSERT_TRUE(scenario && experiment && replication);
        experiment->setScenario(scenario);
        // A demand places the run's period: 00:00 of the scenario's day.
        auto* demand = create<GKTrafficDemand>("GKTrafficDemand");
        ASSERT_NE(demand, nullptr);
        scenario->setDemand(demand);
        scenario->setDate(QDate(2026, 3, 5));
        replication->setExperiment(experiment);
        replication->setDBId(7);
        GKScenarioInputData& data = scenario->getInputData();
        data.setActivateStatistics(true);
        data.setStoreStatistics(true);
        data.setActivateDetection(true);
        data.setStoreDetection(true);
        data.setStatisticalInterval(GKTimeDuration(0, 5, 0, 0));
        GKDataBaseInfo info;
        info.setDriverName("QSQLITE");
        info.setAutomatic(true);
        info.setDatabaseName(folder.path() + "/results.sqlite");
        data.setDB(info);
        sectionType = model->getType("GKSection");
    }

    void TearDown() override
    {
        VRXConnSetReplication(nullptr);
        QKIOutputDBDisable(false);
        if (reader.isValid()) {
            reader.close();
            reader = QSqlDatabase();
            QSqlDatabase::removeDatabase("ResultsConnectionTestReader");
        }
        VemoraModelTest::TearDown();
    }

    template <class T> T* create(const char* typeName)
    {
        return dynamic_cast<T*>(GKSystem::newObject(QString::fromLatin1(typeName), model, -1, true));
    }

    /// A started connection with one results table of two objects, as an extension declares it.
    std::unique_ptr<YXDBConnection> startRun()
    {
        auto connection = std::make_unique<YXDBConnection>();
        connection->setupSQLStats(replication, {});
        connection->startGathering();
        GKSQLStatisticalCalculator& calculator = connection->getCalculator();
        table = calculator.declareType(
            sectionType, 0, "RUNSTA", false, 2, 1, GKTimeDuration(0, 5, 0, 0), 0, 0, false);
        calculator.declareDisgregatedObject(table, 0, 0);
        calculator.declareAttribute(table, QVector<GKColumn*> {}, nullptr, "flow", QVariant::Double,
            GKSQLStatisticalCalculator::eGivenValueAggregation, GKColumn::eNoConversion);
        calculator.declareObject(table, 10);
        calculator.declareObject(table, 11);
        return connection;
    }

    /// One interval with the given flow on both objects, and a detection at that time.
    void interval(YXDBConnection& connection, double flow, double time)
    {
        connection.addIntervalValue(table, 10, 0, flow, 0.0, 0);
        connection.addIntervalValue(table, 11, 0, flow + 1.0, 0.0, 0);
        connection.finishInterval(0.0f, false);
        if (DBExtraTables* extra = connection.getExtraTables())
            extra->insertTableValues(3, time, 42, 1, 0, 13.5, 2.0);
    }

    QSqlDatabase& read(const GKDataBaseInfo& info)
    {
        if (!reader.isValid())
            reader = openSqlReader(info, "ResultsConnectionTestReader");
        return reader;
    }

    QVector<QVariantList> flows(const GKDataBaseInfo& info)
    {
        return sqlRows(
            read(info), "SELECT oid, ent, \"flow\" FROM \"RUNSTA\" WHERE did = 7 ORDER BY ent, oid");
    }

    QVector<QVariantList> detections(const GKDataBaseInfo& info)
    {
        return sqlRows(read(info), "SELECT oid, timedet, speed, headway FROM DETEQUIPVEH WHERE did = 7");
    }

    bool logHas(const QString& fragment) const
    {
        for (const GKLogEntry* entry : model->getLog().getEntries())
            if (entry->getText().contains(fragment))
                return true;
        return false;
    }

    /// A complete run (two intervals, flows 1 and 2), then a run cancelled after two intervals.
    void cancelAfterTwoIntervals()
    {
        const GKDataBaseInfo info = scenario->getInputData().getDB();
        {
            auto first = startRun();
            interval(*first, 1.0, 25500.25);
            interval(*first, 2.0, 25800.0);
            first->finishAggregationInterval();
            first->Close(true);
        }
        const QVector<QVariantList> before = flows(info);
        ASSERT_EQ(before.size(), 6) << "two intervals and the whole run, two objects each";
        EXPECT_EQ(before.at(2), (QVariantList { 10, 1, 1.0 }));
        const QVector<QVariantList> detected = detections(info);
        ASSERT_EQ(detected.size(), 2);
        EXPECT_DOUBLE_EQ(detected.at(0).at(1).toDouble(), 25500.25) << "times keep full precision";

        auto second = startRun();
        interval(*second, 10.0, 26100.0);
        interval(*second, 20.0, 26400.0);
        // While the run writes, another reader still sees the earlier results.
        EXPECT_EQ(flows(info), before);
        EXPECT_TRUE(second->isStoringStatistics());
        second->Close(false);
        EXPECT_EQ(flows(info), before);
        EXPECT_EQ(detections(info), detected);
        EXPECT_TRUE(logHas("the run did not end normally"));
    }

    QTemporaryDir folder;
    GKScenario* scenario = nullptr;
    GKReplication* replication = nullptr;
    GKType* sectionType = nullptr;
    unsigned int table = 0;
    QSqlDatabase reader;
};

class CountingStorer : public YXDBStorer
{
public:
    explicit CountingStorer(YXDBConnection* connection)
        : YXDBStorer(connection, 8)
    {
    }
    void BindTable() override { }
};

} // namespace

TEST_F(ResultsConnectionTest, ACancelledRunLeavesTheEarlierResultsOfSQLite)
{
    cancelAfterTwoIntervals();
    EXPECT_EQ(sqlRows(read(scenario->getInputData().getDB()), "PRAGMA journal_mode").value(0).value(0),
        QVariant("wal"));
}

TEST_F(ResultsConnectionTest, ACancelledRunLeavesTheEarlierResultsOfPostgreSQL)
{
    if (!postgres) {
        postgres = new PostgresTestServer();
        postgres->start();
    }
    if (!postgres->isRunning())
        GTEST_SKIP() << "PostgreSQL server not available: " << postgres->failure().toStdString();
    QString error;
    const QString database = postgres->createDatabase(&error);
    ASSERT_FALSE(database.isEmpty()) << error.toStdString();
    scenario->getInputData().setDB(postgres->connectionInfo(database));
    cancelAfterTwoIntervals();
}

TEST_F(ResultsConnectionTest, AFailedWriteStopsStoringAndKeepsTheEarlierRows)
{
    const GKDataBaseInfo info = scenario->getInputData().getDB();
    {
        auto first = startRun();
        interval(*first, 1.0, 25500.0);
        first->Close(true);
    }
    const QVector<QVariantList> before = flows(info);
    ASSERT_EQ(before.size(), 2);
    // A column the next run writes is gone: its first interval's insert fails.
    ASSERT_TRUE(QSqlQuery(read(info)).exec("ALTER TABLE RUNSTA RENAME TO OLDSTA"));
    ASSERT_TRUE(QSqlQuery(read(info)).exec("CREATE TABLE RUNSTA AS SELECT did, oid FROM OLDSTA"));
    const int rowsKept = sqlRows(read(info), "SELECT COUNT(*) FROM RUNSTA").value(0).value(0).toInt();

    auto second = startRun();
    interval(*second, 5.0, 26100.0);
    EXPECT_FALSE(second->isStoringStatistics());
    EXPECT_FALSE(second->isStoringDetection());
    EXPECT_EQ(second->getExtraTables(), nullptr);
    EXPECT_TRUE(logHas("a write to the results database failed"));
    // Later intervals and a normal end write nothing more.
    second->addIntervalValue(table, 10, 0, 6.0, 0.0, 0);
    second->finishInterval(0.0f, false);
    second->finishAggregationInterval();
    second->Close(true);
    EXPECT_EQ(sqlRows(read(info), "SELECT COUNT(*) FROM RUNSTA").value(0).value(0).toInt(), rowsKept);
    EXPECT_EQ(detections(info).size(), 1);
}

TEST_F(ResultsConnectionTest, TheKernelHoldsOneOutputConnectionWhileEnabled)
{
    VRXConnSetReplication(replication);
    EXPECT_FALSE(QKIOutputDBCheckEnable());
    EXPECT_EQ(QKIGetStatisticalCalculator(), nullptr);
    EXPECT_EQ(QKIOutputDBEnable(), 0);
    YXDBConnection* made = YXKModel::getModel()->outputConnection;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->getReplicationId(), int(replication->getId()));
    EXPECT_EQ(QKIOutputDBEnable(), 0);
    EXPECT_EQ(YXKModel::getModel()->outputConnection, made);
    EXPECT_EQ(QKIGetStatisticalCalculator(), &made->getCalculator());
    EXPECT_TRUE(QKIOutputDBCheckEnable());
    EXPECT_EQ(QKIOutputDBDisable(true), 0);
    EXPECT_FALSE(QKIOutputDBCheckEnable());
    EXPECT_EQ(YXKModel::getModel()->outputConnection, nullptr);
}

TEST_F(ResultsConnectionTest, RegistryPositionsAndPeriod)
{
    YXDBConnection connection;
    auto* first = new CountingStorer(&connection);
    CountingStorer second(&connection);
    connection.Add("SectSta", first);
    connection.Add("SectSta", &second);
    EXPECT_EQ(connection.Get("SectSta"), first);
    EXPECT_EQ(connection.Get("TurnSta"), nullptr);

    EXPECT_EQ(connection.getPollutionPos("CO2"), 0u);
    EXPECT_EQ(connection.getPollutionPos("NOx"), 1u);
    EXPECT_EQ(connection.getPollutionPos("CO2"), 0u);
    EXPECT_EQ(connection.getPollutionByKey(1), "NOx");
    EXPECT_EQ(connection.getPollutionByKey(5), QString());
    EXPECT_EQ(connection.getTurningPosition(1, 2), -1);
    EXPECT_EQ(connection.getODPairPosition(1, 2), -1);

    // Neither demand, control plan nor real data: the period stays empty, with a warning.
    scenario->setDemand(nullptr);
    scenario->getInputData().setActivateStatistics(false);
    scenario->getInputData().setActivateDetection(false);
    connection.setupSQLStats(replication, {});
    const QString id = QString::number(scenario->getId());
    EXPECT_TRUE(logHas(QString("Scenario <A HREF=\"OBJ_REF://%1\">%1</A> definition").arg(id)));
    EXPECT_EQ(connection.getRunDurationSeconds(), 0);
    connection.Close(true);
    EXPECT_EQ(connection.getReplicationId(), -1);
    EXPECT_EQ(connection.Get("SectSta"), nullptr);
}

TEST_F(ResultsConnectionTest, SectionsConsideredByTheScenario)
{
    auto* entrance = create<GKSection>("GKSection");
    ASSERT_NE(entrance, nullptr);
    GKScenarioInputData& data = scenario->getInputData();
    data.setAllSectStatistics(false);
    data.setEntrancesStatistics(false);
    data.setExitsStatistics(false);
    EXPECT_FALSE(YXDBConnection::considerSection(data, nullptr));
    EXPECT_FALSE(YXDBConnection::considerSection(data, entrance));
    data.setEntrancesStatistics(true);
    EXPECT_TRUE(YXDBConnection::considerSection(data, entrance)) << "no origin node: an entrance";
    data.setEntrancesStatistics(false);
    data.setAllSectStatistics(true);
    EXPECT_TRUE(YXDBConnection::considerSection(data, entrance));
}

TEST_F(ResultsConnectionTest, DetectionsAloneReplaceOnlyTheirReplicationsRowsAtTheEnd)
{
    // Nothing else is stored: the detections table has a connection of its own.
    GKScenarioInputData& data = scenario->getInputData();
    data.setStoreStatistics(false);
    data.setStoreDetection(false);
    const GKDataBaseInfo info = data.getDB();
    for (bool completes : { false, true }) {
        YXDBConnection connection;
        connection.setupSQLStats(replication, {});
        DBExtraTables early;
        EXPECT_FALSE(early.insertTableValues(3, 1.0, 1, 1, 0, -1.0, -1.0)) << "not prepared: nothing written";
        connection.startGathering();
        ASSERT_NE(connection.getExtraTables(), nullptr);
        EXPECT_TRUE(connection.getExtraTables()->insertTableValues(5, 86399.75, 9, 2, 0, -1.0, 1.5));
        connection.Close(completes);
        EXPECT_EQ(connection.getExtraTables(), nullptr);
        if (!completes) {
            // The first run created the table and was cancelled: nothing of it remains.
            EXPECT_FALSE(read(info).tables().contains("DETEQUIPVEH"));
            ASSERT_TRUE(
                QSqlQuery(read(info))
                    .exec("CREATE TABLE DETEQUIPVEH (did INTEGER, oid INTEGER, timedet FLOAT, idveh INTEGER, "
                          "vehtype INTEGER,  idptline INTEGER, speed FLOAT, headway FLOAT )"));
            ASSERT_TRUE(
                QSqlQuery(read(info)).exec("INSERT INTO DETEQUIPVEH VALUES (7, 1, 0, 1, 1, 0, 0, 0)"));
            ASSERT_TRUE(
                QSqlQuery(read(info)).exec("INSERT INTO DETEQUIPVEH VALUES (8, 1, 0, 1, 1, 0, 0, 0)"));
        }
    }
    EXPECT_EQ(sqlRows(read(info), "SELECT did, oid, timedet, speed, headway FROM DETEQUIPVEH ORDER BY did"),
        (QVector<QVariantList> { { 7, 5, 86399.75, -1.0, 1.5 }, { 8, 1, 0.0, 0.0, 0.0 } }));
}
