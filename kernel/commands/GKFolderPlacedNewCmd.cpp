#include "kernel/commands/GKFolderPlacedNewCmd.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"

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
        delete folder;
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
            folder = GKSystem::getSystem().createFolder(root, folderName, false, &parentFolder);
            folderCreated = folder != nullptr;
        }
    }
    if (object) {
        if (folderCreated) {
            if (parentFolder)
                parentFolder->append(folder);
            model->getCatalog().add(folder);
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
    if (folderCreated) {
        if (parentFolder)
            parentFolder->remove(folder);
        model->getCatalog().remove(folder);
    }
}
