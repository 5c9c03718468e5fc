#include "simlibs/dynassign/network/DTASection.h"

#include "kernel/core/GKModel.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/dynassign/network/DTANetwork.h"
#include "simlibs/dynassign/network/DTATurning.h"

#include <QDebug>

#include <algorithm>

DTASection::DTASection(
    GKSection* section, const QSet<GKGeoObject*>& subNetworkObjects, GKProblemNet* subNetwork)
    : relatedSection(section)
{
    GKModel* model = section->getModel();
    if (GKColumn* column = model ? model->getColumn(QStringLiteral("GKSection::behaviourModel")) : nullptr)
        behaviourModel = section->getDataValueInt(column);
    length = section->length3D(0);
    centralLanesReserved = section->getLanePositions(false, false).isEmpty();
    speed = section->getSpeed() * 10.0 / 36.0;
    totalNumberLanes = static_cast<unsigned int>(section->getLanes().size());

    GKNode* end = section->getDestination();
    if (!end || !DTANetwork::isOn(subNetworkObjects, end, subNetwork)) {
        turnings.push_back(new DTATurning());
    } else {
        for (GKTurning* turning : end->getTurnings()) {
            if (turning->getOrigin() == section)
                turnings.push_back(new DTATurning(turning));
        }
    }
    for (const GKSectionLane& lane : section->getLanes())
        reservedLanes = reservedLanes || lane.isReserved();
    capacity = section->getAttractiveness();
    userDefinedCost = section->getDataValueDouble(GKSection::userDefinedCostAtt);
    userDefinedCost2 = section->getDataValueDouble(GKSection::userDefinedCost2Att);
    userDefinedCost3 = section->getDataValueDouble(GKSection::userDefinedCost3Att);
}

DTASection::~DTASection()
{
    for (DTATurning* turning : turnings)
        delete turning;
}

unsigned int DTASection::getId() const
{
    return relatedSection ? relatedSection->getId() : 0;
}

unsigned int DTASection::getNumberTurns() const
{
    return static_cast<unsigned int>(std::count_if(turnings.begin(), turnings.end(),
        [](const DTATurning* t) { return t->getRelatedTurning() != nullptr; }));
}

DTATurning* DTASection::getGKTurning(GKTurning* turning) const
{
    for (DTATurning* candidate : turnings) {
        if (candidate->getRelatedTurning() == turning)
            return candidate;
    }
    return nullptr;
}

DTATurning* DTASection::obtenirCnxaSegonsDest(DTASection* next) const
{
    const signed char index = obtenirNumeroCnxaSegonsDest(next);
    return index >= 0 ? turnings[static_cast<size_t>(index)] : nullptr;
}

signed char DTASection::obtenirNumeroCnxaSegonsDest(DTASection* next) const
{
    if (!next)
        return -1;
    for (size_t i = 0; i < turnings.size(); ++i) {
        if (turnings[i]->getDestination() == next)
            return static_cast<signed char>(i);
    }
    return -1;
}

bool DTASection::arcAllowsVehicleType(int vehicleType) const
{
    if (!reservedLanes)
        return true;
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    GKVehicle* vehicle = manager ? manager->getNetwork().getGKVehicle(vehicleType) : nullptr;
    if (!vehicle)
        return false;
    for (const GKSectionLane& lane : relatedSection->getLanes()) {
        if (lane.isFullLane() && lane.canUseVehicle(vehicle))
            return true;
    }
    return false;
}

bool DTASection::hasReservedLanes(int vehicleType) const
{
    if (!reservedLanes)
        return false;
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    return manager && manager->getNetwork().getGKVehicle(vehicleType);
}

double DTASection::calculateCapacityAllCnxa() const
{
    const double cap = relatedSection->getAttractiveness();
    if (turnings.empty())
        return cap;
    if (turnings.size() == 1) {
        turnings.front()->setCapacity(cap);
        return cap;
    }
    const QVector<GKSectionLane>& lanes = relatedSection->getLanes();
    std::vector<int> lanesUse(static_cast<size_t>(lanes.size()), 0);
    std::vector<double> laneWeight(static_cast<size_t>(lanes.size()), 0.0);
    double sum = 0.0;
    for (int l = 0; l < lanes.size(); ++l) {
        for (const DTATurning* turning : turnings) {
            const GKTurning* model = turning->getRelatedTurning();
            if (model && static_cast<unsigned int>(l) >= model->getOriginFromLane()
                && static_cast<unsigned int>(l) <= model->getOriginToLane())
                ++lanesUse[static_cast<size_t>(l)];
        }
        if (lanesUse[static_cast<size_t>(l)] > 0)
            laneWeight[static_cast<size_t>(l)] = lanes[l].isFullLane() ? 1.0 : 0.75;
        sum += laneWeight[static_cast<size_t>(l)];
    }
    if (sum <= 0.0)
        return cap;
    const double perLane = cap / sum;
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    const bool wholeLanes = manager && manager->getDescription().defaultLinkCostFunction == 51;
    double largest = 0.0;
    for (DTATurning* turning : turnings) {
        const GKTurning* model = turning->getRelatedTurning();
        // A turning whose lanes lie beyond the section keeps no capacity rather than reading past it.
        if (model && model->getOriginToLane() < static_cast<unsigned int>(lanes.size()))
            turning->calculateCapacity(perLane, lanesUse.data(), laneWeight.data(), wholeLanes);
        largest = std::max(largest, turning->getCapacity());
    }
    return largest;
}

void DTASection::closeSection(int vehicleType, int nbVehicleTypes, double from, double to)
{
    if (closure)
        qDebug("Warning: DTASection::closeSection is closing a section that already has a closing action.");
    else
        closure = std::make_unique<Closure>();
    closure->from = from;
    closure->to = to;
    closure->closedForType.clear();
    if (vehicleType >= 0) {
        closure->closedForType.assign(static_cast<size_t>(std::max(nbVehicleTypes, vehicleType + 1)), false);
        closure->closedForType[static_cast<size_t>(vehicleType)] = true;
    }
}

void DTASection::openSection(int vehicleType)
{
    if (vehicleType < 0) {
        closure.reset();
        return;
    }
    if (closure && static_cast<size_t>(vehicleType) < closure->closedForType.size())
        closure->closedForType[static_cast<size_t>(vehicleType)] = false;
}

bool DTASection::isClosedFor(int vehicleType, double time) const
{
    if (!closure || time < closure->from || time > closure->to)
        return false;
    if (vehicleType < 0 || closure->closedForType.empty())
        return true;
    return static_cast<size_t>(vehicleType) < closure->closedForType.size()
        && closure->closedForType[static_cast<size_t>(vehicleType)];
}

bool DTASection::hasActiveClosingAction(int vehicleType, double time) const
{
    return isClosedFor(vehicleType, time);
}

float DTASection::getTimeToFinishClosingAction(int vehicleType, double time, double cycle)
{
    if (!isClosedFor(vehicleType, time))
        return 0.0f;
    return static_cast<float>(static_cast<float>(closure->to - time) + std::min(time - closure->from, cycle));
}
