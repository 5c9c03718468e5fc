#include "kernel/commands/GKControlPlanNewCmd.h"

#include "kernel/control/GKControlPlan.h"

#include <QCoreApplication>

GKControlPlanNewCmd::GKControlPlanNewCmd()
    : GKObjectNewCmd(QStringLiteral("GKControlPlan"), QStringLiteral("GKModel::controlPlans"))
{
    setName(QCoreApplication::translate("GKControlPlanNewCmd", "New Control Plan"));
}

GKControlPlanNewCmd::~GKControlPlanNewCmd() = default;

GKControlPlan* GKControlPlanNewCmd::getControlPlan() const
{
    return dynamic_cast<GKControlPlan*>(getObject());
}

void GKControlPlanNewCmd::prepare(GKObject* created)
{
    if (auto* plan = dynamic_cast<GKControlPlan*>(created))
        plan->setName(plan->getNameAutomatically());
}

GKCommand* GKControlPlanNewCmdFactory()
{
    return new GKControlPlanNewCmd();
}
