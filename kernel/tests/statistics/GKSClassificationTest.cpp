// Classification of value series: equal interval, quantile, standard deviation and K-means, with the
// descriptive statistics and exceptions they use.
#include "kernel/statistics/GKSClassification.h"
#include "kernel/statistics/GKSException.h"
#include "kernel/statistics/GKSStatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {
using Values = std::vector<double>;

/// A range holding something, to see that a refused classification leaves it alone.
GKSRange filledRange()
{
    GKSRange range;
    range.minimum = -7;
    range.maximum = 7;
    range.breaks = { 1, 2 };
    range.labels = { "kept" };
    return range;
}

void expectUnchanged(const GKSRange& range, const char* what)
{
    EXPECT_EQ(range.minimum, -7) << what;
    EXPECT_EQ(range.maximum, 7) << what;
    EXPECT_EQ(range.breaks, Values({ 1, 2 })) << what;
    EXPECT_EQ(range.labels.size(), 1u) << what;
}

template <typename Exception, typename Call> std::string messageOf(Call call)
{
    try {
        call();
    } catch (const Exception& e) {
        return e.getMessage();
    }
    return "no exception";
}
} // namespace

TEST(GKSClassificationTest, ExceptionMessagesAndDescriptiveStatistics)
{
    EXPECT_EQ(GKSException().getMessage(), "?");
    EXPECT_EQ(GKSExceptionMustBePositive("The number of groups").getMessage(),
        "The number of groups must be positive");
    EXPECT_EQ(GKSExceptionMustBeNonZero("The size of the serie").getMessage(),
        "The size of the serie must be non-zero");
    EXPECT_EQ(GKSExceptionSizesDoNotMatch().getMessage(), "Sizes do not match.");
    EXPECT_EQ(GKSExceptionKMeansNoCdgs().getMessage(), "No cdg's available");
    EXPECT_EQ(GKSExceptionConfInt().getMessage(), "GKSConfInt is not initialized");
    const GKSException& base = GKSExceptionKMeansError("too many");
    EXPECT_EQ(base.getMessage(), "too many");

    EXPECT_EQ(gksMean(Values()), 0.0);
    EXPECT_EQ(gksMean(nullptr, 0), 0.0);
    EXPECT_DOUBLE_EQ(gksMean(Values({ 1, 2, 6 })), 3.0);
    EXPECT_EQ(gksSampleVariance(Values({ 4 })), 0.0);
    EXPECT_DOUBLE_EQ(gksSampleVariance(Values({ 1, 2, 3 })), 1.0);
    const double values[] = { 1, 2, 3, 4, 5 };
    EXPECT_DOUBLE_EQ(gksSampleStdDev(values, 5), std::sqrt(2.5));
    EXPECT_DOUBLE_EQ(gksSumSquaredDeviations(Values({ 1, 2, 3, 4, 5 })), 10.0);
}

TEST(GKSClassificationTest, EqualIntervalStepsFromTheMinimum)
{
    const Values values = { 3, 0, 10, 7 };
    GKSRange range = filledRange();
    EqualInterval_classification(range, values, 5);
    EXPECT_EQ(range.minimum, 0);
    EXPECT_EQ(range.maximum, 10);
    ASSERT_EQ(range.breaks.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(range.breaks[i], 2.0 * (i + 1), 1e-12);
    EXPECT_TRUE(range.labels.empty());

    EqualInterval_classification(range, values, 1);
    EXPECT_TRUE(range.breaks.empty());
    EXPECT_EQ(range.maximum, 10);

    // Only exactly −1 asks for the data's own bound.
    EqualInterval_classification(range, values, 2, -2, -1);
    EXPECT_EQ(range.minimum, -2);
    EXPECT_EQ(range.breaks, Values({ 4 }));
    EqualInterval_classification(range, values, 2, -1.5, 20);
    EXPECT_EQ(range.breaks, Values({ 9.25 }));

    GKSRange refused = filledRange();
    EXPECT_EQ(
        messageOf<GKSExceptionMustBePositive>([&] { EqualInterval_classification(refused, values, -1); }),
        "The number of groups must be positive");
    EXPECT_EQ(
        messageOf<GKSExceptionMustBeNonZero>([&] { EqualInterval_classification(refused, Values(), 3); }),
        "The size of the serie must be non-zero");
    expectUnchanged(refused, "equal interval");
    EqualInterval_classification(refused, Values(), 2, 0, 4);
    EXPECT_EQ(refused.breaks, Values({ 2 }));
}

TEST(GKSClassificationTest, QuantileBreaksComeFromTheOrderedValues)
{
    struct Case
    {
        Values values;
        int groups;
        Values breaks;
    };
    const Case cases[] = {
        { { 9, 0, 8, 1, 7, 2, 6, 3, 5, 4 }, 4, { 2, 5, 8 } },
        { { 7, 6, 5, 4, 3, 2, 1, 0 }, 4, { 2, 5 } },
        { { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }, 3, { 3, 7 } },
        { { 5, 1, 4, 2, 3 }, 2, { 3 } },
        { { 5, 1, 4 }, 1, {} },
    };
    for (const Case& c : cases) {
        GKSRange range = filledRange();
        Quantile_classification(range, c.values, c.groups);
        EXPECT_EQ(range.breaks, c.breaks) << c.values.size() << " values, " << c.groups << " groups";
        EXPECT_EQ(range.minimum, *std::min_element(c.values.begin(), c.values.end()));
        EXPECT_EQ(range.maximum, *std::max_element(c.values.begin(), c.values.end()));
        EXPECT_TRUE(range.labels.empty());
    }

    GKSRange refused = filledRange();
    EXPECT_EQ(messageOf<GKSExceptionMustBePositive>([&] { Quantile_classification(refused, Values(), -2); }),
        "The number of groups must be positive");
    EXPECT_EQ(messageOf<GKSExceptionMustBePositive>([&] {
        Quantile_classification(refused, { 1, 2 }, 0);
    }),
        "The number of groups must be positive");
    EXPECT_EQ(messageOf<GKSExceptionMustBeNonZero>([&] { Quantile_classification(refused, Values(), 2); }),
        "The size of the serie must be non-zero");
    expectUnchanged(refused, "quantile");
}

TEST(GKSClassificationTest, StandardDeviationBreaksInsideTheRange)
{
    GKSRange range = filledRange();
    StandardDeviation_classification(range, { 1, 2, 3, 4, 5 }, { 0.5, 1.0 });
    const double sd = std::sqrt(2.5);
    ASSERT_EQ(range.breaks.size(), 4u);
    EXPECT_DOUBLE_EQ(range.breaks[0], 3 - sd);
    EXPECT_DOUBLE_EQ(range.breaks[1], 3 - sd / 2);
    EXPECT_DOUBLE_EQ(range.breaks[2], 3 + sd / 2);
    EXPECT_DOUBLE_EQ(range.breaks[3], 3 + sd);
    EXPECT_TRUE(range.labels.empty());

    // Candidates outside the range are dropped.
    StandardDeviation_classification(range, { 1, 2, 3, 4, 5 }, { 0.5, 1.0, 2.0 });
    EXPECT_EQ(range.breaks.size(), 4u);

    StandardDeviation_classification(range, { 4 }, { 0.5, 1.0 });
    EXPECT_TRUE(range.breaks.empty());
    EXPECT_EQ(range.minimum, 4);
    EXPECT_EQ(range.maximum, 4);

    GKSRange refused = filledRange();
    EXPECT_EQ(
        messageOf<GKSExceptionMustBeNonZero>([&] { StandardDeviation_classification(refused, {}, { 1 }); }),
        "The size of the serie must be non-zero");
    expectUnchanged(refused, "standard deviation");
}

TEST(GKSClassificationTest, KMeansBreaksAreTheMinimaOfAllGroupsButTheLowest)
{
    // Whatever numbers the random start gives the groups, the lowest group gives no break.
    for (long long seed = 0; seed < 20; ++seed) {
        gksSetKMeansSeed(seed);
        GKSRange two = filledRange();
        KMeans_classification(two, { 101, 1, 102, 3, 100, 2 }, 2);
        EXPECT_EQ(two.breaks, Values({ 100 })) << "seed " << seed;
        EXPECT_EQ(two.minimum, 1);
        EXPECT_EQ(two.maximum, 102);
        EXPECT_TRUE(two.labels.empty());

        // Three groups may settle in a local optimum, but never with the smallest value as a break.
        const Values spread = { 50, 1, 2, 51, 900, 3, 52, 901 };
        GKSRange three;
        KMeans_classification(three, spread, 3);
        ASSERT_FALSE(three.breaks.empty()) << "seed " << seed;
        EXPECT_LE(three.breaks.size(), 2u);
        EXPECT_TRUE(std::is_sorted(three.breaks.begin(), three.breaks.end()));
        EXPECT_GT(three.breaks[0], 1) << "seed " << seed;
        for (double value : three.breaks)
            EXPECT_NE(std::find(spread.begin(), spread.end(), value), spread.end());
    }

    gksSetKMeansSeed(7);
    GKSRange first, second;
    const Values spread = { 1, 4, 9, 16, 25, 36, 49, 64, 81, 100 };
    KMeans_classification(first, spread, 4);
    KMeans_classification(second, spread, 4);
    EXPECT_EQ(first.breaks, second.breaks) << "a fixed seed gives the same start";
    gksSetKMeansSeed(-1);
}

TEST(GKSClassificationTest, KMeansLeavesTheRangeWhenThereIsNothingToGroup)
{
    GKSRange range = filledRange();
    KMeans_classification(range, { 1, 2, 3 }, 3);
    expectUnchanged(range, "as many groups as values");
    KMeans_classification(range, { 4, 4, 4, 4 }, 2);
    expectUnchanged(range, "all values equal");
    EXPECT_EQ(messageOf<GKSExceptionKMeansNoCdgs>([&] {
        KMeans_classification(range, { 1, 2, 3 }, 0);
    }),
        "No cdg's available");
    EXPECT_EQ(messageOf<GKSExceptionMustBePositive>([&] {
        KMeans_classification(range, { 1, 2, 3 }, -1);
    }),
        "The number of groups must be positive");
    expectUnchanged(range, "refused");
}

TEST(GKSClassificationTest, KMeansBuildingBlocks)
{
    const Values weights = { 0.25, 0.25, 0.5 };
    struct Case
    {
        double r;
        int index;
    };
    const Case cases[]
        = { { 0.0, 0 }, { 0.25, 0 }, { 0.26, 1 }, { 0.5, 1 }, { 0.51, 2 }, { 1.0, 2 }, { 1.5, 0 } };
    for (const Case& c : cases)
        EXPECT_EQ(gksWeightedRandomIndex(3, weights, c.r), c.index) << c.r;
    EXPECT_EQ(gksWeightedRandomIndex(5, weights, 0.9), 2) << "k beyond the weights";

    std::vector<int> groups;
    const Values values = { 5, 6, 7, 8, 9, 10, 11 };
    gksKMeansInitialGroups(groups, values, 4);
    ASSERT_EQ(groups.size(), values.size());
    std::vector<int> firstFour(groups.begin(), groups.begin() + 4);
    std::sort(firstFour.begin(), firstFour.end());
    EXPECT_EQ(firstFour, std::vector<int>({ 1, 2, 3, 4 }));
    for (int group : groups) {
        EXPECT_GE(group, 1);
        EXPECT_LE(group, 4);
    }
    EXPECT_EQ(messageOf<GKSExceptionKMeansError>([&] {
        gksKMeansInitialGroups(groups, { 1, 2 }, 3);
    }),
        "The number of groups is greater than the serie size");
    EXPECT_EQ(groups, std::vector<int>({ 0, 0 }));

    Values members;
    EXPECT_EQ(messageOf<GKSExceptionSizesDoNotMatch>([&] {
        gksGroupValues(members, { 1, 2 }, { 1 }, 1);
    }),
        "Sizes do not match.");
    gksGroupValues(members, { 1, 2, 3, 4 }, { 2, 1, 2, 3 }, 2);
    EXPECT_EQ(members, Values({ 1, 3 }));

    // One pass from a poor start: centres 2 (group 1), 0 (empty group 2), 3.5 (group 3).
    GKSKMeansState state;
    state.groups = { 1, 1, 3, 3, 1 };
    const Values points = { 1, 2, 3, 4, 3 };
    gksKMeansStep(state, points, 3);
    EXPECT_EQ(state.centres, Values({ 2, 0, 3.5 }));
    EXPECT_EQ(state.groups, std::vector<int>({ 1, 1, 3, 3, 3 }));

    // Equal distances go to the lower group.
    std::vector<std::vector<double>> distances;
    GKSKMeansState tie;
    tie.centres = { 1, 3 };
    gksCentreDistances(distances, { 2 }, tie, 2);
    ASSERT_EQ(distances.size(), 1u);
    EXPECT_EQ(distances[0], Values({ 1, 1 }));
    gksNearestCentres(groups, { 2 }, distances);
    EXPECT_EQ(groups, std::vector<int>({ 1 }));
}
