#include "simlibs/signalplans/heads/CtrlReaccio.h"

#include "simlibs/signalplans/events/ControlEvents.h"
#include "simlibs/signalplans/facade/CInterface.h"
#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/heads/Semafor.h"
#include "simlibs/signalplans/meterings/CtrlMetering.h"

CtrlReaccio::CtrlReaccio(Semafor* semafor, double time, int type)
    : ControlBaseEvent(time)
    , kind(static_cast<unsigned char>(type))
    , head(semafor)
{
}

CtrlReaccio::~CtrlReaccio() = default;

// --- green per lane entity

CtrlReaccioVerd::CtrlReaccioVerd(Semafor* semafor, double time)
    : CtrlReaccio(semafor, time, 1)
    , vehicles(semafor->TakeStopVehicles())
    , managed(false)
{
}

CtrlReaccioVerd::~CtrlReaccioVerd()
{
    if (!managed)
        Release();
}

void CtrlReaccioVerd::Release()
{
    head->ReleaseStopVehicles(vehicles);
    head->TurningsToGreenRTOR();
}

void CtrlReaccioVerd::Manage()
{
    Release();
    managed = true;
    head->SetEventReaccioPending(nullptr);
}

// --- green per turning

CtrlReaccioVerdbyTurning::CtrlReaccioVerdbyTurning(Semafor* semafor, double time)
    : CtrlReaccio(semafor, time, 1)
{
}

CtrlReaccioVerdbyTurning::~CtrlReaccioVerdbyTurning()
{
    // Deleted before it ran (the head still names it): the turnings open all the same.
    if (head->GetEventReaccioPending() == this && head->GetSignalGroup()) {
        head->TurningsToGreen();
        head->SetEventReaccioPending(nullptr);
    }
}

void CtrlReaccioVerdbyTurning::Manage()
{
    if (head->GetSignalGroup()) {
        head->TurningsToGreen();
    } else if (auto* metering = dynamic_cast<SemaforMetering*>(head)) {
        const CInterface* ci = CInterface::getCInterface();
        if (ci && metering->GetCtrlMetering() && metering->GetCtrlMetering()->GetKernelMetering())
            ci->setMeteringToGreen(metering->GetCtrlMetering()->GetKernelMetering());
    }
    head->SetEventReaccioPending(nullptr);
}

// --- red

CtrlReaccioVermell::CtrlReaccioVermell(Semafor* semafor, double time, int value)
    : CtrlReaccio(semafor, time, 0)
    , flag(static_cast<unsigned char>(value))
{
}

void CtrlReaccioVermell::Manage()
{
    const CInterface* ci = CInterface::getCInterface();
    // Heads that are no signal group heads follow the by-turning setting in hybrid runs too.
    bool byTurning = head->ChangesByTurning();
    if (!head->GetSignalGroup() && ci)
        byTurning = ci->isChangeSGbyTurning();
    if (byTurning) {
        if (head->GetSignalGroup()) {
            head->TurningsToRed();
        } else if (auto* metering = dynamic_cast<SemaforMetering*>(head)) {
            if (ci && metering->GetCtrlMetering() && metering->GetCtrlMetering()->GetKernelMetering())
                ci->setMeteringToRed(metering->GetCtrlMetering()->GetKernelMetering());
        }
    } else {
        head->PlaceStopVehicles(flag);
        head->TurningsToRedRTOR();
    }
    head->SetEventReaccioPending(nullptr);
}

// --- the queue

void AddReaccio(double time, Semafor* head, int newState, int flag)
{
    CtrlReaccio* reaction = nullptr;
    if (newState != 1)
        reaction = CtrlNew<CtrlReaccioVermell>(head, time, flag);
    else if (head->ChangesByTurning())
        reaction = CtrlNew<CtrlReaccioVerdbyTurning>(head, time);
    else
        reaction = CtrlNew<CtrlReaccioVerd>(head, time);
    ReactionEventList().add(reaction);
    head->SetEventReaccioPending(reaction);
}

void ProgramReaccio(Semafor* head, int open, int wasOpen, double time, int flag)
{
    CtrlReaccio* pending = head->GetEventReaccioPending();
    if (open == 0 && wasOpen == 0) {
        if (!pending)
            return;
        RemoveReaccio(pending);
        delete pending;
        AddReaccio(time, head, 0, flag);
        return;
    }
    if (pending) {
        RemoveReaccio(pending);
        pending->Manage();
        delete pending;
    }
    AddReaccio(time, head, open, flag);
}

void RemoveReaccio(CtrlReaccio* reaction)
{
    ReactionEventList().removeEvent(reaction);
}

CtrlReaccio* FirstReaccio()
{
    return static_cast<CtrlReaccio*>(ReactionEventList().first());
}

void ClearReaccions()
{
    CtrlEventList& list = ReactionEventList();
    while (ControlBaseEvent* event = list.pop_first()) {
        auto* reaction = static_cast<CtrlReaccio*>(event);
        reaction->GetSem()->SetEventReaccioPending(nullptr);
        delete reaction;
    }
}
