#pragma once
// Node: the point where sections meet, holding the turnings between them (least form), its signal groups and
// the give-way relations between its turnings.

#include "kernel/geometry/GKDPoint.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

#include <map>
#include <utility>

class GKControlPlanSignal;
class GKPedestrianCrossing;
class GKTurning;

class VRXKERNEL_EXPORT GKNode : public GKDPoint
{
public:
    GKNode();
    ~GKNode() override;

    /// The box of the ends of the sections the turnings join; undefined without turnings.
    GKBBox getBBox() const override;

    const QVector<GKTurning*>& getTurnings() const { return turnings; }
    /// Appends a turning not yet on the node and makes the node its node, the destination of its origin
    /// section and the origin of its destination section.
    void addTurning(GKTurning* turning);

    // ---- signal groups and give-way relations ----

    /// Orders the (gives way, to) pairs by the turnings' ids, so that the same model writes the same bytes.
    struct VRXKERNEL_EXPORT PriorityOrder
    {
        bool operator()(
            const std::pair<GKTurning*, GKTurning*>& a, const std::pair<GKTurning*, GKTurning*>& b) const;
    };
    /// (A, B) → true: turning A gives way to turning B.
    typedef std::map<std::pair<GKTurning*, GKTurning*>, bool, PriorityOrder> Priorities;

    /// Makes this node the signal's node, then appends it unless it is listed already.
    void addSignal(GKControlPlanSignal* signal);
    /// Takes the signal out of the list; it is neither deleted nor detached.
    void removeSignal(GKControlPlanSignal* signal);
    bool usesSignal(GKControlPlanSignal* signal) const;
    /// In order: a signal's position, counted from 1, is its number in phases and plans.
    const QVector<GKControlPlanSignal*>& getSignals() const { return signalGroups; }
    GKControlPlanSignal* getSignal(unsigned int id) const;
    /// 1-based position of the signal with that id; 0 when there is none.
    unsigned int getSignalPos(unsigned int id) const;
    GKControlPlanSignal* getFirstSignal(const GKTurning* turning) const;
    int getNumberSignals(const GKTurning* turning) const;
    QVector<GKControlPlanSignal*> getSignalsUsingPedestrianCrossing(GKPedestrianCrossing* crossing) const;

    /// Enters (a, b) when value is true and the pair is new; never clears an entry.
    void setPriority(GKTurning* a, GKTurning* b, bool value);
    /// True when a gives way to b.
    bool hasPriority(GKTurning* a, GKTurning* b) const;
    void discardAllPriorities() { priorities.clear(); }
    const Priorities& getAllPriorities() const { return priorities; }
    bool userDefinedPriorities() const { return userPriorities; }
    void setUserDefinedPriorities(bool value) { userPriorities = value; }

protected:
    /// Drops every relation in which the turning gives way or is given way to; for turning removal.
    void removePriorities(const GKTurning* turning);

private:
    QVector<GKTurning*> turnings;
    bool userPriorities;
    // Owned: deleted with the node.
    QVector<GKControlPlanSignal*> signalGroups;
    Priorities priorities;
};
