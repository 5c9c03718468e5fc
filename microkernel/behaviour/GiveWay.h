#pragma once
// Give-way decisions: whether a vehicle may pass a give-way point of its next turning, by the
// times the vehicles on the priority movements need to reach and to clear the conflict zones.
// The answer is a stopped obstacle at the point, put ahead of the vehicle as a temporary leader.

#include "microkernel/yxkernel_export.h"

#include <vector>

class EntitatPrio;
class VehiclesTemps;
class YXKCnxa;
class YXKModel;
class YXKSection;
struct nodo;
struct EntiSuccessorLink;
struct enti;
struct veh;
struct zonaconf;

/// The tree of entities feeding priority entity B up to its conflict with A; null when they
/// have no conflict (nothing kept then).
YXKERNEL_EXPORT EntitatPrio* GetEntitatsPrioritaries(
    YXKModel& model, enti* A, enti* B, const YXKCnxa* turning, double maxDistance);
YXKERNEL_EXPORT void BuildPriorityTree(enti* X, double toBegin, double toEnd, int depth, EntitatPrio*& parent,
    std::vector<const YXKCnxa*>& path, double maxDistance, int maxDepth);

YXKERNEL_EXPORT bool IsFarVirtualVehicle(const veh* vehicle);
YXKERNEL_EXPORT void SetObstacleVehicle(
    YXKModel& model, veh* vehicle, enti* entity, double offset, double position);
YXKERNEL_EXPORT void SetFarVirtualVehicle(YXKModel& model, veh* vehicle, enti* entity);

/// Seconds to cover a distance from the vehicle's speed, accelerating up to the turning speed.
YXKERNEL_EXPORT double TimeToCover(const veh* vehicle, const YXKCnxa* connection, double distance);
YXKERNEL_EXPORT void ConflictEntryExitTimes(const enti* E, const YXKCnxa* connection, double offset,
    const zonaconf* zone, const veh* vehicle, const enti* Z, double& entry, double& exit);
/// When a priority vehicle reaches the zone (a, b: its entity's end to the zone's begin and end).
YXKERNEL_EXPORT void VehConflictTimes(const YXKModel& model, const veh* vehicle, double a, double b,
    double& arrival, double& clearance, double margin, double extraMargin, double freeSpace, int depth);
/// A vehicle's position and speed at the start of the step (one step back once it has moved).
YXKERNEL_EXPORT void StartOfStepState(
    const YXKModel& model, const veh* vehicle, double& position, double& speed);
YXKERNEL_EXPORT double FreeSpaceAhead(const YXKModel& model, const enti* entity, double position);
YXKERNEL_EXPORT bool IsVehOnPriorityBranch(
    const YXKModel& model, const veh* vehicle, int depth, const std::vector<const YXKCnxa*>& path);
YXKERNEL_EXPORT bool CanGoBeforePriorityBranch(const YXKModel& model, const EntitatPrio* node, double margin,
    double entry, double exit, double conflictMargin, double extraMargin, double freeSpace);
YXKERNEL_EXPORT bool CanCrossConflict(YXKModel& model, enti* A, enti* B, double margin, double entry,
    double exit, const YXKCnxa* turning, double maxDistance, double conflictMargin, double extraMargin);
YXKERNEL_EXPORT bool CanEnterConflictsOfNextTurning(YXKModel& model, enti* E, veh* vehicle,
    EntiSuccessorLink* next, int reactionSteps, int index, double offset, double from, double to);
/// The virtual vehicle W for give-way point i at P (kind `kind`) of the vehicle's next turning.
YXKERNEL_EXPORT veh* ModelGiveWay(YXKModel& model, veh* vehicle, const YXKCnxa* turning, enti* E, int i,
    double P, int kind, EntiSuccessorLink* next, veh* W, int reactionSteps, int index, double offset,
    double from, double to);
/// The give-way obstacle of the vehicle's next turning, put directly ahead of it when it is more
/// restrictive than its leader; null when none was put.
YXKERNEL_EXPORT veh* AddGiveWayLeader(
    YXKModel& model, VehiclesTemps* temps, veh* vehicle, enti* E, int reactionSteps);

/// The turnings that have priority over the connection, as the plug-in's priority callback
/// gives them for the turning (section, destination); turnings of the section itself are left
/// out. 0, or 1002 when the list cannot be allocated.
YXKERNEL_EXPORT int ObtainTurningPriorities(YXKModel& model, YXKSection* section, YXKCnxa* turning);
/// The priority lists of every connection with give-way points entering the junction; 0 or
/// 1002. Junctions may be handled on several threads at once.
YXKERNEL_EXPORT int computeNodePriorities(YXKModel& model, nodo& junction);
