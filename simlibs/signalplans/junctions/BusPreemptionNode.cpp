#include "simlibs/signalplans/junctions/BusPreemptionNode.h"

#include "simlibs/signalplans/input/CtrlInput.h"
#include "simlibs/signalplans/junctions/ControlNode.h"
#include "simlibs/signalplans/junctions/ControlRing.h"

#include <algorithm>

BusPreemptionNode::~BusPreemptionNode() = default;

void BusPreemptionNode::SetControl(
    const CtrlJunctionInput& junction, const QVector<CtrlBusPreemptionInput>& definitions)
{
    busPreemptions.assign(static_cast<size_t>(definitions.size()), BusPreemption());
    for (int i = 0; i < definitions.size(); ++i)
        busPreemptions[static_cast<size_t>(i)].SetControl(junction, definitions[i]);
}

void BusPreemptionNode::ResetDetection()
{
    endReservedTime = 0;
    currentPriorityServed = previousPriorityServed = -1;
    for (BusPreemption& preemption : busPreemptions)
        preemption.ResetDetection();
}

const BusPreemption* BusPreemptionNode::Served() const
{
    if (currentPriorityServed < 0 || currentPriorityServed >= GetNbBusPreemption())
        return nullptr;
    return &busPreemptions[static_cast<size_t>(currentPriorityServed)];
}

void BusPreemptionNode::Detection(double time, double step, ControlNode* node)
{
    inhibitActuations = false;
    previousPriorityServed = currentPriorityServed;
    currentPriorityServed = -1;
    for (BusPreemption& preemption : busPreemptions)
        preemption.Detection(time, step);
    const BusPreemption* previous = previousPriorityServed >= 0 && previousPriorityServed < GetNbBusPreemption()
        ? &busPreemptions[static_cast<size_t>(previousPriorityServed)]
        : nullptr;
    if (previous && previous->IsDelayOut(time)) {
        currentPriorityServed = previousPriorityServed; // its buses are still on their way
    } else {
        if (previous)
            endReservedTime = time + previous->GetReserveTime();
        FindFirstPriorityRequest(time, node);
    }
    UpdateInhibitActautions(time);
}

void BusPreemptionNode::FindFirstPriorityRequest(double time, ControlNode* node)
{
    currentPriorityServed = -1;
    if (time < endReservedTime)
        return; // nothing is served during the reserve period
    int best = 999999999;
    for (int i = 0; i < GetNbBusPreemption(); ++i) {
        const BusPreemption& preemption = busPreemptions[static_cast<size_t>(i)];
        if (!preemption.IsDelayOut(time) || time < preemption.GetFirstRequest())
            continue;
        // The request whose dwell phases the rings reach in the fewest phase steps.
        int d = 9999999;
        const int rings = node ? node->GetNbRings() : 0;
        for (int r = 0; r < rings; ++r) {
            const ControlRing* ring = node->GetRing(r);
            if (!ring)
                continue;
            const int p = ring->GetIndexCurrentPhase();
            const int w = preemption.GetIndexDWellPhase(r);
            d = std::min(d, w >= p ? w - p : w - p + ring->GetNbPhases());
        }
        if (d < best) {
            best = d;
            currentPriorityServed = i;
        }
    }
}

void BusPreemptionNode::UpdateInhibitActautions(double time)
{
    if (time < endReservedTime || currentPriorityServed >= 0)
        return;
    for (const BusPreemption& preemption : busPreemptions) {
        if (preemption.HasRequest() && time - preemption.GetFirstRequest() < preemption.GetInhibitTime()) {
            inhibitActuations = true;
            return;
        }
    }
}

bool BusPreemptionNode::HihaNewPriorityRequest(double) const
{
    return currentPriorityServed >= 0 && currentPriorityServed != previousPriorityServed;
}

bool BusPreemptionNode::IsFinishPriorityRequest(double) const
{
    return currentPriorityServed < 0 && previousPriorityServed >= 0;
}

int BusPreemptionNode::GetIndexDWellPhaseofPriorityRequest(int ring) const
{
    const BusPreemption* served = Served();
    return served ? served->GetIndexDWellPhase(ring) : -1;
}

double BusPreemptionNode::GetMinDwellGreenTimeofPriorityRequest() const
{
    const BusPreemption* served = Served();
    return served ? served->GetMinDwellGreenTime() : 0;
}

double BusPreemptionNode::GetMaxDwellGreenTimeofPriorityRequest() const
{
    const BusPreemption* served = Served();
    return served ? served->GetMaxDwellGreenTime() : 0;
}

int BusPreemptionNode::GetTypeofPriorityRequest() const
{
    const BusPreemption* served = Served();
    return served ? served->GetType() : -1;
}

void BusPreemptionNode::FinishPriorityRequest(double time, bool previous)
{
    const int index = previous ? previousPriorityServed : currentPriorityServed;
    if (index >= 0 && index < GetNbBusPreemption())
        endReservedTime = time + busPreemptions[static_cast<size_t>(index)].GetReserveTime();
}

void BusPreemptionNode::FinishPriorityRequestbyMaxOUT(double time)
{
    if (currentPriorityServed < 0 || currentPriorityServed >= GetNbBusPreemption())
        return;
    BusPreemption& served = busPreemptions[static_cast<size_t>(currentPriorityServed)];
    endReservedTime = time + served.GetReserveTime();
    served.ResetFirstRequest();
}

double BusPreemptionNode::GetTime2EndReservedTime(double time) const
{
    return std::max(0.0, endReservedTime - time);
}

void BusPreemptionNode::GetIndexAllPriorityRequest(std::vector<int>& out, double time) const
{
    out.clear();
    if (time < endReservedTime)
        return;
    for (int i = 0; i < GetNbBusPreemption(); ++i) {
        if (busPreemptions[static_cast<size_t>(i)].HasRequest())
            out.push_back(i);
    }
}

void BusPreemptionNode::Copy(const BusPreemptionNode& source, int rings)
{
    const size_t count = std::min(busPreemptions.size(), source.busPreemptions.size());
    for (size_t i = 0; i < count; ++i)
        busPreemptions[i].Copy(source.busPreemptions[i], rings);
    currentPriorityServed = source.currentPriorityServed;
    endReservedTime = source.endReservedTime;
    previousPriorityServed = source.previousPriorityServed;
    inhibitActuations = source.inhibitActuations;
}
