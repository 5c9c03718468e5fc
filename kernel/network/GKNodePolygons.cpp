// The area of a junction, derived from where its sections end and begin.

#include "kernel/geometry/GKColumnChecks.h"
#include "kernel/geometry/GKSegment.h"
#include "kernel/geometry/GKVector.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKPedestrianCrossing.h"
#include "kernel/network/GKRoadType.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"

#include <QSet>

#include <cmath>

namespace {
bool hasPoints(const GKSection* section)
{
    return section && section->nbPoints() >= 2;
}

/// Without all, movements between sections that are not drawn as roads leave no area.
bool skipped(const GKTurning* turning, bool all)
{
    if (all)
        return false;
    const GKSection* origin = turning->getOrigin();
    const GKSection* destination = turning->getDestination();
    const GKRoadType* from = origin ? origin->getRoadType() : nullptr;
    const GKRoadType* to = destination ? destination->getRoadType() : nullptr;
    if (!from || !to)
        return false;
    const auto drawMode = [](const GKRoadType* roadType) {
        const GKColumn* column = GKModelColumn(roadType, GKRoadType::drawAtt, "GKRoadType::drawAtt");
        return column ? roadType->getDataValueInt(column) : 0;
    };
    return drawMode(from) > 2 && drawMode(to) > 2;
}

bool internalRoad(const GKSection* section)
{
    return section && section->getRoadType() && section->getRoadType()->isInternal();
}

/// Where a movement really enters (upstream) or leaves (downstream) the node: past the run of roads
/// inside the node, each section walked once, with the lane band of the last turning walked.
struct RoadEnd
{
    GKSection* section;
    unsigned int from;
    unsigned int to;
};

template <typename Step>
RoadEnd beyondInternalRoads(GKSection* section, unsigned int from, unsigned int to, Step step, bool upstream)
{
    RoadEnd end { section, from, to };
    if (!internalRoad(section))
        return end;
    QSet<const GKSection*> visited { section };
    const GKTurning* last = nullptr;
    while (true) {
        last = step(end.section);
        GKSection* g = last ? (upstream ? last->getOrigin() : last->getDestination()) : end.section;
        if (!g || g == end.section || visited.contains(g) || !internalRoad(g)) {
            if (g && g != end.section && !visited.contains(g))
                end.section = g;
            break;
        }
        visited.insert(g);
        end.section = g;
    }
    if (last) {
        end.from = upstream ? last->getOriginFromLane() : last->getDestinationFromLane();
        end.to = upstream ? last->getOriginToLane() : last->getDestinationToLane();
    }
    return end;
}

/// Puts the polygon into the list, joined with every polygon of the list that it meets.
void mergePolygon(QVector<GKPoints>& polygons, const GKPoints& polygon)
{
    QVector<int> meeting;
    for (int i = 0; i < polygons.size(); ++i) {
        if (polygons.at(i).intersects2D(polygon, true, true, nullptr))
            meeting.append(i);
    }
    if (meeting.isEmpty()) {
        polygons.append(polygon);
        return;
    }
    GKPoints joined;
    for (int i : meeting)
        joined.add(polygons.at(i));
    joined.add(polygon);
    for (int k = meeting.size() - 1; k >= 0; --k)
        polygons.remove(meeting.at(k));
    polygons.append(joined);
}

GKPoint middle(const GKPoint& a, const GKPoint& b, double z)
{
    return GKPoint((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, z);
}
} // namespace

GKPoints GKNode::getPolygon() const
{
    GKPoints points;
    for (const GKTurning* turning : turnings) {
        if (!turning)
            continue;
        if (hasPoints(turning->getOrigin())) {
            const GKPoints corners = turning->getOrigin()->getExtremePoints();
            if (corners.size() >= 4)
                points << corners.at(2) << corners.at(3);
        }
        if (hasPoints(turning->getDestination())) {
            const GKPoints corners = turning->getDestination()->getExtremePoints();
            if (corners.size() >= 4)
                points << corners.at(0) << corners.at(1);
        }
    }
    return points.size() > 4 ? points.getConvexHull() : points;
}

QVector<GKPoints> GKNode::getMinimalPolygons(bool all) const
{
    for (const GKTurning* turning : turnings) {
        const GKSection* origin = turning ? turning->getOrigin() : nullptr;
        const GKSection* destination = turning ? turning->getDestination() : nullptr;
        if (origin && origin->getFlowDirection() != 0)
            return getMinimalPolygonsBidirectionalSections(all);
        if ((!origin || origin->getFlowDirection() == 0) && destination
            && destination->getFlowDirection() != 0)
            return getMinimalPolygonsBidirectionalSections(all);
    }
    return getMinimalPolygonsNormalSections(all);
}

QVector<GKPoints> GKNode::getMinimalPolygonsNormalSections(bool all) const
{
    const QMap<GKTurning*, QVector<const GKPedestrianCrossing*>> covered = getPedestrianCrossingsTurnings();
    QVector<PointsInfo> pairs;
    QVector<GKPoints> polygons;
    for (GKTurning* turning : turnings) {
        if (!turning || covered.contains(turning) || skipped(turning, all))
            continue;
        GKPoints polygon;
        GKSection* origin = turning->getOrigin();
        if (hasPoints(origin)) {
            const RoadEnd end = beyondInternalRoads(
                origin, turning->getOriginFromLane(), turning->getOriginToLane(),
                [this](const GKSection* section) { return getPreviousTurn(section); }, true);
            const GKPoints corners = end.section->getExtremePointsLanes(int(end.from), int(end.to));
            if (corners.size() >= 4) {
                polygon << corners.at(2) << corners.at(3);
                addNewPairFromTo(pairs, corners.at(2), corners.at(3), end.section);
            }
        }
        GKSection* destination = turning->getDestination();
        if (hasPoints(destination)) {
            const RoadEnd end = beyondInternalRoads(
                destination, turning->getDestinationFromLane(), turning->getDestinationToLane(),
                [this](const GKSection* section) { return getNextTurn(section); }, false);
            const GKPoints corners = end.section->getExtremePointsLanes(int(end.from), int(end.to));
            if (corners.size() >= 4) {
                polygon << corners.at(0) << corners.at(1);
                addNewPairFromTo(pairs, corners.at(0), corners.at(1), end.section);
            }
        }
        if (!polygon.isEmpty())
            mergePolygon(polygons, polygon);
    }

    QVector<GKPoints> result;
    for (const GKPoints& polygon : polygons) {
        GKPoints middles;
        for (const GKPoint& r : polygon) {
            for (const PointsInfo& pair : pairs) {
                if (pair.first == r) {
                    middles.append(middle(pair.first, pair.second, r.z));
                    break;
                }
            }
        }
        middles.order();
        GKPoints rebuilt;
        for (const GKPoint& m : middles) {
            for (const PointsInfo& pair : pairs) {
                const GKPoint centre = middle(pair.first, pair.second, 0.0);
                if (std::fabs(centre.x - m.x) < 1e-6 && std::fabs(centre.y - m.y) < 1e-6) {
                    rebuilt << pair.first << pair.second;
                    break;
                }
            }
        }
        result.append(rebuilt.removeIntersectingEdges());
    }
    return result;
}

QVector<GKPoints> GKNode::getMinimalPolygonsBidirectionalSections(bool all) const
{
    QVector<PointsInfo> pairs;
    QVector<GKPoints> polygons;
    for (GKTurning* turning : turnings) {
        if (!turning || skipped(turning, all))
            continue;
        GKSection* origin = turning->getOrigin();
        GKSection* destination = turning->getDestination();
        GKTurning* scratch = nullptr;
        // A two-way section that starts and ends here and that a movement runs across stands for the road
        // beyond it.
        if (hasPoints(origin) && origin->getOrigin() == origin->getDestination()
            && sectionIntersectsWithAnyTurning(origin, scratch)) {
            if (const GKTurning* previous = getPreviousTurn(origin))
                origin = previous->getOrigin();
        }
        if (hasPoints(destination) && destination->getOrigin() == destination->getDestination()
            && sectionIntersectsWithAnyTurning(destination, scratch)) {
            if (const GKTurning* next = getNextTurn(destination))
                destination = next->getDestination();
        }
        GKPoints polygon;
        const auto enter = [&](const GKPoint& a, const GKPoint& b, GKSection* section) {
            polygon << a << b;
            pairs.append(PointsInfo { a, b, section });
        };
        if (hasPoints(origin)) {
            const GKPoints corners = origin->getExtremePointsLanes(
                int(turning->getOriginFromLane()), int(turning->getOriginToLane()));
            const bool reversed = turning->getOriginFromLane() < origin->getNbLanes()
                && origin->getLane(turning->getOriginFromLane()).getFlowDirection() != 0;
            if (corners.size() >= 4)
                reversed ? enter(corners.at(0), corners.at(1), origin)
                         : enter(corners.at(2), corners.at(3), origin);
        }
        if (hasPoints(destination)) {
            const GKPoints corners = destination->getExtremePointsLanes(
                int(turning->getDestinationFromLane()), int(turning->getDestinationToLane()));
            const bool reversed = turning->getDestinationFromLane() < destination->getNbLanes()
                && destination->getLane(turning->getDestinationFromLane()).getFlowDirection() != 0;
            if (corners.size() >= 4)
                reversed ? enter(corners.at(2), corners.at(3), destination)
                         : enter(corners.at(0), corners.at(1), destination);
        }
        mergePolygon(polygons, polygon);
    }
    QVector<GKPoints> result;
    for (const GKPoints& polygon : polygons) {
        GKPoints rebuilt;
        for (const GKPoint& r : polygon) {
            for (const PointsInfo& pair : pairs) {
                if (pair.first == r) {
                    rebuilt << r << pair.second;
                    break;
                }
            }
        }
        result.append(rebuilt.removeIntersectingEdges());
    }
    return result;
}

void GKNode::addNewPairFromTo(
    QVector<PointsInfo>& pairs, const GKPoint& a, const GKPoint& b, GKSection* section)
{
    GKPoint first = a;
    GKPoint second = b;
    const GKSegment given(a, b);
    for (int i = 0; i < pairs.size();) {
        const PointsInfo existing = pairs.at(i);
        const GKSegment segment(existing.first, existing.second);
        if (segment.onSegment2D(first, 0.01, true)) {
            if (segment.onSegment2D(second, 0.01, true))
                return;
            pairs.remove(i);
            first = existing.first;
            continue;
        }
        if (segment.onSegment2D(second, 0.01, true)) {
            pairs.remove(i);
            second = existing.second;
            continue;
        }
        if (existing.section == section && given.onSegment2D(existing.first, 0.01, true)
            && given.onSegment2D(existing.second, 0.01, true)) {
            pairs.remove(i);
            // The two ends farthest apart across the line through the centre, one on each side.
            GKPoints four;
            four << a << b << existing.first << existing.second;
            const GKPoint c = four.center();
            GKVector u(a, b);
            u.normalize();
            GKVector n = GKVector(0.0, 0.0, 1.0).prodVect(u);
            n.normalize();
            const GKPoint t = c + n * 2.0;
            double bestLeft = 0.0;
            double bestRight = 0.0;
            for (const GKPoint& x : four) {
                const double d = std::fabs((t.x - c.x) * (c.y - x.y) - (c.x - x.x) * (t.y - c.y))
                    / std::max(c.distance2D(t), 1e-12);
                const double s = (t.x - x.x) * (c.y - x.y) - (t.y - x.y) * (c.x - x.x);
                if (s <= 0.0 && d > bestLeft) {
                    bestLeft = d;
                    first = x;
                } else if (s > 0.0 && d > bestRight) {
                    bestRight = d;
                    second = x;
                }
            }
            continue;
        }
        ++i;
    }
    pairs.append(PointsInfo { first, second, section });
}

bool GKNode::sectionIntersectsWithAnyTurning(GKSection* section, GKTurning*& found) const
{
    const GKPoints area
        = section->getSubArea(0.0, section->length2D(0), 0, int(section->getNbLanes()), false).first;
    for (GKTurning* turning : turnings) {
        const GKSection* origin = turning ? turning->getOrigin() : nullptr;
        if (!hasPoints(origin) || origin == section)
            continue;
        const GKPoints originCorners = origin->getExtremePoints();
        if (originCorners.size() < 4 || originCorners.intersects2D(area, true, true, nullptr))
            continue;
        GKPoints quadrilateral;
        quadrilateral << originCorners.at(2) << originCorners.at(3);
        const GKSection* destination = turning->getDestination();
        if (!hasPoints(destination) || destination == section)
            continue;
        const GKPoints destinationCorners = destination->getExtremePoints();
        if (destinationCorners.size() < 4 || destinationCorners.intersects2D(area, true, true, nullptr))
            continue;
        quadrilateral << destinationCorners.at(0) << destinationCorners.at(1);
        if (area.intersects2D(quadrilateral, true, true, nullptr)) {
            found = turning;
            return true;
        }
    }
    return false;
}

QMap<GKTurning*, QVector<const GKPedestrianCrossing*>> GKNode::getPedestrianCrossingsTurnings() const
{
    QMap<GKTurning*, QVector<const GKPedestrianCrossing*>> result;
    QSet<const GKPedestrianCrossing*> handled;
    for (const GKTurning* turning : turnings) {
        if (!turning || !turning->getOrigin() || !turning->getDestination())
            continue;
        for (const GKPedestrianCrossing* crossing : { turning->getOrigin()->getPedestrianCrossingAtEnd(),
                 turning->getDestination()->getPedestrianCrossingAtBeginning() }) {
            if (!crossing || handled.contains(crossing))
                continue;
            handled.insert(crossing);
            for (GKTurning* covered : crossing->getTurningsOnTop())
                result[covered].append(crossing);
        }
    }
    return result;
}

QVector<GKPoints> GKNode::getPedCrossingPolygonsForTurning(
    GKTurning* turning, QVector<const GKPedestrianCrossing*> crossings) const
{
    Q_UNUSED(crossings);
    return { turning ? turning->getSurroundingPolygon() : GKPoints() };
}
