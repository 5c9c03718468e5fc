#pragma once
// Polyline whose consecutive pieces are straight, quadratic or cubic Bézier segments: the shape of sections and turnings.

#include "kernel/geometry/GKPolyline.h"
#include "kernel/geometry/GKVector.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

// Control points are ordinary entries of the point list; the kind list says how they group.
// Segments share their joints: segment k starts at s(k) and ends at s(k) + w(k), with w = 1, 2, 3
// for a line, a quadratic and a cubic, so a consistent curve has 1 + sum w(k) points. A point
// index belongs to the first segment that holds it, so a joint belongs to the segment ending there.
class VRXKERNEL_EXPORT GKBezierCurve : public GKPolyline
{
    Q_DECLARE_TR_FUNCTIONS(GKBezierCurve)
public:
    /// Kind of one segment; the numbers are stored in project files.
    enum GKBezierCurveType : qint32 { eSegment = 0, eQuadratic = 1, eCubic = 2 };

    GKBezierCurve();
    GKBezierCurve(const GKBezierCurve& other);
    GKBezierCurve& operator=(const GKBezierCurve& other);
    ~GKBezierCurve() override;

    // GKObject overrides.
    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    GKObject* clone() const override;
    /// Deletes the selected vertices, or the whole curve when none or all but one are selected.
    GKObjectDelCmd* getDelCmd() override;
    void storeXML(GKTextStream& stream) override;
    void restoreXML(GKTextStream& stream, QDomNode& node) override;

    // GKGeoObject overrides.
    GKGeoObjectCutCmd* getCutCmd(const GKPoint& a, const GKPoint& b, bool flag) override;
    /// Judged on the sampled curve rather than on the control points.
    GKGeoContainer doGetContainedWay(const GKBBox& objectBox, const GKPoints& polygon,
                                     const GKBBox& polygonBox) const override;

    // GKPolyline overrides; each keeps the kind list in step with the points.
    /// Inserts a joint point (a control point inside a cubic).
    void addPointAt(int index, const GKPoint& point) override;
    void removePoint(unsigned int index) override;
    /// The other's points go in front or after, joined by a straight segment.
    void join(GKPolyline* other, bool atStart) override;
    void changeDirection() override;

    /// Inserts a control point: a line becomes quadratic, a quadratic cubic, a cubic is split.
    virtual void addCurvePointAt(int index, const GKPoint& point);
    /// Removes count points from one end and the kinds they made; removedSegments, when given,
    /// receives the number of kind entries removed.
    virtual void removePoints(unsigned int count, bool fromStart, int* removedSegments);
    // The plain removal treats the points as a polyline and leaves the kinds alone.
    using GKPolyline::removePoints;

    // Kind list.
    const QVector<GKBezierCurveType>& getSegments() const { return segments; }
    unsigned int getNbSegments() const { return unsigned(segments.size()); }
    void addSegment(GKBezierCurveType kind);
    void setSegments(const QVector<GKBezierCurveType>& value);
    /// Exactly one segment, and it is straight.
    bool isASegment() const;
    /// Every segment is straight; true without segments.
    bool onlyContainsSegments() const;

    // Evaluation of a one-segment curve on its first points: 2 a line, 3 a quadratic, 4 or more a
    // cubic. Only x and y are computed; fewer than 2 points give zero.
    GKPoint calculateBezierPoint(float t) const;
    GKVector calculateBezierDerivative(float t) const;
    GKVector calculateBezierSecondDerivative(float t) const;

    // Segments and points.
    /// A new curve, owned by the caller, holding segment index alone; empty beyond the list.
    GKBezierCurve* getSegment(unsigned int index) const;
    /// Sets point index, growing the point list first when needed; a negative index sets nothing.
    void setPoint(int index, const GKPoint& point);
    /// Sets the k-th point of the segment (0 is its start), growing the point list when needed.
    void setPoint(unsigned int segment, unsigned int k, const GKPoint& point);
    /// Becomes a copy of the other's kinds and points; no point stays selected.
    void setCurve(const GKBezierCurve& other);
    /// Becomes one segment of that kind from a to b, control points on the chord.
    void setFromSegment(const GKPoint& a, const GKPoint& b, GKBezierCurveType kind);
    /// Curved kinds: one segment of that kind between each pair of consecutive points. Lines:
    /// the points as they are, the kinds kept and cut or padded with lines to fit.
    void setFromPoints(const GKPoints& value, GKBezierCurveType kind);

    // Lengths and positions (planar unless 3D; a sample count of 0 means 20).
    /// 0 beyond the kind list.
    double getSegmentLength(unsigned int index, unsigned int samples = 0) const;
    // These hide the polyline's lengths, which measure the control points as a plain polyline.
    double length2D(unsigned int samples = 0) const;
    double length3D(unsigned int samples = 0) const;
    /// The segment whose stretch holds pos, with the stretch's start; −1 (start the total length)
    /// when none does. One segment always answers 0, none −1.
    int segmentAtPos(double pos, double& start) const;
    /// The same search over the straight pieces of points.
    static int segmentAtPosComplete(const GKPoints& points, double pos, double& start);
    GKPoint pointAtPos(float pos) const;
    float posAtPoint(const GKPoint& point, double tolerance) const;
    /// 1 for two points, else the number of pieces of the sampled curve.
    unsigned int nbParts() const;
    /// The angle between the sampled curves; 0 without the other curve.
    double angleToCurve(const GKBezierCurve* other) const;

    /// The curve sampled into out: every curved segment gives samples points. segmentStarts, when
    /// given, receives the index in out at which each segment starts.
    void calculatePolyline(GKPoints& out, unsigned int samples = 0, bool merge = true,
                           QVector<int>* segmentStarts = nullptr) const;
    /// The same, merging always and never repeating a joint.
    void calculatePolylineKeepingSegments(GKPoints& out, unsigned int samples = 0,
                                          QVector<int>* segmentStarts = nullptr) const;

    // Radius of curvature.
    /// The mean radius of the Bézier of those control points (3 a quadratic, 4 a cubic); 0 for two
    /// points or fewer.
    static double calculateBezierRadius(const GKPoints& control, unsigned int samples = 0);
    /// The radius where point lies on the first sampled stretch of the control points; 1e31 elsewhere.
    static double getBezierRadiusatPoint(const GKPoints& control, const GKPoint& point, unsigned int samples = 0);
    /// The smallest mean radius of the curved segments; 1e31 when none is curved.
    double MeanRadius(unsigned int samples = 0) const;

    /// Whether point lies on the curve or within tolerance of it.
    bool hit(const GKPoint& point, double tolerance) const;

protected:
    /// out becomes this curve moved sideways by distance: each leg of the control points is
    /// replaced by its parallel, two points per leg. A non-zero side is left of the direction of travel.
    void getParallelCurve(unsigned int side, double distance, GKBezierCurve& out) const;

private:
    /// The segment holding the point index and the offset of that index inside it (index − start − 1);
    /// −1 when the index lies past every segment.
    int segmentOfPoint(int index, int* offset) const;
    /// Point index at which segment starts.
    int segmentStart(int segment) const;
    /// The four-point control polygon of segment index (a quadratic repeats its control point).
    GKPoints controlPolygon(int index) const;
    /// Grows the point list, with its selection flags, to hold count points.
    void growPoints(int count);

    QVector<GKBezierCurveType> segments;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKBezierCurveFactory(GKModel* model, GKType* type);
