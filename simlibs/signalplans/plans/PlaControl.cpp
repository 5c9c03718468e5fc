#include "simlibs/signalplans/plans/PlaControl.h"

#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/heads/ControlEntitat.h"
#include "simlibs/signalplans/heads/Semafor.h"
#include "simlibs/signalplans/junctions/ControlNode.h"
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

ControlNode* PlaControl::GetActuatedJunction(int junctionId)
{
    return Route(junctionId, nullptr, [](ControlNode* c) { return c->IsActuated() ? c : nullptr; });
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
