#include "kernel/commands/network/GKTurningDelCmd.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"

GKTurningDelCmd::GKTurningDelCmd()
    : node(nullptr)
    , removeNode(true)
    , nodeRemoved(false)
    , skipped(false)
{
}

GKTurningDelCmd::~GKTurningDelCmd()
{
    if (isDone() && nodeRemoved)
        delete node;
    if (skipped)
        GKObjectDelCmd::init(static_cast<GKObject*>(nullptr));
}

bool GKTurningDelCmd::init(GKObject* object)
{
    auto* turning = dynamic_cast<GKTurning*>(object);
    node = turning ? turning->getNode() : nullptr;
    return GKObjectDelCmd::init(object);
}

void GKTurningDelCmd::doit()
{
    auto* turning = dynamic_cast<GKTurning*>(getObject());
    GKModel* model = turning ? turning->getModel() : nullptr;
    skipped = model && model->getCatalog().find(turning->getId()) != turning;
    if (skipped)
        return;
    if (node && turning) {
        node->removeTurning(turning);
        nodeRemoved = removeNode && node->getTurnings().isEmpty() && node->getModel();
        if (nodeRemoved)
            node->getModel()->getCatalog().remove(node);
    }
    GKObjectDelCmd::doit();
}

void GKTurningDelCmd::undoit()
{
    if (skipped)
        return;
    GKObjectDelCmd::undoit();
    auto* turning = dynamic_cast<GKTurning*>(getObject());
    if (!node || !turning)
        return;
    if (nodeRemoved && node->getModel())
        node->getModel()->getCatalog().add(node);
    nodeRemoved = false;
    node->addTurningFromRestore(turning);
    turning->setNode(node);
    if (turning->getOrigin())
        turning->getOrigin()->setDestination(node);
    if (turning->getDestination())
        turning->getDestination()->setOrigin(node);
    node->increaseTick();
}
