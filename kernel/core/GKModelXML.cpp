#include "kernel/core/GKModel.h"

#include "kernel/geometry/GKGeoModel.h"

// The model's own element: its object part, then the geo model's.
void GKModel::storeXML(GKTextStream& stream)
{
    GKObject::storeXML(stream);
    geoModel->storeXML(stream);
}

void GKModel::restoreXML(GKTextStream& stream, QDomNode& node)
{
    GKObject::restoreXML(stream, node);
    geoModel->restoreXML(stream, node);
}
