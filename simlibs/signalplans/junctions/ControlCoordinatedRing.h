#pragma once
// An actuated ring of a coordinated junction: a cycle anchored at the end of its coordinated phase,
// a running time in the cycle, force-off points that end every phase in time and permissive periods
// outside which no other phase may be called.

#include "simlibs/signalplans/junctions/ControlActuatedRing.h"

class SIGNALPLANS_EXPORT ControlCoordinatedRing : public ControlActuatedRing
{
public:
    explicit ControlCoordinatedRing(int id);

    bool IsCoordinated() const override { return true; }
    /// The coordinated phase; the cycle is the sum of every phase's duration.
    void SetCoordination(int position) override;
    double GetCycleDuration() const override { return cycleDuration; }
    /// Seconds since the end of the coordinated phase.
    double GetCurrentTimeInCycle() const override { return currentTimeInCycle; }
    /// The offset places the end of the coordinated phase; the time in cycle follows from it.
    void Init(double offset, double time, double timeOfDay, double warmUp, double step) override;
    /// As the actuated ring; every call advances the time in cycle by one step.
    void SetNewStatus(double time, double step, int target, double excess) override;
    void PrintOutStatus(double time) override;

    int GetPhaseCoordinated() const { return phaseCoordinated; }
    /// The durations of the phases before the coordinated one.
    double GetTotalDurationPreviousCoordinatedPhase() const;
    /// The time in cycle folded into one cycle.
    double TimeWithinCycle() const;
    /// The phase's permissive period holds tc.
    bool ValidPermissivePeriod(double tc, int position) const;

protected:
    int OtherActuation(int p) override { return OtherActuation(p, 0); }
    /// Calls are taken only from the coordinated phase or within a permissive period at tc - shift.
    int OtherActuation(int p, double shift);
    /// With nothing else recalled, the current phase itself: the ring never rests by itself.
    int OtherRecall(int p) override;
    bool DwellServableNow() const override;
    bool Coordination(double& cycle, double& timeInCycle) const override;
    /// The end of the coordinated phase starts the next cycle.
    void PhaseEnded(int current) override;
    /// A fixed phase's successor is looked for where the cycle stood when the phase ended.
    int ActuationAfter(int p, double excess) override { return OtherActuation(p, excess); }
    void StatusDone() override;
    bool RequestRestartsDwell(const CtrlPhase& phase, double minDwell) const override;

private:
    /// The phase may be served at tc: it is coordinated or within its permissive period.
    bool ServableAt(double tc, int position) const;

    short phaseCoordinated = -1;
    double durationPhaseCoordinated = 0;
    double currentTimeInCycle = 0;
    double cycleDuration = 0;
};
