#include "kernel/commands/demand/GKRoadTypeNewCmd.h"

#include "kernel/network/GKRoadType.h"

GKRoadTypeNewCmd::GKRoadTypeNewCmd()
    : GKFolderPlacedNewCmd(
        QStringLiteral("GKRoadType"), QStringLiteral("GKModel::roadTypes"), tr("New Road Type"))
{
}

GKRoadTypeNewCmd::~GKRoadTypeNewCmd() = default;

GKRoadType* GKRoadTypeNewCmd::createdObject() const
{
    return dynamic_cast<GKRoadType*>(getCreatedObject());
}

void GKRoadTypeNewCmd::doit()
{
    GKFolderPlacedNewCmd::doit();
    GKRoadType* road = createdObject();
    if (road && !GKRoadType::getDefault(getModel(), false))
        road->setAsDefault();
}

void GKRoadTypeNewCmd::undoit()
{
    if (GKRoadType* road = createdObject()) {
        if (road->isDefault())
            road->unSetAsDefault();
    }
    GKFolderPlacedNewCmd::undoit();
}
