#include "kernel/commands/network/GKTurningDelCmd.h"

#include "kernel/commands/network/GKNodeDelCmd.h"
#include "kernel/control/GKControlPlanSignal.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSelection.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"

GKTurningDelCmd::GKTurningDelCmd()
    : keepNodeSelected(true)
    , removeNode(true)
    , model(nullptr)
    , node(nullptr)
    , nodeDeletion(nullptr)
{
}

GKTurningDelCmd::~GKTurningDelCmd()
{
    if (isDone())
        qDeleteAll(removed);
    delete nodeDeletion;
    // The turnings are this class's: the generic destructor must not free the object it names.
    setObject(nullptr);
}

bool GKTurningDelCmd::init(GKObject* object)
{
    auto* turning = dynamic_cast<GKTurning*>(object);
    if (!turning) {
        setFailure(tr("no turning"));
        return false;
    }
    return init(QVector<GKTurning*> { turning });
}

bool GKTurningDelCmd::init(const QVector<GKTurning*>& values)
{
    turnings = values;
    turnings.removeAll(nullptr);
    if (turnings.isEmpty())
        return false;
    // Named for the step's bookkeeping (one deletion per object); the generic machinery is not used.
    setObject(turnings.first());
    model = turnings.first()->getModel();
    node = turnings.first()->getNode();
    if (node) {
        for (const auto& entry : node->getAllPriorities()) {
            if (turnings.contains(entry.first.first) || turnings.contains(entry.first.second))
                priorities.insert(qMakePair(entry.first.first, entry.first.second), entry.second);
        }
        for (GKControlPlanSignal* signal : node->getSignals()) {
            for (GKTurning* turning : turnings) {
                if (signal && signal->usedTurning(turning)) {
                    signalTurnings.append(qMakePair(signal, signal->getTurnings()));
                    break;
                }
            }
        }
    }
    return true;
}

void GKTurningDelCmd::doit()
{
    removed.clear();
    if (node)
        nodePosition = node->getPosition();
    for (GKTurning* turning : turnings) {
        // Another deletion of the same step may have taken it already.
        if (!model || model->getCatalog().find(turning->getId()) != turning)
            continue;
        if (node) {
            node->removeTurning(turning);
            node->setStatus(GKObject::eModified);
        }
        model->getCatalog().remove(turning);
        removed.append(turning);
    }
    for (const auto& entry : signalTurnings) {
        for (GKTurning* turning : removed)
            entry.first->removeTurning(turning);
    }
    if (!node || removed.isEmpty())
        return;
    if (removeNode && !nodeDeletion && node->getTurnings().isEmpty())
        nodeDeletion = GKObjectDelCmd::prepare(new GKNodeDelCmd(), node);
    if (nodeDeletion) {
        nodeDeletion->doit();
        nodeDeletion->setDone(true);
    } else {
        node->updatePosition();
        if (keepNodeSelected && model) {
            model->getGeoModel().getSelection().select(node);
            node->selected(true);
        }
    }
}

void GKTurningDelCmd::undoit()
{
    if (removed.isEmpty())
        return;
    if (nodeDeletion) {
        nodeDeletion->undoit();
        nodeDeletion->setDone(false);
    }
    for (GKTurning* turning : removed) {
        model->getCatalog().add(turning);
        if (node) {
            node->addTurning(turning, false, true);
            node->setStatus(GKObject::eModified);
        }
    }
    if (node) {
        for (auto it = priorities.constBegin(); it != priorities.constEnd(); ++it)
            node->setPriority(it.key().first, it.key().second, it.value());
        // Each signal gets its turnings back in their former order.
        for (const auto& entry : signalTurnings) {
            entry.first->removeAllTurnings();
            for (GKTurning* turning : entry.second)
                entry.first->addTurning(turning);
        }
        node->setPosition(nodePosition);
    }
}

void GKTurningDelCmd::setDone(bool value)
{
    GKObjectDelCmd::setDone(value);
}
