#pragma once
// Removal of the connections that one object keeps to an object being deleted; run by that deletion.

#include "kernel/vrxkernel_export.h"

class GKObject;

class VRXKERNEL_EXPORT GKObjectConnectionDelCmd
{
public:
    GKObjectConnectionDelCmd();
    virtual ~GKObjectConnectionDelCmd();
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
    bool done;
};
