#include "kernel/commands/network/GKNodeDelCmd.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"

GKNodeDelCmd::GKNodeDelCmd() = default;

GKNodeDelCmd::~GKNodeDelCmd()
{
    if (isDone())
        qDeleteAll(turnings);
}

void GKNodeDelCmd::doit()
{
    auto* node = dynamic_cast<GKNode*>(getObject());
    turnings.clear();
    if (node) {
        // Only the turnings still in the model: another deletion of the same step may have taken some.
        const QVector<GKTurning*> held = node->getTurnings();
        for (GKTurning* turning : held) {
            node->removeTurning(turning);
            if (node->getModel() && node->getModel()->getCatalog().remove(turning))
                turnings.append(turning);
        }
    }
    GKObjectDelCmd::doit();
}

void GKNodeDelCmd::undoit()
{
    GKObjectDelCmd::undoit();
    auto* node = dynamic_cast<GKNode*>(getObject());
    if (!node)
        return;
    for (GKTurning* turning : turnings) {
        if (node->getModel())
            node->getModel()->getCatalog().add(turning);
        node->addTurningFromRestore(turning);
        if (turning->getOrigin())
            turning->getOrigin()->setDestination(node);
        if (turning->getDestination())
            turning->getDestination()->setOrigin(node);
    }
    node->increaseTick();
}
