#include "gui/tools/GMoveCmdSupport.h"

#include "gui/drawers2d/G2DDrawer.h"
#include "gui/dylabels/GKDyLabel2D.h"
#include "gui/framework/GKGUISystem.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSelection.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/network/GKNode.h"
#include "kernel/scene/GK3DSystem.h"
#include "kernel/scene/GKFloor.h"

namespace GMoveCmdSupport {

bool addSelectedLabels(GKGeoObject* object, QVector<GKDyLabel2D*>& labels)
{
    G2DDrawer* drawer = GKGUISystem::getGUISystem().find2DDrawer(object);
    const QVector<GKDyLabel2D*>* all = drawer ? drawer->getDyLabels() : nullptr;
    bool any = false;
    if (!all)
        return false;
    for (GKDyLabel2D* label : *all) {
        if (label && label->isSelected()) {
            labels.append(label);
            any = true;
        }
    }
    return any;
}

void collectSelection(
    GKModel* model, bool onlyModifiable, QVector<GKGeoObject*>& objects, QVector<GKDyLabel2D*>& labels)
{
    if (!model)
        return;
    for (GKObject* selected : model->getGeoModel().getSelection().getObjects()) {
        auto* object = dynamic_cast<GKGeoObject*>(selected);
        if (!object || addSelectedLabels(object, labels))
            continue;
        if (!onlyModifiable || object->canBeModified())
            objects.append(object);
    }
}

GKPoint inLayerUnits(const GKGeoObject* object, const GKPoint& metres)
{
    GKLayer* layer = object ? object->getLayer() : nullptr;
    return layer && layer->getUnits() != eGKSizeMeters ? layer->fromMeters(metres) : metres;
}

GKGeoObject* labelObject(const GKDyLabel2D* label)
{
    G2DDrawer* drawer = label ? label->getDrawer() : nullptr;
    return drawer ? drawer->getModel() : nullptr;
}

bool isNode(const GKGeoObject* object)
{
    return dynamic_cast<const GKNode*>(object) != nullptr;
}

void refreshFloor(const QVector<GKGeoObject*>& objects)
{
    GKModel* model = objects.isEmpty() || !objects.first() ? nullptr : objects.first()->getModel();
    if (!model)
        return;
    if (GKFloor* floor = GK3DSystem::get3DSystem().getFloor(model))
        floor->increaseTick();
}
} // namespace GMoveCmdSupport
