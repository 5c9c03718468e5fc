#include "kernel/core/GKSignalRouter.h"

GKSignalRouter::GKSignalRouter() = default;
GKSignalRouter::~GKSignalRouter() = default;

void GKSignalRouter::activateObjectAdded(GKObject* container, GKObject* object) { emit objectAdded(container, object); }
void GKSignalRouter::activateObjectRemoved(GKObject* container, GKObject* object) { emit objectRemoved(container, object); }
void GKSignalRouter::activateModelStatusChanged(GKModel* model, int status) { emit modelStatusChanged(model, status); }
void GKSignalRouter::activateObjectModified(GKObject* object) { emit objectModified(object); }
void GKSignalRouter::activateAllObjectsRemoved(GKModel* model, GKType* type, bool flag) { emit allObjectsRemoved(model, type, flag); }
void GKSignalRouter::activateTypeCreated(GKModel* model, GKType* type) { emit typeCreated(model, type); }
void GKSignalRouter::activateFirstObjectOfTypeCreated(GKModel* model, GKType* type) { emit firstObjectOfTypeCreated(model, type); }
void GKSignalRouter::executePendingSignals(GKModel*) {}
void GKSignalRouter::resetPendingSignals() { pending.clear(); }
