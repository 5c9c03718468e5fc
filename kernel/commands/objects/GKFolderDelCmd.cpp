#include "kernel/commands/objects/GKFolderDelCmd.h"

#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"

GKFolderDelCmd::GKFolderDelCmd()
    : folderRoot(nullptr)
{
}

GKFolderDelCmd::~GKFolderDelCmd()
{
    qDeleteAll(contentDeletions);
}

bool GKFolderDelCmd::init(GKObject* object)
{
    const bool result = GKObjectDelCmd::init(object);
    auto* folder = dynamic_cast<GKFolder*>(object);
    if (!result || !folder)
        return result;
    folderRoot = folder->getRoot();
    // Contents left behind would keep the freed folder as their parent.
    if (!dynamic_cast<GKModel*>(folder->getAbsoluteRoot()))
        return result;
    for (GKObject* content : folder->getContents()) {
        GKObjectDelCmd* deletion = content ? content->getDelCmd() : nullptr;
        if (!deletion) {
            setFailure(tr("%1 in it cannot be deleted").arg(content ? content->getExtendedId() : QString()));
            return false;
        }
        contentDeletions.append(deletion);
    }
    return result;
}

void GKFolderDelCmd::doit()
{
    for (GKObjectDelCmd* deletion : contentDeletions)
        deletion->doit();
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
    for (int i = contentDeletions.size() - 1; i >= 0; --i)
        contentDeletions.at(i)->undoit();
}

void GKFolderDelCmd::setDone(bool value)
{
    GKObjectDelCmd::setDone(value);
    for (GKObjectDelCmd* deletion : contentDeletions)
        deletion->setDone(value);
}
