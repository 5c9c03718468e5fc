#include "simlibs/dynassign/network/DTAVehicleType.h"

#include "kernel/demand/GKVehicle.h"
#include "simlibs/dynassign/network/DTASection.h"

DTAVehicleType::DTAVehicleType(GKVehicle* vehicle, double odRoutes, double pathAssignmentResults,
    double enRouteForRouteChoicePaths, double enRouteForODRoutes, double enRouteForPathAssignmentResults)
    : odRoutesFraction(odRoutes)
    , pathAssignmentResultsFraction(pathAssignmentResults)
    , enRouteForRouteChoicePathsFraction(enRouteForRouteChoicePaths)
    , enRouteForODRoutesFraction(enRouteForODRoutes)
    , enRouteForPathAssignmentResultsFraction(enRouteForPathAssignmentResults)
    , relatedVehicle(vehicle)
{
    if (!vehicle)
        return;
    // 1/3.6 as the single-precision constant the stored speeds were always converted with.
    maxSpeedMean = vehicle->getDataValueDouble(GKVehicle::maxSpeedMean) * 0.2777777910232544;
    speedAcceptanceMean = vehicle->getDataValueDouble(GKVehicle::speedAcceptanceMean);
    lengthMean = vehicle->getDataValueDouble(GKVehicle::lengthMean);
    widthMean = vehicle->getDataValueDouble(GKVehicle::widthMean);
    maxAccelMean = vehicle->getDataValueDouble(GKVehicle::maxAccelMean);
    normalDecelMean = vehicle->getDataValueDouble(GKVehicle::normalDecelMean);
    maxDecelMean = vehicle->getDataValueDouble(GKVehicle::maxDecelMean);
    giveWayMean = vehicle->getDataValueDouble(GKVehicle::giveWayMean);
    guidanceMean = vehicle->getDataValueDouble(GKVehicle::guidanceMean);
}

bool DTAVehicleType::canUsePath(DTAPath*, DTASection* section) const
{
    return section && section->arcAllowsVehicleType(modalId);
}
