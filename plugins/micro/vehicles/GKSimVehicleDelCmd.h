#pragma once
// Deletion of a simulated vehicle by the user: the vehicle leaves the kernel too, and the run, told
// by the kernel, deletes the object; the deletion cannot be undone.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "plugins/micro/vemoramicro_export.h"

class VEMORAMICRO_EXPORT GKSimVehicleDelCmd : public GKObjectDelCmd
{
public:
    GKSimVehicleDelCmd();
    ~GKSimVehicleDelCmd() override;

    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;
    void doit() override;
};
