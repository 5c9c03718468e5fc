#pragma once
// When something is active during a simulation run: always, in a time window, between triggers, on outside
// request, once at a time of day or periodically.

#include "kernel/core/GKObject.h"
#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/vrxkernel_export.h"

#include <QDateTime>
#include <QTime>

class GKTrigger;

class VRXKERNEL_EXPORT GKSimulationEvent : public GKObject
{
public:
    enum GKSimulationEventActivationType : qint32 {
        ActivationAlways = 0,
        ActivationTime = 1,
        ActivationTrigger = 2,
        ActivationExternal = 3,
        ActivationAtTime = 4,
        ActivationPeriodic = 5
    };

    GKSimulationEvent();
    ~GKSimulationEvent() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;

    /// Hooks for event kinds defined outside the kernel; false here.
    virtual bool activate(void* context, const QDateTime& now);
    virtual bool desactivate(void* context, const QDateTime& now);

    GKSimulationEventActivationType getActivationType() const { return activationType; }
    void setActivationType(GKSimulationEventActivationType value) { activationType = value; }
    const QTime& getFromTime() const { return fromTime; }
    void setFromTime(const QTime& value) { fromTime = value; }
    const GKTimeDuration& getDurationTime() const { return duration; }
    void setDurationTime(const GKTimeDuration& value) { duration = value; }
    GKTrigger* getStartTrigger() const { return startTrigger; }
    void setStartTrigger(GKTrigger* value) { startTrigger = value; }
    GKTrigger* getStopTrigger() const { return stopTrigger; }
    void setStopTrigger(GKTrigger* value) { stopTrigger = value; }
    /// The period of periodic activation, its time of day read as a length.
    const QTime& getCycle() const { return cycle; }
    void setCycle(const QTime& value) { cycle = value; }

protected:
    /// The activation type with the values its type needs, as an event stores them since 1001.
    void storeActivation(GKDataStream& stream) const;
    /// Reads what storeActivation wrote for types 0 to 3; withTimeOfDayKinds adds types 4 and 5.
    void restoreActivation(GKDataStream& stream, bool withTimeOfDayKinds);

private:
    GKSimulationEventActivationType activationType;
    QTime fromTime;
    GKTimeDuration duration;
    GKTrigger* startTrigger;
    GKTrigger* stopTrigger;
    QTime cycle;
};
