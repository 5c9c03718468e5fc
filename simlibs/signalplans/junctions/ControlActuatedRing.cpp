#include "simlibs/signalplans/junctions/ControlActuatedRing.h"

#include "simlibs/basecontainers/RAZeziObject.h"
#include "simlibs/signalplans/junctions/ActuatedControlNode.h"
#include "simlibs/signalplans/plans/CtrlActuatedPhase.h"

#include <QByteArray>

#include <algorithm>

ControlActuatedRing::ControlActuatedRing(int value)
    : ControlRing(value)
{
}

CtrlActuatedPhase* ControlActuatedRing::ActuatedAt(int position) const
{
    return CtrlActuatedPhase::From(GetPhase(position));
}

void ControlActuatedRing::SetControl(int nbSems, ControlNode* node)
{
    ControlRing::SetControl(nbSems, node);
    actuatedNode = dynamic_cast<ActuatedControlNode*>(node);
    for (int p = 0; p < GetNbPhases(); ++p) {
        CtrlActuatedPhase* phase = ActuatedAt(p);
        const int following = NextIndexPhase(p);
        const CtrlPhase* next = GetPhase(following);
        if (phase && following != p && next && next->IsAnInterPhase() && next->GetDuration() > 0)
            phase->SetAssociatedInterface(following);
    }
}

int ControlActuatedRing::GetIdCurrentBarrier() const
{
    return actuatedNode ? actuatedNode->GetIdCurrentBarrier() : 1;
}

bool ControlActuatedRing::GetRestInRed() const
{
    return actuatedNode && actuatedNode->GetRestInRed();
}

int ControlActuatedRing::GetIndexDefaultPhaseofBarrier(int barrier) const
{
    if (barrier < 0 || barrier >= static_cast<int>(defaultPhasesInBarriers.size()))
        return 0;
    return defaultPhasesInBarriers[static_cast<size_t>(barrier)];
}

void ControlActuatedRing::Init(double, double time, double, double, double)
{
    if (GetNbPhases() > 0) {
        Reset();
        indexCurrentPhase = 0;
        SetIndexForcedPhase(-1);
        if (CtrlPhase* phase = GetPhase(0))
            phase->ActivatedAt(time, true);
    }
    ClearRunFlags();
}

void ControlActuatedRing::ClearRunFlags()
{
    restInRedActive = false;
    ptPriorityRequest = false;
    pending2ServeDwellPhase = false;
    dwellPhaseMaxOut = false;
    inhibitActuations = false;
    indexDWellPhase = -1;
}

int ControlActuatedRing::ForcedOther() const
{
    return indexForcedPhase >= 0 && indexForcedPhase != indexCurrentPhase ? indexForcedPhase : -1;
}

int ControlActuatedRing::OtherActuation(int p)
{
    if (const int forced = ForcedOther(); forced >= 0)
        return forced;
    if (inhibitActuations)
        return -1;
    const int found = FirstAfter(p, [&](int q) {
        const CtrlActuatedPhase* phase = ActuatedAt(q);
        return phase && phase->HasAnActuation();
    });
    if (found >= 0)
        return found;
    // Resting in red, the phase just left may be called again.
    const CtrlActuatedPhase* own = ActuatedAt(p);
    return restInRedActive && own && own->HasAnActuation() ? p : -1;
}

int ControlActuatedRing::OtherRecall(int p)
{
    if (const int forced = ForcedOther(); forced >= 0)
        return forced;
    if (ptPriorityRequest && pending2ServeDwellPhase && indexDWellPhase >= 0 && typeofPriorityRequest == 0)
        return indexDWellPhase;
    if (restInRedActive) {
        const int barrier = GetIdCurrentBarrier();
        return FirstAfter(p, [&](int q) {
            const CtrlActuatedPhase* phase = ActuatedAt(q);
            return phase && phase->GetRecall() != 0 && phase->GetIdBarrier() != barrier;
        });
    }
    // A phase is not recalled from its own interphase.
    return FirstAfter(p, [&](int q) {
        const CtrlActuatedPhase* phase = ActuatedAt(q);
        return phase && phase->GetRecall() != 0 && phase->GetNextInterPhase() != p;
    });
}

int ControlActuatedRing::FirstActuated(int p, int a, int b) const
{
    const int n = GetNbPhases();
    int q = p;
    for (int k = 0; k < n; ++k) {
        q = NextIndexPhase(q);
        if (q == a || q == b)
            return q;
    }
    return -1;
}

int ControlActuatedRing::NextPhaseToBeServed(int current, int act, int rec)
{
    if (ptPriorityRequest && pending2ServeDwellPhase && typeofPriorityRequest == 0 && indexDWellPhase >= 0
        && !dwellPhaseMaxOut && DwellServableNow()
        && (indexForcedPhase == -1 || IsCompatibleCurrentStatusSemaforsWithNextPhase(indexDWellPhase)))
        return indexDWellPhase;
    if (act < 0 && rec < 0) {
        const CtrlPhase* phase = GetPhase(current);
        return !GetRestInRed() && phase && phase->GetHold() ? current : -1;
    }
    if (act < 0)
        return rec;
    if (rec < 0)
        return act;
    return FirstActuated(current, act, rec);
}

int ControlActuatedRing::GetIdNextPhaseWithCall()
{
    const int current = indexCurrentPhase;
    const int next = NextPhaseToBeServed(current, OtherActuation(current), OtherRecall(current));
    const CtrlPhase* phase = GetPhase(next);
    return phase ? phase->GetOrderPhase() : -1;
}

void ControlActuatedRing::EvaluateActuations(double time, double step, bool& crossCall, int nbBarriers)
{
    crossCall = false;
    const int c = indexCurrentPhase;
    if (CtrlActuatedPhase* current = ActuatedAt(c))
        current->EvaluateGap(time, step);
    for (int p = 0; p < GetNbPhases(); ++p) {
        if (CtrlActuatedPhase* phase = ActuatedAt(p))
            phase->Detection(time, step);
    }
    if (nbBarriers <= 1)
        return;
    const int a = OtherActuation(c);
    const int r = OtherRecall(c);
    int n = -1;
    if (a >= 0 && r >= 0)
        n = FirstActuated(c, a, r);
    else
        n = a >= 0 ? a : r;
    if (n < 0)
        return;
    const CtrlPhase* called = GetPhase(n);
    const CtrlPhase* current = GetPhase(c);
    // Going round past the end of the sequence passes the barrier too.
    crossCall = (called && current && called->GetIdBarrier() != current->GetIdBarrier()) || n < c;
}

int ControlActuatedRing::NextBarrierOf(int next, int barrier) const
{
    if (const CtrlPhase* phase = GetPhase(next))
        return phase->GetIdBarrier();
    return restInRedActive ? -1 : barrier;
}

bool ControlActuatedRing::ActuatedPhaseEnds(CtrlActuatedPhase& phase, double time, double step, double& excess,
    int act, int rec, bool actuationAnywhere, bool useForceOff, double cycle, double timeInCycle)
{
    if (!ptPriorityRequest)
        return phase.IsFinish(
            time, step, excess, act >= 0, rec >= 0, actuationAnywhere, useForceOff, cycle, timeInCycle);
    bool maxOut = false;
    const bool finished = phase.IsFinishWithPTRequest(time, step, excess, maxOut, act >= 0, rec >= 0,
        actuationAnywhere, minDWellPhase, maxDWellPhase, true, indexDWellPhase == indexCurrentPhase, useForceOff,
        cycle, timeInCycle);
    if (finished && maxOut)
        dwellPhaseMaxOut = true;
    return finished;
}

void ControlActuatedRing::GetStatus(double time, double step, bool actuationAnywhere, int& current,
    int barrier, bool& finished, double& excess, int& next, int& nextBarrier)
{
    current = next = indexCurrentPhase;
    finished = false;
    excess = 0;
    double cycle = 0;
    double timeInCycle = 0;
    const bool coordinated = Coordination(cycle, timeInCycle);
    const int act = OtherActuation(current);
    const int rec = OtherRecall(current);
    CtrlPhase* phase = GetPhase(current);
    CtrlActuatedPhase* actuated = CtrlActuatedPhase::From(phase);
    if (restInRedActive) {
        // A coordinated ring leaves rest in red only for a call of its own and keeps its position.
        if (act < 0 && rec < 0 && (coordinated || !actuationAnywhere)) {
            next = -1;
        } else {
            finished = true;
            excess = -1;
            next = NextPhaseToBeServed(current, act, rec);
            if (!coordinated)
                current = -1;
        }
    } else if (actuated) {
        // Under coordination every phase is forced off in time and the coordinated phase ends with
        // the cycle.
        finished = ActuatedPhaseEnds(
            *actuated, time, step, excess, act, rec, actuationAnywhere, coordinated, cycle, timeInCycle);
        if (finished) {
            next = NextPhaseToBeServed(current, act, rec);
            PhaseEnded(current);
        }
    } else if (!phase || time - phase->GetTimeIniPhase() >= phase->GetDuration()) {
        // An interphase or a missing phase ends after its duration.
        finished = true;
        excess = phase ? time - phase->GetTimeIniPhase() - phase->GetDuration() : 0;
        next = NextPhaseToBeServed(current, ActuationAfter(current, excess), rec);
    }
    nextBarrier = NextBarrierOf(next, barrier);
    StatusDone();
}

void ControlActuatedRing::SetNewStatus(double time, double, int target, double excess)
{
    if (target < 0) {
        restInRedActive = true;
        if (ptPriorityRequest && !pending2ServeDwellPhase && indexCurrentPhase == indexDWellPhase)
            FinishPriorityRequest(time);
        return;
    }
    // The running phase goes on; a ring resting in red starts it afresh, also when it is the phase it
    // rested after.
    if (target == indexCurrentPhase && !restInRedActive)
        return;
    if (CtrlActuatedPhase* left = ActuatedAt(indexCurrentPhase))
        left->ResetDetection();
    indexCurrentPhase = static_cast<short>(target);
    SetIndexForcedPhase(-1);
    const double start = time - std::max(excess, 0.0);
    if (CtrlPhase* phase = GetPhase(target))
        phase->ActivatedAt(start, true);
    restInRedActive = false;
    if (CtrlActuatedPhase* phase = ActuatedAt(target))
        phase->SettingFirstConflictingCall(start, OtherActuation(target) >= 0, OtherRecall(target) >= 0);
    if (ptPriorityRequest && target == indexDWellPhase) {
        if (pending2ServeDwellPhase)
            pending2ServeDwellPhase = false;
        else
            FinishPriorityRequest(time); // back to the dwell phase after serving it
    }
}

void ControlActuatedRing::GetStatusSem(std::vector<unsigned char>& states) const
{
    if (restInRedActive)
        return; // the junction has already written red for every head
    const CtrlPhase* phase = GetCurrentPhase();
    if (!phase)
        return;
    for (int k = 0; k < GetNumberSems() && k < static_cast<int>(states.size()); ++k) {
        const int status = phase->GetEstadSem(k);
        if (IsSemaforConsidered(k) && status != 0 && status != 4)
            states[static_cast<size_t>(k)] = static_cast<unsigned char>(status);
    }
}

void ControlActuatedRing::SetRestInRedState(double time, double step)
{
    for (int k = 0; k < GetNumberSems(); ++k) {
        if (IsSemaforConsidered(k) && controlNode)
            controlNode->ChangeSignalGroupState(k + 1, 0, time, step, 0);
    }
}

bool ControlActuatedRing::RequestRestartsDwell(const CtrlPhase&, double) const
{
    return true;
}

void ControlActuatedRing::StarPriorityRequest(double time, int dwell, double minDwell, double maxDwell, int type)
{
    if (!AcceptPriorityRequest(dwell, minDwell, maxDwell, type))
        return;
    inhibitActuations = false;
    CtrlPhase* current = GetCurrentPhase();
    if (indexCurrentPhase == dwell && current && RequestRestartsDwell(*current, minDwell))
        DwellFromRequest(*current, time);
    else
        AwaitDwell();
}

void ControlActuatedRing::FinishPriorityRequest(double)
{
    CtrlPhase* current = GetCurrentPhase();
    if (current && indexCurrentPhase == indexDWellPhase && initTimePhaseBeforeDWell >= 0)
        current->ActivatedAt(initTimePhaseBeforeDWell, false);
    ptPriorityRequest = false;
    pending2ServeDwellPhase = false;
    indexDWellPhase = -1;
}

void ControlActuatedRing::PrintPhaseLine(double time) const
{
    const CtrlPhase* phase = GetCurrentPhase();
    if (!phase)
        return;
    const double running = time - phase->GetTimeIniPhase();
    if (phase->IsAnInterPhase()) {
        giprint("    Ring %d CurrentPhase %d -Interphase- (%f sec) \n", GetId(), phase->GetOrderPhase(), running);
        return;
    }
    const QByteArray gap = phase->GetCurrentGap() > 0
        ? QByteArray::number(phase->GetCurrentGap(), 'f', 2)
        : QByteArray("X");
    const QByteArray call = phase->GetFirstConflictingCall() < 0
        ? QByteArray("-")
        : QByteArray::number(phase->GetFirstConflictingCall(), 'f', 2);
    giprint("    Ring %d CurrentPhase %d (%.2f sec) Gap (%s / %.2f )Recall %d  ConflictingCall %s %s\n", GetId(),
        phase->GetOrderPhase(), running, gap.constData(), phase->GetGapAllowed(), phase->GetRecall(),
        call.constData(), phase->IsMaxOut(time) ? "Max Out" : "No Max Out");
}

void ControlActuatedRing::PrintOutStatus(double time)
{
    PrintPhaseLine(time);
}
