#include "kernel/commands/GKFolderPlacedNewCmd.h"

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
}

void GKFolderPlacedNewCmd::applyAdditions(GKObject*) { }

void GKFolderPlacedNewCmd::doit()
{
    GKModel* model = getModel();
    if (!model)
        return;
    if (!folder) {
        GKFolder* root = model->getCreateRootFolder();
        folder = root ? root->findFolder(folderName) : nullptr;
        if (!folder && root) {
            QSet<GKFolder*> existing;
            collectFolders(root, existing);
            folder = GKSystem::getSystem().createFolder(root, folderName, false, &parentFolder);
            folderCreated = folder != nullptr;
            for (GKFolder* made = folder; made && !existing.contains(made);
                 made = dynamic_cast<GKFolder*>(made->getRoot()))
                madeFolders.prepend(made);
            if (!madeFolders.isEmpty())
                parentFolder = dynamic_cast<GKFolder*>(madeFolders.first()->getRoot());
        }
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
        if (!object)
            return;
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
