#pragma once
// One ring of an actuated junction, run once per step: it evaluates the detector calls, tells the
// junction whether its phase has ended and which phase it wants next, and starts the phase the
// junction grants; with nothing to serve it rests in red.

#include "simlibs/signalplans/junctions/ControlRing.h"

#include <vector>

class ActuatedControlNode;
class CtrlActuatedPhase;

class SIGNALPLANS_EXPORT ControlActuatedRing : public ControlRing
{
public:
    explicit ControlActuatedRing(int id);

    /// The base set-up; an actuated phase followed by an interphase that lasts takes it as its own.
    void SetControl(int nbSems, ControlNode* node) override;
    /// Starts at the first phase; the offset is not used.
    void Init(double offset, double time, double timeOfDay, double warmUp, double step) override;
    /// The order number of the phase the ring would serve next, or -1.
    int GetIdNextPhaseWithCall() override;
    bool IsRestInRedActive() const override { return restInRedActive; }
    void StarPriorityRequest(double time, int dwell, double minDwell, double maxDwell, int type) override;
    void FinishPriorityRequest(double time) override;

    /// Gap and detection of the phases; crossCall tells a call that lies beyond the current barrier.
    virtual void EvaluateActuations(double time, double step, bool& crossCall, int nbBarriers);
    /// Whether the current phase (or the rest in red) ended, by how much it overran, and the phase
    /// wanted next (-1 for none) with its barrier.
    virtual void GetStatus(double time, double step, bool actuationAnywhere, int& current, int barrier,
        bool& finished, double& excess, int& next, int& nextBarrier);
    /// Starts the granted phase (target), or rests in red (target -1).
    virtual void SetNewStatus(double time, double step, int target, double excess);
    /// Trace line of the ring through the output hook.
    virtual void PrintOutStatus(double time);

    /// Writes the states the current phase shows (green or flashing green) for the heads it drives.
    void GetStatusSem(std::vector<unsigned char>& states) const;
    /// Sets every head of the ring red through the junction.
    void SetRestInRedState(double time, double step);
    void SetInhibitActuations(bool value) { inhibitActuations = value; }
    bool GetInhibitActuations() const { return inhibitActuations; }
    void SetDefaultPhasesInBarriers(const std::vector<int>& positions) { defaultPhasesInBarriers = positions; }
    /// The ring's default phase in the barrier (from 0); 0 for a barrier it has none in.
    int GetIndexDefaultPhaseofBarrier(int barrier) const;

protected:
    CtrlActuatedPhase* ActuatedAt(int position) const;
    /// A phase after p, in cyclic order, with a call; the forced phase first.
    virtual int OtherActuation(int p);
    /// A phase after p with a recall (or the dwell phase of a request that jumps to it).
    virtual int OtherRecall(int p);
    virtual int NextPhaseToBeServed(int current, int act, int rec);
    /// Whether the dwell phase may be served now; the coordinated ring asks for its permissive period.
    virtual bool DwellServableNow() const { return true; }
    /// Whether a request arriving in its dwell phase restarts the phase's timing.
    virtual bool RequestRestartsDwell(const CtrlPhase& phase, double minDwell) const;
    /// The first position after p that equals a or b (a tested first); -1 when neither comes.
    int FirstActuated(int p, int a, int b) const;
    /// The position of every phase after p in cyclic order, p excluded, that pass the test.
    template <class Test> int FirstAfter(int p, Test test) const
    {
        const int n = GetNbPhases();
        for (int k = 1; k < n; ++k) {
            const int q = (p + k) % n;
            if (test(q))
                return q;
        }
        return -1;
    }
    /// The cycle and time in cycle of a coordinated ring; false for a ring without coordination.
    virtual bool Coordination(double&, double&) const { return false; }
    /// The current actuated phase has ended.
    virtual void PhaseEnded(int) { }
    /// The call that follows a fixed phase which overran by excess.
    virtual int ActuationAfter(int p, double) { return OtherActuation(p); }
    /// The status of the step is known.
    virtual void StatusDone() { }
    /// Whether the current actuated phase ends now, with or without a priority request; a dwell
    /// ended by its maximum marks the ring's dwell phase as maxed out.
    bool ActuatedPhaseEnds(CtrlActuatedPhase& phase, double time, double step, double& excess, int act, int rec,
        bool actuationAnywhere, bool useForceOff, double cycle, double timeInCycle);
    /// No rest in red, no priority request, no inhibited calls: the state of a start.
    void ClearRunFlags();
    /// The forced phase when it is not the current one, else -1.
    int ForcedOther() const;
    int NextBarrierOf(int next, int barrier) const;
    int GetIdCurrentBarrier() const;
    bool GetRestInRed() const;
    /// Prints the current phase's line; the coordinated ring adds its cycle.
    void PrintPhaseLine(double time) const;

    bool restInRedActive = false;
    bool inhibitActuations = false;
    std::vector<int> defaultPhasesInBarriers;
    ActuatedControlNode* actuatedNode = nullptr;
};
