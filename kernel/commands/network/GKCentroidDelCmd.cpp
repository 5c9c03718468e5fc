#include "kernel/commands/network/GKCentroidDelCmd.h"

#include "kernel/commands/objects/GKCatalogScan.h"
#include "kernel/core/GKFolder.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/demand/GKODMatrix.h"
#include "kernel/demand/GKODRoute.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/scenario/GKDemandModification.h"
#include "kernel/scenario/GKDestinationChange.h"
#include "kernel/scenario/GKForceTurning.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKTurningClosingChange.h"

GKCentroidDelCmd::GKCentroidDelCmd()
    : centroid(nullptr)
    , configuration(nullptr)
    , listPosition(-1)
{
}

GKCentroidDelCmd::~GKCentroidDelCmd() = default;

bool GKCentroidDelCmd::init(GKObject* object)
{
    const bool accepted = GKObjectDelCmd::init(object);
    centroid = dynamic_cast<GKCentroid*>(object);
    configuration = centroid ? centroid->getCentroidConfiguration() : nullptr;
    listPosition = configuration ? configuration->getCentroids().indexOf(centroid) : -1;
    if (centroid) {
        recordMatrices();
        recordOthers();
    }
    return accepted;
}

void GKCentroidDelCmd::recordMatrices()
{
    const GKFolder* matrices = configuration ? configuration->getODMatrices() : nullptr;
    if (!matrices)
        return;
    for (GKObject* content : matrices->getContents()) {
        auto* matrix = dynamic_cast<GKODMatrix*>(content);
        if (!matrix)
            continue;
        matrixPositions.append(qMakePair(matrix, matrix->indexOfCentroid(centroid)));
        for (GKCentroid* other : configuration->getCentroids()) {
            const auto keep = [&](QVector<Cell>& list, double value) {
                if (value > 0)
                    list.append({ matrix, other, float(value) });
            };
            keep(tripsTo, matrix->getTrips(other, centroid));
            keep(tripsFrom, matrix->getTrips(centroid, other));
            keep(percentagesTo, matrix->getICSPPercentage(other, centroid));
            keep(percentagesFrom, matrix->getICSPPercentage(centroid, other));
        }
        for (auto entry = matrix->getRoutes().constBegin(); entry != matrix->getRoutes().constEnd();
             ++entry) {
            auto* route = const_cast<GKODRoute*>(entry.key());
            if (route->getOriginCentroid() == centroid || route->getDestinationCentroid() == centroid)
                matrixRoutes.append({ matrix, route, entry.value() });
        }
    }
}

void GKCentroidDelCmd::recordOthers()
{
    GKModel* model = centroid->getModel();
    for (GKODRoute* route : GKObjectsOfType<GKODRoute>(model, "GKODRoute", [&](const GKODRoute* item) {
             return item->getOriginCentroid() == centroid || item->getDestinationCentroid() == centroid;
         })) {
        const bool origin = route->getOriginCentroid() == centroid;
        const bool destination = route->getDestinationCentroid() == centroid;
        routes.append({ route, origin && destination ? 2 : (origin ? 0 : 1) });
    }
    GKForEachObjectOfType(model, QStringLiteral("GKScenarioChange"), [&](GKObject* action) {
        if (auto* change = dynamic_cast<GKDestinationChange*>(action)) {
            const GKCentroid* ends[]
                = { change->getOrigin(), change->getDestination(), change->getNewDestination() };
            for (int kind = 0; kind < 3; ++kind) {
                if (ends[kind] == centroid)
                    actions.append({ action, kind });
            }
        } else if (auto* turning = dynamic_cast<GKForceTurning*>(action)) {
            if (turning->getOrigin() == centroid)
                actions.append({ action, 0 });
            if (turning->getDestination() == centroid)
                actions.append({ action, 1 });
        } else if (auto* modification = dynamic_cast<GKDemandModification*>(action)) {
            if (modification->getOrigin() == centroid)
                actions.append({ action, 0 });
            if (modification->getDestination() == centroid)
                actions.append({ action, 1 });
        } else if (auto* closing = dynamic_cast<GKTurningClosingChange*>(action)) {
            if (closing->getOriginCentroid() == centroid)
                actions.append({ action, 0 });
            if (closing->getDestinationCentroid() == centroid)
                actions.append({ action, 1 });
        }
    });
    for (GKScenario* scenario :
        GKObjectsOfType<GKScenario>(model, "GKScenario", [](const GKScenario*) { return true; })) {
        const GKScenarioInputData& input = scenario->getInputData();
        if (input.isCentroidInOriginStatistics(centroid))
            originStatistics.append(scenario);
        if (input.isCentroidInDestinationStatistics(centroid))
            destinationStatistics.append(scenario);
        PathPairs found { scenario, {} };
        for (const auto& pair : input.getPairsForPathStat()) {
            if (pair.first == centroid->getId() || pair.second == centroid->getId())
                found.pairs.append(pair);
        }
        if (!found.pairs.isEmpty())
            pathPairs.append(found);
    }
}

void GKCentroidDelCmd::setActionEnd(const ActionEnd& end, GKCentroid* value)
{
    if (auto* change = dynamic_cast<GKDestinationChange*>(end.action)) {
        if (end.kind == 0)
            change->setOrigin(value);
        else if (end.kind == 1)
            change->setDestination(value);
        else
            change->setNewDestination(value);
    } else if (auto* turning = dynamic_cast<GKForceTurning*>(end.action)) {
        if (end.kind == 0)
            turning->setOrigin(value);
        else
            turning->setDestination(value);
    } else if (auto* modification = dynamic_cast<GKDemandModification*>(end.action)) {
        if (end.kind == 0)
            modification->setOrigin(value);
        else
            modification->setDestination(value);
    } else if (auto* closing = dynamic_cast<GKTurningClosingChange*>(end.action)) {
        if (end.kind == 0)
            closing->setOriginCentroid(value);
        else
            closing->setDestinationCentroid(value);
    }
}

void GKCentroidDelCmd::doit()
{
    for (const ActionEnd& end : actions)
        setActionEnd(end, nullptr);
    // The matrices drop the centroid's routes while those still end at it.
    if (configuration)
        configuration->removeCentroid(centroid);
    for (const RouteEnd& end : routes) {
        GKCentroid* origin = end.kind == 1 ? end.route->getOriginCentroid() : nullptr;
        GKCentroid* destination = end.kind == 0 ? end.route->getDestinationCentroid() : nullptr;
        end.route->setCentroids(origin, destination);
    }
    for (const PathPairs& found : pathPairs) {
        for (const auto& pair : found.pairs)
            found.scenario->getInputData().removePairForPathStat(pair.first, pair.second);
    }
    for (GKScenario* scenario : originStatistics)
        scenario->getInputData().removeOriginFromList(centroid);
    for (GKScenario* scenario : destinationStatistics)
        scenario->getInputData().removeDestinationFromList(centroid);
    GKObjectDelCmd::doit();
}

void GKCentroidDelCmd::undoit()
{
    GKObjectDelCmd::undoit();
    if (configuration)
        configuration->addCentroid(centroid, listPosition);
    for (const auto& entry : matrixPositions)
        entry.first->moveCentroid(centroid, entry.second);
    for (const Cell& cell : tripsTo)
        cell.matrix->setTrips(cell.other, centroid, double(cell.value));
    for (const Cell& cell : tripsFrom)
        cell.matrix->setTrips(centroid, cell.other, double(cell.value));
    for (const Cell& cell : percentagesTo)
        cell.matrix->setICSPPercentage(cell.other, centroid, cell.value);
    for (const Cell& cell : percentagesFrom)
        cell.matrix->setICSPPercentage(centroid, cell.other, cell.value);
    for (const RouteEnd& end : routes) {
        GKCentroid* origin = end.kind == 1 ? end.route->getOriginCentroid() : centroid;
        GKCentroid* destination = end.kind == 0 ? end.route->getDestinationCentroid() : centroid;
        end.route->setCentroids(origin, destination);
    }
    for (const ActionEnd& end : actions)
        setActionEnd(end, centroid);
    for (const RoutePercentage& entry : matrixRoutes)
        entry.matrix->setRoutePercentage(entry.route, entry.percentage);
    for (const PathPairs& found : pathPairs) {
        for (const auto& pair : found.pairs)
            found.scenario->getInputData().addPairForPathStat(pair.first, pair.second);
    }
    for (GKScenario* scenario : originStatistics)
        scenario->getInputData().addOriginToList(centroid);
    for (GKScenario* scenario : destinationStatistics)
        scenario->getInputData().addDestinationToList(centroid);
}
