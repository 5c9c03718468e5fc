#include "kernel/geometry/GKGeoModel.h"

GKGeoModel::GKGeoModel(GKModel* m) : model(m) {}

GKGeoModel::~GKGeoModel() = default;

GKObjectDelCmd* GKGeoModel::getDelCmd()
{
    return nullptr;
}

// Layers, styles and the world box come with the rest of the geo model.
void GKGeoModel::storeXML(GKTextStream&) {}
void GKGeoModel::restoreXML(GKTextStream&, QDomNode&) {}
void GKGeoModel::recalculateWorld(const GKPoint&) {}

bool GKGeoModel::anyStyleUsesThisColumn(const GKColumn*) const
{
    return false;
}
