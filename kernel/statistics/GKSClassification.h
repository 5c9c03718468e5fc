#pragma once
// Division of a series of values into classes: equal interval, quantile, standard deviation and K-means.
//
// Each method fills a GKSRange in place with the classified range and the breaks between classes; a
// method that raises one of the GKSException family leaves the range as it was.

#include "kernel/statistics/GKSRange.h"
#include "kernel/vrxkernel_export.h"

#include <vector>

/// The working state of K-means: the group of each value (1 to k) and the centre of each group.
struct GKSKMeansState
{
    std::vector<int> groups;
    std::vector<double> centres;
};

/// Breaks every (maximum − minimum) / k from the minimum; a bound of −1 is taken from the values.
VRXKERNEL_EXPORT void EqualInterval_classification(
    GKSRange& range, const std::vector<double>& values, int k, double minimum = -1, double maximum = -1);
/// Breaks at every (n div k + 1)-th value of the sorted values, at most k − 1 of them.
VRXKERNEL_EXPORT void Quantile_classification(
    GKSRange& range, const std::vector<double>& values, int k, double minimum = -1, double maximum = -1);
/// Breaks at the mean minus and plus each multiple of the sample standard deviation inside the range.
VRXKERNEL_EXPORT void StandardDeviation_classification(GKSRange& range, const std::vector<double>& values,
    const std::vector<double>& multipliers, double minimum = -1, double maximum = -1);
/// Groups the values around k centres; the breaks are the smallest values of every group but the one
/// of the lowest centre. Leaves the range alone when k is not below the count or all values are equal.
VRXKERNEL_EXPORT void KMeans_classification(GKSRange& range, const std::vector<double>& values, int k);

/// Makes K-means start from this seed instead of the clock; a negative seed returns to the clock.
VRXKERNEL_EXPORT void gksSetKMeansSeed(long long seed);
/// The first position whose running sum of weights reaches a random fraction r of [0, 1]; 0 when none.
VRXKERNEL_EXPORT int gksWeightedRandomIndex(int k, const std::vector<double>& weights);
/// The same for a given r.
VRXKERNEL_EXPORT int gksWeightedRandomIndex(int k, const std::vector<double>& weights, double r);
/// The first k values take the k groups once each in random order, the others random groups.
VRXKERNEL_EXPORT void gksKMeansInitialGroups(
    std::vector<int>& groups, const std::vector<double>& values, int k);
VRXKERNEL_EXPORT void gksGroupValues(
    std::vector<double>& out, const std::vector<double>& values, const std::vector<int>& groups, int g);
/// The mean of each group 1 to k; 0 for a group without values.
VRXKERNEL_EXPORT void gksGroupMeans(
    std::vector<double>& centres, const std::vector<double>& values, const std::vector<int>& groups, int k);
VRXKERNEL_EXPORT void gksCentreDistances(std::vector<std::vector<double>>& distances,
    const std::vector<double>& values, const GKSKMeansState& state, int k);
/// The group of the nearest centre; the lower group on equal distances.
VRXKERNEL_EXPORT void gksNearestCentres(std::vector<int>& groups, const std::vector<double>& values,
    const std::vector<std::vector<double>>& distances);
/// One pass: centres, distances, nearest groups.
VRXKERNEL_EXPORT void gksKMeansStep(GKSKMeansState& state, const std::vector<double>& values, int k);
