// The polygon's area questions: which objects lie in it, and where traffic enters and leaves it.
#include "kernel/geometry/GKPolygon.h"

QSet<GKGeoObject*> GKPolygon::classifyObjects(GKObjectsClassification, GKLayer*)
{
    return QSet<GKGeoObject*>();
}

bool GKPolygon::isNodeInside(GKNode*)
{
    return false;
}

bool GKPolygon::isSectionEntranceGate(GKSection* section)
{
    return isSectionGate(section, true);
}

bool GKPolygon::isSectionExitGate(GKSection* section)
{
    return isSectionGate(section, false);
}

bool GKPolygon::isSectionGate(GKSection*, bool)
{
    return false;
}
