#pragma once
// Undoable deletion of a sub-network.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKProblemNetDelCmd : public GKObjectDelCmd
{
public:
    GKProblemNetDelCmd();
    ~GKProblemNetDelCmd() override;
};
