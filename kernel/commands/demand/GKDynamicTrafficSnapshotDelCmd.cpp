#include "kernel/commands/demand/GKDynamicTrafficSnapshotDelCmd.h"

#include "kernel/commands/objects/GKCatalogScan.h"
#include "kernel/demand/GKDynamicTrafficSnapshot.h"
#include "kernel/scenario/GKExperiment.h"

GKDynamicTrafficSnapshotDelCmd::GKDynamicTrafficSnapshotDelCmd() = default;
GKDynamicTrafficSnapshotDelCmd::~GKDynamicTrafficSnapshotDelCmd() = default;

bool GKDynamicTrafficSnapshotDelCmd::init(GKObject* object)
{
    experiments.clear();
    auto* snapshot = dynamic_cast<GKDynamicTrafficSnapshot*>(object);
    if (!snapshot || !GKObjectDelCmd::init(object))
        return false;
    experiments = GKObjectsOfType<GKExperiment>(object->getModel(), "GKExperiment",
        [&](const GKExperiment* experiment) { return experiment->getTrafficSnapshot() == snapshot; });
    return true;
}

void GKDynamicTrafficSnapshotDelCmd::doit()
{
    for (GKExperiment* experiment : experiments)
        experiment->setTrafficSnapshot(nullptr);
    GKObjectDelCmd::doit();
}

void GKDynamicTrafficSnapshotDelCmd::undoit()
{
    GKObjectDelCmd::undoit();
    auto* snapshot = static_cast<GKDynamicTrafficSnapshot*>(getObject());
    for (GKExperiment* experiment : experiments)
        experiment->setTrafficSnapshot(snapshot);
}
