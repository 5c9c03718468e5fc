#include "kernel/commands/demand/GKODMatrixDelCmd.h"

#include "kernel/demand/GKODMatrix.h"

GKODMatrixDelCmd::GKODMatrixDelCmd() = default;
GKODMatrixDelCmd::~GKODMatrixDelCmd() = default;

bool GKODMatrixDelCmd::init(GKObject* object)
{
    // The matrix leaves the folder of its configuration that holds it and goes back to the same place on
    // undo; asking the configuration instead would look the folder up by name, which the deletion of the
    // configuration itself has already taken away, and make a second one on undo.
    return dynamic_cast<GKODMatrix*>(object) && GKTrafficDemandItemDelCmd::init(object);
}
