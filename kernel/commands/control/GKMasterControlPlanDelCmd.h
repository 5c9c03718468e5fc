#pragma once
// Undoable deletion of a master control plan.

#include "kernel/commands/objects/GKFiledObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKMasterControlPlanDelCmd : public GKFiledObjectDelCmd
{
public:
    GKMasterControlPlanDelCmd();
    ~GKMasterControlPlanDelCmd() override;
};
