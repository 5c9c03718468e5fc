#include "simlibs/signalplans/junctions/ActuatedControlNode.h"

#include "simlibs/basecontainers/GITList.h"
#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/heads/Semafor.h"
#include "simlibs/signalplans/input/CtrlInput.h"
#include "simlibs/signalplans/junctions/BusPreemptionNode.h"
#include "simlibs/signalplans/junctions/ControlCoordinatedRing.h"
#include "simlibs/signalplans/plans/CtrlActuatedPhase.h"

#include <algorithm>

ActuatedControlNode::ActuatedControlNode(CtrlNode* junction, PlaControl* owner)
    : ControlNode(junction, owner)
{
}

ActuatedControlNode::~ActuatedControlNode()
{
    for (ControlActuatedRing* ring : rings)
        delete ring;
}

// --- set-up

GITList* ActuatedControlNode::SetControl(const CtrlJunctionInput* junction)
{
    GITList* entities = ControlNode::SetControl(junction);
    if (!junction || junction->phases.isEmpty())
        return entities;
    try {
        nbBarriers = static_cast<unsigned char>(std::min(std::max(junction->nbBarriers, 1), 255));
        const int ringCount = junction->nbRings();
        // A phase's ring from 1 and its position from 0; damaged values fall back to the first.
        auto ringOf = [](const CtrlPhaseInput& phase) { return std::max(phase.ring, 1) - 1; };
        auto positionOf = [](const CtrlPhaseInput& phase) { return std::max(phase.indexInRing, 0); };

        coordinated = false;
        std::vector<int> coordinatedPositions(static_cast<size_t>(ringCount), 0);
        for (const CtrlPhaseInput& phase : junction->phases) {
            if (phase.recall == 3) {
                coordinated = true;
                coordinatedPositions[static_cast<size_t>(ringOf(phase))] = positionOf(phase);
            }
        }
        for (ControlActuatedRing* ring : rings)
            delete ring;
        rings.clear();
        for (int r = 1; r <= ringCount; ++r) {
            if (coordinated)
                rings.push_back(CtrlNew<ControlCoordinatedRing>(r));
            else
                rings.push_back(CtrlNew<ControlActuatedRing>(r));
        }

        std::vector<std::vector<int>> defaults(
            static_cast<size_t>(ringCount), std::vector<int>(static_cast<size_t>(nbBarriers), 0));
        locators.clear();
        for (const CtrlPhaseInput& phase : junction->phases) {
            locators.emplace_back(ringOf(phase), positionOf(phase));
            const int barrier = phase.barrier - 1;
            if (phase.isDefault && barrier >= 0 && barrier < nbBarriers)
                defaults[static_cast<size_t>(ringOf(phase))][static_cast<size_t>(barrier)] = positionOf(phase);
        }

        for (CtrlPhaseInput phase : junction->phases) {
            phase.junctionYellowTime = junction->yellowTime;
            phase.nodeFound = junction->nodeFound;
            ControlActuatedRing* ring = rings[static_cast<size_t>(ringOf(phase))];
            CtrlPhase* built = nullptr;
            if (phase.interphase)
                built = CtrlNew<CtrlPhase>(phase, ring, phase.barrier);
            else
                built = CtrlNew<CtrlActuatedPhase>(phase, ring, phase.barrier, phase.isDefault);
            ring->AddPhase(built, positionOf(phase));
            built->SetControl(phase, GetNumberSems());
        }

        for (size_t r = 0; r < rings.size(); ++r) {
            rings[r]->SetControl(GetNumberSems(), this);
            if (nbBarriers > 1)
                rings[r]->SetDefaultPhasesInBarriers(defaults[r]);
        }
        // A head that no phase shows is served by the first ring.
        for (int k = 0; k < GetNumberSems(); ++k) {
            const bool considered = std::any_of(
                rings.begin(), rings.end(), [k](const ControlActuatedRing* ring) { return ring->IsSemaforConsidered(k); });
            if (!considered)
                rings.front()->SetSemaforConsidered(k, true);
        }
        if (coordinated) {
            for (size_t r = 0; r < rings.size(); ++r)
                rings[r]->SetCoordination(coordinatedPositions[r]);
        }
        restInRed = junction->restInRed;
        singleEntry = junction->singleEntry;
    } catch (...) {
        if (entities) {
            entities->DeepClear();
            delete entities;
        }
        throw;
    }
    return entities;
}

// --- start and step

void ActuatedControlNode::Init(double time, double timeOfDay, double warmUp, double step)
{
    if (controlType > 0) {
        const double startOffset = coordinated ? GetPlanOffset() + GetOffset() : 0;
        for (ControlActuatedRing* ring : rings)
            ring->Init(startOffset, time, timeOfDay, warmUp, step);
        const CtrlPhase* first = rings.empty() ? nullptr : rings.front()->GetCurrentPhase();
        idCurrentBarrier = static_cast<short>(first ? first->GetIdBarrier() : 1);
        has2BeConsideredFutureState = false;
        // A fresh start: nothing is carried over from an earlier run of the junction.
        statusSemafors.assign(static_cast<size_t>(GetNumberSems()), 0);
        futurStatusSemafors.assign(static_cast<size_t>(GetNumberSems()), 0);
        InitStatusSemafors();
    }
    if (busPreemptionNode)
        busPreemptionNode->ResetDetection();
}

void ActuatedControlNode::GetStatusSemaforsFromAllRings(std::vector<unsigned char>& states) const
{
    for (const ControlActuatedRing* ring : rings) {
        const CtrlPhase* phase = ring->GetCurrentPhase();
        if (!phase)
            continue;
        for (size_t k = 0; k < states.size(); ++k) {
            const int status = phase->GetEstadSem(static_cast<int>(k));
            if (Semafor::IsGreenState(status))
                states[k] = static_cast<unsigned char>(status);
        }
    }
}

void ActuatedControlNode::InitStatusSemafors()
{
    GetStatusSemaforsFromAllRings(statusSemafors);
    for (size_t k = 0; k < heads.size() && k < statusSemafors.size(); ++k) {
        Semafor* head = heads[k];
        head->SetState(statusSemafors[k]);
        if (!Semafor::IsGreenState(statusSemafors[k]))
            head->StopAtOnce();
    }
}

void ActuatedControlNode::Manage(double time, double, double, double step)
{
    // Driven from outside, or never started: nothing here changes a head.
    if (!IsEventsEnabled() || controlType <= 0)
        return;
    if (IsBusPreemptionEnabled()) {
        busPreemptionNode->Detection(time, step, this);
        for (ControlActuatedRing* ring : rings)
            ring->SetInhibitActuations(busPreemptionNode->HiHaInhibitActuations());
        if (busPreemptionNode->HihaNewPriorityRequest(time)) {
            for (size_t r = 0; r < rings.size(); ++r)
                rings[r]->StarPriorityRequest(time,
                    busPreemptionNode->GetIndexDWellPhaseofPriorityRequest(static_cast<int>(r)),
                    busPreemptionNode->GetMinDwellGreenTimeofPriorityRequest(),
                    busPreemptionNode->GetMaxDwellGreenTimeofPriorityRequest(),
                    busPreemptionNode->GetTypeofPriorityRequest());
        } else if (busPreemptionNode->IsFinishPriorityRequest(time)) {
            for (ControlActuatedRing* ring : rings)
                ring->FinishPriorityRequest(time);
        }
    }

    bool actuationAnywhere = false;
    for (ControlActuatedRing* ring : rings) {
        bool crossCall = false;
        ring->EvaluateActuations(time, step, crossCall, nbBarriers);
        actuationAnywhere = actuationAnywhere || crossCall;
    }
    std::vector<RingStatus> status(rings.size());
    for (size_t r = 0; r < rings.size(); ++r) {
        RingStatus& s = status[r];
        rings[r]->GetStatus(time, step, actuationAnywhere, s.current, idCurrentBarrier, s.finished, s.excess,
            s.next, s.nextBarrier);
    }
    bool interphaseFirst = false;
    if (nbBarriers > 1)
        CrossBarriers(status, interphaseFirst);
    CalculateNewFutureState(status);

    ResetEstatSem();
    for (size_t r = 0; r < rings.size(); ++r) {
        const RingStatus& s = status[r];
        int target = s.next;
        // A ring leaving an actuated phase passes through the phase's own interphase.
        const CtrlActuatedPhase* current = CtrlActuatedPhase::From(rings[r]->GetCurrentPhase());
        if ((s.next != s.current || interphaseFirst) && current && current->GetNextInterPhase() >= 0)
            target = current->GetNextInterPhase();
        rings[r]->SetNewStatus(time, step, target, s.excess);
        rings[r]->GetStatusSem(statusSemafors);
    }
    if (has2BeConsideredFutureState) {
        ApplyFuturStatusSemafors(statusSemafors, futurStatusSemafors);
        for (size_t r = 0; r < rings.size(); ++r) {
            if (status[r].next >= 0 && status[r].next != status[r].current)
                rings[r]->SetIndexForcedPhase(status[r].next);
        }
    }
    SetStatusSemafors(statusSemafors, time, step);

    if (IsBusPreemptionEnabled()
        && std::all_of(rings.begin(), rings.end(), [](const ControlActuatedRing* ring) { return ring->IsDwellPhaseMaxOut(); })) {
        busPreemptionNode->FinishPriorityRequestbyMaxOUT(time);
        for (ControlActuatedRing* ring : rings)
            ring->FinishPriorityRequest(time);
    }
}

void ActuatedControlNode::CrossBarriers(std::vector<RingStatus>& status, bool& interphaseFirst)
{
    int chosen = -1;
    bool everyRingCrosses = !rings.empty();
    for (size_t r = 0; r < rings.size(); ++r) {
        RingStatus& s = status[r];
        s.crossBarrier
            = rings[r]->NeedCrossBarrier(s.current, idCurrentBarrier, s.finished, s.next, s.nextBarrier);
        if (!s.crossBarrier)
            everyRingCrosses = false;
        else
            chosen = chosen == -1 ? s.nextBarrier : GetNextBarrier(idCurrentBarrier, chosen, s.nextBarrier);
    }
    // A ring waits at the barrier: it keeps a phase that holds, else it shows no phase.
    auto wait = [&](size_t r) {
        RingStatus& s = status[r];
        const CtrlPhase* phase = rings[r]->GetPhase(s.current);
        s.next = s.current >= 0 && phase && phase->GetHold() ? s.current : -1;
    };
    if (!everyRingCrosses) {
        for (size_t r = 0; r < rings.size(); ++r) {
            if (status[r].crossBarrier)
                wait(r);
        }
        return;
    }
    if (chosen >= 1) {
        for (size_t r = 0; r < rings.size(); ++r) {
            if (status[r].nextBarrier != chosen)
                status[r].next = singleEntry ? -1 : rings[r]->GetIndexDefaultPhaseofBarrier(chosen - 1);
        }
    }
    // The rings enter the barrier together, with the smallest overrun.
    double common = -1;
    for (const RingStatus& s : status) {
        if (s.excess >= 0 && (common < 0 || s.excess < common))
            common = s.excess;
    }
    for (RingStatus& s : status)
        s.excess = common >= 0 ? common : 0;
    for (size_t r = 0; r < rings.size(); ++r) {
        const CtrlActuatedPhase* current = CtrlActuatedPhase::From(rings[r]->GetCurrentPhase());
        if (current && current->GetNextInterPhase() >= 0) {
            status[r].crossBarrier = false;
            interphaseFirst = true;
        }
    }
    if (interphaseFirst) {
        for (size_t r = 0; r < rings.size(); ++r) {
            if (status[r].crossBarrier)
                wait(r);
        }
    } else if (chosen >= 1) {
        idCurrentBarrier = static_cast<short>(chosen);
    }
}

void ActuatedControlNode::CalculateNewFutureState(const std::vector<RingStatus>& status)
{
    const bool change = std::any_of(
        status.begin(), status.end(), [](const RingStatus& s) { return s.next != s.current; });
    if (change) {
        std::fill(futurStatusSemafors.begin(), futurStatusSemafors.end(), 0);
        has2BeConsideredFutureState = false;
        for (size_t r = 0; r < rings.size(); ++r) {
            const CtrlPhase* phase = status[r].next >= 0 ? rings[r]->GetPhase(status[r].next) : nullptr;
            if (!phase)
                continue;
            for (size_t k = 0; k < futurStatusSemafors.size(); ++k) {
                const int v = phase->GetEstadSem(static_cast<int>(k));
                if (Semafor::IsGreenState(v)) {
                    futurStatusSemafors[k] = static_cast<unsigned char>(v);
                    has2BeConsideredFutureState = true;
                }
            }
        }
    }
    if (!has2BeConsideredFutureState)
        return;
    // Only a head green in the previous step carries its green on.
    for (size_t k = 0; k < futurStatusSemafors.size() && k < statusSemafors.size(); ++k) {
        if (Semafor::IsGreenState(futurStatusSemafors[k]) && Semafor::IsGreenState(statusSemafors[k]))
            futurStatusSemafors[k] = statusSemafors[k];
        else
            futurStatusSemafors[k] = 0;
    }
}

void ActuatedControlNode::ApplyFuturStatusSemafors(
    std::vector<unsigned char>& states, const std::vector<unsigned char>& future) const
{
    for (size_t k = 0; k < states.size() && k < future.size(); ++k) {
        if (Semafor::IsGreenState(future[k]))
            states[k] = future[k];
    }
}

void ActuatedControlNode::ResetEstatSem()
{
    std::fill(statusSemafors.begin(), statusSemafors.end(), 0);
}

void ActuatedControlNode::SetStatusSemafors(const std::vector<unsigned char>& states, double time, double)
{
    for (ControlActuatedRing* ring : rings) {
        const CtrlPhase* phase = ring->GetCurrentPhase();
        const double yellow = phase ? phase->GetYellowTimeDuration() : yellowTime;
        for (int k = 0; k < GetNumberSems() && k < static_cast<int>(states.size()); ++k) {
            // The red that ends an actuated junction's yellow reaches the simulator flagged.
            if (ring->IsSemaforConsidered(k))
                ring->TransitionHead(heads[static_cast<size_t>(k)], states[static_cast<size_t>(k)], time, yellow, 1);
        }
    }
}

void ActuatedControlNode::Reset()
{
    ControlNode::Reset();
    for (ControlActuatedRing* ring : rings)
        ring->Reset();
}

// --- outside operations and queries

int ActuatedControlNode::GetCurrentPhase()
{
    if (controlType <= 0)
        return UncontrolledOrFixed();
    int code = 0;
    for (const ControlActuatedRing* ring : rings) {
        const CtrlPhase* phase = ring->GetCurrentPhase();
        code = code * 10 + (phase ? phase->GetOrderPhase() : 0);
    }
    return code;
}

int ActuatedControlNode::DisableEvents()
{
    if (controlType < 2)
        return UncontrolledOrFixed();
    for (ControlActuatedRing* ring : rings)
        ring->RemoveControlEventCurrentPhase();
    return ControlNode::DisableEvents();
}

int ActuatedControlNode::ChangeRefused(int phase, bool phaseFirst) const
{
    if (phaseFirst && !ValidPhase(phase))
        return UnknownPhase(phase);
    if (controlType < 2)
        return UncontrolledOrFixed();
    return ValidPhase(phase) ? 0 : UnknownPhase(phase);
}

int ActuatedControlNode::ChangeDirectPhase(int phase, double time, double second)
{
    if (const int refused = ChangeRefused(phase, false))
        return refused;
    rings[static_cast<size_t>(GetIndexRing(phase))]->ChangeDirectPhase(GetPositionInRing(phase), time, second);
    return 0;
}

int ActuatedControlNode::ChangeDirectPhaseWithInterphaseTransition(int phase, double time, double second)
{
    if (const int refused = ChangeRefused(phase, false))
        return refused;
    rings[static_cast<size_t>(GetIndexRing(phase))]->ChangeDirectPhaseWithInterphaseTransition(
        GetPositionInRing(phase), time, second);
    return 0;
}

int ActuatedControlNode::ChangeTimingPhase(int phase, double duration, double shift)
{
    if (const int refused = ChangeRefused(phase, true))
        return refused;
    rings[static_cast<size_t>(GetIndexRing(phase))]->ChangeTimingPhase(GetPositionInRing(phase), duration, shift);
    return 0;
}

int ActuatedControlNode::GetIndexRing(int phase) const
{
    return ValidPhase(phase) ? locators[static_cast<size_t>(phase - 1)].GetIndexRing() : -1;
}

int ActuatedControlNode::GetPositionInRing(int phase) const
{
    return ValidPhase(phase) ? locators[static_cast<size_t>(phase - 1)].GetPositionInRing() : -1;
}

CtrlPhase* ActuatedControlNode::PhaseObject(int phase) const
{
    if (!ValidPhase(phase))
        return nullptr;
    const ControlActuatedRing* ring = GetActuatedRing(GetIndexRing(phase));
    return ring ? ring->GetPhase(GetPositionInRing(phase)) : nullptr;
}

CtrlPhase* ActuatedControlNode::CheckedPhase(int phase) const
{
    CtrlPhase* found = PhaseObject(phase);
    if (!found)
        UnknownPhase(phase);
    return found;
}

CtrlPhase* ActuatedControlNode::GetPhase(int phase)
{
    return PhaseObject(phase);
}

CtrlActuatedPhase* ActuatedControlNode::GetActuatedPhase(int phase)
{
    CtrlPhase* found = CheckedPhase(phase);
    return found && !found->IsAnInterPhase() ? CtrlActuatedPhase::From(found) : nullptr;
}

int ActuatedControlNode::GetDurationsofPhase(int phase, double* minimum, double* duration, double* maximum)
{
    const CtrlPhase* found = CheckedPhase(phase);
    return found ? found->GetDuration(minimum, duration, maximum) : -2005;
}

int ActuatedControlNode::GetYellowTimeofPhase(int phase, double* yellow)
{
    const CtrlPhase* found = CheckedPhase(phase);
    if (!found)
        return -2005;
    if (yellow)
        *yellow = found->GetYellowTimeDuration();
    return 0;
}

int ActuatedControlNode::GetNbSignalGroupsPhase(int phase)
{
    const CtrlPhase* found = CheckedPhase(phase);
    return found ? found->GetNbSignalGroups() : -2005;
}

int ActuatedControlNode::GetSignalGroup(int phase, int index)
{
    const CtrlPhase* found = CheckedPhase(phase);
    return found ? found->GetSignalGroupId(index) : -2005;
}

const unsigned short* ActuatedControlNode::GetSignalGroups(int phase)
{
    const CtrlPhase* found = CheckedPhase(phase);
    return found ? found->GetSignalGroups() : nullptr;
}

ControlActuatedRing* ActuatedControlNode::GetActuatedRing(int index) const
{
    return index >= 0 && index < GetNbRings() ? rings[static_cast<size_t>(index)] : nullptr;
}

ControlRing* ActuatedControlNode::GetRing(int index)
{
    return GetActuatedRing(index);
}

int ActuatedControlNode::NextBarrier(int barrier) const
{
    return barrier + 1 > nbBarriers ? 1 : barrier + 1;
}

int ActuatedControlNode::GetNextBarrier(int current, int a, int b) const
{
    if (a == -1)
        return b;
    if (b == -1)
        return a;
    int barrier = current;
    for (int walked = 0; walked <= nbBarriers; ++walked) {
        barrier = NextBarrier(barrier);
        if (barrier == current)
            return current;
        if (barrier == a)
            return a;
        if (barrier == b)
            return b;
    }
    return a;
}

void ActuatedControlNode::PrintOutStatus(double time)
{
    giprint("Junction %d : Time %.2f \n", GetIdNode(), time);
    for (ControlActuatedRing* ring : rings)
        ring->PrintOutStatus(time);
}
