#pragma once
// Undoable deletion of a lane type.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKLaneTypeDelCmd : public GKObjectDelCmd
{
public:
    GKLaneTypeDelCmd();
    ~GKLaneTypeDelCmd() override;
};
