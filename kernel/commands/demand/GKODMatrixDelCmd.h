#pragma once
// Undoable deletion of an O/D matrix: out of its configuration and of the traffic demands, back on undo.

#include "kernel/commands/demand/GKTrafficDemandItemDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKODMatrixDelCmd : public GKTrafficDemandItemDelCmd
{
public:
    GKODMatrixDelCmd();
    ~GKODMatrixDelCmd() override;

    bool init(GKObject* object) override;
    using GKTrafficDemandItemDelCmd::init;
};
