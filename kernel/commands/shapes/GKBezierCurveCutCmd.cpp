#include "kernel/commands/shapes/GKBezierCurveCutCmd.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/geometry/GKGeoModel.h"

namespace {
using Kind = GKBezierCurve::GKBezierCurveType;

int width(Kind kind)
{
    return kind == GKBezierCurve::eCubic ? 3 : kind == GKBezierCurve::eQuadratic ? 2 : 1;
}

// de Casteljau at t: left and right receive the control points of both halves; they share the
// split point.
void split(const GKPoints& control, double t, GKPoints& left, GKPoints& right)
{
    GKPoints work = control;
    const int n = work.size();
    left.clear();
    right.clear();
    left.append(work.first());
    right.prepend(work.last());
    for (int level = 1; level < n; ++level) {
        for (int i = 0; i < n - level; ++i)
            work[i] = work[i].lerp(work[i + 1], t);
        left.append(work.first());
        right.prepend(work[n - level - 1]);
    }
}

GKPoint evaluate(const GKPoints& control, double t)
{
    GKPoints left;
    GKPoints right;
    split(control, t, left, right);
    return left.last();
}

// The parameter of the point of the piece nearest to p in plan.
double nearestParameter(const GKPoints& control, const GKPoint& p)
{
    const int steps = 100;
    int best = 0;
    double bestDistance = evaluate(control, 0.0).distance2D(p);
    for (int i = 1; i <= steps; ++i) {
        const double d = evaluate(control, double(i) / steps).distance2D(p);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    double low = double(std::max(best - 1, 0)) / steps;
    double high = double(std::min(best + 1, steps)) / steps;
    for (int i = 0; i < 60; ++i) {
        const double a = low + (high - low) / 3.0;
        const double b = high - (high - low) / 3.0;
        if (evaluate(control, a).distance2D(p) < evaluate(control, b).distance2D(p))
            high = b;
        else
            low = a;
    }
    return (low + high) / 2.0;
}

GKPoints slice(const GKPoints& points, int from, int count = -1)
{
    GKPoints result;
    const QVector<GKPoint> part = points.mid(from, count);
    for (const GKPoint& p : part)
        result.append(p);
    return result;
}

GKPoints joined(const GKPoints& a, const GKPoints& b)
{
    GKPoints result = a;
    for (const GKPoint& p : b)
        result.append(p);
    return result;
}

// Parameters this close to an end of the segment cut at the joint itself.
const double endTolerance = 1e-6;
} // namespace

GKBezierCurveCutCmd::GKBezierCurveCutCmd() : segmentIndex(-1) {}

GKBezierCurveCutCmd::~GKBezierCurveCutCmd() = default;

bool GKBezierCurveCutCmd::locateCut(const GKBezierCurve& curve, const GKPoint& a, const GKPoint& b,
    double tolerance, GKPoint& crossing, GKPoint& controlPoint, int& segment)
{
    GKPoints sampled;
    curve.calculatePolyline(sampled);
    if (!sampled.intersects2D(a, b, &crossing, false, true))
        return false;
    const double sampledLength = sampled.length2D();
    const float position = sampled.posAtPoint(crossing, tolerance);
    if (sampledLength <= 0.0 || position < 0.0f)
        return false;
    const double ratio = double(position) / sampledLength;
    controlPoint = curve.getPoints().pointAtPos(float(ratio * curve.getPoints().length2D()));
    double start = 0.0;
    segment = curve.segmentAtPos(position, start);
    return true;
}

void GKBezierCurveCutCmd::setCut(const GKPoint& crossing, const GKPoint& control, int segment)
{
    GKPolylineCutCmd::setCut(crossing);
    controlPoint = control;
    segmentIndex = segment;
}

bool GKBezierCurveCutCmd::init(GKGeoObject* object, const GKPoint& p1, const GKPoint& p2, bool value)
{
    auto* curve = dynamic_cast<GKBezierCurve*>(object);
    if (!curve || !GKPolylineCutCmd::init(object, p1, p2, value))
        return false;
    uncutSegments = curve->getSegments();
    const int count = uncutSegments.size();
    if (segmentIndex < 0 || segmentIndex >= count)
        return false;

    int start = 0;
    for (int k = 0; k < segmentIndex; ++k)
        start += width(uncutSegments[k]);
    const int end = start + width(uncutSegments[segmentIndex]);
    if (end >= uncutPoints.size())
        return false;
    const GKPoints control = slice(uncutPoints, start, end - start + 1);
    const double t = nearestParameter(control, cutPoint);

    leftPoints.clear();
    rightPoints.clear();
    leftSegments.clear();
    rightSegments.clear();
    int joint = -1;
    if (t <= endTolerance)
        joint = start;
    else if (t >= 1.0 - endTolerance)
        joint = end;
    if (joint >= 0) {
        // At a joint both parts keep their segments whole; at an end of the curve one part would be empty.
        if (joint == 0 || joint == uncutPoints.size() - 1)
            return false;
        const int segmentsBefore = joint == start ? segmentIndex : segmentIndex + 1;
        leftPoints = slice(uncutPoints, 0, joint + 1);
        rightPoints = slice(uncutPoints, joint);
        leftSegments = uncutSegments.mid(0, segmentsBefore);
        rightSegments = uncutSegments.mid(segmentsBefore);
        cutPoint = uncutPoints[joint];
        return true;
    }

    GKPoints leftControl;
    GKPoints rightControl;
    split(control, t, leftControl, rightControl);
    leftPoints = joined(slice(uncutPoints, 0, start), leftControl);
    rightPoints = joined(rightControl, slice(uncutPoints, end + 1));
    leftSegments = uncutSegments.mid(0, segmentIndex + 1);
    rightSegments = uncutSegments.mid(segmentIndex);
    cutPoint = leftControl.last();
    return true;
}

GKPolyline* GKBezierCurveCutCmd::createRightSegment(GKPolyline* cut)
{
    GKPolyline* piece = GKPolylineCutCmd::createRightSegment(cut);
    if (auto* curve = dynamic_cast<GKBezierCurve*>(piece))
        curve->setSegments(rightSegments);
    return piece;
}

void GKBezierCurveCutCmd::doit()
{
    auto* curve = dynamic_cast<GKBezierCurve*>(cutObject);
    if (!curve)
        return;
    GKModel* model = curve->getModel();
    if (!rightPiece) {
        // The parts were worked out by init; the plain polyline split must not replace them.
        rightPiece = createRightSegment(curve);
        if (!rightPiece)
            return;
    } else if (model) {
        model->getCatalog().add(rightPiece);
    }
    if (model)
        model->getGeoModel().add(curve->getLayer(), rightPiece);
    curve->setSegments(leftSegments);
    curve->setPoints(leftPoints);
}

void GKBezierCurveCutCmd::undoit()
{
    auto* curve = dynamic_cast<GKBezierCurve*>(cutObject);
    if (!curve || !rightPiece)
        return;
    curve->setSegments(uncutSegments);
    GKPolylineCutCmd::undoit();
}
