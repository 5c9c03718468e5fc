#pragma once
// Undoable creation of a connection between a centroid and a section or node, in one direction.

#include "kernel/core/GKCommand.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>

class GKCenConnection;
class GKCentroid;
class GKGeoObject;

class VRXKERNEL_EXPORT GKCenConnectionNewCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKCenConnectionNewCmd)
public:
    GKCenConnectionNewCmd();
    /// Deletes the connection while no centroid holds it.
    ~GKCenConnectionNewCmd() override;

    /// A connection from the object into the centroid (the centroid is a destination through it).
    void setData(GKGeoObject* object, GKCentroid* centroid);
    /// A connection from the centroid into the object (the centroid is an origin through it).
    void setData(GKCentroid* centroid, GKGeoObject* object);
    /// Refuses a connection the centroid already has in that direction.
    GKCommandReport* init(GKModel* model) override;
    void doit() override;
    void undoit() override;

    GKCenConnection* createdObject() const { return connection; }

private:
    GKGeoObject* object;
    GKCentroid* centroid;
    bool fromCentroid;
    GKCenConnection* connection;
};
