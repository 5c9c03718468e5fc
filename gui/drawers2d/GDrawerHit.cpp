#include "gui/drawers2d/GDrawerHit.h"

GDrawerHit::GDrawerHit(GDrawer* hitDrawer, const GKPoint& hitPoint, int hitPart)
    : drawer(hitDrawer)
    , selectionDrawer(nullptr)
    , dyLabel(nullptr)
    , part(hitPart)
    , point(hitPoint)
    , lastPoint(hitPoint)
{
}

GDrawerHit::~GDrawerHit() = default;
