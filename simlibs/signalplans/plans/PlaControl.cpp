#include "simlibs/signalplans/plans/PlaControl.h"

#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/heads/ControlEntitat.h"
#include "simlibs/signalplans/heads/Semafor.h"
#include "simlibs/signalplans/junctions/ActuatedControlNode.h"
#include "simlibs/signalplans/meterings/CtrlMetering.h"
#include "simlibs/signalplans/network/CtrlSignalGroup.h"

PlaControl::PlaControl(
    CtrlNetwork* net, const QString& planName, double startTime, double endTime, bool isExternal)
    : network(net)
    , name(planName)
    , start(startTime)
    , end(endTime)
    , external(isExternal)
{
}

PlaControl::~PlaControl()
{
    for (auto& entry : junctions)
        delete entry.second;
    for (auto& entry : meterings)
        delete entry.second;
    for (auto& entry : entities)
        delete entry.second;
}

bool PlaControl::AddControlNode(ControlNode* control)
{
    return control && junctions.emplace(control->GetIdNode(), control).second;
}

ControlNode* PlaControl::GetControlNode(int junctionId) const
{
    auto found = junctions.find(junctionId);
    return found == junctions.end() ? nullptr : found->second;
}

bool PlaControl::AddControlMetering(int meteringId, CtrlMetering* control)
{
    return control && meterings.emplace(meteringId, control).second;
}

ControlEntitat* PlaControl::GetControlEntiBridge(int key) const
{
    auto found = entities.find(key);
    return found == entities.end() ? nullptr : found->second;
}

void PlaControl::InitPla(double time, double timeOfDay, double warmUp, double step)
{
    for (auto& entry : junctions)
        entry.second->Init(time, timeOfDay, warmUp, step);
    for (auto& entry : meterings)
        entry.second->Init(time, timeOfDay, warmUp, step);
}

void PlaControl::ResetPla()
{
    for (auto& entry : junctions)
        entry.second->Reset();
    for (auto& entry : meterings)
        entry.second->Reset();
}

int PlaControl::ManageControl(double time, double timeOfDay, double warmUp, double step)
{
    for (auto& entry : junctions)
        entry.second->Manage(time, timeOfDay, warmUp, step);
    for (auto& entry : meterings)
        entry.second->Actualization(time, timeOfDay, warmUp, step);
    return 0;
}

int PlaControl::InitControlJunction(int junctionId, double time, double timeOfDay, double warmUp, double step)
{
    ControlNode* control = Junction(junctionId);
    if (!control)
        return -2007;
    control->Reset();
    control->Init(time, timeOfDay, warmUp, step);
    return 0;
}

void PlaControl::CopyExternalJunctions(PlaControl* previous, QVector<int>& restarted)
{
    for (auto& entry : junctions) {
        ControlNode* control = entry.second;
        if (control->GetControlType() == 2 && control->ContinuesFromLastInterval()) {
            if (ControlNode* before = previous ? previous->GetControlNode(entry.first) : nullptr)
                control->Copy(before);
        } else {
            restarted.append(entry.first);
        }
    }
}

ControlNode* PlaControl::Junction(int junctionId) const
{
    ControlNode* control = GetControlNode(junctionId);
    if (!control)
        CtrlSetError(-2007, QString::fromLatin1(CtrlMessages::unknownJunction).arg(junctionId));
    return control;
}

int PlaControl::GetCurrentPhase(int junctionId)
{
    return Route(junctionId, -2007, [&](ControlNode* c) { return c->GetCurrentPhase(); });
}

int PlaControl::GetStateofSignalGroup(int junctionId, int signalGroup)
{
    return Route(junctionId, -2007, [&](ControlNode* c) { return c->GetStateofSignalGroup(signalGroup); });
}

int PlaControl::DisableEvents(int junctionId)
{
    return Route(junctionId, -2007, [&](ControlNode* c) { return c->DisableEvents(); });
}

int PlaControl::EnableEvents(int junctionId)
{
    return Route(junctionId, -2007, [&](ControlNode* c) { return c->EnableEvents(); });
}

bool PlaControl::IsEventsEnabled(int junctionId)
{
    return Route(junctionId, false, [&](ControlNode* c) { return c->IsEventsEnabled(); });
}

int PlaControl::DisableBusPreemptionNode(int junctionId)
{
    return Route(junctionId, -2007, [&](ControlNode* c) { return c->DisableBusPreemption(); });
}

int PlaControl::EnableBusPreemptionNode(int junctionId)
{
    return Route(junctionId, -2007, [&](ControlNode* c) { return c->EnableBusPreemption(); });
}

bool PlaControl::IsBusPreemptionNodeEnabled(int junctionId)
{
    return Route(junctionId, false, [&](ControlNode* c) { return c->IsBusPreemptionEnabled(); });
}

int PlaControl::ChangeDirectPhase(int junctionId, int phase, double time, double second)
{
    return Route(
        junctionId, -2007, [&](ControlNode* c) { return c->ChangeDirectPhase(phase, time, second); });
}

int PlaControl::ChangeDirectPhaseWithInterphaseTransition(
    int junctionId, int phase, double time, double second)
{
    return Route(junctionId, -2007,
        [&](ControlNode* c) { return c->ChangeDirectPhaseWithInterphaseTransition(phase, time, second); });
}

int PlaControl::ChangeTimingPhase(int junctionId, int phase, double duration)
{
    return Route(
        junctionId, -2007, [&](ControlNode* c) { return c->ChangeTimingPhase(phase, duration, 0.0); });
}

int PlaControl::ChangeSignalGroupState(
    int junctionId, int signalGroup, int state, double time, double second, double holdYellow)
{
    return Route(junctionId, -2007, [&](ControlNode* c) {
        return c->ChangeSignalGroupState(signalGroup, state, time, second, holdYellow);
    });
}

int PlaControl::GetTypeControl(int junctionId)
{
    return Route(junctionId, -2007, [&](ControlNode* c) { return c->GetTypeControl(); });
}

int PlaControl::GetNbPhases(int junctionId)
{
    return Route(junctionId, -2007, [&](ControlNode* c) { return c->GetNbPhases(); });
}

double PlaControl::GetOffset(int junctionId)
{
    return Route(junctionId, -2007.0, [&](ControlNode* c) { return c->GetOffset(); });
}

double PlaControl::GetYellowTime(int junctionId)
{
    return Route(junctionId, -2007.0, [&](ControlNode* c) { return c->GetYellowTimeNode(); });
}

int PlaControl::GetDurationsPhase(
    int junctionId, int phase, double* minimum, double* duration, double* maximum)
{
    return Route(junctionId, -2007,
        [&](ControlNode* c) { return c->GetDurationsofPhase(phase, minimum, duration, maximum); });
}

int PlaControl::GetYellowTimePhase(int junctionId, int phase, double* yellow)
{
    return Route(junctionId, -2007, [&](ControlNode* c) { return c->GetYellowTimeofPhase(phase, yellow); });
}

CtrlActuatedPhase* PlaControl::GetActuatedPhaseofJunction(int junctionId, int phase)
{
    return Route(junctionId, nullptr, [&](ControlNode* c) { return c->GetActuatedPhase(phase); });
}

ActuatedControlNode* PlaControl::GetActuatedJunction(int junctionId)
{
    return Route(junctionId, nullptr,
        [](ControlNode* c) { return c->IsActuated() ? static_cast<ActuatedControlNode*>(c) : nullptr; });
}

int PlaControl::GetNbRingsJunction(int junctionId)
{
    return Route(junctionId, -2007, [&](ControlNode* c) { return c->GetNbRings(); });
}

int PlaControl::GetNbBarriersJunction(int junctionId)
{
    return Route(junctionId, -2007, [&](ControlNode* c) { return c->GetNbBarriers(); });
}

BusPreemptionNode* PlaControl::GetBusPreemptionNode(int junctionId)
{
    return Route(junctionId, nullptr, [&](ControlNode* c) { return c->GetBusPreemptionNode(); });
}

ControlRing* PlaControl::GetRingJunction(int junctionId, int ring)
{
    return Route(junctionId, nullptr, [&](ControlNode* c) { return c->GetRing(ring); });
}

CtrlPhase* PlaControl::GetPhaseofJunction(int junctionId, int phase)
{
    return Route(junctionId, nullptr, [&](ControlNode* c) { return c->GetPhase(phase); });
}

int PlaControl::GetNbSignalGroupsPhase(int junctionId, int phase)
{
    return Route(junctionId, -2007, [&](ControlNode* c) { return c->GetNbSignalGroupsPhase(phase); });
}

int PlaControl::GetSignalGroupPhase(int junctionId, int phase, int index)
{
    return Route(junctionId, -2007, [&](ControlNode* c) { return c->GetSignalGroup(phase, index); });
}

CtrlMetering* PlaControl::GetControlMetering(int meteringId) const
{
    auto found = meterings.find(meteringId);
    return found == meterings.end() ? nullptr : found->second;
}

CtrlMetering* PlaControl::Metering(int meteringId) const
{
    CtrlMetering* control = GetControlMetering(meteringId);
    if (!control)
        CtrlSetError(-2008, QString::fromLatin1(CtrlMessages::unknownMetering).arg(meteringId));
    return control;
}

int PlaControl::GetTimeofMetVerde(int meteringId, double* maxGreen, double* green, double* minGreen,
    double* cycle, double* offset, double* yellow)
{
    return RouteMetering(
        meteringId, [&](CtrlMetering* m) { return m->GetTime(maxGreen, green, minGreen, cycle, offset, yellow); });
}

int PlaControl::GetFlowofMetFlow(int meteringId, double* maxFlow, double* flow, double* minFlow)
{
    return RouteMetering(meteringId, [&](CtrlMetering* m) { return m->GetFlow(maxFlow, flow, minFlow); });
}

int PlaControl::GetParsofMetAlinea(
    int meteringId, double* p1, double* p2, double* p3, double* p4, double* p5, double* p6)
{
    return RouteMetering(meteringId, [&](CtrlMetering* m) {
        m->GetFlow(p1, p2, p3);
        return m->GetAlineaPars(p4, p5, p6);
    });
}

int PlaControl::GetDistrofMetDelay(int meteringId, double* mean, double* deviation)
{
    return RouteMetering(meteringId, [&](CtrlMetering* m) { return m->GetDistr(mean, deviation); });
}

int PlaControl::GetTypeControlMet(int meteringId)
{
    return RouteMetering(meteringId, [](CtrlMetering* m) { return m->GetTypeControl(); });
}

int PlaControl::DisableEventsMetering(int meteringId)
{
    return RouteMetering(meteringId, [](CtrlMetering* m) { return m->DisableEvents(); });
}

int PlaControl::EnableEventsMetering(int meteringId)
{
    return RouteMetering(meteringId, [](CtrlMetering* m) { return m->EnableEvents(); });
}

int PlaControl::ChangeStateMetering(int meteringId, int state, double time, double step, int lane)
{
    return RouteMetering(meteringId, [&](CtrlMetering* m) { return m->ChangeState(state, time, step, lane); });
}

int PlaControl::GetStateMetering(int meteringId, int lane)
{
    return RouteMetering(meteringId, [&](CtrlMetering* m) { return m->GetState(lane); });
}

double PlaControl::GetStartingTimeCurrentStateMetering(int meteringId)
{
    return RouteMetering(meteringId, [](CtrlMetering* m) { return m->GetIniTimeofState(); });
}

double PlaControl::GetEndTimeCurrentStateMetering(int meteringId, int lane)
{
    return RouteMetering(meteringId, [&](CtrlMetering* m) { return m->getEndTimeCurrentState(lane); });
}

int PlaControl::ChangeTimeofMetVerde(int meteringId, double t1, double t2, double t3, double t4,
    double maxGreen, double green, double minGreen, double cycle, double offset, double yellow)
{
    return RouteMetering(meteringId, [&](CtrlMetering* m) {
        return m->SetTime(t1, t2, t3, t4, maxGreen, green, minGreen, cycle, offset, yellow);
    });
}

int PlaControl::ChangeFlowofMetFlow(
    int meteringId, double time, double step, double maxFlow, double flow, double minFlow)
{
    return RouteMetering(
        meteringId, [&](CtrlMetering* m) { return m->SetFlow(time, step, maxFlow, flow, minFlow, true); });
}

int PlaControl::ChangeParsofMetFlowAlinea(
    int meteringId, double a, double b, double c, double d, double e, double f, double g, double h)
{
    return RouteMetering(meteringId, [&](CtrlMetering* m) {
        const int pars = m->SetAlineaPars(a, b, f, g, h, true);
        if (pars == -2019)
            return pars; // a refused interval leaves the flows alone too
        return m->SetFlow(a, b, c, d, e, true);
    });
}

int PlaControl::ChangeDistrofMetDelay(int meteringId, double mean, double deviation, int vehicleType)
{
    return RouteMetering(meteringId, [&](CtrlMetering* m) { return m->SetDistr(mean, deviation, vehicleType); });
}

int PlaControl::GetNumberSem(int arcId, int lane) const
{
    const ControlEntitat* entity = GetControlEntiBridge(ControlEntitat::Key(arcId, lane));
    return entity ? entity->GetNbSemafors() : 0;
}

double PlaControl::GetPositionSem(int arcId, int lane, int k) const
{
    const ControlEntitat* entity = GetControlEntiBridge(ControlEntitat::Key(arcId, lane));
    const Semafor* head = entity ? entity->GetSemafor(k) : nullptr;
    return head ? head->GetDistanceofEntity(arcId, lane) : -1.0;
}

int PlaControl::GetStateSem(int arcId, int lane, int k) const
{
    const ControlEntitat* entity = GetControlEntiBridge(ControlEntitat::Key(arcId, lane));
    const Semafor* head = entity ? entity->GetSemafor(k) : nullptr;
    return head ? head->GetState() : 0;
}

int PlaControl::GetIdSignalGroupofSem(int arcId, int lane, int k) const
{
    const ControlEntitat* entity = GetControlEntiBridge(ControlEntitat::Key(arcId, lane));
    const Semafor* head = entity ? entity->GetSemafor(k) : nullptr;
    const CtrlSignalGroup* group = head ? head->GetSignalGroup() : nullptr;
    return group ? group->GetId() : -1;
}

int PlaControl::GetParametersSem(
    int arcId, int lane, int k, double* position, int* state, int* signalGroup) const
{
    const ControlEntitat* entity = GetControlEntiBridge(ControlEntitat::Key(arcId, lane));
    const Semafor* head = entity ? entity->GetSemafor(k) : nullptr;
    if (!head)
        return -1;
    const double at = head->GetDistanceofEntity(arcId, lane);
    if (position)
        *position = at;
    if (state)
        *state = head->GetState();
    // Only signal group heads (position -1.0) say their group; a metering head's output is left alone.
    if (at == -1.0 && signalGroup) {
        const CtrlSignalGroup* group = head->GetSignalGroup();
        *signalGroup = group ? group->GetId() : -1;
    }
    return 0;
}

int OrderControlPlanbyTime(const void* a, const void* b)
{
    // Entries of the plan set's list, which holds its plans as base objects.
    const auto* left = static_cast<const PlaControl*>(*static_cast<RAZeziObject* const*>(a));
    const auto* right = static_cast<const PlaControl*>(*static_cast<RAZeziObject* const*>(b));
    if (left->GetIniTime() < right->GetIniTime())
        return -1;
    return left->GetIniTime() > right->GetIniTime() ? 1 : 0;
}
