// The per-type value stores: simple and complex kinds, compact mode and bounds.
#include "kernel/statistics/GKSQLStatisticalCalculatorValuesComplex.h"
#include "kernel/statistics/GKSQLStatisticalCalculatorValuesSimple.h"
#include "kernel/tests/statistics/StatisticsTest.h"

#include <gtest/gtest.h>

class GKSQLStatisticalCalculatorValuesTest : public StatisticsTest
{
protected:
    /// A type of two objects, two attributes and the given number of sub-objects.
    unsigned int declare(GKSQLStatisticalCalculator& calculator, unsigned int subObjects)
    {
        const unsigned int t
            = calculator.declareType(section, 0, "SectSta", false, 2, subObjects, fiveMinutes, 12, 1, true);
        calculator.declareAttribute(t, flow, nullptr, "flow", QVariant::Double,
            GKSQLStatisticalCalculator::eMeanAggregation, GKColumn::eNoConversion);
        calculator.declareAttribute(t, speed, nullptr, "speed", QVariant::Double,
            GKSQLStatisticalCalculator::eMeanAggregation, GKColumn::eSpeedConversion);
        return t;
    }
};

TEST_F(GKSQLStatisticalCalculatorValuesTest, ComplexStoreKeepsOneEntryPerKey)
{
    GKSQLStatisticalCalculator calculator;
    declare(calculator, 2);
    GKSQLStatisticalCalculatorValuesComplex store(&calculator);
    store.initForType(0);
    EXPECT_TRUE(!store.isStoreEmpty());
    EXPECT_EQ(store.getSlotCount(), 3u);

    for (double x : { 1.0, 2.0, 3.0 })
        store.setCellValue(1, 0, 1, x, -1);
    EXPECT_EQ(store.keyCount(1), 3u);
    EXPECT_EQ(store.keyCount(0), 0u);
    EXPECT_DOUBLE_EQ(store.getCellValue(1, 0, 1, 2), 3.0);
    store.setCellValue(1, 0, 1, 9.0, 1); // replaces
    store.setCellValue(1, 0, 1, 7.0, 5); // no such key: ignored
    EXPECT_DOUBLE_EQ(store.getCellValue(1, 0, 1, 1), 9.0);
    EXPECT_EQ(store.keyCount(1), 3u);

    // Deviations and counts do not raise the key count.
    store.setCellDeviation(0, 0, 1, 0.5, -1);
    store.setCellCount(0, 0, 1, 1.0, -1);
    EXPECT_EQ(store.keyCount(0), 0u);
    EXPECT_DOUBLE_EQ(store.getCellDeviation(0, 0, 1, 0), 0.5);

    // Adding to an empty cell appends the first key; later adds go to it.
    store.addCellValue(0, 1, 2, 4.0);
    EXPECT_EQ(store.keyCount(0), 1u);
    store.addCellValue(0, 1, 2, 6.0);
    EXPECT_DOUBLE_EQ(store.getCellValue(0, 1, 2, 0), 10.0);

    // The total answers for a key it lacks with slot 1's entry; other slots answer -1, or 0 for deviation.
    EXPECT_DOUBLE_EQ(store.getCellValue(1, 0, 0, 2), 3.0);
    EXPECT_DOUBLE_EQ(store.getCellValue(1, 0, 2, 2), -1.0);
    EXPECT_DOUBLE_EQ(store.getCellDeviation(1, 0, 2, 0), 0.0);

    store.resetInterval();
    EXPECT_EQ(store.keyCount(1), 0u);
    EXPECT_DOUBLE_EQ(store.getCellValue(1, 0, 1, 0), -1.0);
    EXPECT_EQ(store.keyCount(7), 0u);
}

TEST_F(GKSQLStatisticalCalculatorValuesTest, SimpleStoreHasOneKeyAndStartsAtZero)
{
    GKSQLStatisticalCalculator calculator;
    declare(calculator, 2);
    GKSQLStatisticalCalculatorValuesSimple store(&calculator);
    store.initForType(0);
    EXPECT_EQ(store.keyCount(1), 1u);
    EXPECT_DOUBLE_EQ(store.getCellValue(1, 1, 2, 0), 0.0);
    store.addCellValue(1, 1, 2, 2.5);
    store.addCellValue(1, 1, 2, 2.5);
    store.setCellCount(1, 1, 2, 3.0, -1);
    EXPECT_DOUBLE_EQ(store.getCellValue(1, 1, 2, 7), 5.0);
    EXPECT_DOUBLE_EQ(store.getCellCount(1, 1, 2, 0), 3.0);
    EXPECT_DOUBLE_EQ(store.getCellValue(1, 1, 1, 0), 0.0);
    EXPECT_FALSE(store.isStoreEmpty());

    GKSQLStatisticalCalculatorValuesSimple copy(&calculator);
    copy.copyStoreFrom(&store);
    EXPECT_DOUBLE_EQ(copy.getCellValue(1, 1, 2, 0), 5.0);
    store.resetInterval();
    EXPECT_DOUBLE_EQ(store.getCellValue(1, 1, 2, 0), 0.0);
    EXPECT_DOUBLE_EQ(copy.getCellValue(1, 1, 2, 0), 5.0);
}

TEST_F(GKSQLStatisticalCalculatorValuesTest, ReadsAndWritesOutsideTheBoundsAreHarmless)
{
    GKSQLStatisticalCalculator calculator;
    declare(calculator, 1);
    GKSQLStatisticalCalculatorValuesSimple simple(&calculator);
    GKSQLStatisticalCalculatorValuesComplex complex(&calculator);
    for (GKSQLStatisticalCalculatorValues* store :
        std::initializer_list<GKSQLStatisticalCalculatorValues*> { &simple, &complex }) {
        store->initForType(0);
        struct Cell
        {
            unsigned int p, a, s;
        };
        for (const Cell& cell :
            { Cell { 2, 0, 0 }, Cell { 0, 2, 0 }, Cell { 0, 0, 2 }, Cell { 99999, 99999, 99999 } }) {
            store->setCellValue(cell.p, cell.a, cell.s, 1.0, -1);
            store->addCellValue(cell.p, cell.a, cell.s, 1.0);
            store->addCellCount(cell.p, cell.a, cell.s, 1.0);
            EXPECT_DOUBLE_EQ(store->getCellValue(cell.p, cell.a, cell.s, 0), -1.0);
            EXPECT_DOUBLE_EQ(store->getCellDeviation(cell.p, cell.a, cell.s, 0), 0.0);
            EXPECT_DOUBLE_EQ(store->getCellCount(cell.p, cell.a, cell.s, 0), 0.0);
        }
    }
    // A store of another kind is not copied.
    simple.addCellValue(0, 0, 1, 4.0);
    simple.copyStoreFrom(&complex);
    EXPECT_DOUBLE_EQ(simple.getCellValue(0, 0, 1, 0), 4.0);
    // A store never initialised holds nothing.
    GKSQLStatisticalCalculatorValuesComplex empty(&calculator);
    EXPECT_TRUE(empty.isStoreEmpty());
    EXPECT_DOUBLE_EQ(empty.getCellValue(0, 0, 0, 0), -1.0);
}

TEST_F(GKSQLStatisticalCalculatorValuesTest, CompactStoreKeepsOnlySlotZero)
{
    GKSQLStatisticalCalculator calculator;
    calculator.setCompactSingleDisgregatedValues(true);
    declare(calculator, 1);
    GKSQLStatisticalCalculatorValuesSimple store(&calculator);
    store.initForType(0);
    EXPECT_TRUE(store.isCompact());
    EXPECT_EQ(store.getStoredSlotCount(), 1u);
    store.addCellValue(0, 0, 1, 5.0);
    EXPECT_DOUBLE_EQ(store.getCellValue(0, 0, 1, 0), 0.0);
    store.addCellValue(0, 0, 0, 3.0);
    EXPECT_DOUBLE_EQ(store.getCellValue(0, 0, 0, 0), 3.0);
    EXPECT_DOUBLE_EQ(store.getCellValue(0, 0, 1, 0), 3.0);

    // Not compact with another slot count, or without the flag.
    GKSQLStatisticalCalculator other;
    declare(other, 1);
    GKSQLStatisticalCalculatorValuesSimple normal(&other);
    normal.initForType(0);
    EXPECT_FALSE(normal.isCompact());
    EXPECT_EQ(normal.getStoredSlotCount(), 2u);
    calculator.declareType(section, 0, "Other", false, 1, 2, fiveMinutes, 0, 1, true);
    GKSQLStatisticalCalculatorValuesSimple three(&calculator);
    three.initForType(1);
    EXPECT_FALSE(three.isCompact());
}
