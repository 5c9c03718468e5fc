#pragma once
// Undoable creation of a control plan ("New Control Plan"), named from its initial time and filed under the
// model's control plans.

#include "kernel/commands/objects/GKFolderPlacedNewCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>

class GKControlPlan;
class GKModel;
class GKType;

class VRXKERNEL_EXPORT GKControlPlanNewCmd : public GKFolderPlacedNewCmd
{
    Q_DECLARE_TR_FUNCTIONS(GKControlPlanNewCmd)
public:
    GKControlPlanNewCmd();
    ~GKControlPlanNewCmd() override;

    GKControlPlan* createdObject() const;
    GKControlPlan* getControlPlan() const { return createdObject(); }

protected:
    void applyAdditions(GKObject* created) override;
};

extern "C" VRXKERNEL_EXPORT GKCommand* GKControlPlanNewCmdFactory(GKModel* model, GKType* type);
