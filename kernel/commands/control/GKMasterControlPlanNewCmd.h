#pragma once
// Undoable creation of an empty master control plan, filed under the model's master control plans.

#include "kernel/commands/objects/GKFolderPlacedNewCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>

class GKMasterControlPlan;
class GKModel;
class GKType;

class VRXKERNEL_EXPORT GKMasterControlPlanNewCmd : public GKFolderPlacedNewCmd
{
    Q_DECLARE_TR_FUNCTIONS(GKMasterControlPlanNewCmd)
public:
    GKMasterControlPlanNewCmd();
    ~GKMasterControlPlanNewCmd() override;

    GKMasterControlPlan* createdObject() const;
};

extern "C" VRXKERNEL_EXPORT GKCommand* GKMasterControlPlanNewCmdFactory(GKModel* model, GKType* type);
