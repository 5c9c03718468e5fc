#include "simlibs/signalplans/junctions/ControlNode.h"

#include "simlibs/basecontainers/GITList.h"
#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/heads/ControlEntitat.h"
#include "simlibs/signalplans/heads/CtrlReaccio.h"
#include "simlibs/signalplans/heads/Semafor.h"
#include "simlibs/signalplans/input/CtrlInput.h"
#include "simlibs/signalplans/junctions/BusPreemptionNode.h"
#include "simlibs/signalplans/network/CtrlNode.h"

#include <cmath>
#include <memory>

ControlNode::ControlNode(CtrlNode* junction, PlaControl* owner)
    : plan(owner)
    , node(junction)
    , controlType(0)
    , offset(0)
    , yellowTime(0)
    , redPercentage(0.5)
    , planOffset(0)
    , eventsEnabled(true)
    , busPreemptionNode(nullptr)
    , busPreemptionEnabled(true)
    , continuesFromLastInterval(false)
{
}

ControlNode::~ControlNode()
{
    for (Semafor* head : heads)
        delete head;
    delete busPreemptionNode;
}

int ControlNode::GetIdNode() const
{
    return node ? node->GetIdentNode() : 0;
}

int ControlNode::GetNbSignalGroups() const
{
    return node ? node->GetNbSignalsGroup() : 0;
}

void ControlNode::SetPlanOffset(double value)
{
    planOffset = std::trunc(value);
}

int ControlNode::UncontrolledOrFixed() const
{
    return CtrlWarning(-2010, QString::fromLatin1(CtrlMessages::uncontrolledOrFixed).arg(GetIdNode()));
}

int ControlNode::UnknownSignalGroup(int signalGroup) const
{
    return CtrlWarning(
        -2002, QString::fromLatin1(CtrlMessages::unknownSignalGroup).arg(signalGroup).arg(GetIdNode()));
}

int ControlNode::UnknownPhase(int phase) const
{
    return CtrlWarning(-2005, QString::fromLatin1(CtrlMessages::unknownPhase).arg(phase).arg(GetIdNode()));
}

GITList* ControlNode::SetControl(const CtrlJunctionInput* junction)
{
    if (!junction) {
        controlType = 0;
        offset = 0;
        yellowTime = 0;
        redPercentage = 0.5;
        return nullptr;
    }
    controlType = junction->type - 1;
    offset = junction->offset;
    yellowTime = junction->yellowTime;
    redPercentage = junction->redPercentageInYellowTime / 100.0;
    if (junction->phases.isEmpty()) {
        controlType = 0;
        return nullptr;
    }
    double cycle = 0;
    for (const CtrlPhaseInput& phase : junction->phases)
        cycle += phase.duration;
    if (!(cycle > 0)) {
        controlType = 0;
        if (CInterface* ci = CInterface::getCInterface())
            ci->appendError(-2018, QString::fromLatin1(CtrlMessages::zeroCycleJunction).arg(GetIdNode()));
        return nullptr;
    }
    if (GetNbSignalGroups() == 0) {
        controlType = 0;
        return nullptr;
    }
    for (Semafor* head : heads)
        delete head;
    heads.clear();
    for (int i = 0; i < GetNbSignalGroups(); ++i) {
        CtrlSignalGroup* group = node->GetSignalGroup(i);
        heads.push_back(CtrlNew<SemaforSignalGroup>(node, group->GetNbEntities(), group));
    }
    std::unique_ptr<GITList> entities(CtrlNew<GITList>());
    try {
        if (controlType != 0) {
            eventsEnabled = true;
            for (Semafor* head : heads) {
                for (int j = 0; j < head->GetNbEntities(); ++j) {
                    auto* entity = CtrlNew<ControlEntitat>(head->GetIdArc(j), head->GetIdEntity(j));
                    entity->AddNewSem(head);
                    entities->Add(entity);
                }
            }
        }
        if (!junction->busPreemptions.isEmpty()) {
            delete busPreemptionNode;
            busPreemptionNode = nullptr;
            busPreemptionNode = CtrlNew<BusPreemptionNode>();
            busPreemptionNode->SetControl(*junction, junction->busPreemptions);
            busPreemptionEnabled = true;
        }
    } catch (...) {
        entities->DeepClear();
        throw;
    }
    return entities.release();
}

void ControlNode::Reset()
{
    for (Semafor* head : heads)
        head->Reset();
}

bool ControlNode::IsEventsEnabled() const
{
    return eventsEnabled;
}

int ControlNode::DisableEvents()
{
    eventsEnabled = false;
    return 0;
}

int ControlNode::EnableEvents()
{
    if (controlType < 2)
        return -2010;
    eventsEnabled = true;
    return 0;
}

bool ControlNode::IsBusPreemptionEnabled() const
{
    return busPreemptionEnabled && busPreemptionNode;
}

int ControlNode::DisableBusPreemption()
{
    busPreemptionEnabled = false;
    return 0;
}

int ControlNode::EnableBusPreemption()
{
    if (controlType < 2)
        return -2010;
    busPreemptionEnabled = true;
    return 0;
}

int ControlNode::ChangeSignalGroupState(int signalGroup, int state, double time, double, double holdYellow)
{
    if (controlType < 2)
        return UncontrolledOrFixed();
    if (IsEventsEnabled())
        return CtrlWarning(-2004, QString::fromLatin1(CtrlMessages::eventsEnabled).arg(GetIdNode()));
    if (!ValidSignalGroup(signalGroup))
        return UnknownSignalGroup(signalGroup);
    if (state < 0 || state > 5)
        return CtrlWarning(-2003, QString::fromLatin1(CtrlMessages::junctionStateRange));
    Semafor* head = heads[static_cast<size_t>(signalGroup - 1)];
    const int current = head->GetState();
    if (state == current)
        return 0;
    head->SetState(state);
    // Traffic treats a yellow as red after this share of it; a held yellow keeps it flowing.
    const double y = holdYellow > 0 ? 100000.0 : (1 - redPercentage) * yellowTime;
    const bool wasGreen = Semafor::IsGreenState(current);
    const bool wasRed = Semafor::IsRedState(current);
    if (Semafor::IsGreenState(state)) {
        if (!wasGreen)
            ProgramReaccio(head, 1, 0, time, 0);
    } else if (Semafor::IsRedState(state)) {
        if (wasGreen)
            ProgramReaccio(head, 0, 1, time, 0);
        else if (!wasRed)
            ProgramReaccio(head, 0, 0, time, 0);
    } else {
        if (wasGreen)
            ProgramReaccio(head, 0, 1, time + y, 0);
        else if (wasRed)
            ProgramReaccio(head, 0, 0, time + y, 0);
    }
    return 0;
}

int ControlNode::GetStateofSignalGroup(int signalGroup) const
{
    if (controlType < 1)
        return UncontrolledOrFixed();
    if (!ValidSignalGroup(signalGroup))
        return UnknownSignalGroup(signalGroup);
    return heads[static_cast<size_t>(signalGroup - 1)]->GetState();
}

int ControlNode::GetTypeControl() const
{
    return controlType;
}

bool ControlNode::ControledbyEvents() const
{
    return eventsEnabled;
}

BusPreemptionNode* ControlNode::GetBusPreemptionNode() const
{
    return busPreemptionNode;
}

void ControlNode::Copy(ControlNode* source)
{
    if (!source)
        return;
    offset = source->offset;
    yellowTime = source->yellowTime;
    redPercentage = source->redPercentage;
    planOffset = source->planOffset;
    eventsEnabled = source->eventsEnabled;
    for (size_t i = 0; i < source->heads.size() && i < heads.size(); ++i)
        heads[i]->Copy(*source->heads[i]);
    if (source->busPreemptionNode) {
        if (busPreemptionNode)
            busPreemptionNode->Copy(*source->busPreemptionNode, GetNbRings());
    } else {
        delete busPreemptionNode;
        busPreemptionNode = nullptr;
    }
    busPreemptionEnabled = source->busPreemptionEnabled;
}
