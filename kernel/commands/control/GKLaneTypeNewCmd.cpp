#include "kernel/commands/control/GKLaneTypeNewCmd.h"

#include "kernel/network/GKLaneType.h"

GKLaneTypeNewCmd::GKLaneTypeNewCmd()
    : GKFolderPlacedNewCmd(
        QStringLiteral("GKLaneType"), QStringLiteral("GKModel::laneTypes"), tr("New Lane Type"))
{
}

GKLaneTypeNewCmd::~GKLaneTypeNewCmd() = default;

GKLaneType* GKLaneTypeNewCmd::createdObject() const
{
    return dynamic_cast<GKLaneType*>(getCreatedObject());
}
