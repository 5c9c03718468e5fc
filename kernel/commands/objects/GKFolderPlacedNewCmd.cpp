#include "kernel/commands/objects/GKFolderPlacedNewCmd.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"

#include <QSet>

GKFolderPlacedNewCmd::GKFolderPlacedNewCmd(
    const QString& type, const QString& folderInternalName, const QString& commandName)
    : typeName(type)
    , folderName(folderInternalName)
    , folder(nullptr)
    , parentFolder(nullptr)
    , object(nullptr)
    , folderCreated(false)
{
    setName(commandName);
}

GKFolderPlacedNewCmd::~GKFolderPlacedNewCmd()
{
    if (isDone())
        return;
    delete object;
    if (folderCreated)
        qDeleteAll(madeFolders);
}

namespace {
void collectFolders(GKFolder* folder, QSet<GKFolder*>& found)
{
    if (!folder || found.contains(folder))
        return;
    found.insert(folder);
    for (GKObject* content : folder->getContents())
        collectFolders(dynamic_cast<GKFolder*>(content), found);
}
} // namespace

void GKFolderPlacedNewCmd::applyAdditions(GKObject*) { }

GKFolder* GKFindOrMakeFolder(GKFolder* root, const QString& name, QVector<GKFolder*>& made)
{
    if (!root)
        return nullptr;
    if (GKFolder* found = root->findFolder(name))
        return found;
    QSet<GKFolder*> existing;
    collectFolders(root, existing);
    GKFolder* folder = GKSystem::getSystem().createFolder(root, name, false, nullptr);
    for (GKFolder* step = folder; step && !existing.contains(step);
         step = dynamic_cast<GKFolder*>(step->getRoot()))
        made.prepend(step);
    return folder;
}

void GKFolderPlacedNewCmd::doit()
{
    GKModel* model = getModel();
    if (!model)
        return;
    if (!folder) {
        GKFolder* root = folderOwner ? folderOwner->getCreateRootFolder() : model->getCreateRootFolder();
        madeFolders.clear();
        folder = GKFindOrMakeFolder(root, folderName, madeFolders);
        folderCreated = !madeFolders.isEmpty();
        parentFolder = folderCreated ? dynamic_cast<GKFolder*>(madeFolders.first()->getRoot()) : nullptr;
    }
    if (object) {
        if (folderCreated && !madeFolders.isEmpty()) {
            for (GKFolder* made : madeFolders)
                model->getCatalog().add(made);
            if (parentFolder)
                parentFolder->append(madeFolders.first());
        }
        model->getCatalog().add(object);
    } else {
        object = GKSystem::newObject(typeName, model, -1, true);
        if (!object) {
            // Nothing to file: the folders made for it go again.
            if (folderCreated && !madeFolders.isEmpty()) {
                if (parentFolder)
                    parentFolder->remove(madeFolders.first());
                for (GKFolder* made : madeFolders)
                    model->getCatalog().remove(made);
                qDeleteAll(madeFolders);
            }
            madeFolders.clear();
            folderCreated = false;
            folder = nullptr;
            return;
        }
        applyAdditions(object);
    }
    if (folder)
        folder->append(object);
}

void GKFolderPlacedNewCmd::undoit()
{
    GKModel* model = getModel();
    if (!model || !object)
        return;
    if (folder)
        folder->remove(object);
    model->getCatalog().remove(object);
    if (folderCreated && !madeFolders.isEmpty()) {
        if (parentFolder)
            parentFolder->remove(madeFolders.first());
        for (GKFolder* made : madeFolders)
            model->getCatalog().remove(made);
    }
}
