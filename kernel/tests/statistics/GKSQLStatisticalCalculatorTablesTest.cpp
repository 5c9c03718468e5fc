// Statistics tables: the metadata and value tables of a run, in SQLite and through ODBC.
#include "kernel/statistics/GKStatisticsDatabaseUtils.h"
#include "kernel/tests/statistics/StatisticsTest.h"
#include "kernel/tests/support/PostgresTestServer.h"

#include <gtest/gtest.h>

#include <cmath>

class GKSQLStatisticalCalculatorTablesTest : public StatisticsTest
{
protected:
    /// Sections 10 ("S10") and 11 with the sub-objects car (500) and truck (501), a total flow and a mean
    /// speed.
    unsigned int declareSections(GKSQLStatisticalCalculator& calculator)
    {
        newVehicle(500, "car");
        newVehicle(501, "O'Brien truck");
        newSection(10, "S10");
        newSection(11);
        const unsigned int t
            = calculator.declareType(section, 0, "SectSta", false, 2, 2, fiveMinutes, 12, 0, true);
        calculator.declareDisgregatedObject(t, 0, 0);
        calculator.declareDisgregatedObject(t, 1, 500);
        calculator.declareDisgregatedObject(t, 2, 501);
        calculator.declareAttribute(t, QVector<GKColumn*> { flow, carFlow, truckFlow }, description(), "flow",
            QVariant::Double, GKSQLStatisticalCalculator::eTotalAggregation, GKColumn::eNoConversion);
        calculator.declareAttribute(t, speed, description(), "speed", QVariant::Double,
            GKSQLStatisticalCalculator::eMeanAggregation, GKColumn::eSpeedConversion);
        calculator.declareObject(t, 10);
        calculator.declareObject(t, 11);
        return t;
    }

    /// One interval of values for section 10 only, then whole-period values.
    void runSections(GKSQLStatisticalCalculator& calculator, unsigned int t)
    {
        calculator.addValue(t, 10, 0, 1.0, 1.0, 1);
        calculator.addValue(t, 10, 0, 1.0, 1.0, 2);
        calculator.addValue(t, 10, 1, 40.0, 1.0, 1);
        calculator.addValue(t, 10, 1, 60.0, 1.0, 1);
        calculator.closeInterval(0);
        calculator.addIntervalValue(t, 10, 1, 55.0, 2.0, 0);
        calculator.closeAggregatedInterval(0);
    }
};

TEST_F(GKSQLStatisticalCalculatorTablesTest, ARunWritesItsMetadataAndRows)
{
    GKSQLStatisticalCalculator calculator;
    prepare(calculator, sqlite(), 7);
    const unsigned int t = declareSections(calculator);
    ASSERT_TRUE(calculator.openDB());
    runSections(calculator, t);
    calculator.closeDB();

    EXPECT_EQ(rows("stats.sqlite", "SELECT did, twhen, from_time, duration FROM SIM_INFO"),
        (QVector<QVariantList> { { 7, "2024-03-05", 27000, 3600 } }));
    EXPECT_EQ(rows("stats.sqlite", "SELECT * FROM META_INFO"),
        (QVector<QVariantList> { { 7, "SectSta", "GKStatSection", 2, 1, 3, 0, 300000, 1 } }));
    EXPECT_EQ(rows("stats.sqlite", "SELECT * FROM META_SUB_INFO ORDER BY pos"),
        (QVector<QVariantList> { { 7, "SectSta", 0, 0, "" }, { 7, "SectSta", 1, 500, "car" },
            { 7, "SectSta", 2, 501, "O'Brien truck" } }));
    EXPECT_EQ(rows("stats.sqlite", "SELECT * FROM META_COLS ORDER BY colname"),
        (QVector<QVariantList> { { 7, "SectSta", "flow", int(QVariant::Double), 0 },
            { 7, "SectSta", "speed", int(QVariant::Double), 1 } }));
    EXPECT_EQ(columnNames("stats.sqlite", "SectSta"),
        (QStringList { "did", "oid", "eid", "sid", "ent", "flow", "speed", "speed_D" }));
    for (const QVariantList& row : rows("stats.sqlite", "PRAGMA table_info(SectSta)"))
        EXPECT_EQ(row.at(2).toString(),
            row.at(1).toString().contains("id") || row.at(1) == "ent"
                ? (row.at(1).toString() == "eid" ? "VARCHAR(128)" : "INTEGER")
                : "FLOAT");

    // Interval 1: three slots for each of the two sections; section 11 has nothing gathered.
    const QVector<QVariantList> firstInterval = rows("stats.sqlite",
        "SELECT oid, eid, sid, flow, speed, speed_D FROM SectSta WHERE ent = 1 ORDER BY oid, sid");
    ASSERT_EQ(firstInterval.size(), 6);
    EXPECT_EQ(firstInterval.at(0).mid(0, 5), (QVariantList { 10, "S10", 0, 2.0, 50.0 }));
    EXPECT_NEAR(firstInterval.at(0).at(5).toDouble(), std::sqrt(200.0), 1e-9);
    EXPECT_EQ(firstInterval.at(1).mid(0, 5), (QVariantList { 10, "S10", 1, 1.0, 50.0 }));
    EXPECT_EQ(firstInterval.at(2).mid(0, 4), (QVariantList { 10, "S10", 2, 1.0 }));
    EXPECT_TRUE(firstInterval.at(2).at(4).isNull());
    for (int i = 3; i < 6; i++) {
        EXPECT_EQ(firstInterval.at(i).at(0), 11);
        EXPECT_EQ(firstInterval.at(i).at(1), "");
        // Values that were never gathered are NULL, never 0 or a stale value.
        EXPECT_TRUE(firstInterval.at(i).at(3).isNull());
        EXPECT_TRUE(firstInterval.at(i).at(4).isNull());
        EXPECT_TRUE(firstInterval.at(i).at(5).isNull());
    }
    // The whole-period values carry ent 0.
    EXPECT_EQ(
        rows("stats.sqlite", "SELECT speed, speed_D FROM SectSta WHERE ent = 0 AND oid = 10 AND sid = 0"),
        (QVector<QVariantList> { { 55.0, 2.0 } }));
    EXPECT_EQ(rows("stats.sqlite", "SELECT COUNT(*) FROM SectSta"), (QVector<QVariantList> { { 12 } }));
    EXPECT_EQ(logErrors(), 0);
}

TEST_F(GKSQLStatisticalCalculatorTablesTest, KeyColumnsAndDeviationColumnsFollowTheDeclaration)
{
    newSection(10, "A");
    newSection(11, "B");
    newSection(12, "C");
    GKSQLStatisticalCalculator calculator;
    prepare(calculator, sqlite(), 1);
    const unsigned int t
        = calculator.declareType(section, 0, "StrmSta", false, 2, 0, fiveMinutes, 0, 0, false, 3);
    calculator.declareDisgregatedObject(t, 0, 0);
    calculator.declareAttribute(t, flow, nullptr, "count", QVariant::Int,
        GKSQLStatisticalCalculator::eTotalAggregation, GKColumn::eNoConversion);
    calculator.declareAttribute(t, flow, nullptr, "given", QVariant::Double,
        GKSQLStatisticalCalculator::eGivenValueAggregation, GKColumn::eNoConversion);
    const unsigned int full = calculator.declareObject(t, QVector<unsigned int> { 10, 11, 12 });
    const unsigned int partial = calculator.declareObject(t, QVector<unsigned int> { 12, 10 });
    ASSERT_TRUE(calculator.openDB());
    calculator.addIntervalValueByPos(t, full, 0, 3.0, 0.0, 0);
    calculator.addIntervalValueByPos(t, partial, 1, 4.5, 0.0, 0);
    calculator.closeInterval(0);
    calculator.closeDB();

    EXPECT_EQ(columnNames("stats.sqlite", "StrmSta"),
        (QStringList {
            "did", "oid", "oid_2", "oid_3", "eid", "eid_2", "eid_3", "sid", "ent", "count", "given" }));
    const QVector<QVariantList> written = rows("stats.sqlite", "SELECT * FROM StrmSta ORDER BY oid");
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written.at(0).mid(0, 10), (QVariantList { 1, 10, 11, 12, "A", "B", "C", 0, 1, 3.0 }));
    EXPECT_TRUE(written.at(0).at(10).isNull());
    // A position with fewer ids than keys: 0 and an empty external id in the missing key columns.
    EXPECT_EQ(written.at(1).mid(0, 9), (QVariantList { 1, 12, 10, 0, "C", "A", "", 0, 1 }));
    EXPECT_TRUE(written.at(1).at(9).isNull());
    EXPECT_EQ(written.at(1).at(10), 4.5);
}

TEST_F(GKSQLStatisticalCalculatorTablesTest, ARepeatedRunReplacesOnlyItsOwnRows)
{
    {
        GKSQLStatisticalCalculator first;
        prepare(first, sqlite(), 1);
        runSections(first, declareSections(first));
    }
    // Without a connection nothing is written.
    EXPECT_FALSE(QFile::exists(folder->path() + "/stats.sqlite"));

    for (unsigned int did : { 1u, 2u, 1u }) {
        GKSQLStatisticalCalculator calculator;
        prepare(calculator, sqlite(), did);
        const unsigned int t
            = calculator.declareType(section, 0, "SectSta", false, 2, 0, fiveMinutes, 0, 0, false);
        calculator.declareDisgregatedObject(t, 0, 0);
        calculator.declareAttribute(t, flow, nullptr, "flow", QVariant::Double,
            GKSQLStatisticalCalculator::eTotalAggregation, GKColumn::eNoConversion);
        calculator.declareObject(t, 10);
        ASSERT_TRUE(calculator.openDB());
        calculator.addIntervalValue(t, 10, 0, double(did), 0.0, 0);
        calculator.closeInterval(0);
        calculator.closeDB();
    }
    EXPECT_EQ(rows("stats.sqlite", "SELECT did, COUNT(*) FROM SectSta GROUP BY did"),
        (QVector<QVariantList> { { 1, 2 }, { 2, 2 } }));
    for (const char* table : { "SIM_INFO", "META_INFO", "META_COLS" })
        EXPECT_EQ(rows("stats.sqlite", QString("SELECT did, COUNT(*) FROM %1 GROUP BY did").arg(table)),
            (QVector<QVariantList> { { 1, 1 }, { 2, 1 } }))
            << table;

    // A later run with one more attribute keeps the table as it is: the new column is missing and
    // its rows are reported, the rows of the other did stay.
    GKSQLStatisticalCalculator wider;
    prepare(wider, sqlite(), 1);
    const unsigned int t = wider.declareType(section, 0, "SectSta", false, 1, 0, fiveMinutes, 0, 0, false);
    wider.declareDisgregatedObject(t, 0, 0);
    wider.declareAttribute(t, flow, nullptr, "flow", QVariant::Double,
        GKSQLStatisticalCalculator::eTotalAggregation, GKColumn::eNoConversion);
    wider.declareAttribute(t, speed, nullptr, "speed", QVariant::Double,
        GKSQLStatisticalCalculator::eMeanAggregation, GKColumn::eNoConversion);
    wider.declareObject(t, 10);
    ASSERT_TRUE(wider.openDB());
    wider.addIntervalValue(t, 10, 0, 1.0, 0.0, 0);
    wider.closeInterval(0);
    wider.closeDB();
    EXPECT_EQ(
        columnNames("stats.sqlite", "SectSta"), (QStringList { "did", "oid", "eid", "sid", "ent", "flow" }));
    EXPECT_TRUE(wider.getLastError().startsWith("Database error: "));
    EXPECT_TRUE(logHas("Database error: "));
    EXPECT_EQ(rows("stats.sqlite", "SELECT COUNT(*) FROM SectSta WHERE did = 2"),
        (QVector<QVariantList> { { 2 } }));
}

TEST_F(GKSQLStatisticalCalculatorTablesTest, ARunWithoutAValidStartIsStoredFromZero)
{
    // An invalid start time has no seconds of the day: written as such it became 4294963635, which
    // PostgreSQL refuses for an INTEGER, losing the run's whole period.
    std::vector<GKDataBaseInfo> databases { sqlite() };
    PostgresTestServer postgres;
    QString error;
    if (postgres.start()) {
        const QString name = postgres.createDatabase(&error);
        ASSERT_FALSE(name.isEmpty()) << error.toStdString();
        databases.push_back(postgres.connectionInfo(name));
    }
    newSection(10);
    for (const GKDataBaseInfo& info : databases) {
        SCOPED_TRACE(info.getDriverName().toStdString());
        GKSQLStatisticalCalculator calculator;
        prepare(calculator, info, 4);
        calculator.setStartDate(QDateTime());
        const unsigned int t = calculator.declareType(section, 0, "SectSta", false, 1, 0, fiveMinutes, 0, 0, false);
        calculator.declareDisgregatedObject(t, 0, 0);
        calculator.declareAttribute(t, flow, nullptr, "flow", QVariant::Double,
            GKSQLStatisticalCalculator::eGivenValueAggregation, GKColumn::eNoConversion);
        calculator.declareObject(t, 10);
        ASSERT_TRUE(calculator.openDB());
        calculator.addIntervalValue(t, 10, 0, 12.0, 0.0, 0);
        calculator.closeInterval(0);
        calculator.closeDB();
        EXPECT_EQ(logErrors(), 0);

        QSqlDatabase reader = openSqlReader(info, "TablesTestStart");
        ASSERT_TRUE(reader.isOpen());
        EXPECT_EQ(sqlRows(reader, "SELECT from_time, duration FROM SIM_INFO WHERE did = 4"),
            (QVector<QVariantList> { { 0, 3600 } }));
        EXPECT_EQ(sqlRows(reader, "SELECT flow FROM \"SectSta\" WHERE did = 4"), (QVector<QVariantList> { { 12.0 } }));
        reader.close();
        reader = QSqlDatabase();
        QSqlDatabase::removeDatabase("TablesTestStart");
    }
}

TEST_F(GKSQLStatisticalCalculatorTablesTest, TwoSlotsAreWrittenBothUnlessCompact)
{
    newVehicle(500, "car");
    newSection(10);
    for (bool compact : { false, true }) {
        const QString file = compact ? "compact.sqlite" : "full.sqlite";
        GKSQLStatisticalCalculator calculator;
        prepare(calculator, sqlite(file), 1);
        calculator.setCompactSingleDisgregatedValues(compact);
        const unsigned int t
            = calculator.declareType(section, 0, "SectSta", false, 1, 1, fiveMinutes, 0, 0, false);
        calculator.declareDisgregatedObject(t, 0, 0);
        calculator.declareDisgregatedObject(t, 1, 500);
        calculator.declareAttribute(t, flow, nullptr, "flow", QVariant::Double,
            GKSQLStatisticalCalculator::eGivenValueAggregation, GKColumn::eNoConversion);
        calculator.declareObject(t, 10);
        ASSERT_TRUE(calculator.openDB());
        calculator.addIntervalValue(t, 10, 0, 6.0, 0.0, compact ? 0 : 1);
        calculator.closeInterval(0);
        calculator.closeDB();
        if (compact) {
            EXPECT_EQ(rows(file, "SELECT sid, flow FROM SectSta"), (QVector<QVariantList> { { 1, 6.0 } }));
        } else {
            const QVector<QVariantList> written = rows(file, "SELECT sid, flow FROM SectSta ORDER BY sid");
            ASSERT_EQ(written.size(), 2);
            EXPECT_EQ(written.at(0).at(0), 0);
            EXPECT_TRUE(written.at(0).at(1).isNull());
            EXPECT_EQ(written.at(1), (QVariantList { 1, 6.0 }));
        }
    }
}

TEST_F(GKSQLStatisticalCalculatorTablesTest, ValuesAreWrittenInTheUnitsShownToTheUser)
{
    newSection(10);
    struct Case
    {
        GKNetworkUnits units;
        GKColumn::GKColumnConversion conversion;
        double value;
        double written;
    };
    const Case cases[] = {
        { GKMetricUnits, GKColumn::eSpeedConversion, 100.0, 100.0 },
        { GKEnglishUnits, GKColumn::eSpeedConversion, 100.0, 62.1377 },
        { GKEnglishUnits, GKColumn::eLengthConversion, 3.048, 10.0 },
        { GKEnglishUnits, GKColumn::eWeightConversion, 10.0, 22.0 },
        { GKEnglishUnits, GKColumn::eDensityConversion, 10.0, 16.0933 },
        { GKEnglishUnits, GKColumn::eDistanceConversion, 1.609344, 1.0 },
        { GKEnglishUnits, GKColumn::eSecondsPerDistanceConversion, 10.0, 16.0933 },
        { GKEnglishUnits, GKColumn::eNoConversion, 10.0, 10.0 },
    };
    int index = 0;
    for (const Case& c : cases) {
        model->setNetworkUnits(c.units);
        GKColumn column;
        column.setConversion(c.conversion);
        const QString file = QString("units%1.sqlite").arg(index++);
        GKSQLStatisticalCalculator calculator;
        prepare(calculator, sqlite(file), 1);
        const unsigned int t
            = calculator.declareType(section, 0, "SectSta", false, 1, 0, fiveMinutes, 0, 0, false);
        calculator.declareDisgregatedObject(t, 0, 0);
        calculator.declareAttribute(t, &column, nullptr, "value", QVariant::Double,
            GKSQLStatisticalCalculator::eGivenAggregation, c.conversion);
        calculator.declareObject(t, 10);
        ASSERT_TRUE(calculator.openDB());
        calculator.addIntervalValue(t, 10, 0, c.value, c.value, 0);
        calculator.closeInterval(0);
        calculator.closeDB();
        const QVector<QVariantList> written = rows(file, "SELECT value, value_D FROM SectSta");
        ASSERT_EQ(written.size(), 1);
        EXPECT_NEAR(written.at(0).at(0).toDouble(), c.written, 1e-9) << index;
        EXPECT_NEAR(written.at(0).at(1).toDouble(), c.written, 1e-9) << index;
    }
}

TEST_F(GKSQLStatisticalCalculatorTablesTest, NamesThatAreNoIdentifiersAreRefusedAndValuesAreBound)
{
    newSection(10, "it's; DROP TABLE SIM_INFO; --");
    newVehicle(500, "x'); DELETE FROM META_INFO; --");
    GKSQLStatisticalCalculator calculator;
    prepare(calculator, sqlite(), 1);
    const unsigned int bad = calculator.declareType(
        section, 0, "Bad; DROP TABLE SIM_INFO", false, 1, 0, fiveMinutes, 0, 0, false);
    calculator.declareDisgregatedObject(bad, 0, 0);
    calculator.declareAttribute(bad, flow, nullptr, "flow", QVariant::Double,
        GKSQLStatisticalCalculator::eTotalAggregation, GKColumn::eNoConversion);
    calculator.declareObject(bad, 10);
    const unsigned int badColumn
        = calculator.declareType(section, 0, "Fine", false, 1, 0, fiveMinutes, 0, 0, false);
    calculator.declareAttribute(badColumn, flow, nullptr, "flow) ; DROP TABLE SIM_INFO", QVariant::Double,
        GKSQLStatisticalCalculator::eTotalAggregation, GKColumn::eNoConversion);
    const unsigned int good
        = calculator.declareType(section, 0, "Good", true, 1, 1, fiveMinutes, 0, 0, false);
    calculator.declareDisgregatedObject(good, 0, 0);
    calculator.declareDisgregatedObject(good, 1, 500);
    // A reserved word as an attribute name is quoted by the driver.
    calculator.declareAttribute(good, flow, nullptr, "order", QVariant::Double,
        GKSQLStatisticalCalculator::eGivenValueAggregation, GKColumn::eNoConversion);
    calculator.declareObject(good, 10);
    ASSERT_TRUE(calculator.openDB());
    calculator.addIntervalValue(bad, 10, 0, 1.0, 0.0, 0);
    calculator.addIntervalValue(good, 10, 0, 2.0, 0.0, 1);
    calculator.closeInterval(0);
    calculator.closeDB();

    EXPECT_TRUE(logHas("\"Bad; DROP TABLE SIM_INFO\" is not a valid table or column name"));
    EXPECT_TRUE(logHas("\"flow) ; DROP TABLE SIM_INFO\" is not a valid table or column name"));
    EXPECT_EQ(rows("stats.sqlite", "SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"),
        (QVector<QVariantList> {
            { "Good" }, { "META_COLS" }, { "META_INFO" }, { "META_SUB_INFO" }, { "SIM_INFO" } }));
    EXPECT_EQ(rows("stats.sqlite", "SELECT tname FROM META_INFO"), (QVector<QVariantList> { { "Good" } }));
    EXPECT_EQ(rows("stats.sqlite", "SELECT oname FROM META_SUB_INFO WHERE pos = 1"),
        (QVector<QVariantList> { { "x'); DELETE FROM META_INFO; --" } }));
    EXPECT_EQ(rows("stats.sqlite", "SELECT eid, \"order\" FROM Good WHERE sid = 1"),
        (QVector<QVariantList> { { "it's; DROP TABLE SIM_INFO; --", 2.0 } }));
}

TEST_F(GKSQLStatisticalCalculatorTablesTest, AccessIsUnavailableButTheAutomaticDatabaseIsSQLite)
{
    GKDataBaseInfo access;
    access.setDriverName("Access");
    access.setAutomatic(false);
    access.setDatabaseName(folder->path() + "/results.mdb");
    GKSQLStatisticalCalculator calculator;
    prepare(calculator, access, 1);
    EXPECT_FALSE(calculator.openDB());
    EXPECT_TRUE(calculator.getLastError().contains("Access databases cannot be opened on this platform"));
    EXPECT_TRUE(logHas("Access databases cannot be opened on this platform"));
    calculator.setODBCMode(true);
    EXPECT_FALSE(calculator.openDB());

    // The project's automatic database starts as a copy of the SQLite template, beside the project.
    const QString templateFile = GKSystem::getSystem().getResourcesHome() + "/shared/dbs/empty.sqlite";
    ASSERT_TRUE(QFile::exists(templateFile)) << templateFile.toStdString();
    model->setDocumentFileName(folder->path() + "/city.vrx");
    GKDataBaseInfo automatic;
    ASSERT_EQ(automatic.getDriverName(), "Access");
    ASSERT_TRUE(automatic.isAutomatic());
    GKSQLStatisticalCalculator beside;
    prepare(beside, automatic, 3);
    newSection(10);
    const unsigned int t = beside.declareType(section, 0, "SectSta", false, 1, 0, fiveMinutes, 0, 0, false);
    beside.declareDisgregatedObject(t, 0, 0);
    beside.declareAttribute(t, flow, nullptr, "flow", QVariant::Double,
        GKSQLStatisticalCalculator::eTotalAggregation, GKColumn::eNoConversion);
    beside.declareObject(t, 10);
    ASSERT_TRUE(beside.openDB());
    beside.addIntervalValue(t, 10, 0, 5.0, 0.0, 0);
    beside.closeInterval(0);
    beside.closeDB();
    EXPECT_EQ(rows("city.sqlite", "SELECT did, flow FROM SectSta"), (QVector<QVariantList> { { 3, 5.0 } }));
}

TEST_F(GKSQLStatisticalCalculatorTablesTest, PasswordsNeverReachTheLog)
{
    EXPECT_EQ(GKStatisticsHidePassword("DRIVER={x};UID=u;PWD=s3cret;DSN=a", QString()),
        "DRIVER={x};UID=u;PWD=****;DSN=a");
    EXPECT_EQ(GKStatisticsHidePassword("password = {a;b} here", QString()), "password=**** here");
    EXPECT_EQ(GKStatisticsHidePassword("login s3cret failed", "s3cret"), "login **** failed");

    TemporaryOdbcSource source;
    ASSERT_TRUE(source.ready) << "the SQLite ODBC driver is missing";
    GKDataBaseInfo info = TemporaryOdbcSource::description("NoSuchSource;PWD=s3cret");
    info.setUserName("someone");
    info.setPassword("s3cret");
    GKSQLStatisticalCalculator calculator;
    prepare(calculator, info, 1);
    EXPECT_FALSE(calculator.openDB());
    EXPECT_FALSE(calculator.getLastError().isEmpty());
    for (const GKLogEntry* entry : model->getLog().getEntries())
        EXPECT_FALSE(entry->getText().contains("s3cret")) << entry->getText().toStdString();
    for (const GKLogEntry* entry : GKSystem::getSystem().getLog().getEntries())
        EXPECT_FALSE(entry->getText().contains("s3cret")) << entry->getText().toStdString();
}

TEST_F(GKSQLStatisticalCalculatorTablesTest, ThroughAnODBCSource)
{
    TemporaryOdbcSource source;
    ASSERT_TRUE(source.ready) << "the SQLite ODBC driver is missing";
    GKDataBaseInfo info = TemporaryOdbcSource::description();
    GKSQLStatisticalCalculator calculator;
    prepare(calculator, info, 9);
    const unsigned int t = declareSections(calculator);
    ASSERT_TRUE(calculator.openDB()) << calculator.getLastError().toStdString();
    EXPECT_EQ(calculator.getOpenDatabase().driverName(), "QODBC3");
    runSections(calculator, t);
    calculator.closeDB();
    EXPECT_EQ(logErrors(), 0);

    EXPECT_EQ(rows(source.databaseFile, "SELECT * FROM META_INFO"),
        (QVector<QVariantList> { { 9, "SectSta", "GKStatSection", 2, 1, 3, 0, 300000, 1 } }));
    EXPECT_EQ(
        rows(source.databaseFile, "SELECT COUNT(*) FROM META_SUB_INFO"), (QVector<QVariantList> { { 3 } }));
    const QVector<QVariantList> written = rows(
        source.databaseFile, "SELECT oid, sid, flow, speed FROM SectSta WHERE ent = 1 ORDER BY oid, sid");
    ASSERT_EQ(written.size(), 6);
    EXPECT_EQ(written.at(0), (QVariantList { 10, 0, 2.0, 50.0 }));
    EXPECT_TRUE(written.at(5).at(2).isNull());
    EXPECT_TRUE(written.at(5).at(3).isNull());
}

TEST_F(GKSQLStatisticalCalculatorTablesTest, ODBCModeWritesRowsThroughTheCallInterface)
{
    TemporaryOdbcSource source;
    ASSERT_TRUE(source.ready) << "the SQLite ODBC driver is missing";
    newVehicle(500, "car");
    newSection(10, "S10");
    newSection(11, "S11");
    GKDataBaseInfo info = TemporaryOdbcSource::description();
    GKSQLStatisticalCalculatorTestAccess calculator;
    prepare(calculator, info, 4);
    calculator.setODBCMode(true);
    const unsigned int t
        = calculator.declareType(section, 0, "SectSta", false, 2, 1, fiveMinutes, 0, 0, false);
    calculator.declareDisgregatedObject(t, 0, 0);
    calculator.declareDisgregatedObject(t, 1, 500);
    calculator.declareAttribute(t, speed, nullptr, "speed", QVariant::Double,
        GKSQLStatisticalCalculator::eMeanAggregation, GKColumn::eSpeedConversion);
    calculator.declareObject(t, 10);
    calculator.declareObject(t, 11);
    ASSERT_TRUE(calculator.openDB()) << calculator.getLastError().toStdString();
    EXPECT_TRUE(calculator.getTablesNames().isEmpty());
    calculator.addValue(t, 10, 0, 30.0, 1.0, 1);
    calculator.addValue(t, 10, 0, 50.0, 1.0, 1);
    calculator.closeInterval(0);
    EXPECT_TRUE(calculator.getTablesNames().contains("SectSta"));
    calculator.closeDB();
    EXPECT_EQ(logErrors(), 0);

    // With two slots only the sub-object's rows are written; a missing value is NULL, not 0.
    const QVector<QVariantList> written = rows(source.databaseFile,
        "SELECT did, oid, eid, sid, ent, speed, speed_D "
        "FROM SectSta ORDER BY oid");
    ASSERT_EQ(written.size(), 2);
    EXPECT_EQ(written.at(0).mid(0, 6), (QVariantList { 4, 10, "S10", 1, 1, 40.0 }));
    EXPECT_NEAR(written.at(0).at(6).toDouble(), std::sqrt(200.0), 1e-9);
    EXPECT_EQ(written.at(1).mid(0, 5), (QVariantList { 4, 11, "S11", 1, 1 }));
    EXPECT_TRUE(written.at(1).at(5).isNull());
    EXPECT_TRUE(written.at(1).at(6).isNull());
}

TEST_F(GKSQLStatisticalCalculatorTablesTest, ODBCErrorsAreCheckedAndReported)
{
    EXPECT_FALSE(GKSQLStatisticalCalculatorCheckErrorODBC(model, 0, 1, nullptr, "ok"));
    EXPECT_FALSE(GKSQLStatisticalCalculatorCheckErrorODBC(model, 1, 1, nullptr, "with information"));
    EXPECT_TRUE(GKSQLStatisticalCalculatorCheckErrorODBC(model, -1, 1, nullptr, "invalid handle"));

    // A data source that does not exist: the driver manager's records go to the model's log.
    TemporaryOdbcSource source;
    ASSERT_TRUE(source.ready);
    GKDataBaseInfo info = TemporaryOdbcSource::description();
    GKSQLStatisticalCalculator calculator;
    prepare(calculator, info, 1);
    calculator.setODBCMode(true);
    ASSERT_TRUE(calculator.openDB());
    calculator.closeDB();
    info.setDatabaseName("NoSuchSource");
    calculator.setDatabase(info);
    EXPECT_FALSE(calculator.openDB());
    EXPECT_GT(logErrors(), 0);
}
