#pragma once
// A phase of a control junction: the signal groups green during an interval of the cycle and the settings of
// actuated control. Owned by its junction.

#include "kernel/control/GKControlPhaseSignal.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

#include <map>

class GKControlDetector;
class GKControlJunction;
class GKControlPlan;
class GKDataStream;
class GKDetector;
class GKTurning;

class VRXKERNEL_EXPORT GKControlPhase
{
public:
    enum GKControlPhaseRecall { eNoRecall = 0, eMinRecall = 1, eMaxRecall = 2, eCoordRecall = 3 };
    /// Stored and copied; nothing interprets it.
    enum GKControlPhaseBeginCoord : int {};

    /// Detectors in id order, so that a phase writes the same bytes each time.
    struct VRXKERNEL_EXPORT DetectorOrder
    {
        bool operator()(const GKDetector* a, const GKDetector* b) const;
    };
    typedef std::map<const GKDetector*, GKControlDetector*, DetectorOrder> ControlDetectors;

    GKControlPhase();
    /// Deletes the control detector records it still holds.
    ~GKControlPhase();
    GKControlPhase& operator=(const GKControlPhase&) = delete;

    float getMinDuration() const { return minDuration; }
    void setMinDuration(float value) { minDuration = value; }
    float getMaxDuration() const { return maxDuration; }
    void setMaxDuration(float value) { maxDuration = value; }
    /// Negative: the junction's yellow time applies.
    float getYellowTimeDuration() const { return yellowTimeDuration; }
    void setYellowTimeDuration(float value) { yellowTimeDuration = value; }
    float getDuration() const { return duration; }
    void setDuration(float value) { duration = value; }
    bool getInterphase() const { return interphase; }
    void setInterphase(bool value) { interphase = value; }
    GKControlPhaseRecall getRecall() const { return recall; }
    void setRecall(GKControlPhaseRecall value) { recall = value; }
    float getPassageTime() const { return passageTime; }
    void setPassageTime(float value) { passageTime = value; }
    float getMaximumInitial() const { return maximumInitial; }
    void setMaximumInitial(float value) { maximumInitial = value; }
    float getSecondsActuation() const { return secondsActuation; }
    void setSecondsActuation(float value) { secondsActuation = value; }
    float getTimeBeforeReduce() const { return timeBeforeReduce; }
    void setTimeBeforeReduce(float value) { timeBeforeReduce = value; }
    float getTimeToReduce() const { return timeToReduce; }
    void setTimeToReduce(float value) { timeToReduce = value; }
    float getMinimumGap() const { return minimumGap; }
    void setMinimumGap(float value) { minimumGap = value; }
    /// Start of the phase within the cycle, in seconds.
    float getFrom() const { return from; }
    void setFrom(float value) { from = value; }
    float getPermissivePeriodFrom() const { return permissivePeriodFrom; }
    void setPermissivePeriodFrom(float value) { permissivePeriodFrom = value; }
    float getPermissivePeriodTo() const { return permissivePeriodTo; }
    void setPermissivePeriodTo(float value) { permissivePeriodTo = value; }
    float getForceOff() const { return forceOff; }
    void setForceOff(float value) { forceOff = value; }
    bool getHold() const { return hold; }
    void setHold(bool value) { hold = value; }
    /// Ring number, counted from 1.
    int getIdRing() const { return idRing; }
    void setIdRing(int value) { idRing = value; }
    /// Barrier number, counted from 1.
    int getIdBarrier() const { return idBarrier; }
    void setIdBarrier(int value) { idBarrier = value; }
    bool getIsDefault() const { return isDefault; }
    void setIsDefault(bool value) { isDefault = value; }
    GKControlJunction* getControlJunction() const { return controlJunction; }
    void setControlJunction(GKControlJunction* value) { controlJunction = value; }
    GKControlPhaseBeginCoord getBeginCoord() const { return beginCoord; }
    void setBeginCoord(GKControlPhaseBeginCoord value) { beginCoord = value; }
    /// Model-wide id, taken from the model's id counter.
    unsigned int getId() const { return id; }
    void setId(unsigned int value) { id = value; }
    bool isUsingGapReduction() const { return usingGapReduction; }
    void setUsingGapReduction(bool value) { usingGapReduction = value; }

    // Signal groups.
    const QVector<GKControlPhaseSignal>& getSignals() const { return phaseSignals; }
    /// Appends without looking for a repeat.
    void addSignal(unsigned int signal, const QString& name, bool flashing);
    void removeSignal(unsigned int signal);
    void removeAllSignals() { phaseSignals.clear(); }
    bool findSignal(unsigned int signal) const;
    bool isFlashing(unsigned int signal) const;
    void setFlashing(unsigned int signal, bool value);

    // Control detectors.
    const ControlDetectors& getControlDetectors() const { return controlDetectors; }
    /// A new record bound to the detector; not added to the phase.
    GKControlDetector* createControlDetector(const GKDetector* detector) const;
    /// True, changing nothing, when the detector has a record already; otherwise stores it (owned) and
    /// answers false.
    bool addControlDetector(GKControlDetector* record);
    /// Takes the record out without deleting it.
    void removeControlDetector(GKControlDetector* record);
    /// Takes every record out without deleting them.
    void removeAllControlDetectors() { controlDetectors.clear(); }

    /// True when a signal group of this phase, at the junction's node, gives green to the turning.
    bool turningHasGreen(const GKTurning* turning) const;

    /// By ring, then by start.
    bool operator<(const GKControlPhase& other) const;
    bool operator<=(const GKControlPhase& other) const;
    bool operator>(const GKControlPhase& other) const;
    bool operator>=(const GKControlPhase& other) const;

    /// Every field, id and junction included; the detector records are copied.
    GKControlPhase* clone() const;
    void store(GKDataStream& stream, GKControlPlan* plan) const;
    /// Reads by the stream's version of "GKControlPlan"; false when the data is damaged.
    bool restore(GKDataStream& stream, GKControlPlan* plan);
    /// Gives a phase of a known node an id, a ring and a barrier when it has none.
    void postRestore(GKControlPlan* plan, GKControlJunction* junction);
    /// Nothing to read again: the record holds no derived data.
    void reread() { }

private:
    /// Field by field, sharing the detector records: only clone uses it, and copies those.
    GKControlPhase(const GKControlPhase& other) = default;
    void deleteControlDetectors();

    float minDuration;
    float maxDuration;
    float yellowTimeDuration;
    float duration;
    bool interphase;
    GKControlPhaseRecall recall;
    float passageTime;
    float maximumInitial;
    float secondsActuation;
    float timeBeforeReduce;
    float timeToReduce;
    float minimumGap;
    float from;
    float permissivePeriodFrom;
    float permissivePeriodTo;
    float forceOff;
    bool hold;
    int idRing;
    int idBarrier;
    bool isDefault;
    ControlDetectors controlDetectors;
    QVector<GKControlPhaseSignal> phaseSignals;
    GKControlJunction* controlJunction;
    GKControlPhaseBeginCoord beginCoord;
    unsigned int id;
    bool usingGapReduction;
};
