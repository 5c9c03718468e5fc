#pragma once
// Cut of one geo object by a drawn line, run with the cuts of the other objects as one undo step.

#include "kernel/geometry/GKPoint.h"
#include "kernel/vrxkernel_export.h"

class GKGeoObject;

// Not a GKCommand: the command that gathers the cuts of a selection runs them.
class VRXKERNEL_EXPORT GKGeoObjectCutCmd
{
public:
    GKGeoObjectCutCmd();
    virtual ~GKGeoObjectCutCmd();

    /// Binds the object and the line from p1 to p2; false when the object cannot be cut this way.
    virtual bool init(GKGeoObject* object, const GKPoint& p1, const GKPoint& p2, bool flag) = 0;
    virtual void doit() = 0;
    virtual void undoit() = 0;
    virtual void setDone(bool value);
    virtual void commandToBeDone();
    virtual void commandDone();
    virtual void commandToBeUndoed();
    virtual void commandUndoed();

    bool isDone() const { return done; }

private:
    bool done;
};
