#include "kernel/commands/view/GKCameraDelCmd.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"

GKCameraDelCmd::GKCameraDelCmd() = default;
GKCameraDelCmd::~GKCameraDelCmd() = default;

void GKCameraDelCmd::doit()
{
    GKObject* camera = getObject();
    GKModel* owner = camera ? camera->getModel() : nullptr;
    GKType* type = owner ? owner->getType(QStringLiteral("GKCamera")) : nullptr;
    deleted = type && owner->getCatalog().size(type) >= 2;
    if (deleted)
        GKObjectDelCmd::doit();
}

void GKCameraDelCmd::undoit()
{
    if (deleted)
        GKObjectDelCmd::undoit();
}

void GKCameraDelCmd::setDone(bool value)
{
    GKObjectDelCmd::setDone(value && deleted);
}
