#include "simlibs/signalplans/plans/SetControlPlan.h"

#include "simlibs/basecontainers/GITList.h"
#include "simlibs/signalplans/events/ControlEvents.h"
#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/heads/CtrlReaccio.h"
#include "simlibs/signalplans/junctions/ActuatedControlNode.h"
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

CtrlPhase* SetControlPlan::GetPhaseofJunction(int planIndex, int junctionId, int phase)
{
    return PlanAt(planIndex)->GetPhaseofJunction(junctionId, phase);
}

CtrlActuatedPhase* SetControlPlan::GetActuatedPhaseofJunction(int planIndex, int junctionId, int phase)
{
    return PlanAt(planIndex)->GetActuatedPhaseofJunction(junctionId, phase);
}

ActuatedControlNode* SetControlPlan::GetActuatedJunction(int planIndex, int junctionId)
{
    return PlanAt(planIndex)->GetActuatedJunction(junctionId);
}

BusPreemptionNode* SetControlPlan::GetBusPreemptionNode(int planIndex, int junctionId)
{
    return PlanAt(planIndex)->GetBusPreemptionNode(junctionId);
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

int SetControlPlan::DisableEventsMetering(int meteringId)
{
    return Current()->DisableEventsMetering(meteringId);
}

int SetControlPlan::EnableEventsMetering(int meteringId)
{
    return Current()->EnableEventsMetering(meteringId);
}

int SetControlPlan::ChangeStateMetering(int meteringId, int state, double time, double step, int lane)
{
    return Current()->ChangeStateMetering(meteringId, state, time, step, lane);
}

int SetControlPlan::GetCurrentStateMetering(int meteringId, int lane)
{
    return Current()->GetStateMetering(meteringId, lane);
}

double SetControlPlan::GetStartingTimeCurrentStateMetering(int meteringId)
{
    return Current()->GetStartingTimeCurrentStateMetering(meteringId);
}

double SetControlPlan::GetEndTimeCurrentStateMetering(int meteringId, int lane)
{
    return Current()->GetEndTimeCurrentStateMetering(meteringId, lane);
}

int SetControlPlan::GetTypeControlofMetering(int planIndex, int meteringId)
{
    return PlanAt(planIndex)->GetTypeControlMet(meteringId);
}

int SetControlPlan::GetTimeofMetVerde(int planIndex, int meteringId, double* maxGreen, double* green,
    double* minGreen, double* cycle, double* offset, double* yellow)
{
    return PlanAt(planIndex)->GetTimeofMetVerde(meteringId, maxGreen, green, minGreen, cycle, offset, yellow);
}

int SetControlPlan::GetFlowofMetFlow(int planIndex, int meteringId, double* maxFlow, double* flow, double* minFlow)
{
    return PlanAt(planIndex)->GetFlowofMetFlow(meteringId, maxFlow, flow, minFlow);
}

int SetControlPlan::GetParsofMetFlowAlinea(
    int planIndex, int meteringId, double* p1, double* p2, double* p3, double* p4, double* p5, double* p6)
{
    return PlanAt(planIndex)->GetParsofMetAlinea(meteringId, p1, p2, p3, p4, p5, p6);
}

int SetControlPlan::GetDistrofMetDelay(int planIndex, int meteringId, double* mean, double* deviation)
{
    return PlanAt(planIndex)->GetDistrofMetDelay(meteringId, mean, deviation);
}

int SetControlPlan::ChangeTimeofMetVerde(int planIndex, int meteringId, double t1, double t2, double t3, double t4,
    double maxGreen, double green, double minGreen, double cycle, double offset, double yellow)
{
    return PlanAt(planIndex)->ChangeTimeofMetVerde(
        meteringId, t1, t2, t3, t4, maxGreen, green, minGreen, cycle, offset, yellow);
}

int SetControlPlan::ChangeFlowofMetFlow(
    int planIndex, int meteringId, double time, double step, double maxFlow, double flow, double minFlow)
{
    return PlanAt(planIndex)->ChangeFlowofMetFlow(meteringId, time, step, maxFlow, flow, minFlow);
}

int SetControlPlan::ChangeParsofMetFlowAlinea(int planIndex, int meteringId, double a, double b, double c,
    double d, double e, double f, double g, double h)
{
    return PlanAt(planIndex)->ChangeParsofMetFlowAlinea(meteringId, a, b, c, d, e, f, g, h);
}

int SetControlPlan::ChangeDistrofMetDelay(int planIndex, int meteringId, double mean, double deviation, int vehicleType)
{
    return PlanAt(planIndex)->ChangeDistrofMetDelay(meteringId, mean, deviation, vehicleType);
}
