#pragma once
// The entity and system vehicle counts and the stop state of vehicles, which give-way reads.
// Statistics gathering proper is off: only the counts the behaviour relies on are kept.

#include "microkernel/yxkernel_export.h"

class YXKModel;
struct enti;
struct veh;

/// A vehicle moves from one entity to another (either may be null: entry, exit).
YXKERNEL_EXPORT void ActualizarConte(YXKModel& model, enti* from, enti* to, veh* vehicle);
/// +1 a vehicle entered the system, −1 it left; the lost count changes under the model lock.
YXKERNEL_EXPORT void ActualizarConteSis(YXKModel& model, int change, veh* vehicle);
YXKERNEL_EXPORT void AddStoppedVehicle(YXKModel& model, veh* vehicle, enti* entity, bool newStop);
YXKERNEL_EXPORT void RemoveStoppedVehicle(YXKModel& model, veh* vehicle, enti* entity, bool endStop);
/// The per-step stop detection of a real vehicle.
YXKERNEL_EXPORT void UpdateVehicleStopState(YXKModel& model, veh* vehicle);
