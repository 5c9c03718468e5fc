#include "kernel/statistics/GKSClassification.h"

#include "kernel/statistics/GKSException.h"
#include "kernel/statistics/GKSStatistics.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <random>
#include <utility>

namespace {
const char* const groupsSubject = "The number of groups";
const char* const sizeSubject = "The size of the serie";
const int maximumPasses = 1000;

// K-means draws from its own generator, seeded on every classification.
std::mt19937 generator;
long long fixedSeed = -1;

/// A bound of exactly −1 is not given and comes from the values, which must then not be empty.
std::pair<double, double> bounds(const std::vector<double>& values, double minimum, double maximum)
{
    if ((minimum == -1 || maximum == -1) && values.empty())
        throw GKSExceptionMustBeNonZero(sizeSubject);
    if (minimum == -1)
        minimum = *std::min_element(values.begin(), values.end());
    if (maximum == -1)
        maximum = *std::max_element(values.begin(), values.end());
    return { minimum, maximum };
}

void setRange(GKSRange& range, const std::pair<double, double>& ends)
{
    range.minimum = ends.first;
    range.maximum = ends.second;
    range.breaks.clear();
    range.labels.clear();
}
} // namespace

void EqualInterval_classification(
    GKSRange& range, const std::vector<double>& values, int k, double minimum, double maximum)
{
    if (k < 0)
        throw GKSExceptionMustBePositive(groupsSubject);
    setRange(range, bounds(values, minimum, maximum));
    const double step = (range.maximum - range.minimum) / k;
    double value = range.minimum;
    for (int i = 1; i < k; ++i) {
        value += step;
        range.breaks.push_back(value);
    }
}

void Quantile_classification(
    GKSRange& range, const std::vector<double>& values, int k, double minimum, double maximum)
{
    // Zero groups would divide by zero below.
    if (k <= 0)
        throw GKSExceptionMustBePositive(groupsSubject);
    if (values.empty())
        throw GKSExceptionMustBeNonZero(sizeSubject);
    const std::pair<double, double> ends = bounds(values, minimum, maximum);
    // Quantiles are positions in the ordered values, whatever order they were gathered in.
    std::vector<double> sorted = values;
    std::sort(sorted.begin(), sorted.end());
    const size_t step = sorted.size() / size_t(k);
    setRange(range, ends);
    size_t counter = 0;
    for (double value : sorted) {
        ++counter;
        if (counter > step && range.breaks.size() < size_t(k - 1)) {
            range.breaks.push_back(value);
            counter = 0;
        }
    }
}

void StandardDeviation_classification(GKSRange& range, const std::vector<double>& values,
    const std::vector<double>& multipliers, double minimum, double maximum)
{
    if (values.empty())
        throw GKSExceptionMustBeNonZero(sizeSubject);
    setRange(range, bounds(values, minimum, maximum));
    const double mean = gksMean(values);
    const double deviation = gksSampleStdDev(values);
    for (auto m = multipliers.rbegin(); m != multipliers.rend(); ++m) {
        const double value = mean - *m * deviation;
        if (value > range.minimum)
            range.breaks.push_back(value);
    }
    for (double m : multipliers) {
        const double value = mean + m * deviation;
        if (value < range.maximum)
            range.breaks.push_back(value);
    }
}

void gksSetKMeansSeed(long long seed)
{
    fixedSeed = seed;
}

int gksWeightedRandomIndex(int k, const std::vector<double>& weights, double r)
{
    const int count = std::min(k, int(weights.size()));
    double sum = 0.0;
    for (int i = 0; i < count; ++i) {
        sum += weights[size_t(i)];
        if (sum >= r)
            return i;
    }
    return 0;
}

int gksWeightedRandomIndex(int k, const std::vector<double>& weights)
{
    // 0 to 32767, as the classic C generator gives.
    const double r = double(generator() % 32768u) / 32767.0;
    return gksWeightedRandomIndex(k, weights, r);
}

void gksKMeansInitialGroups(std::vector<int>& groups, const std::vector<double>& values, int k)
{
    const int n = int(values.size());
    groups.assign(size_t(n), 0);
    if (k > n)
        throw GKSExceptionKMeansError("The number of groups is greater than the serie size");
    if (k <= 0) {
        // No group to draw from: every value starts in group 1, and the first pass finds no centre.
        std::fill(groups.begin(), groups.end(), 1);
        return;
    }
    std::vector<double> weights(size_t(k), 1.0 / k);
    for (int i = 0; i < k; ++i) {
        const int chosen = gksWeightedRandomIndex(k, weights);
        groups[size_t(i)] = chosen + 1;
        weights[size_t(chosen)] = 0.0;
        for (double& weight : weights) {
            if (weight > 0.0)
                weight = 1.0 / (k - 1 - i);
        }
    }
    std::fill(weights.begin(), weights.end(), 1.0 / k);
    for (int i = k; i < n; ++i)
        groups[size_t(i)] = gksWeightedRandomIndex(k, weights) + 1;
}

void gksGroupValues(
    std::vector<double>& out, const std::vector<double>& values, const std::vector<int>& groups, int g)
{
    if (groups.size() != values.size())
        throw GKSExceptionSizesDoNotMatch();
    out.clear();
    for (size_t i = 0; i < values.size(); ++i) {
        if (groups[i] == g)
            out.push_back(values[i]);
    }
}

void gksGroupMeans(
    std::vector<double>& centres, const std::vector<double>& values, const std::vector<int>& groups, int k)
{
    std::vector<double> members;
    std::vector<double> means;
    for (int g = 1; g <= k; ++g) {
        gksGroupValues(members, values, groups, g);
        means.push_back(members.empty() ? 0.0 : gksMean(members));
    }
    centres = means;
}

void gksCentreDistances(std::vector<std::vector<double>>& distances, const std::vector<double>& values,
    const GKSKMeansState& state, int k)
{
    const size_t count = std::min(size_t(std::max(k, 0)), state.centres.size());
    if (count == 0)
        throw GKSExceptionKMeansNoCdgs();
    distances.assign(values.size(), std::vector<double>());
    for (size_t i = 0; i < values.size(); ++i) {
        for (size_t g = 0; g < count; ++g)
            distances[i].push_back(std::fabs(values[i] - state.centres[g]));
    }
}

void gksNearestCentres(std::vector<int>& groups, const std::vector<double>& values,
    const std::vector<std::vector<double>>& distances)
{
    groups.resize(values.size(), 1);
    for (size_t i = 0; i < values.size() && i < distances.size(); ++i) {
        const std::vector<double>& row = distances[i];
        if (row.empty())
            continue;
        groups[i] = int(std::min_element(row.begin(), row.end()) - row.begin()) + 1;
    }
}

void gksKMeansStep(GKSKMeansState& state, const std::vector<double>& values, int k)
{
    gksGroupMeans(state.centres, values, state.groups, k);
    std::vector<std::vector<double>> distances;
    gksCentreDistances(distances, values, state, k);
    gksNearestCentres(state.groups, values, distances);
}

void KMeans_classification(GKSRange& range, const std::vector<double>& values, int k)
{
    if (k < 0)
        throw GKSExceptionMustBePositive(groupsSubject);
    if (size_t(k) >= values.size() || !(gksSumSquaredDeviations(values) > 0.0))
        return;
    generator.seed(fixedSeed >= 0 ? std::mt19937::result_type(fixedSeed)
                                  : std::mt19937::result_type(std::time(nullptr)));

    GKSKMeansState state;
    gksKMeansInitialGroups(state.groups, values, k);
    std::vector<int> previous(values.size(), 0);
    for (int passes = 0; state.groups != previous && passes < maximumPasses; ++passes) {
        previous = state.groups;
        gksKMeansStep(state, values, k);
    }

    // The group numbers come from a random start: order the groups by their centres, so that the
    // group of the smallest values is the one that gives no break.
    std::vector<double> centres;
    gksGroupMeans(centres, values, state.groups, k);
    std::vector<std::pair<double, double>> groupsByCentre;
    std::vector<double> members;
    for (int g = 1; g <= k; ++g) {
        gksGroupValues(members, values, state.groups, g);
        if (!members.empty())
            groupsByCentre.emplace_back(
                centres[size_t(g - 1)], *std::min_element(members.begin(), members.end()));
    }
    std::stable_sort(groupsByCentre.begin(), groupsByCentre.end(),
        [](const std::pair<double, double>& a, const std::pair<double, double>& b) {
            return a.first < b.first;
        });
    setRange(range,
        { *std::min_element(values.begin(), values.end()), *std::max_element(values.begin(), values.end()) });
    for (size_t i = 1; i < groupsByCentre.size(); ++i)
        range.breaks.push_back(groupsByCentre[i].second);
    std::sort(range.breaks.begin(), range.breaks.end());
}
