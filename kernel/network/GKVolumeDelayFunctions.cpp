#include "kernel/network/GKVolumeDelayFunctions.h"

#include "kernel/core/GKCatalogVisit.h"
#include "kernel/demand/GKFunctionCost.h"

GKFunctionCost* GKFirstVolumeDelayFunction(GKModel* model)
{
    return dynamic_cast<GKFunctionCost*>(
        GKFindObjectOfType(model, QStringLiteral("GKFunctionCost"), &GKIsVolumeDelayFunction));
}

bool GKIsVolumeDelayFunction(const GKObject* object)
{
    return GKFunctionCostVDFFilterFunction(const_cast<GKObject*>(object), nullptr);
}
