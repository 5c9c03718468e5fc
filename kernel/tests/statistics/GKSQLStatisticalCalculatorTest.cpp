// Declarations, gathering, intervals, aggregation and time-series results of the statistics calculator.
#include "kernel/tests/statistics/StatisticsTest.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

namespace {
struct CallbackCall
{
    int objects;
    const GKColumn* column;
    int interval;
    double value;
};

void recordCall(void* data, const QVector<GKObject*>& objects, const GKColumn* column, int interval,
    double value, double, GKTSDescription*, int)
{
    static_cast<QVector<CallbackCall>*>(data)->append({ objects.size(), column, interval, value });
}
} // namespace

class GKSQLStatisticalCalculatorTest : public StatisticsTest
{
protected:
    double seriesValue(GKObject* object, GKColumn* column, unsigned int index, double* deviation = nullptr)
    {
        GKTimeSerie* series = object->getDataValueTS(column);
        if (!series || index >= unsigned(series->size()))
            return std::nan("");
        if (deviation)
            *deviation = series->getDeviation(index);
        return series->getValue(index);
    }

    int seriesSize(GKObject* object, GKColumn* column)
    {
        GKTimeSerie* series = object->getDataValueTS(column);
        return series ? series->size() : 0;
    }

    unsigned int flowType(GKSQLStatisticalCalculator& calculator, unsigned int group, const QString& table,
        const GKTimeDuration& interval, GKSQLStatisticalCalculator::AggregationType aggregation,
        GKTSDescription* seriesDescription)
    {
        const unsigned int t
            = calculator.declareType(section, group, table, false, 4, 0, interval, 12, 0, true);
        calculator.declareDisgregatedObject(t, 0, 0);
        calculator.declareAttribute(
            t, flow, seriesDescription, "flow", QVariant::Double, aggregation, GKColumn::eNoConversion);
        return t;
    }
};

TEST_F(GKSQLStatisticalCalculatorTest, GroupsSharingAnIntervalCloseTogether)
{
    GKObject* a = newSection(10);
    GKObject* b = newSection(11);
    GKSQLStatisticalCalculatorTestAccess calculator;
    calculator.setModel(model);
    GKTSDescription* d = description();
    const unsigned int t0
        = flowType(calculator, 1, "A", fiveMinutes, GKSQLStatisticalCalculator::eGivenAggregation, d);
    const unsigned int t1
        = flowType(calculator, 2, "B", fiveMinutes, GKSQLStatisticalCalculator::eGivenAggregation, d);
    calculator.declareObject(t0, 10);
    calculator.declareObject(t1, 11);
    QSignalSpy closed(&calculator, &GKSQLStatisticalCalculator::allIntervalsClosed);

    calculator.addIntervalValue(t0, 10, 0, 4.0, 0.5, 0);
    calculator.addIntervalValue(t1, 11, 0, 6.0, 0.5, 0);
    calculator.closeInterval(1);
    EXPECT_EQ(seriesSize(a, flow), 0);
    EXPECT_EQ(calculator.types.at(0).currentInterval, 0u);
    EXPECT_EQ(closed.count(), 0);

    calculator.closeInterval(2);
    EXPECT_DOUBLE_EQ(seriesValue(a, flow, 0), 4.0);
    EXPECT_DOUBLE_EQ(seriesValue(b, flow, 0), 6.0);
    EXPECT_EQ(calculator.types.at(0).currentInterval, 1u);
    EXPECT_EQ(calculator.types.at(1).currentInterval, 1u);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(calculator.groupClosed.value(1));
    EXPECT_FALSE(calculator.groupClosed.value(2));

    // The next interval starts for both groups.
    calculator.addIntervalValue(t0, 10, 0, 8.0, 0.5, 0);
    calculator.closeInterval(2);
    calculator.closeInterval(1);
    EXPECT_DOUBLE_EQ(seriesValue(a, flow, 1), 8.0);
    EXPECT_EQ(calculator.types.at(1).currentInterval, 2u);
}

TEST_F(GKSQLStatisticalCalculatorTest, TypesWithDifferentIntervalsCloseAtOnce)
{
    GKObject* a = newSection(10);
    GKObject* b = newSection(11);
    GKSQLStatisticalCalculatorTestAccess calculator;
    calculator.setModel(model);
    GKTSDescription* d = description();
    const unsigned int t0
        = flowType(calculator, 1, "A", fiveMinutes, GKSQLStatisticalCalculator::eGivenAggregation, d);
    const unsigned int t1 = flowType(
        calculator, 2, "B", GKTimeDuration(0, 10, 0, 0), GKSQLStatisticalCalculator::eGivenAggregation, d);
    EXPECT_EQ(calculator.getInterval(), fiveMinutes);
    calculator.declareObject(t0, 10);
    calculator.declareObject(t1, 11);
    calculator.addIntervalValue(t0, 10, 0, 4.0, 0.0, 0);
    calculator.addIntervalValue(t1, 11, 0, 6.0, 0.0, 0);
    calculator.closeInterval(1);
    EXPECT_DOUBLE_EQ(seriesValue(a, flow, 0), 4.0);
    EXPECT_EQ(seriesSize(b, flow), 0);
    EXPECT_EQ(calculator.types.at(1).currentInterval, 0u);
    calculator.closeInterval(2);
    EXPECT_DOUBLE_EQ(seriesValue(b, flow, 0), 6.0);
}

TEST_F(GKSQLStatisticalCalculatorTest, AGroupWithoutObjectsDoesNotHoldTheOthersBack)
{
    GKObject* a = newSection(10);
    GKSQLStatisticalCalculatorTestAccess calculator;
    calculator.setModel(model);
    GKTSDescription* d = description();
    const unsigned int t0
        = flowType(calculator, 1, "A", fiveMinutes, GKSQLStatisticalCalculator::eGivenAggregation, d);
    flowType(calculator, 2, "B", fiveMinutes, GKSQLStatisticalCalculator::eGivenAggregation, d);
    calculator.declareObject(t0, 10);
    calculator.addIntervalValue(t0, 10, 0, 4.0, 0.0, 0);
    calculator.closeInterval(1);
    EXPECT_DOUBLE_EQ(seriesValue(a, flow, 0), 4.0);
    EXPECT_EQ(calculator.types.at(1).currentInterval, 1u);
}

TEST_F(GKSQLStatisticalCalculatorTest, SlotZeroIsTheTotalOnlyWithTwoOrMoreSubObjects)
{
    newVehicle(500, "car");
    newVehicle(501, "truck");
    GKObject* a = newSection(10);
    GKSQLStatisticalCalculator calculator;
    calculator.setModel(model);
    GKTSDescription* d = description();

    // One sub-object: slot 0 receives nothing and the aggregation starts at slot 1.
    const unsigned int single
        = calculator.declareType(section, 0, "One", false, 1, 1, fiveMinutes, 0, 0, true);
    calculator.declareDisgregatedObject(single, 0, 0);
    calculator.declareDisgregatedObject(single, 1, 500);
    calculator.declareAttribute(single, QVector<GKColumn*> { flow, carFlow }, d, "flow", QVariant::Double,
        GKSQLStatisticalCalculator::eMeanAggregation, GKColumn::eNoConversion);
    calculator.declareObject(single, 10);

    // Two sub-objects: slot 0 follows them, or only its own adds when aggregation is off.
    const unsigned int two = calculator.declareType(section, 0, "Two", false, 1, 2, fiveMinutes, 0, 0, true);
    calculator.declareDisgregatedObject(two, 0, 0);
    calculator.declareDisgregatedObject(two, 1, 500);
    calculator.declareDisgregatedObject(two, 2, 501);
    calculator.declareAttribute(two, flow, d, "flow", QVariant::Double,
        GKSQLStatisticalCalculator::eTotalAggregation, GKColumn::eNoConversion);
    calculator.declareObject(two, 10);

    calculator.addValue(single, 10, 0, 10.0, 1.0, 1);
    calculator.addValue(single, 10, 0, 20.0, 1.0, 1);
    calculator.addValue(two, 10, 0, 3.0, 1.0, 1);
    calculator.addValue(two, 10, 0, 4.0, 2.0, 2);
    calculator.addValue(two, 10, 0, 1.0, 1.0, 0);
    calculator.addValue(two, 10, 0, 1.0, 1.0, 3); // no such slot: dropped

    double value = 0.0;
    double deviation = 0.0;
    calculator.getIntervalValueByPos(single, 0, 0, value, deviation, 0);
    EXPECT_DOUBLE_EQ(value, 0.0);
    calculator.getIntervalValueByPos(single, 0, 0, value, deviation, 1);
    EXPECT_DOUBLE_EQ(value, 30.0);
    EXPECT_DOUBLE_EQ(deviation, 500.0);
    calculator.getIntervalValueByPos(two, 0, 0, value, deviation, 0);
    EXPECT_DOUBLE_EQ(value, 3.0 + 8.0 + 1.0);

    calculator.closeInterval(0);
    // Mean of 10 and 20, sample deviation of the two.
    EXPECT_DOUBLE_EQ(seriesValue(a, carFlow, 0, &deviation), 15.0);
    EXPECT_NEAR(deviation, std::sqrt(50.0), 1e-12);
    // The second type, set after the first, gives the column its total.
    EXPECT_DOUBLE_EQ(seriesValue(a, flow, 0), 12.0);

    GKSQLStatisticalCalculator separate;
    separate.enableAggregationForDisgregatedValues(false);
    const unsigned int t = separate.declareType(section, 0, "Sep", false, 1, 2, fiveMinutes, 0, 0, false);
    separate.declareDisgregatedObject(t, 0, 0);
    separate.declareDisgregatedObject(t, 1, 500);
    separate.declareDisgregatedObject(t, 2, 501);
    separate.declareAttribute(t, flow, d, "flow", QVariant::Double,
        GKSQLStatisticalCalculator::eTotalAggregation, GKColumn::eNoConversion);
    separate.declareObject(t, 10);
    separate.addValue(t, 10, 0, 5.0, 1.0, 1);
    separate.addValue(t, 10, 0, 2.0, 1.0, 0);
    separate.getIntervalValueByPos(t, 0, 0, value, deviation, 0);
    EXPECT_DOUBLE_EQ(value, 2.0);
}

TEST_F(GKSQLStatisticalCalculatorTest, AggregationTypesWithAndWithoutValues)
{
    GKObject* a = newSection(10);
    GKObject* b = newSection(11);
    GKSQLStatisticalCalculator calculator;
    calculator.setModel(model);
    GKTSDescription* withNull = description(true, -7.0);
    GKTSDescription* withoutNull = description();
    const unsigned int t = calculator.declareType(section, 0, "T", false, 2, 2, fiveMinutes, 0, 0, true);
    for (unsigned int slot = 0; slot < 3; slot++)
        calculator.declareDisgregatedObject(t, slot, slot);
    calculator.declareAttribute(t, flow, withNull, "total", QVariant::Double,
        GKSQLStatisticalCalculator::eTotalAggregation, GKColumn::eNoConversion);
    calculator.declareAttribute(t, speed, withNull, "mean", QVariant::Double,
        GKSQLStatisticalCalculator::eMeanAggregation, GKColumn::eNoConversion);
    calculator.declareAttribute(t, carFlow, withoutNull, "meanNaN", QVariant::Double,
        GKSQLStatisticalCalculator::eMeanAggregation, GKColumn::eNoConversion);
    calculator.declareAttribute(t, truckFlow, withNull, "inverse", QVariant::Double,
        GKSQLStatisticalCalculator::eInverseMeanAggregation, GKColumn::eNoConversion);
    calculator.declareObject(t, 10);
    calculator.declareObject(t, 11);

    // Object 10 gets values; object 11 none at all, except a negative total.
    calculator.addValue(t, 10, 0, 2.0, 1.0, 0);
    calculator.addValue(t, 10, 0, 3.0, 1.0, 0);
    calculator.addValue(t, 10, 1, 50.0, 1.0, 0);
    calculator.addValue(t, 10, 1, 70.0, 1.0, 0);
    calculator.addValue(t, 10, 3, 4.0, 1.0, 0);
    calculator.addValue(t, 10, 3, 4.0, 1.0, 0);
    calculator.addIntervalValue(t, 11, 0, -3.0, 0.0, 0);
    calculator.closeInterval(0);

    double deviation = 0.0;
    EXPECT_DOUBLE_EQ(seriesValue(a, flow, 0), 5.0);
    EXPECT_DOUBLE_EQ(seriesValue(a, speed, 0, &deviation), 60.0);
    EXPECT_NEAR(deviation, std::sqrt(200.0), 1e-12);
    EXPECT_DOUBLE_EQ(seriesValue(a, truckFlow, 0), 2.0 / 8.0);
    // No values: a mean is the null value, without a declared one NaN; a total is 0; a negative total is set
    // as 0.
    EXPECT_DOUBLE_EQ(seriesValue(b, speed, 0), -7.0);
    EXPECT_TRUE(std::isnan(seriesValue(b, carFlow, 0)));
    EXPECT_DOUBLE_EQ(seriesValue(b, flow, 0), 0.0);
}

TEST_F(GKSQLStatisticalCalculatorTest, AggregatedValuesGoToTheAggregatedEntryAndNeverToTheCallback)
{
    GKObject* a = newSection(10);
    newSection(11);
    newSection(12);
    GKSQLStatisticalCalculatorTestAccess calculator;
    calculator.setModel(model);
    GKTSDescription* d = description();
    const unsigned int single
        = flowType(calculator, 0, "Single", fiveMinutes, GKSQLStatisticalCalculator::eGivenAggregation, d);
    calculator.declareObject(single, 10);
    const unsigned int pairs
        = calculator.declareType(section, 0, "Pairs", false, 2, 0, fiveMinutes, 0, 0, true, 2);
    calculator.declareDisgregatedObject(pairs, 0, 0);
    calculator.declareAttribute(pairs, flow, d, "flow", QVariant::Double,
        GKSQLStatisticalCalculator::eGivenAggregation, GKColumn::eNoConversion);
    QVector<CallbackCall> calls;
    calculator.setMultiKeyTSCallback(pairs, &recordCall, &calls);
    const unsigned int position = calculator.declareObject(pairs, QVector<unsigned int> { 11, 12 });
    EXPECT_EQ(calculator.getArrayPositionForObject(pairs, QVector<unsigned int> { 11, 12 }), int(position));
    EXPECT_EQ(calculator.getArrayPositionForObject(pairs, 11), -1);
    EXPECT_EQ(calculator.getObjects(pairs).at(int(position)).size(), 2);

    calculator.addIntervalValueByPos(pairs, position, 0, 9.0, 1.0, 0);
    calculator.addIntervalValue(single, 10, 0, 3.0, 1.0, 0);
    calculator.closeInterval(0);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls.at(0).objects, 2);
    EXPECT_EQ(calls.at(0).column, flow);
    EXPECT_EQ(calls.at(0).interval, 0);
    EXPECT_DOUBLE_EQ(calls.at(0).value, 9.0);

    calculator.addIntervalValueByPos(pairs, position, 0, 90.0, 1.0, 0);
    calculator.addIntervalValue(single, 10, 0, 33.0, 2.0, 0);
    calculator.closeAggregatedInterval(0);
    EXPECT_EQ(calls.size(), 1);
    ASSERT_NE(a->getDataValueTS(flow), nullptr);
    EXPECT_DOUBLE_EQ(a->getDataValueTS(flow)->getAggregatedValue(), 33.0);
    EXPECT_DOUBLE_EQ(a->getDataValueTS(flow)->getAggregatedDeviation(), 2.0);
    EXPECT_EQ(seriesSize(a, flow), 1);
    EXPECT_EQ(calculator.types.at(0).currentInterval, GKSQLStatisticalCalculator::aggregatedInsertStep);

    calculator.deleteValues();
    EXPECT_EQ(calculator.types.at(0).currentInterval, 0u);
    EXPECT_TRUE(calculator.valueStores.isEmpty());
}

TEST_F(GKSQLStatisticalCalculatorTest, ClosingWithoutValuesOrGroupsAbove)
{
    GKObject* a = newSection(10);
    GKSQLStatisticalCalculatorTestAccess calculator;
    calculator.setModel(model);
    GKTSDescription* d = description();
    const unsigned int t0
        = flowType(calculator, 1, "A", fiveMinutes, GKSQLStatisticalCalculator::eGivenAggregation, d);
    const unsigned int t1 = flowType(
        calculator, 3, "B", GKTimeDuration(0, 1, 0, 0), GKSQLStatisticalCalculator::eGivenAggregation, d);
    calculator.declareObject(t0, 10);
    calculator.declareObject(t1, 10);
    QSignalSpy closed(&calculator, &GKSQLStatisticalCalculator::allIntervalsClosed);
    // No value store yet: nothing is set, the intervals still advance.
    calculator.closeInterval(1);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(calculator.types.at(0).currentInterval, 1u);

    calculator.addIntervalValue(t0, 10, 0, 1.0, 0.0, 0);
    calculator.addIntervalValue(t1, 10, 0, 2.0, 0.0, 0);
    calculator.closeAggregatedIntervalGreaterThan(1);
    EXPECT_EQ(calculator.types.at(0).currentInterval, 1u);
    EXPECT_EQ(calculator.types.at(1).currentInterval, GKSQLStatisticalCalculator::aggregatedInsertStep);
    EXPECT_DOUBLE_EQ(a->getDataValueTS(flow)->getAggregatedValue(), 2.0);
    EXPECT_FALSE(calculator.groupClosed.contains(GKSQLStatisticalCalculator::allGroups));

    calculator.closeInterval(GKSQLStatisticalCalculator::allGroups);
    EXPECT_FALSE(calculator.groupClosed.contains(GKSQLStatisticalCalculator::allGroups));
}

TEST_F(GKSQLStatisticalCalculatorTest, DeclaringObjectsAndPositions)
{
    newSection(10);
    GKSQLStatisticalCalculatorTestAccess calculator;
    calculator.setModel(model);
    const unsigned int t = calculator.declareType(section, 0, "T", true, 2, 0, fiveMinutes, 0, 0, true);
    EXPECT_EQ(calculator.declareObject(t, 10), 0u);
    EXPECT_EQ(calculator.declareObject(t, 10), 0u);
    EXPECT_EQ(calculator.types.at(0).nextPosition, 1u);
    EXPECT_EQ(calculator.declareObject(t, 99), 1u); // not in the model: kept without an object
    EXPECT_TRUE(calculator.getObjects(t).at(1).isEmpty());
    // The type is full: further objects get no position, and positions outside are refused.
    calculator.declareObject(t, 77);
    EXPECT_EQ(calculator.getArrayPositionForObject(t, 77), -1);
    calculator.declareObjectByPos(t, 55, 9);
    EXPECT_EQ(calculator.getArrayPositionForObject(t, 55), -1);
    EXPECT_EQ(calculator.getArrayPositionForObject(7, 10), -1);
    EXPECT_EQ(calculator.getArrayPositionForObject(t, QVector<unsigned int>()), -1);
    EXPECT_TRUE(calculator.getObjects(7).isEmpty());
    // Values for unknown ids or out-of-range types are dropped without harm.
    calculator.addValue(t, 77, 0, 1.0, 1.0, 0);
    calculator.addValueByPos(5, 0, 0, 1.0, 1.0, 0);
    calculator.addIntervalValueByPos(0, 40, 40, 1.0, 1.0, 40);
    double value = 1.0;
    double deviation = 1.0;
    calculator.getIntervalValueByPos(9, 0, 0, value, deviation, 0);
    EXPECT_DOUBLE_EQ(value, 0.0);
    EXPECT_DOUBLE_EQ(deviation, 0.0);
}

TEST_F(GKSQLStatisticalCalculatorTest, PlainValuesWithoutTimeSeriesAndValuesWithoutDescription)
{
    GKObject* a = newSection(10);
    GKSQLStatisticalCalculator calculator;
    calculator.setModel(model);
    calculator.setUseTSWhenSetData(false);
    const unsigned int t = calculator.declareType(section, 0, "T", false, 1, 0, fiveMinutes, 0, 2, true);
    calculator.declareDisgregatedObject(t, 0, 0);
    calculator.declareAttribute(t, plain, nullptr, "plain", QVariant::Double,
        GKSQLStatisticalCalculator::eGivenValueAggregation, GKColumn::eNoConversion);
    calculator.declareObject(t, 10);
    // Two adds per interval: the second finishAdd closes it.
    calculator.initAdd(0);
    calculator.addIntervalValue(t, 10, 0, 12.5, 0.0, 0);
    calculator.finishAdd(0);
    EXPECT_DOUBLE_EQ(a->getDataValueDouble(plain), 0.0);
    calculator.initAdd(0);
    calculator.finishAdd(0);
    EXPECT_DOUBLE_EQ(a->getDataValueDouble(plain), 12.5);

    GKSQLStatisticalCalculator series;
    series.setModel(model);
    const unsigned int s = series.declareType(section, 0, "S", false, 1, 0, fiveMinutes, 0, 0, true);
    series.declareDisgregatedObject(s, 0, 0);
    series.declareAttribute(s, flow, nullptr, "flow", QVariant::Double,
        GKSQLStatisticalCalculator::eGivenAggregation, GKColumn::eNoConversion);
    series.declareObject(s, 10);
    series.addIntervalValue(s, 10, 0, 1.0, 0.0, 0);
    series.closeInterval(0);
    EXPECT_EQ(a->getDataValueTS(flow), nullptr);
}

TEST_F(GKSQLStatisticalCalculatorTest, SubObjectsOfOneOrEveryTable)
{
    GKSQLStatisticalCalculator calculator;
    const unsigned int a = calculator.declareType(section, 0, "A", false, 1, 2, fiveMinutes, 0, 0, true);
    const unsigned int b = calculator.declareType(section, 0, "B", false, 1, 2, fiveMinutes, 0, 0, true);
    calculator.declareDisgregatedObject(a, 0, 0);
    calculator.declareDisgregatedObject(a, 2, 7);
    calculator.declareDisgregatedObject(b, 1, 8);
    calculator.declareDisgregatedObject(b, 2, 7);
    EXPECT_EQ(calculator.getSubObjects("A"), (QVector<unsigned int> { 0, 7 }));
    EXPECT_EQ(calculator.getSubObjects(""), (QVector<unsigned int> { 0, 7, 8 }));
    EXPECT_TRUE(calculator.getSubObjects("C").isEmpty());
}
