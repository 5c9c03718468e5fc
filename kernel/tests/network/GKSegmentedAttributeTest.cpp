#include "kernel/network/GKSegmentedAttribute.h"

#include <gtest/gtest.h>

TEST(GKSegmentedAttributeTest, GrowsWithNullMarkers)
{
    GKSegmentedAttribute values;
    for (double v : { 1.0, 2.0, 3.0 })
        values.appendValue(v);
    bool ok = true;
    EXPECT_DOUBLE_EQ(values.getValue(5, &ok), -1.0);
    EXPECT_FALSE(ok);
    values.setValue(5, 2.0);
    EXPECT_EQ(values.getValues(), (QVector<double> { 1.0, 2.0, 3.0, -1.0, -1.0, 2.0 }));
    EXPECT_DOUBLE_EQ(values.getValue(2, &ok), 3.0);
    EXPECT_TRUE(ok);
}

TEST(GKSegmentedAttributeTest, StatisticsOfAnEmptyAttributeAreZero)
{
    GKSegmentedAttribute empty(10);
    EXPECT_EQ(empty.size(), 0);
    EXPECT_DOUBLE_EQ(empty.getSum(), 0.0);
    EXPECT_DOUBLE_EQ(empty.getMean(), 0.0);
    EXPECT_DOUBLE_EQ(empty.getMax(), 0.0);
    EXPECT_DOUBLE_EQ(empty.getMin(), 0.0);

    GKSegmentedAttribute some;
    for (double v : { 4.0, -2.0, 10.0 })
        some.appendValue(v);
    EXPECT_DOUBLE_EQ(some.getMean(), 4.0);
    EXPECT_DOUBLE_EQ(some.getMax(), 10.0);
    EXPECT_DOUBLE_EQ(some.getMin(), -2.0);
    some.clear();
    EXPECT_EQ(some.size(), 0);
}
