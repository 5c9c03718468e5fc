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

// The XML document reader and writer come with the storage layer; GKModelDocument.cpp.pending holds them.
void GKModel::readXML(GKTextStream&) {}
void GKModel::writeXML(GKTextStream&) {}
