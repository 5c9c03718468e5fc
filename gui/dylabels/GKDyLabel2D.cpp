#include "gui/dylabels/GKDyLabel2D.h"

GKDyLabel2D::GKDyLabel2D()
    : drawer(nullptr)
    , angle(0.0)
    , selected(false)
{
}

GKDyLabel2D::~GKDyLabel2D() = default;

GKBBox GKDyLabel2D::getBBox(GView*) const
{
    return GKBBox();
}

void GKDyLabel2D::getReferenceShape(QVector<GKPoints>&, GDrawerHit*, G2DView*) const { }

void GKDyLabel2D::draw(const GKPoint&, double, G2DDrawContext&) { }

bool GKDyLabel2D::hit(G2DDrawContext&, GKPoint&)
{
    return false;
}

bool GKDyLabel2D::isEquivalent(GKDyLabel2D*) const
{
    return false;
}
