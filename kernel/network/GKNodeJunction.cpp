// What kind of junction a node is, and the repair of its turnings' lanes.

#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKPedestrianCrossing.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"

#include <QSet>

#include <cstdlib>

namespace {
int laneCount(const QPair<int, int>& lanes)
{
    return lanes.second - lanes.first + 1;
}

bool holds(unsigned int from, unsigned int to, unsigned int lane)
{
    return from <= lane && lane <= to;
}

void setOriginAndDestinationLanes(GKTurning* turning, int originLane, int destinationLane)
{
    turning->setOriginLanes(unsigned(originLane), unsigned(originLane));
    turning->setDestinationLanes(unsigned(destinationLane), unsigned(destinationLane));
}
} // namespace

bool GKNode::rangeOverlap(int a, int b, int c, int d)
{
    return a <= d && c <= b;
}

bool GKNode::overlapsTurningsOrigin(const GKTurning* t1, const GKTurning* t2)
{
    return t1->getOrigin() == t2->getOrigin()
        && rangeOverlap(int(t1->getOriginFromLane()), int(t1->getOriginToLane()),
            int(t2->getOriginFromLane()), int(t2->getOriginToLane()));
}

bool GKNode::overlapsTurningsDestination(const GKTurning* t1, const GKTurning* t2)
{
    return t1->getDestination() == t2->getDestination()
        && rangeOverlap(int(t1->getDestinationFromLane()), int(t1->getDestinationToLane()),
            int(t2->getDestinationFromLane()), int(t2->getDestinationToLane()));
}

GKNode::GKNodeType GKNode::getNodeType() const
{
    for (int i = 0; i < turnings.size(); ++i) {
        const GKTurning* t1 = turnings.at(i);
        if (!t1)
            continue;
        for (int j = i + 1; j < turnings.size(); ++j) {
            const GKTurning* t2 = turnings.at(j);
            if (t2 && t2 != t1 && (overlapsTurningsOrigin(t1, t2) || overlapsTurningsDestination(t1, t2)))
                return eNodeTypeSharedLanes;
        }
    }
    return eNodeTypeSeparateLanes;
}

bool GKNode::laneUsed(const GKSection* section, unsigned int lane, bool asOrigin, bool asDestination) const
{
    for (const GKTurning* turning : turnings) {
        if (!turning)
            continue;
        if (asOrigin && turning->getOrigin() == section) {
            if (holds(turning->getOriginFromLane(), turning->getOriginToLane(), lane))
                return true;
        } else if (asDestination && turning->getDestination() == section) {
            if (holds(turning->getDestinationFromLane(), turning->getDestinationToLane(), lane))
                return true;
        }
    }
    return false;
}

unsigned int GKNode::getNumberDestinationLinks(GKSection* section, unsigned int lane) const
{
    unsigned int count = 0;
    for (const GKTurning* turning : turnings) {
        if (turning && turning->getOrigin() == section
            && holds(turning->getOriginFromLane(), turning->getOriginToLane(), lane))
            ++count;
    }
    return count;
}

unsigned int GKNode::getNumberOriginLinks(GKSection* section, unsigned int lane) const
{
    unsigned int count = 0;
    for (const GKTurning* turning : turnings) {
        if (turning && turning->getDestination() == section
            && holds(turning->getDestinationFromLane(), turning->getDestinationToLane(), lane))
            ++count;
    }
    return count;
}

GKNode::GKNodeSimType GKNode::evaluateNodeSimulationType(bool warn) const
{
    QSet<const GKSection*> originsSeen;
    QSet<const GKSection*> destinationsSeen;
    int originLanes = 0;
    int destinationLanes = 0;
    int originTurnLanes = 0;
    int destinationTurnLanes = 0;
    for (const GKTurning* turning : turnings) {
        const GKSection* origin = turning ? turning->getOrigin() : nullptr;
        const GKSection* destination = turning ? turning->getDestination() : nullptr;
        if (!origin || !destination)
            continue;
        // The crossings at the ends belong to the movement across the node.
        double length = turning->length2D(0);
        if (const GKPedestrianCrossing* crossing = origin->getPedestrianCrossingAtEnd())
            length += crossing->getLength();
        if (const GKPedestrianCrossing* crossing = destination->getPedestrianCrossingAtBeginning())
            length += crossing->getLength();
        if (2.0 * origin->getLaneWidth() / 3.0 < length || 2.0 * destination->getLaneWidth() / 3.0 < length)
            return eNodeSimTypeJunction;
        if (!originsSeen.contains(origin)) {
            originLanes += laneCount(origin->getExitLanes());
            originsSeen.insert(origin);
        }
        if (!destinationsSeen.contains(destination)) {
            destinationLanes += laneCount(destination->getEntryLanes());
            destinationsSeen.insert(destination);
        }
        destinationTurnLanes
            += std::abs(int(turning->getDestinationToLane()) - int(turning->getDestinationFromLane())) + 1;
        originTurnLanes += std::abs(int(turning->getOriginToLane()) - int(turning->getOriginFromLane())) + 1;
    }
    if (originsSeen.size() >= 2 && destinationsSeen.size() >= 2)
        return eNodeSimTypeJunction;
    if (originTurnLanes == destinationTurnLanes)
        return destinationLanes == originLanes ? eNodeSimTypeJoin : eNodeSimTypeJunction;
    GKModel* owner = getModel();
    if (warn && destinationLanes == originLanes && owner) {
        owner->getLog().addWarning(
            tr("Node <A HREF=\"OBJ_REF://%1\">%2</A> seems a good candidate to be a Join but it cannot be "
               "one due "
               "to lane conflicts. Please check if the turnings are correctly defined.")
                .arg(QString::number(getId()), getExtendedId().toHtmlEscaped()));
    }
    return eNodeSimTypeJunction;
}

void GKNode::fixTurningConflicts(const QVector<GKTurning*>& list, const QVector<GKTurning*>& excluded)
{
    fixTurningConflicts(getEntranceSections(), getExitSections(), list, excluded);
}

void GKNode::fixTurningConflicts(const QVector<GKSection*>& origins, const QVector<GKSection*>& destinations,
    const QVector<GKTurning*>& list, const QVector<GKTurning*>& excluded)
{
    // Every turning is repaired: the working list only says which ones the caller had in mind.
    Q_UNUSED(list);
    Q_UNUSED(excluded);
    for (GKSection* origin : origins) {
        if (!origin)
            continue;
        const QVector<GKTurning*> ordered = getFromTurningsOrderedFromLeftToRight(origin);
        GKTurning* straight = origin->getStraightOnTurningTo(ordered);
        const QPair<int, int> exits = origin->getExitLanes();
        bool beforeStraight = true;
        for (GKTurning* turning : ordered) {
            GKSection* destination = turning->getDestination();
            const QPair<int, int> entries = destination ? destination->getEntryLanes() : qMakePair(0, 0);
            if (turning == straight) {
                turning->setOriginLanes(unsigned(qMax(exits.first, 0)), unsigned(qMax(exits.second, 0)));
                turning->setDestinationLanes(
                    unsigned(qMax(entries.first, 0)), unsigned(qMax(entries.second, 0)));
                beforeStraight = false;
            } else if (beforeStraight) {
                setOriginAndDestinationLanes(turning, qMax(exits.first, 0), qMax(entries.first, 0));
            } else {
                setOriginAndDestinationLanes(turning, qMax(exits.second, 0), qMax(entries.second, 0));
            }
            turning->updatePath(true);
            turning->curve();
        }
        origin->increaseTick();
    }
    for (GKSection* destination : destinations) {
        if (!destination)
            continue;
        if (!destination->getAllEntryLanesBusy())
            destination->fillEntranceLaneGaps();
        destination->increaseTick();
    }
}
