#include "kernel/commands/network/GKNodeDelCmd.h"

#include "kernel/commands/network/GKTurningDelCmd.h"
#include "kernel/control/GKControlJunction.h"
#include "kernel/control/GKControlPlan.h"
#include "kernel/control/GKControlPlanSignal.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKTurning.h"

GKNodeDelCmd::GKNodeDelCmd() = default;

GKNodeDelCmd::~GKNodeDelCmd()
{
    if (isDone() && !wasSkipped()) {
        qDeleteAll(junctions);
        qDeleteAll(nodeSignals);
    }
    qDeleteAll(turningDeletions);
}

bool GKNodeDelCmd::init(GKObject* object)
{
    const bool result = GKObjectDelCmd::init(object);
    auto* node = dynamic_cast<GKNode*>(object);
    if (!node)
        return false;
    // Every turning goes whole with its node, whatever of it is selected.
    for (GKTurning* turning : node->getTurnings()) {
        auto* deletion = new GKTurningDelCmd();
        if (!deletion->init(turning)) {
            delete deletion;
            continue;
        }
        deletion->dontRemoveNode();
        deletion->setKeepNodeSelectedOnDelete(false);
        turningDeletions.append(deletion);
    }
    nodeSignals = node->getSignals();
    GKModel* model = node->getModel();
    GKType* planType = model ? model->getType(QStringLiteral("GKControlPlan")) : nullptr;
    if (planType) {
        for (const GKCatalog::ObjectMap* map : model->getCatalog().getUsedSubTypesFromType(planType)) {
            for (GKObject* candidate : *map) {
                auto* plan = dynamic_cast<GKControlPlan*>(candidate);
                if (GKControlJunction* junction = plan ? plan->getControlJunction(node->getId()) : nullptr)
                    junctions.insert(plan, junction);
            }
        }
    }
    return result;
}

void GKNodeDelCmd::doit()
{
    auto* node = dynamic_cast<GKNode*>(getObject());
    if (!node || !objectStillInModel()) {
        GKObjectDelCmd::doit();
        return;
    }
    for (auto it = junctions.constBegin(); it != junctions.constEnd(); ++it)
        it.key()->removeControlJunction(node->getId());
    for (GKControlPlanSignal* signal : nodeSignals)
        node->removeSignal(signal);
    for (GKTurningDelCmd* deletion : turningDeletions)
        deletion->doit();
    GKObjectDelCmd::doit();
}

void GKNodeDelCmd::undoit()
{
    auto* node = dynamic_cast<GKNode*>(getObject());
    GKObjectDelCmd::undoit();
    if (!node || wasSkipped())
        return;
    for (int i = turningDeletions.size() - 1; i >= 0; --i)
        turningDeletions.at(i)->undoit();
    for (GKControlPlanSignal* signal : nodeSignals)
        node->addSignal(signal);
    for (auto it = junctions.constBegin(); it != junctions.constEnd(); ++it)
        it.key()->addControlJunction(node->getId(), it.value());
}

void GKNodeDelCmd::setDone(bool value)
{
    GKObjectDelCmd::setDone(value);
    for (GKTurningDelCmd* deletion : turningDeletions)
        deletion->setDone(value);
}
