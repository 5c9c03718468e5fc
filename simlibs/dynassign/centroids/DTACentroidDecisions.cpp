// The decisions a destination makes for the vehicles bound to it: connectors, path family and path.
#include "simlibs/dynassign/DTARandom.h"
#include "simlibs/dynassign/centroids/DTACentroid.h"
#include "simlibs/dynassign/centroids/DTAHistoricalRoute.h"
#include "simlibs/dynassign/demand/DTATrafficDemand.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/dynassign/network/DTANetwork.h"
#include "simlibs/dynassign/network/DTASection.h"
#include "simlibs/dynassign/network/DTAVehicleType.h"
#include "simlibs/dynassign/paths/DTAPath.h"
#include "simlibs/dynassign/routechoice/DTARouteChoiceFunction.h"

#include <QDebug>

int DTACentroid::percentageDraw(
    const std::vector<DTACentroidConnection>& table, const std::vector<bool>& flags, double total, double x)
{
    if (table.size() < 2)
        return 0;
    double cumulative = 0.0;
    int firstFlagged = -1;
    for (size_t i = 0; i < table.size(); ++i) {
        if (!flags[i])
            continue;
        if (firstFlagged < 0)
            firstFlagged = static_cast<int>(i);
        cumulative += table[i].percentage / 100.0;
        if (x <= cumulative / total)
            return static_cast<int>(i);
    }
    return std::max(firstFlagged, 0);
}

DTAPath* DTACentroid::firstFeasiblePath(
    DTARouteType type, unsigned int exit, DTASection* section, int vehicleType, int position)
{
    DTAPath* path = getFirstPath(type, 0, exit);
    if (path && path->checkVehicleFeasiblePath(vehicleType, section, position)
        && section->arcAllowsVehicleType(vehicleType))
        return path;
    return nullptr;
}

bool DTACentroid::checkPathFeasibleFromArctoCentroidUsingConector(
    DTARouteType type, DTASection* section, int vehicleType, int exitConnector, int position)
{
    return section
        && firstFeasiblePath(
            type, static_cast<unsigned int>(getIndexPath(exitConnector)), section, vehicleType, position);
}

bool DTACentroid::checkPathFeasibleFromArctoCentroid(
    DTARouteType type, DTASection* section, int vehicleType, int position)
{
    if (!section || !section->arcAllowsVehicleType(vehicleType))
        return false;
    for (unsigned int i = 0; i < getNbConnectorsConsiderAsDest(); ++i) {
        DTAPath* path = getFirstPath(type, 0, i);
        if (path && path->checkVehicleFeasiblePath(vehicleType, section, position))
            return true;
    }
    return false;
}

DTACentroid::FeasibleSet DTACentroid::GiveFeasibleDestinationConectorsFromaSection(
    DTARouteType type, DTASection* section, int vehicleType, int position)
{
    FeasibleSet set;
    set.flags.assign(exitConnections.size(), false);
    for (size_t i = 0; i < exitConnections.size(); ++i) {
        if (firstFeasiblePath(type, static_cast<unsigned int>(i), section, vehicleType, position)) {
            set.flags[i] = true;
            ++set.count;
            set.share += exitConnections[i].percentage / 100.0;
        }
    }
    return set;
}

DTACentroid::FeasibleSet DTACentroid::GiveFeasibleOriginConectorToAnyDestinationConector(
    DTARouteType type, DTACentroid* origin, int vehicleType)
{
    FeasibleSet set;
    set.flags.assign(origin->entranceConnections.size(), false);
    for (size_t j = 0; j < origin->entranceConnections.size(); ++j) {
        if (checkPathFeasibleFromArctoCentroid(
                type, origin->entranceConnections[j].section, vehicleType, 0)) {
            set.flags[j] = true;
            ++set.count;
            set.share += origin->entranceConnections[j].percentage / 100.0;
        }
    }
    return set;
}

DTACentroid::FeasibleSet DTACentroid::GiveFeasibleDestinationConectorsFromAnyOrigin(
    DTARouteType type, DTACentroid* origin, int vehicleType)
{
    FeasibleSet set;
    set.flags.assign(exitConnections.size(), false);
    for (size_t i = 0; i < exitConnections.size(); ++i) {
        for (const DTACentroidConnection& entrance : origin->entranceConnections) {
            if (firstFeasiblePath(type, static_cast<unsigned int>(i), entrance.section, vehicleType, 0)) {
                set.flags[i] = true;
                ++set.count;
                set.share += exitConnections[i].percentage / 100.0;
                break;
            }
        }
    }
    return set;
}

void DTACentroid::GiveFeasibleConectors(DTARouteType type, DTACentroid* origin, int vehicleType,
    std::vector<std::vector<bool>>& feasible, int* pairs, double* originShare,
    std::vector<double>& exitShares)
{
    feasible.assign(origin->entranceConnections.size(), {});
    exitShares.assign(origin->entranceConnections.size(), 0.0);
    *pairs = 0;
    *originShare = 0.0;
    for (size_t j = 0; j < origin->entranceConnections.size(); ++j) {
        FeasibleSet set = GiveFeasibleDestinationConectorsFromaSection(
            type, origin->entranceConnections[j].section, vehicleType, 0);
        feasible[j] = set.flags;
        exitShares[j] = set.share;
        *pairs += set.count;
        if (set.share > 0)
            *originShare += origin->entranceConnections[j].percentage / 100.0;
    }
}

bool DTACentroid::DecideConectionsToandFrom(DTARouteType type, bool* warned, DTACentroid* origin,
    double xOrigin, double xDestination, int vehicleType, int* entrance, int* exit)
{
    const size_t e = origin->entranceConnections.size();
    const size_t s = exitConnections.size();
    if (origin->asOrigConsider_percentage && asDestConsider_percentage) {
        std::vector<std::vector<bool>> feasible;
        std::vector<double> exitShares;
        int pairs = 0;
        double originShare = 0.0;
        GiveFeasibleConectors(type, origin, vehicleType, feasible, &pairs, &originShare, exitShares);
        if (originShare <= 0)
            return false;
        if (static_cast<size_t>(pairs) < e * s)
            *warned = true;
        std::vector<bool> entranceFlags(e);
        for (size_t j = 0; j < e; ++j)
            entranceFlags[j] = exitShares[j] > 0;
        *entrance = percentageDraw(origin->entranceConnections, entranceFlags, originShare, xOrigin);
        *exit = percentageDraw(exitConnections, feasible[static_cast<size_t>(*entrance)],
            exitShares[static_cast<size_t>(*entrance)], xDestination);
        return true;
    }
    if (origin->asOrigConsider_percentage) {
        FeasibleSet set = GiveFeasibleOriginConectorToAnyDestinationConector(type, origin, vehicleType);
        if (set.share <= 0)
            return false;
        if (static_cast<size_t>(set.count) < e)
            *warned = true;
        *entrance = percentageDraw(origin->entranceConnections, set.flags, set.share, xOrigin);
        *exit = -1;
        return true;
    }
    if (asDestConsider_percentage) {
        *entrance = e > 1 ? -1 : 0;
        FeasibleSet set = GiveFeasibleDestinationConectorsFromAnyOrigin(type, origin, vehicleType);
        if (set.share <= 0)
            return false;
        if (static_cast<size_t>(set.count) < s)
            *warned = true;
        *exit = percentageDraw(exitConnections, set.flags, set.share, xDestination);
        return true;
    }
    if (e < 1)
        return false;
    for (const DTACentroidConnection& connection : origin->entranceConnections) {
        if (checkPathFeasibleFromArctoCentroid(type, connection.section, vehicleType, 0)) {
            *entrance = e > 1 ? -1 : 0;
            *exit = -1;
            return true;
        }
    }
    return false;
}

void DTACentroid::decideEntrancePathtoFollowAndEntranceArc(DTAManager* manager, DTACentroid* origin,
    int* originSeed, int* destinationSeed, int vehicleType, double time, bool afterWarmUp, bool* warned,
    DTAPath** path, DTASection** entrance, int* exitConnector, DTARouteType* routeType)
{
    *path = nullptr;
    *entrance = nullptr;
    *exitConnector = -1;
    // Five numbers are always drawn, in this order, whatever the decision needs.
    const double r1 = randomUniform(destinationSeed);
    const double r2 = randomUniform(originSeed);
    const double r3 = randomUniform(destinationSeed);
    const double r4 = randomUniform(originSeed);
    const double r5 = randomUniform(originSeed);
    int entranceIndex = -1;
    int exit = -1;
    if (manager->getIsIterativeProcess()) {
        *routeType = RouteTypeIterative;
        if (DecideConectionsToandFrom(
                RouteTypeIterative, warned, origin, r2, r1, vehicleType, &entranceIndex, &exit)) {
            if (entranceIndex >= 0)
                *entrance = origin->getEntranceSection(static_cast<unsigned int>(entranceIndex));
            const unsigned int interval = manager->getCurrentSliceRC();
            if (interval < manager->getNbIntervalsRC())
                historicSPContainer.choiceHistoricalSPtoFollow(
                    origin, vehicleType, interval, getIndexPath(exit), r3, entranceIndex, path, entrance);
        }
        *exitConnector = exit;
        return;
    }
    const DTAVehicleType* type = manager->getNetwork().getDTAVehicle(vehicleType);
    // Set when the O/D routes send the vehicle along the first tree of its list.
    bool useISPT = false;
    if (type && type->odRoutesFraction > r4) {
        if (DTAPath* route
            = decideHistoricalPathtoFollow(origin, r3, vehicleType, &useISPT, time, afterWarmUp)) {
            *path = route;
            auto* historical = dynamic_cast<DTAHistoricalRoute*>(route);
            *entrance = historical ? historical->getNSection(0) : nullptr;
            *routeType = RouteTypeODRoute;
            return;
        }
    }
    if (type && type->pathAssignmentResultsFraction > r5
        && DecideConectionsToandFrom(
            RouteTypePathAssignment, warned, origin, r2, r1, vehicleType, &entranceIndex, &exit)) {
        historicSPContainer.choiceHistoricalAssignmentSPtoFollow(
            origin, vehicleType, getIndexPath(exit), r3, entranceIndex, path, entrance, time, afterWarmUp);
        if (*path) {
            *routeType = RouteTypePathAssignment;
            *exitConnector = exit;
            return;
        }
    }
    *routeType = RouteTypeRouteChoice;
    entranceIndex = -1;
    exit = -1;
    if (!DecideConectionsToandFrom(
            RouteTypeRouteChoice, warned, origin, r2, r1, vehicleType, &entranceIndex, &exit))
        return;
    *exitConnector = exit;
    if (entranceIndex >= 0) {
        *entrance = origin->getEntranceSection(static_cast<unsigned int>(entranceIndex));
        if (useISPT) {
            std::vector<DTAPath*>* list = getListPathTree(exit);
            *path = list && !list->empty() ? list->front() : nullptr;
        } else {
            *path = decidePathtoFollow(origin, r3, *entrance, exit, vehicleType);
        }
    } else {
        *path = useISPT ? decideISPTPathtoFollowAndEntranceArc(origin, exit, vehicleType, entrance)
                        : decidePathtoFollowAndEntranceArc(origin, r3, exit, vehicleType, entrance);
    }
}

DTAPath* DTACentroid::decideHistoricalPathtoFollow(
    DTACentroid* origin, double random, int vehicleType, bool* useISPT, double time, bool afterWarmUp)
{
    *useISPT = false;
    const DTATrafficDemand* demand = DTAManager::getManagerWithoutCreate()
        ? DTAManager::getManagerWithoutCreate()->getNetwork().getDemand()
        : nullptr;
    const unsigned int slice = demand ? demand->getSlicePosition(vehicleType, time, afterWarmUp) : 0;
    if (!historicalRoutes.hasHistoricalRoutesOrISPT(origin, vehicleType, slice))
        return nullptr;
    DTAPath* chosen = nullptr;
    if (historicalRoutes.choiceHistoricaRoute(origin, vehicleType, slice, random, &chosen) == 0 && !chosen)
        *useISPT = true;
    return chosen;
}

bool DTACentroid::isEnRouteVehicle(
    DTAManager* manager, int vehicleType, DTARouteType routeType, int* seed) const
{
    if (!manager->getDescription().isDynamic())
        return false;
    const DTAVehicleType* type = manager->getNetwork().getDTAVehicle(vehicleType);
    if (!type)
        return false;
    double share = 0.0;
    switch (routeType) {
    case RouteTypeRouteChoice:
        share = type->enRouteForRouteChoicePathsFraction;
        break;
    case RouteTypeODRoute:
        share = type->enRouteForODRoutesFraction;
        break;
    case RouteTypePathAssignment:
        share = type->enRouteForPathAssignmentResultsFraction;
        break;
    default:
        return false;
    }
    if (share <= 0)
        return false;
    return randomUniform(seed) < share;
}

DTAPath* DTACentroid::decidePathtoFollow(
    DTACentroid* origin, double random, DTASection* section, int exitConnector, int vehicleType)
{
    if (!routeChoiceFunction)
        return nullptr;
    return routeChoiceFunction->choose(
        origin, this, getListPathTree(exitConnector), section, random, vehicleType);
}

DTAPath* DTACentroid::decidePathtoFollowAndEntranceArc(
    DTACentroid* origin, double random, int exit, int vehicleType, DTASection** entrance)
{
    std::vector<DTASection*> candidates;
    for (const DTACentroidConnection& connection : origin->entranceConnections) {
        DTASection* section = connection.section;
        if (exit >= 0) {
            std::vector<DTAPath*>* list = getListPathTree(exit);
            if (!list)
                continue;
            if (list->empty()) {
                qDebug("DTACentroid::getFirstPath empty path");
                continue;
            }
            if (list->front()->checkVehicleFeasiblePath(vehicleType, section, 0)
                && section->arcAllowsVehicleType(vehicleType))
                candidates.push_back(section);
        } else if (checkPathFeasibleFromArctoCentroid(RouteTypeRouteChoice, section, vehicleType, 0)) {
            candidates.push_back(section);
        }
    }
    *entrance = nullptr;
    if (!routeChoiceFunction || candidates.empty())
        return nullptr;
    return routeChoiceFunction->choose(origin, this, getListPathTree(exit), candidates.data(),
        static_cast<int>(candidates.size()), random, vehicleType, entrance);
}

DTAPath* DTACentroid::decideISPTPathtoFollowAndEntranceArc(
    DTACentroid* origin, int exit, int vehicleType, DTASection** entrance)
{
    std::vector<DTAPath*>* list = getListPathTree(exit);
    if (!list || list->empty())
        return nullptr;
    DTAPath* path = list->front();
    double best = 0.0;
    *entrance = nullptr;
    for (const DTACentroidConnection& connection : origin->entranceConnections) {
        const double cost = path->getCostFromSection(vehicleType, connection.section, 0, -1);
        if (!*entrance || cost < best) {
            *entrance = connection.section;
            best = cost;
        }
    }
    return path;
}

bool DTACentroid::DecideConectionsFrom_fromSection(
    DTASection* section, int* seed, int vehicleType, int* exitConnector, int position)
{
    if (!asDestConsider_percentage) {
        *exitConnector = -1;
        return checkPathFeasibleFromArctoCentroid(RouteTypeRouteChoice, section, vehicleType, position);
    }
    FeasibleSet set
        = GiveFeasibleDestinationConectorsFromaSection(RouteTypeRouteChoice, section, vehicleType, position);
    if (set.share <= 0)
        return false;
    if (exitConnections.size() == 1) {
        *exitConnector = 0;
        return true;
    }
    *exitConnector = percentageDraw(exitConnections, set.flags, set.share, randomUniform(seed));
    return true;
}

bool DTACentroid::GiveProportionsToPercentageandFromPercentage(
    DTARouteType type, DTACentroid* origin, int vehicleType, std::vector<std::vector<double>>& proportions)
{
    std::vector<std::vector<bool>> feasible;
    std::vector<double> exitShares;
    int pairs = 0;
    double originShare = 0.0;
    GiveFeasibleConectors(type, origin, vehicleType, feasible, &pairs, &originShare, exitShares);
    if (pairs == 0 || originShare <= 0)
        return false;
    proportions.assign(origin->entranceConnections.size(), std::vector<double>(exitConnections.size(), 0.0));
    for (size_t j = 0; j < origin->entranceConnections.size(); ++j) {
        for (size_t i = 0; i < exitConnections.size(); ++i) {
            if (feasible[j][i] && exitShares[j] > 0)
                proportions[j][i] = (exitConnections[i].percentage / 100.0 / exitShares[j])
                    * (origin->entranceConnections[j].percentage / 100.0 / originShare);
        }
    }
    return true;
}

bool DTACentroid::GiveProportionsToNoPercentageandFromPercentage(
    DTARouteType type, DTACentroid* origin, int vehicleType, std::vector<double>& proportions)
{
    FeasibleSet set = GiveFeasibleDestinationConectorsFromAnyOrigin(type, origin, vehicleType);
    if (set.count == 0 || set.share <= 0)
        return false;
    proportions.assign(exitConnections.size(), 0.0);
    for (size_t i = 0; i < exitConnections.size(); ++i) {
        if (set.flags[i])
            proportions[i] = exitConnections[i].percentage / 100.0 / set.share;
    }
    return true;
}

bool DTACentroid::GiveProportionsToPercentageandFromNoPercentage(
    DTARouteType type, DTACentroid* origin, int vehicleType, std::vector<double>& proportions)
{
    FeasibleSet set = GiveFeasibleOriginConectorToAnyDestinationConector(type, origin, vehicleType);
    if (set.count == 0 || set.share <= 0)
        return false;
    proportions.assign(origin->entranceConnections.size(), 0.0);
    for (size_t j = 0; j < origin->entranceConnections.size(); ++j) {
        if (set.flags[j])
            proportions[j] = origin->entranceConnections[j].percentage / 100.0 / set.share;
    }
    return true;
}
