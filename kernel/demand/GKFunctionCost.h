#pragma once
// A user's cost function: its kind and the evaluations the network objects ask of it.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

class GKColumn;

class VRXKERNEL_EXPORT GKFunctionCost : public GKObject
{
public:
    /// The kind of function; stored as a 32-bit value.
    enum GKFunctionCostType : qint32 {
        eCost = 1,
        eCostVT = 2,
        eRouteChoice = 3,
        eMacroVDF = 4,
        eMacroTurnPenalty = 5
    };

    GKFunctionCost();
    ~GKFunctionCost() override;

    GKFunctionCostType getFunctionType() const { return functionType; }
    void setFunctionType(GKFunctionCostType value) { functionType = value; }

    /// The cost of entering the turning from the section.
    double evaluateFunctionCost(void* section, void* turning);
    /// A volume-delay value from LINKVOLUME, LINKLENGTH, LINKADDVOLUME, LINKNBLANES, LINKCAPACITY,
    /// LINKUSERDEFINEDCOST, LINKSPEED, LINKSECONDUSERDEFINEDCOST and LINKTHIRDUSERDEFINEDCOST, in that order.
    double evaluateFunctionMacro(double volume, double length, double addVolume, double lanes,
        double capacity, double userCost, double speed, double secondUserCost, double thirdUserCost);
    /// A turn-penalty value from the caller's value, the length in km, the additional volume, the three
    /// user-defined costs and the speed, in that order.
    double evaluateFunctionTurnPenalty(double volume, double length, double addVolume, double userCost,
        double secondUserCost, double thirdUserCost, double speed);

private:
    GKFunctionCostType functionType;
};

/// Editors offer only volume-delay functions.
extern "C" VRXKERNEL_EXPORT bool GKFunctionCostVDFFilterFunction(GKObject* object, GKColumn* column);
/// Editors offer only cost functions (with or without vehicle type).
extern "C" VRXKERNEL_EXPORT bool GKFunctionCostCostOrCostVehTypeFilterFunction(
    GKObject* object, GKColumn* column);
extern "C" VRXKERNEL_EXPORT GKObject* GKFunctionCostFactory(GKModel* model, GKType* type);
