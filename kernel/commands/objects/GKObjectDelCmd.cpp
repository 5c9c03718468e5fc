#include "kernel/commands/objects/GKObjectDelCmd.h"

#include "kernel/commands/objects/GKObjectConnectionDelCmd.h"
#include "kernel/commands/scenario/GKExperimentReferences.h"
#include "kernel/commands/shapes/GKGroupCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSelection.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/geometry/GKGeoObjectGroup.h"
#include "kernel/geometry/GKLayer.h"

#include <memory>

GKObjectDelCmd::GKObjectDelCmd()
    : object(nullptr)
    , folder(nullptr)
    , inCatalog(true)
    , inGeoModel(true)
    , done(false)
    , undoable(true)
    , moveTarget(nullptr)
    , group(nullptr)
    , ungroup(nullptr)
    , folderIndex(-1)
    , layer(nullptr)
    , layerFollower(nullptr)
    , groupIndex(-1)
    , catalogedAtInit(false)
    , skipped(false)
    , experimentReferences(new GKExperimentReferences())
{
}

GKObjectDelCmd::~GKObjectDelCmd()
{
    if (object && done && !skipped) {
        for (GKObjectDelCmd* top : topDeletions) {
            if (auto* geo = dynamic_cast<GKGeoObject*>(top->getObject()))
                geo->setBottomObject(nullptr);
            delete top;
        }
        topDeletions.clear();
        // The objects of the folder tree are out of the model with this one: their deletions free them. The
        // root folder itself (the first deletion) goes with the object's own destructor.
        for (int i = 1; i < deepDeletions.size(); ++i)
            deepDeletions.at(i)->setDone(true);
        qDeleteAll(deepDeletions);
        deepDeletions.clear();
        // A group the deletion dissolved is out of the model with the object: its ungrouping frees it.
        if (ungroup)
            ungroup->setDone(true);
        delete object;
    }
    qDeleteAll(topDeletions);
    qDeleteAll(connectionDeletions);
    qDeleteAll(deepDeletions);
    delete ungroup;
}

void GKObjectDelCmd::setFailure(const QString& value)
{
    if (failure.isEmpty())
        failure = value;
}

GKObjectDelCmd* GKObjectDelCmd::prepare(GKObjectDelCmd* command, GKObject* target)
{
    if (!command)
        return nullptr;
    if (command->init(target))
        return command;
    if (target && target->getModel()) {
        const QString reason
            = command->getFailure().isEmpty() ? tr("it cannot be prepared") : command->getFailure();
        target->getModel()->getLog().addError(
            tr("%1 could not be deleted: %2").arg(target->getExtendedId(), reason));
    }
    delete command;
    return nullptr;
}

bool GKObjectDelCmd::init(GKObject* value)
{
    object = value;
    if (!object) {
        setFailure(tr("no object"));
        return false;
    }
    GKModel* model = object->getModel();
    catalogedAtInit = model && model->getCatalog().find(object->getId()) == object;
    experimentReferences->record(model, object);
    // Without a folder of its type, the object leaves the folder that holds it: a folder must not keep an
    // object the deletion frees.
    if (!folder)
        folder = object->getParentFolders().value(0, nullptr);
    if (GKFolder* root = object->getRootFolder())
        root->getDeepDelCmd(deepDeletions);
    if (!addDelConnection())
        return false;
    if (!addTopObjects())
        return false;
    auto* geo = dynamic_cast<GKGeoObject*>(object);
    if (geo && geo->getGroup()) {
        GKGeoObjectGroup* owner = geo->getGroup();
        if (owner->getObjects().size() > 2) {
            group = owner;
        } else {
            ungroup = new GKUnGroupCmd();
            ungroup->setData(owner);
            std::unique_ptr<GKCommandReport> report(ungroup->init(model));
            if (report) {
                setFailure(tr("its group cannot be dissolved (%1)").arg(report->getMessage()));
                delete ungroup;
                ungroup = nullptr;
                return false;
            }
        }
    }
    return true;
}

bool GKObjectDelCmd::addDelConnection()
{
    GKModel* model = object ? object->getModel() : nullptr;
    if (!model)
        return true;
    bool result = true;
    for (GKObject* interested : model->getInterests(object)) {
        if (!interested || interested == object)
            continue;
        if (GKObjectConnectionDelCmd* command = interested->getDelConnectionCmd(object)) {
            connectionDeletions.append(command);
        } else {
            setFailure(tr("%1 cannot release its references to it").arg(interested->getExtendedId()));
            result = false;
        }
    }
    return result;
}

bool GKObjectDelCmd::addMoveConnection(GKGeoObject* target)
{
    qDeleteAll(connectionDeletions);
    connectionDeletions.clear();
    connectionHolders.clear();
    auto* geo = dynamic_cast<GKGeoObject*>(object);
    GKModel* model = object ? object->getModel() : nullptr;
    if (geo && model) {
        for (GKObject* interested : model->getInterests(object)) {
            auto* holder = dynamic_cast<GKGeoObject*>(interested);
            if (holder && holder->anyConnection(geo) && !connectionHolders.contains(holder))
                connectionHolders.append(holder);
        }
    }
    moveTarget = target;
    return true;
}

bool GKObjectDelCmd::addTopObjects()
{
    auto* geo = dynamic_cast<GKGeoObject*>(object);
    QVector<GKGeoObject*>* tops = geo ? geo->getTopObjects() : nullptr;
    if (!tops)
        return true;
    bool result = true;
    const QVector<GKGeoObject*> placed = *tops;
    for (GKGeoObject* top : placed) {
        // A selected one is deleted by its own command of the same step.
        if (!top || top->isSelected())
            continue;
        if (GKObjectDelCmd* command = top->getDelCmd()) {
            topDeletions.append(command);
        } else {
            setFailure(tr("%1 lies on it and cannot be deleted").arg(top->getExtendedId()));
            result = false;
        }
    }
    return result;
}

void GKObjectDelCmd::doConnections()
{
    for (GKObjectConnectionDelCmd* command : connectionDeletions) {
        command->doit();
        command->setDone(true);
    }
    auto* geo = dynamic_cast<GKGeoObject*>(object);
    if (geo && moveTarget) {
        for (GKGeoObject* holder : connectionHolders) {
            holder->changeConnectionObject(geo, moveTarget);
            holder->increaseTick();
        }
    }
}

void GKObjectDelCmd::undoConnections()
{
    // Last removed, first restored: each connection goes back to the place it left.
    for (int i = connectionDeletions.size() - 1; i >= 0; --i) {
        connectionDeletions.at(i)->undoit();
        connectionDeletions.at(i)->setDone(false);
    }
    auto* geo = dynamic_cast<GKGeoObject*>(object);
    if (geo && moveTarget) {
        for (GKGeoObject* holder : connectionHolders) {
            holder->changeConnectionObject(moveTarget, geo);
            holder->increaseTick();
        }
    }
}

void GKObjectDelCmd::doTopObjects()
{
    for (GKObjectDelCmd* command : topDeletions) {
        command->doit();
        command->setDone(true);
    }
}

void GKObjectDelCmd::undoTopObjects()
{
    for (int i = topDeletions.size() - 1; i >= 0; --i) {
        topDeletions.at(i)->undoit();
        topDeletions.at(i)->setDone(false);
    }
}

bool GKObjectDelCmd::objectStillInModel() const
{
    if (!object)
        return false;
    if (!catalogedAtInit)
        return true;
    GKModel* model = object->getModel();
    return model && model->getCatalog().find(object->getId()) == object;
}

void GKObjectDelCmd::doit()
{
    skipped = !objectStillInModel();
    if (skipped)
        return;
    experimentReferences->remove();
    doConnections();
    GKModel* model = object->getModel();
    if (auto* geo = dynamic_cast<GKGeoObject*>(object)) {
        doTopObjects();
        if (inGeoModel && model) {
            if (auto* asLayer = dynamic_cast<GKLayer*>(geo)) {
                inGeoModel = model->getGeoModel().remove(asLayer->getLayer(), asLayer);
            } else {
                layer = geo->getLayer();
                const int index = layer ? layer->getObjects().indexOf(geo) : -1;
                inGeoModel = index >= 0;
                if (inGeoModel) {
                    if (geo->isSelected())
                        model->getGeoModel().getSelection().deselect(geo);
                    layerFollower = layer->removeWithPos(geo);
                }
            }
        }
        if (group) {
            groupIndex = group->getObjects().indexOf(geo);
            group->removeObject(geo);
        }
        if (ungroup)
            ungroup->doit();
    }
    if (folder) {
        folderIndex = folder->getContents().indexOf(object);
        folder->remove(object);
    }
    for (GKObjectDelCmd* command : deepDeletions)
        command->doit();
    if (inCatalog && model)
        inCatalog = model->getCatalog().remove(object);
}

void GKObjectDelCmd::undoit()
{
    if (skipped || !object)
        return;
    GKModel* model = object->getModel();
    if (inCatalog && model)
        model->getCatalog().add(object);
    if (folder && folderIndex >= 0)
        folder->insert(folderIndex, object);
    for (int i = deepDeletions.size() - 1; i >= 0; --i)
        deepDeletions.at(i)->undoit();
    if (auto* geo = dynamic_cast<GKGeoObject*>(object)) {
        if (group) {
            // Back to its place among the members: the later ones leave and follow it again.
            const QVector<GKGeoObject*> members = group->getObjects();
            const QVector<GKGeoObject*> later = members.mid(qBound(0, groupIndex, members.size()));
            for (GKGeoObject* member : later)
                group->removeObject(member);
            group->addObject(geo);
            for (GKGeoObject* member : later)
                group->addObject(member);
        }
        if (ungroup)
            ungroup->undoit();
        if (inGeoModel && model) {
            if (auto* asLayer = dynamic_cast<GKLayer*>(geo))
                model->getGeoModel().add(asLayer->getLayer(), asLayer);
            else if (layer)
                layer->addInPos(geo, layerFollower);
        }
        undoTopObjects();
    }
    undoConnections();
    experimentReferences->restore();
}

void GKObjectDelCmd::setDone(bool value)
{
    done = value;
}
