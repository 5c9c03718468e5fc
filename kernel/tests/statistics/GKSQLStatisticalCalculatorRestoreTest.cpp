// Reading statistics back into the model's time series, and averaging replications through the calculator.
#include "kernel/tests/statistics/StatisticsTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace {
struct CallbackCall
{
    int objects;
    int interval;
    double value;
};

void recordCall(void* data, const QVector<GKObject*>& objects, const GKColumn*, int interval, double value,
    double, GKTSDescription*, int)
{
    static_cast<QVector<CallbackCall>*>(data)->append({ objects.size(), interval, value });
}
} // namespace

class GKSQLStatisticalCalculatorRestoreTest : public StatisticsTest
{
protected:
    void SetUp() override
    {
        StatisticsTest::SetUp();
        newVehicle(500, "car");
        newVehicle(501, "truck");
        newSection(10, "S10");
        newSection(11, "S11");
        speedDescription = description();
        flowDescription = description(true, -7.0);
    }

    /// The section table: flow per slot (total, car, truck) and a mean speed, for sections 10 and 11.
    unsigned int declare(GKSQLStatisticalCalculator& calculator, bool setInTS, bool externalIds = false,
        const QVector<GKColumn*>& flowColumns = {})
    {
        const unsigned int t
            = calculator.declareType(section, 0, "SectSta", externalIds, 2, 2, fiveMinutes, 12, 0, setInTS);
        calculator.declareDisgregatedObject(t, 0, 0);
        calculator.declareDisgregatedObject(t, 1, 500);
        calculator.declareDisgregatedObject(t, 2, 501);
        calculator.declareAttribute(t,
            flowColumns.isEmpty() ? QVector<GKColumn*> { flow, carFlow, truckFlow } : flowColumns,
            flowDescription, "flow", QVariant::Double, GKSQLStatisticalCalculator::eTotalAggregation,
            GKColumn::eNoConversion);
        calculator.declareAttribute(t, speed, speedDescription, "speed", QVariant::Double,
            GKSQLStatisticalCalculator::eMeanAggregation, GKColumn::eSpeedConversion);
        calculator.declareObject(t, 10);
        calculator.declareObject(t, 11);
        return t;
    }

    /// A run of two intervals and whole-period values into did, without touching the objects' series.
    void run(unsigned int did, double speedValue, const GKDataBaseInfo& info)
    {
        GKSQLStatisticalCalculator calculator;
        prepare(calculator, info, did);
        const unsigned int t = declare(calculator, false);
        ASSERT_TRUE(calculator.openDB()) << calculator.getLastError().toStdString();
        calculator.addValue(t, 10, 0, 1.0, 1.0, 1);
        calculator.addValue(t, 10, 0, 1.0, 1.0, 2);
        calculator.addValue(t, 10, 1, speedValue, 1.0, 1);
        calculator.closeInterval(0);
        calculator.addValue(t, 10, 0, 1.0, 3.0, 1);
        calculator.addValue(t, 11, 1, speedValue / 2, 1.0, 2);
        calculator.closeInterval(0);
        calculator.addIntervalValue(t, 10, 1, speedValue + 5.0, 2.0, 0);
        calculator.closeAggregatedInterval(0);
        calculator.closeDB();
    }

    /// A reader of did set up as the users do it: metadata first, then the declarations.
    void openReader(GKSQLStatisticalCalculator& reader, unsigned int did, const GKDataBaseInfo& info)
    {
        reader.setModel(model);
        reader.setDatabase(info);
        reader.setDataOriginId(did);
        ASSERT_TRUE(reader.openDB());
    }

    double seriesValue(GKObject* object, GKColumn* column, unsigned int index, double* deviation = nullptr)
    {
        GKTimeSerie* series = object->getDataValueTS(column);
        if (!series || index >= unsigned(series->size()))
            return std::nan("");
        if (deviation)
            *deviation = series->getDeviation(index);
        return series->getValue(index);
    }

    GKObject* object(unsigned int id) { return model->getCatalog().find(id); }

    GKTSDescription* speedDescription = nullptr;
    GKTSDescription* flowDescription = nullptr;
};

TEST_F(GKSQLStatisticalCalculatorRestoreTest, AStoredRunComesBackIntoTheTimeSeries)
{
    run(7, 50.0, sqlite());
    GKSQLStatisticalCalculatorTestAccess reader;
    openReader(reader, 7, sqlite());
    reader.restoreMetaData();
    EXPECT_EQ(reader.getStartDate(), start);
    EXPECT_EQ(reader.getDuration(), GKTimeDuration(1, 0, 0, 0));
    EXPECT_EQ(reader.getInterval(), fiveMinutes);
    EXPECT_EQ(reader.getSubObjects(""), (QVector<unsigned int> { 0, 500, 501 }));
    ASSERT_EQ(reader.types.size(), 1);
    EXPECT_TRUE(reader.types.at(0).restored);
    EXPECT_EQ(reader.types.at(0).objectType, section);

    // The declarations of the run come after the type the metadata added, which has no columns.
    EXPECT_EQ(declare(reader, true), 1u);
    reader.restoreMetaData();
    EXPECT_EQ(speedDescription->getFromTime(), start.addSecs(300));
    EXPECT_EQ(speedDescription->getToTime(), start.addSecs(3600));
    EXPECT_EQ(speedDescription->getIntervalTime(), fiveMinutes);

    QSignalSpy restored(&reader, &GKSQLStatisticalCalculator::dataRestored);
    EXPECT_TRUE(reader.restoreData());
    EXPECT_EQ(restored.count(), 1);
    reader.closeDB();

    GKObject* a = object(10);
    GKObject* b = object(11);
    EXPECT_DOUBLE_EQ(seriesValue(a, flow, 0), 2.0);
    EXPECT_DOUBLE_EQ(seriesValue(a, carFlow, 0), 1.0);
    EXPECT_DOUBLE_EQ(seriesValue(a, carFlow, 1), 3.0);
    EXPECT_DOUBLE_EQ(seriesValue(a, truckFlow, 1), -7.0);
    EXPECT_DOUBLE_EQ(seriesValue(a, speed, 0), 50.0);
    EXPECT_DOUBLE_EQ(a->getDataValueTS(speed)->getAggregatedValue(), 55.0);
    EXPECT_DOUBLE_EQ(a->getDataValueTS(speed)->getAggregatedDeviation(), 2.0);
    // A NULL interval value is the description's null value; without one NaN.
    EXPECT_DOUBLE_EQ(seriesValue(b, speed, 1), 25.0);
    EXPECT_TRUE(std::isnan(seriesValue(b, speed, 0)));
    // Nothing gathered is stored as NULL, for a total too.
    EXPECT_DOUBLE_EQ(seriesValue(b, carFlow, 0), -7.0);
    EXPECT_EQ(b->getDataValueTS(flow)->size(), 2);
}

TEST_F(GKSQLStatisticalCalculatorRestoreTest, EnglishUnitsAreConvertedBothWays)
{
    model->setNetworkUnits(GKEnglishUnits);
    run(1, 100.0, sqlite());
    EXPECT_EQ(rows("stats.sqlite", "SELECT speed FROM SectSta WHERE oid = 10 AND sid = 1 AND ent = 1"),
        (QVector<QVariantList> { { 62.1377 } }));
    GKSQLStatisticalCalculator reader;
    openReader(reader, 1, sqlite());
    reader.restoreMetaData();
    declare(reader, true);
    ASSERT_TRUE(reader.restoreData());
    EXPECT_NEAR(seriesValue(object(10), speed, 0), 100.0001, 1e-9);
}

TEST_F(GKSQLStatisticalCalculatorRestoreTest, MetadataOfAnUnknownDidChangeNothing)
{
    run(1, 50.0, sqlite());
    GKSQLStatisticalCalculatorTestAccess reader;
    openReader(reader, 2, sqlite());
    reader.setStartDate(QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    declare(reader, true);
    reader.restoreMetaData();
    EXPECT_EQ(reader.getStartDate(), QDateTime(QDate(2020, 1, 1), QTime(0, 0)));
    EXPECT_EQ(reader.getDuration(), GKTimeDuration());
    EXPECT_FALSE(reader.types.at(0).restored);
    EXPECT_EQ(reader.types.at(0).slotCount, 3u);
    QSignalSpy restored(&reader, &GKSQLStatisticalCalculator::dataRestored);
    // The table is there but holds nothing of did 2.
    EXPECT_FALSE(reader.restoreData());
    EXPECT_EQ(restored.count(), 1);
}

TEST_F(GKSQLStatisticalCalculatorRestoreTest, AnUndeclaredTableIsAddedButGivesNothing)
{
    {
        GKSQLStatisticalCalculator calculator;
        prepare(calculator, sqlite(), 1);
        declare(calculator, false);
        const unsigned int turns
            = calculator.declareType(section, 0, "TurnSta", false, 1, 0, fiveMinutes, 0, 0, false);
        calculator.declareDisgregatedObject(turns, 0, 0);
        calculator.declareAttribute(turns, flow, nullptr, "count", QVariant::Int,
            GKSQLStatisticalCalculator::eTotalAggregation, GKColumn::eNoConversion);
        calculator.declareObject(turns, 11);
        ASSERT_TRUE(calculator.openDB());
        calculator.addIntervalValue(turns, 11, 0, 9.0, 0.0, 0);
        calculator.closeInterval(0);
        calculator.closeDB();
    }
    GKSQLStatisticalCalculatorTestAccess reader;
    openReader(reader, 1, sqlite());
    declare(reader, true);
    reader.restoreMetaData();
    ASSERT_EQ(reader.types.size(), 2);
    const auto& added = reader.types.at(1);
    EXPECT_EQ(added.name, "TurnSta");
    EXPECT_TRUE(added.restored);
    EXPECT_EQ(added.objectCount, 1u);
    ASSERT_EQ(added.attributes.size(), 1);
    EXPECT_EQ(added.attributes.at(0).name, "count");
    EXPECT_EQ(added.attributes.at(0).valueType, QVariant::Int);
    EXPECT_TRUE(added.attributes.at(0).columns.isEmpty());
    EXPECT_TRUE(reader.restoreData());
    // Section 11's flow comes from SectSta only.
    EXPECT_EQ(object(11)->getDataValueTS(flow)->size(), 1);
    EXPECT_DOUBLE_EQ(seriesValue(object(11), flow, 0), -7.0);
}

TEST_F(GKSQLStatisticalCalculatorRestoreTest, SlotsBeyondTheColumnsAndNullWholePeriodValues)
{
    run(1, 50.0, sqlite());
    // Section 11's whole-period speed is NULL: its aggregated value stays as it was.
    object(11)->setAggregatedValueInTS(speed, 123.0, 1.0, speedDescription);
    object(10)->setAggregatedValueInTS(flow, 123.0, 1.0, flowDescription);
    GKSQLStatisticalCalculator reader;
    openReader(reader, 1, sqlite());
    reader.restoreMetaData();
    declare(reader, true, false, QVector<GKColumn*> { flow });
    ASSERT_TRUE(reader.restoreData());
    EXPECT_EQ(object(10)->getDataValueTS(carFlow), nullptr);
    EXPECT_DOUBLE_EQ(seriesValue(object(10), flow, 1), 3.0);
    EXPECT_DOUBLE_EQ(object(11)->getDataValueTS(speed)->getAggregatedValue(), 123.0);
    EXPECT_DOUBLE_EQ(object(10)->getDataValueTS(flow)->getAggregatedValue(), 123.0);
    EXPECT_DOUBLE_EQ(object(10)->getDataValueTS(speed)->getAggregatedValue(), 55.0);
}

TEST_F(GKSQLStatisticalCalculatorRestoreTest, ObjectsFoundByExternalIdAndPlainValues)
{
    {
        GKSQLStatisticalCalculator calculator;
        prepare(calculator, sqlite(), 1);
        const unsigned int t = declare(calculator, false, true);
        ASSERT_TRUE(calculator.openDB());
        calculator.addValue(t, 10, 1, 70.0, 1.0, 1);
        calculator.closeInterval(0);
        calculator.closeDB();
    }
    // The stored external id now names section 11.
    object(10)->setExternalId("OLD");
    object(11)->setExternalId("S10");
    GKSQLStatisticalCalculator reader;
    openReader(reader, 1, sqlite());
    reader.restoreMetaData();
    declare(reader, true, true);
    ASSERT_TRUE(reader.restoreData());
    EXPECT_DOUBLE_EQ(seriesValue(object(11), speed, 0), 70.0);
    EXPECT_EQ(object(10)->getDataValueTS(speed), nullptr);

    GKSQLStatisticalCalculator plainReader;
    openReader(plainReader, 1, sqlite());
    plainReader.setUseTSWhenSetData(false);
    const unsigned int t
        = plainReader.declareType(section, 0, "SectSta", false, 2, 2, fiveMinutes, 0, 0, true);
    plainReader.declareAttribute(t, plain, nullptr, "speed", QVariant::Double,
        GKSQLStatisticalCalculator::eMeanAggregation, GKColumn::eNoConversion);
    ASSERT_TRUE(plainReader.restoreData());
    EXPECT_DOUBLE_EQ(object(10)->getDataValueDouble(plain), 70.0);
}

TEST_F(GKSQLStatisticalCalculatorRestoreTest, TheCallbackGetsIntervalRowsInStoredUnits)
{
    model->setNetworkUnits(GKEnglishUnits);
    {
        GKSQLStatisticalCalculator calculator;
        prepare(calculator, sqlite(), 1);
        const unsigned int t
            = calculator.declareType(section, 0, "Pairs", false, 1, 0, fiveMinutes, 0, 0, false, 2);
        calculator.declareDisgregatedObject(t, 0, 0);
        calculator.declareAttribute(t, speed, speedDescription, "speed", QVariant::Double,
            GKSQLStatisticalCalculator::eGivenAggregation, GKColumn::eSpeedConversion);
        const unsigned int p = calculator.declareObject(t, QVector<unsigned int> { 10, 11 });
        ASSERT_TRUE(calculator.openDB());
        calculator.addIntervalValueByPos(t, p, 0, 100.0, 0.0, 0);
        calculator.closeInterval(0);
        calculator.addIntervalValueByPos(t, p, 0, 200.0, 0.0, 0);
        calculator.closeAggregatedInterval(0);
        calculator.closeDB();
    }
    GKSQLStatisticalCalculator reader;
    openReader(reader, 1, sqlite());
    reader.restoreMetaData();
    const unsigned int t = reader.declareType(section, 0, "Pairs", false, 1, 0, fiveMinutes, 0, 0, true, 2);
    reader.declareAttribute(t, speed, speedDescription, "speed", QVariant::Double,
        GKSQLStatisticalCalculator::eGivenAggregation, GKColumn::eSpeedConversion);
    QVector<CallbackCall> calls;
    reader.setMultiKeyTSCallback(t, &recordCall, &calls);
    ASSERT_TRUE(reader.restoreData());
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.at(0).objects, 2);
    EXPECT_EQ(calls.at(0).interval, 0);
    EXPECT_DOUBLE_EQ(calls.at(0).value, 62.1377);
}

TEST_F(GKSQLStatisticalCalculatorRestoreTest, NothingDeclaredNothingRestored)
{
    run(1, 50.0, sqlite());
    GKSQLStatisticalCalculator reader;
    openReader(reader, 1, sqlite());
    QSignalSpy restored(&reader, &GKSQLStatisticalCalculator::dataRestored);
    EXPECT_FALSE(reader.restoreData());
    EXPECT_EQ(restored.count(), 0);
    EXPECT_TRUE(logHas("Nothing to restore from the database. Have you declared any table?"));

    // A declared table that is not in the database is skipped without a message.
    const int errors = logErrors();
    reader.declareType(section, 0, "NoSuchTable", false, 1, 0, fiveMinutes, 0, 0, true);
    EXPECT_FALSE(reader.restoreData());
    EXPECT_EQ(restored.count(), 1);
    EXPECT_EQ(logErrors(), errors);
}

TEST_F(GKSQLStatisticalCalculatorRestoreTest, ReplicationsAreAveragedIntoTheResult)
{
    run(1, 10.0, sqlite());
    run(2, 14.0, sqlite());
    GKSQLStatisticalCalculator averager;
    openReader(averager, 0, sqlite());
    declare(averager, false);
    EXPECT_EQ(averager.computeReplicationsMean(200, "R200", 5, { { 101, 1 }, { 102, 2 } }), 0)
        << averager.getLastError().toStdString();
    EXPECT_TRUE(averager.getLastError().isEmpty());
    averager.closeDB();
    EXPECT_EQ(rows("stats.sqlite", "SELECT COUNT(*) FROM SectSta WHERE did = 5"),
        (QVector<QVariantList> { { 18 } }));

    GKSQLStatisticalCalculator reader;
    openReader(reader, 5, sqlite());
    reader.restoreMetaData();
    declare(reader, true);
    ASSERT_TRUE(reader.restoreData());
    double deviation = 0.0;
    EXPECT_DOUBLE_EQ(seriesValue(object(10), speed, 0, &deviation), 12.0);
    EXPECT_NEAR(deviation, std::sqrt(8.0), 1e-12);
    EXPECT_DOUBLE_EQ(object(10)->getDataValueTS(speed)->getAggregatedValue(), 17.0);

    // A replication without rows: the average is not replaced and the caller learns why.
    GKSQLStatisticalCalculator failing;
    openReader(failing, 0, sqlite());
    declare(failing, false);
    EXPECT_NE(failing.computeReplicationsMean(200, "R200", 5, { { 101, 1 }, { 103, 3 } }), 0);
    EXPECT_TRUE(failing.getLastError().contains("SectSta")) << failing.getLastError().toStdString();
    failing.closeDB();
    // Section 11 had no speed in either replication: the average's no-data value.
    EXPECT_EQ(rows("stats.sqlite",
                  "SELECT oid, speed FROM SectSta WHERE did = 5 AND ent = 1 AND sid = 1 ORDER BY oid"),
        (QVector<QVariantList> { { 10, 12.0 }, { 11, -1.0 } }));
}

TEST_F(GKSQLStatisticalCalculatorRestoreTest, ReadingAndAveragingThroughAnODBCSource)
{
    TemporaryOdbcSource source;
    ASSERT_TRUE(source.ready) << "the SQLite ODBC driver is missing";
    const GKDataBaseInfo info = TemporaryOdbcSource::description();
    run(1, 10.0, info);
    run(2, 14.0, info);
    GKSQLStatisticalCalculator averager;
    openReader(averager, 0, info);
    declare(averager, false);
    EXPECT_EQ(averager.computeReplicationsMean(200, "R200", 5, { { 101, 1 }, { 102, 2 } }), 0)
        << averager.getLastError().toStdString();
    averager.closeDB();

    GKSQLStatisticalCalculator reader;
    openReader(reader, 5, info);
    reader.restoreMetaData();
    declare(reader, true);
    ASSERT_TRUE(reader.restoreData());
    reader.closeDB();
    double deviation = 0.0;
    EXPECT_DOUBLE_EQ(seriesValue(object(10), speed, 0, &deviation), 12.0);
    EXPECT_NEAR(deviation, std::sqrt(8.0), 1e-12);
    EXPECT_EQ(logErrors(), 0);
}

TEST_F(GKSQLStatisticalCalculatorRestoreTest, DamagedMetadataAndRowsAreSkipped)
{
    run(1, 50.0, sqlite());
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "damage");
        db.setDatabaseName(folder->path() + "/stats.sqlite");
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(
            query.exec("INSERT INTO META_INFO VALUES (1, 'Huge', 'GKStatSection', 4000000000, 1, 3, 0, "
                       "300000, 1)"));
        ASSERT_TRUE(
            query.exec("INSERT INTO META_INFO VALUES (1, 'Wide', 'GKStatSection', 1, 1, 3, 0, 300000, "
                       "100000)"));
        ASSERT_TRUE(query.exec("INSERT INTO META_SUB_INFO VALUES (1, 'SectSta', 2000000000, 7, 'far')"));
        ASSERT_TRUE(query.exec("INSERT INTO SectSta VALUES (1, 10, 'S10', 0, 2000000000, 1.0, 2.0, 0.0)"));
        // Column descriptions with an aggregation or a value type no reader knows.
        ASSERT_TRUE(query.exec("INSERT INTO META_COLS SELECT did, tname, colname, coltype, 9 FROM META_COLS"));
        ASSERT_TRUE(query.exec("INSERT INTO META_COLS VALUES (1, 'SectSta', 'odd', -5, 1)"));
        query.finish();
        db.close();
    }
    openedConnections.append("damage");
    GKSQLStatisticalCalculatorTestAccess reader;
    openReader(reader, 1, sqlite());
    declare(reader, true);
    reader.restoreMetaData();
    ASSERT_EQ(reader.types.size(), 1);
    EXPECT_EQ(reader.types.at(0).slotCount, 3u);
    ASSERT_TRUE(reader.restoreData());
    EXPECT_EQ(object(10)->getDataValueTS(speed)->size(), 2);
    for (const auto& attribute : reader.types.at(0).attributes) {
        EXPECT_NE(attribute.name, "odd");
        EXPECT_LE(int(attribute.aggregationType), int(GKSQLStatisticalCalculator::eInverseMeanAggregation))
            << qPrintable(attribute.name);
    }
}
