#pragma once
// Undoable creation of a control plan ("New Control Plan"), named from its initial time and filed under the
// model's control plans.

#include "kernel/commands/GKObjectNewCmd.h"
#include "kernel/vrxkernel_export.h"

class GKControlPlan;

class VRXKERNEL_EXPORT GKControlPlanNewCmd : public GKObjectNewCmd
{
public:
    GKControlPlanNewCmd();
    ~GKControlPlanNewCmd() override;

    GKControlPlan* getControlPlan() const;

protected:
    void prepare(GKObject* created) override;
};

extern "C" VRXKERNEL_EXPORT GKCommand* GKControlPlanNewCmdFactory();
