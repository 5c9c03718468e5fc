#pragma once
// Courtesy yielding: a vehicle that lets another one into its lane brakes for it as if it were
// already ahead. Also the car-following steps with an upper speed bound that lane changing uses,
// and the gap rules they share with car following.

#include "microkernel/yxkernel_export.h"

class YXKModel;
struct veh;

/// B lets A into its lane ahead of it; `offset` is added to A's position seen from B. 1.
YXKERNEL_EXPORT int DejaPaso(YXKModel& model, veh* A, veh* B, double offset);
/// Drops the courtesy links of a vehicle that leaves its lane or the network, at both ends.
YXKERNEL_EXPORT void DropCourtesyLinks(veh* vehicle);
/// The step of a vehicle that yields to its courtesy target; k is the history index. 0.
YXKERNEL_EXPORT int CourtesyCarFollowingStep(YXKModel& model, veh* vehicle, int k);
/// Car following behind the leader with the speed at most `bound`; 1.
YXKERNEL_EXPORT int BoundedCarFollowingStep(YXKModel& model, veh* vehicle, double bound, int k);
/// The same during a lane change: the vehicle's own state one history step later, no bound on
/// the braking. 0.
YXKERNEL_EXPORT int BoundedCarFollowingStepInLaneChange(YXKModel& model, veh* vehicle, double bound, int k);
YXKERNEL_EXPORT double SafetyDistance(
    const YXKModel& model, const veh* vehicle, bool giveWay, bool minimumDistance);
/// Whether the vehicle can stay behind a leader at `leaderPosition` braking no harder than its
/// normal deceleration; `offset` shifts its own position.
YXKERNEL_EXPORT bool CanDecelerateComfortably(const YXKModel& model, const veh* vehicle, double offset, int k,
    double leaderPosition, double leaderSpeed, double leaderDeceleration);
/// The first vehicle behind `vehicle` that can brake comfortably for `merging` placed at
/// `position` with `speed`; null when a fictitious one comes first or none can.
YXKERNEL_EXPORT veh* FindFollowerAbleToYield(
    const YXKModel& model, veh* vehicle, double& offset, double position, double speed, const veh* merging);
