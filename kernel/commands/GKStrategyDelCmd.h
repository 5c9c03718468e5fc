#pragma once
// Undoable deletion of a strategy.

#include "kernel/commands/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKStrategyDelCmd : public GKObjectDelCmd
{
public:
    GKStrategyDelCmd();
    ~GKStrategyDelCmd() override;
};
