#include "simlibs/dynassign/centroids/DTAHistoricalRoute.h"

#include "kernel/demand/GKODRoute.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKSection.h"
#include "pathforest/NSPHistoricalRoute.h"
#include "simlibs/dynassign/centroids/DTACentroid.h"
#include "simlibs/dynassign/costs/DTATurningCost.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/dynassign/network/DTANetwork.h"
#include "simlibs/dynassign/network/DTASection.h"
#include "simlibs/dynassign/network/DTATurning.h"
#include "simlibs/dynassign/shortestpath/DTASPManager.h"
#include "simlibs/dynassign/statistics/DTAStatistics.h"

#include <QCoreApplication>
#include <QDebug>

#include <algorithm>
#include <limits>

namespace {

const double largest = std::numeric_limits<double>::max();

/// Travel times are kept in single precision: a sum beyond its range stays at its largest value.
float narrowed(double seconds)
{
    return seconds >= std::numeric_limits<float>::max() ? std::numeric_limits<float>::max()
                                                        : static_cast<float>(seconds);
}

DTACentroid* destinationOf(DTAManager* manager, const GKODRoute* route)
{
    const GKCentroid* centroid = route ? route->getDestinationCentroid() : nullptr;
    return manager && centroid ? manager->getNetwork().getDestCentroid(centroid->getId()) : nullptr;
}

} // namespace

DTAHistoricalRoute::DTAHistoricalRoute(DTAManager* manager, const GKODRoute* odRoute, bool allowTravelTime,
    bool allowStatistics, bool perType, const QMap<GKVehicle*, unsigned int>& demandItemsPerVehicle)
    : DTAPath(odRoute ? odRoute->getName() : QString(), destinationOf(manager, odRoute), allowTravelTime,
        allowStatistics)
    , route(odRoute)
    , perVehicleType(perType)
{
    if (!manager || !odRoute || odRoute->getRoute().isEmpty()) {
        correct = false;
        return;
    }
    const DTANetwork& network = manager->getNetwork();
    nbVehicleTypes = static_cast<int>(network.getVehicles().size());
    for (auto it = demandItemsPerVehicle.begin(); it != demandItemsPerVehicle.end(); ++it) {
        const int position = network.getVehiclePos(it.key());
        if (position < 0)
            continue;
        if (static_cast<size_t>(position) >= percentages.size())
            percentages.resize(static_cast<size_t>(position) + 1);
        percentages[static_cast<size_t>(position)].assign(it.value(), 0.0);
    }
    for (GKSection* gkSection : odRoute->getRoute()) {
        DTASection* section = gkSection ? network.getSection(gkSection->getId()) : nullptr;
        if (!section) {
            correct = false;
            return;
        }
        sections.push_back(section);
    }
    for (size_t i = 0; i + 1 < sections.size(); ++i) {
        DTATurning* turning = sections[i]->obtenirCnxaSegonsDest(sections[i + 1]);
        if (!turning) {
            correct = false;
            return;
        }
        turnings.push_back(turning);
    }
    if (getAllowTravelTime())
        makeTravelTimes();
}

DTAHistoricalRoute::~DTAHistoricalRoute()
{
    clearStats(0, 0);
}

int DTAHistoricalRoute::slotCount() const
{
    return perVehicleType ? std::max(nbVehicleTypes, 1) : 1;
}

void DTAHistoricalRoute::makeTravelTimes()
{
    travelTimes.assign(sections.size(), std::vector<float>(static_cast<size_t>(slotCount()), 0.0f));
}

DTASection* DTAHistoricalRoute::getNSection(int i) const
{
    return i >= 0 && static_cast<size_t>(i) < sections.size() ? sections[static_cast<size_t>(i)] : nullptr;
}

DTASection* DTAHistoricalRoute::getExitSection() const
{
    return sections.empty() ? nullptr : sections.back();
}

int DTAHistoricalRoute::getSectionIndex(const DTASection* section, int from) const
{
    for (size_t i = static_cast<size_t>(std::max(from, 0)); i < sections.size(); ++i) {
        if (sections[i] == section)
            return static_cast<int>(i);
    }
    return -1;
}

int DTAHistoricalRoute::getRealVehTypeStored() const
{
    return perVehicleType ? nbVehicleTypes : 1;
}

double DTAHistoricalRoute::getPercentage(int vehiclePosition, unsigned int item) const
{
    if (vehiclePosition < 0 || static_cast<size_t>(vehiclePosition) >= percentages.size())
        return 0.0;
    const std::vector<double>& row = percentages[static_cast<size_t>(vehiclePosition)];
    return item < row.size() ? row[item] : 0.0;
}

void DTAHistoricalRoute::setPercentage(unsigned int item, double value, int vehiclePosition)
{
    if (vehiclePosition < 0 || static_cast<size_t>(vehiclePosition) >= percentages.size())
        return;
    std::vector<double>& row = percentages[static_cast<size_t>(vehiclePosition)];
    if (item < row.size())
        row[item] = value;
}

int DTAHistoricalRoute::getNextIndexCnxa(int, DTASection* section, int position)
{
    const int k = getSectionIndex(section, position);
    if (k < 0)
        return -3;
    if (static_cast<size_t>(k) + 1 >= sections.size())
        return -1;
    const std::vector<DTATurning*>& list = section->getTurnings();
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i]->getDestination() == sections[static_cast<size_t>(k) + 1])
            return static_cast<int>(i);
    }
    return -2;
}

DTASection* DTAHistoricalRoute::getNextSectionPointer(int, DTASection* section, int position)
{
    const int k = getSectionIndex(section, position);
    return k >= 0 ? getNSection(k + 1) : nullptr;
}

int DTAHistoricalRoute::getNextSectionId(int, DTASection* section, int position)
{
    const int k = getSectionIndex(section, position);
    if (k < 0)
        return -3;
    if (static_cast<size_t>(k) + 1 >= sections.size())
        return -1;
    DTASection* next = getNSection(k + 1);
    return next ? static_cast<int>(next->getId()) : -2;
}

DTATurning* DTAHistoricalRoute::getNextCnxaPointer(int type, DTASection* section, int position)
{
    const int index = getNextIndexCnxa(type, section, position);
    return index >= 0 ? section->getTurning(static_cast<unsigned int>(index)) : nullptr;
}

bool DTAHistoricalRoute::checkVehicleFeasiblePath(int type, DTASection* section, int position)
{
    const int k = getSectionIndex(section, position);
    if (k < 0)
        return false;
    for (size_t i = static_cast<size_t>(k); i < sections.size(); ++i) {
        if (!sections[i]->arcAllowsVehicleType(type))
            return false;
    }
    return true;
}

DTASection* DTAHistoricalRoute::getBestEntanceSection(int, DTACentroid*)
{
    return getEntranceSection();
}

bool DTAHistoricalRoute::checkCentroidDestinationReached(int, DTASection* section)
{
    return section && section == getExitSection();
}

double DTAHistoricalRoute::getRealDistanceFromSection(int, DTASection* section, int position)
{
    const int k = getSectionIndex(section, position);
    if (k < 0)
        return largest;
    double sum = 0.0;
    for (size_t i = static_cast<size_t>(k); i < sections.size(); ++i) {
        sum += sections[i]->length3D();
        if (i < turnings.size() && i + 1 < sections.size())
            sum += turnings[i]->length3D();
    }
    return sum;
}

double DTAHistoricalRoute::getCostFromSection(int type, DTASection* section, int position, int)
{
    const int k = getSectionIndex(section, position);
    if (k < 0)
        return largest;
    const int asked = perVehicleType ? type : 0;
    double sum = 0.0;
    for (size_t i = static_cast<size_t>(k); i < turnings.size(); ++i) {
        DTATurningCost* cost = turnings[i]->getConsideredCost();
        const double value = cost ? cost->getCost(asked) : 0.0;
        // −1 marks a turning the type may not use; adding it would make the route cheaper.
        if (value < 0)
            return largest;
        sum += value;
    }
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    if (manager && manager->getSPManager())
        sum += manager->getSPManager()->getCostDestinationArc(sections.back()->getInternId(), asked);
    return sum;
}

double DTAHistoricalRoute::getTravelTimeFromSection(int type, DTASection* section, int position, int)
{
    if (!getAllowTravelTime() || travelTimes.empty())
        return 0.0;
    const int k = getSectionIndex(section, position);
    if (k < 0)
        return largest;
    const int slot = perVehicleType && type != 0 ? type - 1 : 0;
    const std::vector<float>& row = travelTimes[static_cast<size_t>(k)];
    return slot >= 0 && static_cast<size_t>(slot) < row.size() ? row[static_cast<size_t>(slot)] : largest;
}

void DTAHistoricalRoute::setAllowTravelTime(bool value)
{
    if (value == getAllowTravelTime())
        return;
    travelTimes.clear();
    if (value && correct)
        makeTravelTimes();
    DTAPath::setAllowTravelTime(value);
}

void DTAHistoricalRoute::calculateTravelTime()
{
    DTAManager* manager = DTAManager::getManagerWithoutCreate();
    DTAStatistics* stats = manager ? manager->getStats() : nullptr;
    if (!getAllowTravelTime() || sections.empty() || travelTimes.empty() || !stats)
        return;
    const size_t last = sections.size() - 1;
    for (int s = 0; s < slotCount(); ++s) {
        double below = stats->getTravelTimeS(sections[last], s);
        travelTimes[last][static_cast<size_t>(s)] = narrowed(below);
        for (size_t k = last; k-- > 0;) {
            const double turning = stats->getTravelTimeT(sections[k], turnings[k], s);
            below = turning > 0 ? std::min(turning + below, largest) : largest;
            travelTimes[k][static_cast<size_t>(s)] = narrowed(below);
        }
    }
}

// Path statistics: one origin and one connector, whatever the origin.

void DTAHistoricalRoute::initStats(unsigned int)
{
    DTAPath::initStats(1);
}

void DTAHistoricalRoute::initOriginCentroidStats(DTACentroid*, unsigned int intervals, unsigned int slotTotal)
{
    if (!pathStats || pathStats->origins.empty())
        DTAPath::initStats(1);
    delete pathStats->origins[0];
    pathStats->origins[0] = new OriginStats(
        1, std::vector<std::vector<DTAPathStatsItem>>(intervals, std::vector<DTAPathStatsItem>(slotTotal)));
    statsIntervals = intervals;
}

bool DTAHistoricalRoute::hasOriginPathStats(unsigned int) const
{
    return DTAPath::hasOriginPathStats(0);
}

void DTAHistoricalRoute::collectEntranceVehicleStats(unsigned int, unsigned int, int interval, int slot)
{
    recordEntrance(0, 0, interval, slot);
}

void DTAHistoricalRoute::collectExitVehicleStats(
    unsigned int, unsigned int, int entryInterval, int exitInterval, int slot, double travelTime)
{
    recordExit(0, 0, entryInterval, exitInterval, slot, travelTime);
}

void DTAHistoricalRoute::clearStats(int nbOrigins, int intervals)
{
    DTAPath::clearStats(nbOrigins, intervals);
    statsIntervals = 0;
}

void DTAHistoricalRoute::savePath(NSPPath* path, int type, bool withStatistics)
{
    if (auto* historical = dynamic_cast<NSPHistoricalRoute*>(path))
        historical->setODRoute(route ? route->getId() : 0);
    if (!path || !withStatistics || !getAllowEstad())
        return;
    if (!hasOriginPathStats(0)) {
        qDebug("DTAHistoricalRoute::savePath origin NULL xungo!!");
        return;
    }
    const GKCentroid* origin = route ? route->getOriginCentroid() : nullptr;
    const unsigned int originId = origin ? origin->getId() : 0;
    path->addOriginStats(originId, 1, statsIntervals);
    for (unsigned int i = 0; i < statsIntervals; ++i) {
        const DTAPathStatsItem* item = getStatItem(0, 0, i, static_cast<unsigned int>(std::max(type, 0)));
        if (!item)
            continue;
        path->addOriginStatsVeh(originId, 0, i, item->nbEntered, item->nbExitedByEntryInterval,
            item->sumTravelTimeByEntryInterval, item->sumSquaredTravelTimeByEntryInterval,
            item->nbExitedByExitInterval, item->sumTravelTimeByExitInterval,
            item->sumSquaredTravelTimeByExitInterval);
    }
}

// The routes of one origin ------------------------------------------------------------------------

DTAHRODPair::~DTAHRODPair()
{
    for (auto& entry : routes)
        delete entry.second;
}

void DTAHRODPair::add(const GKODRoute* route, GKVehicle* vehicle, double probability, unsigned int demandItem,
    bool perVehicleType, int nbVehicleTypes, bool allowTravelTime, bool allowStatistics, DTAManager* manager,
    const QMap<GKVehicle*, unsigned int>& demandItemsPerVehicle)
{
    if (!manager)
        return;
    const DTANetwork& network = manager->getNetwork();
    const int position = network.getVehiclePos(vehicle);
    if (!route) {
        if (ispt.empty())
            ispt.assign(static_cast<size_t>(std::max(nbVehicleTypes, 0)), 0.0);
        if (position >= 0 && static_cast<size_t>(position) < ispt.size())
            ispt[static_cast<size_t>(position)] = probability;
        return;
    }
    DTAHistoricalRoute* historical = getHistoricalRoute(static_cast<int>(route->getId()));
    if (!historical) {
        historical = new DTAHistoricalRoute(
            manager, route, allowTravelTime, allowStatistics, perVehicleType, demandItemsPerVehicle);
        if (!historical->isCorrect()) {
            delete historical;
            return;
        }
        routes[route->getId()] = historical;
    }
    if (historical->checkVehicleFeasiblePath(position, historical->getEntranceSection(), 0)) {
        historical->setPercentage(demandItem, probability, position);
        return;
    }
    network.addError(QCoreApplication::translate("DTAHRODPair",
        "User-defined Path %1 <%2> cannot be used by vehicle type <%3> because it has a full reserved "
        "section "
        "not allowed for this vehicle type.")
                         .arg(route->getId())
                         .arg(route->getName(), vehicle ? vehicle->getName() : QString()));
}

DTAHistoricalRoute* DTAHRODPair::getHistoricalRoute(int routeId) const
{
    if (routeId < 0)
        return nullptr;
    auto found = routes.find(static_cast<unsigned int>(routeId));
    return found != routes.end() ? found->second : nullptr;
}

void DTAHRODPair::getHistoricalRoutes(std::vector<DTAHistoricalRoute*>& out) const
{
    for (const auto& entry : routes)
        out.push_back(entry.second);
}

bool DTAHRODPair::hasHistoricalRoutesOrISPT(int vehiclePosition, unsigned int item) const
{
    for (const auto& entry : routes) {
        if (entry.second->getPercentage(vehiclePosition, item) > 0)
            return true;
    }
    return vehiclePosition >= 0 && static_cast<size_t>(vehiclePosition) < ispt.size()
        && ispt[static_cast<size_t>(vehiclePosition)] > 0;
}

bool DTAHRODPair::usesISPT() const
{
    return std::any_of(ispt.begin(), ispt.end(), [](double share) { return share > 0; });
}

double DTAHRODPair::getProbUseICSPT(int k) const
{
    return k >= 1 && static_cast<size_t>(k) <= ispt.size() ? ispt[static_cast<size_t>(k) - 1] : 0.0;
}

int DTAHRODPair::choiceHistoricaRoute(
    int vehiclePosition, unsigned int item, double draw, DTAPath** chosen) const
{
    *chosen = nullptr;
    for (const auto& entry : routes) {
        draw -= entry.second->getPercentage(vehiclePosition, item);
        if (draw <= 0) {
            *chosen = entry.second;
            return 0;
        }
    }
    if (!ispt.empty() && vehiclePosition >= 0 && static_cast<size_t>(vehiclePosition) < ispt.size())
        draw -= ispt[static_cast<size_t>(vehiclePosition)];
    return draw <= 0 ? 0 : -1;
}

void DTAHRODPair::setAllowTravelTime(bool value)
{
    for (auto& entry : routes)
        entry.second->setAllowTravelTime(value);
}

void DTAHRODPair::calculateTravelTime()
{
    for (auto& entry : routes)
        entry.second->calculateTravelTime();
}
