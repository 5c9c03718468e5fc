#pragma once
// Cut of a polyline in two at the first crossing with the drawn line: the object keeps the left part.

#include "kernel/commands/shapes/GKGeoObjectCutCmd.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/vrxkernel_export.h"

class GKPolyline;

class VRXKERNEL_EXPORT GKPolylineCutCmd : public GKGeoObjectCutCmd
{
public:
    GKPolylineCutCmd();
    /// Deletes the right piece while the cut is not done: the model owns it once done.
    ~GKPolylineCutCmd() override;

    /// False when the object is no polyline; keeps the flag and the uncut points. p1 and p2 are not used.
    bool init(GKGeoObject* object, const GKPoint& p1, const GKPoint& p2, bool flag) override;
    void doit() override;
    void undoit() override;

    /// Where the uncut points are split.
    void setCut(const GKPoint& point);

    GKPolyline* getCutObject() const { return cutObject; }
    GKPolyline* getRightPiece() const { return rightPiece; }
    const GKPoint& getCutPoint() const { return cutPoint; }

protected:
    /// A new registered object of the cut object's type holding the right points.
    virtual GKPolyline* createRightSegment(GKPolyline* cut);

    GKPolyline* cutObject;
    GKPolyline* rightPiece;
    GKPoint cutPoint;
    GKPoints uncutPoints;
    GKPoints leftPoints;
    GKPoints rightPoints;
    bool flag;
};
