#include "kernel/core/GKSignalRouter.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"

GKSignalRouter::GKSignalRouter() = default;
GKSignalRouter::~GKSignalRouter() = default;

void GKSignalRouter::activateObjectAdded(GKObject* container, GKObject* object)
{
    GKModel* model = object ? object->getModel() : nullptr;
    if (!model || !model->isOnRestore()) {
        emit objectAdded(container, object);
        return;
    }
    // While a project is read the objects may not exist yet: kept by id and replayed later.
    pending.append({0, container ? container->getId() : 0u, object->getId()});
}
void GKSignalRouter::activateObjectRemoved(GKObject* container, GKObject* object) { emit objectRemoved(container, object); }
void GKSignalRouter::activateModelStatusChanged(GKModel* model, int status) { emit modelStatusChanged(model, status); }
void GKSignalRouter::activateObjectModified(GKObject* object) { emit objectModified(object); }
void GKSignalRouter::activateAllObjectsRemoved(GKModel* model, GKType* type, bool flag) { emit allObjectsRemoved(model, type, flag); }
void GKSignalRouter::activateTypeCreated(GKModel* model, GKType* type) { emit typeCreated(model, type); }
void GKSignalRouter::activateFirstObjectOfTypeCreated(GKModel* model, GKType* type) { emit firstObjectOfTypeCreated(model, type); }
void GKSignalRouter::executePendingSignals(GKModel* model)
{
    if (!model)
        return;
    const QVector<Pending> records = pending;
    for (const Pending& record : records) {
        if (record.kind != 0)
            continue;
        GKObject* object = model->getCatalog().find(record.secondId);
        if (object)
            emit objectAdded(model->getCatalog().find(record.firstId), object);
    }
}
void GKSignalRouter::resetPendingSignals() { pending.clear(); }
