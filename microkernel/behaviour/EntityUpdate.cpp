#include "microkernel/behaviour/EntityUpdate.h"

#include "microkernel/api/QKIVehicle.h"
#include "microkernel/api/ShadowEntities.h"
#include "microkernel/behaviour/CarFollowing.h"
#include "microkernel/behaviour/Conflicts.h"
#include "microkernel/behaviour/CourtesyYield.h"
#include "microkernel/behaviour/GiveWay.h"
#include "microkernel/behaviour/LeaderInfo.h"
#include "microkernel/behaviour/NextEntity.h"
#include "microkernel/behaviour/VehicleManager.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/demand/NextTurnings.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "microkernel/run/KernelMessages.h"
#include "microkernel/statistics/StatisticsGathering.h"
#include "microkernel/statistics/TurningLostVeh.h"
#include "microkernel/statistics/VehicleCounts.h"
#include "simlibs/dynassign/paths/DTAPath.h"

#include <algorithm>
#include <cstdlib>

namespace {

double now(const YXKModel& model)
{
    const SimulationState* state = model.getSimulationState();
    return state ? state->GetTime() : 0.0;
}

YXKSection* sectionOf(const enti* entity)
{
    return entity && entity->kind != enti::eJunction ? static_cast<YXKSection*>(entity->section) : nullptr;
}

/// Puts the next-entity leader of the entity's first vehicle at the head of the list.
veh* AddVehicleNexo(YXKModel& model, veh* vehicle, enti* entity, VehiclesTemps* temps)
{
    veh* temporary = model.vehicleManager.GetNewVehTemp(temps);
    if (!temporary)
        return nullptr;
    EntiSuccessorLink* next = nullptr;
    if (!BuildNextEntityLeader(model, vehicle, entity, &next, temporary, 0, temps)) {
        model.vehicleManager.FreeVehTemp(temps, temporary);
        return nullptr;
    }
    InsertFirstElem(&entity->vehicles, temporary);
    return temporary;
}

void UpdateVehicle(YXKModel& model, VehiclesTemps* temps, veh* vehicle, enti* entity)
{
    if (vehicle->type < 1 || model.IsUpdated(vehicle->updateTime))
        return;
    vehicle->plannedLeader = nullptr;
    vehicle->conflictVehicle = nullptr;
    vehicle->nextEntityLink = nullptr;
    vehicle->nextEntityFrom = nullptr;
    veh* temporary = vehicle->leader ? nullptr : AddVehicleNexo(model, vehicle, entity, temps);
    const int reaction = QKIVehGetReactionTime(model, vehicle, true);
    veh* giveWay = AddGiveWayLeader(model, temps, vehicle, entity, reaction);
    if (vehicle->updateSlot > 0)
        --vehicle->updateSlot;
    // A vehicle moved out of a give-way deadlock has done its step; one that lets another one
    // into its lane brakes for it too.
    const bool jumped = vehicle->leader && vehicle->leader->type == veh::eConflictVehicle
        && BreakGiveWayDeadlock(model, vehicle) == 1;
    if (!jumped && vehicle->courtesyTarget)
        CourtesyCarFollowingStep(model, vehicle, reaction);
    else if (!jumped)
        CarFollowing(model, temps, vehicle, reaction);
    UpdateVehicleStopState(model, vehicle);
    if (giveWay) {
        RemoveElem(&entity->vehicles, giveWay);
        model.vehicleManager.FreeVehTemp(temps, giveWay);
    }
    if (temporary) {
        RemoveElem(&entity->vehicles, temporary);
        model.vehicleManager.FreeVehTemp(temps, temporary);
    }
}

enum ExitState {
    eStays = 0,
    eIntoJunction = 1,
    eIntoNextLane = 2,
    eOutOfJunction = 3,
    eLeavesNetwork = 4,
    eReachedDestination = 5
};

/// The path no longer counts a vehicle that leaves; blocks of a layer may share the path.
void ReleaseVehPath(YXKModel& model, veh* vehicle)
{
    VehExtraInf* extra = vehicle->extraInf;
    if (!extra || extra->GetExtraInfType() != VehExtraInf::eOD)
        return;
    auto* od = static_cast<VehODInf*>(extra);
    if (!od->path)
        return;
    model.lock();
    od->path->decNbVehicles();
    model.unlock();
    od->path = nullptr;
}

/// An O/D vehicle on the last part of a section where its path reaches its destination.
bool reachesDestination(const veh* vehicle, const YXKSection* section)
{
    const VehExtraInf* extra = vehicle->extraInf;
    if (!extra || extra->GetExtraInfType() != VehExtraInf::eOD || (vehicle->flags & veh::eExternallyDriven))
        return false;
    const auto* od = static_cast<const VehODInf*>(extra);
    return od->path && section && section->IsLastSegment() && section->assignmentSection
        && od->path->checkCentroidDestinationReached(vehicle->type - 1, section->assignmentSection);
}

int GetVehExitState(const veh* vehicle, const enti* entity)
{
    if (vehicle->type < 1)
        return eStays;
    const double x = vehicle->position;
    if (!(x - entity->endPos > 20.0 || entity->endPos < x - vehicle->length / 2.0))
        return eStays;
    if (entity->kind == enti::eJunction)
        return eOutOfJunction;
    const YXKSection* section = sectionOf(entity);
    if (reachesDestination(vehicle, section))
        return eReachedDestination;
    switch (section ? section->endKind : 2) {
    case 0:
        return eIntoJunction;
    case 1:
        return eIntoNextLane;
    default:
        return eLeavesNetwork;
    }
}

void MoveVehToNextEntity(
    YXKModel& model, VehiclesTemps* temps, veh* vehicle, enti* from, enti* to, YXKCnxa* connection)
{
    RemoveVehicleShadows(vehicle);
    const YXKSection* section = sectionOf(to);
    const double limit
        = section ? section->GetVelMaxCarril(to->lane) : (connection ? connection->speed : 0.0);
    vehicle->freeFlowSpeed = std::min(vehicle->maxDesiredSpeed, limit * vehicle->speedAcceptance);
    vehicle->currentEntity = to;
    vehicle->previousEntity = from;
    vehicle->segmentIndex = 0;
    vehicle->giveWayPointIndex = -1;
    const double shift = to->startPos - from->endPos;
    vehicle->position += shift;
    const int n = model.vehicleManager.GetHistoryLength();
    for (int i = 0; i < n; ++i) {
        if (connection) {
            vehicle->positionHistory[i] += shift;
        } else {
            vehicle->positionHistory[i] = vehicle->position;
            vehicle->speedHistory[i] = vehicle->speed;
        }
    }
    vehicle->laneChangeStartPos += shift;
    DropCourtesyLinks(vehicle);
    AdvanceSegmentIndex(vehicle);
    if (vehicle->stopped) {
        RemoveStoppedVehicle(model, vehicle, from, false);
        AddStoppedVehicle(model, vehicle, to, false);
    }
    RemoveElem(&from->vehicles, vehicle);
    InsertLastElem(&to->vehicles, vehicle);
    CreateVehicleShadows(model, temps, vehicle);
}

bool sameRoadSection(const YXKSection* a, const YXKSection* b)
{
    if (!a || !b)
        return false;
    if (a->GetIdGroup() > 0 || b->GetIdGroup() > 0)
        return a->GetIdGroup() == b->GetIdGroup();
    return a == b;
}

} // namespace

int UpdateEntityVehicles(YXKModel& model, VehiclesTemps* temps, enti* entity)
{
    if (entity->updateType != 0)
        return 0;
    entity->hasActiveIncident = 0;
    for (void* v = entity->vehicles.head; v;) {
        void* follower = NextElem(v);
        UpdateVehicle(model, temps, static_cast<veh*>(v), entity);
        v = follower;
    }
    entity->updateTime = now(model) + model.simulationStep;
    return UpdateShadowEntities(LaneShadowTable(entity), model, temps);
}

namespace {

/// Every real vehicle of an entity simulated here, after its incident flag is cleared.
template <typename Visit> int forRealVehicles(enti* entity, Visit visit)
{
    if (entity->updateType != 0)
        return 0;
    entity->hasActiveIncident = 0;
    for (void* v = entity->vehicles.head; v;) {
        auto* vehicle = static_cast<veh*>(v);
        v = NextElem(v);
        if (vehicle->type > 0)
            visit(vehicle);
    }
    return 0;
}

} // namespace

int DeactivateEntityConflicts(YXKModel& model, VehiclesTemps* temps, enti* entity)
{
    return forRealVehicles(entity, [&](veh* vehicle) {
        if (vehicle->numConflictZones > 0)
            RemoveVehFromConflictZones(model, temps, vehicle, 4);
    });
}

int ActivateEntityConflicts(YXKModel& model, VehiclesTemps* temps, enti* entity)
{
    return forRealVehicles(entity, [&](veh* vehicle) {
        ActivateVehConflicts(model, temps, vehicle, QKIVehGetReactionTime(model, vehicle, false));
    });
}

int UpdateVehsLeavingEntity(VehiclesTemps* temps, enti* entity)
{
    YXKModel& model = *YXKModel::getModel();
    for (void* v = entity->vehicles.head; v;) {
        auto* vehicle = static_cast<veh*>(v);
        void* follower = NextElem(v);
        const int code = GetVehExitState(vehicle, entity);
        if (code == eStays) {
            if (vehicle->type == veh::eConflictVehicle
                && vehicle->position - vehicle->length > entity->endPos) {
                v = follower;
                continue;
            }
            break;
        }
        if (code == eLeavesNetwork || code == eReachedDestination) {
            if (code == eReachedDestination)
                static_cast<VehODInf*>(vehicle->extraInf)->arrived = 1;
            AddSectionStatistics(model, vehicle, entity, nullptr);
            AddSystemStatistics(model, vehicle);
            AddODPairStatistics(model, vehicle, entity);
            ReleaseVehPath(model, vehicle);
            ActualizarConte(model, entity, nullptr, vehicle);
            ActualizarConteSis(model, -1, vehicle);
            ++vehicle->sectionsPassed;
            QKIRemoveVehicleExitedFromSystem(model, vehicle);
            v = follower;
            continue;
        }
        EntiSuccessorLink* link = GetVehNextEntityCached(model, vehicle, entity, 0);
        if (!link || !link->successor) {
            // The vehicle cannot take its turning: it is lost for it and takes another way out.
            YXKCnxa* turning = vehicle->nextTurnings ? vehicle->nextTurnings[0] : nullptr;
            model.lostVehicles.addNewVeh(turning, vehicle, vehicle->type);
            ComputeNextTurnings(model, vehicle, ChooseExitConnection(model, vehicle));
            link = GetVehNextEntityCached(model, vehicle, entity, 0, true);
            if (!link || !link->successor) {
                PrintKernelMessage(1027);
                return 1;
            }
        }
        enti* next = link->successor;
        MoveVehToNextEntity(model, temps, vehicle, entity, next, link->connection);
        ActualizarConte(model, entity, next, vehicle);
        const YXKSection* from = sectionOf(entity);
        const YXKSection* to = sectionOf(next);
        if (to && to != from)
            AddSectionStatistics(model, vehicle, entity, next);
        if (code != eIntoJunction && to && (to->GetIdGroup() <= 0 || to->IsFirstSegment())) {
            // The section is entered when the boundary is crossed, not at the start of the step.
            vehicle->sectionEntranceTime = BoundaryCrossingTime(model, vehicle, entity, next);
            AdvanceNextTurnings(model, vehicle);
        }
        UpdateEntityLeaderInfo(model, temps, next, 0);
        if (model.IsUpdated(next->updateTime) && GetVehExitState(vehicle, next) != eStays)
            if (UpdateVehsLeavingEntity(temps, next) == 1)
                return 1;
        if (code == eIntoJunction || (code == eIntoNextLane && !sameRoadSection(from, to)))
            ++vehicle->sectionsPassed;
        v = follower;
    }
    return 0;
}

void RemoveEntityVehicles(YXKModel& model, enti* entity)
{
    while (auto* vehicle = static_cast<veh*>(RemoveFirstElem(&entity->vehicles))) {
        vehicle->currentEntity = nullptr;
        // Its shadows go with the shadow entities' vehicles below or with their own entity.
        std::free(vehicle->shadowVehicles);
        vehicle->shadowVehicles = nullptr;
        vehicle->numShadowVehicles = 0;
        model.vehicleManager.FreeVeh(nullptr, vehicle);
    }
    entity->numVehicles = 0;
    entity->numStopped = 0;
    if (const ShadowEntityTable* table = LaneShadowTable(entity))
        for (enti* shadow : table->entities)
            RemoveEntityVehicles(model, shadow);
}
