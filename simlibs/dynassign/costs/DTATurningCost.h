#pragma once
// The cost a turning holds (one value, or one per vehicle type), the function objects that compute
// costs, and the holder through which turnings share one function object.

#include "simlibs/dynassign/dynassign_export.h"

#include <memory>
#include <vector>

class DTASection;
class DTATurning;
class GKFunctionCost;

class DYNASSIGN_EXPORT DTATurningCostGenericFunction
{
public:
    DTATurningCostGenericFunction() = default;
    DTATurningCostGenericFunction(const DTATurningCostGenericFunction&) = delete;
    DTATurningCostGenericFunction& operator=(const DTATurningCostGenericFunction&) = delete;
    virtual ~DTATurningCostGenericFunction() = default;
    virtual bool isDefined() const = 0;
    virtual double apply(DTASection* section, DTATurning* turning, int vehicleType) = 0;
    /// Flow and travel time for the built-in functions.
    virtual int getMeasuresFlags();
    virtual bool usesPastCosts();

protected:
    int measuresFlags = -1;
};

class DYNASSIGN_EXPORT DTATurningCostFunctionVT : public DTATurningCostGenericFunction
{
public:
    using Function = double (*)(DTASection*, DTATurning*, int);
    explicit DTATurningCostFunctionVT(Function function)
        : function(function)
    {
    }
    bool isDefined() const override { return function != nullptr; }
    double apply(DTASection* section, DTATurning* turning, int vehicleType) override;

private:
    Function function;
};

class DYNASSIGN_EXPORT DTATurningCostFunctionNoVT : public DTATurningCostGenericFunction
{
public:
    using Function = double (*)(DTASection*, DTATurning*);
    explicit DTATurningCostFunctionNoVT(Function function)
        : function(function)
    {
    }
    bool isDefined() const override { return function != nullptr; }
    double apply(DTASection* section, DTATurning* turning, int vehicleType) override;

private:
    Function function;
};

/// A user cost function of the model, evaluated per vehicle type or not.
class DYNASSIGN_EXPORT DTATurningCostParsedFunction : public DTATurningCostGenericFunction
{
public:
    DTATurningCostParsedFunction(GKFunctionCost* function, bool perVehicleType)
        : function(function)
        , perVehicleType(perVehicleType)
    {
    }
    bool isDefined() const override { return function != nullptr; }
    double apply(DTASection* section, DTATurning* turning, int vehicleType) override;
    int getMeasuresFlags() override;
    bool usesPastCosts() override;

private:
    GKFunctionCost* function;
    bool perVehicleType;
};

class DYNASSIGN_EXPORT DTATurningCostParsedFunctionVT : public DTATurningCostParsedFunction
{
public:
    explicit DTATurningCostParsedFunctionVT(GKFunctionCost* function)
        : DTATurningCostParsedFunction(function, true)
    {
    }
};

class DYNASSIGN_EXPORT DTATurningCostParsedFunctionNoVT : public DTATurningCostParsedFunction
{
public:
    explicit DTATurningCostParsedFunctionNoVT(GKFunctionCost* function)
        : DTATurningCostParsedFunction(function, false)
    {
    }
};

/// Holds the one function object made for a cost function; set once, right after it is made.
class DYNASSIGN_EXPORT DTATurningCostModelItem
{
public:
    void setTurningCostFunctionVT(DTATurningCostFunctionVT::Function function);
    void setTurningCostFunctionNoVT(DTATurningCostFunctionNoVT::Function function);
    void setTurningCostParsedFunctionVT(GKFunctionCost* function);
    void setTurningCostParsedFunctionNoVT(GKFunctionCost* function);
    DTATurningCostGenericFunction* getTurningCostFunction() const { return function.get(); }

private:
    std::unique_ptr<DTATurningCostGenericFunction> function;
};

/// A turning's cost; −1 means the turning may not be used.
class DYNASSIGN_EXPORT DTATurningCost
{
public:
    DTATurningCost() = default;
    DTATurningCost(const DTATurningCost&) = delete;
    DTATurningCost& operator=(const DTATurningCost&) = delete;
    virtual ~DTATurningCost() = default;
    virtual double getCost(int vehicleType) const = 0;
    virtual void evaluate(DTASection* section, DTATurning* turning, int nbVehicleTypes) = 0;
    void setFunction(DTATurningCostGenericFunction* value) { function = value; }
    DTATurningCostGenericFunction* getFunction() const { return function; }

protected:
    double applyFunction(DTASection* section, DTATurning* turning, int vehicleType) const;

    DTATurningCostGenericFunction* function = nullptr;
};

class DYNASSIGN_EXPORT DTATurningCostVT : public DTATurningCost
{
public:
    explicit DTATurningCostVT(int nbVehicleTypes) { (void)nbVehicleTypes; }
    /// −1 until the first evaluation, and for a type beyond the evaluated ones.
    double getCost(int vehicleType) const override;
    void evaluate(DTASection* section, DTATurning* turning, int nbVehicleTypes) override;

private:
    std::vector<double> costs;
};

class DYNASSIGN_EXPORT DTATurningCostNoVT : public DTATurningCost
{
public:
    double getCost(int) const override { return cost; }
    void evaluate(DTASection* section, DTATurning* turning, int nbVehicleTypes) override;

private:
    double cost = -1.0;
};
