#include "kernel/core/GKContext.h"
#include "kernel/scenario/GKTSDescription.h"
#include "kernel/scenario/GKTimeSerie.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
const QDateTime eight(QDate(2024, 3, 4), QTime(8, 0));

GKTSDescription* quarterHours(const QString& name)
{
    return GKTSDescription::getCreateDescription(name, eight, eight.addSecs(3600), GKTimeDuration(0, 15, 0, 0),
                                                 GKTSDescription::eNoAggregation);
}
}

TEST(GKTimeSerieTest, NewSeries)
{
    GKTimeSerie series;
    bool ok = true;
    EXPECT_EQ(series.getExtraInfo(), GKTimeSerie::eNoExtraInfo);
    EXPECT_DOUBLE_EQ(series.getValue(0u, &ok), -1.0);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(series.hasAnyData());
    EXPECT_DOUBLE_EQ(series.getMean(QDateTime(), QDateTime(), true), -1.0);
    EXPECT_DOUBLE_EQ(series.getSum(QDateTime(), QDateTime(), true), -1.0);
}

TEST(GKTimeSerieTest, DeviationsLineUpByIndexOnly)
{
    GKTimeSerie series;
    series.appendValue(5.0, -1.0, -1.0);
    series.appendValue(7.0, 2.0, -1.0);
    EXPECT_EQ(series.getValues(), (QVector<double>{5.0, 7.0}));
    EXPECT_DOUBLE_EQ(series.getDeviation(0u), 2.0);
    EXPECT_DOUBLE_EQ(series.getDeviation(1u), -1.0);
    EXPECT_EQ(series.getExtraInfo(), GKTimeSerie::eDeviationInfo);

    GKTimeSerie set;
    set.setValue(3u, 9.0, 1.5, -1.0);
    EXPECT_EQ(set.getValues(), (QVector<double>{-1.0, -1.0, -1.0, 9.0}));
    EXPECT_DOUBLE_EQ(set.getDeviation(0u), 0.0);
    EXPECT_DOUBLE_EQ(set.getDeviation(3u), 1.5);
    set.setValue(1u, 2.0, -1.0, 4.0);
    EXPECT_EQ(set.getExtraInfo(), GKTimeSerie::eDeviationInfo);
}

TEST(GKTimeSerieTest, NullValuesAreSkippedInSumsAndMeans)
{
    GKTSDescription* description = GKTSDescription::getCreateDescription("GKTimeSerieTest nulls");
    description->setNullValue(-1.0);
    GKTimeSerie series(description, 0);
    for (double v : {-1.0, 4.0, 6.0})
        series.appendValue(v, -1.0, -1.0);
    EXPECT_DOUBLE_EQ(series.getMean(QDateTime(), QDateTime(), true), 5.0);
    EXPECT_DOUBLE_EQ(series.getSum(QDateTime(), QDateTime(), true), 10.0);
    EXPECT_TRUE(series.hasAnyData());
    // The deviation counts the null value in its squares, about the mean of the others.
    EXPECT_DOUBLE_EQ(series.getStDev(), std::sqrt((36.0 + 1.0 + 1.0) / 3.0));
    EXPECT_DOUBLE_EQ(GKTimeSerie().getStDev(), 0.0);
}

TEST(GKTimeSerieTest, ValuesInAContext)
{
    GKTSDescription* description = quarterHours("GKTimeSerieTest context");
    GKTimeSerie series(description, 0);
    for (double v : {1.0, 2.0, 3.0})
        series.appendValue(v, -1.0, -1.0);
    series.setAggregatedValue(42.0, 0.0);

    GKContext context;
    context.setNow(eight, 20 * 60 * 1000);
    EXPECT_DOUBLE_EQ(series.getValue(context), 2.0);
    context.setNow(eight.addSecs(5 * 3600));
    EXPECT_DOUBLE_EQ(series.getValue(context), 3.0);
    context.setNow(eight.addSecs(-1));
    EXPECT_DOUBLE_EQ(series.getValue(context), -1.0);

    context.setNow(eight);
    context.setAggregated(true);
    EXPECT_DOUBLE_EQ(series.getValue(context), 1.0);
    description->setAggregationType(GKTSDescription::eStoredAggregation);
    EXPECT_DOUBLE_EQ(series.getValue(context), 42.0);

    EXPECT_DOUBLE_EQ(series.getSum(eight.addSecs(3600), eight, true), -1.0);
    EXPECT_DOUBLE_EQ(series.getSum(eight.addSecs(3600), eight.addSecs(7200), true), -1.0);
    EXPECT_DOUBLE_EQ(series.getSum(eight.addSecs(900), eight.addSecs(7200), true), 5.0);
}

TEST(GKTimeSerieTest, AssignmentKeepsOwnAggregatedDeviationAndMultiObjects)
{
    GKTimeSerie source;
    source.appendValue(1.0, 0.5, -1.0);
    source.setAggregatedValue(3.0, 0.3);
    GKTimeSerie target;
    target.appendValue(9.0, 0.1, 0.2);
    target.setAggregatedValue(8.0, 0.8);
    target.setMultiObjects({4u, 5u});
    target = source;
    EXPECT_EQ(target.getValues(), QVector<double>{1.0});
    EXPECT_EQ(target.getExtraInfo(), GKTimeSerie::eDeviationInfo);
    EXPECT_DOUBLE_EQ(target.getAggregatedValue(), 3.0);
    EXPECT_DOUBLE_EQ(target.getAggregatedDeviation(), 0.8);
    EXPECT_EQ(target.getMultiObjects(), (QVector<unsigned int>{4u, 5u}));
}

TEST(GKTSDescriptionTest, RangeAndRegistry)
{
    GKTSDescription* description = GKTSDescription::getCreateDescription("GKTSDescriptionTest range");
    EXPECT_GT(description->getMinimum(), description->getMaximum());
    EXPECT_FALSE(description->isNull(-1.0));
    description->setMinMax(0, 40);
    description->setMinMax(10, 20);
    EXPECT_DOUBLE_EQ(description->getMinimum(), 0.0);
    EXPECT_DOUBLE_EQ(description->getMaximum(), 40.0);
    description->setMinMax(-5, 50);
    EXPECT_DOUBLE_EQ(description->getMinimum(), -5.0);
    description->resetMinMax();
    description->setNullValue(-1.0);
    description->expandMaxMin(-1.0);
    EXPECT_GT(description->getMinimum(), description->getMaximum());
    description->expandMaxMin(7.0);
    EXPECT_DOUBLE_EQ(description->getMinimum(), 7.0);
    EXPECT_DOUBLE_EQ(description->getMaximum(), 7.0);

    GKTSDescription* a = quarterHours("GKTSDescriptionTest registry");
    EXPECT_EQ(quarterHours("GKTSDescriptionTest registry"), a);
    GKTSDescription* b = GKTSDescription::getCreateDescription("GKTSDescriptionTest registry", eight,
                                                               eight.addSecs(3600), GKTimeDuration(0, 5, 0, 0),
                                                               GKTSDescription::eNoAggregation);
    EXPECT_NE(a, b);
    EXPECT_EQ(GKTSDescription::getDescription("GKTSDescriptionTest registry"), a);
}

TEST(GKTSDescriptionTest, Intervals)
{
    GKTSDescription* d = quarterHours("GKTSDescriptionTest intervals");
    const QDate day = eight.date();
    EXPECT_EQ(d->getInterval(QDateTime(day, QTime(7, 59, 59))), -1);
    EXPECT_EQ(d->getInterval(QDateTime(day, QTime(8, 0))), 0);
    EXPECT_EQ(d->getInterval(QDateTime(day, QTime(8, 14, 59))), 0);
    EXPECT_EQ(d->getInterval(QDateTime(day, QTime(8, 15))), 1);
    EXPECT_EQ(d->getInterval(QDateTime(day, QTime(20, 0))), 48);
    EXPECT_EQ(d->getTimeFromInterval(3), QDateTime(day, QTime(8, 45)));

    d->setIntervalTime(GKTimeDuration().addMSecs(500));
    EXPECT_EQ(d->getInterval(QDateTime(day, QTime(8, 0, 5))), -1);
    EXPECT_EQ(d->getInterval(QTime(8, 0, 5)), 10);
}
