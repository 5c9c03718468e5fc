#pragma once
// Free helpers beside the point types: midpoints, and the triangulation that fills polygons.

#include "kernel/geometry/GKPoints.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKSegment;

namespace GKPointsUtils {
/// (a + b) · 0.5 in x, y and z.
VRXKERNEL_EXPORT GKPoint middlePoint(const GKPoint& a, const GKPoint& b);
/// The midpoint of the segment's end points.
VRXKERNEL_EXPORT GKPoint middlePoint(const GKSegment& segment);
/// Triangles (three points each, counter-clockwise) covering a simple polygon, by ear clipping
/// in the plane. The ring does not repeat its first point. A self-intersecting or degenerate
/// polygon gives the triangles found before no ear is left; fewer than three points give none.
VRXKERNEL_EXPORT QVector<GKPoints> triangulate(const GKPoints& polygon);
} // namespace GKPointsUtils
