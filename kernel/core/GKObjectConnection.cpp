#include "kernel/core/GKObjectConnection.h"

#include "kernel/core/GKTypeDeclaration.h"

VRX_DECLARE_TYPE(GKObjectConnection)

GKObjectConnection::GKObjectConnection() : connectionObject(nullptr), connectionType(eUndefined), position(0.0f) {}
GKObjectConnection::~GKObjectConnection() = default;
void GKObjectConnection::store(GKDataStream& stream) { GKObject::store(stream); }
void GKObjectConnection::restore(GKDataStream& stream) { GKObject::restore(stream); }
bool GKObjectConnection::checkForValidity(GKDataStream& stream) { return GKObject::checkForValidity(stream); }
void GKObjectConnection::storeXML(GKTextStream& stream) { GKObject::storeXML(stream); }
void GKObjectConnection::restoreXML(GKTextStream& stream, QDomNode& node) { GKObject::restoreXML(stream, node); }

GKObject* GKObjectConnectionFactory(GKModel*, GKType*)
{
    return new GKObjectConnection();
}
