#pragma once
// The per-entity passes of a step: vehicle update, conflict release and activation, the
// leaving pass and the leader information. Entities carry no vehicles yet, so every pass
// succeeds without doing anything.

#include "microkernel/yxkernel_export.h"

class VehiclesTemps;
class YXKModel;
struct enti;

YXKERNEL_EXPORT int UpdateEntityVehicles(YXKModel& model, VehiclesTemps* pool, enti* entity);
YXKERNEL_EXPORT int DeactivateEntityConflicts(YXKModel& model, VehiclesTemps* pool, enti* entity);
YXKERNEL_EXPORT int ActivateEntityConflicts(YXKModel& model, VehiclesTemps* pool, enti* entity);
YXKERNEL_EXPORT int UpdateVehsLeavingEntity(VehiclesTemps* pool, enti* entity);
YXKERNEL_EXPORT int UpdateEntityLeaderInfo(
    YXKModel& model, VehiclesTemps* pool, enti* entity, int markUpdated);
YXKERNEL_EXPORT int InitEntityLeaderInfo(YXKModel& model, enti* entity);
/// Takes every real vehicle off the entity and zeroes its vehicle counters.
YXKERNEL_EXPORT void RemoveEntityVehicles(YXKModel& model, enti* entity);
