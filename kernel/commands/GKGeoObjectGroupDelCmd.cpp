#include "kernel/commands/GKGeoObjectGroupDelCmd.h"

#include "kernel/core/GKModel.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKGeoObjectGroup.h"
#include "kernel/geometry/GKLayer.h"

GKGeoObjectGroupDelCmd::GKGeoObjectGroupDelCmd() : group(nullptr), layer(nullptr) {}

GKGeoObjectGroupDelCmd::~GKGeoObjectGroupDelCmd() = default;

bool GKGeoObjectGroupDelCmd::init(GKObject* object)
{
    group = dynamic_cast<GKGeoObjectGroup*>(object);
    if (!group)
        return false;
    return GKObjectDelCmd::init(object);
}

void GKGeoObjectGroupDelCmd::doit()
{
    if (group) {
        layer = group->getLayer();
        members = group->getObjects();
        for (GKGeoObject* member : members)
            group->removeObject(member);
        if (layer && group->getModel())
            group->getModel()->getGeoModel().remove(layer, group);
    }
    GKObjectDelCmd::doit();
}

void GKGeoObjectGroupDelCmd::undoit()
{
    GKObjectDelCmd::undoit();
    if (!group)
        return;
    if (layer && group->getModel())
        group->getModel()->getGeoModel().add(layer, group);
    for (GKGeoObject* member : members)
        group->addObject(member);
}
