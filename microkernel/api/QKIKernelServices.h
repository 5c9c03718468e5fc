#pragma once
// Kernel-side helpers of the extension API that other parts of the kernel call.

#include "microkernel/yxkernel_export.h"

class YXKSection;
struct veh;

/// Rounds halves away from zero.
YXKERNEL_EXPORT int RoundToNearestInt(double value);
/// The length of a section, or of its whole group when it is a part of one.
YXKERNEL_EXPORT double GetSectionGroupLength(const YXKSection* section);
/// A vehicle leaves the system: the API's vehicle list and its map of vehicles driven from
/// outside stop referring to it.
YXKERNEL_EXPORT void ForgetVehicle(const veh* vehicle);
/// Lets the stopped vehicle right behind a signal-stop vehicle move off, unless (checking) the
/// stop still holds back that vehicle's next turning.
YXKERNEL_EXPORT void ReleaseSignalStopFollower(veh* stopVehicle, bool checkAffected);
/// The 2D distance from (x, y) to the segment, with `along` the distance from its first end to
/// the nearest point; 100000 (along unchanged) for a point more than 2 beyond the segment's box.
YXKERNEL_EXPORT double PointToSegmentDistance(
    double x, double y, double x1, double y1, double x2, double y2, double* along);
/// The front's position from the start of its road section (earlier parts of a group counted),
/// or from the start of its turning.
YXKERNEL_EXPORT double GetVehPositionInSection(const veh* vehicle);
/// From the front to the end of its section (group) or turning.
YXKERNEL_EXPORT double GetVehDistance2End(const veh* vehicle);
/// Whether graphical vehicle information is enabled and not paused by fast-forward mode.
YXKERNEL_EXPORT bool GraphicalInfoActive();
/// The deceleration (m/s², positive) from which a vehicle's brake light shows.
YXKERNEL_EXPORT void SetBrakeLightDeceleration(double metresPerSecondSquared);
/// Once per vehicle and step: ends a lane-change intention, a finished lane change or a turn
/// that is over, and switches the brake light off.
YXKERNEL_EXPORT void UpdateVehTurnSignals(veh* vehicle);
/// A vehicle adapting to one on lane b while on lane a.
YXKERNEL_EXPORT void SignalLaneChangeIntention(veh* vehicle, int laneFrom, int laneTo);
/// A lane change from lane a to lane b starts or goes on.
YXKERNEL_EXPORT void SetVehTurnSignals(veh* vehicle, int laneFrom, int laneTo);
/// The vehicle's next turning was chosen or changed: within 30 m of its section's end a turn
/// away from straight on shows its side.
YXKERNEL_EXPORT void SetVehTurnSignalsForNextTurn(veh* vehicle);
YXKERNEL_EXPORT void SetVehBrakeLight(veh* vehicle, double step);
