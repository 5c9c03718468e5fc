#include "gui/drawers2d/G2DGKTurningDrawer.h"

G2DGKTurningDrawer::G2DGKTurningDrawer() = default;

G2DGKTurningDrawer::~G2DGKTurningDrawer() = default;

void G2DGKTurningDrawer::draw(G2DDrawContext&) { }

GDrawerHit* G2DGKTurningDrawer::hit(G2DDrawContext&, GKPoint&)
{
    return nullptr;
}

void G2DGKTurningDrawer::updateGeometry(const G2DUpdateGeometryContext&) { }
