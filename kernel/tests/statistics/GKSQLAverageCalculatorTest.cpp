// Averages of one statistics table over replications.
#include "kernel/statistics/GKSQLAverageCalculator.h"
#include "kernel/core/GKTask.h"
#include "kernel/tests/statistics/StatisticsTest.h"

#include <gtest/gtest.h>

#include <cmath>

class GKSQLAverageCalculatorTest : public StatisticsTest
{
protected:
    void SetUp() override
    {
        StatisticsTest::SetUp();
        execute(
            { "CREATE TABLE SectSta ( did INTEGER, oid INTEGER, eid VARCHAR(128), sid INTEGER, ent INTEGER, "
              "flow FLOAT, flow_D FLOAT )" });
    }

    /// Runs statements on the test database through a connection of the test's own.
    void execute(const QStringList& statements)
    {
        const QString name = QString("GKSQLAverageCalculatorTest_%1").arg(openedConnections.size());
        openedConnections.append(name);
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(folder->path() + "/stats.sqlite");
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        for (const QString& statement : statements)
            ASSERT_TRUE(query.exec(statement))
                << statement.toStdString() << query.lastError().text().toStdString();
        query.finish();
        db.close();
    }

    /// The calculator for table SectSta, replications 101 (did 1) and 102 (did 2), result 200 "R200" in
    /// did 5.
    void configure(GKSQLAverageCalculator& average, const QStringList& dids = { "1", "2" })
    {
        average.setDatabase(sqlite());
        average.setTableName("SectSta");
        average.setWhereField("did");
        average.setResultValue("200", "R200", "5");
        for (const QString& did : dids)
            average.addWhereValue(QString::number(100 + did.toInt()), did);
        average.addField("did", QVariant::Int, GKSQLAverageCalculator::eCopied, QString());
        for (const char* key : { "oid", "eid", "sid", "ent" })
            average.addField(key, QVariant::Int, GKSQLAverageCalculator::eKey, QString());
        average.addField("flow", QVariant::Double, GKSQLAverageCalculator::eMean, QString());
        average.addField("flow_D", QVariant::Double, GKSQLAverageCalculator::eDeviation, "flow");
    }

    bool calculate(const QStringList& dids = { "1", "2" }, GKTask* task = nullptr)
    {
        GKSQLAverageCalculator average(model);
        configure(average, dids);
        if (!average.open())
            return false;
        const bool done = average.calculate(task);
        lastError = average.getLastError();
        average.close();
        return done;
    }

    QVector<QVariantList> averageRows()
    {
        return rows("stats.sqlite",
            "SELECT did, oid, eid, sid, ent, flow, flow_D FROM SectSta WHERE did = 5 "
            "ORDER BY oid, eid, sid, ent");
    }

    QString lastError;
};

TEST_F(GKSQLAverageCalculatorTest, OneRowPerKeyWithMeanAndDeviation)
{
    execute({ "INSERT INTO SectSta VALUES (1, 10, 'A', 0, 1, 10.0, 0.5)",
        "INSERT INTO SectSta VALUES (2, 10, 'A', 0, 1, 14.0, 0.7)",
        "INSERT INTO SectSta VALUES (1, 11, '', 0, 1, 3.0, 0.1)",
        "INSERT INTO SectSta VALUES (2, 11, '', 1, 1, 5.0, 0.1)" });
    ASSERT_TRUE(calculate()) << lastError.toStdString();
    const QVector<QVariantList> written = averageRows();
    ASSERT_EQ(written.size(), 3);
    EXPECT_EQ(written.at(0).mid(0, 6), (QVariantList { 5, 10, "A", 0, 1, 12.0 }));
    EXPECT_NEAR(written.at(0).at(6).toDouble(), std::sqrt(8.0), 1e-12);
    // A key of one replication only: its value, deviation 0.
    EXPECT_EQ(written.at(1), (QVariantList { 5, 11, "", 0, 1, 3.0, 0.0 }));
    EXPECT_EQ(written.at(2), (QVariantList { 5, 11, "", 1, 1, 5.0, 0.0 }));
    // The replications' rows stay.
    EXPECT_EQ(rows("stats.sqlite", "SELECT COUNT(*) FROM SectSta WHERE did < 5"),
        (QVector<QVariantList> { { 4 } }));
}

TEST_F(GKSQLAverageCalculatorTest, MissingValuesAreNotCounted)
{
    execute({ "INSERT INTO SectSta VALUES (1, 10, '', 0, 1, -1.0, NULL)",
        "INSERT INTO SectSta VALUES (2, 10, '', 0, 1, 8.0, NULL)",
        "INSERT INTO SectSta VALUES (1, 11, '', 0, 1, NULL, NULL)",
        "INSERT INTO SectSta VALUES (2, 11, '', 0, 1, -1.0, NULL)" });
    ASSERT_TRUE(calculate());
    EXPECT_EQ(averageRows(),
        (QVector<QVariantList> { { 5, 10, "", 0, 1, 8.0, 0.0 }, { 5, 11, "", 0, 1, -1.0, -1.0 } }));

    // A deviation whose related field is not declared has nothing to count.
    GKSQLAverageCalculator average(model);
    average.setDatabase(sqlite());
    average.setTableName("SectSta");
    average.setWhereField("did");
    average.setResultValue("200", "R200", "6");
    average.addWhereValue("101", "1");
    average.addField("did", QVariant::Int, GKSQLAverageCalculator::eCopied, QString());
    average.addField("oid", QVariant::Int, GKSQLAverageCalculator::eKey, QString());
    average.addField("eid", QVariant::String, GKSQLAverageCalculator::eKey, QString());
    average.addField("sid", QVariant::Int, GKSQLAverageCalculator::eNotAveraged, QString());
    average.addField("ent", QVariant::Int, GKSQLAverageCalculator::eKey, QString());
    average.addField("flow", QVariant::Double, GKSQLAverageCalculator::eMean, QString());
    average.addField("flow_D", QVariant::Double, GKSQLAverageCalculator::eDeviation, "speed");
    ASSERT_TRUE(average.open());
    ASSERT_TRUE(average.calculate(nullptr));
    average.close();
    const QVector<QVariantList> written
        = rows("stats.sqlite", "SELECT oid, sid, flow, flow_D FROM SectSta WHERE did = 6 ORDER BY oid");
    ASSERT_EQ(written.size(), 2);
    EXPECT_TRUE(written.at(0).at(1).isNull());
    EXPECT_EQ(written.at(0).at(3), -1.0);
}

TEST_F(GKSQLAverageCalculatorTest, ReplicationIdentifiersBecomeTheResultsOwn)
{
    // Rows whose oid is the replication's own id (rows of the whole replication) fall into one group.
    execute({ "INSERT INTO SectSta VALUES (1, 101, 'rep one', 0, 1, 2.0, NULL)",
        "INSERT INTO SectSta VALUES (2, 102, 'rep two', 0, 1, 4.0, NULL)",
        "INSERT INTO SectSta VALUES (1, 10, 'S10', 0, 1, 1.0, NULL)",
        "INSERT INTO SectSta VALUES (2, 10, 'S10', 0, 1, 1.0, NULL)" });
    ASSERT_TRUE(calculate());
    const QVector<QVariantList> written = averageRows();
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written.at(0).mid(0, 6), (QVariantList { 5, 10, "S10", 0, 1, 1.0 }));
    EXPECT_EQ(written.at(1).mid(0, 6), (QVariantList { 5, 200, "R200", 0, 1, 3.0 }));
}

TEST_F(GKSQLAverageCalculatorTest, ASecondCalculationReplacesTheAverage)
{
    execute({ "INSERT INTO SectSta VALUES (1, 10, '', 0, 1, 10.0, NULL)",
        "INSERT INTO SectSta VALUES (2, 10, '', 0, 1, 20.0, NULL)" });
    ASSERT_TRUE(calculate());
    execute({ "UPDATE SectSta SET flow = 40.0 WHERE did = 2" });
    ASSERT_TRUE(calculate());
    EXPECT_EQ(averageRows(), (QVector<QVariantList> { { 5, 10, "", 0, 1, 25.0, std::sqrt(450.0) } }));

    // The same calculator, cleared and declared again, also replaces.
    GKSQLAverageCalculator average(model);
    configure(average);
    ASSERT_TRUE(average.open());
    ASSERT_TRUE(average.calculate(nullptr));
    average.clear();
    configure(average);
    ASSERT_TRUE(average.calculate(nullptr));
    average.close();
    EXPECT_EQ(averageRows().size(), 1);
}

TEST_F(GKSQLAverageCalculatorTest, AMissingReplicationLeavesTheOldAverageInPlace)
{
    execute({ "INSERT INTO SectSta VALUES (1, 10, '', 0, 1, 10.0, NULL)",
        "INSERT INTO SectSta VALUES (2, 10, '', 0, 1, 20.0, NULL)" });
    ASSERT_TRUE(calculate());
    const QVector<QVariantList> before = averageRows();
    ASSERT_EQ(before.size(), 1);

    // Replication 3 has no rows: nothing is deleted and nothing written.
    execute({ "UPDATE SectSta SET flow = 99.0 WHERE did = 1" });
    EXPECT_FALSE(calculate({ "1", "2", "3" }));
    EXPECT_TRUE(lastError.contains("3")) << lastError.toStdString();
    EXPECT_EQ(averageRows(), before);

    // A where value is bound, never spliced into the statement.
    EXPECT_FALSE(calculate({ "1", "2 OR 1=1" }));
    EXPECT_EQ(averageRows(), before);
}

TEST_F(GKSQLAverageCalculatorTest, AFailedWriteRollsTheWholeAverageBack)
{
    execute({ "INSERT INTO SectSta VALUES (1, 10, '', 0, 1, 10.0, NULL)",
        "INSERT INTO SectSta VALUES (2, 10, '', 0, 1, 20.0, NULL)",
        "INSERT INTO SectSta VALUES (1, 11, '', 0, 1, 10.0, NULL)",
        "INSERT INTO SectSta VALUES (2, 11, '', 0, 1, 20.0, NULL)" });
    ASSERT_TRUE(calculate());
    // The database refuses the second group's row of the new average.
    execute({ "CREATE TRIGGER no_second BEFORE INSERT ON SectSta WHEN NEW.did = 5 AND NEW.oid = 11 "
              "BEGIN SELECT RAISE(ABORT, 'refused'); END",
        "UPDATE SectSta SET flow = 30.0 WHERE did = 2" });
    EXPECT_FALSE(calculate());
    EXPECT_TRUE(lastError.contains("refused")) << lastError.toStdString();
    EXPECT_EQ(averageRows(),
        (QVector<QVariantList> {
            { 5, 10, "", 0, 1, 15.0, std::sqrt(50.0) }, { 5, 11, "", 0, 1, 15.0, std::sqrt(50.0) } }));
}

TEST_F(GKSQLAverageCalculatorTest, NamesMustBeIdentifiers)
{
    execute({ "INSERT INTO SectSta VALUES (1, 10, '', 0, 1, 10.0, NULL)" });
    for (const QString& table : { QString("SectSta; DROP TABLE SectSta"), QString("SectSta WHERE 1=1 --") }) {
        GKSQLAverageCalculator average(model);
        configure(average, { "1" });
        average.setTableName(table);
        ASSERT_TRUE(average.open());
        EXPECT_FALSE(average.calculate(nullptr));
        EXPECT_TRUE(average.getLastError().contains("is not a valid table or column name"));
        average.close();
    }
    GKSQLAverageCalculator average(model);
    configure(average, { "1" });
    average.addField("flow) VALUES (1); --", QVariant::Double, GKSQLAverageCalculator::eMean, QString());
    ASSERT_TRUE(average.open());
    EXPECT_FALSE(average.calculate(nullptr));
    average.close();
    EXPECT_EQ(rows("stats.sqlite", "SELECT COUNT(*) FROM SectSta"), (QVector<QVariantList> { { 1 } }));
}

TEST_F(GKSQLAverageCalculatorTest, TheTaskAdvancesAndCanCancel)
{
    execute({ "INSERT INTO SectSta VALUES (1, 10, '', 0, 1, 10.0, NULL)",
        "INSERT INTO SectSta VALUES (2, 10, '', 0, 1, 20.0, NULL)" });
    GKTask* task = GKSystem::getSystem().createTask(model, nullptr);
    task->setTotalSteps(5);
    task->setStepsUpdate(0);
    task->start(nullptr, 250);
    ASSERT_TRUE(calculate({ "1", "2" }, task));
    EXPECT_EQ(task->getStepsDone(), 5);
    task->end(GKTask::eDiscard);

    execute({ "UPDATE SectSta SET flow = 40.0 WHERE did = 2" });
    GKTask* cancelled = GKSystem::getSystem().createTask(model, nullptr);
    cancelled->setTotalSteps(5);
    cancelled->setStepsUpdate(0);
    cancelled->start(nullptr, 250);
    cancelled->cancel();
    EXPECT_FALSE(calculate({ "1", "2" }, cancelled));
    cancelled->end(GKTask::eDiscard);
    EXPECT_EQ(averageRows(), (QVector<QVariantList> { { 5, 10, "", 0, 1, 15.0, std::sqrt(50.0) } }));

    // Without a connection nothing happens.
    GKSQLAverageCalculator closed(model);
    configure(closed);
    EXPECT_FALSE(closed.calculate(nullptr));
    EXPECT_FALSE(closed.getOpenDatabase().isValid());
}

TEST_F(GKSQLAverageCalculatorTest, OpeningFailures)
{
    GKSQLAverageCalculator average(model);
    GKDataBaseInfo unknown;
    unknown.setDriverName("QNOSUCHDRIVER");
    unknown.setDatabaseName("x");
    average.setDatabase(unknown);
    EXPECT_FALSE(average.open());
    GKDataBaseInfo access;
    access.setAutomatic(false);
    access.setDatabaseName(folder->path() + "/x.mdb");
    average.setDatabase(access);
    EXPECT_FALSE(average.open());
    EXPECT_TRUE(average.getLastError().contains("Access databases cannot be opened on this platform"));
}
