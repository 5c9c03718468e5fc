#include "microkernel/behaviour/NextEntity.h"

#include "microkernel/api/QKIVehicle.h"
#include "microkernel/behaviour/CarFollowing.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "simlibs/dynassign/DTARandom.h"

#include <QDebug>

#include <algorithm>
#include <cmath>

namespace {

EntiSuccessorLink* firstLink(const enti* entity)
{
    return static_cast<EntiSuccessorLink*>(entity->successors.head);
}

/// The lane number a candidate leads to.
int laneOf(const EntiSuccessorLink* link)
{
    const enti* entity = link->successor;
    if (!entity)
        return 0;
    if (entity->kind == enti::eJunction && entity->successors.head)
        if (const enti* next = firstLink(entity)->successor)
            return next->lane;
    return entity->lane;
}

struct Candidate
{
    EntiSuccessorLink* link;
    int lane;
    double gippsSpeed;
};

} // namespace

EntiSuccessorLink* GetVehNextEntity(YXKModel& model, veh* vehicle, enti* entity, int index)
{
    if (!entity || !entity->successors.head)
        return nullptr;
    if (entity->kind == enti::eJunction)
        return firstLink(entity);
    const auto* section = static_cast<const YXKSection*>(entity->section);
    if (section && section->GetIdGroup() > 0 && section->GetNextInGroup())
        return firstLink(entity);
    const int depth = model.vehicleManager.GetLookAhead();
    YXKCnxa* turning
        = index >= 0 && index < depth && vehicle->nextTurnings ? vehicle->nextTurnings[index] : nullptr;
    if (!turning || !entity->connectionConditions)
        return nullptr;
    auto found = entity->connectionConditions->find(turning);
    if (found == entity->connectionConditions->end() || found->second.empty())
        return nullptr;
    const std::vector<EntiSuccessorLink*>& links = found->second;
    if (links.size() == 1 || !links.front()->successor || links.front()->successor->kind != enti::eJunction)
        return links.front();
    // Several paths of one turning: the one behind whose last vehicle the vehicle may drive
    // fastest, then the lower lane.
    std::vector<Candidate> candidates;
    const double toEnd = entity->endPos + entity->lengthToGroupEnd - vehicle->position;
    for (EntiSuccessorLink* link : links) {
        const enti* path = link->successor;
        double leaderPosition = 0.0;
        double leaderSpeed = 0.0;
        const veh* last = path ? static_cast<const veh*>(path->vehicles.tail) : nullptr;
        while (last && last->type == veh::eConflictVehicle && last->conflictVehicle == vehicle)
            last = static_cast<const veh*>(PreviousElem(last));
        if (last) {
            const int k = model.IsUpdated(path->updateTime) ? 1 : 0;
            leaderPosition = QKIGetXAnterior(model, last, k) - last->length;
            leaderSpeed = QKIGetVelAnterior(model, last, k);
        } else if (path) {
            const enti* next = path->successors.head ? firstLink(path)->successor : nullptr;
            leaderPosition = path->endPos
                + (next ? next->entryLeader.position - next->entryLeaderLength - next->startPos : 99999999.0);
            leaderSpeed = next ? next->entryLeader.speed : 99999999.0;
        }
        const double space = toEnd + leaderPosition - (path ? path->startPos : 0.0);
        const double speed = GetDecelerationComponentInGippsModel(vehicle->speed, vehicle->normalDeceleration,
            1, leaderSpeed, space, vehicle->normalDeceleration, model.simulationStep,
            model.considerOwnStateAsRealTime);
        candidates.push_back({ link, laneOf(link), speed });
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.gippsSpeed != b.gippsSpeed)
            return a.gippsSpeed > b.gippsSpeed;
        return a.lane < b.lane;
    });
    return candidates.front().link;
}

EntiSuccessorLink* GetVehNextEntityCached(YXKModel& model, veh* vehicle, enti* entity, int index, bool force)
{
    if (force || !vehicle->nextEntityFrom || vehicle->nextEntityFrom != entity) {
        vehicle->nextEntityFrom = entity;
        vehicle->nextEntityLink = GetVehNextEntity(model, vehicle, entity, index);
        return vehicle->nextEntityLink;
    }
    EntiSuccessorLink* cached = vehicle->nextEntityLink;
    if (!cached)
        return nullptr;
    if (!vehicle->nextTurnings || cached->connection == vehicle->nextTurnings[0])
        return cached;
    const auto* section
        = entity->kind != enti::eJunction ? static_cast<const YXKSection*>(entity->section) : nullptr;
    if (section && !section->IsLastSegment())
        return cached;
    vehicle->nextEntityLink = GetVehNextEntity(model, vehicle, entity, index);
    return vehicle->nextEntityLink;
}

EntiSuccessorLink* ChooseRandomConnection(YXKModel&, enti* entity, veh*)
{
    if (!entity || entity->kind == enti::eJunction || entity->numSuccessors <= 1)
        return entity ? firstLink(entity) : nullptr;
    auto* section = static_cast<YXKSection*>(entity->section);
    const int count = entity->numSuccessors;
    const double u = DrawUniformBetween(section->GetSemilla(), 0.0, count);
    const int k = std::min(static_cast<int>(std::floor(u)) + 1, count);
    return static_cast<EntiSuccessorLink*>(GetNElem(&entity->successors, k));
}

YXKCnxa* ChooseExitConnection(YXKModel& model, veh* vehicle)
{
    enti* entity = vehicle->currentEntity;
    if (!entity || entity->kind == enti::eJunction || entity->numSuccessors <= 1) {
        const EntiSuccessorLink* link = entity ? firstLink(entity) : nullptr;
        return link ? link->connection : nullptr;
    }
    const EntiSuccessorLink* link = ChooseRandomConnection(model, entity, vehicle);
    return link ? link->connection : nullptr;
}
