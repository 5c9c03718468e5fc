#pragma once
// The ordered phases of a junction shown one after the other. The base ring runs a fixed-time
// junction on phase-end events: it places the first phase from the offsets, switches phases and
// their heads (through yellow to red), takes direct and timing changes and public-transport
// priority requests.

#include "simlibs/signalplans/signalplans_export.h"

#include <vector>

class ControlNode;
class CtrlPhase;
class Semafor;

class SIGNALPLANS_EXPORT ControlRing
{
public:
    ControlRing();
    explicit ControlRing(int id);
    ControlRing(const ControlRing&) = delete;
    ControlRing& operator=(const ControlRing&) = delete;
    /// Deletes the phases.
    virtual ~ControlRing();

    /// Binds the junction and marks the heads of the phases' signal groups as considered.
    virtual void SetControl(int nbSems, ControlNode* node);
    /// Chooses the current phase from the offset and the time, places the heads and schedules the
    /// phase's end.
    virtual void Init(double offset, double time, double timeOfDay, double warmUp, double step);
    virtual bool IsCoordinated() const;
    virtual void SetCoordination(int position);
    /// Resets the phases.
    virtual void Reset();
    virtual bool NeedCrossBarrier(int current, int barrier, bool finished, int next, int nextBarrier) const;
    virtual int GetIdNextPhaseWithCall();
    virtual double GetCycleDuration() const;
    virtual double GetCurrentTimeInCycle() const;
    virtual bool IsRestInRedActive() const;
    virtual void StarPriorityRequest(double time, int dwell, double minDwell, double maxDwell, int type);
    virtual void FinishPriorityRequest(double time);

    int GetId() const { return id; }
    void SetId(int value) { id = static_cast<unsigned char>(value); }
    ControlNode* GetControlNode() const { return controlNode; }
    int GetNbPhases() const { return static_cast<int>(phases.size()); }
    /// The phase at a position inside the ring (null elsewhere).
    CtrlPhase* GetPhase(int position) const;
    /// Stores the phase at the position, growing the ring as needed; the ring owns it.
    void AddPhase(CtrlPhase* phase, int position);
    int GetNumberSems() const { return static_cast<int>(semConsidered.size()); }
    void SetSemaforConsidered(int head, bool value);
    bool IsSemaforConsidered(int head) const;
    bool IsSemConsideredInRing(int head) const { return IsSemaforConsidered(head); }

    CtrlPhase* GetCurrentPhase() const { return GetPhase(indexCurrentPhase); }
    int GetIndexCurrentPhase() const { return indexCurrentPhase; }
    void SetIndexCurrentPhase(int value) { indexCurrentPhase = static_cast<short>(value); }
    int GetIndexForcedPhase() const { return indexForcedPhase; }
    /// The position the ring goes to at its next change, -1 for none; the current one is refused.
    void SetIndexForcedPhase(int position);
    int GetIndexDWellPhase() const { return indexDWellPhase; }
    CtrlPhase* GetDWellPhase() const { return GetPhase(indexDWellPhase); }
    void SetDWellPhase(int position) { indexDWellPhase = static_cast<short>(position); }
    double GetMinDWellPhase() const { return minDWellPhase; }
    double GetMaxDWellPhase() const { return maxDWellPhase; }
    void SetTimesDWellPhase(double minimum, double maximum);
    int GetTypeofPriorityRequest() const { return typeofPriorityRequest; }
    void SetTypeofPriorityRequest(int value) { typeofPriorityRequest = static_cast<unsigned char>(value); }
    bool GetPTPriorityRequest() const { return ptPriorityRequest; }
    void SetPTPriorityRequest(bool value) { ptPriorityRequest = value; }
    bool GetPending2ServeDwellPhase() const { return pending2ServeDwellPhase; }
    void SetPending2ServeDwellPhase(bool value) { pending2ServeDwellPhase = value; }
    void SetDWellPhaseMaxOut(bool value) { dwellPhaseMaxOut = value; }
    double GetInitTimePhaseBeforeDWell() const { return initTimePhaseBeforeDWell; }
    void SetInitTimePhaseBeforeDWell(double value) { initTimePhaseBeforeDWell = value; }
    bool IsDwellPhaseActive() const { return ptPriorityRequest && !pending2ServeDwellPhase; }
    bool IsDwellPhaseMaxOut() const
    {
        return ptPriorityRequest && !pending2ServeDwellPhase && dwellPhaseMaxOut;
    }

    int NextIndexPhase(int position) const;
    int PreviousIndexPhase(int position) const;
    /// The first position after the current one whose phase lasts more than 0; the current one
    /// when there is none.
    int NextIndexPhaseNonZeroDuration() const;
    CtrlPhase* GetNextCurrentPhase() const { return GetPhase(NextIndexPhase(indexCurrentPhase)); }
    CtrlPhase* GetPreviousCurrentPhase() const { return GetPhase(PreviousIndexPhase(indexCurrentPhase)); }
    /// The sum of every phase's duration, interphases included.
    double GetTotalDuration() const;
    /// The phase running at the plan's start and how long it has run, when the phase at start
    /// begins whenever the time of day equals offset + warmUp modulo the cycle.
    void GetInitialPhaseAndTime(int& position, double& elapsed, int start, double offset, double time,
        double timeOfDay, double warmUp, double step) const;

    /// Resumes an external junction: the current phase keeps its start, its end is scheduled
    /// again and the heads are put back in place.
    void InitExternalJunction(double time, double timeOfDay, double warmUp, double step);
    /// Switches to the phase at position on a phase-end event of eventTime.
    void ChangePhase(int position, double eventTime, double time, double step);
    int ChangeDirectPhase(int position, double time, double second);
    int ChangeDirectPhaseWithInterphaseTransition(int position, double time, double second);
    int ChangeTimingPhase(int position, double newDuration, double shift);
    /// Takes the heads the ring considers towards the given states, with that yellow time.
    void SetStatusSemafors(
        const std::vector<unsigned char>& states, double time, double second, double yellow);
    /// Removes the current phase's end events.
    void RemoveControlEventCurrentPhase();
    /// Takes one head from its state towards v at time t with yellow time y; the red that ends a
    /// yellow reaches the simulator with yellowRedFlag.
    void TransitionHead(Semafor* head, int v, double t, double y, int yellowRedFlag = 0) const;
    /// Brings this ring to the state of the source; keeps its own id and junction.
    void Copy(const ControlRing& source, int nbSems);

protected:
    void InitInitialPhase(
        int position, double elapsed, double time, double timeOfDay, double warmUp, double step);
    void ChangeStateSemafors(int position, double time, double, double);
    void CalculateTransitionalState(std::vector<unsigned char>& states, int position) const;
    bool IsCompatibleCurrentStatusSemaforsWithNextPhase(int position) const;
    double GetYellowTime() const;
    /// Checks the position of a direct change and takes the current phase's end away; the refusal
    /// code (-2005) or 0.
    int BeginDirectChange(int position);

    int GetIdNode() const;
    int GetTypeOfControl() const;
    bool ControledbyEvents() const;
    double GetRedPercentageInYellowTime() const;

    Semafor* GetHead(int k) const;
    /// Moves the phase's pending end event: the new time from the old one.
    template <class NewTime> void MovePhaseEnd(CtrlPhase* phase, NewTime newTime) const;
    /// Resets priority state at a start.
    void ResetPriorityState();
    /// The request arrived in its dwell phase: the dwell is measured from the request.
    void DwellFromRequest(CtrlPhase& current, double time);
    /// The request waits for its dwell phase.
    void AwaitDwell();
    /// Takes a request for the dwell position with its dwell greens and type; false (and nothing
    /// taken) for a position outside the ring.
    bool AcceptPriorityRequest(int dwell, double minDwell, double maxDwell, int type);

    unsigned char id;
    ControlNode* controlNode;
    std::vector<CtrlPhase*> phases;
    std::vector<bool> semConsidered;
    short indexCurrentPhase;
    short indexForcedPhase;
    short indexDWellPhase;
    double minDWellPhase;
    double maxDWellPhase;
    unsigned char typeofPriorityRequest;
    bool ptPriorityRequest;
    bool pending2ServeDwellPhase;
    bool dwellPhaseMaxOut;
    double initTimePhaseBeforeDWell;
};
