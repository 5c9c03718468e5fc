#include "simlibs/dynassign/costs/DTATurningCost.h"

#include "kernel/demand/GKFunctionCost.h"
#include "simlibs/dynassign/network/DTATurning.h"

#include <algorithm>

namespace {

// Function categories of the cost-function language and the statistic measure each one reads.
const int measureOfCategory[8] = { 0x01, 0x02, 0x08, 0x04, 0x10, 0x20, 0x40, 0x80 };
const int pastCostCategory = 8;

} // namespace

int DTATurningCostGenericFunction::getMeasuresFlags()
{
    return 9;
}

bool DTATurningCostGenericFunction::usesPastCosts()
{
    return false;
}

double DTATurningCostFunctionVT::apply(DTASection* section, DTATurning* turning, int vehicleType)
{
    return function(section, turning, vehicleType);
}

double DTATurningCostFunctionNoVT::apply(DTASection* section, DTATurning* turning, int)
{
    return function(section, turning);
}

double DTATurningCostParsedFunction::apply(DTASection* section, DTATurning* turning, int vehicleType)
{
    return perVehicleType ? function->evaluateFunctionCostVT(section, turning, vehicleType)
                          : function->evaluateFunctionCost(section, turning);
}

int DTATurningCostParsedFunction::getMeasuresFlags()
{
    if (measuresFlags >= 0)
        return measuresFlags;
    measuresFlags = 0;
    if (!function)
        return measuresFlags;
    for (int category = 0; category < 8; ++category) {
        if (function->isUsingFunction(category))
            measuresFlags |= measureOfCategory[category];
    }
    return measuresFlags;
}

bool DTATurningCostParsedFunction::usesPastCosts()
{
    return function && function->isUsingFunction(pastCostCategory);
}

void DTATurningCostModelItem::setTurningCostFunctionVT(DTATurningCostFunctionVT::Function value)
{
    function = std::make_unique<DTATurningCostFunctionVT>(value);
}

void DTATurningCostModelItem::setTurningCostFunctionNoVT(DTATurningCostFunctionNoVT::Function value)
{
    function = std::make_unique<DTATurningCostFunctionNoVT>(value);
}

void DTATurningCostModelItem::setTurningCostParsedFunctionVT(GKFunctionCost* value)
{
    function = std::make_unique<DTATurningCostParsedFunctionVT>(value);
}

void DTATurningCostModelItem::setTurningCostParsedFunctionNoVT(GKFunctionCost* value)
{
    function = std::make_unique<DTATurningCostParsedFunctionNoVT>(value);
}

double DTATurningCost::applyFunction(DTASection* section, DTATurning* turning, int vehicleType) const
{
    if (!function || !function->isDefined())
        return 0.0;
    // Only a ban or a lane restriction yields −1; a function result below 0 is a cost of 0.
    return std::max(0.0, function->apply(section, turning, vehicleType));
}

double DTATurningCostVT::getCost(int vehicleType) const
{
    if (vehicleType < 0 || static_cast<size_t>(vehicleType) >= costs.size())
        return -1.0;
    return costs[static_cast<size_t>(vehicleType)];
}

void DTATurningCostVT::evaluate(DTASection* section, DTATurning* turning, int nbVehicleTypes)
{
    if (costs.empty())
        costs.assign(static_cast<size_t>(std::max(nbVehicleTypes, 0)), -1.0);
    for (int i = 0; i < static_cast<int>(costs.size()) && i < nbVehicleTypes; ++i)
        costs[static_cast<size_t>(i)]
            = turning->isVehicleAllowed(i, -1) ? applyFunction(section, turning, i) : -1.0;
}

void DTATurningCostNoVT::evaluate(DTASection* section, DTATurning* turning, int)
{
    cost = turning->isVehicleAllowed(0, -1) ? applyFunction(section, turning, 0) : -1.0;
}
