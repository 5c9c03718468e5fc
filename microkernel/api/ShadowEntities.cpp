#include "microkernel/api/ShadowEntities.h"

#include "kernel/geometry/GKPoints.h"
#include "microkernel/api/QKIApi.h"
#include "microkernel/api/QKIVehicle.h"
#include "microkernel/behaviour/EntityUpdate.h"
#include "microkernel/behaviour/LeaderInfo.h"
#include "microkernel/behaviour/VehicleManager.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/KernelList.h"
#include "microkernel/network/PoolSet.h"
#include "microkernel/network/enti.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>

namespace {

ShadowEntityTable* tableOf(const enti* entity)
{
    return entity ? static_cast<ShadowEntityTable*>(entity->shadowEntities) : nullptr;
}

/// The lane's polyline moved sideways; the lane's own when the offset leaves too few points.
std::vector<double> parallelPoints(const enti* lane, double offset)
{
    const int n = lane->numSegments + 1;
    std::vector<double> xyz(lane->points, lane->points + static_cast<size_t>(n) * 3);
    if (offset == 0.0)
        return xyz;
    GKPoints line;
    line.reserve(n);
    for (int i = 0; i < n; ++i)
        line.append(GKPoint(xyz[i * 3], xyz[i * 3 + 1], xyz[i * 3 + 2]));
    // Side 0 is the right of the direction of travel, where the lower lane numbers lie.
    const GKPoints moved = line.getParallelPolyline(offset > 0.0 ? 0 : 1, std::fabs(offset));
    if (moved.size() < 2)
        return xyz;
    xyz.clear();
    for (const GKPoint& p : moved) {
        xyz.push_back(p.x);
        xyz.push_back(p.y);
        xyz.push_back(p.z);
    }
    return xyz;
}

bool copySolidLines(std::uint8_t count, const EntiSolidLine* from, EntiSolidLine*& to)
{
    if (count == 0 || !from)
        return true;
    to = new (std::nothrow) EntiSolidLine[count];
    if (!to)
        return false;
    std::copy(from, from + count, to);
    return true;
}

/// The lane's description with its own polyline (in the lane's distance frame), width and lane
/// number; lists, links and counters stay empty.
bool describeShadow(enti* shadow, const enti* lane, double offset, double width, int number)
{
    if (!lane->points || lane->numSegments < 1 || !lane->cumDistances)
        return false;
    const std::vector<double> xyz = parallelPoints(lane, offset);
    if (!SetEntityPolyline(shadow, xyz.data(), static_cast<int>(xyz.size() / 3), lane->cumDistances[0]))
        return false;
    shadow->startPos = lane->startPos;
    shadow->endPos = lane->endPos;
    shadow->lengthToGroupEnd = lane->lengthToGroupEnd;
    shadow->width = width;
    shadow->kind = lane->kind;
    shadow->section = lane->section;
    shadow->lane = static_cast<std::int16_t>(number);
    shadow->twoLaneCF = lane->twoLaneCF;
    shadow->closureState = lane->closureState;
    shadow->updateType = lane->updateType;
    shadow->updateTime = lane->updateTime;
    shadow->numSolidLinesLeft = lane->numSolidLinesLeft;
    shadow->numSolidLinesRight = lane->numSolidLinesRight;
    return copySolidLines(lane->numSolidLinesLeft, lane->solidLinesLeft, shadow->solidLinesLeft)
        && copySolidLines(lane->numSolidLinesRight, lane->solidLinesRight, shadow->solidLinesRight);
}

double now(const YXKModel& model)
{
    const SimulationState* state = model.getSimulationState();
    return state ? state->GetTime() : 0.0;
}

void copyParameters(YXKModel& model, veh* shadow, const veh* vehicle)
{
    const int lookAhead = model.vehicleManager.GetLookAhead();
    if (shadow->nextTurnings && vehicle->nextTurnings)
        std::copy(vehicle->nextTurnings, vehicle->nextTurnings + lookAhead, shadow->nextTurnings);
    shadow->length = vehicle->length;
    shadow->width = vehicle->width;
    shadow->maxAcceleration = vehicle->maxAcceleration;
    shadow->normalDeceleration = vehicle->normalDeceleration;
    shadow->maxDeceleration = vehicle->maxDeceleration;
    shadow->maxDesiredSpeed = vehicle->maxDesiredSpeed;
    shadow->freeFlowSpeed = vehicle->freeFlowSpeed;
    shadow->speedAcceptance = vehicle->speedAcceptance;
    shadow->minDistanceVeh = vehicle->minDistanceVeh;
    shadow->minSafetyDistance = vehicle->minSafetyDistance;
    shadow->giveWayTime = vehicle->giveWayTime;
    shadow->guidanceAcceptance = vehicle->guidanceAcceptance;
    shadow->flags = vehicle->flags;
    shadow->keepfastLane = vehicle->keepfastLane;
    shadow->headwayMin = vehicle->headwayMin;
    shadow->sensitivityFactor = vehicle->sensitivityFactor;
    shadow->restartTime = vehicle->restartTime;
    shadow->reactionSteps = vehicle->reactionSteps;
    shadow->reactionTime = vehicle->reactionTime;
    shadow->reactionTimeAtStop = vehicle->reactionTimeAtStop;
    shadow->reactionTimeAtTrafficLight = vehicle->reactionTimeAtTrafficLight;
}

bool appendShadow(veh* vehicle, veh* shadow)
{
    void* grown = std::realloc(vehicle->shadowVehicles, sizeof(veh*) * static_cast<size_t>(vehicle->numShadowVehicles + 1));
    if (!grown)
        return false;
    vehicle->shadowVehicles = static_cast<veh**>(grown);
    vehicle->shadowVehicles[vehicle->numShadowVehicles++] = shadow;
    return true;
}

} // namespace

ShadowEntityTable* LaneShadowTable(const enti* entity)
{
    ShadowEntityTable* table = tableOf(entity);
    return table && table->laneEntity == entity ? table : nullptr;
}

enti* ShadowLaneEntity(const enti* entity)
{
    ShadowEntityTable* table = tableOf(entity);
    return table && table->laneEntity != entity ? table->laneEntity : nullptr;
}

bool CreateShadowEntities(ShadowEntityTable* table, enti* laneEntity, int count, int firstLane)
{
    if (!table || !laneEntity || count < 1)
        return false;
    PoolSet* pool = YXKModel::getModel()->GetEntityPool();
    table->laneEntity = laneEntity;
    table->firstLane = firstLane;
    laneEntity->shadowEntities = table;
    const double width = laneEntity->width / count;
    for (int k = 0; k < count; ++k) {
        auto* shadow = pool ? static_cast<enti*>(pool->newValue()) : nullptr;
        if (!shadow)
            return false;
        shadow->shadowEntities = table;
        table->entities.push_back(shadow);
        const double d = count / 2.0 - (k + 0.5);
        if (!describeShadow(shadow, laneEntity, d * width, width, firstLane + k))
            return false;
    }
    return true;
}

bool ConnectShadowEntities(ShadowEntityTable* table)
{
    if (!table || !table->laneEntity || table->connected)
        return table != nullptr;
    table->connected = true;
    const enti* lane = table->laneEntity;
    for (size_t i = 0; i < table->entities.size(); ++i) {
        enti* shadow = table->entities[i];
        for (void* l = lane->successors.head; l; l = NextElem(l)) {
            const auto* link = static_cast<const EntiSuccessorLink*>(l);
            if (!link->successor) {
                if (!AddEntitySuccessor(shadow, nullptr, link->connection))
                    return false;
                continue;
            }
            const ShadowEntityTable* next = LaneShadowTable(link->successor);
            if (!next || i >= next->entities.size())
                continue;
            enti* target = next->entities[i];
            if (!AddEntitySuccessor(shadow, target, link->connection) || !AddEntityPredecessor(target, shadow))
                return false;
        }
        // Leaders read the entry leader of the entity ahead, which a run made before them lacks.
        InitEntityLeaderInfo(*YXKModel::getModel(), shadow);
    }
    return true;
}

enti* GetShadowEntityByIndex(const ShadowEntityTable* table, int i)
{
    if (!table || i < 1 || i > static_cast<int>(table->entities.size()))
        return nullptr;
    return table->entities[static_cast<size_t>(i - 1)];
}

int GetShadowEntityCount(const ShadowEntityTable* table)
{
    return table ? static_cast<int>(table->entities.size()) : 0;
}

void DropShadowEntityVehicles(enti* entity)
{
    ShadowEntityTable* table = LaneShadowTable(entity);
    if (!table)
        return;
    auto forget = [](enti* e) {
        for (void* v = e->vehicles.head; v; v = NextElem(v)) {
            auto* vehicle = static_cast<veh*>(v);
            std::free(vehicle->shadowVehicles);
            vehicle->shadowVehicles = nullptr;
            vehicle->numShadowVehicles = 0;
        }
    };
    forget(entity);
    for (enti* shadow : table->entities) {
        forget(shadow);
        shadow->vehicles = KernelList();
        shadow->numVehicles = shadow->numStopped = 0;
    }
}

void ReleaseShadowEntityTable(enti* entity)
{
    DropShadowEntityVehicles(entity);
    if (ShadowEntityTable* table = LaneShadowTable(entity)) {
        // Shadow entities still listed elsewhere must not name a freed table.
        for (enti* shadow : table->entities)
            shadow->shadowEntities = nullptr;
        delete table;
    }
    entity->shadowEntities = nullptr;
}

void FindLeaderFollowerAtPosition(const enti* entity, double position, veh** ahead, veh** behind)
{
    veh* front = nullptr;
    veh* back = nullptr;
    // Lists run from the front vehicle to the last one.
    for (void* v = entity ? entity->vehicles.head : nullptr; v; v = NextElem(v)) {
        auto* vehicle = static_cast<veh*>(v);
        if (vehicle->position <= position) {
            back = vehicle;
            break;
        }
        front = vehicle;
    }
    if (ahead)
        *ahead = front;
    if (behind)
        *behind = back;
}

int CreateVehicleShadow(YXKModel& model, VehiclesTemps* temps, enti* entity, veh* vehicle)
{
    veh* ahead = nullptr;
    veh* behind = nullptr;
    FindLeaderFollowerAtPosition(entity, vehicle->position, &ahead, &behind);
    if (ahead && vehicle->position - vehicle->length > ahead->position - ahead->length)
        return 0;
    veh* shadow = model.vehicleManager.GetNewVeh(temps);
    if (!shadow)
        return 1;
    shadow->currentEntity = shadow->previousEntity = entity;
    shadow->type = veh::eExternalShadow;
    shadow->idVeh = -1;
    shadow->extraInf = nullptr;
    copyParameters(model, shadow, vehicle);
    SetVehPositionSpeed(model, shadow, vehicle->position, vehicle->speed, false);
    shadow->updateTime = now(model) + model.simulationStep;
    if (!appendShadow(vehicle, shadow)) {
        model.vehicleManager.FreeVeh(temps, shadow);
        return 1;
    }
    shadow->shadowOf = vehicle;
    if (behind)
        InsertElemBefore(&entity->vehicles, behind, shadow);
    else
        InsertLastElem(&entity->vehicles, shadow);
    UpdateEntityLeaderInfo(model, temps, entity, 0);
    return 0;
}

int CreateVehicleShadows(YXKModel& model, VehiclesTemps* temps, veh* vehicle)
{
    enti* entity = vehicle ? vehicle->currentEntity : nullptr;
    if (!entity || !entity->shadowEntities)
        return 0;
    if (enti* lane = ShadowLaneEntity(entity)) {
        if (entity->lane == 3 * lane->lane - 1)
            return CreateVehicleShadow(model, temps, lane, vehicle);
        return 0;
    }
    const ShadowEntityTable* table = LaneShadowTable(entity);
    const int count = GetShadowEntityCount(table);
    if (count == 0)
        return 0;
    int failed = 0;
    if (vehicle->type <= 0) {
        for (enti* shadow : table->entities)
            failed |= CreateVehicleShadow(model, temps, shadow, vehicle);
        return failed;
    }
    const double part = entity->width / count;
    // A lane without width cannot be split: the vehicle covers all of it.
    const int reach = part > 0.0 ? static_cast<int>(std::min<double>(count, std::ceil((vehicle->width / 2.0) / part)))
                                 : count;
    const int middle = count / 2;
    failed |= CreateVehicleShadow(model, temps, table->entities[static_cast<size_t>(middle)], vehicle);
    for (int step = 1; step < reach; ++step) {
        for (int index : { middle - step, middle + step })
            if (index >= 0 && index < count)
                failed |= CreateVehicleShadow(model, temps, table->entities[static_cast<size_t>(index)], vehicle);
    }
    return failed;
}

void DetachVehicleShadow(veh* shadow)
{
    veh* owner = shadow ? shadow->shadowOf : nullptr;
    if (!owner)
        return;
    shadow->shadowOf = nullptr;
    veh** end = owner->shadowVehicles + owner->numShadowVehicles;
    veh** found = std::find(owner->shadowVehicles, end, shadow);
    if (found == end)
        return;
    std::copy(found + 1, end, found);
    --owner->numShadowVehicles;
}

void RemoveVehicleShadows(veh* vehicle)
{
    if (!vehicle || !vehicle->shadowVehicles)
        return;
    // The list goes first, so that removing a shadow does not look for itself in it.
    veh** shadows = vehicle->shadowVehicles;
    const int count = vehicle->numShadowVehicles;
    vehicle->shadowVehicles = nullptr;
    vehicle->numShadowVehicles = 0;
    for (int i = 0; i < count; ++i) {
        shadows[i]->shadowOf = nullptr;
        QKIRemoveVehicleFromSystem(shadows[i]);
    }
    std::free(shadows);
}

int UpdateShadowEntities(ShadowEntityTable* table, YXKModel& model, VehiclesTemps* temps)
{
    if (!table)
        return 0;
    for (enti* shadow : table->entities) {
        if (UpdateEntityVehicles(model, temps, shadow) != 0 || UpdateVehsLeavingEntity(temps, shadow) != 0)
            return 1;
        shadow->updateTime = now(model) + model.simulationStep;
    }
    return 0;
}

void RefreshShadowLeaders(ShadowEntityTable* table, YXKModel& model, VehiclesTemps* temps, int markUpdated)
{
    if (!table)
        return;
    for (enti* shadow : table->entities)
        UpdateEntityLeaderInfo(model, temps, shadow, markUpdated);
}
