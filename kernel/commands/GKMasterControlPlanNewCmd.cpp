#include "kernel/commands/GKMasterControlPlanNewCmd.h"

#include <QCoreApplication>

GKMasterControlPlanNewCmd::GKMasterControlPlanNewCmd()
    : GKObjectNewCmd(QStringLiteral("GKMasterControlPlan"), QStringLiteral("GKModel::masterControlPlans"))
{
    setName(QCoreApplication::translate("GKMasterControlPlanNewCmd", "New Master Control Plan"));
}

GKMasterControlPlanNewCmd::~GKMasterControlPlanNewCmd() = default;

GKCommand* GKMasterControlPlanNewCmdFactory()
{
    return new GKMasterControlPlanNewCmd();
}
