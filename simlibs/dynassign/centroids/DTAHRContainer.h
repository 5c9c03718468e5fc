#pragma once
// The O/D routes ending at one destination, per origin. Routes come from the model's O/D matrices; a run
// without them keeps the container empty and every question answers "no route".

#include "simlibs/dynassign/dynassign_export.h"

#include <map>
#include <vector>

class DTACentroid;
class DTAHistoricalRoute;
class DTAHRODPair;
class DTAManager;
class DTAPath;
class NSPForest;

class DYNASSIGN_EXPORT DTAHRContainer
{
public:
    DTAHRContainer() = default;
    DTAHRContainer(const DTAHRContainer&) = delete;
    DTAHRContainer& operator=(const DTAHRContainer&) = delete;
    ~DTAHRContainer();

    /// Sets both and empties the pairs.
    void init(int nbVehicleTypes, bool perVehicleType);
    void read(DTACentroid* destination, bool allowTravelTime, bool allowStatistics, DTAManager* manager);
    bool hasRoutes() const { return !pairs.empty(); }
    void clear();
    bool usesISPT() const;
    void setAllowTravelTime(bool value);
    void recalculateCost() { }
    void calculateTravelTime();
    /// 0 with no route chosen when the origin has no pair.
    int choiceHistoricaRoute(
        DTACentroid* origin, int vehiclePosition, unsigned int item, double draw, DTAPath** chosen) const;
    DTAPath* getHistoricalRoute(DTACentroid* origin, int routeId) const;
    void getHistoricalRoutes(DTACentroid* origin, std::vector<DTAHistoricalRoute*>& out) const;
    bool hasHistoricalRoutesDefined(DTACentroid* origin) const;
    bool hasHistoricalRoutesDefined() const;
    bool hasAnyHistoricalRouteOrISPT() const { return !pairs.empty(); }
    bool hasHistoricalRoutesOrISPT(DTACentroid* origin, int vehiclePosition, unsigned int item) const;
    /// out[k − 1] = the share of vehicle type k left to the initial trees; untouched without a pair.
    void getPercentageUseICSPT(DTACentroid* origin, double* out, int n) const;
    void savePathStats(DTACentroid* destination, NSPForest* forest, bool perVehicleType) const;
    const DTAHRODPair* getPair(DTACentroid* origin) const;

private:
    int nbVehicleTypes = 0;
    bool perVehicleType = true;
    std::map<DTACentroid*, DTAHRODPair*> pairs;
};
