#include "kernel/demand/GKFunctionCost.h"

#include "kernel/core/GKTypeDeclaration.h"

VRX_DECLARE_TYPE(GKFunctionCost)

GKFunctionCost::GKFunctionCost()
    : functionType(eMacroVDF)
{
}

GKFunctionCost::~GKFunctionCost() = default;

// Without an expression to evaluate every function answers 0.
double GKFunctionCost::evaluateFunctionCost(void*, void*)
{
    return 0.0;
}

double GKFunctionCost::evaluateFunctionMacro(
    double, double, double, double, double, double, double, double, double)
{
    return 0.0;
}

double GKFunctionCost::evaluateFunctionTurnPenalty(double, double, double, double, double, double, double)
{
    return 0.0;
}

bool GKFunctionCostVDFFilterFunction(GKObject* object, GKColumn*)
{
    const auto* function = dynamic_cast<GKFunctionCost*>(object);
    return function && function->getFunctionType() == GKFunctionCost::eMacroVDF;
}

bool GKFunctionCostCostOrCostVehTypeFilterFunction(GKObject* object, GKColumn*)
{
    const auto* function = dynamic_cast<GKFunctionCost*>(object);
    return function
        && (function->getFunctionType() == GKFunctionCost::eCost
            || function->getFunctionType() == GKFunctionCost::eCostVT);
}

GKObject* GKFunctionCostFactory(GKModel*, GKType*)
{
    return new GKFunctionCost();
}
