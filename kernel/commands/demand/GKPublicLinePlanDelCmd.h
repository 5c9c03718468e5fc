#pragma once
// Undoable deletion of a public-transport plan.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKPublicLinePlanDelCmd : public GKObjectDelCmd
{
public:
    GKPublicLinePlanDelCmd();
    ~GKPublicLinePlanDelCmd() override;
};
