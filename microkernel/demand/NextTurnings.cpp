#include "microkernel/demand/NextTurnings.h"

#include "microkernel/behaviour/veh.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "simlibs/dynassign/DTARandom.h"

#include <algorithm>

namespace {

int depth(const YXKModel& model)
{
    return model.vehicleManager.GetLookAhead();
}

YXKCnxa* choose(YXKModel& model, const veh* vehicle, YXKSection* previous, YXKSection* section)
{
    if (!section)
        return nullptr;
    const YXKSection* last = section->GetLastInGroup() ? section->GetLastInGroup() : section;
    if (last->IsAnExit())
        return nullptr;
    if (!model.stateDemandName.isEmpty())
        return ChooseNextTurningByTrafficState(model, vehicle, previous, section);
    return nullptr;
}

YXKSection* sectionOfEntity(enti* entity)
{
    if (!entity)
        return nullptr;
    if (entity->kind != enti::eJunction)
        return static_cast<YXKSection*>(entity->section);
    return entity->numPredecessors > 0 ? static_cast<YXKSection*>(entity->predecessors[0]->section) : nullptr;
}

thread_local std::vector<DeferredTurning>* deferredTurnings = nullptr;

DeferredTurning* pendingOf(const veh* vehicle)
{
    if (!deferredTurnings)
        return nullptr;
    for (DeferredTurning& item : *deferredTurnings)
        if (item.vehicle == vehicle)
            return &item;
    return nullptr;
}

/// Entries from `first` on, each leaving the destination of the one before.
void fill(YXKModel& model, veh* vehicle, int first, YXKSection* previous, YXKSection* section)
{
    if (deferredTurnings) {
        for (int i = first; i < depth(model); ++i)
            vehicle->nextTurnings[i] = nullptr;
        // One queued chain per vehicle: a later chain that starts earlier replaces it; one that
        // starts later grows from a queued (still empty) entry and is covered by it.
        if (DeferredTurning* pending = pendingOf(vehicle)) {
            if (first <= pending->first)
                *pending = { vehicle, first, previous, section };
            return;
        }
        deferredTurnings->push_back({ vehicle, first, previous, section });
        return;
    }
    for (int i = first; i < depth(model); ++i) {
        YXKCnxa* next = section ? choose(model, vehicle, previous, section) : nullptr;
        vehicle->nextTurnings[i] = next;
        previous = section;
        section = next ? next->destination : nullptr;
    }
}

} // namespace

void SetDeferredTurnings(std::vector<DeferredTurning>* queue)
{
    deferredTurnings = queue;
}

void DropDeferredTurnings(const veh* vehicle)
{
    if (!deferredTurnings)
        return;
    auto& queue = *deferredTurnings;
    queue.erase(std::remove_if(queue.begin(), queue.end(),
                    [vehicle](const DeferredTurning& item) { return item.vehicle == vehicle; }),
        queue.end());
}

void ApplyDeferredTurnings(YXKModel& model, std::vector<DeferredTurning>& queue)
{
    std::vector<DeferredTurning>* saved = deferredTurnings;
    deferredTurnings = nullptr;
    for (const DeferredTurning& item : queue)
        fill(model, item.vehicle, item.first, item.previous, item.section);
    queue.clear();
    deferredTurnings = saved;
}

int GetCurrentTrafficStateIndex(const YXKModel& model)
{
    const SimulationState* state = model.getSimulationState();
    const int n = static_cast<int>(model.sliceStarts.size());
    if (!state || n <= 1)
        return 0;
    const double t = state->GetTimeSta();
    for (int i = 0; i + 1 < n; ++i)
        if (model.sliceStarts[static_cast<size_t>(i)] <= t
            && t < model.sliceStarts[static_cast<size_t>(i) + 1])
            return i;
    return n - 1;
}

YXKCnxa* ChooseNextTurningByTrafficState(
    YXKModel& model, const veh* vehicle, YXKSection* previous, YXKSection* section)
{
    const double u = DrawUniform(section->GetSemilla());
    if (previous && previous->GetLastInGroup())
        previous = previous->GetLastInGroup();
    if (!section->IsFirstSegment())
        section = section->GetFirstInGroup();
    if (section->trafficStates.empty())
        return section->GetCnxa(0);
    const int index
        = std::min(GetCurrentTrafficStateIndex(model), static_cast<int>(section->trafficStates.size()) - 1);
    const YXKSection::TrafficState& state = section->trafficStates[static_cast<size_t>(index)];
    size_t entry = 0;
    if (previous) {
        entry = state.origins.size();
        for (size_t e = 0; e < state.origins.size(); ++e)
            if (state.origins[e] == previous) {
                entry = e;
                break;
            }
        if (entry == state.origins.size())
            return nullptr;
    }
    if (entry >= state.shares.size())
        return section->GetCnxa(0);
    const int type = vehicle->type - 1;
    if (type < 0 || static_cast<size_t>(type) >= state.shares[entry].size())
        return section->GetCnxa(0);
    // A section with parts takes its turnings from the last part.
    const YXKSection* last = section->GetLastInGroup() ? section->GetLastInGroup() : section;
    const std::vector<double>& shares = state.shares[entry][static_cast<size_t>(type)];
    double sum = 0.0;
    for (int c = 0; c < last->GetNbCnxas(); ++c) {
        sum += static_cast<size_t>(c) < shares.size() ? shares[static_cast<size_t>(c)] : 0.0;
        if (sum >= u)
            return last->GetCnxa(c);
    }
    return last->GetNbCnxas() > 0 ? last->GetCnxa(last->GetNbCnxas() - 1) : nullptr;
}

void ComputeNextTurnings(YXKModel& model, veh* vehicle, YXKCnxa* turning)
{
    const int n = depth(model);
    // The whole look-ahead is chosen anew: whatever was queued for the vehicle is void.
    DropDeferredTurnings(vehicle);
    vehicle->nextTurnings[0] = turning;
    if (n > 1)
        fill(model, vehicle, 1, sectionOfEntity(vehicle->currentEntity),
            turning ? turning->destination : nullptr);
}

void ComputeNextTurningsFromEntity(YXKModel& model, veh* vehicle, enti* entity)
{
    if (entity && entity->kind == enti::eJunction) {
        const auto* link = static_cast<const EntiSuccessorLink*>(entity->successors.head);
        ComputeNextTurnings(model, vehicle, link ? link->connection : nullptr);
        return;
    }
    fill(model, vehicle, 0, nullptr, sectionOfEntity(entity));
}

void AdvanceNextTurnings(YXKModel& model, veh* vehicle)
{
    const int n = depth(model);
    YXKCnxa* beforeLast = n >= 2 ? vehicle->nextTurnings[n - 2] : nullptr;
    YXKCnxa* last = vehicle->nextTurnings[n - 1];
    YXKSection* previous = beforeLast ? beforeLast->destination : nullptr;
    YXKSection* section = last ? last->destination : nullptr;
    for (int i = 0; i + 1 < n; ++i)
        vehicle->nextTurnings[i] = vehicle->nextTurnings[i + 1];
    // A vehicle that passes a second section in one parallel layer: its queued chain moves down
    // with the entries and still starts from the section it was queued for.
    if (DeferredTurning* pending = pendingOf(vehicle)) {
        pending->first = std::max(0, pending->first - 1);
        return;
    }
    fill(model, vehicle, n - 1, previous, section);
}
