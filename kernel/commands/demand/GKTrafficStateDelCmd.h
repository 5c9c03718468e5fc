#pragma once
// Undoable deletion of a traffic state and of its entries in the traffic demands.

#include "kernel/commands/demand/GKTrafficDemandItemDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKTrafficStateDelCmd : public GKTrafficDemandItemDelCmd
{
public:
    GKTrafficStateDelCmd();
    ~GKTrafficStateDelCmd() override;
};
