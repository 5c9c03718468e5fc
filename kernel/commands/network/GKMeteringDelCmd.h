#pragma once
// Undoable deletion of a metering.

#include "kernel/commands/network/GKSectionObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKMeteringDelCmd : public GKSectionObjectDelCmd
{
public:
    GKMeteringDelCmd();
    ~GKMeteringDelCmd() override;
};
