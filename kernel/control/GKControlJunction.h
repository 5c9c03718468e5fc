#pragma once
// How one node is controlled within a control plan: type, cycle, offset, yellow time, phases, ring barriers
// and bus pre-emptions. Owned by its plan.

#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QVector>

class GKBusPreemption;
class GKControlPhase;
class GKControlPlan;
class GKControlPlanSignal;
class GKControlPlanSignalStartDuration;
class GKDataStream;

class VRXKERNEL_EXPORT GKControlJunction
{
    Q_DECLARE_TR_FUNCTIONS(GKControlJunction)
public:
    enum GKControlJunctionType {
        eUnspecified = 0,
        eUncontrolled = 1,
        eFixed = 2,
        eExternal = 3,
        eActuated = 4
    };

    GKControlJunction();
    /// Deletes its phases and bus pre-emptions.
    ~GKControlJunction();
    GKControlJunction(const GKControlJunction&) = delete;
    GKControlJunction& operator=(const GKControlJunction&) = delete;

    GKControlPlan* getControlPlan() const { return controlPlan; }
    void setControlPlan(GKControlPlan* value) { controlPlan = value; }
    GKControlJunctionType getControlJunctionType() const { return controlJunctionType; }
    void setControlJunctionType(GKControlJunctionType value) { controlJunctionType = value; }
    /// The id of the controlled node.
    unsigned int getNode() const { return node; }
    void setNode(unsigned int value) { node = value; }
    bool getCritical() const { return critical; }
    void setCritical(bool value) { critical = value; }
    bool getRestInRed() const { return restInRed; }
    void setRestInRed(bool value) { restInRed = value; }
    float getOffset() const { return offset; }
    void setOffset(float value) { offset = value; }
    float getCycle() const { return cycle; }
    void setCycle(float value) { cycle = value; }
    float getYellowTime() const { return yellowTime; }
    void setYellowTime(float value) { yellowTime = value; }
    /// Where the editor's timing diagram starts within the cycle.
    float getStartsAt() const { return startsAt; }
    void setStartsAt(float value) { startsAt = value; }
    int getRedPercentageInYellowTime() const { return redPercentageInYellowTime; }
    void setRedPercentageInYellowTime(int value) { redPercentageInYellowTime = value; }
    bool getSingleEntry() const { return singleEntry; }
    void setSingleEntry(bool value) { singleEntry = value; }

    // Phases.
    const QVector<GKControlPhase*>& getPhases() const { return phases; }
    QVector<GKControlPhase*>& getPhasesForDelete() { return phases; }
    /// A new default phase, already added.
    GKControlPhase* createPhase();
    /// Owns the phase from now on; gives it a model id, a ring and a barrier when it has none.
    void addPhase(GKControlPhase* phase);
    /// Takes the phase out without deleting it.
    void removePhase(GKControlPhase* phase);
    /// Deletes every phase.
    void removePhases();
    /// Sorts the phases by ring, then by start, and answers them.
    const QVector<GKControlPhase*>& sortPhases();
    void reread();

    GKControlPhase* getPhaseByPos(int position) const;
    GKControlPhase* getPhaseById(unsigned int id) const;
    /// The first phase of the ring with a coordinated recall.
    GKControlPhase* getCoordinatedPhase(int ring) const;
    /// How many phases of the phase's ring start strictly earlier.
    int getPhaseIndex(const GKControlPhase* phase) const;
    /// The largest ring number, at least 1.
    int getNbRings() const;
    int getNbPhasesRing(int ring) const;
    /// The sum of the ring's maximum durations.
    float getActuatedCycle(int ring) const;
    /// The phase's number, counted from 1 over the rings in turn; empty for a phase of another junction.
    QString getPhaseName(const GKControlPhase* phase) const;
    /// The first phase, in sorted order, of the same ring with exactly the same start, both with green time.
    GKControlPhase* searchSamePhase(const GKControlPhase* phase);

    // Barriers.
    QVector<int>& getBarriers() { return barriers; }
    void addBarrier(int seconds) { barriers.append(seconds); }
    void setBarrierTime(int index, int seconds);
    /// Removes the last barrier.
    void removeBarrier();
    void clearBarriers() { barriers.clear(); }
    /// The number of barriers, or 1 without any.
    int getNbBarriers() const;
    /// The 1-based barrier the phase starts in.
    int getBarrierIndex(const GKControlPhase* phase) const;

    // Bus pre-emptions.
    const QVector<GKBusPreemption*>& getBusPreemptionList() const { return busPreemptions; }
    /// Owns it from now on.
    void addBusPreemption(GKBusPreemption* preemption);
    /// Takes it out without deleting it.
    void removeBusPreemption(GKBusPreemption* preemption);
    void clearBusPreemption();

    /// A copy with copied phases (same ids) and bus pre-emptions, for the same plan and node.
    GKControlJunction* clone() const;
    void store(GKDataStream& stream, GKControlPlan* plan) const;
    /// Reads by the stream's version of "GKControlPlan"; false when the data is damaged.
    bool restore(GKDataStream& stream, GKControlPlan* plan);
    /// Binds the record to its node, by id or else by the node's external id, and settles the phases.
    void postRestore(GKControlPlan* plan);

    // Timings per signal group.
    /// Replaces the phases by those that the groups' green intervals make, all in ring 1 and barrier 1.
    void setPhasesFromSignals(const QList<GKControlPlanSignalStartDuration>& intervals);
    /// The green intervals of the node's signal groups, from the phases, which stay sorted; a green over the
    /// cycle end is one interval starting before it.
    QList<GKControlPlanSignalStartDuration> getSignalsStartDuration();
    /// For a fixed junction, the node's signal groups that no phase lists.
    QList<GKControlPlanSignal*> getNotUsedSignals() const;
    /// For an actuated junction, the force-offs and permissive periods of the phases before each ring's
    /// coordinated phase.
    void calcActuatedForceOff();

private:
    /// The ring's phases by phase index; phases sharing a start leave a slot empty.
    QVector<GKControlPhase*> ringSlots(int ring) const;
    /// The phase before in the ring, or with immediate false the nearest one before that is no interphase.
    GKControlPhase* getPreviousPhase(const GKControlPhase* phase, bool immediate) const;
    /// The interphase time from a forward to b in their ring.
    double getInterfaceTime(const GKControlPhase* a, const GKControlPhase* b) const;

    GKControlPlan* controlPlan;
    QVector<GKControlPhase*> phases;
    GKControlJunctionType controlJunctionType;
    unsigned int node;
    bool critical;
    bool restInRed;
    float offset;
    float cycle;
    float yellowTime;
    float startsAt;
    int redPercentageInYellowTime;
    QVector<GKBusPreemption*> busPreemptions;
    bool singleEntry;
    QVector<int> barriers;
};
