#include "kernel/network/GKNodeConflict.h"

#include "kernel/network/GKNode.h"
#include "kernel/network/GKTurning.h"
#include "kernel/network/GKTurningEntity.h"

#include "kernel/geometry/GKPoints.h"
#include "kernel/geometry/GKSegment.h"
#include "kernel/geometry/GKVector.h"
#include "kernel/network/GKSection.h"

#include <QDomDocument>

#include <algorithm>
#include <cmath>

GKNodeConflict::GKNodeConflict()
    : entity1(nullptr)
    , entity2(nullptr)
    , dist11(0.0)
    , dist12(0.0)
    , dist21(0.0)
    , dist22(0.0)
    , angle(0.0)
{
}

GKNodeConflict::GKNodeConflict(GKTurningEntity* e1, GKTurningEntity* e2)
    : GKNodeConflict()
{
    entity1 = e1;
    entity2 = e2;
    const GKTurning* turning = e1 ? e1->getTurning() : nullptr;
    if (GKNode* node = turning ? turning->getNode() : nullptr) {
        node->updatePosition();
        nodePosition = node->getPosition();
    }
}

bool GKNodeConflict::operator==(const GKNodeConflict& other) const
{
    return (entity1 == other.entity1 && entity2 == other.entity2)
        || (entity1 == other.entity2 && entity2 == other.entity1);
}

void GKNodeConflict::setDistances(const GKNodeConflict& other)
{
    dist11 = other.dist11;
    dist12 = other.dist12;
    dist21 = other.dist21;
    dist22 = other.dist22;
}

double GKNodeConflict::crossingOn1() const
{
    return entity1 ? entity1->getPoints().posAtPoint(intersection, 0.01, false) : 0.0;
}

double GKNodeConflict::crossingOn2() const
{
    return entity2 ? entity2->getPoints().posAtPoint(intersection, 0.01, false) : 0.0;
}

double GKNodeConflict::getXIni1() const
{
    return std::max(dist11 + crossingOn1(), entity1 ? entity1->getXIni() : 0.0);
}

double GKNodeConflict::getXEnd1() const
{
    return std::min(dist12 + crossingOn1(), entity1 ? entity1->getXEnd() : 0.0);
}

double GKNodeConflict::getXIni2() const
{
    return std::max(dist21 + crossingOn2(), entity2 ? entity2->getXIni() : 0.0);
}

double GKNodeConflict::getXEnd2() const
{
    return std::min(dist22 + crossingOn2(), entity2 ? entity2->getXEnd() : 0.0);
}

void GKNodeConflict::setXIni1(double x)
{
    dist11 = x - crossingOn1();
}

void GKNodeConflict::setXEnd1(double x)
{
    dist12 = x - crossingOn1();
}

void GKNodeConflict::setXIni2(double x)
{
    dist21 = x - crossingOn2();
}

void GKNodeConflict::setXEnd2(double x)
{
    dist22 = x - crossingOn2();
}

namespace {
/// Half the band a connection sweeps: a little less than its narrower lane.
double halfWidth(const GKTurningEntity* entity)
{
    const GKTurning* turning = entity->getTurning();
    const GKSection* origin = turning ? turning->getOrigin() : nullptr;
    const GKSection* destination = turning ? turning->getDestination() : nullptr;
    if (!origin || !destination)
        return 0.0;
    return double(0.45f * std::min(destination->getLaneWidth(), origin->getLaneWidth()));
}

GKPoints moved(const GKPoints& points, const GKPoint& offset)
{
    GKPoints result = points;
    for (GKPoint& point : result)
        point -= offset;
    return result;
}

/// The position on the centre line across from a band-edge crossing x on edge (side 1 left, 0 right).
double across(const GKPoint& x, const GKPoints& edge, unsigned int side, const GKPoints& centre, double half)
{
    const float pos = edge.posAtPoint(x, 0.01);
    const GKPoint a = edge.pointAtPos(pos - 0.1f);
    const GKPoint b = edge.pointAtPos(pos + 0.1f);
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    GKVector direction = side == 1 ? GKVector(dy, -dx, 0.0) : GKVector(-dy, dx, 0.0);
    direction.normalize();
    const GKPoint far = x + direction * (2.0 * half);
    GKPoint hit;
    if (!centre.intersects2D(x, far, &hit, false, true)) {
        // Bands that overlap along their whole width: the nearest point of the centre line.
        hit = x;
        centre.distToPoint2D(x, &hit);
    }
    return double(centre.posAtPoint(hit, 0.01));
}

struct Stretch
{
    double start;
    double end;
};

/// The stretch given by one band-edge crossing at d from the crossing point at p, mirrored about it.
Stretch mirrored(double d, double p, double length)
{
    if (d > 0.0)
        return { std::max(-d, -p), d };
    return { d, std::min(length - p, -d) };
}
} // namespace

void GKNodeConflict::calculate(const GKPoint& crossing)
{
    intersection = crossing;
    if (!entity1 || !entity2)
        return;
    GKSegment s1;
    GKSegment s2;
    entity1->getPoints().segmentAtPoint(s1, crossing, 0.5);
    entity2->getPoints().segmentAtPoint(s2, crossing, 0.5);
    angle = GKVector(s1.start, s1.end).angle(GKVector(s2.start, s2.end));
    if (std::isnan(angle))
        angle = 0.0;

    // Coordinates relative to the node keep the arithmetic small.
    const GKPoints c1 = moved(entity1->getPoints().getParallelPolylineExtended(0, 0.0, 10.0), nodePosition);
    const GKPoints c2 = moved(entity2->getPoints().getParallelPolylineExtended(0, 0.0, 10.0), nodePosition);
    const GKPoint at = crossing - nodePosition;
    const double w1 = halfWidth(entity1);
    const double w2 = halfWidth(entity2);
    const GKPoints a0 = c1.getParallelPolyline(0, w1);
    const GKPoints a1 = c1.getParallelPolyline(1, w1);
    const GKPoints b0 = c2.getParallelPolyline(0, w2);
    const GKPoints b1 = c2.getParallelPolyline(1, w2);
    const double p = double(c1.posAtPoint(at, 0.01));
    const double q = double(c2.posAtPoint(at, 0.01));
    const double length1 = c1.length2D();
    const double length2 = c2.length2D();

    for (int pass = 0; pass < 2; ++pass) {
        // The first pass pairs each edge of one band with the opposite edge of the other; the second the
        // same sides.
        const GKPoints& mEdge2 = pass == 0 ? b0 : b1;
        const GKPoints& oEdge2 = pass == 0 ? b1 : b0;
        const unsigned int mSide2 = pass == 0 ? 0 : 1;
        const unsigned int oSide2 = pass == 0 ? 1 : 0;
        GKPoint m;
        GKPoint o;
        const bool hasM = a1.intersects2D(mEdge2, true, false, &m);
        const bool hasO = a0.intersects2D(oEdge2, true, false, &o);
        if (hasM && hasO) {
            const double dm = across(m, a1, 1, c1, w1);
            const double dO = across(o, a0, 0, c1, w1);
            const double em = across(m, mEdge2, mSide2, c2, w2);
            const double eo = across(o, oEdge2, oSide2, c2, w2);
            const Stretch on1 = p < dm ? Stretch { dO - p, dm - p } : Stretch { dm - p, dO - p };
            const Stretch on2 = em > q ? Stretch { eo - q, em - q } : Stretch { em - q, eo - q };
            if (pass == 0) {
                dist11 = on1.start;
                dist12 = on1.end;
                dist21 = on2.start;
                dist22 = on2.end;
            } else {
                dist11 = std::min(dist11, on1.start);
                dist12 = std::max(dist12, on1.end);
                dist21 = std::min(dist21, on2.start);
                dist22 = std::max(dist22, on2.end);
            }
        } else if (hasM || hasO) {
            const GKPoint& x = hasM ? m : o;
            const double d = across(x, hasM ? a1 : a0, hasM ? 1 : 0, c1, w1) - p;
            const double e = across(x, hasM ? mEdge2 : oEdge2, hasM ? mSide2 : oSide2, c2, w2) - q;
            const Stretch on1 = mirrored(d, p, length1);
            const Stretch on2 = mirrored(e, q, length2);
            dist11 = on1.start;
            dist12 = on1.end;
            dist21 = on2.start;
            dist22 = on2.end;
        }
        if (!(hasM && hasO))
            break;
    }
}

void GKNodeConflict::store(QDomDocument& document, QDomElement& parent) const
{
    QDomElement element = document.createElement(QStringLiteral("nodeConflict"));
    const auto entityAttributes = [&element](const char* prefix, const GKTurningEntity* entity) {
        const GKTurning* turning = entity ? entity->getTurning() : nullptr;
        element.setAttribute(
            QStringLiteral("%1Id").arg(QLatin1String(prefix)), turning ? turning->getId() : 0u);
        element.setAttribute(
            QStringLiteral("%1OL").arg(QLatin1String(prefix)), entity ? entity->getOriginLane() : 0u);
        element.setAttribute(
            QStringLiteral("%1DL").arg(QLatin1String(prefix)), entity ? entity->getDestinationLane() : 0u);
    };
    entityAttributes("turningEntity1", entity1);
    entityAttributes("turningEntity2", entity2);
    // Every digit: the node's displacement is compared to a thousandth.
    const auto number = [](double value) { return QString::number(value, 'g', 17); };
    element.setAttribute(QStringLiteral("angle"), number(angle));
    element.setAttribute(QStringLiteral("dist11"), number(dist11));
    element.setAttribute(QStringLiteral("dist12"), number(dist12));
    element.setAttribute(QStringLiteral("dist21"), number(dist21));
    element.setAttribute(QStringLiteral("dist22"), number(dist22));
    element.setAttribute(QStringLiteral("intersectionX"), QString::number(intersection.x, 'f', 6));
    element.setAttribute(QStringLiteral("intersectionY"), QString::number(intersection.y, 'f', 6));
    element.setAttribute(QStringLiteral("nodeX"), number(nodePosition.x));
    element.setAttribute(QStringLiteral("nodeY"), number(nodePosition.y));
    parent.appendChild(element);
}

GKTurningEntity* GKNodeConflict::getTurningEntity(const QMap<GKTurning*, QList<GKTurningEntity*>>& entities,
    unsigned int turningId, unsigned int originLane, unsigned int destinationLane)
{
    for (auto it = entities.cbegin(); it != entities.cend(); ++it) {
        for (GKTurningEntity* entity : it.value()) {
            if (entity && entity->getTurning() && entity->getTurning()->getId() == turningId
                && entity->getOriginLane() == originLane && entity->getDestinationLane() == destinationLane)
                return entity;
        }
    }
    return nullptr;
}

bool GKNodeConflict::restore(
    const QDomElement& element, const QMap<GKTurning*, QList<GKTurningEntity*>>& entities, bool& changed)
{
    const auto whole
        = [&element](const char* name) { return element.attribute(QLatin1String(name)).toUInt(); };
    const auto number
        = [&element](const char* name) { return element.attribute(QLatin1String(name)).toDouble(); };
    entity1 = getTurningEntity(
        entities, whole("turningEntity1Id"), whole("turningEntity1OL"), whole("turningEntity1DL"));
    entity2 = getTurningEntity(
        entities, whole("turningEntity2Id"), whole("turningEntity2OL"), whole("turningEntity2DL"));
    if (!entity1 || !entity2)
        return false;
    angle = number("angle");
    dist11 = number("dist11");
    dist12 = number("dist12");
    dist21 = number("dist21");
    dist22 = number("dist22");
    intersection = GKPoint(number("intersectionX"), number("intersectionY"), 0.0);
    nodePosition = GKPoint(number("nodeX"), number("nodeY"), 0.0);
    GKPoint current;
    if (GKNode* node = entity1->getTurning()->getNode()) {
        node->updatePosition();
        current = node->getPosition();
    }
    GKPoint crossing;
    if (!entity1->hasConflictWith(entity2, &crossing))
        return false;
    if (!GKPoint(intersection.x, intersection.y, 0.0).areEqual(crossing, 0.01)) {
        const double moved = intersection.distance2D(crossing);
        const double displacement = current.distance2D(nodePosition);
        // A node moved as a whole carries its crossings with it.
        if (!(displacement > moved - 0.001 && displacement < moved + 0.001))
            changed = true;
    }
    intersection = crossing;
    nodePosition = current;
    return true;
}
