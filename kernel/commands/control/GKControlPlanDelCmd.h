#pragma once
// Undoable deletion of a control plan.

#include "kernel/commands/objects/GKFiledObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKControlPlanDelCmd : public GKFiledObjectDelCmd
{
public:
    GKControlPlanDelCmd();
    ~GKControlPlanDelCmd() override;
};
