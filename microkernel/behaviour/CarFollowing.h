#pragma once
// The longitudinal model: Gipps' car following with the kernel's bounds, the restart of stopped
// vehicles, the integration of the position and the guard against overlapping the leader.
// Signals, give-way lines and the traffic of the next entity reach it as the vehicle's leader.

#include "microkernel/yxkernel_export.h"

class VehiclesTemps;
class YXKModel;
struct enti;
struct veh;

YXKERNEL_EXPORT double GetAccelerationComponentInGippsModelForSpeed(const YXKModel& model, const veh* vehicle,
    double desiredSpeed, double acceleration, int reactionSteps, double span, double brakingSpan);
YXKERNEL_EXPORT double GetAccelerationComponentInGippsModel(const YXKModel& model, const veh* vehicle);
/// The highest speed from which the vehicle still stops behind a braking leader; b·T (negative)
/// when none is safe.
YXKERNEL_EXPORT double GetDecelerationComponentInGippsModel(double speed, double deceleration,
    int reactionSteps, double leaderSpeed, double gap, double leaderDeceleration, double step, bool scaling);
YXKERNEL_EXPORT double EstimateLeaderDeceleration(
    const YXKModel& model, const veh* follower, const veh* leader);
YXKERNEL_EXPORT double GetMaxAccelerationOnSlope(const veh* vehicle);
/// The two-lane model's speed of the adjacent lane seen from a position.
YXKERNEL_EXPORT double GetTwoLanesAdjacentLaneSpeed(
    const YXKModel& model, const enti* lane, double position, double desiredSpeed, int reactionSteps);
/// Minimum distance, plus the safety distance behind a real leader that moves.
YXKERNEL_EXPORT double MinGapToLeader(const veh* vehicle, const veh* leader);
YXKERNEL_EXPORT void EnforceHeadwayAndNoOverlap(const YXKModel& model, const veh* vehicle, const veh* leader,
    double leaderPosition, double leaderLength, double leaderSpeed, double& speed, double step,
    double& displacement);
/// The speed for the step; τ < 0 stands for the step.
YXKERNEL_EXPORT double getCarFollowingSpeed(YXKModel& model, VehiclesTemps* temps, veh* vehicle,
    int reactionSteps, const veh* leader, double leaderDeceleration, double span, bool& stop,
    double& stopDistance);
/// Moves the vehicle for the step; 0.
YXKERNEL_EXPORT int CarFollowing(YXKModel& model, VehiclesTemps* temps, veh* vehicle, int reactionSteps);
