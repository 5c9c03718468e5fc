#include "kernel/commands/shapes/GKGeoObjectGroupDelCmd.h"

#include "kernel/geometry/GKGeoObjectGroup.h"

GKGeoObjectGroupDelCmd::GKGeoObjectGroupDelCmd()
    : group(nullptr)
{
}

GKGeoObjectGroupDelCmd::~GKGeoObjectGroupDelCmd() = default;

bool GKGeoObjectGroupDelCmd::init(GKObject* object)
{
    group = dynamic_cast<GKGeoObjectGroup*>(object);
    if (!group)
        return false;
    return GKObjectDelCmd::init(object);
}

// The generic steps take the group out of its layer and put it back in the same place.
void GKGeoObjectGroupDelCmd::doit()
{
    if (group) {
        members = group->getObjects();
        for (GKGeoObject* member : members)
            group->removeObject(member);
    }
    GKObjectDelCmd::doit();
}

void GKGeoObjectGroupDelCmd::undoit()
{
    GKObjectDelCmd::undoit();
    if (!group)
        return;
    for (GKGeoObject* member : members)
        group->addObject(member);
}
