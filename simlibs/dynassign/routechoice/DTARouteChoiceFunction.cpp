#include "simlibs/dynassign/routechoice/DTARouteChoiceFunction.h"

#include "kernel/demand/GKFunctionCost.h"
#include "simlibs/dynassign/centroids/DTACentroid.h"
#include "simlibs/dynassign/manager/DTADescription.h"
#include "simlibs/dynassign/paths/DTAPath.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

// Costs at or below zero would give an infinite weight or a root of a negative number; they are
// raised to this floor (seconds) in the models that divide by the cost.
const double costFloor = 1e-3;

double floored(double cost)
{
    return cost > costFloor ? cost : costFloor;
}

double power(double base, int exponent)
{
    if (exponent < 0)
        return 1.0 / power(base, -exponent);
    double result = 1.0;
    while (exponent > 0) {
        if (exponent & 1)
            result *= base;
        base *= base;
        exponent >>= 1;
    }
    return result;
}

/// Probabilities from pairwise utility differences: P_i = 1 / (1 + Σ_j≠i exp(θ (u_j − u_i))), the
/// last one closing the sum to 1.
std::vector<double> logitOf(const std::vector<double>& utilities, double scale)
{
    const size_t n = utilities.size();
    std::vector<double> result(n, 0.0);
    double sum = 0.0;
    for (size_t i = 0; i + 1 < n; ++i) {
        double denominator = 1.0;
        for (size_t j = 0; j < n; ++j) {
            if (j != i)
                denominator += std::exp(scale * (utilities[j] - utilities[i]));
        }
        result[i] = 1.0 / denominator;
        sum += result[i];
    }
    if (n > 0)
        result[n - 1] = 1.0 - sum;
    return result;
}

std::vector<DTAPossiblePath> asVector(const std::list<DTAPossiblePath>& alternatives)
{
    return std::vector<DTAPossiblePath>(alternatives.begin(), alternatives.end());
}

} // namespace

DTARouteChoiceFunction::DTARouteChoiceFunction(const DTADescription& description)
    : description(&description)
{
}

int DTARouteChoiceFunction::getMaxPathTrees() const
{
    return description->maxRoutesToKeep;
}

void DTARouteChoiceFunction::prune(std::list<DTAPossiblePath>& alternatives, int K) const
{
    alternatives.sort();
    while (K >= 0 && static_cast<int>(alternatives.size()) > K)
        alternatives.pop_front();
}

void DTARouteChoiceFunction::getKAlternatives(std::list<DTAPossiblePath>& alternatives, int K, int M,
    DTACentroid*, DTACentroid*, std::vector<DTAPath*>* paths, DTASection* section, int v)
{
    alternatives.clear();
    if (!paths)
        return;
    const int n = static_cast<int>(paths->size());
    for (int i = n - 1; i >= 0 && n - i <= M; --i) {
        DTAPath* tree = (*paths)[static_cast<size_t>(i)];
        const double cost = tree->getCostFromSection(v, section, 0, -1);
        const bool duplicate
            = std::any_of(alternatives.begin(), alternatives.end(), [&](const DTAPossiblePath& a) {
                  return std::fabs(a.cost - cost) <= 0.1 && tree->isEqualAs(a.path, v, section, 0);
              });
        if (!duplicate)
            alternatives.push_front(DTAPossiblePath(tree, section, cost, i, 0));
    }
    prune(alternatives, K);
}

void DTARouteChoiceFunction::getKAlternatives(std::list<DTAPossiblePath>& alternatives, int K, int M,
    DTACentroid* origin, DTACentroid*, std::vector<DTAPath*>* paths, DTASection** sections, int count, int v)
{
    alternatives.clear();
    if (!paths)
        return;
    const int n = static_cast<int>(paths->size());
    auto consider = [&](DTAPath* tree, int i, int j, double cost) {
        const bool duplicate
            = std::any_of(alternatives.begin(), alternatives.end(), [&](const DTAPossiblePath& a) {
                  return std::fabs(a.cost - cost) <= 0.1 && a.section == sections[j]
                      && tree->isEqualAs(a.path, v, sections[j], 0);
              });
        if (!duplicate)
            alternatives.push_front(DTAPossiblePath(tree, sections[j], cost, i, j));
    };
    for (int i = n - 1; i >= 0 && n - i <= M; --i) {
        DTAPath* tree = (*paths)[static_cast<size_t>(i)];
        if (origin && origin->getOnlyBestEntrance()) {
            int best = -1;
            double bestCost = 0.0;
            for (int j = 0; j < count; ++j) {
                const double cost = tree->getCostFromSection(v, sections[j], 0, -1);
                if (best < 0 || cost < bestCost) {
                    best = j;
                    bestCost = cost;
                }
            }
            if (best >= 0)
                consider(tree, i, best, bestCost);
        } else {
            for (int j = 0; j < count; ++j)
                consider(tree, i, j, tree->getCostFromSection(v, sections[j], 0, -1));
        }
    }
    prune(alternatives, K);
}

int DTARouteChoiceFunction::pick(
    DTACentroid*, DTACentroid*, const std::vector<double>& probabilities, double random) const
{
    double cumulative = 0.0;
    for (size_t i = 0; i < probabilities.size(); ++i) {
        cumulative += probabilities[i];
        if (random <= cumulative)
            return static_cast<int>(i);
    }
    if (const char* message = failureMessage())
        qDebug("%s", message);
    return static_cast<int>(probabilities.size()) - 1;
}

DTAPath* DTARouteChoiceFunction::chooseAmong(DTACentroid* origin, DTACentroid* destination,
    std::list<DTAPossiblePath>& alternatives, double random, int vehicleType, DTASection** chosen) const
{
    if (chosen)
        *chosen = nullptr;
    if (alternatives.empty())
        return nullptr;
    const std::vector<DTAPossiblePath> list = asVector(alternatives);
    int index = 0;
    if (list.size() > 1)
        index = pick(origin, destination, probabilities(origin, destination, list, vehicleType), random);
    if (chosen)
        *chosen = list[static_cast<size_t>(index)].section;
    return list[static_cast<size_t>(index)].path;
}

DTAPath* DTARouteChoiceFunction::choose(DTACentroid* origin, DTACentroid* destination,
    std::vector<DTAPath*>* paths, DTASection** sections, int count, double random, int vehicleType,
    DTASection** chosen)
{
    std::list<DTAPossiblePath> alternatives;
    getKAlternatives(alternatives, description->maxRoutes, description->maxRoutesToKeep, origin, destination,
        paths, sections, count, vehicleType);
    return chooseAmong(origin, destination, alternatives, random, vehicleType, chosen);
}

DTAPath* DTARouteChoiceFunction::choose(DTACentroid* origin, DTACentroid* destination,
    std::vector<DTAPath*>* paths, DTASection* section, double random, int vehicleType)
{
    std::list<DTAPossiblePath> alternatives;
    getKAlternatives(alternatives, description->maxRoutes, description->maxRoutesToKeep, origin, destination,
        paths, section, vehicleType);
    return chooseAmong(origin, destination, alternatives, random, vehicleType, nullptr);
}

int DTARouteChoiceFunction::getRouteChoiceProb(DTACentroid* origin, DTACentroid* destination,
    std::vector<DTAPath*>* paths, DTASection** sections, int count, int vehicleType, double** result)
{
    *result = nullptr;
    if (!paths)
        return 0;
    const int length = static_cast<int>(paths->size()) * count;
    *result = new double[static_cast<size_t>(std::max(length, 1))];
    std::fill(*result, *result + length, -1.0);
    std::list<DTAPossiblePath> alternatives;
    getKAlternatives(alternatives, description->maxRoutes, description->maxRoutesToKeep, origin, destination,
        paths, sections, count, vehicleType);
    const std::vector<DTAPossiblePath> list = asVector(alternatives);
    const std::vector<double> p = list.size() == 1 ? std::vector<double>(1, 1.0)
                                                   : probabilities(origin, destination, list, vehicleType);
    for (size_t i = 0; i < list.size(); ++i)
        (*result)[count * list[i].pathIndex + list[i].sectionIndex] = p[i];
    return length;
}

int DTARouteChoiceFunction::getRouteChoiceProb(DTACentroid* origin, DTACentroid* destination,
    std::vector<DTAPath*>* paths, DTASection* section, int vehicleType, double** result)
{
    *result = nullptr;
    if (!paths)
        return 0;
    const int length = static_cast<int>(paths->size());
    *result = new double[static_cast<size_t>(std::max(length, 1))];
    std::fill(*result, *result + length, -1.0);
    std::list<DTAPossiblePath> alternatives;
    getKAlternatives(alternatives, description->maxRoutes, description->maxRoutesToKeep, origin, destination,
        paths, section, vehicleType);
    const std::vector<DTAPossiblePath> list = asVector(alternatives);
    const std::vector<double> p = list.size() == 1 ? std::vector<double>(1, 1.0)
                                                   : probabilities(origin, destination, list, vehicleType);
    for (size_t i = 0; i < list.size(); ++i)
        (*result)[list[i].pathIndex] = p[i];
    return length;
}

DTAPath* DTARouteChoiceFunctionFixed::choose(DTACentroid*, DTACentroid*, std::vector<DTAPath*>* paths,
    DTASection** sections, int count, double, int vehicleType, DTASection** chosen)
{
    *chosen = nullptr;
    if (!paths || paths->empty())
        return nullptr;
    DTAPath* newest = paths->back();
    double best = 0.0;
    for (int j = 0; j < count; ++j) {
        const double cost = newest->getCostFromSection(vehicleType, sections[j], 0, -1);
        if (!*chosen || cost < best) {
            *chosen = sections[j];
            best = cost;
        }
    }
    return newest;
}

DTAPath* DTARouteChoiceFunctionFixed::choose(
    DTACentroid*, DTACentroid*, std::vector<DTAPath*>* paths, DTASection*, double, int)
{
    return paths && !paths->empty() ? paths->back() : nullptr;
}

int DTARouteChoiceFunctionFixed::getRouteChoiceProb(DTACentroid*, DTACentroid*, std::vector<DTAPath*>* paths,
    DTASection** sections, int count, int vehicleType, double** result)
{
    *result = nullptr;
    if (!paths)
        return 0;
    const int n = static_cast<int>(paths->size());
    *result = new double[static_cast<size_t>(std::max(n * count, 1))];
    std::fill(*result, *result + n * count, -1.0);
    if (n == 0)
        return 0;
    int best = -1;
    double bestCost = 0.0;
    for (int j = 0; j < count; ++j) {
        const double cost = paths->back()->getCostFromSection(vehicleType, sections[j], 0, -1);
        if (best < 0 || cost < bestCost) {
            best = j;
            bestCost = cost;
        }
    }
    if (best >= 0)
        (*result)[count * (n - 1) + best] = 1.0;
    return n * count;
}

int DTARouteChoiceFunctionFixed::getRouteChoiceProb(
    DTACentroid*, DTACentroid*, std::vector<DTAPath*>* paths, DTASection*, int, double** result)
{
    *result = nullptr;
    if (!paths)
        return 0;
    const int n = static_cast<int>(paths->size());
    *result = new double[static_cast<size_t>(std::max(n, 1))];
    std::fill(*result, *result + n, -1.0);
    if (n > 0)
        (*result)[n - 1] = 1.0;
    return n;
}

double DTARouteChoiceFunctionBinomial::factorial(int n)
{
    double result = 1.0;
    for (int i = 2; i <= n; ++i)
        result *= i;
    return result;
}

double DTARouteChoiceFunctionBinomial::combinacions(int n, int k)
{
    if (n < 0 || n < k)
        return 0.0;
    if (k == 0)
        return 1.0;
    return factorial(n) / (factorial(k) * factorial(n - k));
}

double DTARouteChoiceFunctionBinomial::getProb(int n, int k, double p)
{
    return combinacions(n, k) * power(p, k) * power(1.0 - p, n - k);
}

std::vector<double> DTARouteChoiceFunctionBinomial::probabilities(DTACentroid* origin,
    DTACentroid* destination, const std::vector<DTAPossiblePath>& alternatives, int) const
{
    const double p = description->getBinomialOD(origin, destination);
    const int m = static_cast<int>(alternatives.size()) - 1;
    std::vector<double> result(alternatives.size());
    for (int i = 0; i <= m; ++i)
        result[static_cast<size_t>(i)] = getProb(m, i, p);
    return result;
}

int DTARouteChoiceFunctionBinomial::pick(DTACentroid* origin, DTACentroid* destination,
    const std::vector<double>& probabilities, double random) const
{
    // Only the cheapest (last) or the dearest (first) alternative is ever taken.
    return random <= description->getBinomialOD(origin, destination)
        ? static_cast<int>(probabilities.size()) - 1
        : 0;
}

std::vector<double> DTARouteChoiceFunctionLogit::getLogitChoiceProbability(
    const std::vector<double>& utilities, double scale)
{
    return logitOf(utilities, scale);
}

std::vector<double> DTARouteChoiceFunctionLogit::probabilities(DTACentroid* origin, DTACentroid* destination,
    const std::vector<DTAPossiblePath>& alternatives, int) const
{
    std::vector<double> utilities;
    for (const DTAPossiblePath& alternative : alternatives)
        utilities.push_back(-alternative.cost / 3600.0);
    return logitOf(utilities, description->getScaleFactorOD(origin, destination));
}

std::vector<double> DTARouteChoiceFunctionCLogit::getCLogitChoiceProbability(
    const std::vector<double>& utilities, const std::vector<std::vector<double>>& overlap, double scale,
    double beta, double gamma)
{
    const size_t n = utilities.size();
    std::vector<double> adjusted(utilities);
    if (n > 1) {
        for (size_t i = 0; i < n; ++i) {
            double sum = 0.0;
            for (size_t k = 0; k < n; ++k) {
                if (k != i)
                    sum += std::pow(
                        overlap[i][k] / (std::sqrt(-utilities[k]) * std::sqrt(-utilities[i])), gamma);
            }
            adjusted[i] = utilities[i] - beta * std::log(1.0 + sum);
        }
    }
    return logitOf(adjusted, scale);
}

std::vector<double> DTARouteChoiceFunctionCLogit::probabilities(DTACentroid* origin, DTACentroid* destination,
    const std::vector<DTAPossiblePath>& alternatives, int vehicleType) const
{
    const size_t n = alternatives.size();
    std::vector<double> utilities(n);
    std::vector<std::vector<double>> overlap(n, std::vector<double>(n, 0.0));
    for (size_t i = 0; i < n; ++i) {
        utilities[i] = -floored(alternatives[i].cost) / 3600.0;
        overlap[i][i] = floored(alternatives[i].cost) / 3600.0;
        for (size_t j = i + 1; j < n; ++j) {
            overlap[i][j] = overlap[j][i]
                = alternatives[i].path->getCostOverlaped(alternatives[j].path, vehicleType,
                      alternatives[i].section, 0, alternatives[j].section, 0)
                / 3600.0;
        }
    }
    double scale = 0.0;
    double beta = 0.0;
    double gamma = 0.0;
    description->getCLogitOD(origin, destination, &scale, &beta, &gamma);
    return getCLogitChoiceProbability(utilities, overlap, scale, beta, gamma);
}

std::vector<double> DTARouteChoiceFunctionInvProp::getInvPropChoiceProbability(
    const std::vector<double>& costs, double alpha)
{
    const size_t n = costs.size();
    std::vector<double> weights(n);
    double sum = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double hours = floored(costs[i]) / 3600.0;
        weights[i] = alpha == 1.0 ? 1.0 / hours : 1.0 / std::pow(hours, alpha);
        sum += weights[i];
    }
    std::vector<double> result(n, 0.0);
    double cumulative = 0.0;
    for (size_t i = 0; i + 1 < n; ++i) {
        result[i] = weights[i] / sum;
        cumulative += result[i];
    }
    if (n > 0)
        result[n - 1] = 1.0 - cumulative;
    return result;
}

std::vector<double> DTARouteChoiceFunctionInvProp::probabilities(DTACentroid* origin,
    DTACentroid* destination, const std::vector<DTAPossiblePath>& alternatives, int) const
{
    std::vector<double> costs;
    for (const DTAPossiblePath& alternative : alternatives)
        costs.push_back(alternative.cost);
    return getInvPropChoiceProbability(costs, description->getProportionalOD(origin, destination));
}

DTARouteChoiceFunctionParsed::DTARouteChoiceFunctionParsed(const DTADescription& description)
    : DTARouteChoiceFunction(description)
{
    if (GKFunctionCost* function = description.userFunction) {
        allowTravelTime = function->isUsingFunction(1);
        allowEstad = function->isUsingFunction(0);
        allowHistoricalCost = function->isUsingFunction(2);
    }
}

std::vector<double> DTARouteChoiceFunctionParsed::probabilities(DTACentroid* origin, DTACentroid* destination,
    const std::vector<DTAPossiblePath>& alternatives, int vehicleType) const
{
    const size_t n = alternatives.size();
    std::vector<double> result(n, 0.0);
    GKFunctionCost* function = description->userFunction;
    if (!function || n == 0)
        return result;
    std::list<DTAPossiblePath> list(alternatives.begin(), alternatives.end());
    for (size_t i = 0; i < n; ++i)
        result[i] = function->evaluateFunctionRouteChoice(origin, destination, &list, alternatives[i].section,
            static_cast<int>(n), 0, static_cast<int>(i), vehicleType);
    auto closeLast = [&result, n]() {
        double sum = 0.0;
        for (size_t i = 0; i + 1 < n; ++i)
            sum += result[i];
        result[n - 1] = 1.0 - sum;
    };
    closeLast();
    for (double& p : result) {
        if (p < 0.0 || p > 1.0)
            p = 0.0;
    }
    closeLast();
    return result;
}
