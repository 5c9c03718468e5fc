#pragma once
// Turning: the Bézier curve through a node from one section to another (least form: its node and sections).

#include "kernel/geometry/GKBezierCurve.h"
#include "kernel/vrxkernel_export.h"

class GKNode;
class GKSection;

class VRXKERNEL_EXPORT GKTurning : public GKBezierCurve
{
public:
    GKTurning();
    ~GKTurning() override;

    GKNode* getNode() const { return node; }
    void setNode(GKNode* value) { node = value; }
    GKSection* getOrigin() const { return origin; }
    GKSection* getDestination() const { return destination; }
    /// The sections the turning leaves and enters.
    virtual void setConnection(GKSection* from, GKSection* to);

private:
    GKNode* node;
    GKSection* origin;
    GKSection* destination;
};
