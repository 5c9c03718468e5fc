// GKControlJunction: conversions between phases and per-signal green intervals, and actuated force-offs.
#include "kernel/control/GKControlJunction.h"

#include "kernel/control/GKControlPhase.h"
#include "kernel/control/GKControlPlanSignal.h"
#include "kernel/control/GKControlPlanSignalStartDuration.h"
#include "kernel/control/GKControlSupport.h"

#include <QSet>

#include <algorithm>
#include <cmath>
#include <map>

namespace {
// Derived control times closer than this are the same time.
constexpr double tolerance = 0.001;

bool sameTime(double a, double b)
{
    return std::fabs(a - b) < tolerance;
}

struct SignalEvent
{
    double time;
    bool startsGreen;
    GKControlPlanSignal* signal;
};
} // namespace

void GKControlJunction::setPhasesFromSignals(const QList<GKControlPlanSignalStartDuration>& intervals)
{
    removePhases();
    QVector<SignalEvent> events;
    for (const GKControlPlanSignalStartDuration& interval : intervals) {
        GKControlPlanSignal* signal = interval.getControlPlanSignal();
        if (!signal || interval.getDuration() == 0.0f)
            continue;
        const double start = interval.getStart();
        const double duration = interval.getDuration();
        const double end = start + duration;
        if (double(cycle) < end) {
            // A green over the cycle end goes on from the cycle's start.
            events.append({ start, true, signal });
            events.append({ double(cycle), false, signal });
            events.append({ 0.0, true, signal });
            events.append({ duration - (double(cycle) - start), false, signal });
        } else {
            events.append({ start, true, signal });
            events.append({ end, false, signal });
        }
    }
    // At one time, greens end before others start.
    std::stable_sort(events.begin(), events.end(), [](const SignalEvent& a, const SignalEvent& b) {
        if (a.time != b.time)
            return a.time < b.time;
        return !a.startsGreen && b.startsGreen;
    });
    if (events.isEmpty())
        return;

    if (!sameTime(events.first().time, 0.0)) {
        GKControlPhase* leading = new GKControlPhase();
        leading->setFrom(0.0f);
        leading->setDuration(float(events.first().time));
        leading->setInterphase(true);
        addPhase(leading);
    }
    QVector<GKControlPlanSignal*> green;
    for (int i = 0; i < events.size(); ++i) {
        const SignalEvent& event = events.at(i);
        if (event.startsGreen)
            green.append(event.signal);
        else
            green.removeAll(event.signal);
        if (i + 1 == events.size())
            break;
        const double duration = events.at(i + 1).time - event.time;
        if (sameTime(duration, 0.0))
            continue;
        auto* phase = new GKControlPhase();
        phase->setFrom(float(event.time));
        phase->setDuration(float(duration));
        phase->setInterphase(green.isEmpty());
        for (GKControlPlanSignal* signal : green)
            phase->addSignal(signal->getId(), signal->getName(), false);
        addPhase(phase);
    }
    if (phases.isEmpty())
        return;
    const GKControlPhase* last = phases.last();
    const float end = last->getFrom() + last->getDuration();
    // A closing interphase fills the cycle; nothing can close a plan that already runs past it.
    if (end != cycle && end < cycle) {
        auto* closing = new GKControlPhase();
        closing->setFrom(end);
        closing->setDuration(cycle - end);
        closing->setInterphase(true);
        addPhase(closing);
    }
}

QList<GKControlPlanSignalStartDuration> GKControlJunction::getSignalsStartDuration()
{
    QList<GKControlPlanSignalStartDuration> result;
    const GKNode* junctionNode = GKControlModel::nodeOf(controlPlan, node);
    if (!junctionNode)
        return result;
    sortPhases();
    // Per group, in the order of the node's list.
    std::map<unsigned int, QList<GKControlPlanSignalStartDuration>> byPosition;
    for (const GKControlPhase* phase : phases) {
        for (const GKControlPhaseSignal& entry : phase->getSignals()) {
            const unsigned int position = junctionNode->getSignalPos(entry.getSignal());
            if (position == 0)
                continue;
            GKControlPlanSignal* signal = junctionNode->getSignals().at(int(position) - 1);
            byPosition[position].append(
                GKControlPlanSignalStartDuration(signal, phase->getFrom(), phase->getDuration()));
        }
    }
    for (auto& group : byPosition) {
        QList<GKControlPlanSignalStartDuration> merged;
        double end = -1.0;
        for (const GKControlPlanSignalStartDuration& entry : group.second) {
            if (!merged.isEmpty() && sameTime(entry.getStart(), end)) {
                GKControlPlanSignalStartDuration& kept = merged.last();
                kept.setDuration(kept.getDuration() + entry.getDuration());
                end += entry.getDuration();
                continue;
            }
            merged.append(entry);
            end = double(entry.getStart()) + entry.getDuration();
        }
        if (merged.size() > 1) {
            const GKControlPlanSignalStartDuration& first = merged.first();
            GKControlPlanSignalStartDuration& last = merged.last();
            if (sameTime(first.getStart(), 0.0)
                && sameTime(double(last.getStart()) + last.getDuration(), cycle)) {
                last.setDuration(last.getDuration() + first.getDuration());
                merged.removeFirst();
            }
        }
        result += merged;
    }
    return result;
}

QList<GKControlPlanSignal*> GKControlJunction::getNotUsedSignals() const
{
    QList<GKControlPlanSignal*> unused;
    if (controlJunctionType != eFixed)
        return unused;
    const GKNode* junctionNode = GKControlModel::nodeOf(controlPlan, node);
    if (!junctionNode)
        return unused;
    for (GKControlPlanSignal* signal : junctionNode->getSignals())
        unused.append(signal);
    for (const GKControlPhase* phase : phases) {
        if (unused.isEmpty())
            break;
        unused.erase(std::remove_if(unused.begin(), unused.end(),
                         [phase](GKControlPlanSignal* signal) {
                             return signal && phase->findSignal(signal->getId());
                         }),
            unused.end());
    }
    return unused;
}

QVector<GKControlPhase*> GKControlJunction::ringSlots(int ring) const
{
    QVector<GKControlPhase*> places(getNbPhasesRing(ring), nullptr);
    for (GKControlPhase* phase : phases) {
        if (phase->getIdRing() != ring)
            continue;
        const int index = getPhaseIndex(phase);
        if (index < places.size() && !places.at(index))
            places[index] = phase;
    }
    return places;
}

GKControlPhase* GKControlJunction::getPreviousPhase(const GKControlPhase* phase, bool immediate) const
{
    const QVector<GKControlPhase*> places = ringSlots(phase->getIdRing());
    const int size = places.size();
    if (size == 0)
        return nullptr;
    const int position = getPhaseIndex(phase);
    if (immediate)
        return places.at((position - 1 + size) % size);
    // One pass over the ring at most; places left empty by phases sharing a start are passed over.
    for (int step = 1; step <= size; ++step) {
        GKControlPhase* candidate = places.at(((position - step) % size + size) % size);
        if (candidate && !candidate->getInterphase())
            return candidate;
    }
    return nullptr;
}

double GKControlJunction::getInterfaceTime(const GKControlPhase* a, const GKControlPhase* b) const
{
    if (a->getIdRing() != b->getIdRing())
        return 0.0;
    const QVector<GKControlPhase*> places = ringSlots(a->getIdRing());
    const int size = places.size();
    const int position = getPhaseIndex(a);
    double total = 0.0;
    for (int step = 1; step <= size; ++step) {
        const GKControlPhase* next = places.at((position + step) % size);
        if (!next)
            continue;
        if (next == b || !next->getInterphase())
            break;
        total += next->getDuration();
    }
    return total;
}

void GKControlJunction::calcActuatedForceOff()
{
    if (controlJunctionType != eActuated)
        return;
    for (int ring = 1; ring <= getNbRings(); ++ring) {
        GKControlPhase* coordinated = getCoordinatedPhase(ring);
        if (!coordinated)
            continue;
        double time = cycle;
        GKControlPhase* current = coordinated;
        GKControlPhase* previous = getPreviousPhase(current, false);
        // Each phase of the ring is met once at most: the walk ends after one pass even when it never comes
        // back to the coordinated phase (an interphase as coordinated phase is never met again).
        QSet<const GKControlPhase*> visited;
        while (previous && previous != coordinated && !visited.contains(previous)) {
            visited.insert(previous);
            time = (time - current->getMinDuration()) - getInterfaceTime(previous, current);
            previous->setForceOff(float(time));
            previous->setPermissivePeriodFrom(0.0f);
            previous->setPermissivePeriodTo(float(time - previous->getMinDuration()));
            current = previous;
            previous = getPreviousPhase(current, false);
        }
    }
}
