#include "kernel/commands/GKODMatrixDelCmd.h"

#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/demand/GKODMatrix.h"

GKODMatrixDelCmd::GKODMatrixDelCmd() = default;
GKODMatrixDelCmd::~GKODMatrixDelCmd() = default;

bool GKODMatrixDelCmd::init(GKObject* object)
{
    auto* matrix = dynamic_cast<GKODMatrix*>(object);
    if (!matrix || !GKTrafficDemandItemDelCmd::init(object))
        return false;
    // The configuration files the matrix; the generic steps leave folders alone.
    configuration = matrix->getCentroidConfiguration();
    if (configuration)
        setFolder(nullptr);
    return true;
}

void GKODMatrixDelCmd::doit()
{
    if (configuration)
        configuration->removeODMatrix(static_cast<GKODMatrix*>(getObject()));
    GKTrafficDemandItemDelCmd::doit();
}

void GKODMatrixDelCmd::undoit()
{
    GKTrafficDemandItemDelCmd::undoit();
    if (configuration)
        configuration->addODMatrix(static_cast<GKODMatrix*>(getObject()));
}
