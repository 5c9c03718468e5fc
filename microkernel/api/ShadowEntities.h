#pragma once
// Shadow entities: narrower copies of a lane entity running alongside it, so that a vehicle can
// take only part of a lane's width, and the shadow vehicles a vehicle casts on them. A lane
// entity and its shadow entities all point to the same table; the lane entity is the one the
// table names.

#include "microkernel/yxkernel_export.h"

#include <vector>

class VehiclesTemps;
class YXKModel;
struct enti;
struct veh;

/// Shadow entities a section gives each of its lanes and turning movements.
constexpr int kShadowEntitiesPerLane = 3;

struct YXKERNEL_EXPORT ShadowEntityTable
{
    std::vector<enti*> entities;
    enti* laneEntity = nullptr;
    /// Lane number of the first shadow entity; the others follow in order.
    int firstLane = 0;
    bool connected = false;
};

/// The table of a lane entity that has shadow entities; null for any other entity, shadow
/// entities included.
YXKERNEL_EXPORT ShadowEntityTable* LaneShadowTable(const enti* entity);
/// The lane entity a shadow entity runs beside; null when the entity is not a shadow entity.
YXKERNEL_EXPORT enti* ShadowLaneEntity(const enti* entity);

/// Fills the table with `count` shadow entities of the lane entity, taken from the model's entity
/// pool, and hangs it on the lane entity; shadow k lies (count / 2 − k − 0.5) × width / count to
/// the right of the lane. False when a record or its polyline cannot be allocated (the table
/// keeps those made).
YXKERNEL_EXPORT bool CreateShadowEntities(ShadowEntityTable* table, enti* laneEntity, int count, int firstLane);
/// Links each shadow entity to the shadow entity at the same index of every next entity of the
/// lane entity, through the same connection (which carries the turning's priorities); an exit
/// link stays an exit. Once per table; false when a link cannot be allocated.
YXKERNEL_EXPORT bool ConnectShadowEntities(ShadowEntityTable* table);
/// The i-th (1-based) shadow entity; null outside 1 … count.
YXKERNEL_EXPORT enti* GetShadowEntityByIndex(const ShadowEntityTable* table, int i);
YXKERNEL_EXPORT int GetShadowEntityCount(const ShadowEntityTable* table);
/// The vehicle records on a lane entity and its shadow entities are about to go with their
/// pools: their shadow lists are freed and the shadow entities emptied.
YXKERNEL_EXPORT void DropShadowEntityVehicles(enti* entity);
/// Drops the table of a lane entity (its shadow entities belong to their section's or
/// connection's list) and clears the entity's reference to any table.
YXKERNEL_EXPORT void ReleaseShadowEntityTable(enti* entity);

/// The vehicles just ahead of and just behind a position on an entity, fictitious ones included.
YXKERNEL_EXPORT void FindLeaderFollowerAtPosition(const enti* entity, double position, veh** ahead, veh** behind);
/// Puts one shadow of the vehicle on the entity, unless its rear would lie beyond the rear of
/// the vehicle found ahead there. 0, or 1 when no record can be had.
YXKERNEL_EXPORT int CreateVehicleShadow(YXKModel& model, VehiclesTemps* temps, enti* entity, veh* vehicle);
/// Puts the shadows the vehicle's current entity calls for: on a lane entity with shadow
/// entities, those its width covers (all of them for a fictitious vehicle); on the middle shadow
/// entity of a lane, one on the lane entity. 0, or 1 when a shadow could not be made.
YXKERNEL_EXPORT int CreateVehicleShadows(YXKModel& model, VehiclesTemps* temps, veh* vehicle);
/// Takes every shadow of the vehicle out of the system and frees its list.
YXKERNEL_EXPORT void RemoveVehicleShadows(veh* vehicle);
/// A shadow removed on its own leaves its vehicle's list.
YXKERNEL_EXPORT void DetachVehicleShadow(veh* shadow);

/// The step's vehicle update and leaving pass on each shadow entity; 1 as soon as one fails.
YXKERNEL_EXPORT int UpdateShadowEntities(ShadowEntityTable* table, YXKModel& model, VehiclesTemps* temps);
/// The leader each shadow entity offers to vehicles entering it.
YXKERNEL_EXPORT void RefreshShadowLeaders(
    ShadowEntityTable* table, YXKModel& model, VehiclesTemps* temps, int markUpdated = 0);
