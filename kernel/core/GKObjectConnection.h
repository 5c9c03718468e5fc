#pragma once
// A model object that links its owner to a geo object, with a connection type and a position.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

class GKGeoObject;

class VRXKERNEL_EXPORT GKObjectConnection : public GKObject
{
public:
    /// For centroid connections 0 leads from the centroid into the object, 1 back; 2 is a new connection's.
    enum GKObjectConnectionType : qint32 { eTo = 0, eFrom = 1, eUndefined = 2 };

    GKObjectConnection();
    ~GKObjectConnection() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    /// False when the connected object is missing or was dropped by the read.
    bool checkForValidity(GKDataStream& stream) override;
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;

    GKGeoObject* getConnectionObject() const { return connectionObject; }
    void setConnectionObject(GKGeoObject* value) { connectionObject = value; }
    GKObjectConnectionType getConnectionType() const { return connectionType; }
    void setConnectionType(GKObjectConnectionType value) { connectionType = value; }
    float getPosition() const { return position; }
    void setPosition(float value) { position = value; }

private:
    GKGeoObject* connectionObject;
    GKObjectConnectionType connectionType;
    float position;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKObjectConnectionFactory(GKModel* model, GKType* type);
