#include "kernel/commands/GKFolderDelCmd.h"

#include "kernel/core/GKFolder.h"

GKFolderDelCmd::GKFolderDelCmd()
    : folderRoot(nullptr)
{
}

GKFolderDelCmd::~GKFolderDelCmd() = default;

bool GKFolderDelCmd::init(GKObject* object)
{
    const bool result = GKObjectDelCmd::init(object);
    if (result) {
        if (auto* folder = dynamic_cast<GKFolder*>(object))
            folderRoot = folder->getRoot();
    }
    return result;
}

void GKFolderDelCmd::doit()
{
    GKObjectDelCmd::doit();
    if (wasSkipped())
        return;
    if (auto* folder = dynamic_cast<GKFolder*>(getObject()); folder && folderRoot)
        folder->setRoot(nullptr);
}

void GKFolderDelCmd::undoit()
{
    if (auto* folder = dynamic_cast<GKFolder*>(getObject()); folder && folderRoot && !wasSkipped())
        folder->setRoot(folderRoot);
    GKObjectDelCmd::undoit();
}
