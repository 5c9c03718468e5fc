#pragma once
// Cut of a Bézier curve in two where the drawn line crosses it: the curve keeps the first part.

#include "kernel/commands/shapes/GKPolylineCutCmd.h"
#include "kernel/geometry/GKBezierCurve.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

// The segment that is crossed is split at the crossing (de Casteljau), so both parts keep the
// shape of the curve; the kinds of the other segments are kept.
class VRXKERNEL_EXPORT GKBezierCurveCutCmd : public GKPolylineCutCmd
{
public:
    GKBezierCurveCutCmd();
    ~GKBezierCurveCutCmd() override;

    /// Where the line from a to b first crosses the sampled curve: the crossing, the point of the control
    /// polygon at the same share of its length, and the segment crossed. tolerance bounds the distance at
    /// which the crossing is taken to lie on the curve. False without a crossing.
    static bool locateCut(const GKBezierCurve& curve, const GKPoint& a, const GKPoint& b, double tolerance,
        GKPoint& crossing, GKPoint& controlPoint, int& segment);

    /// Records where to cut: the crossing on the curve, the matching point of the control
    /// polygon and the index of the segment crossed.
    void setCut(const GKPoint& crossing, const GKPoint& controlPoint, int segment);
    /// False when the object is no Bézier curve or the recorded cut does not fall on it.
    bool init(GKGeoObject* object, const GKPoint& p1, const GKPoint& p2, bool flag) override;
    void doit() override;
    void undoit() override;

    const GKPoint& getControlPoint() const { return controlPoint; }
    int getSegmentIndex() const { return segmentIndex; }

protected:
    /// The right part made as the polyline's, with the kinds of its segments.
    GKPolyline* createRightSegment(GKPolyline* cut) override;

private:
    GKPoint controlPoint;
    int segmentIndex;
    QVector<GKBezierCurve::GKBezierCurveType> uncutSegments;
    QVector<GKBezierCurve::GKBezierCurveType> leftSegments;
    QVector<GKBezierCurve::GKBezierCurveType> rightSegments;
};
