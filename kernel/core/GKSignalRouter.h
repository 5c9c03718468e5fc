#pragma once
// Announces per model that objects were added, removed or modified, types created and status changes.

#include "kernel/vrxkernel_export.h"

#include <QObject>
#include <QVector>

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
    void activateObjectRemoved(GKObject* container, GKObject* object);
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
    void modelStatusChanged(GKModel* model, int status);
    void objectModified(GKObject* object);
    void allObjectsRemoved(GKModel* model, GKType* type, bool flag);
    void typeCreated(GKModel* model, GKType* type);
    void firstObjectOfTypeCreated(GKModel* model, GKType* type);

private:
    struct Pending
    {
        qint16 kind;
        quint32 firstId;
        quint32 secondId;
    };
    QVector<Pending> pending;
};
