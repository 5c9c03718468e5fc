#include "gui/tools/GRotationCmd.h"

#include "gui/dylabels/GKDyLabel2D.h"
#include "gui/tools/GMoveCmdSupport.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/network/GKSection.h"

using namespace GMoveCmdSupport;

GRotationCmd::GRotationCmd()
    : angle(0.0)
{
    setName(tr("Rotation"));
}

GRotationCmd::~GRotationCmd() = default;

void GRotationCmd::setData(const GKPoint& value, double by)
{
    centre = value;
    angle = by;
}

bool GRotationCmd::addDyLabels(GKGeoObject* object)
{
    return addSelectedLabels(object, labels);
}

GKCommandReport* GRotationCmd::init(GKModel* model)
{
    if (GKCommandReport* report = GKCommand::init(model))
        return report;
    collectSelection(model, false, objects, labels);
    return nullptr;
}

bool GRotationCmd::isEqual(GKCommand* other) const
{
    auto* rotation = dynamic_cast<GRotationCmd*>(other);
    return rotation && rotation->centre.x == centre.x && rotation->centre.y == centre.y
        && rotation->centre.z == centre.z && rotation->objects == objects;
}

void GRotationCmd::merge(GKCommand* other)
{
    if (auto* rotation = dynamic_cast<GRotationCmd*>(other))
        angle += rotation->angle;
}

void GRotationCmd::turn(double by)
{
    for (GKGeoObject* object : qAsConst(objects)) {
        if (!isNode(object)) {
            object->rotate(inLayerUnits(object, centre), by);
            if (auto* section = dynamic_cast<GKSection*>(object))
                section->autoCurveTurnings(true);
        }
        object->setStatus(GKObject::eModified);
    }
    for (GKDyLabel2D* label : qAsConst(labels)) {
        label->setAngle(label->getAngle() - by);
        if (GKGeoObject* owner = labelObject(label))
            owner->setStatus(GKObject::eModified);
    }
    refreshFloor(objects);
}

void GRotationCmd::doit()
{
    turn(angle);
}

void GRotationCmd::undoit()
{
    turn(-angle);
}
