#include "kernel/commands/GKObjectDelCmd.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKModel.h"

GKObjectDelCmd::GKObjectDelCmd() : object(nullptr), folder(nullptr), inCatalog(true) {}

GKObjectDelCmd::~GKObjectDelCmd()
{
    if (isDone())
        delete object;
}

bool GKObjectDelCmd::init(GKObject* value)
{
    object = value;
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
