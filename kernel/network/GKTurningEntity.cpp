#include "kernel/network/GKTurningEntity.h"

#include "kernel/geometry/GKBezierCurve.h"
#include "kernel/geometry/GKSegment.h"
#include "kernel/geometry/GKVector.h"
#include "kernel/network/GKNodeConflict.h"
#include "kernel/network/GKPedestrianCrossing.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
double norm(const GKPoint& p)
{
    return std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
}

/// Divides by the length; a null point stays null.
GKPoint unit(const GKPoint& p)
{
    const double n = norm(p);
    return n > 0.0 ? p / n : p;
}

GKPoint cross(const GKPoint& a, const GKPoint& b)
{
    GKPoint result(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
    if (std::fabs(result.z) < 1e-6)
        result.z = 0.0;
    return result;
}

double cross2D(const GKPoint& u, const GKPoint& v)
{
    return u.x * v.y - u.y * v.x;
}

GKPoint middle(const GKPoint& a, const GKPoint& b)
{
    return (a + b) * 0.5;
}

bool inside(double t)
{
    return t > 0.01 && t < 0.99;
}

/// The parameter of the plan inflection of the cubic, or −1 when it has none well inside the curve.
double inflection(const GKPoints& p)
{
    const GKPoint a = p.at(1) - p.at(0);
    const GKPoint b = p.at(0) - p.at(1) * 2.0 + p.at(2);
    const GKPoint c = p.at(1) * 3.0 - p.at(0) - p.at(2) * 3.0 + p.at(3);
    const double q2 = cross2D(b, c);
    const double q1 = cross2D(a, c);
    const double q0 = cross2D(a, b);
    double t = -1.0;
    if (std::fabs(q2) < 1e-6) {
        if (std::fabs(q1) > 1e-6 && inside(-q0 / q1))
            t = -q0 / q1;
        return t;
    }
    const double d = q1 * q1 - 4.0 * q2 * q0;
    if (d >= 1e-6) {
        const double t1 = (-std::sqrt(d) - q1) / (2.0 * q2);
        if (inside(t1))
            t = t1;
    }
    if (d > 1e-6) {
        const double t2 = (std::sqrt(d) - q1) / (2.0 * q2);
        if (inside(t2) && (t < 0.0 || std::fabs(t2 - 0.5) < std::fabs(t - 0.5)))
            t = t2;
    }
    return t;
}

GKPoint cubicPoint(const GKPoints& p, double t)
{
    const double s = 1.0 - t;
    return p.at(0) * (s * s * s) + p.at(1) * (3.0 * s * s * t) + p.at(2) * (3.0 * s * t * t)
        + p.at(3) * (t * t * t);
}

/// The point at q moved by the offset along the bisector of the turn from u through q to v.
GKPoint offsetPoint(const GKPoint& q, const GKPoint& u, const GKPoint& v, double offset)
{
    GKSegment back(q, u);
    const GKSegment ahead(q, v);
    const double g = back.angleBetweenSegments(ahead);
    back.rotate(q, g / 2.0);
    return back.pointAtDist(g >= 0.0 ? offset : -offset);
}

int pointsOfKind(GKBezierCurve::GKBezierCurveType kind)
{
    return kind == GKBezierCurve::eCubic ? 4 : (kind == GKBezierCurve::eQuadratic ? 3 : 2);
}
} // namespace

GKTurningEntity::GKTurningEntity()
    : GKSimEntity(eTurningEntity)
    , turning(nullptr)
    , originLane(0)
    , destinationLane(0)
    , originCrossingLength(0.0)
    , destinationCrossingLength(0.0)
{
}

GKTurningEntity::GKTurningEntity(
    const GKTurning* aTurning, unsigned int anOriginLane, unsigned int aDestinationLane)
    : GKTurningEntity()
{
    turning = aTurning;
    originLane = anOriginLane;
    destinationLane = aDestinationLane;
    iniPoints();
    xEnd = points.length2D();
    calcWidth();
}

GKTurningEntity::GKTurningEntity(const GKTurningEntity& other) = default;

GKTurningEntity::~GKTurningEntity() = default;

GKTurningEntity& GKTurningEntity::operator=(const GKTurningEntity& other)
{
    GKSimEntity::operator=(other);
    turning = other.turning;
    originLane = other.originLane;
    destinationLane = other.destinationLane;
    return *this;
}

bool GKTurningEntity::operator==(const GKTurningEntity& other) const
{
    return turning == other.turning && originLane == other.originLane
        && destinationLane == other.destinationLane;
}

void GKTurningEntity::iniXIniXEnd()
{
    xEnd = points.length2D();
}

bool GKTurningEntity::buildCurve(GKPoints& control, QVector<int>& kinds) const
{
    const GKSection* origin = turning->getOrigin();
    const GKSection* destination = turning->getDestination();
    if (!origin || !destination)
        return false;
    const GKPoints originCorners = origin->getExtremePointsLanes(int(originLane), int(originLane));
    const GKPoints destinationCorners
        = destination->getExtremePointsLanes(int(destinationLane), int(destinationLane));
    if (originCorners.size() < 4 || destinationCorners.size() < 4)
        return false;
    const GKPoint po = middle(originCorners.at(2), originCorners.at(3));
    const GKPoint pd = middle(destinationCorners.at(0), destinationCorners.at(1));
    const double lateral
        = ((double(originLane)
               - (double(turning->getOriginFromLane()) + double(turning->getOriginToLane())) / 2.0)
                  * origin->getLaneWidth()
              + (double(destinationLane)
                    - (double(turning->getDestinationFromLane()) + double(turning->getDestinationToLane()))
                        / 2.0)
                  * destination->getLaneWidth())
        / 2.0;
    const int count = int(turning->getNbSegments());
    if (count == 0)
        return true;
    for (int i = 0; i < count; ++i)
        kinds.append(int(turning->getSegments().at(i)));

    if (count == 1) {
        std::unique_ptr<GKBezierCurve> segment(turning->getSegment(0));
        const GKPoints p = segment->getPoints();
        const auto kind = turning->getSegments().first();
        if (kind == GKBezierCurve::eSegment || p.size() < pointsOfKind(kind)) {
            control = GKPoints();
            control << po << pd;
            kinds = { int(GKBezierCurve::eSegment) };
            return true;
        }
        if (kind == GKBezierCurve::eQuadratic) {
            const double r = norm(pd - po) / norm(p.at(2) - p.at(0));
            control << po << pd + (p.at(1) - p.at(2)) * r << pd;
            return true;
        }
        const GKPoint a = p.at(1) - p.at(0);
        const GKPoint b = p.at(2) - p.at(3);
        const GKPoint k = p.at(3) - p.at(0);
        const double shape = cross(a, k).z * cross(b, k).z / (norm(k) * norm(k) * norm(a) * norm(b));
        const double t = shape < -0.01 ? inflection(p) : -1.0;
        if (t >= 0.0) {
            const GKPoint e = cubicPoint(p, t);
            const GKVector derivative = segment->calculateBezierDerivative(float(t));
            const GKPoint tangent = unit(GKPoint(derivative.getX(), derivative.getY(), derivative.getZ()));
            const GKPoint normal = unit(cross(a, po - p.at(0)) * -1.0);
            const double shift = norm(po - p.at(0)) + norm(pd - p.at(3));
            const GKPoint f = shift > 1e-6 ? e + cross(tangent, normal) * (0.5 * shift) : e;
            const double ra = norm(f - po) / norm(e - p.at(0));
            const double rb = norm(pd - f) / norm(p.at(3) - e);
            GKPoint c1 = po + (a + unit(f - po) - unit(e - p.at(0))) * ra;
            GKPoint c2 = pd + b * rb;
            // Ends closer than their width: a gentle curve along the turning's chord.
            const GKPoints originEnds = origin->getExtremePoints();
            const GKPoints destinationEnds = destination->getExtremePoints();
            if (originEnds.size() >= 4 && destinationEnds.size() >= 4) {
                const double w = (originEnds.at(2).distance3D(originEnds.at(3))
                                     + destinationEnds.at(1).distance3D(destinationEnds.at(0)))
                    / 2.0;
                double g = originEnds.at(2).distance3D(destinationEnds.at(0));
                g = std::min(g, originEnds.at(2).distance3D(destinationEnds.at(1)));
                g = std::min(g, originEnds.at(3).distance3D(destinationEnds.at(0)));
                g = std::min(g, originEnds.at(3).distance3D(destinationEnds.at(1)));
                if (w > g) {
                    c1 = po + (p.at(3) - p.at(0)) * 0.33;
                    c2 = pd + (p.at(0) - p.at(3)) * 0.33;
                }
            }
            control << po << c1 << c2 << pd;
            return true;
        }
        const double r = norm(pd - po) / norm(k);
        control << po << po + (a + unit(pd - po) - unit(k)) * r << pd + b * r << pd;
        return true;
    }

    // Several segments: every control point moves sideways by the lateral offset along the bisector.
    GKPoint previousBeforeLast;
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<GKBezierCurve> segment(turning->getSegment(unsigned(i)));
        const GKPoints q = segment->getPoints();
        if (q.size() < 2)
            return false;
        if (i == 0)
            control << po;
        else if (i > 0 && control.isEmpty())
            return false;
        else
            control.last() = offsetPoint(q.at(0), previousBeforeLast, q.at(1), lateral);
        for (int j = 1; j + 1 < q.size(); ++j)
            control << offsetPoint(q.at(j), q.at(j - 1), q.at(j + 1), lateral);
        // The joint with the next segment is set when that segment is reached.
        control << (i == count - 1 ? pd : q.last());
        previousBeforeLast = q.at(q.size() - 2);
    }
    return true;
}

void GKTurningEntity::iniPoints()
{
    if (!turning)
        return;
    points.clear();
    giveWayInfo.clear();
    originCrossingLength = 0.0;
    destinationCrossingLength = 0.0;
    GKPoints control;
    QVector<int> kinds;
    GKPoints curvePolyline;
    if (buildCurve(control, kinds) && control.size() >= 2) {
        GKBezierCurve curve;
        QVector<GKBezierCurve::GKBezierCurveType> types;
        for (int kind : kinds)
            types.append(GKBezierCurve::GKBezierCurveType(kind));
        curve.setPoints(control);
        curve.setSegments(types);
        curve.calculatePolyline(curvePolyline);
    }
    const GKSection* origin = turning->getOrigin();
    const GKSection* destination = turning->getDestination();
    GKPoints before;
    GKPoints after;
    if (const GKPedestrianCrossing* crossing = origin ? origin->getPedestrianCrossingAtEnd() : nullptr) {
        GKPoints lane;
        origin->calculateLanePolyline(lane, int(originLane));
        lane.cut(lane.length2D() - crossing->getLength(), before, after);
        originCrossingLength = after.length2D();
        if (!after.isEmpty())
            after.removeLast();
        points += after;
    }
    points += curvePolyline;
    if (const GKPedestrianCrossing* crossing
        = destination ? destination->getPedestrianCrossingAtBeginning() : nullptr) {
        GKPoints lane;
        destination->calculateLanePolyline(lane, int(destinationLane));
        lane.cut(crossing->getLength(), before, after);
        destinationCrossingLength = before.length2D();
        if (!before.isEmpty())
            before.removeFirst();
        points += before;
    }
}

void GKTurningEntity::calcWidth()
{
    const GKSection* origin = turning ? turning->getOrigin() : nullptr;
    const GKSection* destination = turning ? turning->getDestination() : nullptr;
    if (!origin || !destination)
        return;
    const GKPoints atExit = origin->getExtremeLanePoints(originLane, origin->getExtremePoints());
    const GKPoints atEntrance
        = destination->getExtremeLanePoints(destinationLane, destination->getExtremePoints());
    if (atExit.size() < 4 || atEntrance.size() < 4)
        return;
    width = (atExit.at(2).distance2D(atExit.at(3)) + atEntrance.at(0).distance2D(atEntrance.at(1))) / 2.0;
}

double GKTurningEntity::lastConflictEndBefore(const QList<GKNodeConflict>& conflicts, double x) const
{
    double last = 0.0;
    for (const GKNodeConflict& conflict : conflicts) {
        double end;
        if (conflict.getEntity1() == this)
            end = conflict.getXEnd1();
        else if (conflict.getEntity2() == this)
            end = conflict.getXEnd2();
        else
            continue;
        if (end < x)
            last = std::max(last, end);
    }
    return last;
}

void GKTurningEntity::calcStopLinesInformation(QList<GKNodeConflict>& conflicts)
{
    if (!turning)
        return;
    const double total = points.length2D();
    const double curveLength = total - originCrossingLength - destinationCrossingLength;
    const double turningLength = turning->length2D(0);
    // A turning without length has its stop lines at its start.
    const double scale = turningLength > 0.0 ? curveLength / turningLength : 0.0;
    const int warning = int(turning->getWarningIndicator());
    const quint8 kind = quint8(warning == GKTurning::eTurnOnRed ? GKTurningGiveWayInf::eStop : warning);
    const GKSection* origin = turning->getOrigin();
    const GKSection* destination = turning->getDestination();
    if (const GKPedestrianCrossing* crossing = origin ? origin->getPedestrianCrossingAtEnd() : nullptr) {
        giveWayInfo.append(GKTurningGiveWayInf(0.0, 0.0, GKTurningGiveWayInf::ePedestrianCrossing,
            crossing->getLength(), crossing->getConsiderAsYellowBox()));
    }
    for (const GKStopLine& line : turning->getStopLines()) {
        const double p = originCrossingLength + line.getPosition() * scale;
        const double length
            = line.getLength() > 0.0f ? line.getLength() * scale : p - lastConflictEndBefore(conflicts, p);
        giveWayInfo.append(GKTurningGiveWayInf(p, length, kind, 0.0, true));
    }
    if (warning != 0 && turning->getStopLines().isEmpty())
        giveWayInfo.append(GKTurningGiveWayInf(originCrossingLength, 0.0, kind, 0.0, true));
    if (const GKPedestrianCrossing* crossing
        = destination ? destination->getPedestrianCrossingAtBeginning() : nullptr) {
        const double p = total - destinationCrossingLength;
        if (crossing->getConsiderAsYellowBox())
            giveWayInfo.append(GKTurningGiveWayInf(
                p, 0.0, GKTurningGiveWayInf::ePedestrianCrossing, crossing->getLength(), true));
        else
            giveWayInfo.append(GKTurningGiveWayInf(p, p - lastConflictEndBefore(conflicts, p),
                GKTurningGiveWayInf::ePedestrianCrossing, crossing->getLength(), false));
    }
}

bool GKTurningEntity::hasConflictWith(const GKTurningEntity* other, GKPoint* crossing) const
{
    if (!other || other == this || points.isEmpty() || other->points.isEmpty())
        return false;
    const auto centre = [](const GKPoints& list) {
        GKPoint sum(0, 0, 0);
        for (const GKPoint& point : list)
            sum += point;
        return sum / double(list.size());
    };
    // Small coordinates keep the intersection arithmetic exact enough.
    const GKPoint shift = middle(centre(points), centre(other->points));
    GKPoints mine = points;
    GKPoints theirs = other->points;
    for (GKPoint& point : mine)
        point -= shift;
    for (GKPoint& point : theirs)
        point -= shift;
    GKPoint hit;
    if (!mine.intersects2D(theirs, true, false, &hit))
        return false;
    if (crossing)
        *crossing = hit + shift;
    return true;
}

void GKTurningEntity::print() const
{
    const GKSection* origin = turning ? turning->getOrigin() : nullptr;
    const GKSection* destination = turning ? turning->getDestination() : nullptr;
    qDebug("%p %d %d %d %d", static_cast<const void*>(turning), origin ? int(origin->getId()) : 0,
        destination ? int(destination->getId()) : 0, int(originLane), int(destinationLane));
}
