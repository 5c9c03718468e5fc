#pragma once
// An arc of the assignment network from one section to the next, or a section's exit turning.

#include "simlibs/dynassign/dynassign_export.h"

#include <map>
#include <vector>

class DTASection;
class DTATurningCost;
class GKTurning;

class DYNASSIGN_EXPORT DTATurning
{
public:
    /// An exit turning: no model turning, no destination.
    DTATurning() = default;
    explicit DTATurning(GKTurning* turning);
    DTATurning(const DTATurning&) = delete;
    DTATurning& operator=(const DTATurning&) = delete;
    ~DTATurning();

    GKTurning* getRelatedTurning() const { return relatedTurning; }
    void setRelatedTurning(GKTurning* turning);
    unsigned int getId() const;
    DTASection* getOrigin() const { return origin; }
    void setOrigin(DTASection* value) { origin = value; }
    DTASection* getDestination() const { return destination; }
    void setDestination(DTASection* value) { destination = value; }
    double getCapacity() const { return capacity; }
    void setCapacity(double value) { capacity = value; }
    double length3D() const { return length; }
    /// m/s.
    double getSpeed() const { return speed; }
    int getBehaviourModel() const;

    void calculateCapacity(
        double perLaneCapacity, const int* lanesUse, const double* laneWeight, bool perLaneWhole);

    void addBannedVehicle(int vehicleKey, int destinationKey);
    void removeBannedVehicle(int vehicleKey, int destinationKey);
    /// Destination key −1 in a ban means every destination; a ban under vehicle key 0 bans every type.
    bool isVehicleAllowed(int vehicleKey, int destinationKey) const;

    DTATurningCost* getInitialCost() const { return initialCost; }
    void setInitialCost(DTATurningCost* cost);
    DTATurningCost* getDynamicCost() const { return dynamicCost; }
    void setDynamicCost(DTATurningCost* cost);
    DTATurningCost* getKSPInitialCost() const { return kspInitialCost; }
    void setKSPInitialCost(DTATurningCost* cost);
    DTATurningCost* getConsideredCost() const { return consideredCost; }
    DTATurningCost*& getRefConsideredCost() { return consideredCost; }
    void setConsideredCost(DTATurningCost* cost) { consideredCost = cost; }
    void* getSimulatorTurning() const { return simulatorTurning; }
    void setSimulatorTurning(void* value) { simulatorTurning = value; }

private:
    GKTurning* relatedTurning = nullptr;
    DTASection* origin = nullptr;
    DTASection* destination = nullptr;
    double capacity = 0.0;
    double length = 0.0;
    double speed = 0.0;
    std::map<int, std::vector<int>> bannedVehicles;
    DTATurningCost* initialCost = nullptr;
    DTATurningCost* dynamicCost = nullptr;
    DTATurningCost* kspInitialCost = nullptr;
    DTATurningCost* consideredCost = nullptr;
    void* simulatorTurning = nullptr;
};
