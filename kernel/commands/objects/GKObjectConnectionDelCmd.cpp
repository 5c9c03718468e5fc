#include "kernel/commands/objects/GKObjectConnectionDelCmd.h"

#include "kernel/core/GKObjectConnection.h"
#include "kernel/geometry/GKGeoObject.h"

GKObjectConnectionDelCmd::GKObjectConnectionDelCmd()
    : owner(nullptr)
    , removed(nullptr)
    , done(false)
{
}

GKObjectConnectionDelCmd::~GKObjectConnectionDelCmd()
{
    if (done)
        qDeleteAll(connections);
}

bool GKObjectConnectionDelCmd::init(GKObject* o, GKObject* r)
{
    owner = o;
    removed = r;
    connections.clear();
    auto* geo = dynamic_cast<GKGeoObject*>(owner);
    if (const QVector<GKObjectConnection*>* held = geo ? geo->getConnections() : nullptr) {
        for (GKObjectConnection* connection : *held) {
            if (connection && removed && static_cast<GKObject*>(connection->getConnectionObject()) == removed)
                connections.append(connection);
        }
    }
    return true;
}

void GKObjectConnectionDelCmd::doit()
{
    if (auto* geo = dynamic_cast<GKGeoObject*>(owner)) {
        positions.clear();
        for (GKObjectConnection* connection : connections) {
            const QVector<GKObjectConnection*>* held = geo->getConnections();
            positions.append(held ? held->indexOf(connection) : -1);
            geo->removeConnection(connection);
        }
    }
    if (owner)
        owner->increaseTick();
}

void GKObjectConnectionDelCmd::undoit()
{
    if (auto* geo = dynamic_cast<GKGeoObject*>(owner)) {
        for (int i = connections.size() - 1; i >= 0; --i) {
            GKObjectConnection* connection = connections.at(i);
            geo->addConnection(connection);
            QVector<GKObjectConnection*>* held = geo->getConnections();
            const int position = positions.value(i, -1);
            if (held && position >= 0 && position < held->size() && held->last() == connection) {
                held->removeLast();
                held->insert(position, connection);
            }
        }
    }
    if (owner)
        owner->increaseTick();
}
