#pragma once
// The leader an entity offers to a vehicle entering it, kept with a reaction-time history, and
// the virtual leader built from it for a vehicle that looks beyond its entity.

#include "microkernel/yxkernel_export.h"

class VehiclesTemps;
class YXKModel;
struct EntiLeaderRecord;
struct EntiSuccessorLink;
struct enti;
struct veh;

/// Far-away leader position and speed.
constexpr double kFarLeader = 99999999.0;

YXKERNEL_EXPORT double GetLeaderInfoPosition(const YXKModel& model, const EntiLeaderRecord& info, int k);
YXKERNEL_EXPORT double GetLeaderInfoSpeed(const YXKModel& model, const EntiLeaderRecord& info, int k);
/// Position p and speed w now; history entry i holds p (constant) or p − w·step·i, and w.
YXKERNEL_EXPORT void SetLeaderInfoFixed(YXKModel& model, enti* entity, double p, double w, bool constant);
/// The speed limit of an entity's lane, or its turning's speed for a junction entity.
YXKERNEL_EXPORT double EntityLimit(const enti* entity);
/// The virtual leader of a vehicle beyond entity L, built in R; null when none can be given.
YXKERNEL_EXPORT veh* BuildNextEntityLeader(YXKModel& model, veh* vehicle, enti* L, EntiSuccessorLink** next,
    veh* R, int index, VehiclesTemps* temps);
