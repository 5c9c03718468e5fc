#include "simlibs/dynassign/network/DTATurning.h"

#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "simlibs/dynassign/costs/DTATurningCost.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/dynassign/network/DTASection.h"

#include <algorithm>

DTATurning::DTATurning(GKTurning* turning)
{
    setRelatedTurning(turning);
}

DTATurning::~DTATurning()
{
    delete initialCost;
    delete dynamicCost;
    delete kspInitialCost;
}

void DTATurning::setRelatedTurning(GKTurning* turning)
{
    relatedTurning = turning;
    length = turning ? turning->length3D(0) : 0.0;
    speed = turning ? turning->getSpeed() * 10.0 / 36.0 : 0.0;
}

unsigned int DTATurning::getId() const
{
    return relatedTurning ? relatedTurning->getId() : 0;
}

int DTATurning::getBehaviourModel() const
{
    return origin ? origin->getBehaviourModel() : 0;
}

void DTATurning::calculateCapacity(
    double perLaneCapacity, const int* lanesUse, const double* laneWeight, bool perLaneWhole)
{
    capacity = 0.0;
    if (!relatedTurning)
        return;
    for (unsigned int lane = relatedTurning->getOriginFromLane(); lane <= relatedTurning->getOriginToLane();
         ++lane) {
        if (lanesUse[lane] <= 0)
            continue;
        capacity += perLaneWhole ? perLaneCapacity * laneWeight[lane]
                                 : perLaneCapacity / lanesUse[lane] * laneWeight[lane];
    }
}

void DTATurning::addBannedVehicle(int vehicleKey, int destinationKey)
{
    bannedVehicles[vehicleKey].push_back(destinationKey);
}

void DTATurning::removeBannedVehicle(int vehicleKey, int destinationKey)
{
    auto found = bannedVehicles.find(vehicleKey);
    if (found == bannedVehicles.end())
        return;
    auto& list = found->second;
    auto element = std::find(list.begin(), list.end(), destinationKey);
    if (element != list.end())
        list.erase(element);
    if (list.empty())
        bannedVehicles.erase(found);
}

bool DTATurning::isVehicleAllowed(int vehicleKey, int destinationKey) const
{
    auto found = bannedVehicles.find(vehicleKey);
    if (found != bannedVehicles.end()) {
        const auto& list = found->second;
        if (std::find(list.begin(), list.end(), destinationKey) != list.end()
            || std::find(list.begin(), list.end(), -1) != list.end())
            return false;
    }
    if (bannedVehicles.count(0))
        return false;
    if (!relatedTurning)
        return true;
    GKSection* target = relatedTurning->getDestination();
    if (!target)
        return false;
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    GKVehicle* vehicle = manager ? manager->getNetwork().getGKVehicle(vehicleKey) : nullptr;
    for (const GKSectionLane& lane : target->getLanes()) {
        if (lane.canUseVehicle(vehicle))
            return true;
    }
    return false;
}

void DTATurning::setInitialCost(DTATurningCost* cost)
{
    if (initialCost != cost)
        delete initialCost;
    initialCost = cost;
}

void DTATurning::setDynamicCost(DTATurningCost* cost)
{
    if (dynamicCost != cost)
        delete dynamicCost;
    dynamicCost = cost;
}

void DTATurning::setKSPInitialCost(DTATurningCost* cost)
{
    if (kspInitialCost != cost)
        delete kspInitialCost;
    kspInitialCost = cost;
}
