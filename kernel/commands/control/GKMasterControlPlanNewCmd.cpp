#include "kernel/commands/control/GKMasterControlPlanNewCmd.h"

#include "kernel/control/GKMasterControlPlan.h"

GKMasterControlPlanNewCmd::GKMasterControlPlanNewCmd()
    : GKFolderPlacedNewCmd(QStringLiteral("GKMasterControlPlan"),
        QStringLiteral("GKModel::masterControlPlans"), tr("New Master Control Plan"))
{
}

GKMasterControlPlanNewCmd::~GKMasterControlPlanNewCmd() = default;

GKMasterControlPlan* GKMasterControlPlanNewCmd::createdObject() const
{
    return dynamic_cast<GKMasterControlPlan*>(getCreatedObject());
}

GKCommand* GKMasterControlPlanNewCmdFactory(GKModel*, GKType*)
{
    return new GKMasterControlPlanNewCmd();
}
