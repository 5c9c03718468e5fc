#pragma once
// The O/D routes of the model's matrices as paths vehicles follow: one route turned into DTA sections and
// turnings with its percentages per vehicle type and demand item, and the routes of one origin towards one
// destination.

#include "simlibs/dynassign/dynassign_export.h"
#include "simlibs/dynassign/paths/DTAPath.h"

#include <QMap>

#include <map>
#include <vector>

class DTAManager;
class GKODRoute;
class GKVehicle;

class DYNASSIGN_EXPORT DTAHistoricalRoute : public DTAPath
{
public:
    DTAHistoricalRoute(DTAManager* manager, const GKODRoute* route, bool allowTravelTime,
        bool allowStatistics, bool perVehicleType,
        const QMap<GKVehicle*, unsigned int>& demandItemsPerVehicle);
    DTAHistoricalRoute(const DTAHistoricalRoute&) = delete;
    DTAHistoricalRoute& operator=(const DTAHistoricalRoute&) = delete;
    ~DTAHistoricalRoute() override;

    DTASection* getNSection(int i) const;
    DTASection* getEntranceSection() const { return getNSection(0); }
    DTASection* getExitSection() const;
    /// The first position at or after from holding the section; −1 when none.
    int getSectionIndex(const DTASection* section, int from) const;
    void calculateTravelTime();
    bool isCorrect() const { return correct; }
    int getRealVehTypeStored() const;
    double getPercentage(int vehiclePosition, unsigned int item) const;
    void setPercentage(unsigned int item, double value, int vehiclePosition);
    const GKODRoute* getRelatedRoute() const { return route; }
    const std::vector<DTASection*>& getSections() const { return sections; }

    int getNextIndexCnxa(int type, DTASection* section, int position) override;
    DTASection* getNextSectionPointer(int type, DTASection* section, int position) override;
    void setAllowTravelTime(bool value) override;
    bool isHistoricalRoute() const override { return true; }
    bool isCostAvailable() const override { return true; }
    DTASection* getBestEntanceSection(int type, DTACentroid* origin) override;
    bool checkCentroidDestinationReached(int type, DTASection* section) override;
    bool checkVehicleFeasiblePath(int type, DTASection* section, int position) override;
    DTATurning* getNextCnxaPointer(int type, DTASection* section, int position) override;
    double getCostFromSection(int type, DTASection* section, int position, int table) override;
    double getRealDistanceFromSection(int type, DTASection* section, int position) override;
    double getTravelTimeFromSection(int type, DTASection* section, int position, int table) override;
    int getNextSectionId(int type, DTASection* section, int position) override;
    /// Routes are not copied.
    DTAPath* copy() override { return nullptr; }
    void initStats(unsigned int nbOrigins) override;
    void initOriginCentroidStats(
        DTACentroid* origin, unsigned int intervals, unsigned int slotCount) override;
    bool hasOriginPathStats(unsigned int originIndex) const override;
    void savePath(NSPPath* path, int type, bool withStatistics) override;
    void collectExitVehicleStats(unsigned int originIndex, unsigned int entrance, int entryInterval,
        int exitInterval, int slot, double travelTime) override;
    void collectEntranceVehicleStats(
        unsigned int originIndex, unsigned int entrance, int interval, int slot) override;
    void clearStats(int nbOrigins, int intervals) override;

private:
    void makeTravelTimes();
    int slotCount() const;

    const GKODRoute* route = nullptr;
    std::vector<DTASection*> sections;
    std::vector<DTATurning*> turnings;
    std::vector<std::vector<double>> percentages;
    /// Seconds to the end of the route, one row per section and one value per slot; empty while not allowed.
    std::vector<std::vector<float>> travelTimes;
    bool perVehicleType = false;
    int nbVehicleTypes = 0;
    bool correct = true;
    unsigned int statsIntervals = 0;
};

/// The routes of one origin towards one destination and the share left to the initial trees.
class DYNASSIGN_EXPORT DTAHRODPair
{
public:
    DTAHRODPair() = default;
    DTAHRODPair(const DTAHRODPair&) = delete;
    DTAHRODPair& operator=(const DTAHRODPair&) = delete;
    ~DTAHRODPair();

    /// With a route: its percentage for the vehicle and item; without one: the share left to the trees.
    void add(const GKODRoute* route, GKVehicle* vehicle, double probability, unsigned int demandItem,
        bool perVehicleType, int nbVehicleTypes, bool allowTravelTime, bool allowStatistics,
        DTAManager* manager, const QMap<GKVehicle*, unsigned int>& demandItemsPerVehicle);
    DTAHistoricalRoute* getHistoricalRoute(int routeId) const;
    const std::map<unsigned int, DTAHistoricalRoute*>& getRoutes() const { return routes; }
    void getHistoricalRoutes(std::vector<DTAHistoricalRoute*>& out) const;
    bool hasHistoricalRoutesDefined() const { return !routes.empty(); }
    bool hasHistoricalRoutesOrISPT(int vehiclePosition, unsigned int item) const;
    bool usesISPT() const;
    /// The share of vehicle type k, counted from 1; 0 outside the shares.
    double getProbUseICSPT(int k) const;
    /// 0 with a route or with the trees chosen (none), −1 when the draw falls beyond every share.
    int choiceHistoricaRoute(int vehiclePosition, unsigned int item, double draw, DTAPath** chosen) const;
    void setAllowTravelTime(bool value);
    void calculateTravelTime();
    void recalculateCost() { }

private:
    std::map<unsigned int, DTAHistoricalRoute*> routes;
    std::vector<double> ispt;
};
