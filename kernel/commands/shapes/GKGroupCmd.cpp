#include "kernel/commands/shapes/GKGroupCmd.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSelection.h"
#include "kernel/core/GKSystem.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKGeoObjectGroup.h"
#include "kernel/geometry/GKLayer.h"

GKGroupCmd::GKGroupCmd()
    : layer(nullptr)
    , group(nullptr)
{
    setName(tr("Group"));
}

GKGroupCmd::~GKGroupCmd()
{
    if (!isDone())
        delete group;
}

void GKGroupCmd::setData(const QList<GKObject*>& objects)
{
    for (GKObject* object : objects) {
        auto* geo = dynamic_cast<GKGeoObject*>(object);
        if (!geo || geo->getBottomObject() || !geo->canBeGrouped() || !geo->canBeModified())
            continue;
        if (members.contains(geo))
            continue;
        if (members.isEmpty())
            layer = geo->getLayer();
        members.append(geo);
    }
}

GKCommandReport* GKGroupCmd::init(GKModel* target)
{
    GKCommand::init(target);
    if (!layer || members.size() < 2)
        return new GKCommandReport(1, tr("Nothing to group."));
    return nullptr;
}

void GKGroupCmd::doit()
{
    GKModel* model = getModel();
    if (!model)
        return;
    if (!group)
        group = dynamic_cast<GKGeoObjectGroup*>(
            GKSystem::newObject(QStringLiteral("GKGeoObjectGroup"), model, -1, true));
    else
        model->getCatalog().add(group);
    if (!group)
        return;
    GKSelection& selection = model->getGeoModel().getSelection();
    for (GKGeoObject* member : members) {
        group->addObject(member);
        selection.deselect(member);
        member->increaseTick();
    }
    model->getGeoModel().add(layer, group);
    selection.select(group);
    group->increaseTick();
}

void GKGroupCmd::undoit()
{
    GKModel* model = getModel();
    if (!model || !group)
        return;
    GKSelection& selection = model->getGeoModel().getSelection();
    selection.deselect(group);
    for (GKGeoObject* member : members) {
        group->removeObject(member);
        selection.select(member);
        member->increaseTick();
    }
    model->getGeoModel().remove(layer, group);
    model->getCatalog().remove(group);
}

GKUnGroupCmd::GKUnGroupCmd()
{
    setName(tr("Ungroup"));
}

GKUnGroupCmd::~GKUnGroupCmd()
{
    if (isDone())
        qDeleteAll(order);
}

void GKUnGroupCmd::setData(GKGeoObjectGroup* group)
{
    if (!group || !group->canBeModified() || group->getGroup() || groups.contains(group))
        return;
    order.append(group);
    groups.insert(group, group->getObjects());
    layers.insert(group, group->getLayer());
}

void GKUnGroupCmd::setData(const QList<GKObject*>& objects)
{
    for (GKObject* object : objects)
        setData(dynamic_cast<GKGeoObjectGroup*>(object));
}

GKCommandReport* GKUnGroupCmd::init(GKModel* target)
{
    GKCommand::init(target);
    if (groups.isEmpty())
        return new GKCommandReport(1, tr("Nothing to ungroup."));
    return nullptr;
}

void GKUnGroupCmd::doit()
{
    for (GKGeoObjectGroup* group : order) {
        for (GKGeoObject* member : groups.value(group)) {
            group->removeObject(member);
            member->increaseTick();
        }
        if (GKModel* model = group->getModel()) {
            model->getGeoModel().remove(layers.value(group), group);
            model->getCatalog().remove(group);
        }
    }
}

void GKUnGroupCmd::undoit()
{
    for (GKGeoObjectGroup* group : order) {
        for (GKGeoObject* member : groups.value(group)) {
            group->addObject(member);
            member->increaseTick();
        }
        group->increaseTick();
        if (GKModel* model = group->getModel()) {
            model->getGeoModel().add(layers.value(group), group);
            model->getCatalog().add(group);
        }
    }
}
