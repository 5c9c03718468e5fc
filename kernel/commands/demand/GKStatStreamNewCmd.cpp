#include "kernel/commands/demand/GKStatStreamNewCmd.h"

#include "kernel/network/GKStatStream.h"

GKStatStreamNewCmd::GKStatStreamNewCmd()
    : GKFolderPlacedNewCmd(
        QStringLiteral("GKStatStream"), QStringLiteral("GKModel::statStreams"), tr("New Statistical Stream"))
{
}

GKStatStreamNewCmd::~GKStatStreamNewCmd() = default;

GKStatStream* GKStatStreamNewCmd::createdObject() const
{
    return dynamic_cast<GKStatStream*>(getCreatedObject());
}
