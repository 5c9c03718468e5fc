#include "simlibs/signalplans/events/ControlEvents.h"

#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/heads/CtrlReaccio.h"
#include "simlibs/signalplans/heads/Semafor.h"
#include "simlibs/signalplans/junctions/ControlNode.h"
#include "simlibs/signalplans/junctions/ControlRing.h"
#include "simlibs/signalplans/meterings/CtrlMetering.h"
#include "simlibs/signalplans/plans/CtrlPhase.h"

#include <algorithm>
#include <limits>

Controlevent::~Controlevent() = default;

CanviEstat::~CanviEstat()
{
    if (semafor && semafor->GetEventCanviEstatPending() == this)
        semafor->SetEventCanviEstatPending(nullptr);
}

namespace {

// Process-wide, created with the library and emptied without deleting when it unloads.
CtrlEventList controlEvents;
CtrlEventList stateChangeEvents;
CtrlEventList reactionEvents;

} // namespace

CtrlEventList& ControlEventList()
{
    return controlEvents;
}

CtrlEventList& StateChangeEventList()
{
    return stateChangeEvents;
}

CtrlEventList& ReactionEventList()
{
    return reactionEvents;
}

int CreateControlEvent(void* target, int type, int flag)
{
    double time = 0;
    if (type == Controlevent::PhaseEnd) {
        const auto* phase = static_cast<const CtrlPhase*>(target);
        time = phase->GetTimeIniPhase() + phase->GetDuration();
    } else {
        time = static_cast<const CtrlMetering*>(target)->GetNextChangeState();
    }
    // The lane of a delay metering: a yes/no flag would send every lane's release to lane 1.
    const auto flagValue = static_cast<unsigned char>(type == Controlevent::MeteringDelayEnd ? flag : 0);
    controlEvents.add(CtrlNew<Controlevent>(time, type, target, flagValue));
    return 0;
}

int CreatePhaseEndEvent(CtrlPhase* phase, double duration)
{
    controlEvents.add(
        CtrlNew<Controlevent>(phase->GetTimeIniPhase() + duration, Controlevent::PhaseEnd, phase));
    return 0;
}

void AddControlEvent(Controlevent* event)
{
    controlEvents.add(event);
}

void FindPhaseEndEvent(Controlevent*& found, CtrlPhase* phase)
{
    found = nullptr;
    if (!phase)
        return;
    for (ControlBaseEvent* event : controlEvents.getEvents()) {
        auto* control = static_cast<Controlevent*>(event);
        if (control->GetType() == Controlevent::PhaseEnd && control->GetTarget() == phase) {
            found = control;
            return;
        }
    }
}

void FindMeteringEvent(Controlevent*& found, void* metering, unsigned char flag)
{
    found = nullptr;
    if (!metering)
        return;
    for (ControlBaseEvent* event : controlEvents.getEvents()) {
        auto* control = static_cast<Controlevent*>(event);
        if (control->GetType() == Controlevent::PhaseEnd || control->GetTarget() != metering)
            continue;
        if (control->GetType() == Controlevent::MeteringDelayEnd && control->GetFlag() != flag)
            continue;
        found = control;
        return;
    }
}

int ExecuteControlEvent(Controlevent* event, void* target, int type, double time, double step)
{
    switch (type) {
    case Controlevent::MeteringDelayEnd:
    case Controlevent::MeteringGreenEnd:
    case Controlevent::MeteringFlowEnd: {
        auto* metering = static_cast<CtrlMetering*>(target);
        if (metering->ControledbyEvents())
            metering->ManageEvent(time, step, type == Controlevent::MeteringDelayEnd ? event->GetFlag() : 0);
        break;
    }
    case Controlevent::PhaseEnd: {
        ControlRing* ring = static_cast<CtrlPhase*>(target)->GetpControlRing();
        // The event's own time is the next phase's start.
        if (ring && ring->GetControlNode() && ring->GetControlNode()->ControledbyEvents())
            ring->ChangePhase(ring->NextIndexPhaseNonZeroDuration(), event->GetTCambio(), time, step);
        break;
    }
    default:
        break;
    }
    return 0;
}

void CreateStateChangeEvent(double time, Semafor* head, unsigned char state)
{
    auto* event = CtrlNew<CanviEstat>(time, head, state);
    stateChangeEvents.add(event);
    head->SetEventCanviEstatPending(event);
}

void DeleteAllControlEvents()
{
    controlEvents.deleteAll();
}

void DeleteAllStateChangeEvents()
{
    stateChangeEvents.deleteAll();
}

void RunDueControlEvents(double time, double step)
{
    // Control events due within half a step run in this step, also those their execution adds.
    const double due = time + step * 0.5;
    for (ControlBaseEvent* first = controlEvents.first(); first && first->GetTCambio() <= due;
         first = controlEvents.first()) {
        auto* event = static_cast<Controlevent*>(first);
        ExecuteControlEvent(event, event->GetTarget(), event->GetType(), time, step);
        if (controlEvents.removeEvent(event))
            delete event;
    }
    for (ControlBaseEvent* first = reactionEvents.first(); first && first->GetTCambio() <= time;
         first = reactionEvents.first()) {
        reactionEvents.removeEvent(first);
        auto* reaction = static_cast<CtrlReaccio*>(first);
        reaction->Manage();
        delete reaction;
    }
    for (ControlBaseEvent* first = stateChangeEvents.first(); first && first->GetTCambio() <= time;
         first = stateChangeEvents.first()) {
        auto* change = static_cast<CanviEstat*>(first);
        Semafor* head = change->GetSemafor();
        if ((change->GetState() == Semafor::Red || change->GetState() == Semafor::FlashingRed)
            && Semafor::IsYellowState(head->GetState()))
            head->SetState(change->GetState());
        stateChangeEvents.removeEvent(change);
        head->SetEventCanviEstatPending(nullptr);
        delete change;
    }
}

double NextControlEventTime()
{
    double next = std::numeric_limits<double>::max();
    for (const CtrlEventList* list : { &controlEvents, &stateChangeEvents, &reactionEvents }) {
        if (const ControlBaseEvent* first = list->first())
            next = std::min(next, first->GetTCambio());
    }
    return next;
}
