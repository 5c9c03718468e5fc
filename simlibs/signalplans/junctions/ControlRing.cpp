#include "simlibs/signalplans/junctions/ControlRing.h"

#include "simlibs/signalplans/events/ControlEvents.h"
#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/heads/CtrlReaccio.h"
#include "simlibs/signalplans/heads/Semafor.h"
#include "simlibs/signalplans/junctions/ControlNode.h"
#include "simlibs/signalplans/plans/CtrlPhase.h"

#include <algorithm>
#include <cmath>

ControlRing::ControlRing()
    : ControlRing(0)
{
}

ControlRing::ControlRing(int value)
    : id(static_cast<unsigned char>(value))
    , controlNode(nullptr)
    , indexCurrentPhase(0)
    , indexForcedPhase(-1)
    , indexDWellPhase(-1)
    , minDWellPhase(0)
    , maxDWellPhase(0)
    , typeofPriorityRequest(0)
    , ptPriorityRequest(false)
    , pending2ServeDwellPhase(false)
    , dwellPhaseMaxOut(false)
    , initTimePhaseBeforeDWell(-1)
{
}

ControlRing::~ControlRing()
{
    for (CtrlPhase* phase : phases)
        delete phase;
}

// --- set-up and navigation

void ControlRing::SetControl(int nbSems, ControlNode* node)
{
    controlNode = node;
    semConsidered.resize(static_cast<size_t>(std::max(nbSems, 0)), false);
    for (const CtrlPhase* phase : phases) {
        if (!phase)
            continue;
        for (int i = 0; i < phase->GetNbSignalGroups(); ++i) {
            const int head = phase->GetSignalGroups()[i] - 1;
            if (head >= 0 && head < GetNumberSems())
                semConsidered[static_cast<size_t>(head)] = true;
        }
    }
}

CtrlPhase* ControlRing::GetPhase(int position) const
{
    return position >= 0 && position < GetNbPhases() ? phases[static_cast<size_t>(position)] : nullptr;
}

void ControlRing::AddPhase(CtrlPhase* phase, int position)
{
    if (position < 0) {
        delete phase;
        return;
    }
    if (GetNbPhases() < position + 1)
        phases.resize(static_cast<size_t>(position + 1), nullptr);
    delete phases[static_cast<size_t>(position)];
    phases[static_cast<size_t>(position)] = phase;
}

void ControlRing::SetSemaforConsidered(int head, bool value)
{
    if (head >= 0 && head < GetNumberSems())
        semConsidered[static_cast<size_t>(head)] = value;
}

bool ControlRing::IsSemaforConsidered(int head) const
{
    return head >= 0 && head < GetNumberSems() && semConsidered[static_cast<size_t>(head)];
}

void ControlRing::SetIndexForcedPhase(int position)
{
    if (position != indexCurrentPhase)
        indexForcedPhase = static_cast<short>(position);
}

void ControlRing::SetTimesDWellPhase(double minimum, double maximum)
{
    minDWellPhase = minimum;
    maxDWellPhase = maximum;
}

int ControlRing::NextIndexPhase(int position) const
{
    return position + 1 >= GetNbPhases() ? 0 : position + 1;
}

int ControlRing::PreviousIndexPhase(int position) const
{
    return position - 1 < 0 ? GetNbPhases() - 1 : position - 1;
}

int ControlRing::NextIndexPhaseNonZeroDuration() const
{
    int position = indexCurrentPhase;
    for (int walked = 1; walked < GetNbPhases(); ++walked) {
        position = NextIndexPhase(position);
        if (position == indexCurrentPhase)
            break;
        const CtrlPhase* phase = GetPhase(position);
        if (phase && phase->GetDuration() > 0)
            return position;
    }
    return indexCurrentPhase;
}

double ControlRing::GetTotalDuration() const
{
    double total = 0;
    for (const CtrlPhase* phase : phases) {
        if (phase)
            total += phase->GetDuration();
    }
    return total;
}

void ControlRing::GetInitialPhaseAndTime(int& position, double& elapsed, int start, double offset, double,
    double timeOfDay, double warmUp, double) const
{
    position = 0;
    elapsed = 0;
    if (GetNbPhases() <= 1)
        return;
    const double cycle = GetTotalDuration();
    double x = offset - timeOfDay + warmUp;
    // A cycle of no length has no phase to run into: the walks below would never end.
    if (std::fabs(x) < 0.001 || !(cycle > 0)) {
        position = start;
        return;
    }
    auto duration = [this](int at) {
        const CtrlPhase* phase = GetPhase(at);
        return phase ? phase->GetDuration() : 0.0;
    };
    position = start;
    if (x > 0.001) {
        // The reference start lies ahead: walk back from it.
        const double n = std::trunc(x / cycle);
        if (n - 1 > 0)
            x -= cycle * (n - 1);
        do {
            position = PreviousIndexPhase(position);
            x -= duration(position);
        } while (x > 0);
    } else {
        // The reference start lies behind: walk forward from it.
        const double n = std::trunc(x / cycle);
        if (-1 - n > 0)
            x += cycle * (-1 - n);
        while (x + duration(position) <= 0) {
            x += duration(position);
            position = NextIndexPhase(position);
        }
    }
    elapsed = -x;
}

// --- junction reads

int ControlRing::GetIdNode() const
{
    return controlNode ? controlNode->GetIdNode() : 0;
}

int ControlRing::GetTypeOfControl() const
{
    return controlNode ? controlNode->GetControlType() : -1;
}

bool ControlRing::ControledbyEvents() const
{
    return controlNode && controlNode->ControledbyEvents();
}

double ControlRing::GetRedPercentageInYellowTime() const
{
    return controlNode ? controlNode->GetRedPercentageInYellowTime() : 0.5;
}

double ControlRing::GetYellowTime() const
{
    // Called after the new position is set: the yellow of the phase being entered.
    if (const CtrlPhase* phase = GetCurrentPhase())
        return phase->GetYellowTimeDuration();
    return controlNode ? controlNode->GetYellowTimeNode() : 0;
}

Semafor* ControlRing::GetHead(int k) const
{
    if (!controlNode || k < 0 || k >= controlNode->GetNumberSems())
        return nullptr;
    return controlNode->GetSemafors()[static_cast<size_t>(k)];
}

// --- kinds without actuation

void ControlRing::Init(double offset, double time, double timeOfDay, double warmUp, double step)
{
    if (!phases.empty()) {
        Reset();
        int position = 0;
        double elapsed = 0;
        GetInitialPhaseAndTime(position, elapsed, 0, offset, time, timeOfDay, warmUp, step);
        InitInitialPhase(position, elapsed, time, timeOfDay, warmUp, step);
    }
    ResetPriorityState();
}

void ControlRing::ResetPriorityState()
{
    ptPriorityRequest = false;
    pending2ServeDwellPhase = false;
    dwellPhaseMaxOut = false;
    indexDWellPhase = -1;
    if (indexCurrentPhase != -1)
        indexForcedPhase = -1;
}

bool ControlRing::IsCoordinated() const
{
    return false;
}

void ControlRing::SetCoordination(int) { }

void ControlRing::Reset()
{
    for (CtrlPhase* phase : phases) {
        if (phase)
            phase->Reset();
    }
}

bool ControlRing::NeedCrossBarrier(int current, int barrier, bool finished, int next, int nextBarrier) const
{
    if (!finished)
        return false;
    if (current < 0) {
        const CtrlPhase* phase = GetPhase(next);
        return next < 0 || !phase || phase->GetIdBarrier() != barrier;
    }
    if (next < 0 || nextBarrier != barrier)
        return true;
    int position = NextIndexPhase(current);
    for (int walked = 0; position != next && walked < GetNbPhases(); ++walked) {
        const CtrlPhase* phase = GetPhase(position);
        if (phase && phase->GetIdBarrier() != barrier)
            return true;
        position = NextIndexPhase(position);
    }
    return false;
}

int ControlRing::GetIdNextPhaseWithCall()
{
    return -1;
}

double ControlRing::GetCycleDuration() const
{
    return -1.0;
}

double ControlRing::GetCurrentTimeInCycle() const
{
    return -1.0;
}

bool ControlRing::IsRestInRedActive() const
{
    return false;
}

// --- phase switching and head transitions

void ControlRing::TransitionHead(Semafor* head, int v, double t, double y, int yellowRedFlag) const
{
    if (!head)
        return;
    const int s = head->GetState();
    if (!Semafor::IsRedState(s) && !Semafor::IsYellowState(s)) {
        if (Semafor::IsRedState(v)) {
            if (y > 0) {
                head->SetState(Semafor::Yellow);
                if (CanviEstat* stale = head->GetEventCanviEstatPending()) {
                    StateChangeEventList().removeEvent(stale);
                    delete stale;
                }
                CreateStateChangeEvent(t + y, head, Semafor::Red);
                ProgramReaccio(head, 0, 1, t + y * (1 - GetRedPercentageInYellowTime()), yellowRedFlag);
            } else {
                head->SetState(v);
                ProgramReaccio(head, 0, 1, t, 0);
            }
        } else if (v != s) {
            head->SetState(v);
        }
        return;
    }
    if (Semafor::IsGreenState(v)) {
        if (Semafor::IsYellowState(s)) {
            if (CanviEstat* pending = head->GetEventCanviEstatPending()) {
                StateChangeEventList().removeEvent(pending);
                delete pending; // clears the head's pending change
            }
        }
        head->SetState(v);
        ProgramReaccio(head, 1, 0, t, 0);
    }
    // A yellow head turns red only when its pending change fires.
}

void ControlRing::ChangeStateSemafors(int position, double time, double, double)
{
    indexCurrentPhase = static_cast<short>(position);
    CtrlPhase* phase = GetPhase(position);
    const double yellow = GetYellowTime();
    for (int k = 0; k < GetNumberSems(); ++k) {
        if (IsSemaforConsidered(k))
            TransitionHead(GetHead(k), phase ? phase->GetEstadSem(k) : 0, time, yellow);
    }
    if (phase)
        phase->ActivatedAt(time, true);
}

void ControlRing::SetStatusSemafors(
    const std::vector<unsigned char>& states, double time, double, double yellow)
{
    for (int k = 0; k < GetNumberSems(); ++k) {
        if (IsSemaforConsidered(k))
            TransitionHead(GetHead(k),
                k < static_cast<int>(states.size()) ? states[static_cast<size_t>(k)] : 0, time, yellow);
    }
}

void ControlRing::CalculateTransitionalState(std::vector<unsigned char>& states, int position) const
{
    states.resize(static_cast<size_t>(controlNode ? controlNode->GetNumberSems() : 0), 0);
    const CtrlPhase* phase = GetPhase(position);
    for (int k = 0; k < GetNumberSems() && k < static_cast<int>(states.size()); ++k) {
        const Semafor* head = GetHead(k);
        if (IsSemaforConsidered(k) && head && phase && Semafor::IsGreenState(head->GetState())
            && Semafor::IsGreenState(phase->GetEstadSem(k)))
            states[static_cast<size_t>(k)] = 1;
    }
}

bool ControlRing::IsCompatibleCurrentStatusSemaforsWithNextPhase(int position) const
{
    if (position < 0)
        return true;
    const CtrlPhase* phase = GetPhase(position);
    for (int k = 0; k < GetNumberSems(); ++k) {
        const Semafor* head = GetHead(k);
        if (IsSemaforConsidered(k) && head && phase && Semafor::IsGreenState(head->GetState())
            && Semafor::IsRedState(phase->GetEstadSem(k)))
            return false;
    }
    return true;
}

void ControlRing::InitInitialPhase(int position, double elapsed, double time, double, double, double)
{
    indexCurrentPhase = static_cast<short>(position);
    CtrlPhase* phase = GetPhase(position);
    if (!phase)
        return;
    phase->ActivatedAt(time - elapsed, true);
    if (ControledbyEvents())
        CreateControlEvent(phase, Controlevent::PhaseEnd, false);
    for (int k = 0; k < GetNumberSems(); ++k) {
        Semafor* head = GetHead(k);
        if (!IsSemaforConsidered(k) || !head)
            continue;
        const int v = phase->GetEstadSem(k);
        head->SetState(v);
        if (!Semafor::IsGreenState(v))
            head->StopAtOnce();
    }
}

void ControlRing::InitExternalJunction(double time, double timeOfDay, double warmUp, double step)
{
    if (const CtrlPhase* phase = GetCurrentPhase())
        InitInitialPhase(indexCurrentPhase, time - phase->GetTimeIniPhase(), time, timeOfDay, warmUp, step);
    ResetPriorityState();
}

void ControlRing::ChangePhase(int position, double eventTime, double time, double step)
{
    const int type = GetTypeOfControl();
    if (type == -1 || type == 0)
        return;
    // A ring whose phases all last 0 would end its phases at the same instant for ever.
    const bool events = ControledbyEvents() && GetTotalDuration() > 0;
    if (indexForcedPhase >= 0) {
        const int forced = indexForcedPhase;
        ChangeStateSemafors(forced, eventTime, time, step);
        if (events)
            CreateControlEvent(GetPhase(forced), Controlevent::PhaseEnd, false);
        indexForcedPhase = -1;
        return;
    }
    CtrlPhase* phase = GetPhase(position);
    if (!phase)
        return;
    auto jumpToDwell = [&]() {
        ChangeStateSemafors(indexDWellPhase, eventTime, time, step);
        pending2ServeDwellPhase = false;
        if (events)
            CreatePhaseEndEvent(GetPhase(indexDWellPhase), maxDWellPhase);
    };
    if (ptPriorityRequest && pending2ServeDwellPhase) {
        if (typeofPriorityRequest == 0) {
            if (!phase->IsAnInterPhase()) {
                jumpToDwell();
                return;
            }
        } else {
            if (position == indexDWellPhase) {
                jumpToDwell();
            } else {
                // Every phase on the way to the dwell phase runs its minimum.
                ChangeStateSemafors(position, eventTime, time, step);
                if (events)
                    CreatePhaseEndEvent(phase, phase->GetMinDuration());
            }
            return;
        }
    } else if (ptPriorityRequest && indexCurrentPhase == indexDWellPhase) {
        // The dwell phase, already served, ends now.
        FinishPriorityRequest(time);
        dwellPhaseMaxOut = true;
    }
    ChangeStateSemafors(position, eventTime, time, step);
    if (events)
        CreateControlEvent(phase, Controlevent::PhaseEnd, false);
}

int ControlRing::BeginDirectChange(int position)
{
    if (position < 0 || position >= GetNbPhases())
        return CtrlWarning(
            -2005, QString::fromLatin1(CtrlMessages::unknownPhase).arg(position).arg(GetIdNode()));
    if (ControledbyEvents())
        RemoveControlEventCurrentPhase();
    return 0;
}

int ControlRing::ChangeDirectPhase(int position, double time, double second)
{
    if (const int refused = BeginDirectChange(position))
        return refused;
    const bool events = ControledbyEvents();
    ChangeStateSemafors(position, time, time, second);
    if (events)
        CreateControlEvent(GetPhase(position), Controlevent::PhaseEnd, false);
    return 0;
}

int ControlRing::ChangeDirectPhaseWithInterphaseTransition(int position, double time, double second)
{
    if (const int refused = BeginDirectChange(position))
        return refused;
    const bool events = ControledbyEvents();
    int target = position;
    const CtrlPhase* current = GetCurrentPhase();
    const CtrlPhase* following = GetNextCurrentPhase();
    if (current && !current->IsAnInterPhase() && following && following->IsAnInterPhase()) {
        // Through the interphase: heads green now and in the target stay green, the others stop.
        std::vector<unsigned char> states;
        CalculateTransitionalState(states, position);
        SetStatusSemafors(states, time, second, following->GetYellowTimeDuration());
        SetIndexForcedPhase(position);
        target = NextIndexPhase(indexCurrentPhase);
    } else {
        ChangeStateSemafors(position, time, time, second);
    }
    indexCurrentPhase = static_cast<short>(target);
    CtrlPhase* entered = GetPhase(target);
    entered->ActivatedAt(time, true);
    if (events)
        CreateControlEvent(entered, Controlevent::PhaseEnd, false);
    return 0;
}

template <class NewTime> void ControlRing::MovePhaseEnd(CtrlPhase* phase, NewTime newTime) const
{
    Controlevent* event = nullptr;
    FindPhaseEndEvent(event, phase);
    if (!event)
        return;
    ControlEventList().removeEvent(event);
    event->SetTCambio(newTime(event->GetTCambio()));
    AddControlEvent(event);
}

int ControlRing::ChangeTimingPhase(int position, double newDuration, double shift)
{
    CtrlPhase* phase = GetPhase(position);
    if (!phase)
        return CtrlWarning(
            -2005, QString::fromLatin1(CtrlMessages::unknownPhase).arg(position).arg(GetIdNode()));
    if (ControledbyEvents() && position == indexCurrentPhase) {
        Controlevent* event = nullptr;
        FindPhaseEndEvent(event, phase);
        if (!event)
            return CtrlWarning(-2006,
                QString::fromLatin1(CtrlMessages::unknownPhaseEvent).arg(indexCurrentPhase).arg(GetIdNode()));
        const double oldDuration = phase->GetDuration();
        MovePhaseEnd(phase, [&](double end) { return end - oldDuration + newDuration - shift; });
    }
    phase->SetDuration(newDuration);
    return 0;
}

void ControlRing::RemoveControlEventCurrentPhase()
{
    CtrlPhase* phase = GetCurrentPhase();
    Controlevent* event = nullptr;
    for (FindPhaseEndEvent(event, phase); event; FindPhaseEndEvent(event, phase)) {
        ControlEventList().removeEvent(event);
        delete event;
    }
}

// --- priority on a fixed-time ring

void ControlRing::DwellFromRequest(CtrlPhase& current, double time)
{
    initTimePhaseBeforeDWell = current.GetTimeIniPhase();
    current.ActivatedAt(time, true);
    pending2ServeDwellPhase = false;
}

void ControlRing::AwaitDwell()
{
    pending2ServeDwellPhase = true;
    initTimePhaseBeforeDWell = -1;
}

bool ControlRing::AcceptPriorityRequest(int dwell, double minDwell, double maxDwell, int type)
{
    if (dwell < 0 || dwell >= GetNbPhases())
        return false;
    minDWellPhase = minDwell;
    indexDWellPhase = static_cast<short>(dwell);
    maxDWellPhase = maxDwell;
    typeofPriorityRequest = static_cast<unsigned char>(type);
    ptPriorityRequest = true;
    dwellPhaseMaxOut = false;
    return true;
}

void ControlRing::StarPriorityRequest(double time, int dwell, double minDwell, double maxDwell, int type)
{
    if (!AcceptPriorityRequest(dwell, minDwell, maxDwell, type))
        return;
    CtrlPhase* current = GetCurrentPhase();
    const bool events = ControledbyEvents();
    if (indexCurrentPhase == dwell && current) {
        if (events)
            MovePhaseEnd(current, [&](double) { return time + maxDwell; });
        DwellFromRequest(*current, time);
    } else {
        AwaitDwell();
        // The current phase is cut to its minimum.
        if (events && current)
            MovePhaseEnd(current, [&](double end) {
                return std::max(time, end - current->GetDuration() + current->GetMinDuration());
            });
    }
}

void ControlRing::FinishPriorityRequest(double time)
{
    CtrlPhase* current = GetCurrentPhase();
    if (current && indexCurrentPhase == indexDWellPhase) {
        if (initTimePhaseBeforeDWell >= 0)
            current->ActivatedAt(initTimePhaseBeforeDWell, false);
        if (ControledbyEvents())
            MovePhaseEnd(current,
                [&](double) { return std::max(time, current->GetTimeIniPhase() + current->GetDuration()); });
    }
    ptPriorityRequest = false;
    pending2ServeDwellPhase = false;
    dwellPhaseMaxOut = false;
    indexDWellPhase = -1;
}

void ControlRing::Copy(const ControlRing& source, int nbSems)
{
    while (GetNbPhases() < source.GetNbPhases()) {
        auto* phase = CtrlNew<CtrlPhase>();
        phase->SetpControlRing(this);
        phases.push_back(phase);
    }
    while (GetNbPhases() > source.GetNbPhases()) {
        delete phases.back();
        phases.pop_back();
    }
    for (int i = 0; i < GetNbPhases(); ++i) {
        CtrlPhase* phase = phases[static_cast<size_t>(i)];
        const CtrlPhase* other = source.phases[static_cast<size_t>(i)];
        if (phase && other)
            phase->Copy(*other, nbSems);
    }
    semConsidered = source.semConsidered;
    indexCurrentPhase = source.indexCurrentPhase;
    indexForcedPhase = source.indexForcedPhase;
    indexDWellPhase = source.indexDWellPhase;
    minDWellPhase = source.minDWellPhase;
    maxDWellPhase = source.maxDWellPhase;
    typeofPriorityRequest = source.typeofPriorityRequest;
    ptPriorityRequest = source.ptPriorityRequest;
    pending2ServeDwellPhase = source.pending2ServeDwellPhase;
    dwellPhaseMaxOut = source.dwellPhaseMaxOut;
    initTimePhaseBeforeDWell = source.initTimePhaseBeforeDWell;
}
