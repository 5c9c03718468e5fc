#include "gui/tools/GTranslationCmd.h"

#include "gui/dylabels/GKDyLabel2D.h"
#include "gui/tools/GMoveCmdSupport.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/geometry/GKGeoObject.h"

using namespace GMoveCmdSupport;

GTranslationCmd::GTranslationCmd()
{
    setName(tr("Translation"));
}

GTranslationCmd::~GTranslationCmd() = default;

void GTranslationCmd::setDelta(const GKPoint& value)
{
    delta = value;
}

void GTranslationCmd::setDelta(GKGeoObject* object, const GKPoint& value)
{
    deltas.append(qMakePair(object, value));
}

bool GTranslationCmd::addDyLabels(GKGeoObject* object)
{
    return addSelectedLabels(object, labels);
}

GKCommandReport* GTranslationCmd::init(GKModel* model)
{
    if (GKCommandReport* report = GKCommand::init(model))
        return report;
    collectSelection(model, true, objects, labels);
    if (objects.isEmpty() && labels.isEmpty())
        return new GKCommandReport(-1, QString());
    return nullptr;
}

bool GTranslationCmd::isEqual(GKCommand* other) const
{
    auto* translation = dynamic_cast<GTranslationCmd*>(other);
    return translation && deltas.isEmpty() && translation->deltas.isEmpty()
        && translation->objects == objects;
}

void GTranslationCmd::merge(GKCommand* other)
{
    if (auto* translation = dynamic_cast<GTranslationCmd*>(other))
        delta = GKPoint(
            delta.x + translation->delta.x, delta.y + translation->delta.y, delta.z + translation->delta.z);
}

void GTranslationCmd::move(double sign)
{
    auto scaled = [sign](const GKPoint& p) { return GKPoint(sign * p.x, sign * p.y, sign * p.z); };
    if (!deltas.isEmpty()) {
        for (const auto& pair : qAsConst(deltas)) {
            pair.first->translate(inLayerUnits(pair.first, scaled(pair.second)));
            pair.first->setStatus(GKObject::eModified);
        }
        refreshFloor(objects);
        return;
    }
    const GKPoint by = scaled(delta);
    for (GKGeoObject* object : qAsConst(objects)) {
        // Nodes follow their sections; moving them by themselves would tear the junction apart.
        if (!isNode(object))
            object->translate(inLayerUnits(object, by));
        object->setStatus(GKObject::eModified);
    }
    for (GKDyLabel2D* label : qAsConst(labels)) {
        GKGeoObject* owner = labelObject(label);
        const GKPoint step = inLayerUnits(owner, by);
        const GKPoint& at = label->getPos();
        label->setPos(GKPoint(at.x + step.x, at.y + step.y, at.z + step.z));
        if (owner)
            owner->setStatus(GKObject::eModified);
    }
    refreshFloor(objects);
}

void GTranslationCmd::doit()
{
    move(1.0);
}

void GTranslationCmd::undoit()
{
    move(-1.0);
}
