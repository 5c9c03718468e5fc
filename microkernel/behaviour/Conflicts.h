#pragma once
// Conflicts between the movements of a junction: a vehicle inside (or about to enter) the stretch
// where two movements meet is projected onto the other movement as a fictitious conflict
// vehicle, which the vehicles there follow like any leader. Rebuilt every step.

#include "microkernel/network/KernelList.h"
#include "microkernel/yxkernel_export.h"

#include <cstdint>

class QKANode;
class VehiclesTemps;
class YXKModel;
struct enti;
struct veh;
struct zonaconf;

/// One conflicting pair of junction entities.
struct YXKERNEL_EXPORT confe
{
    enti* entityA;
    enti* entityB;
    zonaconf* zoneA;
    zonaconf* zoneB;
    /// Radians between the two movements.
    double angle;
};

/// The stretch of one entity that a conflict takes; an element of the entity's zone list.
struct YXKERNEL_EXPORT zonaconf
{
    zonaconf* next;
    zonaconf* previous;
    confe* conflict;
    /// Along the entity, in the frame of the vehicle positions on it.
    double begin;
    double end;
};

/// One zone a vehicle takes part in, from the conflict pool; the vehicle's records form a
/// singly linked list in `veh::conflictZones`.
struct YXKERNEL_EXPORT zonasconfact
{
    zonasconfact* next;
    zonaconf* zone;
    veh* conflictVehicle;
    /// 0 on the vehicle's own entity, −1 ahead from the lane before the turning.
    std::int8_t state;
};

/// The zone on `entity` of the conflict that joins it with `other`, or null.
YXKERNEL_EXPORT zonaconf* FindConflictZone(const enti* entity, const enti* other);
/// The other entity of a zone's conflict and the zone there.
YXKERNEL_EXPORT enti* OtherConflictEntity(const zonaconf* zone, zonaconf** otherZone = nullptr);
/// True when the two movements leave the same lane or enter the same lane.
YXKERNEL_EXPORT bool ConflictSharesLane(const confe* conflict);

/// The conflicts of a junction record whose movements both got an entity; 1002 (with the
/// kernel message) when one cannot be allocated, else 0.
YXKERNEL_EXPORT int BuildNodeConflicts(YXKModel& model, const QKANode& node);

/// Projects a real vehicle onto the movements its place conflicts with.
YXKERNEL_EXPORT int ActivateVehConflicts(
    YXKModel& model, VehiclesTemps* temps, veh* vehicle, int reactionSteps);
/// Releases the vehicle's records and their conflict vehicles (mode 4: all of them).
YXKERNEL_EXPORT void RemoveVehFromConflictZones(
    YXKModel& model, VehiclesTemps* temps, veh* vehicle, int mode);

/// Whether one of the vehicle's records belongs to a conflict of movements from different lanes
/// whose zone begins at or after x.
YXKERNEL_EXPORT bool HasConflictAheadWithOtherOrigin(const veh* vehicle, double x);
/// The conflict of one of the vehicle's records whose other entity is `entity`, or null.
YXKERNEL_EXPORT confe* FindVehConflictWithEntity(const veh* vehicle, const enti* entity);
/// Moves a vehicle stopped behind a conflict vehicle past the conflict vehicles that block it when
/// it and the vehicle they stand for wait for each other, or when it waited longer than its
/// give-way time in a waiting chain that closes on itself; 1 when it was moved.
YXKERNEL_EXPORT int BreakGiveWayDeadlock(YXKModel& model, veh* vehicle);
