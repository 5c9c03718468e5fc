#include "kernel/commands/network/GKSectionObjectDelCmd.h"

#include "kernel/geometry/GKGeoObject.h"

GKSectionObjectDelCmd::GKSectionObjectDelCmd()
    : section(nullptr)
    , next(nullptr)
{
}

GKSectionObjectDelCmd::~GKSectionObjectDelCmd() = default;

void GKSectionObjectDelCmd::doit()
{
    auto* object = dynamic_cast<GKGeoObject*>(getObject());
    section = object ? object->getBottomObject() : nullptr;
    if (section)
        next = section->removeTopObjectWithPos(object);
    GKObjectDelCmd::doit();
}

void GKSectionObjectDelCmd::undoit()
{
    GKObjectDelCmd::undoit();
    auto* object = dynamic_cast<GKGeoObject*>(getObject());
    if (!object || !section)
        return;
    object->setBottomObject(nullptr);
    if (next)
        section->addTopObjectInPos(object, next);
    else
        section->addTopObject(object);
    object->increaseTick();
}
