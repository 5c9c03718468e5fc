// Section edits that keep the detailed speeds and the turnings at the ends in step, and the questions
// editors ask about those turnings.

#include "kernel/network/GKSection.h"

#include "kernel/geometry/GKVector.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKTurning.h"

#include <QDebug>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {
/// The planar chord of the section's right border, from its entrance to its exit.
GKVector rightBorderChord(const GKSection* section)
{
    const GKPoints corners = section->getExtremePoints();
    if (corners.size() < 4)
        return GKVector();
    return GKVector(corners.at(3).x - corners.at(0).x, corners.at(3).y - corners.at(0).y, 0.0);
}

/// The angle between two planar directions; a degenerate one is as far off as can be.
double angleBetween(const GKVector& a, const GKVector& b)
{
    if (a.getLength() <= 0.0 || b.getLength() <= 0.0)
        return M_PI;
    return a.angle(b);
}

int laneCount(const QPair<int, int>& lanes)
{
    return lanes.second - lanes.first + 1;
}

/// Of the candidates, the one whose far section runs on most nearly along this one with the closest lane
/// count: far gives the section at the candidate's other end and its lane count there.
template <typename Far, typename Count>
GKTurning* straightOn(
    const GKSection* section, const QVector<GKTurning*>& candidates, int lanes, Far far, Count count)
{
    const GKVector direction = rightBorderChord(section);
    QVector<GKTurning*> pool;
    QVector<double> angles;
    for (GKTurning* candidate : candidates) {
        const GKSection* other = candidate ? far(candidate) : nullptr;
        const double angle = other ? angleBetween(rightBorderChord(other), direction) : M_PI;
        if (candidate && angle < M_PI / 4.0) {
            pool.append(candidate);
            angles.append(angle);
        }
    }
    if (pool.isEmpty()) {
        for (GKTurning* candidate : candidates) {
            if (!candidate)
                continue;
            const GKSection* other = far(candidate);
            pool.append(candidate);
            angles.append(other ? angleBetween(rightBorderChord(other), direction) : M_PI);
        }
    }
    int best = std::numeric_limits<int>::max();
    for (GKTurning* candidate : pool) {
        const GKSection* other = far(candidate);
        if (other)
            best = std::min(best, std::abs(count(other) - lanes));
    }
    GKTurning* chosen = nullptr;
    double chosenAngle = 0.0;
    for (int i = 0; i < pool.size(); ++i) {
        const GKSection* other = far(pool.at(i));
        const bool selected = other ? std::abs(count(other) - lanes) == best : pool.size() == 1;
        if (selected && (!chosen || angles.at(i) < chosenAngle)) {
            chosen = pool.at(i);
            chosenAngle = angles.at(i);
        }
    }
    return chosen;
}

/// The turnings in the node's order with the widest band given by width.
template <typename Width>
void widestTurnings(const QVector<GKTurning*>& turnings, QVector<GKTurning*>& out, Width width)
{
    out.clear();
    int widest = 0;
    for (const GKTurning* turning : turnings)
        widest = std::max(widest, width(turning));
    for (GKTurning* turning : turnings) {
        if (width(turning) == widest)
            out.append(turning);
    }
}
} // namespace

// ---- point edits ----

void GKSection::join(GKPolyline* other, bool otherFirst)
{
    const int a = int(getNbSegments());
    auto* otherCurve = dynamic_cast<GKBezierCurve*>(other);
    const int b = otherCurve ? int(otherCurve->getNbSegments()) : (other ? int(other->nbPoints()) - 1 : 0);
    const auto* otherSection = dynamic_cast<const GKSection*>(other);
    const QVector<GKSectionSpeedDetailed> others = otherSection && otherSection->getAllSpeedDetailed()
        ? *otherSection->getAllSpeedDetailed()
        : QVector<GKSectionSpeedDetailed>();
    GKBezierCurve::join(other, otherFirst);
    if (otherFirst) {
        const QVector<GKSectionSpeedDetailed> own
            = speedDetailed ? *speedDetailed : QVector<GKSectionSpeedDetailed>();
        clearSpeedDetailed();
        for (const GKSectionSpeedDetailed& entry : others)
            setSpeedDetailed(entry.segment, entry.lane, entry.speed);
        for (const GKSectionSpeedDetailed& entry : own)
            setSpeedDetailed(entry.segment + b + 1, entry.lane, entry.speed);
    } else {
        for (const GKSectionSpeedDetailed& entry : others)
            setSpeedDetailed(entry.segment + a + 1, entry.lane, entry.speed);
    }
}

void GKSection::removePoint(unsigned int index)
{
    if (!speedDetailed || speedDetailed->isEmpty()) {
        GKBezierCurve::removePoint(index);
        return;
    }
    QVector<double> lengths;
    for (unsigned int i = 0; i < getNbSegments(); ++i)
        lengths.append(getSegmentLength(i));
    GKBezierCurve::removePoint(index);
    if (int(getNbSegments()) == lengths.size())
        return;
    int changed = 0;
    while (changed < int(getNbSegments()) && getSegmentLength(unsigned(changed)) == lengths.at(changed))
        ++changed;
    QVector<GKSectionSpeedDetailed> kept;
    for (GKSectionSpeedDetailed entry : *speedDetailed) {
        if (entry.segment == changed || entry.segment == changed + 1)
            continue;
        if (entry.segment > changed + 1)
            --entry.segment;
        kept.append(entry);
    }
    *speedDetailed = kept;
}

void GKSection::removePoints(unsigned int count, bool fromStart)
{
    const QVector<GKSectionSpeedDetailed> entries
        = speedDetailed ? *speedDetailed : QVector<GKSectionSpeedDetailed>();
    clearSpeedDetailed();
    int removed = 0;
    GKBezierCurve::removePoints(count, fromStart, &removed);
    for (const GKSectionSpeedDetailed& entry : entries) {
        if (fromStart) {
            if (entry.segment - removed >= 0)
                setSpeedDetailed(entry.segment - removed, entry.lane, entry.speed);
        } else if (entry.segment < int(getNbSegments())) {
            setSpeedDetailed(entry.segment, entry.lane, entry.speed);
        }
    }
}

void GKSection::changeDirection()
{
    GKBezierCurve::changeDirection();
    std::reverse(lanes.begin(), lanes.end());
}

void GKSection::translate(const GKPoint& offset)
{
    for (GKNode* node : { origin, destination }) {
        if (!node)
            continue;
        for (GKTurning* turning : node->getTurnings()) {
            if (!turning)
                continue;
            for (GKSection* section : { turning->getOrigin(), turning->getDestination() }) {
                if (section && section != this)
                    section->increaseTick();
            }
        }
    }
    GKBezierCurve::translate(offset);
    autoCurveTurnings(false);
}

// ---- lanes ----

void GKSection::addLane(const GKSectionLane& lane, int position)
{
    if (position == 0)
        lanes.prepend(lane);
    else if (position < 0 || position >= lanes.size())
        lanes.append(lane);
    else
        lanes.insert(position, lane);
    increaseTick();
}

void GKSection::removeLane(unsigned int index)
{
    if (index >= unsigned(lanes.size())) {
        qDebug("nothing removes");
        return;
    }
    lanes.remove(int(index));
    increaseTick();
}

void GKSection::removeLastLane()
{
    if (lanes.isEmpty())
        return;
    lanes.removeLast();
    increaseTick();
}

// ---- turnings at the ends ----

void GKSection::autoCurveTurnings(bool all)
{
    QVector<GKTurning*> list;
    if (origin)
        list += origin->getToTurnings(this);
    if (destination)
        list += destination->getFromTurnings(this);
    for (GKTurning* turning : list) {
        turning->updatePath(true);
        turning->setStatus(GKObject::eModified);
        turning->increaseTick();
        if (all || turning->nbPoints() > 2)
            turning->curve();
    }
}

void GKSection::getWidestTurnsAtEntry(QVector<GKTurning*>& out) const
{
    out.clear();
    if (!origin)
        return;
    widestTurnings(origin->getToTurnings(this), out, [](const GKTurning* turning) {
        return int(turning->getDestinationToLane()) - int(turning->getDestinationFromLane()) + 1;
    });
}

void GKSection::getWidestTurnsAtExit(QVector<GKTurning*>& out) const
{
    out.clear();
    if (!destination)
        return;
    widestTurnings(destination->getFromTurnings(this), out, [](const GKTurning* turning) {
        return int(turning->getOriginToLane()) - int(turning->getOriginFromLane()) + 1;
    });
}

GKTurning* GKSection::getStraightOnTurningFrom(const QVector<GKTurning*>& candidates) const
{
    if (!origin)
        return nullptr;
    return straightOn(
        this, candidates, laneCount(getEntryLanes()),
        [](const GKTurning* turning) { return turning->getOrigin(); },
        [](const GKSection* section) { return laneCount(section->getExitLanes()); });
}

GKTurning* GKSection::getStraightOnTurningFrom() const
{
    return origin ? getStraightOnTurningFrom(origin->getToTurnings(this)) : nullptr;
}

GKTurning* GKSection::getStraightOnTurningTo(const QVector<GKTurning*>& candidates) const
{
    if (!destination)
        return nullptr;
    return straightOn(
        this, candidates, laneCount(getExitLanes()),
        [](const GKTurning* turning) { return turning->getDestination(); },
        [](const GKSection* section) { return laneCount(section->getEntryLanes()); });
}

GKTurning* GKSection::getStraightOnTurningTo() const
{
    return destination ? getStraightOnTurningTo(destination->getFromTurnings(this)) : nullptr;
}

QVector<bool> GKSection::busyLanes(bool atEntry) const
{
    QVector<bool> busy(lanes.size(), false);
    for (int i = 0; i < lanes.size(); ++i)
        busy[i] = atEntry ? !lanes.at(i).canEnterFlow() : !lanes.at(i).canExitFlow();
    GKNode* node = atEntry ? origin : destination;
    const QVector<GKTurning*> served = atEntry ? node->getToTurnings(this) : node->getFromTurnings(this);
    for (const GKTurning* turning : served) {
        const int from = int(atEntry ? turning->getDestinationFromLane() : turning->getOriginFromLane());
        const int to = int(atEntry ? turning->getDestinationToLane() : turning->getOriginToLane());
        for (int lane = std::max(from, 0); lane <= to && lane < busy.size(); ++lane)
            busy[lane] = true;
    }
    return busy;
}

bool GKSection::getAllEntryLanesBusy() const
{
    return !origin || !busyLanes(true).contains(false);
}

bool GKSection::getAllExitLanesBusy() const
{
    return !destination || !busyLanes(false).contains(false);
}

namespace {
QPair<int, int> firstFreeRun(const QVector<bool>& busy)
{
    const int first = busy.indexOf(false);
    if (first < 0)
        return qMakePair(-1, busy.size() - 1);
    const int next = busy.indexOf(true, first);
    return qMakePair(first, next < 0 ? busy.size() - 1 : next - 1);
}
} // namespace

QPair<int, int> GKSection::getNonBusyEntryLanes() const
{
    return origin ? firstFreeRun(busyLanes(true)) : qMakePair(-1, -1);
}

QPair<int, int> GKSection::getNonBusyExitLanes() const
{
    return destination ? firstFreeRun(busyLanes(false)) : qMakePair(-1, -1);
}

QPair<QVector<unsigned int>, unsigned int> GKSection::unconnectedLanes(bool atEntry) const
{
    QVector<unsigned int> listed;
    unsigned int count = 0;
    GKNode* node = atEntry ? origin : destination;
    for (int i = 0; i < lanes.size(); ++i) {
        if (atEntry ? !lanes.at(i).canEnterFlow() : !lanes.at(i).canExitFlow())
            continue;
        ++count;
        if (!node || !node->laneUsed(this, unsigned(i), !atEntry, atEntry))
            listed.append(unsigned(i));
    }
    return qMakePair(listed, count);
}

QPair<QVector<unsigned int>, unsigned int> GKSection::getUnconnectedEntryLanes() const
{
    return unconnectedLanes(true);
}

QPair<QVector<unsigned int>, unsigned int> GKSection::getUnconnectedExitLanes() const
{
    return unconnectedLanes(false);
}

void GKSection::fillEntranceLaneGaps()
{
    if (!origin)
        return;
    const QVector<unsigned int> gaps = getUnconnectedEntryLanes().first;
    if (gaps.isEmpty())
        return;
    const QVector<GKTurning*> entering = origin->getToTurnings(this);
    for (int start = 0; start < gaps.size();) {
        int end = start;
        while (end + 1 < gaps.size() && gaps.at(end + 1) == gaps.at(end) + 1)
            ++end;
        const unsigned int f = gaps.at(start);
        const unsigned int l = gaps.at(end);
        const unsigned int width = l - f + 1;
        // Both neighbours are chosen before either is widened: each then covers the whole run.
        QVector<GKTurning*> left;
        QVector<GKTurning*> right;
        for (GKTurning* turning : entering) {
            if (f > 0 && turning->getDestinationToLane() == f - 1)
                left.append(turning);
            if (turning->getDestinationFromLane() == l + 1)
                right.append(turning);
        }
        for (GKTurning* turning : left) {
            turning->setDestinationLanes(
                turning->getDestinationFromLane(), turning->getDestinationToLane() + width);
            turning->updatePath(true);
            turning->curve();
        }
        for (GKTurning* turning : right) {
            turning->setDestinationLanes(
                turning->getDestinationFromLane() - width, turning->getDestinationToLane());
            turning->updatePath(true);
            turning->curve();
        }
        start = end + 1;
    }
}

bool GKSection::isConnected(const GKSection* next) const
{
    return next && destination && next->getOrigin() == destination && destination->existTurning(this, next);
}
