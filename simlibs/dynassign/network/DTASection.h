#pragma once
// An arc of the assignment network standing for one model section, with the turnings leaving it.

#include "simlibs/dynassign/dynassign_export.h"

#include <QSet>

#include <memory>
#include <vector>

class DTATurning;
class GKGeoObject;
class GKProblemNet;
class GKSection;
class GKTurning;

class DYNASSIGN_EXPORT DTASection
{
public:
    /// 1 mesoscopic area of a hybrid run; any other value microscopic.
    using DTABehaviourModelType = int;

    DTASection(GKSection* section, const QSet<GKGeoObject*>& subNetworkObjects, GKProblemNet* subNetwork);
    DTASection(const DTASection&) = delete;
    DTASection& operator=(const DTASection&) = delete;
    ~DTASection();

    GKSection* getRelatedSection() const { return relatedSection; }
    unsigned int getId() const;
    const std::vector<DTATurning*>& getTurnings() const { return turnings; }
    /// Turnings that stand for a model turning (the exit turning is not counted).
    unsigned int getNumberTurns() const;
    DTATurning* getTurning(unsigned int i) const { return i < turnings.size() ? turnings[i] : nullptr; }
    DTATurning* getGKTurning(GKTurning* turning) const;
    DTATurning* obtenirCnxaSegonsDest(DTASection* next) const;
    signed char obtenirNumeroCnxaSegonsDest(DTASection* next) const;

    bool arcAllowsVehicleType(int vehicleType) const;
    bool hasReservedLanes(int vehicleType) const;
    bool hasReservedLanes() const { return reservedLanes; }
    /// Shares the capacity among the turnings; returns the value the network keeps as its maximum.
    double calculateCapacityAllCnxa() const;

    void closeSection(int vehicleType, int nbVehicleTypes, double from, double to);
    void openSection(int vehicleType);
    bool hasActiveClosingAction(int vehicleType, double time) const;
    float getTimeToFinishClosingAction(int vehicleType, double time, double cycle);

    int getInternId() const { return internId; }
    void setInternId(int value) { internId = value; }
    int getCompressedInternId() const { return compressedInternId; }
    void setCompressedInternId(int value) { compressedInternId = value; }
    unsigned int getTotalNumberLanes() const { return totalNumberLanes; }
    bool getIsEntrance() const { return isEntrance; }
    void setAsEntrance() { isEntrance = true; }
    bool getIsExit() const { return isExit; }
    void setAsExit() { isExit = true; }
    double length3D() const { return length; }
    /// m/s.
    double getSpeed() const { return speed; }
    double getCapacity() const { return capacity; }
    double getUserDefinedCost() const { return userDefinedCost; }
    double getUserDefinedCost2() const { return userDefinedCost2; }
    double getUserDefinedCost3() const { return userDefinedCost3; }
    double getAdditionalVolume() const { return 0.0; }
    bool allCentralLanesReserved() const { return centralLanesReserved; }
    void* getSimulatorSection() const { return simulatorSection; }
    void setSimulatorSection(void* value) { simulatorSection = value; }
    DTABehaviourModelType getBehaviourModel() const { return behaviourModel; }
    void setBehaviourModel(DTABehaviourModelType value) { behaviourModel = value; }

private:
    struct Closure
    {
        double from = 0.0;
        double to = 0.0;
        std::vector<bool> closedForType;
    };
    bool isClosedFor(int vehicleType, double time) const;

    GKSection* relatedSection = nullptr;
    std::vector<DTATurning*> turnings;
    int internId = -1;
    int compressedInternId = -1;
    unsigned int totalNumberLanes = 0;
    bool isEntrance = false;
    bool isExit = false;
    double length = 0.0;
    double speed = 0.0;
    double capacity = 0.0;
    double userDefinedCost = 0.0;
    double userDefinedCost2 = 0.0;
    double userDefinedCost3 = 0.0;
    bool centralLanesReserved = false;
    void* simulatorSection = nullptr;
    bool reservedLanes = false;
    DTABehaviourModelType behaviourModel = 0;
    std::unique_ptr<Closure> closure;
};
