#include "gui/drawers2d/G2DGKSectionDrawer.h"

G2DGKSectionDrawer::G2DGKSectionDrawer() = default;

G2DGKSectionDrawer::~G2DGKSectionDrawer() = default;

void G2DGKSectionDrawer::draw(G2DDrawContext&) { }

GDrawerHit* G2DGKSectionDrawer::hit(G2DDrawContext&, GKPoint&)
{
    return nullptr;
}

void G2DGKSectionDrawer::updateGeometry(const G2DUpdateGeometryContext&) { }
