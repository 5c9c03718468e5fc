#pragma once
// Undoable deletion of a traffic condition.

#include "kernel/commands/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKTrafficConditionDelCmd : public GKObjectDelCmd
{
public:
    GKTrafficConditionDelCmd();
    ~GKTrafficConditionDelCmd() override;
};
