#include "kernel/commands/network/GKCentroidDelCmd.h"

#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/network/GKCentroid.h"

GKCentroidDelCmd::GKCentroidDelCmd()
    : centroid(nullptr)
    , configuration(nullptr)
{
}

GKCentroidDelCmd::~GKCentroidDelCmd() = default;

bool GKCentroidDelCmd::init(GKObject* object)
{
    const bool accepted = GKObjectDelCmd::init(object);
    centroid = dynamic_cast<GKCentroid*>(object);
    configuration = centroid ? centroid->getCentroidConfiguration() : nullptr;
    return accepted;
}

void GKCentroidDelCmd::doit()
{
    if (configuration)
        configuration->removeCentroid(centroid);
    GKObjectDelCmd::doit();
}

void GKCentroidDelCmd::undoit()
{
    GKObjectDelCmd::undoit();
    if (configuration)
        configuration->addCentroid(centroid);
}
