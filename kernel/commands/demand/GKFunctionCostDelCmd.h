#pragma once
// Undoable deletion of a cost function.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKFunctionCostDelCmd : public GKObjectDelCmd
{
public:
    GKFunctionCostDelCmd();
    ~GKFunctionCostDelCmd() override;
};
