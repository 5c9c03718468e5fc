#include "kernel/commands/network/GKCenConnectionNewCmd.h"

#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKSystem.h"
#include "kernel/network/GKCenConnection.h"
#include "kernel/network/GKCentroid.h"

GKCenConnectionNewCmd::GKCenConnectionNewCmd()
    : object(nullptr)
    , centroid(nullptr)
    , fromCentroid(false)
    , connection(nullptr)
{
    setName(tr("New centroid connection"));
}

GKCenConnectionNewCmd::~GKCenConnectionNewCmd()
{
    // Once added the centroid owns it; before that, or after an undo, nothing else does.
    if (!isDone())
        delete connection;
}

void GKCenConnectionNewCmd::setData(GKGeoObject* value, GKCentroid* target)
{
    object = value;
    centroid = target;
    fromCentroid = false;
}

void GKCenConnectionNewCmd::setData(GKCentroid* source, GKGeoObject* value)
{
    centroid = source;
    object = value;
    fromCentroid = true;
}

GKCommandReport* GKCenConnectionNewCmd::init(GKModel* model)
{
    if (GKCommandReport* report = GKCommand::init(model))
        return report;
    if (!centroid || !object)
        return new GKCommandReport(-1);
    const GKCentroid::GKCentroidTypes existing = centroid->objectConnectionType(object);
    if (existing == GKCentroid::eFromTo || (existing == GKCentroid::eFrom && !fromCentroid)
        || (existing == GKCentroid::eTo && fromCentroid))
        return new GKCommandReport(1, tr("This connection already exist."));
    connection = dynamic_cast<GKCenConnection*>(
        GKSystem::newObject(QStringLiteral("GKCenConnection"), model, -1, true));
    if (!connection)
        return new GKCommandReport(1, tr("The centroid connection could not be created."));
    connection->setConnectionType(fromCentroid ? GKObjectConnection::eTo : GKObjectConnection::eFrom);
    connection->setConnectionObject(object);
    return nullptr;
}

void GKCenConnectionNewCmd::doit()
{
    if (!centroid || !connection)
        return;
    centroid->addConnection(connection);
    centroid->increaseTick();
}

void GKCenConnectionNewCmd::undoit()
{
    if (!centroid || !connection)
        return;
    centroid->removeConnection(connection);
    centroid->increaseTick();
}
