#include "kernel/core/GKSignalRouter.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/geometry/GKLayer.h"

GKSignalRouter::GKSignalRouter() = default;
GKSignalRouter::~GKSignalRouter() = default;

bool GKSignalRouter::emitNow(qint16 kind, GKObject* container, GKObject* object)
{
    GKModel* model = object ? object->getModel() : nullptr;
    if (!model || !model->isOnRestore())
        return true;
    // While a project is read the objects may not exist yet: kept by id and replayed later.
    pending.append({kind, container ? container->getId() : 0u, object->getId()});
    return false;
}

void GKSignalRouter::activateObjectAdded(GKObject* container, GKObject* object)
{
    if (emitNow(eAdded, container, object))
        emit objectAdded(container, object);
}

void GKSignalRouter::activateObjectAddedInLayer(GKLayer* layer, GKGeoObject* object, GKGeoObject* before)
{
    if (emitNow(eAddedInLayer, layer, object))
        emit objectAddedInLayer(layer, object, before);
}

void GKSignalRouter::activateObjectRemoved(GKObject* container, GKObject* object) { emit objectRemoved(container, object); }
void GKSignalRouter::activateObjectRemovedInLayer(GKLayer* layer, GKGeoObject* object)
{
    emit objectRemovedInLayer(layer, object);
}
void GKSignalRouter::activateObjectMovedToNewLayer(GKLayer* from, GKLayer* to, GKGeoObject* object)
{
    emit objectMovedToNewLayer(from, to, object);
}
void GKSignalRouter::activateModelStatusChanged(GKModel* model, int status) { emit modelStatusChanged(model, status); }
void GKSignalRouter::activateObjectModified(GKObject* object) { emit objectModified(object); }
void GKSignalRouter::activateAllObjectsRemoved(GKModel* model, GKType* type, bool flag) { emit allObjectsRemoved(model, type, flag); }
void GKSignalRouter::activateTypeCreated(GKModel* model, GKType* type) { emit typeCreated(model, type); }
void GKSignalRouter::activateFirstObjectOfTypeCreated(GKModel* model, GKType* type) { emit firstObjectOfTypeCreated(model, type); }

void GKSignalRouter::executePendingSignals(GKModel* model)
{
    if (!model)
        return;
    const GKCatalog& catalog = model->getCatalog();
    const QVector<Pending> records = pending;
    for (const Pending& record : records) {
        if (record.kind == eAdded) {
            GKObject* object = catalog.find(record.secondId);
            if (object)
                emit objectAdded(catalog.find(record.firstId), object);
        } else if (record.kind == eAddedInLayer) {
            // A found object of another class counts as not found.
            auto* object = dynamic_cast<GKGeoObject*>(catalog.find(record.secondId));
            if (object)
                emit objectAddedInLayer(dynamic_cast<GKLayer*>(catalog.find(record.firstId)), object, nullptr);
        }
    }
}

void GKSignalRouter::resetPendingSignals() { pending.clear(); }
