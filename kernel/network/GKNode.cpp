#include "kernel/network/GKNode.h"

#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"

#include <QDebug>

GKNode::GKNode() = default;

GKNode::~GKNode() = default;

void GKNode::addTurning(GKTurning* turning)
{
    if (!turning)
        return;
    if (turnings.contains(turning)) {
        qDebug("Adding turning %d already added to node %d", int(turning->getId()), int(getId()));
        return;
    }
    turnings.append(turning);
    turning->setNode(this);
    if (turning->getOrigin())
        turning->getOrigin()->setDestination(this);
    if (turning->getDestination())
        turning->getDestination()->setOrigin(this);
}

GKBBox GKNode::getBBox() const
{
    GKBBox box;
    for (GKTurning* turning : turnings) {
        GKSection* from = turning->getOrigin();
        GKSection* to = turning->getDestination();
        if (from && from->nbPoints() > 0)
            box.expand3D(from->getPoint(from->nbPoints() - 1));
        if (to && to->nbPoints() > 0)
            box.expand3D(to->getPoint(0));
    }
    return box;
}
