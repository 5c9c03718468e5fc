#pragma once
// The assignment network of one run: sections, turnings, centroids, vehicle types, demand and volumes.

#include "simlibs/dynassign/dynassign_export.h"
#include "simlibs/dynassign/network/DTANetworkSource.h"

#include <QSet>

#include <map>
#include <vector>

class DTACentroid;
class DTAPathStaManager;
class DTASection;
class DTATrafficDemand;
class DTATurning;
class DTAVehicleType;
class GKGeoObject;
class GKLog;
class GKModel;
class GKProblemNet;
class GKVehicle;
class GKVehicleClass;

/// Volumes of one section in the current and the previous loading iteration.
class DYNASSIGN_EXPORT DTASectionVolume
{
public:
    double getCurrentVolume() const { return currentVolume; }
    void setCurrentVolume(double value) { currentVolume = value; }
    void addCurrentVolume(double value) { currentVolume += value; }
    double getPreviousVolume() const { return previousVolume; }
    void setPreviousVolume(double value) { previousVolume = value; }
    void reset() { currentVolume = previousVolume = 0.0; }
    void setVolumeIter(int n);

private:
    double currentVolume = 0.0;
    double previousVolume = 0.0;
};

class DYNASSIGN_EXPORT DTANetwork
{
public:
    DTANetwork() = default;
    DTANetwork(const DTANetwork&) = delete;
    DTANetwork& operator=(const DTANetwork&) = delete;
    ~DTANetwork();

    void build(const DTANetworkSource& source);
    void clear();
    bool checkModel(GKLog& log) const;
    void clearCentroidsStats(DTAPathStaManager* manager);

    GKModel* getModel() const { return model; }
    DTASection* getSection(unsigned int id) const;
    DTACentroid* getCentroid(unsigned int id) const;
    DTACentroid* getOriginCentroid(unsigned int id) const;
    DTACentroid* getDestCentroid(unsigned int id) const;
    DTACentroid* getOriginCentroidIndex(unsigned int i) const;
    DTACentroid* getDestinationCentroidIndex(unsigned int i) const;
    DTAVehicleType* getDTAVehicle(int pos) const;
    GKVehicle* getGKVehicle(int pos) const;
    int getVehiclePosById(unsigned int id) const;
    int getVehiclePos(const GKVehicle* vehicle) const;

    const std::map<unsigned int, DTACentroid*>& getDestinationCentroids() const
    {
        return destinationCentroids;
    }
    const std::map<unsigned int, DTACentroid*>& getOriginCentroids() const { return originCentroids; }
    const std::map<unsigned int, DTACentroid*>& getCentroids() const { return centroids; }
    const std::map<unsigned int, DTATurning*>& getTurnings() const { return turnings; }
    const std::map<unsigned int, DTASection*>& getSections() const { return sections; }
    const std::map<unsigned int, DTASection*>& getExitSections() const { return exitSections; }
    unsigned int getNbTurnings() const { return nbTurnings; }
    const std::vector<DTAVehicleType*>& getVehicles() const { return vehicles; }
    DTATrafficDemand* getDemand() const { return demand; }
    double getMaxCapacityTurns() const { return maxCapacityTurns; }
    double getMaxCapacitySections() const { return maxCapacitySections; }
    bool hasReservedLanes() const { return reservedLanes; }
    const std::map<unsigned int, GKVehicleClass*>& getUsedClassesInReservedLanes() const
    {
        return usedClassesInReservedLanes;
    }

    void addVolume(DTASection* section, double volume);
    double getVolume(DTASection* section) const;
    void clearVolumes() { volumes.clear(); }
    void startIteration();
    void setVolumeIter(int n);
    void resetAllVolumes();

    double getUnitsInMeters(double x) const;
    void addError(const QString& text) const;
    static bool isOn(const QSet<GKGeoObject*>& objects, GKGeoObject* object, GKProblemNet* subNetwork);

    // Default turning costs and their building blocks (seconds).
    static double initialDefaultTurningCost(DTASection* section, DTATurning* turning);
    static double initialDefaultTurningCostVT(DTASection* section, DTATurning* turning, int type);
    static double dynamicDefaultTurningCost(DTASection* section, DTATurning* turning);
    static double dynamicDefaultTurningCostVT(DTASection* section, DTATurning* turning, int type);
    static double vdfDefaultTurningCost(DTASection* section, DTATurning* turning);
    static double vdfDefaultTurningCostVT(DTASection* section, DTATurning* turning, int type);
    static double calculationTurningCost(double travelTime, DTASection* section, DTATurning* turning);
    static double getFreeFlowTravelTimeS(DTASection* section, int vehicleType);
    static double getFreeFlowTravelTimeT(DTASection* section, DTATurning* turning, int vehicleType);

    // Value functions of the cost-function language.
    static double getMaxSectCapacity();
    static double getMaxTurnCapacity();
    static double getNextRandom(void*);
    static double getVolumeLink(void* section);
    static double getSectionLength(void* section);
    static double getSectionCapacity(void* section);
    static double getTurnLength(void* section, void* turning);
    static double getTurnCapacity(void* section, void* turning);
    static double getSectionLengthKm(void* section);
    static double getMaxSectionSpeedinKmH(void* section);
    static double getMaxSectionSpeed(void* section);
    static double getSectionSlope(void* section);
    static double getSectionUserDefinedCost(void* section);
    static double getSection2UserDefinedCost(void* section);
    static double getSection3UserDefinedCost(void* section);
    static double getSectionadditionalVolumeAtt(void* section);
    static double getSectionNbLanes(void* section);
    static double getTurnMaxSpeed(void* section, void* turning);
    static double getVehTypeMaxSpeed(int vehicleType);
    static double getVehTypeLength(int vehicleType);
    static double getVehTypeWidth(int vehicleType);
    static double getVehTypeMaxAccel(int vehicleType);
    static double getVehTypeDecel(int vehicleType);
    static double getVehTypeMaxDecel(int vehicleType);
    static double getVehTypeSpeedAc(int vehicleType);
    static double getVehTypeGiveWayTime(int vehicleType);
    static double getVehTypeGuidanceAc(int vehicleType);
    static double checkVehType(int vehicleType, const char* name);
    // The current default costs, read from the manager's latest statistics.
    static double currentDefaultTurningcost(DTASection* section, DTATurning* turning);
    static double currentDefaultTurningcostVT(DTASection* section, DTATurning* turning, int type);

private:
    void buildTrafficDemand(const DTANetworkSource& source, const QVector<GKVehicle*>& usedVehicles);

    GKModel* model = nullptr;
    std::map<unsigned int, DTACentroid*> destinationCentroids;
    std::map<unsigned int, DTACentroid*> originCentroids;
    std::map<unsigned int, DTATurning*> turnings;
    std::vector<DTACentroid*> originCentroidsByIndex;
    std::vector<DTACentroid*> destinationCentroidsByIndex;
    std::map<unsigned int, DTACentroid*> centroids;
    std::map<unsigned int, DTASection*> sections;
    std::map<unsigned int, DTASection*> exitSections;
    unsigned int nbTurnings = 0;
    std::vector<DTAVehicleType*> vehicles;
    DTATrafficDemand* demand = nullptr;
    double maxCapacityTurns = 0.0;
    double maxCapacitySections = 0.0;
    bool reservedLanes = false;
    std::map<unsigned int, GKVehicleClass*> usedClassesInReservedLanes;
    std::map<DTASection*, DTASectionVolume> volumes;
};
