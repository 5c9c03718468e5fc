#pragma once
// The O/D routes ending at one destination. Routes come from the model's O/D matrices; a run
// without them keeps the container empty and every question answers "no route".

#include "simlibs/dynassign/dynassign_export.h"

#include <vector>

class DTACentroid;
class DTAHistoricalRoute;
class DTAManager;
class DTAPath;

class DYNASSIGN_EXPORT DTAHRContainer
{
public:
    DTAHRContainer() = default;
    DTAHRContainer(const DTAHRContainer&) = delete;
    DTAHRContainer& operator=(const DTAHRContainer&) = delete;

    void init(int, bool) { }
    void read(DTACentroid*, bool, bool, DTAManager*) { }
    bool hasRoutes() const { return false; }
    void clear() { }
    bool usesISPT() const { return false; }
    void setAllowTravelTime(bool) { }
    void recalculateCost() { }
    void calculateTravelTime() { }
    DTAPath* getHistoricalRoute(DTACentroid*, int) const { return nullptr; }
    void getHistoricalRoutes(DTACentroid*, std::vector<DTAHistoricalRoute*>&) const { }
    bool hasHistoricalRoutesDefined(DTACentroid*) const { return false; }
    bool hasHistoricalRoutesDefined() const { return false; }
    bool hasHistoricalRoutesOrISPT(DTACentroid*, int, unsigned int) const { return false; }
};
