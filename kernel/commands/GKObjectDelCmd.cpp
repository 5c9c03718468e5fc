#include "kernel/commands/GKObjectDelCmd.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"

GKObjectDelCmd::GKObjectDelCmd()
    : object(nullptr)
    , folder(nullptr)
    , inCatalog(true)
{
}

GKObjectDelCmd::~GKObjectDelCmd()
{
    if (isDone())
        delete object;
}

bool GKObjectDelCmd::init(GKObject* value)
{
    object = value;
    // Without a folder given, the object leaves the folder that holds it and comes back to it.
    if (object && !folder)
        folder = object->getParentFolders().value(0, nullptr);
    return object != nullptr;
}

void GKObjectDelCmd::doit()
{
    if (!object)
        return;
    GKModel* model = object->getModel();
    if (model)
        inCatalog = model->getCatalog().remove(object);
    if (folder)
        folder->remove(object);
}

void GKObjectDelCmd::undoit()
{
    if (!object)
        return;
    GKModel* model = object->getModel();
    if (model && inCatalog)
        model->getCatalog().add(object);
    if (folder)
        folder->append(object);
}
