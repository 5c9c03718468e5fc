#include "kernel/commands/demand/GKPublicLineNewCmd.h"

GKPublicLineNewCmd::GKPublicLineNewCmd()
    : GKFolderPlacedNewCmd(QStringLiteral("GKPublicLine"), QStringLiteral("GKModel::publicLines"),
        tr("New Public Transport Line"))
{
}

GKPublicLineNewCmd::~GKPublicLineNewCmd() = default;
