#include "kernel/commands/network/GKNodeNewCmd.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/network/GKNode.h"

GKNodeNewCmd::GKNodeNewCmd()
    : node(nullptr)
    , layer(nullptr)
{
    setName(tr("New Node"));
}

GKNodeNewCmd::~GKNodeNewCmd()
{
    if (!isDone())
        delete node;
}

GKCommandReport* GKNodeNewCmd::init(GKModel* target)
{
    if (GKCommandReport* report = GKCommand::init(target))
        return report;
    layer = target ? target->getGeoModel().getActiveLayer(true) : nullptr;
    if (!layer)
        return new GKCommandReport(1, tr("No layer available"));
    return nullptr;
}

void GKNodeNewCmd::doit()
{
    GKModel* model = getModel();
    if (!model)
        return;
    if (!node) {
        node = dynamic_cast<GKNode*>(GKSystem::newObject(QStringLiteral("GKNode"), model, -1, true));
        if (!node)
            return;
        node->setPosition(position);
    } else {
        model->getCatalog().add(node);
    }
    node->increaseTick();
    model->getGeoModel().add(layer, node);
}

void GKNodeNewCmd::undoit()
{
    GKModel* model = getModel();
    if (!model || !node)
        return;
    model->getGeoModel().remove(layer, node);
    model->getCatalog().remove(node);
}
