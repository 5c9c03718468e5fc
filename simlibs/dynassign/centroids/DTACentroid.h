#pragma once
// The assignment's view of one centroid: its connectors, the path trees towards it and the
// decisions of the vehicles bound to it.

#include "simlibs/dynassign/centroids/DTAHRContainer.h"
#include "simlibs/dynassign/centroids/DTAHSPTContainer.h"
#include "simlibs/dynassign/dynassign_export.h"
#include "simlibs/dynassign/network/DTANetworkSource.h"

#include <QString>

#include <vector>

class DTAHistoricalRoute;
class DTAManager;
class DTANetwork;
class DTAPath;
class DTARouteChoiceFunction;
class DTASPManager;
class DTASection;
class NSPForest;

struct DTACentroidConnection
{
    DTASection* section = nullptr;
    double percentage = 0.0;
};

class DYNASSIGN_EXPORT DTACentroid
{
public:
    enum DTARouteType {
        RouteTypeRouteChoice = 0,
        RouteTypeODRoute = 1,
        RouteTypePathAssignment = 2,
        RouteTypeIterative = 3
    };
    /// The inter-arrival kinds of the vehicles an origin sends.
    using DTAHeadwayType = int;

    DTACentroid(const DTACentroidSource& centroid, const DTANetwork& network);
    DTACentroid(const DTACentroid&) = delete;
    DTACentroid& operator=(const DTACentroid&) = delete;
    ~DTACentroid() = default;

    unsigned int getId() const { return id; }
    const QString& getName() const { return name; }
    int getInternIdDestination() const { return internIdDestination; }
    void setInternIdDestination(int value) { internIdDestination = value; }
    int getInternIdOrigin() const { return internIdOrigin; }
    void setInternIdOrigin(int value) { internIdOrigin = value; }
    unsigned int getNumEntranceSections() const
    {
        return static_cast<unsigned int>(entranceConnections.size());
    }
    unsigned int getNumExitSections() const { return static_cast<unsigned int>(exitConnections.size()); }
    DTASection* getEntranceSection(unsigned int i) const;
    DTASection* getExitSection(unsigned int i) const;
    double getPercentageEntranceSection(unsigned int i) const;
    double getPercentageExitSection(unsigned int i) const;
    int getEntranceConnector(const DTASection* section) const;
    int getExitConnector(const DTASection* section) const;
    bool hasExitSection(DTASection* section) const { return getExitConnector(section) >= 0; }
    bool getAsOrigConsider_percentage() const { return asOrigConsider_percentage; }
    bool getAsDestConsider_percentage() const { return asDestConsider_percentage; }
    bool getOnlyBestEntrance() const { return onlyBestEntrance; }
    DTAHeadwayType getHeadwayType() const { return headwayType; }
    void setHeadwayType(DTAHeadwayType value) { headwayType = value; }
    unsigned int getNbConnectorsConsiderAsOrig() const;
    unsigned int getNbConnectorsConsiderAsDest() const;
    static int getIndexPath(int i) { return i < 0 ? 0 : i; }
    std::vector<DTAPath*>* getListPathTree(int i);
    DTAPath* getFirstPath(DTARouteType type, unsigned int row, unsigned int connector);
    DTAPath* getLastPath(unsigned int slice, unsigned int connector);
    DTAHSPTContainer& getHistoricSPContainer() { return historicSPContainer; }
    // The O/D routes ending here.
    DTAPath* getHistoricalRoute(DTACentroid* origin, int routeId) const;
    void getHistoricalRoutes(DTACentroid* origin, std::vector<DTAHistoricalRoute*>& routes) const;
    bool hasHistoricalRoutesDefined(DTACentroid* origin) const;
    bool hasHistoricalRoutesDefined() const;
    const DTAHRContainer& getHistoricalRoutesContainer() const { return historicalRoutes; }
    DTARouteChoiceFunction* getFunction() const { return routeChoiceFunction; }
    bool isStoringTravelTime() const;
    bool isStoringExperimentedTravelTime() const;

    void init(int nbLists, bool enabled, bool storeTT, DTAManager* manager);
    void setFunction(DTARouteChoiceFunction* function, int nbVehicleTypes);
    void initSimulation();
    void setStoreTravelTime();
    void initHistoricSP(const NSPForest& forest, DTASPManager* spManager);
    void begin();
    void deletePaths();

    bool checkEnabledCalculationSP(bool flag);
    void deleteOldSPs();
    void updateCost(int row, bool* flags, DTASPManager* spManager);
    void addPath(int connector, DTAPath* path, bool perVehicleType, int nbSlots, bool* flags);
    bool isNewPathRequired(int connector, int interval);
    void startSlice(int iteration, int maxPaths, unsigned int slice, bool perVehicleType);
    void rgapCalculation(unsigned int interval, double& numerator, double& denominator, bool& computed);

    bool checkOriginPercentages() const;
    bool checkDestinationPercentages() const;
    void saveConnections(NSPForest& forest) const;

    // Decisions for the vehicles bound to this destination.
    void decideEntrancePathtoFollowAndEntranceArc(DTAManager* manager, DTACentroid* origin, int* originSeed,
        int* destinationSeed, int vehicleType, double time, bool afterWarmUp, bool* warned, DTAPath** path,
        DTASection** entrance, int* exitConnector, DTARouteType* routeType);
    bool isEnRouteVehicle(DTAManager* manager, int vehicleType, DTARouteType routeType, int* seed) const;
    DTAPath* decidePathtoFollow(
        DTACentroid* origin, double random, DTASection* section, int exitConnector, int vehicleType);
    bool DecideConectionsFrom_fromSection(
        DTASection* section, int* seed, int vehicleType, int* exitConnector, int position);
    bool checkPathFeasibleFromArctoCentroid(
        DTARouteType type, DTASection* section, int vehicleType, int position);
    bool checkPathFeasibleFromArctoCentroidUsingConector(
        DTARouteType type, DTASection* section, int vehicleType, int exitConnector, int position);
    bool GiveProportionsToPercentageandFromPercentage(DTARouteType type, DTACentroid* origin, int vehicleType,
        std::vector<std::vector<double>>& proportions);
    bool GiveProportionsToNoPercentageandFromPercentage(
        DTARouteType type, DTACentroid* origin, int vehicleType, std::vector<double>& proportions);
    bool GiveProportionsToPercentageandFromNoPercentage(
        DTARouteType type, DTACentroid* origin, int vehicleType, std::vector<double>& proportions);
    void GiveFeasibleConectors(DTARouteType type, DTACentroid* origin, int vehicleType,
        std::vector<std::vector<bool>>& feasible, int* pairs, double* originShare,
        std::vector<double>& exitShares);

private:
    struct FeasibleSet
    {
        std::vector<bool> flags;
        int count = 0;
        double share = 0.0;
    };
    static int percentageDraw(const std::vector<DTACentroidConnection>& table, const std::vector<bool>& flags,
        double total, double x);
    FeasibleSet GiveFeasibleDestinationConectorsFromaSection(
        DTARouteType type, DTASection* section, int vehicleType, int position);
    FeasibleSet GiveFeasibleOriginConectorToAnyDestinationConector(
        DTARouteType type, DTACentroid* origin, int vehicleType);
    FeasibleSet GiveFeasibleDestinationConectorsFromAnyOrigin(
        DTARouteType type, DTACentroid* origin, int vehicleType);
    bool DecideConectionsToandFrom(DTARouteType type, bool* warned, DTACentroid* origin, double xOrigin,
        double xDestination, int vehicleType, int* entrance, int* exit);
    DTAPath* decideHistoricalPathtoFollow(
        DTACentroid* origin, double random, int vehicleType, bool* useISPT, double time, bool afterWarmUp);
    DTAPath* decidePathtoFollowAndEntranceArc(
        DTACentroid* origin, double random, int exit, int vehicleType, DTASection** entrance);
    DTAPath* decideISPTPathtoFollowAndEntranceArc(
        DTACentroid* origin, int exit, int vehicleType, DTASection** entrance);
    DTAPath* firstFeasiblePath(
        DTARouteType type, unsigned int exit, DTASection* section, int vehicleType, int position);

    unsigned int id = 0;
    QString name;
    int internIdDestination = -1;
    int internIdOrigin = -1;
    DTAHRContainer historicalRoutes;
    std::vector<std::vector<DTAPath*>> pathTreeLists;
    DTAHSPTContainer historicSPContainer;
    bool calculationSPEnabled = true;
    bool storeTravelTime = true;
    DTARouteChoiceFunction* routeChoiceFunction = nullptr;
    bool historicalUsesISPT = false;
    std::vector<DTACentroidConnection> entranceConnections;
    std::vector<DTACentroidConnection> exitConnections;
    bool asOrigConsider_percentage = false;
    bool asDestConsider_percentage = false;
    bool onlyBestEntrance = false;
    DTAHeadwayType headwayType = 0;
};
