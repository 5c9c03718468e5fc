#include "microkernel/demand/NextTurnings.h"

#include "microkernel/behaviour/veh.h"
#include "microkernel/demand/centroide.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "simlibs/dynassign/DTARandom.h"
#include "simlibs/dynassign/centroids/DTACentroid.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/dynassign/network/DTASection.h"
#include "simlibs/dynassign/network/DTATurning.h"
#include "simlibs/dynassign/paths/DTAPath.h"

#include <algorithm>

namespace {

int depth(const YXKModel& model)
{
    return model.vehicleManager.GetLookAhead();
}

VehODInf* odOf(const veh* vehicle)
{
    VehExtraInf* extra = vehicle->extraInf;
    return extra && extra->GetExtraInfType() == VehExtraInf::eOD ? static_cast<VehODInf*>(extra) : nullptr;
}

YXKCnxa* choose(YXKModel& model, veh* vehicle, YXKSection* previous, YXKSection* section, enti* entity)
{
    if (!section)
        return nullptr;
    const YXKSection* last = section->GetLastInGroup() ? section->GetLastInGroup() : section;
    if (last->IsAnExit())
        return nullptr;
    if (!model.stateDemandName.isEmpty())
        return ChooseNextTurningByTrafficState(model, vehicle, previous, section);
    const VehODInf* od = odOf(vehicle);
    if (od && od->path)
        return ChooseNextTurningOD(model, vehicle, entity, section);
    return nullptr;
}

bool sectionAllows(const YXKSection* section, int type)
{
    for (int lane = 1; lane <= section->GetNbLanes(); ++lane)
        if (section->IsAllowedtoDrive(type, lane))
            return true;
    return false;
}

/// The kernel turning an assignment turning stands for, unless a behavioural model of its own
/// handles it.
YXKCnxa* kernelTurning(const DTATurning* turning)
{
    return turning && turning->getBehaviourModel() == 0
        ? static_cast<YXKCnxa*>(turning->getSimulatorTurning())
        : nullptr;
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
void fill(YXKModel& model, veh* vehicle, int first, YXKSection* previous, YXKSection* section,
    enti* entity = nullptr)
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
        YXKCnxa* next = section ? choose(model, vehicle, previous, section, entity) : nullptr;
        vehicle->nextTurnings[i] = next;
        previous = section;
        section = next ? next->destination : nullptr;
    }
}

} // namespace

DTACentroid* AssignmentCentroid(const YXKModel& model, const centroide* centroid, bool asOrigin)
{
    if (!centroid)
        return nullptr;
    if (model.assignmentManager) {
        const DTANetwork& network = model.assignmentManager->getNetwork();
        const auto id = static_cast<unsigned int>(centroid->id);
        if (DTACentroid* found = asOrigin ? network.getOriginCentroid(id) : network.getDestCentroid(id))
            return found;
    }
    return centroid->assignmentCentroid;
}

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
    fill(model, vehicle, 0, nullptr, sectionOfEntity(entity), entity);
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
    fill(model, vehicle, n - 1, previous, section, vehicle->currentEntity);
}

YXKCnxa* ChooseNextTurningOD(YXKModel& model, veh* vehicle, enti* entity, YXKSection* section)
{
    VehODInf* od = odOf(vehicle);
    if (!od || !od->path || !section)
        return nullptr;
    if (section->GetIdGroup() > 0) {
        if (!section->IsFirstSegment() && entity && vehicle->nextTurnings)
            return vehicle->nextTurnings[0];
        section = section->GetLastInGroup();
    }
    const int type = vehicle->type - 1;
    DTASection* place = section->assignmentSection;
    if (place)
        if (YXKCnxa* turning
            = kernelTurning(od->path->getNextCnxaPointer(type, place, vehicle->routePosition)))
            return turning;
    if (od->GetIsArrivedToDestination())
        return nullptr;
    if (place && section->IsLastSegment() && od->path->checkCentroidDestinationReached(type, place))
        return nullptr;
    DTACentroid* destination = AssignmentCentroid(model, od->destination, false);
    DTACentroid* origin = AssignmentCentroid(model, od->origin, true);
    if (od->path->isHistoricalRoute() && place && destination && origin && od->destination && od->origin) {
        int connector = -1;
        if (destination->DecideConectionsFrom_fromSection(
                place, &od->destination->seed, type, &connector, 0)) {
            od->exitConnection = static_cast<std::int16_t>(connector);
            const double u = DrawUniform(&od->origin->seed);
            DTAPath* path = destination->decidePathtoFollow(origin, u, place, connector, type);
            if (YXKCnxa* turning = path
                    ? kernelTurning(path->getNextCnxaPointer(type, place, vehicle->routePosition))
                    : nullptr) {
                if (path != od->path) {
                    od->path->decNbVehicles();
                    od->path = path;
                    od->rerouted = 1;
                    path->incNbVehicles();
                }
                return turning;
            }
        }
    }
    const int m = section->GetNbCnxas();
    if (m <= 1)
        return m == 1 ? section->GetCnxa(0) : nullptr;
    int* stream = od->origin ? &od->origin->seed : section->GetSemilla();
    const int k = std::min(static_cast<int>(DrawUniformBetween(stream, 0.0, m)) + 1, m);
    const int destinationId = od->destination ? od->destination->id : -1;
    for (int i = 0; i < m; ++i) {
        YXKCnxa* candidate = section->GetCnxa((k - 1 + i) % m);
        if (candidate->destination && sectionAllows(candidate->destination, vehicle->type))
            return candidate;
        DTASection* from = section->assignmentSection;
        DTASection* to = candidate->destination ? candidate->destination->assignmentSection : nullptr;
        const DTATurning* assigned = from && to ? from->obtenirCnxaSegonsDest(to) : nullptr;
        if (assigned && !assigned->isVehicleAllowed(vehicle->type, destinationId))
            break;
    }
    return section->GetCnxa(k - 1);
}
