#include "kernel/commands/control/GKControlPlanNewCmd.h"

#include "kernel/control/GKControlPlan.h"

GKControlPlanNewCmd::GKControlPlanNewCmd()
    : GKFolderPlacedNewCmd(
        QStringLiteral("GKControlPlan"), QStringLiteral("GKModel::controlPlans"), tr("New Control Plan"))
{
}

GKControlPlanNewCmd::~GKControlPlanNewCmd() = default;

GKControlPlan* GKControlPlanNewCmd::createdObject() const
{
    return dynamic_cast<GKControlPlan*>(getCreatedObject());
}

void GKControlPlanNewCmd::applyAdditions(GKObject* created)
{
    if (auto* plan = dynamic_cast<GKControlPlan*>(created))
        plan->setName(plan->getNameAutomatically());
}

GKCommand* GKControlPlanNewCmdFactory(GKModel*, GKType*)
{
    return new GKControlPlanNewCmd();
}
