#include "kernel/commands/objects/GKFiledObjectDelCmd.h"

#include "kernel/core/GKFolder.h"
#include "kernel/core/GKObject.h"

GKFiledObjectDelCmd::GKFiledObjectDelCmd() = default;
GKFiledObjectDelCmd::~GKFiledObjectDelCmd() = default;

bool GKFiledObjectDelCmd::init(GKObject* object)
{
    if (!GKObjectDelCmd::init(object))
        return false;
    const QVector<GKFolder*> folders = object->getParentFolders();
    if (!folders.isEmpty())
        setFolder(folders.first());
    return true;
}
