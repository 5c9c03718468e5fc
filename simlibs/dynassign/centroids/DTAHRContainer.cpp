#include "simlibs/dynassign/centroids/DTAHRContainer.h"

#include "kernel/demand/GKODMatrix.h"
#include "kernel/demand/GKODRoute.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/network/GKCentroid.h"
#include "pathforest/NSPForest.h"
#include "pathforest/NSPHistoricalRoute.h"
#include "simlibs/dynassign/centroids/DTACentroid.h"
#include "simlibs/dynassign/centroids/DTAHistoricalRoute.h"
#include "simlibs/dynassign/demand/DTATrafficDemand.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/dynassign/network/DTANetwork.h"
#include "simlibs/dynassign/network/DTAVehicleType.h"

#include <QMap>
#include <QPair>

#include <algorithm>
#include <tuple>

DTAHRContainer::~DTAHRContainer()
{
    clear();
}

void DTAHRContainer::init(int n, bool perType)
{
    clear();
    nbVehicleTypes = n;
    perVehicleType = perType;
}

void DTAHRContainer::clear()
{
    for (auto& entry : pairs)
        delete entry.second;
    pairs.clear();
}

void DTAHRContainer::read(
    DTACentroid* destination, bool allowTravelTime, bool allowStatistics, DTAManager* manager)
{
    if (!destination || !manager)
        return;
    const DTANetwork& network = manager->getNetwork();
    const DTATrafficDemand* demand = network.getDemand();
    if (!demand)
        return;
    // (route, share, demand item) by (origin centroid id, vehicle).
    using Entry = std::tuple<const GKODRoute*, double, unsigned int>;
    QMap<QPair<unsigned int, GKVehicle*>, QVector<Entry>> recorded;
    QMap<GKVehicle*, unsigned int> demandItemsPerVehicle;
    const auto& byVehicle = demand->getVehicleDemands();
    for (size_t i = 0; i < byVehicle.size(); ++i) {
        GKVehicle* vehicle = network.getGKVehicle(static_cast<int>(i));
        const std::vector<DTATrafficDemandItem*>& items = *byVehicle[i];
        demandItemsPerVehicle[vehicle] = static_cast<unsigned int>(items.size());
        for (size_t h = 0; h < items.size(); ++h) {
            const GKODMatrix* matrix = items[h]->getGKODMatrix();
            if (!matrix)
                continue;
            const GKODMatrix::RoutePercentages& routes = matrix->getRoutes();
            for (auto it = routes.begin(); it != routes.end(); ++it) {
                const GKODRoute* route = it.key();
                const GKCentroid* to = route ? route->getDestinationCentroid() : nullptr;
                const GKCentroid* from = route ? route->getOriginCentroid() : nullptr;
                if (!to || to->getId() != destination->getId() || !from || !(it.value() > 0)
                    || !route->isCorrect(nullptr, nullptr, nullptr))
                    continue;
                recorded[qMakePair(from->getId(), vehicle)].append(
                    Entry(route, it.value() / 100.0, static_cast<unsigned int>(h)));
            }
        }
    }
    for (const auto& originEntry : network.getOriginCentroids()) {
        DTACentroid* origin = originEntry.second;
        if (origin->getNumEntranceSections() == 0)
            continue;
        DTAHRODPair* pair = nullptr;
        for (const DTAVehicleType* type : network.getVehicles()) {
            GKVehicle* vehicle = type->getRelatedVehicle();
            for (const Entry& entry : recorded.value(qMakePair(origin->getId(), vehicle))) {
                if (!pair)
                    pair = new DTAHRODPair();
                pair->add(std::get<0>(entry), vehicle, std::get<1>(entry), std::get<2>(entry), perVehicleType,
                    nbVehicleTypes, allowTravelTime, allowStatistics, manager, demandItemsPerVehicle);
            }
        }
        if (pair)
            pairs[origin] = pair;
    }
}

const DTAHRODPair* DTAHRContainer::getPair(DTACentroid* origin) const
{
    auto found = pairs.find(origin);
    return found != pairs.end() ? found->second : nullptr;
}

int DTAHRContainer::choiceHistoricaRoute(
    DTACentroid* origin, int vehiclePosition, unsigned int item, double draw, DTAPath** chosen) const
{
    *chosen = nullptr;
    const DTAHRODPair* pair = getPair(origin);
    return pair ? pair->choiceHistoricaRoute(vehiclePosition, item, draw, chosen) : 0;
}

DTAPath* DTAHRContainer::getHistoricalRoute(DTACentroid* origin, int routeId) const
{
    const DTAHRODPair* pair = getPair(origin);
    return pair ? pair->getHistoricalRoute(routeId) : nullptr;
}

void DTAHRContainer::getHistoricalRoutes(DTACentroid* origin, std::vector<DTAHistoricalRoute*>& out) const
{
    if (const DTAHRODPair* pair = getPair(origin))
        pair->getHistoricalRoutes(out);
}

bool DTAHRContainer::hasHistoricalRoutesDefined(DTACentroid* origin) const
{
    const DTAHRODPair* pair = getPair(origin);
    return pair && pair->hasHistoricalRoutesDefined();
}

bool DTAHRContainer::hasHistoricalRoutesDefined() const
{
    for (const auto& entry : pairs) {
        if (entry.second->hasHistoricalRoutesDefined())
            return true;
    }
    return false;
}

bool DTAHRContainer::hasHistoricalRoutesOrISPT(
    DTACentroid* origin, int vehiclePosition, unsigned int item) const
{
    const DTAHRODPair* pair = getPair(origin);
    return pair && pair->hasHistoricalRoutesOrISPT(vehiclePosition, item);
}

void DTAHRContainer::getPercentageUseICSPT(DTACentroid* origin, double* out, int n) const
{
    const DTAHRODPair* pair = getPair(origin);
    if (!pair || !out)
        return;
    for (int k = 1; k <= n; ++k)
        out[k - 1] = pair->getProbUseICSPT(k);
}

bool DTAHRContainer::usesISPT() const
{
    for (const auto& entry : pairs) {
        if (entry.second->usesISPT())
            return true;
    }
    return false;
}

void DTAHRContainer::setAllowTravelTime(bool value)
{
    for (auto& entry : pairs)
        entry.second->setAllowTravelTime(value);
}

void DTAHRContainer::calculateTravelTime()
{
    for (auto& entry : pairs)
        entry.second->calculateTravelTime();
}

void DTAHRContainer::savePathStats(DTACentroid* destination, NSPForest* forest, bool perType) const
{
    if (!destination || !forest)
        return;
    const int slotCount = perType ? nbVehicleTypes : 1;
    for (const auto& entry : pairs) {
        for (const auto& routeEntry : entry.second->getRoutes()) {
            DTAHistoricalRoute* route = routeEntry.second;
            const int exit = destination->getAsDestConsider_percentage()
                ? destination->getExitConnector(route->getExitSection())
                : 0;
            for (int s = 0; s < slotCount; ++s) {
                auto* saved = new NSPHistoricalRoute();
                saved->setODRoute(routeEntry.first);
                route->savePath(saved, s, true);
                forest->addPathStatsTree(destination->getId(), saved,
                    static_cast<unsigned int>(std::max(exit, 0)), static_cast<unsigned int>(s));
            }
        }
    }
}
