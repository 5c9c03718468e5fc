#include "simlibs/signalplans/plans/CtrlActuatedPhase.h"

#include "simlibs/signalplans/input/CtrlInput.h"

#include <algorithm>

CtrlActuatedPhase::CtrlActuatedPhase(
    const CtrlPhaseInput& phase, ControlRing* owner, int barrierId, bool isDefault)
    : CtrlPhase(phase, owner, barrierId)
    , defaultInBarrier(isDefault)
{
}

CtrlActuatedPhase::~CtrlActuatedPhase() = default;

void CtrlActuatedPhase::SetControl(const CtrlPhaseInput& phase, int n)
{
    CtrlPhase::SetControl(phase, n);
    if (IsAnInterPhase()) {
        nextInterPhase = -1;
    } else {
        passageTime = phase.passageTime;
        recall = phase.recall;
        maximumInitial = phase.maximumInitial;
        secondsActuation = phase.secondsActuation;
        timeBeforeReduce = phase.timeBeforeReduce;
        timeToReduce = phase.timeToReduce;
        minimumGap = phase.usingGapReduction ? phase.minimumGap : phase.passageTime;
        hold = phase.hold;
        forceOff = phase.forceOff;
        permisiveFrom = phase.permissiveFrom;
        permisiveTo = phase.permissiveTo;
        nbDetectors = static_cast<short>(phase.detectors.size());
        detectors.assign(phase.detectors.size(), DetectorActuated());
        for (int i = 0; i < phase.detectors.size(); ++i) {
            const CtrlControlDetectorInput& detector = phase.detectors[i];
            detectors[static_cast<size_t>(i)].Init(
                detector.id, detector.locking, detector.callDelay, detector.callExtension, detector.nbLanes);
        }
    }
    Reset();
}

void CtrlActuatedPhase::Reset()
{
    currentGap = passageTime;
    lastChangePhase = -1;
    pendingDetected = 0;
    presenceDetected = false;
    for (DetectorActuated& detector : detectors)
        detector.Reset();
}

void CtrlActuatedPhase::ResetDetection()
{
    currentGap = passageTime;
    pendingDetected = 0;
    presenceDetected = false;
}

void CtrlActuatedPhase::ActivatedAt(double time, bool activate)
{
    CtrlPhase::ActivatedAt(time, activate);
    if (!activate)
        return; // only the start moves back after a priority request
    EvaluateMinimGreenTime();
    gapAllowed = passageTime;
    pendingDetected = 0;
    presenceDetected = false;
    currentGap = passageTime;
    lastChangePhase = time;
    firstConflictingCall = -1;
}

void CtrlActuatedPhase::EvaluateMinimGreenTime()
{
    const double minimum = GetMinDuration();
    currentMinDuration = minimum;
    if (secondsActuation > 0) {
        currentMinDuration = minimum + pendingDetected * secondsActuation;
        if (currentMinDuration > maximumInitial)
            currentMinDuration = maximumInitial;
        if (currentMinDuration < minimum)
            currentMinDuration = minimum;
    }
}

void CtrlActuatedPhase::SettingFirstConflictingCall(double time, bool otherActuation, bool otherRecall)
{
    if (!otherActuation && !otherRecall)
        firstConflictingCall = -1;
    else if (firstConflictingCall < 0)
        firstConflictingCall = time;
}

bool CtrlActuatedPhase::IsMaxOut(double time) const
{
    return IsMaxOutDWellPhase(time, GetMaxDuration());
}

bool CtrlActuatedPhase::IsMaxOutDWellPhase(double time, double maxDwell) const
{
    return firstConflictingCall >= 0 && time - firstConflictingCall >= maxDwell;
}

double CtrlActuatedPhase::GetTime2MaxOut(double time) const
{
    if (firstConflictingCall < 0)
        return GetMaxDuration();
    return std::max(0.0, GetMaxDuration() - (time - firstConflictingCall));
}

void CtrlActuatedPhase::EvaluateGap(double time, double step)
{
    currentCycleGapOut = currentGap <= 0;
    if (!(minimumGap < gapAllowed))
        return;
    const double previous = gapAllowed;
    if (firstConflictingCall < 0 || time - firstConflictingCall < timeBeforeReduce) {
        gapAllowed = passageTime;
    } else if (timeToReduce <= 0) {
        gapAllowed = minimumGap;
    } else {
        gapAllowed += (minimumGap - passageTime) / timeToReduce * step;
        if (gapAllowed < minimumGap)
            gapAllowed = minimumGap;
    }
    // The running gap shrinks with the allowed one.
    const double d = previous - gapAllowed;
    if (d > 0)
        currentGap -= d;
}

void CtrlActuatedPhase::Detection(double time, double step)
{
    if (recall == 2)
        return; // maximum recall: the phase runs to its maximum whatever its detectors say
    int counted = 0;
    bool present = false;
    for (DetectorActuated& detector : detectors) {
        detector.Detection(time, step);
        counted = std::max(counted, detector.GetCount(time));
    }
    for (const DetectorActuated& detector : detectors)
        present = present || detector.GetPresence(time);
    if (counted > 0)
        pendingDetected += counted;
    if (present) {
        presenceDetected = true;
        // A gap that has run out stays out for this green.
        if (currentGap > 0)
            currentGap = gapAllowed;
        return;
    }
    presenceDetected = false;
    if (time - lastChangePhase < currentMinDuration) {
        if (currentGap > 0)
            currentGap = gapAllowed;
    } else {
        currentGap -= step;
    }
}

bool CtrlActuatedPhase::NoteConflictingCall(
    double time, bool otherActuation, bool otherRecall, bool callAcrossBarrier)
{
    const bool conflict = otherActuation || otherRecall || callAcrossBarrier;
    if (!conflict)
        firstConflictingCall = -1;
    else if (firstConflictingCall < 0)
        firstConflictingCall = time;
    return conflict;
}

bool CtrlActuatedPhase::IsFinish(double time, double step, double& excess, bool otherActuation,
    bool otherRecall, bool callAcrossBarrier, bool useForceOff, double cycle, double timeInCycle)
{
    const bool conflict = NoteConflictingCall(time, otherActuation, otherRecall, callAcrossBarrier);
    bool finished = false;
    // The maximum, counted from the first conflicting call.
    auto maxOut = [&]() {
        finished = IsMaxOut(time);
        excess = time - firstConflictingCall - GetMaxDuration();
    };
    const bool forcedOff = useForceOff && forceOff <= timeInCycle;
    const bool inMinimum = time - lastChangePhase < currentMinDuration;
    switch (recall) {
    case 0:
        if (forcedOff) {
            finished = true;
            excess = timeInCycle - forceOff;
        } else if (inMinimum) {
        } else if (currentCycleGapOut) {
            finished = true;
            excess = 0;
        } else {
            maxOut();
        }
        break;
    case 1:
        if (forcedOff) {
            finished = true;
            excess = timeInCycle - forceOff;
        } else if (inMinimum) {
        } else if (currentCycleGapOut) {
            // Without a conflicting call a held phase goes on after its gap.
            finished = conflict || !hold;
            excess = 0;
        } else {
            maxOut();
        }
        break;
    case 2:
        if (forcedOff) {
            finished = true;
            excess = timeInCycle - forceOff;
        } else if (conflict) {
            maxOut();
        }
        break;
    case 3:
        if (timeInCycle >= cycle) {
            finished = true;
            excess = timeInCycle - cycle;
        }
        break;
    default:
        break;
    }
    excess = std::min(excess, step);
    return finished;
}

bool CtrlActuatedPhase::IsFinishWithPTRequest(double time, double step, double& excess, bool& maxOut,
    bool otherActuation, bool otherRecall, bool callAcrossBarrier, double minDwell, double maxDwell,
    bool priorityActive, bool isDwellPhase, bool useForceOff, double cycle, double timeInCycle)
{
    excess = 0;
    maxOut = false;
    bool finished = false;
    const bool conflict = NoteConflictingCall(time, otherActuation, otherRecall, callAcrossBarrier);
    auto cycleEnd = [&]() {
        finished = timeInCycle >= cycle;
        if (finished)
            excess = timeInCycle - cycle;
    };
    if (isDwellPhase) {
        if (useForceOff && recall == 3) {
            cycleEnd();
        } else if (time - lastChangePhase < minDwell) {
        } else if (useForceOff && forceOff <= timeInCycle) {
            finished = true;
            excess = timeInCycle - forceOff;
        } else if (priorityActive) {
            // The dwell ends when a conflicting call has waited its maximum; without one it goes on.
            finished = maxOut = IsMaxOutDWellPhase(time, maxDwell);
            if (conflict)
                excess = time - firstConflictingCall - maxDwell;
        } else {
            finished = conflict || !hold;
        }
    } else if (!priorityActive) {
    } else if (useForceOff && recall == 3) {
        cycleEnd();
    } else if (useForceOff && forceOff <= timeInCycle) {
        finished = true;
        excess = timeInCycle - forceOff;
    } else if (time - lastChangePhase >= currentMinDuration) {
        // Every phase on the way to the dwell phase ends at its minimum.
        finished = true;
        if (time - step - lastChangePhase < currentMinDuration)
            excess = time - lastChangePhase - currentMinDuration;
    } else {
        finished = recall == 0 && currentCycleGapOut;
    }
    excess = std::min(excess, step);
    return finished;
}
