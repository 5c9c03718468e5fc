#pragma once
// The assignment's copy of one demand vehicle type: mean attributes and route-family shares.

#include "simlibs/dynassign/dynassign_export.h"

class DTAPath;
class DTASection;
class GKVehicle;

class DYNASSIGN_EXPORT DTAVehicleType
{
public:
    DTAVehicleType() = default;
    DTAVehicleType(GKVehicle* vehicle, double odRoutes, double pathAssignmentResults,
        double enRouteForRouteChoicePaths, double enRouteForODRoutes, double enRouteForPathAssignmentResults);

    /// Two types are the same when they stand for the same model vehicle.
    bool operator==(const DTAVehicleType& other) const { return relatedVehicle == other.relatedVehicle; }

    bool canUsePath(DTAPath* path, DTASection* section) const;

    int getModalId() const { return modalId; }
    void setModalId(int value) { modalId = value; }
    double getMaxSpeedMean() const { return maxSpeedMean; }
    double getSpeedAcceptanceMean() const { return speedAcceptanceMean; }
    double getLengthMean() const { return lengthMean; }
    double getWidthMean() const { return widthMean; }
    double getMaxAccelMean() const { return maxAccelMean; }
    double getNormalDecelMean() const { return normalDecelMean; }
    double getMaxDecelMean() const { return maxDecelMean; }
    double getGiveWayMean() const { return giveWayMean; }
    double getGuidanceMean() const { return guidanceMean; }
    GKVehicle* getRelatedVehicle() const { return relatedVehicle; }

    double odRoutesFraction = 0.0;
    double pathAssignmentResultsFraction = 0.0;
    double enRouteForRouteChoicePathsFraction = 0.0;
    double enRouteForODRoutesFraction = 0.0;
    double enRouteForPathAssignmentResultsFraction = 0.0;

private:
    int modalId = 0;
    double maxSpeedMean = 0.0;
    double speedAcceptanceMean = 0.0;
    double lengthMean = 0.0;
    double widthMean = 0.0;
    double maxAccelMean = 0.0;
    double normalDecelMean = 0.0;
    double maxDecelMean = 0.0;
    double giveWayMean = 0.0;
    double guidanceMean = 0.0;
    GKVehicle* relatedVehicle = nullptr;
};
