#pragma once
// Cut of a polygon along a drawn line into the shrunk polygon and a new one.

#include "kernel/commands/shapes/GKGeoObjectCutCmd.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/vrxkernel_export.h"

class GKPolygon;

class VRXKERNEL_EXPORT GKPolygonCutCmd : public GKGeoObjectCutCmd
{
public:
    GKPolygonCutCmd();
    /// Deletes the new polygon while the cut is not done: the model owns it once done.
    ~GKPolygonCutCmd() override;

    /// False when the object is no polygon; keeps the line and the uncut points. The flag is not used.
    bool init(GKGeoObject* object, const GKPoint& p1, const GKPoint& p2, bool flag) override;
    void doit() override;
    void undoit() override;

    GKPolygon* getCutObject() const { return cutObject; }
    GKPolygon* getNewPolygon() const { return newPolygon; }

private:
    GKPolygon* cutObject;
    GKPolygon* newPolygon;
    GKPoints uncutPoints;
    GKPoints stayingPoints;
    GKPoint p1;
    GKPoint p2;
};
