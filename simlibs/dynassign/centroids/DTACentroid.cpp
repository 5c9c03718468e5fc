#include "simlibs/dynassign/centroids/DTACentroid.h"

#include "pathforest/NSPForest.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/dynassign/network/DTANetwork.h"
#include "simlibs/dynassign/network/DTASection.h"
#include "simlibs/dynassign/paths/DTAPathTree.h"
#include "simlibs/dynassign/routechoice/DTARouteChoiceFunction.h"
#include "simlibs/dynassign/shortestpath/DTAHeapTypes.h"
#include "simlibs/dynassign/shortestpath/DTASPManager.h"

#include <QDebug>

#include <algorithm>

namespace {

void sumIn(const std::vector<DTACentroidConnection>& table, double& sum)
{
    sum = 0.0;
    for (const DTACentroidConnection& connection : table)
        sum += connection.percentage;
}

bool percentagesComplete(const std::vector<DTACentroidConnection>& table)
{
    double sum = 0.0;
    sumIn(table, sum);
    return sum > 99.999 && sum < 100.001;
}

} // namespace

DTACentroid::DTACentroid(const DTACentroidSource& centroid, const DTANetwork& network)
    : id(centroid.id)
    , name(centroid.name)
{
    switch (centroid.considerPercentages) {
    case 0:
        onlyBestEntrance = centroid.useBestEntrance;
        break;
    case 1:
        asOrigConsider_percentage = true;
        break;
    case 2:
        asDestConsider_percentage = true;
        onlyBestEntrance = centroid.useBestEntrance;
        break;
    default:
        asOrigConsider_percentage = asDestConsider_percentage = true;
        break;
    }
    for (const auto& connection : centroid.entrances) {
        if (DTASection* section = network.getSection(connection.first))
            entranceConnections.push_back({ section, connection.second });
    }
    for (const auto& connection : centroid.exits) {
        if (DTASection* section = network.getSection(connection.first))
            exitConnections.push_back({ section, connection.second });
    }
}

DTASection* DTACentroid::getEntranceSection(unsigned int i) const
{
    return i < entranceConnections.size() ? entranceConnections[i].section : nullptr;
}

DTASection* DTACentroid::getExitSection(unsigned int i) const
{
    return i < exitConnections.size() ? exitConnections[i].section : nullptr;
}

double DTACentroid::getPercentageEntranceSection(unsigned int i) const
{
    return i < entranceConnections.size() ? entranceConnections[i].percentage : 0.0;
}

double DTACentroid::getPercentageExitSection(unsigned int i) const
{
    return i < exitConnections.size() ? exitConnections[i].percentage : 0.0;
}

int DTACentroid::getEntranceConnector(const DTASection* section) const
{
    for (size_t i = 0; i < entranceConnections.size(); ++i) {
        if (entranceConnections[i].section == section)
            return static_cast<int>(i);
    }
    return -1;
}

int DTACentroid::getExitConnector(const DTASection* section) const
{
    for (size_t i = 0; i < exitConnections.size(); ++i) {
        if (exitConnections[i].section == section)
            return static_cast<int>(i);
    }
    return -1;
}

unsigned int DTACentroid::getNbConnectorsConsiderAsOrig() const
{
    return asOrigConsider_percentage ? getNumEntranceSections() : 1;
}

unsigned int DTACentroid::getNbConnectorsConsiderAsDest() const
{
    return asDestConsider_percentage ? getNumExitSections() : 1;
}

std::vector<DTAPath*>* DTACentroid::getListPathTree(int i)
{
    const size_t index = static_cast<size_t>(getIndexPath(i));
    return index < pathTreeLists.size() ? &pathTreeLists[index] : nullptr;
}

DTAPath* DTACentroid::getFirstPath(DTARouteType type, unsigned int row, unsigned int connector)
{
    if (type == RouteTypeIterative)
        return historicSPContainer.getFirstPath(row, connector);
    if (type == RouteTypePathAssignment)
        return historicSPContainer.getHistoricalFirstPath(row, connector);
    if (connector >= pathTreeLists.size())
        return nullptr;
    if (pathTreeLists[connector].empty()) {
        qDebug("DTACentroid::getFirstPath empty path");
        return nullptr;
    }
    return pathTreeLists[connector].front();
}

DTAPath* DTACentroid::getLastPath(unsigned int slice, unsigned int connector)
{
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    if (manager && manager->getIsIterativeProcess())
        return historicSPContainer.getLastPath(slice, connector);
    if (connector >= pathTreeLists.size())
        return nullptr;
    if (pathTreeLists[connector].empty()) {
        qDebug("DTACentroid::getLastPath empty path");
        return nullptr;
    }
    return pathTreeLists[connector].back();
}

DTAPath* DTACentroid::getHistoricalRoute(DTACentroid* origin, int routeId) const
{
    return historicalRoutes.getHistoricalRoute(origin, routeId);
}

void DTACentroid::getHistoricalRoutes(DTACentroid* origin, std::vector<DTAHistoricalRoute*>& routes) const
{
    historicalRoutes.getHistoricalRoutes(origin, routes);
}

bool DTACentroid::hasHistoricalRoutesDefined(DTACentroid* origin) const
{
    return historicalRoutes.hasHistoricalRoutesDefined(origin);
}

bool DTACentroid::hasHistoricalRoutesDefined() const
{
    return historicalRoutes.hasHistoricalRoutesDefined();
}

bool DTACentroid::isStoringTravelTime() const
{
    return storeTravelTime || (routeChoiceFunction && routeChoiceFunction->isAllowedTraveTime());
}

bool DTACentroid::isStoringExperimentedTravelTime() const
{
    return routeChoiceFunction && routeChoiceFunction->isAllowedEstad();
}

void DTACentroid::init(int nbLists, bool enabled, bool storeTT, DTAManager* manager)
{
    storeTravelTime = storeTT;
    calculationSPEnabled = enabled;
    const int nbVehicleTypes = static_cast<int>(manager->getNetwork().getVehicles().size());
    if (manager->getIsIterativeProcess()) {
        historicSPContainer.initStructureAssignment(manager->getNetwork().getDemand(), this,
            manager->getNbIntervalsRC(), nbLists, manager->getIsCostPerVehicleType(), nbVehicleTypes);
        return;
    }
    pathTreeLists.resize(static_cast<size_t>(std::max(nbLists, 0)));
    historicalRoutes.init(nbVehicleTypes, manager->getIsCostPerVehicleType());
    historicalRoutes.read(this, storeTravelTime, isStoringExperimentedTravelTime(), manager);
    if (!historicalRoutes.hasRoutes())
        historicalRoutes.clear();
}

void DTACentroid::setFunction(DTARouteChoiceFunction* function, int nbVehicleTypes)
{
    routeChoiceFunction = function;
    calculationSPEnabled = !function->isFixed();
    for (auto& list : pathTreeLists) {
        for (DTAPath* path : list) {
            if (historicalUsesISPT)
                path->setNewReference(true);
            auto* tree = dynamic_cast<DTAPathTree*>(path);
            if (tree && tree->checkHeapOwner()) {
                tree->setAllowTravelTime(isStoringTravelTime());
                tree->setAllowEstad(isStoringExperimentedTravelTime(), nbVehicleTypes);
            }
        }
    }
}

void DTACentroid::initSimulation()
{
    if (routeChoiceFunction)
        routeChoiceFunction->initSimulation();
    historicalUsesISPT = historicalRoutes.usesISPT();
    for (auto& list : pathTreeLists) {
        for (DTAPath* path : list) {
            if (historicalUsesISPT)
                path->setNewReference(true);
            auto* tree = dynamic_cast<DTAPathTree*>(path);
            if (tree && tree->checkHeapOwner())
                tree->setAllowTravelTime(isStoringTravelTime());
        }
    }
    historicalRoutes.setAllowTravelTime(
        storeTravelTime || (routeChoiceFunction && routeChoiceFunction->isAllowedTraveTime()));
}

void DTACentroid::setStoreTravelTime()
{
    storeTravelTime = true;
}

void DTACentroid::initHistoricSP(const NSPForest& forest, DTASPManager* spManager)
{
    historicSPContainer.read(forest, this, spManager);
}

void DTACentroid::begin()
{
    for (auto& list : pathTreeLists) {
        for (DTAPath* path : list)
            delete path;
        list.clear();
    }
    historicalRoutes.recalculateCost();
}

void DTACentroid::deletePaths()
{
    for (auto& list : pathTreeLists) {
        for (DTAPath* path : list)
            delete path;
    }
    pathTreeLists.clear();
    historicalRoutes.clear();
    historicSPContainer.clear();
}

bool DTACentroid::checkEnabledCalculationSP(bool flag)
{
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    if (manager && manager->getIsIterativeProcess())
        return true;
    if (pathTreeLists.empty() || pathTreeLists[0].empty())
        return true;
    if (routeChoiceFunction && routeChoiceFunction->getType() == 1 && flag)
        return true;
    return calculationSPEnabled;
}

void DTACentroid::deleteOldSPs()
{
    const int keep = routeChoiceFunction ? routeChoiceFunction->getMaxPathTrees() : 0;
    for (auto& list : pathTreeLists) {
        if (list.empty())
            break;
        int n = static_cast<int>(list.size()) - keep + 1 - (historicalUsesISPT ? 1 : 0);
        if (n <= 0)
            continue;
        size_t position = historicalUsesISPT ? 1 : 0;
        for (int examined = 0; examined < n && position < list.size(); ++examined) {
            DTAPath* path = list[position];
            if (!path)
                break;
            if (!path->couldBeRemove()) {
                ++position;
                continue;
            }
            if (auto* tree = dynamic_cast<DTAPathTree*>(path))
                tree->changeOwnerHeap(&list);
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(position));
            delete path;
        }
    }
}

void DTACentroid::updateCost(int, bool* flags, DTASPManager* spManager)
{
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    const unsigned int slice = manager ? manager->getCurrentSliceRC() : 0;
    if (manager && manager->getIsIterativeProcess()) {
        if (slice >= 1 && slice <= manager->getNbIntervalsRC())
            historicSPContainer.updateIterativeCostAndTravelTime(this, slice - 1, -1, flags, spManager);
        return;
    }
    for (auto& list : pathTreeLists) {
        for (DTAPath* path : list) {
            auto* tree = dynamic_cast<DTAPathTree*>(path);
            if (!tree || !tree->checkHeapOwner() || !tree->getHeap())
                continue;
            // Kept trees update their own arrays whatever worker runs them, so one and several
            // workers give the same costs and times.
            tree->getHeap()->recalculateCost(this, false, false, -1, flags, spManager);
            if (tree->getAllowTravelTime())
                tree->getHeap()->calculateTravelTime(this, flags, -1, spManager);
        }
    }
    historicalRoutes.recalculateCost();
    historicalRoutes.calculateTravelTime();
    if (manager && slice >= 1 && slice <= manager->getNbIntervalsRC())
        historicSPContainer.updateHistoricalCost(this, slice - 1, -1, flags, spManager);
}

void DTACentroid::addPath(int connector, DTAPath* path, bool, int, bool* flags)
{
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    std::vector<DTAPath*>* list = getListPathTree(connector);
    auto* tree = dynamic_cast<DTAPathTree*>(path);
    if (!list || !tree || (manager && manager->getIsIterativeProcess())) {
        // Iterative path sets are kept by the interval containers, which one-shot runs leave empty.
        delete path;
        return;
    }
    for (DTAPath* existing : *list) {
        auto* other = dynamic_cast<DTAPathTree*>(existing);
        if (other && other->checkHeapOwner() && other->getHeap() && tree->getHeap()
            && *other->getHeap() == *tree->getHeap()) {
            delete path;
            return;
        }
    }
    list->push_back(path);
    if (tree->getAllowTravelTime() && tree->getHeap() && manager && manager->getSPManager())
        tree->getHeap()->calculateTravelTime(this, flags, -1, manager->getSPManager());
}

bool DTACentroid::isNewPathRequired(int connector, int interval)
{
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    if (manager && manager->getIsIterativeProcess() && manager->getCurrentIter() > 1)
        return !historicSPContainer.numberPathsCompleted(connector, interval);
    return true;
}

void DTACentroid::startSlice(int iteration, int maxPaths, unsigned int slice, bool perVehicleType)
{
    historicSPContainer.startSlice(iteration, maxPaths, this, slice, perVehicleType);
}

void DTACentroid::rgapCalculation(
    unsigned int interval, double& numerator, double& denominator, bool& computed)
{
    historicSPContainer.rgapCalculation(interval, numerator, denominator, computed);
}

bool DTACentroid::checkOriginPercentages() const
{
    return percentagesComplete(entranceConnections);
}

bool DTACentroid::checkDestinationPercentages() const
{
    return percentagesComplete(exitConnections);
}

void DTACentroid::saveConnections(NSPForest& forest) const
{
    for (size_t i = 0; i < entranceConnections.size(); ++i)
        forest.setEntranceConnector(id, static_cast<unsigned int>(i), entranceConnections[i].section->getId(),
            asOrigConsider_percentage ? static_cast<float>(entranceConnections[i].percentage) : -1.0f);
    for (size_t i = 0; i < exitConnections.size(); ++i)
        forest.setExitConnector(id, static_cast<unsigned int>(i), exitConnections[i].section->getId(),
            asDestConsider_percentage ? static_cast<float>(exitConnections[i].percentage) : -1.0f);
}
