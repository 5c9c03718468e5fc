#pragma once
// The phase of an actuated junction: besides the fixed timing of every phase it keeps the timing of
// one green — a minimum lengthened by the calls counted before it, the passage (gap) timer, gap
// reduction after a conflicting call, the maximum counted from that call, recall and hold, and
// the force-off point and permissive period of coordination — and tells its ring when it ends.

#include "simlibs/signalplans/plans/CtrlPhase.h"
#include "simlibs/signalplans/plans/DetectorActuated.h"

#include <vector>

class SIGNALPLANS_EXPORT CtrlActuatedPhase : public CtrlPhase
{
public:
    CtrlActuatedPhase(const CtrlPhaseInput& phase, ControlRing* ring, int barrier, bool defaultInBarrier);
    ~CtrlActuatedPhase() override;

    /// The phase as an actuated one, or null (interphases and fixed phases).
    static CtrlActuatedPhase* From(CtrlPhase* phase)
    {
        return phase && phase->IsActuated() ? static_cast<CtrlActuatedPhase*>(phase) : nullptr;
    }

    void SetControl(const CtrlPhaseInput& phase, int n) override;
    double GetCurrentMinDuration() const override { return currentMinDuration; }
    /// The phase's start; with activate its green begins: minimum, gap and counts start afresh.
    void ActivatedAt(double time, bool activate) override;
    void SetAssociatedInterface(int position) override { nextInterPhase = static_cast<short>(position); }
    bool IsActuated() const override { return true; }
    void Reset() override;
    bool GetHold() const override { return hold; }
    int GetRecall() const override { return recall; }
    double GetCurrentGap() const override { return currentGap; }
    double GetGapAllowed() const override { return gapAllowed; }
    double GetFirstConflictingCall() const override { return firstConflictingCall; }
    /// The maximum green, counted from the first conflicting call, has passed.
    bool IsMaxOut(double time) const override;
    double GetTime2MaxOut(double time) const override;
    bool IsMaxOutDWellPhase(double time, double maxDwell) const override;
    double GetForceOff() const override { return forceOff; }
    bool IsDefaultInBarrier() const override { return defaultInBarrier; }

    /// The step's gap: whether it had run out, and gap reduction after the first conflicting call.
    void EvaluateGap(double time, double step);
    /// Reads the detectors: counts add to the pending calls, a presence restores the gap.
    void Detection(double time, double step);
    /// Whether the green ends now without a priority request; excess is how far it overran.
    bool IsFinish(double time, double step, double& excess, bool otherActuation, bool otherRecall,
        bool callAcrossBarrier, bool useForceOff, double cycle, double timeInCycle);
    /// The same while a public-transport request is active; maxOut tells a dwell ended by its maximum.
    bool IsFinishWithPTRequest(double time, double step, double& excess, bool& maxOut, bool otherActuation,
        bool otherRecall, bool callAcrossBarrier, double minDwell, double maxDwell, bool priorityActive,
        bool isDwellPhase, bool useForceOff, double cycle, double timeInCycle);
    /// The green ended: gap and counts start afresh.
    void ResetDetection();
    /// At the start of green: the first conflicting call is now when another phase calls.
    void SettingFirstConflictingCall(double time, bool otherActuation, bool otherRecall);

    bool IsGapOut() const { return currentGap <= 0; }
    void ResetGap() { gapAllowed = passageTime; }
    void UpdateFirstConflictingCall(double time)
    {
        if (firstConflictingCall < 0)
            firstConflictingCall = time;
    }
    void ResetFirstConflictingCall() { firstConflictingCall = -1; }
    bool HasAnActuation() const { return presenceDetected || pendingDetected > 0; }

    int GetNextInterPhase() const { return nextInterPhase; }
    double GetPassageTime() const { return passageTime; }
    double GetMaximumInitial() const { return maximumInitial; }
    double GetSecondsActuation() const { return secondsActuation; }
    double GetTimeBeforeReduce() const { return timeBeforeReduce; }
    double GetTimeToReduce() const { return timeToReduce; }
    double GetMinimumGap() const { return minimumGap; }
    double GetPermisiveFrom() const { return permisiveFrom; }
    double GetPermisiveTo() const { return permisiveTo; }
    int GetNbDetectors() const { return nbDetectors; }
    DetectorActuated* GetDetector(int i) { return &detectors[static_cast<size_t>(i)]; }
    void SetCurrentGap(double value) { currentGap = value; }
    void DecreaseCurrentGap(double d) { currentGap -= d; }
    bool CurrentCycleGapOut() const { return currentCycleGapOut; }
    bool GetPresenceDetected() const { return presenceDetected; }
    void SetPresenceDetected(bool value) { presenceDetected = value; }
    double GetLastChangePhase() const { return lastChangePhase; }
    void SetLastChangePhase(double value) { lastChangePhase = value; }
    int GetPendingDetected() const { return pendingDetected; }
    void SetPendingDetected(int value) { pendingDetected = value; }

private:
    /// The minimum green of this activation from the calls counted while the phase waited.
    void EvaluateMinimGreenTime();
    /// Step 1 of both ends: a conflicting call starts the maximum, none clears it.
    bool NoteConflictingCall(double time, bool otherActuation, bool otherRecall, bool callAcrossBarrier);

    short nextInterPhase = -1;
    double passageTime = -1;
    int recall = 0;
    double maximumInitial = -1;
    double secondsActuation = -1;
    double timeBeforeReduce = -1;
    double timeToReduce = -1;
    double minimumGap = -1;
    bool hold = false;
    double forceOff = -1;
    double permisiveFrom = -1;
    double permisiveTo = -1;
    short nbDetectors = 0;
    std::vector<DetectorActuated> detectors;
    double currentGap = 0;
    bool currentCycleGapOut = true;
    bool presenceDetected = false;
    double lastChangePhase = 0;
    double firstConflictingCall = 0;
    double currentMinDuration = 0;
    int pendingDetected = 0;
    double gapAllowed = 0;
    bool defaultInBarrier;
};
