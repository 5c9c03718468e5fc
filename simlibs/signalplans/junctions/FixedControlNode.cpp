#include "simlibs/signalplans/junctions/FixedControlNode.h"

#include "simlibs/basecontainers/GITList.h"
#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/input/CtrlInput.h"
#include "simlibs/signalplans/junctions/BusPreemptionNode.h"
#include "simlibs/signalplans/plans/CtrlPhase.h"

FixedControlNode::FixedControlNode(CtrlNode* junction, PlaControl* owner)
    : ControlNode(junction, owner)
    , ring(0)
{
}

FixedControlNode::~FixedControlNode() = default;

GITList* FixedControlNode::SetControl(const CtrlJunctionInput* junction)
{
    GITList* entities = ControlNode::SetControl(junction);
    if (!junction || junction->phases.isEmpty())
        return entities;
    try {
        // The phases are built even for a junction that turned out uncontrolled; it never starts.
        for (int p = 0; p < junction->phases.size(); ++p) {
            CtrlPhaseInput phase = junction->phases[p];
            phase.junctionYellowTime = junction->yellowTime;
            phase.nodeFound = junction->nodeFound;
            auto* built = CtrlNew<CtrlPhase>(phase, &ring, 1);
            ring.AddPhase(built, p);
            built->SetControl(phase, GetNumberSems());
        }
    } catch (...) {
        if (entities) {
            entities->DeepClear();
            delete entities;
        }
        throw;
    }
    ring.SetId(1);
    ring.SetControl(GetNumberSems(), this);
    for (int k = 0; k < GetNumberSems(); ++k)
        ring.SetSemaforConsidered(k, true);
    return entities;
}

void FixedControlNode::Init(double time, double timeOfDay, double warmUp, double step)
{
    if (controlType > 0) {
        if (time != 0 && controlType == 2 && !continuesFromLastInterval)
            ring.InitExternalJunction(time, timeOfDay, warmUp, step);
        else
            ring.Init(offset + planOffset, time, timeOfDay, warmUp, step);
    }
    if (busPreemptionNode)
        busPreemptionNode->ResetDetection();
}

void FixedControlNode::Manage(double time, double, double, double step)
{
    // The fixed cycle advances on phase-end events; a step only hands bus priority to the ring.
    if (!IsBusPreemptionEnabled())
        return;
    if (ring.IsDwellPhaseMaxOut()) {
        busPreemptionNode->FinishPriorityRequestbyMaxOUT(time);
        ring.FinishPriorityRequest(time);
    }
    busPreemptionNode->Detection(time, step, this);
    if (busPreemptionNode->HihaNewPriorityRequest(time)) {
        ring.StarPriorityRequest(time, busPreemptionNode->GetIndexDWellPhaseofPriorityRequest(0),
            busPreemptionNode->GetMinDwellGreenTimeofPriorityRequest(),
            busPreemptionNode->GetMaxDwellGreenTimeofPriorityRequest(),
            busPreemptionNode->GetTypeofPriorityRequest());
    } else if (busPreemptionNode->IsFinishPriorityRequest(time)) {
        ring.FinishPriorityRequest(time);
    }
}

int FixedControlNode::GetCurrentPhase()
{
    if (controlType > 0) {
        const CtrlPhase* phase = ring.GetCurrentPhase();
        return phase ? phase->GetOrderPhase() : 0;
    }
    return UncontrolledOrFixed();
}

int FixedControlNode::DisableEvents()
{
    if (controlType < 2)
        return UncontrolledOrFixed();
    for (int r = 0; r < GetNbRings(); ++r)
        ring.RemoveControlEventCurrentPhase();
    return ControlNode::DisableEvents();
}

int FixedControlNode::DirectChangeRefused(int phase) const
{
    if (controlType < 2)
        return UncontrolledOrFixed();
    return ValidPhase(phase) ? 0 : UnknownPhase(phase);
}

int FixedControlNode::ChangeDirectPhase(int phase, double time, double second)
{
    if (const int refused = DirectChangeRefused(phase))
        return refused;
    ring.ChangeDirectPhase(phase - 1, time, second);
    return 0;
}

int FixedControlNode::ChangeDirectPhaseWithInterphaseTransition(int phase, double time, double second)
{
    if (const int refused = DirectChangeRefused(phase))
        return refused;
    ring.ChangeDirectPhaseWithInterphaseTransition(phase - 1, time, second);
    return 0;
}

int FixedControlNode::ChangeTimingPhase(int phase, double duration, double shift)
{
    if (!ValidPhase(phase))
        return UnknownPhase(phase);
    if (controlType < 2)
        return UncontrolledOrFixed();
    ring.ChangeTimingPhase(phase - 1, duration, shift);
    return 0;
}

int FixedControlNode::GetNbPhases() const
{
    return ring.GetNbPhases();
}

int FixedControlNode::GetDurationsofPhase(int phase, double* minimum, double* duration, double* maximum)
{
    if (!ValidPhase(phase))
        return UnknownPhase(phase);
    return ring.GetPhase(phase - 1)->GetDuration(minimum, duration, maximum);
}

int FixedControlNode::GetYellowTimeofPhase(int phase, double* yellow)
{
    if (!ValidPhase(phase))
        return UnknownPhase(phase);
    if (yellow)
        *yellow = ring.GetPhase(phase - 1)->GetYellowTimeDuration();
    return 0;
}

CtrlActuatedPhase* FixedControlNode::GetActuatedPhase(int)
{
    return nullptr;
}

CtrlPhase* FixedControlNode::GetPhase(int phase)
{
    return ring.GetPhase(phase - 1);
}

int FixedControlNode::GetNbSignalGroupsPhase(int phase)
{
    if (!ValidPhase(phase))
        return UnknownPhase(phase);
    return ring.GetPhase(phase - 1)->GetNbSignalGroups();
}

int FixedControlNode::GetSignalGroup(int phase, int index)
{
    if (!ValidPhase(phase))
        return UnknownPhase(phase);
    return ring.GetPhase(phase - 1)->GetSignalGroupId(index);
}

const unsigned short* FixedControlNode::GetSignalGroups(int phase)
{
    if (!ValidPhase(phase)) {
        UnknownPhase(phase);
        return nullptr;
    }
    return ring.GetPhase(phase - 1)->GetSignalGroups();
}

bool FixedControlNode::IsActuated() const
{
    return false;
}

int FixedControlNode::GetNbRings() const
{
    return 1;
}

int FixedControlNode::GetNbBarriers() const
{
    return 1;
}

ControlRing* FixedControlNode::GetRing(int index)
{
    return index == 0 ? &ring : nullptr;
}

void FixedControlNode::Copy(ControlNode* source)
{
    ControlNode::Copy(source);
    if (auto* fixed = dynamic_cast<FixedControlNode*>(source))
        ring.Copy(fixed->ring, GetNumberSems());
}
