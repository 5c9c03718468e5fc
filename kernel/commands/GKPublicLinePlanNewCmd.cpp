#include "kernel/commands/GKPublicLinePlanNewCmd.h"

GKPublicLinePlanNewCmd::GKPublicLinePlanNewCmd()
    : GKFolderPlacedNewCmd(QStringLiteral("GKPublicLinePlan"), QStringLiteral("GKModel::publicPlans"),
        tr("New Public Transport Plan"))
{
}

GKPublicLinePlanNewCmd::~GKPublicLinePlanNewCmd() = default;
