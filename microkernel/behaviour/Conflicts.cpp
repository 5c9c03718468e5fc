#include "microkernel/behaviour/Conflicts.h"

#include "microkernel/api/QKIVehicle.h"
#include "microkernel/behaviour/NextEntity.h"
#include "microkernel/behaviour/VehicleManager.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/input/QKATurning.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/PoolSet.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "microkernel/run/KernelMessages.h"
#include "simlibs/basecontainers/RAZeziObject.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

double now(const YXKModel& model)
{
    const SimulationState* state = model.getSimulationState();
    return state ? state->GetTime() : 0.0;
}

/// Ascending by begin: a new zone goes before the first one that begins at or after it.
void insertZone(enti* entity, zonaconf* zone)
{
    void* at = entity->conflictZones.head;
    while (at && static_cast<zonaconf*>(at)->begin < zone->begin)
        at = NextElem(at);
    InsertElemBefore(&entity->conflictZones, at, zone);
    ++entity->numConflictZones;
}

const enti* firstPredecessor(const enti* entity)
{
    return entity->numPredecessors > 0 ? entity->predecessors[0] : nullptr;
}

const enti* firstSuccessor(const enti* entity)
{
    const auto* link = static_cast<const EntiSuccessorLink*>(entity->successors.head);
    return link ? link->successor : nullptr;
}

zonasconfact* recordFor(const veh* vehicle, const zonaconf* zone)
{
    for (auto* r = static_cast<zonasconfact*>(vehicle->conflictZones); r; r = r->next)
        if (r->zone == zone)
            return r;
    return nullptr;
}

/// Puts the conflict vehicle of a vehicle at front x (own entity E) onto the other entity.
void project(YXKModel& model, veh* vehicle, const enti* E, const zonaconf* zone, double x, int state, veh* cv)
{
    zonaconf* otherZone = nullptr;
    enti* O = OtherConflictEntity(zone, &otherZone);
    const double c = std::cos(zone->conflict->angle);
    const double L = vehicle->length;
    double front = 0.0;
    double rear = 0.0;
    if (firstPredecessor(E) && firstPredecessor(E) == firstPredecessor(O)) {
        front = c * x;
        rear = c * (x - L);
        if (state == -1)
            rear = std::max(rear, otherZone->begin);
        else if (rear < E->startPos)
            rear = x - L;
        front = std::min(front, otherZone->end);
    } else if (firstSuccessor(E) && firstSuccessor(E) == firstSuccessor(O)) {
        const double r = E->endPos - (x - L);
        const double f = E->endPos - x;
        rear = c > 0.0 ? O->endPos - c * r : O->endPos - r;
        front = c > 0.0 ? O->endPos - c * f : O->endPos - f;
        rear = std::max(rear, otherZone->begin);
        front = std::min(front, otherZone->end);
    } else {
        rear = otherZone->begin;
        front = otherZone->end;
    }
    front = std::max(front, rear);
    if (cv->currentEntity)
        RemoveElem(&cv->currentEntity->vehicles, cv);
    SetVehPositionSpeed(model, cv, front, std::max(0.0, c * vehicle->speed), true);
    cv->length = front - rear;
    cv->currentEntity = cv->previousEntity = O;
    // Position order: before the first vehicle that is not ahead of it.
    void* at = O->vehicles.head;
    while (at && static_cast<veh*>(at)->position >= front)
        at = NextElem(at);
    InsertElemBefore(&O->vehicles, at, cv);
    const veh* ahead = cv->leader;
    const double aheadRear = ahead ? ahead->position - ahead->length : O->endPos;
    if (aheadRear < rear)
        cv->length = front - aheadRear;
}

veh* newConflictVehicle(YXKModel& model, VehiclesTemps* temps, veh* vehicle, zonaconf* zone)
{
    veh* cv = model.vehicleManager.GetNewVeh(temps);
    if (!cv)
        return nullptr;
    cv->type = veh::eConflictVehicle;
    cv->idVeh = 0;
    cv->width = vehicle->width;
    cv->normalDeceleration = vehicle->normalDeceleration;
    cv->maxDeceleration = vehicle->maxDeceleration;
    cv->freeFlowSpeed = vehicle->freeFlowSpeed;
    cv->updateTime = now(model);
    cv->keepfastLane = 0;
    cv->headwayMin = 0.0;
    cv->sensitivityFactor = 1.0;
    cv->conflictVehicle = vehicle;
    cv->conflictZone = zone;
    return cv;
}

/// Whether a conflict vehicle of the zone's conflict, standing for a vehicle on the other
/// movement, covers the zone's begin on E.
bool zoneHeldByOther(const enti* E, const zonaconf* zone)
{
    for (void* v = E->vehicles.head; v; v = NextElem(v)) {
        const auto* cv = static_cast<const veh*>(v);
        if (cv->type != veh::eConflictVehicle || !cv->conflictZone)
            continue;
        if (static_cast<const zonaconf*>(cv->conflictZone)->conflict != zone->conflict)
            continue;
        if (cv->position - cv->length <= zone->begin && zone->begin <= cv->position)
            return true;
    }
    return false;
}

/// Zones of E that a vehicle with its front at x overlaps.
int activateZones(YXKModel& model, VehiclesTemps* temps, veh* vehicle, enti* E, double x, int state)
{
    if (vehicle->type < 1) {
        giprint("Es vol activar conflicte amb un cotxe conflicte\n");
        return 0;
    }
    for (void* z = E->conflictZones.head; z; z = NextElem(z)) {
        auto* zone = static_cast<zonaconf*>(z);
        if (!(zone->begin < x && x - vehicle->length < zone->end))
            continue;
        if (zonasconfact* record = recordFor(vehicle, zone)) {
            project(model, vehicle, E, zone, x, record->state, record->conflictVehicle);
            continue;
        }
        // A vehicle still on its lane does not claim a zone that the other movement's vehicle
        // already holds for the same conflict: the two would block each other.
        if (state == -1 && zoneHeldByOther(E, zone))
            continue;
        if (!temps)
            temps = model.vehicleManager.getPool(-1);
        auto* record = temps ? static_cast<zonasconfact*>(temps->conflictPool->newValue()) : nullptr;
        veh* cv = record ? newConflictVehicle(model, temps, vehicle, zone) : nullptr;
        if (!cv) {
            if (record)
                temps->conflictPool->deleteValue(record);
            return PrintKernelMessage(1002);
        }
        record->zone = zone;
        record->state = static_cast<std::int8_t>(state);
        record->conflictVehicle = cv;
        record->next = static_cast<zonasconfact*>(vehicle->conflictZones);
        vehicle->conflictZones = record;
        ++vehicle->numConflictZones;
        project(model, vehicle, E, zone, x, state, cv);
    }
    return 0;
}

void releaseRecord(YXKModel& model, VehiclesTemps* temps, zonasconfact* record)
{
    if (veh* cv = record->conflictVehicle) {
        if (cv->currentEntity)
            RemoveElem(&cv->currentEntity->vehicles, cv);
        model.vehicleManager.FreeVeh(temps, cv);
    }
    if (!temps)
        temps = model.vehicleManager.getPool(-1);
    if (temps)
        temps->conflictPool->deleteValue(record);
}

/// Drops the vehicle's records in the given state (all of them for a state below −1).
void release(YXKModel& model, VehiclesTemps* temps, veh* vehicle, int state)
{
    auto** link = reinterpret_cast<zonasconfact**>(&vehicle->conflictZones);
    while (zonasconfact* record = *link) {
        if (state < -1 || record->state == state) {
            *link = record->next;
            releaseRecord(model, temps, record);
            --vehicle->numConflictZones;
        } else {
            link = &record->next;
        }
    }
}

} // namespace

zonaconf* FindConflictZone(const enti* entity, const enti* other)
{
    for (void* z = entity->conflictZones.head; z; z = NextElem(z)) {
        auto* zone = static_cast<zonaconf*>(z);
        const confe* c = zone->conflict;
        if ((c->entityA == entity && c->entityB == other) || (c->entityA == other && c->entityB == entity))
            return zone;
    }
    return nullptr;
}

enti* OtherConflictEntity(const zonaconf* zone, zonaconf** otherZone)
{
    const confe* c = zone->conflict;
    const bool onA = c->zoneA == zone;
    if (otherZone)
        *otherZone = onA ? c->zoneB : c->zoneA;
    return onA ? c->entityB : c->entityA;
}

bool ConflictSharesLane(const confe* c)
{
    const enti* pa = firstPredecessor(c->entityA);
    const enti* sa = firstSuccessor(c->entityA);
    return (pa && pa == firstPredecessor(c->entityB)) || (sa && sa == firstSuccessor(c->entityB));
}

int BuildNodeConflicts(YXKModel& model, const QKANode& node)
{
    for (const QKANodeConflict& input : node.conflicts) {
        auto* a = input.first ? static_cast<enti*>(input.first->kernelEntity) : nullptr;
        auto* b = input.second ? static_cast<enti*>(input.second->kernelEntity) : nullptr;
        if (!a || !b)
            continue;
        if (a->numConflictZones >= 32767 || b->numConflictZones >= 32767)
            return PrintKernelMessage(1002);
        auto* conflict = new (std::nothrow) confe {};
        auto* zoneA = new (std::nothrow) zonaconf {};
        auto* zoneB = new (std::nothrow) zonaconf {};
        if (!conflict || !zoneA || !zoneB) {
            delete conflict;
            delete zoneA;
            delete zoneB;
            return PrintKernelMessage(1002);
        }
        *conflict = { a, b, zoneA, zoneB, input.angle };
        zoneA->conflict = zoneB->conflict = conflict;
        zoneA->begin = input.startFirst;
        zoneA->end = input.endFirst;
        zoneB->begin = input.startSecond;
        zoneB->end = input.endSecond;
        model.conflicts.emplace_back(conflict);
        insertZone(a, zoneA);
        insertZone(b, zoneB);
    }
    return 0;
}

int ActivateVehConflicts(YXKModel& model, VehiclesTemps* temps, veh* vehicle, int)
{
    enti* E = vehicle->currentEntity;
    if (!E)
        return 0;
    if (E->numConflictZones > 0)
        if (const int code = activateZones(model, temps, vehicle, E, vehicle->position, 0))
            return code;
    if (E->kind == enti::eJunction || vehicle->type < 1)
        return 0;
    // A vehicle at the stop line with its front past the lane end already takes its turning's
    // zones, unless a real vehicle is ahead of it there.
    const auto* section = static_cast<const YXKSection*>(E->section);
    if (!section || section->endKind != 0 || vehicle->position <= E->endPos + E->lengthToGroupEnd)
        return 0;
    if (vehicle->leader && vehicle->leader->type > 0)
        return 0;
    EntiSuccessorLink* link = GetVehNextEntityCached(model, vehicle, E, 0);
    enti* J = link ? link->successor : nullptr;
    release(model, temps, vehicle, -1);
    if (!J || J->kind != enti::eJunction || J->numConflictZones <= 0)
        return 0;
    return activateZones(
        model, temps, vehicle, J, vehicle->position - E->endPos - E->lengthToGroupEnd + J->startPos, -1);
}

void RemoveVehFromConflictZones(YXKModel& model, VehiclesTemps* temps, veh* vehicle, int)
{
    release(model, temps, vehicle, -2);
}

bool HasConflictAheadWithOtherOrigin(const veh* vehicle, double x)
{
    for (auto* r = static_cast<const zonasconfact*>(vehicle->conflictZones); r; r = r->next) {
        const confe* c = r->zone->conflict;
        if (firstPredecessor(c->entityA) != firstPredecessor(c->entityB) && r->zone->begin >= x)
            return true;
    }
    return false;
}

confe* FindVehConflictWithEntity(const veh* vehicle, const enti* entity)
{
    for (auto* r = static_cast<const zonasconfact*>(vehicle->conflictZones); r; r = r->next)
        if (OtherConflictEntity(r->zone) == entity)
            return r->zone->conflict;
    return nullptr;
}

namespace {

bool stoppedNow(const YXKModel& model, const veh* vehicle)
{
    return vehicle->speed < 0.01 && QKIGetVelAnterior(model, vehicle, 1) < 0.01;
}

/// The waiting chain from P: true when it closes on V or grows beyond 100 links.
bool chainClosesOn(const YXKModel& model, const veh* V, const veh* P)
{
    for (int links = 0; P; ++links) {
        if (P == V || links > 100)
            return true;
        // P may not have moved yet this step: it counts as it stood after the last one, else a
        // ring through the queue behind V, which moves only after V, never closes.
        // P's stopped leaders up to the first one that waits for some vehicle.
        const veh* waiting = P;
        while (waiting && !waiting->conflictVehicle) {
            if (!stoppedNow(model, waiting))
                return false;
            waiting = waiting->leader;
        }
        if (!waiting || !stoppedNow(model, waiting))
            return false;
        if (waiting == V)
            return true;
        const veh* next = waiting->conflictVehicle;
        if (next == P)
            return false;
        if (next && next->conflictVehicle == waiting && next != V)
            return false;
        P = next;
    }
    return false;
}

/// V and the vehicle its conflict leader stands for block each other.
bool mutualWait(const veh* V, const veh* leader)
{
    const veh* P = leader->conflictVehicle;
    if (!P || leader->speed != 0.0)
        return false;
    const auto* Z = static_cast<const zonaconf*>(leader->conflictZone);
    for (auto* r = static_cast<const zonasconfact*>(V->conflictZones); r; r = r->next) {
        const veh* own = r->conflictVehicle;
        if (own && own->follower == P)
            return true;
        // Z is P's zone on P's movement; V's record is for the same conflict on V's movement.
        if (own && !own->follower && Z && r->zone->conflict == Z->conflict) {
            const zonasconfact* theirs = recordFor(P, Z);
            if (theirs && theirs->state == -1 && theirs->conflictVehicle == leader && leader->currentEntity
                && leader->position < leader->currentEntity->endPos)
                return true;
        }
    }
    return false;
}

} // namespace

int BreakGiveWayDeadlock(YXKModel& model, veh* V)
{
    veh* leader = V->leader;
    if (V->speed >= 0.01 || !leader || leader->type != veh::eConflictVehicle)
        return 0;
    V->conflictVehicle = leader->conflictVehicle;
    bool deadlock = mutualWait(V, leader);
    if (!deadlock) {
        double patience = V->giveWayTime;
        if (V->currentEntity && V->currentEntity->kind != enti::eJunction && V->currentEntity->section)
            patience += static_cast<const YXKSection*>(V->currentEntity->section)->givewayTimeVariation;
        patience = std::max(patience, 0.0);
        deadlock = V->currentStopTime > patience && chainClosesOn(model, V, leader->conflictVehicle);
    }
    if (!deadlock)
        return 0;
    // Ahead of the conflict vehicles that stand for the same vehicle as its leader.
    veh* last = leader;
    while (last->leader && last->leader->type == veh::eConflictVehicle
        && last->leader->conflictVehicle == leader->conflictVehicle)
        last = last->leader;
    enti* E = V->currentEntity;
    RemoveElem(&E->vehicles, V);
    InsertElemBefore(&E->vehicles, last, V);
    const double position = last->position + 0.01;
    V->totalDistance += position - V->position;
    ShiftVehPastStates(model, V, position, V->speed);
    V->previousEntity = E;
    V->updateTime = now(model) + model.simulationStep;
    return 1;
}
