#include "kernel/commands/GKObjectNewCmd.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"

#include <QCoreApplication>

GKObjectNewCmd::GKObjectNewCmd(const QString& typeName, const QString& folderName)
    : typeName(typeName)
    , folderName(folderName)
    , object(nullptr)
{
}

GKObjectNewCmd::~GKObjectNewCmd()
{
    if (!isDone())
        delete object;
}

GKCommandReport* GKObjectNewCmd::init(GKModel* target)
{
    GKCommand::init(target);
    if (!object && target)
        object = GKSystem::getSystem().newObject(typeName, target, -1, false);
    if (!object) {
        return new GKCommandReport(1,
            QCoreApplication::translate("GKObjectNewCmd", "No object of type %1 can be made.").arg(typeName));
    }
    prepare(object);
    return nullptr;
}

void GKObjectNewCmd::prepare(GKObject*) { }

void GKObjectNewCmd::doit()
{
    GKModel* target = getModel();
    if (!object || !target)
        return;
    target->getCatalog().add(object);
    GKFolder* root = target->getCreateRootFolder();
    GKFolder* folder = root ? root->findFolder(folderName) : nullptr;
    if (!folder && root)
        folder = GKSystem::getSystem().createFolder(root, folderName, false, nullptr);
    if (folder && !folder->isInside(object))
        folder->append(object);
}

void GKObjectNewCmd::undoit()
{
    GKModel* target = getModel();
    if (!object || !target)
        return;
    for (GKFolder* folder : object->getParentFolders())
        folder->remove(object);
    target->getCatalog().remove(object);
}
