#pragma once
// Announces per model that objects were added, removed, modified or moved between layers, types created
// and status changes.

#include "kernel/vrxkernel_export.h"

#include <QObject>
#include <QVector>

class GKGeoObject;
class GKLayer;
class GKModel;
class GKObject;
class GKType;

class VRXKERNEL_EXPORT GKSignalRouter : public QObject
{
    Q_OBJECT
public:
    GKSignalRouter();
    ~GKSignalRouter() override;

    /// Held back while the object's model is being read; emitted at once otherwise.
    void activateObjectAdded(GKObject* container, GKObject* object);
    /// Held back while the object's model is being read (without the object it was put in front of).
    void activateObjectAddedInLayer(GKLayer* layer, GKGeoObject* object, GKGeoObject* before);
    void activateObjectRemoved(GKObject* container, GKObject* object);
    void activateObjectRemovedInLayer(GKLayer* layer, GKGeoObject* object);
    void activateObjectMovedToNewLayer(GKLayer* from, GKLayer* to, GKGeoObject* object);
    void activateModelStatusChanged(GKModel* model, int status);
    void activateObjectModified(GKObject* object);
    void activateAllObjectsRemoved(GKModel* model, GKType* type, bool flag);
    void activateTypeCreated(GKModel* model, GKType* type);
    void activateFirstObjectOfTypeCreated(GKModel* model, GKType* type);

    /// Replays the held-back additions whose objects still exist; keeps the list.
    void executePendingSignals(GKModel* model);
    void resetPendingSignals();

signals:
    void objectAdded(GKObject* container, GKObject* object);
    void objectRemoved(GKObject* container, GKObject* object);
    void objectAddedInLayer(GKLayer* layer, GKGeoObject* object, GKGeoObject* before);
    void objectRemovedInLayer(GKLayer* layer, GKGeoObject* object);
    void objectMovedToNewLayer(GKLayer* from, GKLayer* to, GKGeoObject* object);
    void modelStatusChanged(GKModel* model, int status);
    void objectModified(GKObject* object);
    void allObjectsRemoved(GKModel* model, GKType* type, bool flag);
    void typeCreated(GKModel* model, GKType* type);
    void firstObjectOfTypeCreated(GKModel* model, GKType* type);

private:
    enum PendingKind : qint16 { eAdded = 0, eAddedInLayer = 1 };
    struct Pending
    {
        qint16 kind;
        quint32 firstId;
        quint32 secondId;
    };
    /// False, with the addition queued, while the object's model is being read.
    bool emitNow(qint16 kind, GKObject* container, GKObject* object);

    QVector<Pending> pending;
};
