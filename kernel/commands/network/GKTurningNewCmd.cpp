#include "kernel/commands/network/GKTurningNewCmd.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSelection.h"
#include "kernel/core/GKSystem.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"

GKTurningNewCmd::GKTurningNewCmd()
    : origin(nullptr)
    , destination(nullptr)
    , turning(nullptr)
    , node(nullptr)
    , layer(nullptr)
    , originFrom(0)
    , originTo(0)
    , destinationFrom(0)
    , destinationTo(0)
    , nodeCreated(false)
{
    setName(tr("New turning"));
}

GKTurningNewCmd::~GKTurningNewCmd()
{
    if (isDone())
        return;
    if (nodeCreated)
        delete node;
    delete turning;
}

void GKTurningNewCmd::setTurning(GKSection* from, unsigned int fromFirst, unsigned int fromLast,
    GKSection* to, unsigned int toFirst, unsigned int toLast)
{
    origin = from;
    destination = to;
    originFrom = fromFirst;
    originTo = fromLast;
    destinationFrom = toFirst;
    destinationTo = toLast;
    layer = origin ? origin->getLayer() : nullptr;
}

void GKTurningNewCmd::setTurning(GKSection* from, GKSection* to)
{
    origin = from;
    destination = to;
    layer = origin ? origin->getLayer() : nullptr;
    if (origin) {
        const QPair<int, int> lanes = origin->getLanesAtPos(float(origin->length2D() + 1.0));
        originFrom = unsigned(qMax(0, lanes.first));
        originTo = unsigned(qMax(0, lanes.second));
    }
    if (destination) {
        const QPair<int, int> lanes = destination->getLanesAtPos(0.0f);
        destinationFrom = unsigned(qMax(0, lanes.first));
        destinationTo = unsigned(qMax(0, lanes.second));
    }
}

GKCommandReport* GKTurningNewCmd::init(GKModel* target)
{
    if (GKCommandReport* report = GKCommand::init(target))
        return report;
    GKNode* a = origin ? origin->getDestination() : nullptr;
    GKNode* b = destination ? destination->getOrigin() : nullptr;
    if (a && b) {
        if (a != b)
            return new GKCommandReport(1, tr("Cannot create a turning: sections are in different nodes."));
        if (a->existTurning(origin, destination))
            return new GKCommandReport(1, tr("Cannot create a turning: a turning already exists."));
        node = a;
    } else if (a || b) {
        node = a ? a : b;
    } else if (target) {
        GKSelection& selection = target->getGeoModel().getSelection();
        GKType* nodeType = target->getType(QStringLiteral("GKNode"));
        if (nodeType && selection.size(nodeType, GKSelection::eTypeAndSubtypes) == 1) {
            for (GKObject* selected : selection.getObjects()) {
                if ((node = dynamic_cast<GKNode*>(selected)))
                    break;
            }
        }
    }
    return nullptr;
}

void GKTurningNewCmd::doit()
{
    GKModel* model = getModel();
    if (!model)
        return;
    if (!node) {
        node = dynamic_cast<GKNode*>(GKSystem::newObject(QStringLiteral("GKNode"), model, -1, true));
        if (!node)
            return;
        model->getGeoModel().add(layer, node);
        nodeCreated = true;
    } else if (nodeCreated) {
        model->getCatalog().add(node);
        model->getGeoModel().add(layer, node);
    }
    if (turning) {
        model->getCatalog().add(turning);
    } else {
        turning = dynamic_cast<GKTurning*>(GKSystem::newObject(QStringLiteral("GKTurning"), model, -1, true));
        if (!turning)
            return;
        turning->setOriginLanes(originFrom, originTo);
        turning->setDestinationLanes(destinationFrom, destinationTo);
        turning->setConnection(origin, destination);
    }
    nodePosition = node->getPosition();
    node->addTurning(turning, true, true);
    node->updatePosition();
}

void GKTurningNewCmd::undoit()
{
    GKModel* model = getModel();
    if (!model || !turning || !node)
        return;
    node->removeTurning(turning);
    // Back where it stood, not where its remaining turnings would put it.
    node->setPosition(nodePosition);
    model->getCatalog().remove(turning);
    if (nodeCreated) {
        model->getGeoModel().remove(layer, node);
        model->getCatalog().remove(node);
    }
}
