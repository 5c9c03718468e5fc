#pragma once
// Filling the API's vehicle records from kernel vehicles and back, in the model's units.

#include "microkernel/api/QKIApi.h"
#include "microkernel/yxkernel_export.h"

class YXKModel;
struct enti;
struct veh;

/// Metres (m/s) to the model's length (speed) unit: feet (mph) when the model is not metric;
/// speeds come out in km/h or mph.
YXKERNEL_EXPORT double LengthToUserUnits(const YXKModel& model, double metres);
YXKERNEL_EXPORT double LengthFromUserUnits(const YXKModel& model, double value);
YXKERNEL_EXPORT double SpeedToUserUnits(const YXKModel& model, double metresPerSecond);
/// A speed in the model's unit (km/h or mph) to m/s.
YXKERNEL_EXPORT double SpeedFromUserUnits(const YXKModel& model, double value);
/// The world point at a position along the entity (clamped to its polyline).
YXKERNEL_EXPORT void EntityPointAt(const enti* entity, double position, double* x, double* y, double* z);

/// The dynamic state; `junctionList` keeps the junction entity's lane in `numberLane`.
YXKERNEL_EXPORT InfVeh MakeInfVeh(const YXKModel& model, const veh* vehicle, bool junctionList);
YXKERNEL_EXPORT StaticInfVeh MakeStaticInfVeh(const YXKModel& model, const veh* vehicle);
/// Stores the record's parameters (not its type) in the kernel's units and applies its flags.
YXKERNEL_EXPORT void ApplyStaticInfVeh(const YXKModel& model, veh* vehicle, const StaticInfVeh& parameters);
