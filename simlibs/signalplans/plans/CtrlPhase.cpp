#include "simlibs/signalplans/plans/CtrlPhase.h"

#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/input/CtrlInput.h"

CtrlPhase::CtrlPhase()
    : order(0)
    , ring(nullptr)
    , maxDuration(0)
    , minDuration(0)
    , duration(0)
    , yellowTime(0)
    , startTime(0)
    , type(Ordinary)
    , barrier(0)
{
}

CtrlPhase::CtrlPhase(const CtrlPhaseInput& phase, ControlRing* owner, int barrierId)
    : order(phase.indexInRing + 1)
    , ring(owner)
    , maxDuration(0)
    , minDuration(0)
    , duration(0)
    , yellowTime(0)
    , startTime(0)
    , type(phase.interphase ? Interphase : Ordinary)
    , barrier(static_cast<unsigned short>(barrierId))
{
}

CtrlPhase::~CtrlPhase() = default;

void CtrlPhase::SetControl(const CtrlPhaseInput& phase, int n)
{
    if (!phase.nodeFound)
        CtrlFailure(-1005, QString::fromLatin1(CtrlMessages::invalidNode));
    signalGroups.clear();
    states.assign(static_cast<size_t>(n > 0 ? n : 0), 0);
    for (const CtrlPhaseSignalInput& signal : phase.phaseSignals) {
        // A signal of another node (position 0) or beyond the junction's groups is not the phase's.
        if (signal.position < 1 || signal.position > static_cast<unsigned int>(n))
            continue;
        signalGroups.push_back(static_cast<unsigned short>(signal.position));
        states[signal.position - 1] = signal.flashing ? 3 : 1;
    }
    maxDuration = phase.maxDuration;
    minDuration = phase.minDuration;
    duration = phase.duration;
    yellowTime = phase.yellowTime < 0 ? phase.junctionYellowTime : phase.yellowTime;
}

double CtrlPhase::GetCurrentMinDuration() const
{
    return minDuration;
}

void CtrlPhase::ActivatedAt(double time, bool)
{
    startTime = time;
}

void CtrlPhase::SetAssociatedInterface(int) { }

bool CtrlPhase::IsActuated() const
{
    return false;
}

void CtrlPhase::Reset() { }

bool CtrlPhase::GetHold() const
{
    return false;
}

int CtrlPhase::GetRecall() const
{
    return -1;
}

double CtrlPhase::GetCurrentGap() const
{
    return -1.0;
}

double CtrlPhase::GetGapAllowed() const
{
    return -1.0;
}

double CtrlPhase::GetFirstConflictingCall() const
{
    return -1.0;
}

bool CtrlPhase::IsMaxOut(double) const
{
    return false;
}

double CtrlPhase::GetTime2MaxOut(double) const
{
    return maxDuration;
}

bool CtrlPhase::IsMaxOutDWellPhase(double, double) const
{
    return false;
}

double CtrlPhase::GetForceOff() const
{
    return -1.0;
}

bool CtrlPhase::IsDefaultInBarrier() const
{
    return false;
}

int CtrlPhase::GetDuration(double* minimum, double* planned, double* maximum) const
{
    if (minimum)
        *minimum = minDuration;
    if (planned)
        *planned = duration;
    if (maximum)
        *maximum = maxDuration;
    return 0;
}

int CtrlPhase::GetSignalGroupId(int index) const
{
    if (index < 0 || index >= GetNbSignalGroups())
        return -2022;
    return signalGroups[static_cast<size_t>(index)];
}

int CtrlPhase::GetEstadSem(int index) const
{
    return index >= 0 && index < static_cast<int>(states.size()) ? states[static_cast<size_t>(index)] : 0;
}

void CtrlPhase::Copy(const CtrlPhase& other, int count)
{
    order = other.order;
    maxDuration = other.maxDuration;
    minDuration = other.minDuration;
    duration = other.duration;
    const size_t copied = count > 0 ? static_cast<size_t>(count) : 0;
    if (states.size() < copied)
        states.resize(copied, 0);
    for (size_t i = 0; i < copied; ++i)
        states[i] = i < other.states.size() ? other.states[i] : 0;
    startTime = other.startTime;
    type = other.type;
    barrier = other.barrier;
}
