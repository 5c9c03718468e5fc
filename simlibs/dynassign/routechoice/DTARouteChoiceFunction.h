#pragma once
// The run's route-choice model: which stored tree a vehicle follows and from which entrance.

#include "simlibs/dynassign/dynassign_export.h"

#include <list>
#include <vector>

class DTACentroid;
class DTADescription;
class DTAPath;
class DTASection;

/// One alternative. Comparisons look at the cost only and are reversed, so sorting puts the most
/// expensive first.
struct DYNASSIGN_EXPORT DTAPossiblePath
{
    DTAPossiblePath() = default;
    DTAPossiblePath(DTAPath* path, DTASection* section, double cost, int pathIndex, int sectionIndex)
        : path(path)
        , section(section)
        , cost(cost)
        , pathIndex(pathIndex)
        , sectionIndex(sectionIndex)
    {
    }
    bool operator<(const DTAPossiblePath& other) const { return cost > other.cost; }
    bool operator<=(const DTAPossiblePath& other) const { return cost >= other.cost; }
    bool operator>(const DTAPossiblePath& other) const { return cost < other.cost; }
    bool operator>=(const DTAPossiblePath& other) const { return cost <= other.cost; }
    bool operator==(const DTAPossiblePath& other) const { return cost == other.cost; }

    DTAPath* path = nullptr;
    DTASection* section = nullptr;
    double cost = 0.0;
    int pathIndex = 0;
    int sectionIndex = 0;
};

class DYNASSIGN_EXPORT DTARouteChoiceFunction
{
public:
    explicit DTARouteChoiceFunction(const DTADescription& description);
    DTARouteChoiceFunction(const DTARouteChoiceFunction&) = default;
    DTARouteChoiceFunction& operator=(const DTARouteChoiceFunction&) = delete;
    virtual ~DTARouteChoiceFunction() = default;

    virtual bool isFixed() const = 0;
    virtual int getType() const = 0;
    virtual void initSimulation() { }
    virtual bool considerRealTravelTime() const { return false; }
    virtual bool considerTravelTime() const { return false; }
    virtual DTAPath* choose(DTACentroid* origin, DTACentroid* destination, std::vector<DTAPath*>* paths,
        DTASection** sections, int count, double random, int vehicleType, DTASection** chosen);
    virtual DTAPath* choose(DTACentroid* origin, DTACentroid* destination, std::vector<DTAPath*>* paths,
        DTASection* section, double random, int vehicleType);
    virtual int getMaxPathTrees() const;
    /// The caller owns the array; −1 for trees and entrances that are not alternatives.
    virtual int getRouteChoiceProb(DTACentroid* origin, DTACentroid* destination,
        std::vector<DTAPath*>* paths, DTASection** sections, int count, int vehicleType,
        double** probabilities);
    virtual int getRouteChoiceProb(DTACentroid* origin, DTACentroid* destination,
        std::vector<DTAPath*>* paths, DTASection* section, int vehicleType, double** probabilities);

    bool isAllowedTraveTime() const { return allowTravelTime; }
    bool isAllowedEstad() const { return allowEstad; }
    bool isAllowedHistoricalCost() const { return allowHistoricalCost; }

    void getKAlternatives(std::list<DTAPossiblePath>& alternatives, int K, int M, DTACentroid* origin,
        DTACentroid* destination, std::vector<DTAPath*>* paths, DTASection* section, int vehicleType);
    void getKAlternatives(std::list<DTAPossiblePath>& alternatives, int K, int M, DTACentroid* origin,
        DTACentroid* destination, std::vector<DTAPath*>* paths, DTASection** sections, int count,
        int vehicleType);

protected:
    /// The model's probabilities of the alternatives, in list order.
    virtual std::vector<double> probabilities(DTACentroid* origin, DTACentroid* destination,
        const std::vector<DTAPossiblePath>& alternatives, int vehicleType) const = 0;
    /// The cumulative draw; the binomial model overrides it.
    virtual int pick(DTACentroid* origin, DTACentroid* destination, const std::vector<double>& probabilities,
        double random) const;
    virtual const char* failureMessage() const { return nullptr; }

    bool allowTravelTime = false;
    bool allowEstad = false;
    bool allowHistoricalCost = false;
    const DTADescription* description;

private:
    DTAPath* chooseAmong(DTACentroid* origin, DTACentroid* destination,
        std::list<DTAPossiblePath>& alternatives, double random, int vehicleType, DTASection** chosen) const;
    void prune(std::list<DTAPossiblePath>& alternatives, int K) const;
};

/// Always the newest tree; the chosen entrance is the cheapest on it.
class DYNASSIGN_EXPORT DTARouteChoiceFunctionFixed : public DTARouteChoiceFunction
{
public:
    using DTARouteChoiceFunction::DTARouteChoiceFunction;
    bool isFixed() const override { return true; }
    int getType() const override { return 0; }
    DTAPath* choose(DTACentroid* origin, DTACentroid* destination, std::vector<DTAPath*>* paths,
        DTASection** sections, int count, double random, int vehicleType, DTASection** chosen) override;
    DTAPath* choose(DTACentroid* origin, DTACentroid* destination, std::vector<DTAPath*>* paths,
        DTASection* section, double random, int vehicleType) override;
    int getMaxPathTrees() const override { return 1; }
    int getRouteChoiceProb(DTACentroid* origin, DTACentroid* destination, std::vector<DTAPath*>* paths,
        DTASection** sections, int count, int vehicleType, double** probabilities) override;
    int getRouteChoiceProb(DTACentroid* origin, DTACentroid* destination, std::vector<DTAPath*>* paths,
        DTASection* section, int vehicleType, double** probabilities) override;

protected:
    std::vector<double> probabilities(
        DTACentroid*, DTACentroid*, const std::vector<DTAPossiblePath>& alternatives, int) const override
    {
        return std::vector<double>(alternatives.size(), 0.0);
    }
};

class DYNASSIGN_EXPORT DTARouteChoiceFunctionFixedTime : public DTARouteChoiceFunctionFixed
{
public:
    using DTARouteChoiceFunctionFixed::DTARouteChoiceFunctionFixed;
    int getType() const override { return 1; }
};

class DYNASSIGN_EXPORT DTARouteChoiceFunctionBinomial : public DTARouteChoiceFunction
{
public:
    using DTARouteChoiceFunction::DTARouteChoiceFunction;
    bool isFixed() const override { return false; }
    int getType() const override { return 2; }
    /// In double precision: whole-number factorials overflow 32 bits from 13!.
    static double factorial(int n);
    static double combinacions(int n, int k);
    static double getProb(int n, int k, double p);

protected:
    std::vector<double> probabilities(DTACentroid* origin, DTACentroid* destination,
        const std::vector<DTAPossiblePath>& alternatives, int vehicleType) const override;
    int pick(DTACentroid* origin, DTACentroid* destination, const std::vector<double>& probabilities,
        double random) const override;
};

class DYNASSIGN_EXPORT DTARouteChoiceFunctionLogit : public DTARouteChoiceFunction
{
public:
    using DTARouteChoiceFunction::DTARouteChoiceFunction;
    bool isFixed() const override { return false; }
    int getType() const override { return 4; }
    static std::vector<double> getLogitChoiceProbability(const std::vector<double>& utilities, double scale);

protected:
    std::vector<double> probabilities(DTACentroid* origin, DTACentroid* destination,
        const std::vector<DTAPossiblePath>& alternatives, int vehicleType) const override;
    const char* failureMessage() const override
    {
        return "Error en assignacio de paths en logit model,yuyu!\n";
    }
};

class DYNASSIGN_EXPORT DTARouteChoiceFunctionCLogit : public DTARouteChoiceFunction
{
public:
    using DTARouteChoiceFunction::DTARouteChoiceFunction;
    bool isFixed() const override { return false; }
    int getType() const override { return 5; }
    static std::vector<double> getCLogitChoiceProbability(const std::vector<double>& utilities,
        const std::vector<std::vector<double>>& overlap, double scale, double beta, double gamma);

protected:
    std::vector<double> probabilities(DTACentroid* origin, DTACentroid* destination,
        const std::vector<DTAPossiblePath>& alternatives, int vehicleType) const override;
    const char* failureMessage() const override
    {
        return "Error en assignacio de paths en clogit model,yuyu!\n";
    }
};

class DYNASSIGN_EXPORT DTARouteChoiceFunctionInvProp : public DTARouteChoiceFunction
{
public:
    using DTARouteChoiceFunction::DTARouteChoiceFunction;
    bool isFixed() const override { return false; }
    int getType() const override { return 3; }
    static std::vector<double> getInvPropChoiceProbability(const std::vector<double>& costs, double alpha);

protected:
    std::vector<double> probabilities(DTACentroid* origin, DTACentroid* destination,
        const std::vector<DTAPossiblePath>& alternatives, int vehicleType) const override;
    const char* failureMessage() const override
    {
        return "Error en assignacio de paths en invprop model,yuyu!\n";
    }
};

/// A utility written in the cost-function language.
class DYNASSIGN_EXPORT DTARouteChoiceFunctionParsed : public DTARouteChoiceFunction
{
public:
    explicit DTARouteChoiceFunctionParsed(const DTADescription& description);
    bool isFixed() const override { return false; }
    int getType() const override { return 6; }

protected:
    std::vector<double> probabilities(DTACentroid* origin, DTACentroid* destination,
        const std::vector<DTAPossiblePath>& alternatives, int vehicleType) const override;
    const char* failureMessage() const override
    {
        return "Error en assignacio de paths en parsed model,yuyu!\n";
    }
};
