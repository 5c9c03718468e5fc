#pragma once
// The record of one pick: the drawer hit, the part of its object and where; owned by whoever gets it.

#include "gui/vrxgui_export.h"
#include "kernel/geometry/GKPoint.h"

class GDrawer;
class GKDyLabel2D;

class VRXGUI_EXPORT GDrawerHit
{
public:
    GDrawerHit(GDrawer* drawer, const GKPoint& point, int part);
    virtual ~GDrawerHit();

    /// The drawer that produced the hit.
    GDrawer* drawer;
    /// Null, or the drawer of a part object (a turning reached through its node's drawer) that is
    /// selected instead of drawer's object.
    GDrawer* selectionDrawer;
    /// The dynamic label hit, or null for a hit on the object.
    GKDyLabel2D* dyLabel;
    /// 0 the object's body; other values handles of the drawer; -1000 a label of a turning.
    int part;
    GKPoint point;
    /// The last world point of a drag; starts at point.
    GKPoint lastPoint;
};
