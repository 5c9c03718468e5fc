// Where a turning's curve lies and how it is shaped, its estimated speed, and the geometry derived from it.
#include "kernel/network/GKTurning.h"

#include "kernel/geometry/GKLine.h"
#include "kernel/geometry/GKVector.h"
#include "kernel/network/GKSection.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {
GKPoint middle(const GKPoint& a, const GKPoint& b)
{
    return a.lerp(b, 0.5);
}

double clampedAcos(double cosine)
{
    return std::acos(std::max(-1.0, std::min(1.0, cosine)));
}

// The unit tangent of a section's piece at parameter t; null when the section has no such piece.
GKVector pieceTangent(const GKSection* section, bool last)
{
    if (!section || section->getNbSegments() == 0)
        return GKVector();
    std::unique_ptr<GKBezierCurve> piece(section->getSegment(last ? section->getNbSegments() - 1 : 0));
    if (!piece)
        return GKVector();
    GKVector tangent = piece->calculateBezierDerivative(last ? 1.0f : 0.0f);
    tangent.normalize();
    return tangent;
}

// The two exterior points of the line a→b at its end b, at a distance on each side, turned about b.
void calculateExteriorLine(
    const GKPoint& a, const GKPoint& b, double angle, double distance, GKPoint& left, GKPoint& right)
{
    const GKLine line(a, b);
    const GKLine square = line.perpendicularLineAtPoint(b);
    left = b;
    right = b;
    square.intersects(line.parallelLineAtDist(a, b, 1, distance), &left, 0.001);
    square.intersects(line.parallelLineAtDist(a, b, 0, distance), &right, 0.001);
    left.z = b.z;
    right.z = b.z;
    if (angle != 0.0) {
        left.rotate2DThis(b, angle);
        right.rotate2DThis(b, angle);
    }
}

// The point at distance s from q along the backward leg turned by half the angle between the legs.
GKPoint offsetPointAt(const GKPoint& q, const GKPoint& backward, const GKPoint& forward, double s)
{
    GKSegment back(q, backward);
    const double alpha = back.angleBetweenSegments(GKSegment(q, forward));
    back.rotate(q, alpha / 2.0);
    return back.pointAtDist(alpha < 0.0 ? -s : s);
}
} // namespace

GKPoints GKTurning::laneCorners(const GKSection* section, unsigned int lane)
{
    return section ? section->getExtremeLanePoints(lane, section->getExtremePoints()) : GKPoints();
}

GKPoint GKTurning::originBandPoint(bool useFlow) const
{
    const GKPoints from = laneCorners(origin, originFromLane);
    const GKPoints to = laneCorners(origin, originToLane);
    if (from.size() < 4 || to.size() < 4)
        return GKPoint();
    const bool reversed = useFlow && originFromLane < origin->getNbLanes()
        && origin->getLane(originFromLane).getFlowDirection() != 0;
    return reversed ? middle(from.at(0), to.at(1)) : middle(from.at(2), to.at(3));
}

GKPoint GKTurning::destinationBandPoint(bool useFlow) const
{
    const GKPoints from = laneCorners(destination, destinationFromLane);
    const GKPoints to = laneCorners(destination, destinationToLane);
    if (from.size() < 4 || to.size() < 4)
        return GKPoint();
    const bool reversed = useFlow && destinationFromLane < destination->getNbLanes()
        && destination->getLane(destinationFromLane).getFlowDirection() != 0;
    return reversed ? middle(from.at(2), to.at(3)) : middle(from.at(0), to.at(1));
}

// ---- the curve ----

void GKTurning::updatePath(bool updateSpeed)
{
    if (!origin || !destination || origin->nbPoints() == 0 || destination->nbPoints() == 0)
        return;
    const GKPoint start = originBandPoint(true);
    const GKPoint end = destinationBandPoint(true);
    if (points.size() < 2) {
        setFromSegment(start, end, eSegment);
    } else {
        GKBezierCurve::setPoint(0, start);
        GKBezierCurve::setPoint(int(nbPoints()) - 1, end);
    }
    if (updateSpeed && autoSpeed)
        speed = calculateSpeed();
    const double length = length2D(0);
    for (int i = stopLines.size() - 1; i >= 0; --i) {
        if (double(stopLines.at(i).getPosition()) > length)
            removeStopLine(stopLines.at(i));
    }
}

void GKTurning::setConnection(GKSection* from, GKSection* to)
{
    setOrigin(from);
    setDestination(to);
    if (origin && destination)
        setFromSegment(originBandPoint(false), destinationBandPoint(false), eSegment);
    increaseTick();
}

void GKTurning::curve()
{
    if (points.size() < 2)
        return;
    const GKPoint p0 = points.first();
    const GKPoint p3 = points.last();
    const double d = GKVector(p0, p3).getLength();
    const auto laneWidthOf = [](const GKSection* section) {
        return section && section->getNbLanes() > 0 ? section->getWidth() / section->getNbLanes() : 0.0;
    };
    const double wO = laneWidthOf(origin);
    const double wD = laneWidthOf(destination);
    GKPoints shaped;
    if ((wO + wD) * 0.5 * (1.0 / 3.0) < d) {
        GKVector chord(p0, p3);
        chord.normalize();
        GKVector ta = pieceTangent(origin, true);
        GKVector tb = pieceTangent(destination, false);
        // Without a section to follow, the chord gives the direction.
        if (ta.getLength() == 0.0)
            ta = chord;
        if (tb.getLength() == 0.0)
            tb = chord;
        const double theta = clampedAcos(ta.prodEsc(tb));
        double g = double(float(0.0185 * std::pow(theta, 2.5) + 0.333));
        const double za = ta.prodVect(chord).getZ();
        const double zb = tb.prodVect(chord).getZ();
        const double chordLength = chord.getLength();
        const double scale = chordLength * chordLength * ta.getLength() * tb.getLength();
        // Both tangents turn away from the chord to the same side: an S-shaped movement needs longer arms.
        if (scale > 0.0 && za * zb / scale > 0.01)
            g *= clampedAcos(ta.prodEsc(chord)) + 1.0;
        shaped.append(p0);
        shaped.append(p0 + ta * (g * d));
        shaped.append(p3 - tb * (g * d));
        shaped.append(p3);
        setPoints(shaped);
        setSegments({ eCubic });
    } else {
        shaped.append(p0);
        shaped.append(p3);
        setPoints(shaped);
        setSegments({ eSegment });
    }
    if (autoSpeed)
        speed = calculateSpeed();
    increaseTick();
}

// ---- speed ----

float GKTurning::evaluateMaxSpeed(float angle, float length, float maximum)
{
    static const float angles[] = { 10.0f, 22.0f, 40.0f, 62.0f, 100.0f };
    static const float speeds[] = { 115.0f, 60.0f, 25.0f, 15.0f, 9.0f };
    float value = maximum;
    if (angle >= 100.0f) {
        value = 9.0f;
    } else if (angle > 10.0f) {
        for (int i = 1; i < 5; ++i) {
            if (angles[i] >= angle) {
                const float t = (angle - angles[i - 1]) / (angles[i] - angles[i - 1]);
                value = speeds[i - 1] + (speeds[i] - speeds[i - 1]) * t;
                break;
            }
        }
    }
    return std::min(maximum, value + 0.1f * length);
}

float GKTurning::evaluateMaxSpeedCurved(float radius, float maximum)
{
    return std::min(maximum, std::sqrt(radius * 0.2f * 127.0f));
}

float GKTurning::estimateSpeed(bool radiusCap) const
{
    const double lanesO = origin->getNbLanes();
    const double lanesD = destination->getNbLanes();
    float speedO = origin->getSpeedDetailed(int(origin->getNbSegments()) - 1, -1);
    if (speedO == -1.0f)
        speedO = origin->getSpeed();
    float speedD = destination->getSpeedDetailed(0, -1);
    if (speedD == -1.0f)
        speedD = destination->getSpeed();
    const double lanes = lanesO + lanesD;
    double mean = lanes > 0.0 ? (lanesO * speedO + lanesD * speedD) / lanes : 0.0;
    const double length = length2D(0);
    const double bridge = calcAngleBridge();
    const double sections = qRadiansToDegrees(origin->angleToCurve(destination));
    const double angle = length >= 5.0 ? std::fabs(bridge) : std::fabs(sections);
    const double bonusLength = length >= 5.0 ? length : 0.0;
    const float byAngle = evaluateMaxSpeed(float(angle), float(bonusLength), float(mean));
    if (!radiusCap)
        return byAngle;
    if (mean / 3.6 < bonusLength || std::fabs(sections) > 30.0) {
        const float limit = std::sqrt(float(MeanRadius(0) * 0.2 * 127.0));
        mean = std::min(mean, double(limit));
    }
    return std::min(byAngle, float(mean));
}

float GKTurning::calculateTurningSpeed61() const
{
    return estimateSpeed(true);
}

float GKTurning::calculateTurningSpeed() const
{
    return estimateSpeed(false);
}

float GKTurning::calculateSpeed() const
{
    return origin && destination ? calculateTurningSpeed61() : -1.0f;
}

// ---- angles ----

float GKTurning::calcAngleSections() const
{
    return origin ? float(qRadiansToDegrees(origin->angleToCurve(destination))) : 0.0f;
}

float GKTurning::calcAngleBridge() const
{
    if (!origin || origin->nbPoints() == 0)
        return 0.0f;
    GKPoints line;
    origin->calculatePolyline(line);
    const double lanes = origin->getNbLanes();
    const double e = lanes / 2.0 - (double(originFromLane) + double(originToLane) + 1.0) / 2.0;
    GKPoints incoming;
    if (e == 0.0) {
        if (line.size() >= 2) {
            incoming.append(line.at(line.size() - 2));
            incoming.append(line.last());
        }
    } else {
        line = line.getParallelPolyline(e > 0.0 ? 1 : 0, std::fabs(e) * double(origin->getLaneWidth()));
        const int n = line.size();
        if (n >= 2) {
            // Pushed far ahead, so that the band's line surely reaches the exit line.
            const GKPoint& before = line.at(n - 2);
            const GKPoint step = line.at(n - 1) - before;
            line[n - 1] = GKPoint(before.x + 100.0 * step.x, before.y + 100.0 * step.y, line.at(n - 1).z);
            const GKPoints corners = origin->getExtremePoints();
            GKPoints exitLine;
            if (corners.size() >= 4)
                exitLine << corners.at(2) << corners.at(3);
            GKPoint crossing;
            if (exitLine.size() == 2 && line.intersects2D(exitLine, false, false, &crossing)) {
                GKSegment segment;
                if (line.segmentAtPoint(segment, crossing, 0.5) >= 0)
                    incoming << segment.start << crossing;
            }
        }
    }
    GKPoints own;
    calculatePolyline(own);
    GKPoints outgoing;
    if (own.size() >= 2)
        outgoing << own.at(0) << own.at(1);
    return float(qRadiansToDegrees(incoming.angleToPoints(outgoing)));
}

// ---- outlines ----

GKPoints GKTurning::getPolygon() const
{
    GKPoints result;
    if (!origin || !destination)
        return result;
    const GKPoints f = laneCorners(origin, originFromLane);
    const GKPoints t = laneCorners(origin, originToLane);
    const GKPoints fd = laneCorners(destination, destinationFromLane);
    const GKPoints td = laneCorners(destination, destinationToLane);
    if (f.size() < 4 || t.size() < 4 || fd.size() < 4 || td.size() < 4)
        return result;
    const bool originReversed
        = originFromLane < origin->getNbLanes() && origin->getLane(originFromLane).getFlowDirection() != 0;
    const bool destinationReversed = destinationFromLane < destination->getNbLanes()
        && destination->getLane(destinationFromLane).getFlowDirection() != 0;
    const GKPoint a = originReversed ? f.at(0) : f.at(2);
    const GKPoint b = originReversed ? t.at(1) : t.at(3);
    const GKPoint a2 = destinationReversed ? fd.at(3) : fd.at(1);
    const GKPoint b2 = destinationReversed ? td.at(2) : td.at(0);
    if (isASegment()) {
        result << a << a2 << b2 << b;
        return result;
    }
    GKPoints curvePoints;
    calculatePolyline(curvePoints);
    const int n = curvePoints.size();
    if (n < 2)
        return result;
    result.resize(2 * n);
    result[0] = a;
    result[2 * n - 1] = b;
    result[n - 1] = a2;
    result[n] = b2;
    const double hO = a.distance2D(b) / 2.0;
    const double hD = a2.distance2D(b2) / 2.0;
    for (int i = 1; i <= n - 2; ++i) {
        const double alpha = GKPoints::angleBetweenLines(
            curvePoints.at(i - 1), curvePoints.at(i), curvePoints.at(i), curvePoints.at(i + 1));
        const double t = double(i) / GKPoints::gkDefaultBezierPoints;
        const double h = hO + (hD - hO) * t;
        calculateExteriorLine(
            curvePoints.at(i - 1), curvePoints.at(i), alpha / 2.0, h, result[i], result[2 * n - 1 - i]);
    }
    return result;
}

GKPoints GKTurning::offsetCurve(double offset, const GKPoint& a, const GKPoint& b) const
{
    GKBezierCurve shifted;
    const int pieces = int(getNbSegments());
    int start = 0;
    const auto width = [](GKBezierCurveType kind) {
        return kind == eSegment ? 1 : kind == eQuadratic ? 2 : 3;
    };
    for (int k = 0; k < pieces; ++k) {
        const int m = width(getSegments().at(k));
        if (start + m >= points.size())
            break;
        for (int j = 0; j <= m; ++j) {
            const int index = start + j;
            GKPoint value;
            if (j == 0 && k == 0) {
                value = a;
            } else if (j == m && k == pieces - 1) {
                value = b;
            } else if (j == 0) {
                continue; // the joint was placed as the previous piece's last point
            } else if (j == m) {
                const GKPoint& next = index + 1 < points.size() ? points.at(index + 1) : points.at(index);
                value = offsetPointAt(points.at(index), points.at(index - 1), next, offset);
            } else {
                value = offsetPointAt(points.at(index), points.at(index - 1), points.at(index + 1), offset);
            }
            shifted.setPoint(index, value);
        }
        shifted.addSegment(getSegments().at(k));
        start += m;
    }
    GKPoints result;
    shifted.calculatePolyline(result);
    return result;
}

GKPoints GKTurning::getSurroundingPolygonLine(bool left) const
{
    if (!origin || !destination)
        return GKPoints();
    const unsigned int originLane = left ? originFromLane : originToLane;
    const unsigned int destinationLane = left ? destinationFromLane : destinationToLane;
    const GKPoints from = origin->getExtremePointsLanes(int(originLane), int(originLane));
    const GKPoints to = destination->getExtremePointsLanes(int(destinationLane), int(destinationLane));
    if (from.size() < 4 || to.size() < 4)
        return GKPoints();
    const double s = 0.5
        * (double(origin->getLaneWidth()) * (originFromLane + originToLane + 1) / 2.0
            + double(destination->getLaneWidth()) * (destinationFromLane + destinationToLane + 1) / 2.0);
    return left ? offsetCurve(-s, from.at(2), to.at(1)) : offsetCurve(s, from.at(3), to.at(0));
}

GKPoints GKTurning::getSurroundingPolygon() const
{
    const GKPoints right = getSurroundingPolygonLine(false);
    const GKPoints left = getSurroundingPolygonLine(true);
    GKPoints ring;
    if (right.isEmpty() || left.isEmpty())
        return ring;
    ring.append(right.first());
    ring += left;
    for (int i = right.size() - 1; i >= 1; --i)
        ring.append(right.at(i));
    return ring;
}

GKPoints GKTurning::getEntityPoints(int originLane, int destinationLane) const
{
    if (!origin || !destination)
        return GKPoints();
    const GKPoints from = origin->getExtremePointsLanes(originLane, originLane);
    const GKPoints to = destination->getExtremePointsLanes(destinationLane, destinationLane);
    if (from.size() < 4 || to.size() < 4)
        return GKPoints();
    const double s = (double(origin->getLaneWidth()) * (originLane - (originFromLane + originToLane) / 2.0)
                         + double(destination->getLaneWidth())
                             * (destinationLane - (destinationFromLane + destinationToLane) / 2.0))
        / 2.0;
    return offsetCurve(s, middle(from.at(2), from.at(3)), middle(to.at(0), to.at(1)));
}

GKSegment GKTurning::getSegment(int a, int b, int c, int d) const
{
    if (!origin || !destination)
        return GKSegment();
    const GKPoints la = laneCorners(origin, unsigned(a));
    const GKPoints lb = laneCorners(origin, unsigned(b));
    const GKPoints lc = laneCorners(destination, unsigned(c));
    const GKPoints ld = laneCorners(destination, unsigned(d));
    if (la.size() < 4 || lb.size() < 4 || lc.size() < 4 || ld.size() < 4)
        return GKSegment();
    const bool originReversed
        = a >= 0 && a < int(origin->getNbLanes()) && origin->getLane(unsigned(a)).getFlowDirection() != 0;
    const bool destinationReversed = c >= 0 && c < int(destination->getNbLanes())
        && destination->getLane(unsigned(c)).getFlowDirection() != 0;
    const GKPoint start = originReversed ? middle(la.at(0), lb.at(1)) : middle(la.at(2), lb.at(3));
    const GKPoint end = destinationReversed ? middle(lc.at(3), ld.at(2)) : middle(lc.at(1), ld.at(0));
    return GKSegment(start, end);
}

namespace {
// The middle of a lane's end edge: its exit (corners 2, 3) or its entrance (0, 1), swapped for a lane of
// the other flow direction.
GKPoint laneEnd(const GKSection* section, unsigned int lane, bool exit)
{
    const GKPoints corners = section->getExtremeLanePoints(lane, section->getExtremePoints());
    if (corners.size() < 4)
        return GKPoint();
    const bool reversed = lane < section->getNbLanes() && section->getLane(lane).getFlowDirection() != 0;
    return exit != reversed ? middle(corners.at(2), corners.at(3)) : middle(corners.at(0), corners.at(1));
}

unsigned int closestLane(const GKSection* section, unsigned int from, unsigned int to, bool exit,
    const GKPoint& target, double* distance)
{
    unsigned int best = 0;
    double bestDistance = std::numeric_limits<double>::max();
    for (unsigned int lane = from; lane <= to; ++lane) {
        const double d = laneEnd(section, lane, exit).distance2D(target);
        if (d < bestDistance) {
            bestDistance = d;
            best = lane;
        }
    }
    if (distance)
        *distance = bestDistance;
    return best;
}
} // namespace

unsigned int GKTurning::getClosestOriginLane(unsigned int destinationLane, double* distance) const
{
    if (!origin || !destination)
        return 0;
    return closestLane(
        origin, originFromLane, originToLane, true, laneEnd(destination, destinationLane, false), distance);
}

unsigned int GKTurning::getClosestDestinationLane(unsigned int originLane, double* distance) const
{
    if (!origin || !destination)
        return 0;
    return closestLane(destination, destinationFromLane, destinationToLane, false,
        laneEnd(origin, originLane, true), distance);
}

// ---- order of turnings sharing a section ----

namespace {
GKVector unitVector(const GKPoint& a, const GKPoint& b)
{
    GKVector v(a, b);
    v.normalize();
    return v;
}
} // namespace

bool GKTurning::isOnLeftFrom(const GKTurning* other) const
{
    if (!other || !origin || other->origin != origin || !destination || !other->destination)
        return false;
    const GKPoints k = origin->getExtremePoints();
    const GKPoints mine = destination->getExtremePoints();
    const GKPoints theirs = other->destination->getExtremePoints();
    if (k.size() < 4 || mine.size() < 4 || theirs.size() < 4)
        return false;
    GKPoint r = middle(k.at(2), k.at(3));
    r.z = 0.0;
    const GKVector u = unitVector(k.at(1), k.at(2));
    const double v = u.fullAngle(unitVector(r, middle(mine.at(0), mine.at(1))));
    const double w = u.fullAngle(unitVector(r, middle(theirs.at(0), theirs.at(1))));
    if (v < M_PI && w < M_PI)
        return w < v;
    if (v < M_PI)
        return true;
    if (w < M_PI)
        return false;
    return w < v;
}

bool GKTurning::isOnLeftTo(const GKTurning* other) const
{
    if (!other || !destination || other->destination != destination || !origin || !other->origin)
        return false;
    const GKPoints k = destination->getExtremePoints();
    const GKPoints mine = origin->getExtremePoints();
    const GKPoints theirs = other->origin->getExtremePoints();
    if (k.size() < 4 || mine.size() < 4 || theirs.size() < 4)
        return false;
    const GKPoint r = middle(k.at(0), k.at(1));
    const GKVector u = unitVector(k.at(1), k.at(2));
    const double v = u.fullAngle(unitVector(middle(mine.at(2), mine.at(3)), r));
    const double w = u.fullAngle(unitVector(middle(theirs.at(2), theirs.at(3)), r));
    if (v >= M_PI)
        return w > v || w < M_PI;
    return w < M_PI && w > v;
}

// ---- stop lines ----

void GKTurning::addStopLine(const GKStopLine& line)
{
    for (const GKStopLine& held : stopLines) {
        if (std::fabs(held.getPosition() - line.getPosition()) < 1.0f)
            return;
    }
    stopLines.append(line);
    increaseTick();
}

void GKTurning::removeStopLine(const GKStopLine& line)
{
    // Taken first: the argument may be one of the stop lines being erased.
    const float position = line.getPosition();
    int lastErased = -1;
    for (int i = 0; i < stopLines.size();) {
        if (std::fabs(stopLines.at(i).getPosition() - position) < 0.5f) {
            stopLines.remove(i);
            lastErased = i;
        } else {
            ++i;
        }
    }
    if (lastErased >= 0)
        deselectStopLine(lastErased);
    increaseTick();
}

void GKTurning::removeAllStopLines()
{
    stopLines.clear();
    selectedStopLines.clear();
    increaseTick();
}

void GKTurning::setStopLinePosition(int index, float value)
{
    if (index < 0 || index >= stopLines.size())
        return;
    stopLines[index].setPosition(value);
    increaseTick();
}

void GKTurning::setStopLineLength(int index, float value)
{
    if (index < 0 || index >= stopLines.size())
        return;
    stopLines[index].setLength(value);
    increaseTick();
}

float GKTurning::getStopLineByPoint(const GKPoint& point) const
{
    if (!origin || !destination)
        return -1.0f;
    const double tolerance = std::min(origin->getLaneWidth(), destination->getLaneWidth()) / 2.0;
    GKPoints polyline;
    calculatePolyline(polyline);
    const float x = polyline.posAtPoint(point, tolerance, false);
    float answer = -1.0f;
    for (const GKStopLine& line : stopLines) {
        const float extent = line.getLength() > 0.0f ? line.getLength() : float(tolerance / 2.0);
        if (x <= std::fabs(line.getPosition()) && line.getPosition() - extent <= x)
            answer = line.getPosition();
    }
    return answer;
}

void GKTurning::selectStopLine(int index)
{
    if (!selectedStopLines.contains(index))
        selectedStopLines.append(index);
}

void GKTurning::deselectStopLine(int index)
{
    selectedStopLines.removeOne(index);
}
