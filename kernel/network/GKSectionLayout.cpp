// The shape of a section derived from its centre line, lanes and end line angles.
#include "kernel/network/GKSection.h"

#include "kernel/geometry/GKLine.h"

#include <cmath>

namespace {
// The corner where the end line through at (square to a→b, turned by angle) meets the border parallel to
// a→b at distance on the given side (1 left, 0 right); z is that of at.
GKPoint endLineCorner(
    const GKPoint& a, const GKPoint& b, const GKPoint& at, double angle, int side, double distance)
{
    const GKLine segment(a, b);
    const GKLine border = segment.parallelLineAtDist(a, b, side, distance);
    GKLine endLine = segment.perpendicularLineAtPoint(at);
    endLine.rotate(at, angle);
    GKPoint corner(at.x, at.y, at.z);
    if (!endLine.intersects(border, &corner, 0.001)) {
        // A segment without length has no direction to measure from: the end point stands for the corner.
        corner = at;
    }
    corner.z = at.z;
    return corner;
}
} // namespace

GKPoints GKSection::getExtremePoints() const
{
    GKPoints result;
    const int count = points.size();
    if (count < 2)
        return result;
    const double w = double(laneWidth);
    const double half = lanes.size() * w / 2.0;
    const bool firstAbsentAtEntrance = !lanes.isEmpty() && lanes.first().getInitialOffset() != 0.0f;
    const bool lastAbsentAtEntrance = !lanes.isEmpty() && lanes.last().getInitialOffset() != 0.0f;
    const bool firstAbsentAtExit = !lanes.isEmpty() && lanes.first().getFinalOffset() != 0.0f;
    const bool lastAbsentAtExit = !lanes.isEmpty() && lanes.last().getFinalOffset() != 0.0f;
    const GKPoint& p0 = points.at(0);
    const GKPoint& p1 = points.at(1);
    const GKPoint& q0 = points.at(count - 2);
    const GKPoint& q1 = points.at(count - 1);
    result.append(endLineCorner(p0, p1, p0, entranceLineAngle, 0, lastAbsentAtEntrance ? half - w : half));
    result.append(endLineCorner(p0, p1, p0, entranceLineAngle, 1, firstAbsentAtEntrance ? half - w : half));
    result.append(endLineCorner(q0, q1, q1, exitLineAngle, 1, firstAbsentAtExit ? half - w : half));
    result.append(endLineCorner(q0, q1, q1, exitLineAngle, 0, lastAbsentAtExit ? half - w : half));
    return result;
}
