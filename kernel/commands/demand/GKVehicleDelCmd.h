#pragma once
// Undoable deletion of a vehicle type.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKVehicleDelCmd : public GKObjectDelCmd
{
public:
    GKVehicleDelCmd();
    ~GKVehicleDelCmd() override;
};
