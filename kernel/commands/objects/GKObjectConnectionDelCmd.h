#pragma once
// Removal of the connections that one object keeps to an object being deleted; run by that deletion.

#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKObject;
class GKObjectConnection;

class VRXKERNEL_EXPORT GKObjectConnectionDelCmd
{
public:
    GKObjectConnectionDelCmd();
    /// Deletes the recorded connections while done: they are out of their owner then.
    virtual ~GKObjectConnectionDelCmd();
    /// Records the owner's connections to the removed object; true.
    virtual bool init(GKObject* owner, GKObject* removed);
    virtual void doit();
    virtual void undoit();
    virtual void setDone(bool value) { done = value; }
    bool isDone() const { return done; }

    GKObject* getOwner() const { return owner; }
    GKObject* getRemoved() const { return removed; }

private:
    GKObject* owner;
    GKObject* removed;
    QVector<GKObjectConnection*> connections;
    // Each connection's place in its owner's list, so that undo puts it back there.
    QVector<int> positions;
    bool done;
};
