#pragma once
// The vehicle services of the extension API that the behaviour calls: past states, reaction
// time, placing and moving a vehicle with its histories, leader copies and removal.

#include "microkernel/yxkernel_export.h"

class YXKModel;
struct EntiLeaderRecord;
struct enti;
struct veh;

/// Position (speed) k steps ago: k = 0 now, 1 … history length stored, anything else 0.
YXKERNEL_EXPORT double QKIGetXAnterior(const YXKModel& model, const veh* vehicle, int k);
YXKERNEL_EXPORT double QKIGetVelAnterior(const YXKModel& model, const veh* vehicle, int k);
/// Reaction time in steps (1 for a fictitious vehicle); with `withSection`, a vehicle on a
/// section lane adds its section's variation. Never below 1.
YXKERNEL_EXPORT int QKIVehGetReactionTime(const YXKModel& model, const veh* vehicle, bool withSection);
/// Places the vehicle: every history entry i holds the speed and the position itself
/// (`constant`) or position − step · speed · i.
YXKERNEL_EXPORT void SetVehPositionSpeed(
    YXKModel& model, veh* vehicle, double position, double speed, bool constant);
/// Records a move: the histories shift by one (a speed below 0.01 kept as 0), then the new
/// state is set.
YXKERNEL_EXPORT void ShiftVehPastStates(YXKModel& model, veh* vehicle, double position, double speed);
/// The state of an entity's leader information, every position shifted.
YXKERNEL_EXPORT void SetVehStateFromLeaderInfo(
    YXKModel& model, const EntiLeaderRecord& info, veh* vehicle, double shift);
/// Whether the vehicle's place in its list is valid for a check against the current step.
YXKERNEL_EXPORT bool IsVehUpdatedThisStep(const YXKModel& model, const veh* vehicle);
/// A vehicle that left at an exit or its destination: out of its entity, counted, announced
/// and freed.
YXKERNEL_EXPORT void QKIRemoveVehicleExitedFromSystem(YXKModel& model, veh* vehicle);
/// Advances the vehicle's segment index on its entity to the segment holding its position.
YXKERNEL_EXPORT void AdvanceSegmentIndex(veh* vehicle);
/// Moves the vehicle, its past positions and its lane-change reference by the distance.
YXKERNEL_EXPORT void OffsetVehPosition(YXKModel& model, veh* vehicle, double distance);
/// The source's histories, position and speed.
YXKERNEL_EXPORT void CopyVehPastStates(YXKModel& model, veh* vehicle, const veh* source);
/// Clears the tracked mark (its tracking record goes with it).
YXKERNEL_EXPORT void ClearVehTrackedFlag(veh* vehicle);
