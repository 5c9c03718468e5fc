#include "kernel/commands/demand/GKODRouteDelCmd.h"

#include "kernel/core/GKFolder.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/demand/GKODMatrix.h"
#include "kernel/demand/GKODRoute.h"

GKODRouteDelCmd::GKODRouteDelCmd() = default;
GKODRouteDelCmd::~GKODRouteDelCmd() = default;

bool GKODRouteDelCmd::init(GKObject* object)
{
    auto* route = dynamic_cast<GKODRoute*>(object);
    if (!route) {
        setFailure(tr("it is not an O/D route"));
        return false;
    }
    if (!GKObjectDelCmd::init(object))
        return false;
    configuration = route->getCentroidConfiguration();
    percentages.clear();
    if (const GKFolder* matrices = configuration ? configuration->getODMatrices() : nullptr) {
        for (GKObject* content : matrices->getContents()) {
            auto* matrix = dynamic_cast<GKODMatrix*>(content);
            const float percentage = matrix ? matrix->getRoutePercentage(route) : 0.0f;
            if (percentage > 0.0f)
                percentages.append(qMakePair(matrix, percentage));
        }
    }
    return true;
}

void GKODRouteDelCmd::doit()
{
    const auto* route = static_cast<const GKODRoute*>(getObject());
    for (const auto& entry : percentages)
        entry.first->setRoutePercentage(route, 0.0f);
    // The generic steps take the route out of the routes folder and put it back in the same place.
    GKObjectDelCmd::doit();
}

void GKODRouteDelCmd::undoit()
{
    GKObjectDelCmd::undoit();
    auto* route = static_cast<GKODRoute*>(getObject());
    if (configuration)
        route->setCentroidConfiguration(configuration);
    for (const auto& entry : percentages)
        entry.first->setRoutePercentage(route, entry.second);
}
