#pragma once
// Each vehicle's look-ahead: the turnings it takes at the end of its section and the next ones,
// chosen by the turning shares of the traffic state or along the paths of an O/D vehicle.

#include "microkernel/yxkernel_export.h"

#include <vector>

class DTACentroid;
class YXKCnxa;
class YXKModel;
class YXKSection;
struct centroide;
struct enti;
struct veh;

/// Look-ahead entries from `first` on, to be chosen for a vehicle after a parallel layer.
struct DeferredTurning
{
    veh* vehicle;
    int first;
    YXKSection* previous;
    YXKSection* section;
};

/// While set (in a parallel pass), the calling thread's choices of further entries are queued
/// here instead of drawn: several blocks of a layer may draw from the same section's stream.
YXKERNEL_EXPORT void SetDeferredTurnings(std::vector<DeferredTurning>* queue);
/// Forgets what the calling thread queued for a vehicle: it is freed, or its whole look-ahead
/// is chosen anew.
YXKERNEL_EXPORT void DropDeferredTurnings(const veh* vehicle);
/// Draws the queued entries in their order and empties the queue.
YXKERNEL_EXPORT void ApplyDeferredTurnings(YXKModel& model, std::vector<DeferredTurning>& queue);

/// The assignment's record of a centroid as an origin or as a destination: the run's assignment
/// network's when one is attached, else the centroid's own.
YXKERNEL_EXPORT DTACentroid* AssignmentCentroid(
    const YXKModel& model, const centroide* centroid, bool asOrigin);
YXKERNEL_EXPORT int GetCurrentTrafficStateIndex(const YXKModel& model);
/// The turning of a section for a vehicle, by the shares of the entry of the section it came
/// from (the first entry without one); one draw from the section's stream.
YXKERNEL_EXPORT YXKCnxa* ChooseNextTurningByTrafficState(
    YXKModel& model, const veh* vehicle, YXKSection* previous, YXKSection* section);
/// The turning of a section along an O/D vehicle's path; null once its destination is reached.
/// Without a way on along the path, a turning drawn from the origin's stream.
YXKERNEL_EXPORT YXKCnxa* ChooseNextTurningOD(
    YXKModel& model, veh* vehicle, enti* entity, YXKSection* section);
/// Entry 0 given, entries 1 … depth − 1 chosen.
YXKERNEL_EXPORT void ComputeNextTurnings(YXKModel& model, veh* vehicle, YXKCnxa* turning);
/// The whole look-ahead of a vehicle placed on an entity.
YXKERNEL_EXPORT void ComputeNextTurningsFromEntity(YXKModel& model, veh* vehicle, enti* entity);
/// The vehicle passed to the next section: entries move down and a new last one is chosen.
YXKERNEL_EXPORT void AdvanceNextTurnings(YXKModel& model, veh* vehicle);
