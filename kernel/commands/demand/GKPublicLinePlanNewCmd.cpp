#include "kernel/commands/demand/GKPublicLinePlanNewCmd.h"

GKPublicLinePlanNewCmd::GKPublicLinePlanNewCmd()
    : GKFolderPlacedNewCmd(QStringLiteral("GKPublicLinePlan"), QStringLiteral("GKModel::publicPlans"),
        tr("New Public Transport Plan"))
{
}

GKPublicLinePlanNewCmd::~GKPublicLinePlanNewCmd() = default;
