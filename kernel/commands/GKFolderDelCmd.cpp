#include "kernel/commands/GKFolderDelCmd.h"

#include "kernel/core/GKFolder.h"

GKFolderDelCmd::GKFolderDelCmd() : folderRoot(nullptr) {}

GKFolderDelCmd::~GKFolderDelCmd() = default;

bool GKFolderDelCmd::init(GKObject* object)
{
    auto* folder = dynamic_cast<GKFolder*>(object);
    if (!folder)
        return false;
    folderRoot = folder->getRoot();
    // The folder leaves the folder that holds it and returns there on undo.
    setFolder(dynamic_cast<GKFolder*>(folderRoot));
    return GKObjectDelCmd::init(object);
}

void GKFolderDelCmd::doit()
{
    GKObjectDelCmd::doit();
    if (auto* folder = dynamic_cast<GKFolder*>(getObject()))
        folder->setRoot(nullptr);
}

void GKFolderDelCmd::undoit()
{
    GKObjectDelCmd::undoit();
    if (auto* folder = dynamic_cast<GKFolder*>(getObject()))
        folder->setRoot(folderRoot);
}
