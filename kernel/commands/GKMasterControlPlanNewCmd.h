#pragma once
// Undoable creation of an empty master control plan, filed under the model's master control plans.

#include "kernel/commands/GKObjectNewCmd.h"
#include "kernel/vrxkernel_export.h"

class VRXKERNEL_EXPORT GKMasterControlPlanNewCmd : public GKObjectNewCmd
{
public:
    GKMasterControlPlanNewCmd();
    ~GKMasterControlPlanNewCmd() override;
};

extern "C" VRXKERNEL_EXPORT GKCommand* GKMasterControlPlanNewCmdFactory();
