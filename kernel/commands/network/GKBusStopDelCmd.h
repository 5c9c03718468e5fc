#pragma once
// Undoable deletion of a public-transport stop; the lines that list it let it go through their connection
// deletions.

#include "kernel/commands/network/GKSectionObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKBusStopDelCmd : public GKSectionObjectDelCmd
{
public:
    GKBusStopDelCmd();
    ~GKBusStopDelCmd() override;
};
