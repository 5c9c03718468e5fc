#include "kernel/commands/demand/GKProblemNewCmd.h"

#include "kernel/network/GKProblem.h"

GKProblemNewCmd::GKProblemNewCmd()
    : GKFolderPlacedNewCmd(
        QStringLiteral("GKProblem"), QStringLiteral("GKModel::problems"), tr("New Problem"))
{
}

GKProblemNewCmd::~GKProblemNewCmd() = default;

GKProblem* GKProblemNewCmd::createdObject() const
{
    return dynamic_cast<GKProblem*>(getCreatedObject());
}
