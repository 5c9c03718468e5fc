#include "simlibs/signalplans/plans/SetControlPlan.h"

#include "simlibs/basecontainers/GITList.h"
#include "simlibs/signalplans/events/ControlEvents.h"
#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/heads/CtrlReaccio.h"
#include "simlibs/signalplans/junctions/ControlNode.h"
#include "simlibs/signalplans/plans/PlaControl.h"

namespace {

PlaControl* planOf(RAZeziObject* object)
{
    return static_cast<PlaControl*>(object);
}

[[noreturn]] void noControlInformation()
{
    CtrlFailure(-1014, QString::fromLatin1(CtrlMessages::noControlInfo));
}

} // namespace

SetControlPlan::SetControlPlan(CtrlNetwork* net)
    : plans(CtrlNew<GITList>())
    , network(net)
    , current(nullptr)
{
}

SetControlPlan::~SetControlPlan()
{
    ClearReaccions();
    DeleteAllStateChangeEvents();
    DeleteAllControlEvents();
    plans->DeepClear();
    delete plans;
}

bool SetControlPlan::ValidNewIniTime(double start) const
{
    for (RAZeziObject* object : plans->GetItems()) {
        if (planOf(object)->GetIniTime() == start)
            return false;
    }
    return true;
}

int SetControlPlan::GetNumberPlans() const
{
    return static_cast<int>(plans->Size());
}

void SetControlPlan::AddControlPlan(PlaControl* plan)
{
    plans->Append(plan);
    plans->Sort(OrderControlPlanbyTime);
}

PlaControl* SetControlPlan::GetCurrentControlPlan(double timeOfDay) const
{
    PlaControl* candidate = nullptr;
    for (RAZeziObject* object : plans->GetItems()) {
        PlaControl* plan = planOf(object);
        if (plan->GetIniTime() > timeOfDay)
            break;
        candidate = plan;
    }
    return candidate;
}

void SetControlPlan::InitSetControl(double time, double timeOfDay, double warmUp, double step)
{
    if (PlaControl* plan = GetCurrentControlPlan(timeOfDay)) {
        plan->InitPla(time, timeOfDay, warmUp, step);
        current = plan;
    }
}

int SetControlPlan::ManageControl(
    double time, double timeOfDay, double warmUp, double step, QVector<int>& restarted)
{
    PlaControl* plan = GetCurrentControlPlan(timeOfDay);
    PlaControl* old = current;
    if (plan != old) {
        if (plan)
            plan->CopyExternalJunctions(old, restarted);
        // No event survives a change of plan.
        ClearReaccions();
        DeleteAllStateChangeEvents();
        DeleteAllControlEvents();
        if (old)
            old->ResetPla();
        current = plan;
        if (!plan)
            return -1;
        plan->InitPla(time, timeOfDay, warmUp, step);
    }
    if (!current)
        return -1;
    current->ManageControl(time, timeOfDay, warmUp, step);
    RunDueControlEvents(time, step);
    return 0;
}

void SetControlPlan::ResetControl()
{
    DeleteAllStateChangeEvents();
    ClearReaccions();
    DeleteAllControlEvents();
    if (!current) {
        CtrlSetError(-1014, QString::fromLatin1(CtrlMessages::noControlInfo));
        return;
    }
    current->ResetPla();
    current = nullptr;
    GITListIter iter(plans);
    while (RAZeziObject* object = iter.Next()) {
        if (planOf(object)->IsExternal()) {
            plans->Remove(object);
            delete object;
        }
    }
}

int SetControlPlan::RemoveExternalControlPlan(int planIndex)
{
    PlaControl* plan = PlanAt(planIndex);
    if (plan == current)
        return CtrlWarning(-2014, QString::fromLatin1(CtrlMessages::removingCurrent));
    if (!plan->IsExternal())
        return CtrlWarning(-2012, QString::fromLatin1(CtrlMessages::notExternal));
    plans->Remove(plan);
    delete plan;
    return 0;
}

PlaControl* SetControlPlan::Current() const
{
    if (!current)
        noControlInformation();
    return current;
}

PlaControl* SetControlPlan::PlanAt(int planIndex) const
{
    PlaControl* plan = planIndex >= 0 ? planOf(plans->Item(static_cast<unsigned int>(planIndex))) : nullptr;
    if (!plan)
        noControlInformation();
    return plan;
}

int SetControlPlan::GetNumberCurrentControlPlan() const
{
    PlaControl* plan = Current();
    int position = 0;
    for (RAZeziObject* object : plans->GetItems()) {
        if (object == plan)
            return position;
        ++position;
    }
    const CInterface* ci = CInterface::getCInterface();
    return ci ? ci->getErrorStore()->getCode() : 0;
}

QString SetControlPlan::GetNameCurrentControl() const
{
    return Current()->GetName();
}

double SetControlPlan::GetIniTimeofControl(int planIndex) const
{
    return PlanAt(planIndex)->GetIniTime();
}

double SetControlPlan::GetOffsetofControl(int planIndex) const
{
    PlanAt(planIndex);
    return 0.0; // plans carry no offset of their own
}

QString SetControlPlan::GetNameofControl(int planIndex) const
{
    return PlanAt(planIndex)->GetName();
}

int SetControlPlan::GetCurrentPhase(int junctionId)
{
    return Current()->GetCurrentPhase(junctionId);
}

int SetControlPlan::GetCurrentNumberPhases(int junctionId)
{
    return Current()->GetNbPhases(junctionId);
}

int SetControlPlan::GetCurrentStateofSignalGroup(int junctionId, int signalGroup)
{
    return Current()->GetStateofSignalGroup(junctionId, signalGroup);
}

int SetControlPlan::DisableEvents(int junctionId)
{
    return Current()->DisableEvents(junctionId);
}

int SetControlPlan::EnableEvents(int junctionId)
{
    return Current()->EnableEvents(junctionId);
}

PlaControl* SetControlPlan::CurrentForQuestion() const
{
    if (!current) {
        // Recorded with code 0: the yes/no queries do not count it as an error.
        CtrlSetError(0, QString::fromLatin1(CtrlMessages::noControlInfo));
        throw -1;
    }
    return current;
}

bool SetControlPlan::IsEventsEnabled(int junctionId)
{
    return CurrentForQuestion()->IsEventsEnabled(junctionId);
}

int SetControlPlan::DisableBusPreemptionNode(int junctionId)
{
    return Current()->DisableBusPreemptionNode(junctionId);
}

int SetControlPlan::EnableBusPreemptionNode(int junctionId)
{
    return Current()->EnableBusPreemptionNode(junctionId);
}

bool SetControlPlan::IsBusPreemptionNodeEnabled(int junctionId)
{
    return CurrentForQuestion()->IsBusPreemptionNodeEnabled(junctionId);
}

int SetControlPlan::InitControlJunction(
    int junctionId, double time, double timeOfDay, double warmUp, double step)
{
    return Current()->InitControlJunction(junctionId, time, timeOfDay, warmUp, step);
}

int SetControlPlan::ChangeDirectPhase(int junctionId, int phase, double time, double second)
{
    return Current()->ChangeDirectPhase(junctionId, phase, time, second);
}

int SetControlPlan::ChangeDirectPhaseWithInterphaseTransition(
    int junctionId, int phase, double time, double second)
{
    return Current()->ChangeDirectPhaseWithInterphaseTransition(junctionId, phase, time, second);
}

int SetControlPlan::ChangeTimingPhase(int junctionId, int phase, double duration)
{
    return Current()->ChangeTimingPhase(junctionId, phase, duration);
}

int SetControlPlan::ChangeSignalGroupState(
    int junctionId, int signalGroup, int state, double time, double second, double holdYellow)
{
    return Current()->ChangeSignalGroupState(junctionId, signalGroup, state, time, second, holdYellow);
}

int SetControlPlan::GetNumberSem(int arcId, int lane) const
{
    return current ? current->GetNumberSem(arcId, lane) : 0;
}

double SetControlPlan::GetPositionSem(int arcId, int lane, int k) const
{
    return Current()->GetPositionSem(arcId, lane, k);
}

int SetControlPlan::GetStateSem(int arcId, int lane, int k) const
{
    return Current()->GetStateSem(arcId, lane, k);
}

int SetControlPlan::GetIdSignalGroupofSem(int arcId, int lane, int k) const
{
    return Current()->GetIdSignalGroupofSem(arcId, lane, k);
}

int SetControlPlan::GetParametersSem(
    int arcId, int lane, int k, double* position, int* state, int* signalGroup) const
{
    return Current()->GetParametersSem(arcId, lane, k, position, state, signalGroup);
}

int SetControlPlan::GetTypeControlofJunction(int planIndex, int junctionId)
{
    return PlanAt(planIndex)->GetTypeControl(junctionId);
}

int SetControlPlan::GetNbPhasesofJunction(int planIndex, int junctionId)
{
    return PlanAt(planIndex)->GetNbPhases(junctionId);
}

double SetControlPlan::GetOffsetofJunction(int planIndex, int junctionId)
{
    return PlanAt(planIndex)->GetOffset(junctionId);
}

double SetControlPlan::GetYellowTimeofJunction(int planIndex, int junctionId)
{
    return PlanAt(planIndex)->GetYellowTime(junctionId);
}

int SetControlPlan::GetDurationsPhaseofJunction(
    int planIndex, int junctionId, int phase, double* minimum, double* duration, double* maximum)
{
    return PlanAt(planIndex)->GetDurationsPhase(junctionId, phase, minimum, duration, maximum);
}

int SetControlPlan::GetYellowTimePhaseofJunction(int planIndex, int junctionId, int phase, double* yellow)
{
    return PlanAt(planIndex)->GetYellowTimePhase(junctionId, phase, yellow);
}

ControlNode* SetControlPlan::GetActuatedJunction(int planIndex, int junctionId)
{
    return PlanAt(planIndex)->GetActuatedJunction(junctionId);
}

int SetControlPlan::GetNbRingsJunction(int planIndex, int junctionId)
{
    return PlanAt(planIndex)->GetNbRingsJunction(junctionId);
}

int SetControlPlan::GetNbBarriersJunction(int planIndex, int junctionId)
{
    return PlanAt(planIndex)->GetNbBarriersJunction(junctionId);
}

ControlRing* SetControlPlan::GetRingJunction(int planIndex, int junctionId, int ring)
{
    return PlanAt(planIndex)->GetRingJunction(junctionId, ring);
}

int SetControlPlan::GetNbSignalGroupsPhaseofJunction(int planIndex, int junctionId, int phase)
{
    return PlanAt(planIndex)->GetNbSignalGroupsPhase(junctionId, phase);
}

int SetControlPlan::GetSignalGroupPhaseofJunction(int planIndex, int junctionId, int phase, int index)
{
    return PlanAt(planIndex)->GetSignalGroupPhase(junctionId, phase, index);
}
