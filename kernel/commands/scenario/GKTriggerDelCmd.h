#pragma once
// Undoable deletion of a trigger.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKTriggerDelCmd : public GKObjectDelCmd
{
public:
    GKTriggerDelCmd();
    ~GKTriggerDelCmd() override;
};
