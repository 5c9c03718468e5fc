// The shape of a section derived from its centre line, lanes and end line angles.
#include "kernel/network/GKSection.h"

#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/geometry/GKLine.h"
#include "kernel/geometry/GKSegment.h"
#include "kernel/network/GKPedestrianCrossing.h"

#include <QDebug>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
const double lineTolerance = 0.001;

// The end line through at: square to a→b, turned by angle.
GKLine endLine(const GKPoint& a, const GKPoint& b, const GKPoint& at, double angle)
{
    GKLine line = GKLine(a, b).perpendicularLineAtPoint(at);
    line.rotate(at, angle);
    return line;
}

// The line parallel to a→b at a signed distance, positive to the left.
GKLine borderLine(const GKPoint& a, const GKPoint& b, double offset)
{
    const GKLine segment(a, b);
    return segment.parallelLineAtDist(a, b, offset >= 0.0 ? 1 : 0, std::fabs(offset));
}

// Where the line meets the border parallel to a→b at the signed offset; z is that of at. A segment
// without length has no direction to measure from: at stands for the corner.
GKPoint corner(const GKLine& line, const GKPoint& a, const GKPoint& b, double offset, const GKPoint& at)
{
    GKPoint result(at.x, at.y, at.z);
    if (!line.intersects(borderLine(a, b, offset), &result, lineTolerance))
        result = at;
    result.z = at.z;
    return result;
}

// The polyline moved sideways by a signed offset, positive to the left.
GKPoints offsetPolyline(const GKPoints& points, double offset)
{
    return points.getParallelPolyline(offset >= 0.0 ? 1 : 0, std::fabs(offset));
}

// Left border points in order, then right border points back: the listing of every area.
QPair<GKPoints, int> areaOf(const GKPoints& left, const GKPoints& right)
{
    GKPoints area = left;
    for (int i = right.size() - 1; i >= 0; --i)
        area.append(right.at(i));
    return qMakePair(area, left.size());
}
} // namespace

GKPoints GKSection::centrePolyline(unsigned int bezierPoints, QVector<int>* segmentStarts) const
{
    GKPoints centre;
    calculatePolyline(centre, bezierPoints, true, segmentStarts);
    return centre;
}

// ---- lanes at a position ----

bool GKSection::existLaneAtPos(int lane, float x) const
{
    if (lane < 0 || lane >= lanes.size())
        return false;
    const GKSectionLane& probe = lanes.at(lane);
    if (probe.isFullLane())
        return true;
    const float final = probe.getFinalOffset();
    if (final > 0.0f && final >= x)
        return true;
    const float initial = probe.getInitialOffset();
    return initial < 0.0f && double(x) >= length2D(0) + double(initial);
}

QPair<int, int> GKSection::getLanesAtPos(float x) const
{
    const int n = lanes.size();
    int first = existLaneAtPos(0, x) ? 0 : 1;
    int last = existLaneAtPos(n - 1, x) ? n - 1 : n - 2;
    if (first > n - 1)
        first = -1;
    if (last < 0)
        last = -1;
    return qMakePair(first, last);
}

int GKSection::getNbLanesAtPos(float x) const
{
    const int n = lanes.size();
    int count = n;
    if (n > 0 && !existLaneAtPos(0, x))
        --count;
    if (n > 1 && !existLaneAtPos(n - 1, x))
        --count;
    return count;
}

QPair<int, int> GKSection::getLanesAtSegment(int segment) const
{
    if (segment < 0 || segment >= int(getNbSegments()))
        return qMakePair(-1, -1);
    std::unique_ptr<GKBezierCurve> piece(getSegment(unsigned(segment)));
    if (!piece || piece->nbPoints() == 0)
        return qMakePair(-1, -1);
    const QPair<int, int> atStart = getLanesAtPos(posAtPoint(piece->getPoint(0), 0.01));
    const QPair<int, int> atEnd = getLanesAtPos(posAtPoint(piece->getPoint(piece->nbPoints() - 1), 0.01));
    return qMakePair(std::min(atStart.first, atEnd.first), std::max(atStart.second, atEnd.second));
}

int GKSection::getLastSegmentNbLanes() const
{
    const int n = lanes.size();
    if (n == 0 || points.size() < 2)
        return n;
    const double beforeLast = length2D(0) - points.at(points.size() - 2).distance2D(points.last());
    const auto endsEarlier = [beforeLast](const GKSectionLane& lane) {
        return !lane.isFullLane() && lane.getFinalOffset() > 0.0f
            && double(lane.getFinalOffset()) < beforeLast;
    };
    int count = n;
    if (endsEarlier(lanes.first()))
        --count;
    if (n > 1 && endsEarlier(lanes.last()))
        --count;
    return count;
}

namespace {
// (lowest, highest) index of the lanes that pass the test; (−1, −1) for none.
template <typename Test> QPair<int, int> laneRange(const QVector<GKSectionLane>& lanes, Test test)
{
    QPair<int, int> result(-1, -1);
    for (int i = 0; i < lanes.size(); ++i) {
        if (!test(lanes.at(i)))
            continue;
        if (result.first < 0)
            result.first = i;
        result.second = i;
    }
    return result;
}

// The indices, from the last lane down, of the lanes (full lanes only unless all) whose answer is wanted.
template <typename Answer>
QVector<int> lanesFromTheRight(const QVector<GKSectionLane>& lanes, bool allLanes, bool wanted, Answer answer)
{
    QVector<int> result;
    for (int i = lanes.size() - 1; i >= 0; --i) {
        if ((allLanes || lanes.at(i).isFullLane()) && answer(lanes.at(i)) == wanted)
            result.append(i);
    }
    return result;
}
} // namespace

QPair<int, int> GKSection::getEntryLanes() const
{
    return laneRange(lanes, [](const GKSectionLane& lane) { return lane.canEnterFlow(); });
}

QPair<int, int> GKSection::getExitLanes() const
{
    return laneRange(lanes, [](const GKSectionLane& lane) { return lane.canExitFlow(); });
}

QVector<int> GKSection::getLanePositions(bool reserved, bool allLanes) const
{
    QVector<int> result = lanesFromTheRight(
        lanes, allLanes, reserved, [](const GKSectionLane& lane) { return lane.isReserved(); });
    std::reverse(result.begin(), result.end());
    return result;
}

QVector<int> GKSection::getLanePositionsAtOrigin(bool reserved, bool allLanes) const
{
    return lanesFromTheRight(lanes, allLanes, reserved,
        [this](const GKSectionLane& lane) { return lane.getReserveFirstSegment(this); });
}

QVector<int> GKSection::getLanePositionsAtEnd(bool reserved, bool allLanes) const
{
    return lanesFromTheRight(lanes, allLanes, reserved,
        [this](const GKSectionLane& lane) { return lane.getReserveLastSegment(this); });
}

// ---- lane polylines ----

GKPoints GKSection::lanePolylineOn(const GKPoints& centre, int lane) const
{
    const double middle = (lanes.size() - 1) / 2.0;
    GKPoints out = offsetPolyline(centre, (middle - lane) * double(laneWidth));
    if (centre.size() < 2 || out.size() < 2)
        return out;
    // The ends move onto the turned end lines drawn through the centre polyline's ends.
    if (entranceLineAngle != 0.0) {
        const GKLine line = endLine(centre.at(0), centre.at(1), centre.at(0), entranceLineAngle);
        GKPoint moved = out.first();
        if (line.intersects(GKLine(out.at(0), out.at(1)), &moved, lineTolerance))
            out.first() = GKPoint(moved.x, moved.y, out.first().z);
    }
    if (exitLineAngle != 0.0) {
        const int k = centre.size();
        const GKLine line = endLine(centre.at(k - 2), centre.at(k - 1), centre.at(k - 1), exitLineAngle);
        GKPoint moved = out.last();
        const int m = out.size();
        if (line.intersects(GKLine(out.at(m - 2), out.at(m - 1)), &moved, lineTolerance))
            out.last() = GKPoint(moved.x, moved.y, out.last().z);
    }
    return out;
}

void GKSection::calculateLanePolyline(
    GKPoints& out, int lane, unsigned int bezierPoints, QVector<int>* segments) const
{
    out = lanePolylineOn(centrePolyline(bezierPoints, segments), lane);
}

void GKSection::calculateLanePolylineWithoutPedestrianCrossings(
    GKPoints& out, int lane, unsigned int bezierPoints, QVector<int>* segments) const
{
    out = lanePolylineOn(trimmedCentre(true, true, false, bezierPoints, segments), lane);
}

double GKSection::getLaneLength(unsigned int lane) const
{
    if (int(lane) >= lanes.size())
        return 0.0;
    if (!lanes.at(int(lane)).isFullLane())
        return lanes.at(int(lane)).getLength();
    GKPoints polyline;
    calculateLanePolyline(polyline, int(lane));
    return polyline.length2D();
}

double GKSection::getLaneLengthWithoutPedestrianCrossings(unsigned int lane) const
{
    if (int(lane) >= lanes.size())
        return 0.0;
    if (!lanes.at(int(lane)).isFullLane())
        return lanes.at(int(lane)).getLength();
    GKPoints polyline;
    calculateLanePolylineWithoutPedestrianCrossings(polyline, int(lane));
    return polyline.length2D();
}

double GKSection::getLanesLength() const
{
    double total = 0.0;
    for (const GKSectionLane& lane : lanes)
        total += lane.isFullLane() ? length2D(0) : lane.getLength();
    return total;
}

// ---- outline ----

double GKSection::leftEdgeOffset(int lane) const
{
    return (lanes.size() / 2.0 - lane) * double(laneWidth);
}

double GKSection::rightEdgeOffset(int lane) const
{
    return (lanes.size() / 2.0 - (lane + 1)) * double(laneWidth);
}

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
    const GKLine entrance = endLine(p0, p1, p0, entranceLineAngle);
    const GKLine exit = endLine(q0, q1, q1, exitLineAngle);
    result.append(corner(entrance, p0, p1, -(lastAbsentAtEntrance ? half - w : half), p0));
    result.append(corner(entrance, p0, p1, firstAbsentAtEntrance ? half - w : half, p0));
    result.append(corner(exit, q0, q1, firstAbsentAtExit ? half - w : half, q1));
    result.append(corner(exit, q0, q1, -(lastAbsentAtExit ? half - w : half), q1));
    return result;
}

GKPoints GKSection::calculateExtremePoints(const GKPoints& polyline, int firstLane, int lastLane) const
{
    GKPoints result;
    const int count = polyline.size();
    if (count < 2)
        return result;
    const double left = leftEdgeOffset(firstLane);
    const double right = rightEdgeOffset(lastLane);
    const GKPoint& p0 = polyline.at(0);
    const GKPoint& p1 = polyline.at(1);
    const GKPoint& q0 = polyline.at(count - 2);
    const GKPoint& q1 = polyline.at(count - 1);
    const GKLine entrance = endLine(p0, p1, p0, entranceLineAngle);
    const GKLine exit = endLine(q0, q1, q1, exitLineAngle);
    result.append(corner(entrance, p0, p1, right, p0));
    result.append(corner(entrance, p0, p1, left, p0));
    result.append(corner(exit, q0, q1, left, q1));
    result.append(corner(exit, q0, q1, right, q1));
    return result;
}

GKPoints GKSection::getExtremePointsLanes(int firstLane, int lastLane) const
{
    return calculateExtremePoints(centrePolyline(), firstLane, lastLane);
}

GKPoints GKSection::getExtremePointsLanesPedestrianCrossingAtBeginning(int firstLane, int lastLane) const
{
    return calculateExtremePoints(trimmedCentre(true, false), firstLane, lastLane);
}

GKPoints GKSection::getExtremePointsLanesPedestrianCrossingAtEnd(int firstLane, int lastLane) const
{
    return calculateExtremePoints(trimmedCentre(false, true), firstLane, lastLane);
}

GKPoints GKSection::getExtremePointsWithLaterals(const GKPoints& polyline, int segment) const
{
    GKPoints result;
    if (segment < 0 || segment + 1 >= polyline.size())
        return result;
    const double half = lanes.size() * double(laneWidth) / 2.0;
    const GKPoint& a = polyline.at(segment);
    const GKPoint& b = polyline.at(segment + 1);
    const GKLine entrance = endLine(a, b, a, segment == 0 ? entranceLineAngle : 0.0);
    const GKLine exit = endLine(a, b, b, segment + 1 == polyline.size() - 1 ? exitLineAngle : 0.0);
    result.append(corner(entrance, a, b, -half, a));
    result.append(corner(entrance, a, b, half, a));
    result.append(corner(exit, a, b, half, b));
    result.append(corner(exit, a, b, -half, b));
    return result;
}

GKPoints GKSection::getExtremePointsNOLaterals(const GKPoints& polyline, int segment) const
{
    GKPoints result;
    if (segment < 0 || segment + 1 >= polyline.size() || lanes.isEmpty())
        return result;
    const double w = double(laneWidth);
    const bool firstSide = !lanes.first().isFullLane();
    const bool lastSide = lanes.size() > 1 && !lanes.last().isFullLane();
    const int m = lanes.size() - (firstSide ? 1 : 0) - (lastSide ? 1 : 0);
    double left = m * w / 2.0;
    double right = m * w / 2.0;
    if (firstSide && !lastSide) {
        left -= w / 2.0;
        right += w / 2.0;
    } else if (lastSide && !firstSide) {
        left += w / 2.0;
        right -= w / 2.0;
    }
    const GKPoint& a = polyline.at(segment);
    const GKPoint& b = polyline.at(segment + 1);
    const GKLine entrance = endLine(a, b, a, segment == 0 ? entranceLineAngle : 0.0);
    const GKLine exit = endLine(a, b, b, segment + 1 == polyline.size() - 1 ? exitLineAngle : 0.0);
    result.append(corner(entrance, a, b, -right, a));
    result.append(corner(entrance, a, b, left, a));
    result.append(corner(exit, a, b, left, b));
    result.append(corner(exit, a, b, -right, b));
    return result;
}

GKPoints GKSection::getExtremeLanePoints(unsigned int lane, const GKPoints& corners) const
{
    const int n = lanes.size();
    if (corners.size() < 4 || n == 0)
        return corners;
    const bool firstAbsentAtEntrance = lanes.first().getInitialOffset() != 0.0f;
    const bool lastAbsentAtEntrance = n > 1 && lanes.last().getInitialOffset() != 0.0f;
    const bool firstAbsentAtExit = lanes.first().getFinalOffset() != 0.0f;
    const bool lastAbsentAtExit = n > 1 && lanes.last().getFinalOffset() != 0.0f;
    const int n0 = n - (firstAbsentAtEntrance ? 1 : 0) - (lastAbsentAtEntrance ? 1 : 0);
    const int n1 = n - (firstAbsentAtExit ? 1 : 0) - (lastAbsentAtExit ? 1 : 0);
    // No lane is left at an end: there is nothing to share out.
    if (n0 <= 0 || n1 <= 0)
        return corners;
    const int c = int(lane) - (lane > 0 && firstAbsentAtEntrance ? 1 : 0);
    const int e = int(lane) - (lane > 0 && firstAbsentAtExit ? 1 : 0);
    const GKPoint& r0 = corners.at(0);
    const GKPoint& l0 = corners.at(1);
    const GKPoint& l1 = corners.at(2);
    const GKPoint& r1 = corners.at(3);
    GKPoints result;
    result.append(l0.lerp(r0, double(c + 1) / n0));
    result.append(l0.lerp(r0, double(c) / n0));
    result.append(l1.lerp(r1, double(e) / n1));
    result.append(l1.lerp(r1, double(e + 1) / n1));
    return result;
}

GKPoint GKSection::getExtremePointAtPos(float x, bool right) const
{
    const GKPoints centre = centrePolyline();
    if (centre.size() < 2)
        return centre.isEmpty() ? GKPoint() : centre.first();
    double at = x;
    int segment = centre.segmentAtPos(at, false, nullptr);
    if (segment < 0 || at > centre.length2D()) {
        segment = centre.size() - 2;
        at = centre.length2D();
    }
    const GKPoint p = centre.pointAtPos(float(at), false);
    const QPair<int, int> present = getLanesAtPos(float(at));
    const double theta = centre.at(segment).getMinAngleHorizontalInRads(centre.at(segment + 1));
    const double n = lanes.size();
    const double w = double(laneWidth);
    if (right) {
        const double d = w * (present.second + 1 - n / 2.0);
        return GKPoint(p.x + d * std::sin(theta), p.y - d * std::cos(theta), 0.0);
    }
    const double d = w * (n / 2.0 - present.first);
    return GKPoint(p.x - d * std::sin(theta), p.y + d * std::cos(theta), 0.0);
}

GKPoints GKSection::getHullWithoutLaterals() const
{
    return hullOn(centrePolyline());
}

GKPoints GKSection::getHullWithoutLateralsWithoutPedestrianCrossings(bool keepSegments) const
{
    return hullOn(trimmedCentre(true, true, keepSegments));
}

GKPoints GKSection::hullOn(const GKPoints& centre) const
{
    const int k = centre.size();
    if (k < 2)
        return GKPoints();
    const double half = lanes.size() * double(laneWidth) / 2.0;
    GKPoints left;
    GKPoints right;
    for (int j = 0; j < k; ++j) {
        const GKPoint& at = centre.at(j);
        for (bool onLeft : { true, false }) {
            const double offset = onLeft ? half : -half;
            GKPoint border;
            if (j == 0) {
                border = corner(endLine(centre.at(0), centre.at(1), at, entranceLineAngle), centre.at(0),
                    centre.at(1), offset, at);
            } else if (j == k - 1) {
                border = corner(
                    endLine(centre.at(k - 2), at, at, exitLineAngle), centre.at(k - 2), at, offset, at);
            } else {
                // The mitre of the two parallels; square to the first leg when they run straight on.
                const GKLine before = borderLine(centre.at(j - 1), at, offset);
                border = GKPoint(at.x, at.y, at.z);
                if (before.intersects(borderLine(at, centre.at(j + 1), offset), &border, lineTolerance))
                    border.z = at.z;
                else
                    border = corner(endLine(centre.at(j - 1), at, at, 0.0), centre.at(j - 1), at, offset, at);
            }
            (onLeft ? left : right).append(border);
        }
    }
    return areaOf(left, right).first;
}

QPair<GKPoints, int> GKSection::getSubArea(
    double from, double to, int firstLane, int lastLane, bool keepLength) const
{
    const double length = length2D(0);
    if (keepLength && to > length) {
        const double window = to - from;
        if (window > length) {
            from = 0.0;
            to = length;
        } else {
            from = length - window;
            to = length;
        }
    }
    const QPair<int, int> present = getLanesAtPos(float(from));
    const int first = std::max(firstLane, present.first);
    const int last = std::min(lastLane, present.second);
    const GKPoints piece = centrePolyline().getPolylineOnPolyline(from, to);
    const double w = double(laneWidth);
    const double left = lanes.size() == 1 ? w / 2.0 : leftEdgeOffset(first);
    const double right = lanes.size() == 1 ? -w / 2.0 : rightEdgeOffset(last);
    return areaOf(offsetPolyline(piece, left), offsetPolyline(piece, right));
}

QPair<GKPoints, int> GKSection::getSubAreaForLane(unsigned int lane, double from, double to) const
{
    GKPoints polyline;
    calculateLanePolyline(polyline, int(lane));
    const GKPoints piece = polyline.getPolylineOnPolyline(from, to);
    const double half = double(laneWidth) / 2.0;
    return areaOf(offsetPolyline(piece, half), offsetPolyline(piece, -half));
}

QPair<GKPoints, int> GKSection::rotatedArea(
    const GKPoints& kept, bool atEntrance, double length, int firstLane, int lastLane) const
{
    const int count = kept.size();
    if (count < 2)
        return qMakePair(GKPoints(), 0);
    const double w = double(laneWidth);
    const int n = lanes.size();
    // A border side lane absent at this end does not count for the edge it bounds.
    const auto absent = [this, atEntrance, n](int lane) {
        if (lane != 0 && lane != n - 1)
            return false;
        const GKSectionLane& probe = lanes.at(lane);
        return atEntrance ? probe.getInitialOffset() < 0.0f : probe.getFinalOffset() != 0.0f;
    };
    const auto reduced = [w](double offset, bool reduce) {
        if (!reduce)
            return offset;
        return offset >= 0.0 ? offset - w : offset + w;
    };
    const double left
        = reduced(leftEdgeOffset(firstLane), firstLane >= 0 && firstLane < n && absent(firstLane));
    const double right
        = reduced(rightEdgeOffset(lastLane), lastLane >= 0 && lastLane < n && absent(lastLane));
    const GKPoint& a = atEntrance ? kept.at(0) : kept.at(count - 2);
    const GKPoint& b = atEntrance ? kept.at(1) : kept.at(count - 1);
    const double angle = atEntrance ? entranceLineAngle : exitLineAngle;
    const GKPoint end = atEntrance ? kept.first() : kept.last();
    const GKPoint other = kept.pointAtPos(float(atEntrance ? length : -length), false);
    const GKLine endSide = endLine(a, b, end, angle);
    const GKLine otherSide = endLine(a, b, other, angle);
    GKPoints area;
    if (atEntrance) {
        area << corner(endSide, a, b, left, end) << corner(otherSide, a, b, left, other)
             << corner(otherSide, a, b, right, other) << corner(endSide, a, b, right, end);
    } else {
        area << corner(otherSide, a, b, left, other) << corner(endSide, a, b, left, end)
             << corner(endSide, a, b, right, end) << corner(otherSide, a, b, right, other);
    }
    return qMakePair(area, 2);
}

QPair<GKPoints, int> GKSection::getSubAreaRotatedAtEntrance(
    double from, double to, int firstLane, int lastLane) const
{
    GKPoints before;
    GKPoints after;
    centrePolyline().cut(from, before, after);
    return rotatedArea(after, true, to - from, firstLane, lastLane);
}

QPair<GKPoints, int> GKSection::getSubAreaRotatedAtExit(
    double from, double to, int firstLane, int lastLane) const
{
    GKPoints before;
    GKPoints after;
    centrePolyline().cut(to, before, after);
    return rotatedArea(before, false, to - from, firstLane, lastLane);
}

QPair<GKPoints, int> GKSection::getSubAreaRotatedAtExit(double length, int firstLane, int lastLane) const
{
    return rotatedArea(centrePolyline(), false, length, firstLane, lastLane);
}

QPair<GKPoints, int> GKSection::getSubAreaRotatedAtExitWithoutPedestrianCrossing(
    double length, int firstLane, int lastLane) const
{
    return rotatedArea(trimmedCentre(false, true), false, length, firstLane, lastLane);
}

// ---- pedestrian crossings at the ends ----

namespace {
// The last crossing on the section that answers the test, or null.
template <typename Test> GKPedestrianCrossing* lastCrossing(const GKSection* section, Test test)
{
    GKPedestrianCrossing* found = nullptr;
    if (QVector<GKGeoObject*>* tops = section->getTopObjects()) {
        for (GKGeoObject* top : *tops) {
            auto* crossing = dynamic_cast<GKPedestrianCrossing*>(top);
            if (crossing && test(crossing))
                found = crossing;
        }
    }
    return found;
}
} // namespace

GKPedestrianCrossing* GKSection::getPedestrianCrossingAtBeginning() const
{
    return lastCrossing(
        this, [](const GKPedestrianCrossing* crossing) { return crossing->isAtTheBeginning(); });
}

GKPedestrianCrossing* GKSection::getPedestrianCrossingAtEnd() const
{
    return lastCrossing(this, [](const GKPedestrianCrossing* crossing) { return crossing->isAtTheEnd(); });
}

GKPoints GKSection::trimmedCentre(
    bool atBeginning, bool atEnd, bool keepSegments, unsigned int bezierPoints, QVector<int>* segments) const
{
    GKPoints centre;
    if (keepSegments)
        calculatePolylineKeepingSegments(centre, bezierPoints, segments);
    else
        calculatePolyline(centre, bezierPoints, true, segments);
    GKPoints before;
    GKPoints after;
    if (const GKPedestrianCrossing* crossing = atBeginning ? getPedestrianCrossingAtBeginning() : nullptr) {
        centre.cut(crossing->getLength(), before, after);
        if (segments && before.size() > 2) {
            for (int i = 1; i < segments->size(); ++i)
                (*segments)[i] -= before.size() - 1;
        }
        centre = after;
    }
    if (const GKPedestrianCrossing* crossing = atEnd ? getPedestrianCrossingAtEnd() : nullptr) {
        const int held = centre.size();
        centre.cut(centre.length2D() - crossing->getLength(), before, after);
        if (segments && held - before.size() + 1 > 2) {
            for (int i = segments->size() - 1; i >= 0; --i) {
                if (segments->at(i) > before.size())
                    segments->remove(i);
            }
        }
        centre = before;
    }
    return centre;
}

void GKSection::calculatePolylineWithoutPedestrianCrossings(
    GKPoints& out, unsigned int bezierPoints, QVector<int>* segments) const
{
    out = trimmedCentre(true, true, false, bezierPoints, segments);
}

// ---- heights, rotations and angles ----

double GKSection::getHeightAtDistance(double d) const
{
    const GKPoints centre = centrePolyline();
    return centre.isEmpty() ? 0.0 : centre.pointAtPos(float(d), false).z;
}

double GKSection::getHeightAtPoint2D(const GKPoint& p, const GKPoints& polyline) const
{
    if (polyline.isEmpty())
        return 0.0;
    if (polyline.size() < 2)
        return polyline.first().z;
    const double half = lanes.size() * double(laneWidth) / 2.0;
    const float at = polyline.posAtPoint(p, half, false);
    if (at >= 0.0f)
        return polyline.pointAtPos(at, false).z;
    const double t = GKSegment(polyline.at(0), polyline.at(1)).normalizedDistance2D(p);
    return polyline.at(0).z + (polyline.at(1).z - polyline.at(0).z) * t;
}

double GKSection::getHeightAtPoint2D(const GKPoint& p, int lane) const
{
    GKPoints polyline;
    calculateLanePolyline(polyline, lane);
    return getHeightAtPoint2D(p, polyline);
}

GKSegment GKSection::centreSegmentAtDistance(double d) const
{
    const GKPoints centre = centrePolyline();
    if (centre.size() < 2)
        return GKSegment();
    int segment = centre.segmentAtPos(d, false, nullptr);
    if (segment < 0)
        segment = centre.size() - 2;
    return GKSegment(centre.at(segment), centre.at(segment + 1));
}

double GKSection::getZRotationAtDistance(double d, bool degrees) const
{
    const GKSegment segment = centreSegmentAtDistance(d);
    double heading = std::atan2(segment.end.y - segment.start.y, segment.end.x - segment.start.x);
    if (heading < 0.0)
        heading += 2.0 * M_PI;
    return degrees ? qRadiansToDegrees(heading) : heading;
}

double GKSection::getYRotationAtDistance(double d, bool degrees) const
{
    const GKSegment segment = centreSegmentAtDistance(d);
    const double length = segment.getLength3D();
    const float slope = length > 0.0 ? float(std::asin((segment.end.z - segment.start.z) / length)) : 0.0f;
    return degrees ? qRadiansToDegrees(double(slope)) : double(slope);
}

void GKSection::recalculateAltitudes()
{
    const int count = points.size();
    if (count <= 2)
        return;
    const double total = points.length2D();
    if (total <= 0.0)
        return;
    const double z0 = points.first().z;
    const double z1 = points.last().z;
    double along = 0.0;
    for (int i = 1; i < count - 1; ++i) {
        along += points.at(i - 1).distance2D(points.at(i));
        const double t = along / total;
        GKPoint point = points.at(i);
        point.z = (1.0 - t) * z0 + t * z1;
        setPoint(i, point);
    }
}

double GKSection::getEntranceAngle() const
{
    if (points.size() < 2)
        return 0.0;
    return std::atan2(points.at(1).y - points.at(0).y, points.at(1).x - points.at(0).x);
}

double GKSection::getExitAngle() const
{
    const int count = points.size();
    if (count < 2)
        return 0.0;
    return std::atan2(
        points.at(count - 1).y - points.at(count - 2).y, points.at(count - 1).x - points.at(count - 2).x);
}

GKSection::GKSectionOrientation GKSection::orientation(double angle, const char* operation) const
{
    GKModel* owner = getModel();
    const double north = owner
        ? qDegreesToRadians(
            owner->getPreferences().getValue(QStringLiteral("GKModel::Location::NorthAngle")).toDouble())
        : 0.0;
    double a = angle - north;
    if (a > M_PI)
        a -= 2.0 * M_PI;
    else if (a <= -M_PI)
        a += 2.0 * M_PI;
    if (a > -M_PI / 4.0 && a <= M_PI / 4.0)
        return eNorth;
    if (a > M_PI / 4.0 && a <= 3.0 * M_PI / 4.0)
        return eWest;
    if (a <= -3.0 * M_PI / 4.0 || a > 3.0 * M_PI / 4.0)
        return eSouth;
    if (a > -3.0 * M_PI / 4.0 && a <= -M_PI / 4.0)
        return eEast;
    qDebug("The impossible happened in GKSection::%s", operation);
    return eNorth;
}

GKSection::GKSectionOrientation GKSection::getSectionEntranceOrientation() const
{
    return orientation(getEntranceAngle(), "getSectionEntranceOrientation");
}

GKSection::GKSectionOrientation GKSection::getSectionExitOrientation() const
{
    return orientation(getExitAngle(), "getSectionExitOrientation");
}

GKBBox GKSection::getBBox() const
{
    const GKPoints own = pointsInMeters();
    GKBBox box;
    box.expand3D(own);
    const int count = own.size();
    if (count < 2)
        return box;
    const double half = lanes.size() * double(laneWidth) / 2.0;
    const auto expandAt = [&box, half](const GKPoint& at, double theta) {
        box.expand3D(GKPoint(at.x + half * std::sin(theta), at.y - half * std::cos(theta), at.z));
        box.expand3D(GKPoint(at.x - half * std::sin(theta), at.y + half * std::cos(theta), at.z));
    };
    const double first = own.at(0).getMinAngleHorizontalInRads(own.at(1));
    expandAt(own.at(0), first);
    if (count < 3)
        expandAt(own.at(1), first);
    else
        expandAt(own.at(count - 1), own.at(count - 2).getMinAngleHorizontalInRads(own.at(count - 1)));
    return box;
}
