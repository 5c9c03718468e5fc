#include "gui/drawers2d/G2DGKNodeDrawer.h"

#include "gui/drawers2d/G2DGKTurningDrawer.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKTurning.h"

G2DGKNodeDrawer::G2DGKNodeDrawer() = default;

G2DGKNodeDrawer::~G2DGKNodeDrawer()
{
    qDeleteAll(turningDrawers);
}

void G2DGKNodeDrawer::setModel(GKGeoObject* object)
{
    G2DDrawer::setModel(object);
    auto* node = dynamic_cast<GKNode*>(object);
    const QVector<GKTurning*> turnings = node ? node->getTurnings() : QVector<GKTurning*>();
    if (turnings.size() == turningDrawers.size())
        return;
    qDeleteAll(turningDrawers);
    turningDrawers.clear();
    for (GKTurning* turning : turnings) {
        auto* drawer = new G2DGKTurningDrawer();
        drawer->setModel(turning);
        turningDrawers.append(drawer);
    }
}

void G2DGKNodeDrawer::draw(G2DDrawContext&) { }

GDrawerHit* G2DGKNodeDrawer::hit(G2DDrawContext&, GKPoint&)
{
    return nullptr;
}

void G2DGKNodeDrawer::updateGeometry(const G2DUpdateGeometryContext&) { }

G2DGKTurningDrawer* G2DGKNodeDrawer::getDrawer(GKTurning* turning) const
{
    for (G2DGKTurningDrawer* drawer : turningDrawers) {
        if (drawer->getModel() == turning)
            return drawer;
    }
    return nullptr;
}
