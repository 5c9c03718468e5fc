#include "kernel/commands/shapes/GKLayerDelCmd.h"

#include "kernel/core/GKModel.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"

GKLayerDelCmd::GKLayerDelCmd() : parent(nullptr), wasActive(false) {}

GKLayerDelCmd::~GKLayerDelCmd() = default;

bool GKLayerDelCmd::init(GKObject* object)
{
    if (!dynamic_cast<GKLayer*>(object))
        return false;
    return GKObjectDelCmd::init(object);
}

void GKLayerDelCmd::doit()
{
    auto* layer = dynamic_cast<GKLayer*>(getObject());
    GKModel* model = layer ? layer->getModel() : nullptr;
    if (model) {
        GKGeoModel& geoModel = model->getGeoModel();
        parent = layer->getLayer();
        wasActive = geoModel.getActiveLayer(false) == layer;
        geoModel.remove(parent, layer);
    }
    GKObjectDelCmd::doit();
}

void GKLayerDelCmd::undoit()
{
    GKObjectDelCmd::undoit();
    auto* layer = dynamic_cast<GKLayer*>(getObject());
    GKModel* model = layer ? layer->getModel() : nullptr;
    if (!model)
        return;
    GKGeoModel& geoModel = model->getGeoModel();
    geoModel.add(parent, layer);
    if (wasActive)
        geoModel.setActiveLayer(layer);
}
