#pragma once
// Vehicle generation of a run: section arrivals of a traffic-state demand, sources of an O/D
// demand and the release of the entrance queues. Without a demand loaded nothing is due.

#include "microkernel/yxkernel_export.h"

class DTAPath;
class VehiclesTemps;
class YXKModel;
class YXKSection;
struct Destination;
struct SectionArrival;
struct centroide;
struct source;
struct enti;
struct veh;

/// Codes of a vehicle entry at a section.
enum : int { kNoFeasibleLane = -7003, kNoRoom = -7004 };

/// The trip of an O/D vehicle: its centroids, the path it follows and the destination's
/// connector and route kind the assignment chose.
struct ODTrip
{
    centroide* origin = nullptr;
    centroide* destination = nullptr;
    DTAPath* path = nullptr;
    int exitConnection = -1;
    int routeType = 0;
};

YXKERNEL_EXPORT int BuildSectionArrivals(YXKModel& model);
YXKERNEL_EXPORT void RescheduleSectionArrivals(YXKModel& model, int endOfWarmUp);
YXKERNEL_EXPORT int GenerateSectionVehicles(YXKModel& model);
/// One source per vehicle type for every O/D pair with trips, after the fractional trips are
/// rounded with draws from a copy of the model's seed; 0, or 1002.
YXKERNEL_EXPORT int BuildSources(YXKModel& model);
/// A fractional number of trips a becomes floor(a) + 1 with probability a − floor(a), else
/// floor(a); whole numbers draw nothing. The slice totals stay as they were.
YXKERNEL_EXPORT void RoundFractionalTrips(Destination& entry, int vehicleTypes, int* seed);
YXKERNEL_EXPORT bool HasTrips(const Destination& entry, int vehicleTypes);
/// Seconds to the source's next arrival: its slice's length shared among the slice's trips, drawn
/// by the origin's arrival type from the origin's stream; the largest double when nothing is due.
YXKERNEL_EXPORT double NextSourceHeadway(YXKModel& model, source& item, bool first);
YXKERNEL_EXPORT void RescheduleSourceArrivals(YXKModel& model, int endOfWarmUp);
/// Enters one vehicle of the source at `time`: 0 (entered, or the type has no lane there), −1 no
/// room (`section` and `trip` say where and how it waits), −2 no path (the source stops).
YXKERNEL_EXPORT int EnterSourceVehicle(
    YXKModel& model, source& item, double time, YXKSection** section, ODTrip* trip);
YXKERNEL_EXPORT int GenerateSourceVehicles(YXKModel& model);
YXKERNEL_EXPORT void ReleaseEntranceQueues(YXKModel& model);
/// True in the step in which a demand slice after the first begins.
YXKERNEL_EXPORT bool DemandSliceBeganInStep(YXKModel& model);
/// Frees the section arrival records.
YXKERNEL_EXPORT void FreeSectionArrivals(YXKModel& model);

/// Seconds to the next arrival of the record; −1 when its type has no flow in any slice; the
/// largest double when nothing is due by headway (also for a headway that is not a positive,
/// finite number).
YXKERNEL_EXPORT double NextArrivalHeadway(YXKModel& model, const SectionArrival& record, bool first);
/// Draws the vehicle's parameters of the type from the stream.
YXKERNEL_EXPORT void AssignParametersPhisicsVehicle(YXKModel& model, veh* vehicle, int type, int* seed);
/// Room for the vehicle behind the last vehicle of the lane.
YXKERNEL_EXPORT bool EntranceHasRoom(YXKModel& model, enti* lane, veh* vehicle, int reactionSteps);
/// Enters a vehicle of the type at the section: its id, or −7003 (no lane for the type), −7004
/// (no room), −1 (no record).
YXKERNEL_EXPORT int QKIEnterVehARCO(
    YXKModel& model, YXKSection* section, int type, double time, bool newId, int id, bool withTurnings);
/// Enters an O/D vehicle with drawn parameters on its trip: its id, or −7003, −7004, −2 (the path
/// does not go on from the section); announces it.
YXKERNEL_EXPORT int QKIEnterVehSOURCE(YXKModel& model, YXKSection* section, int type, double time, bool newId,
    int id, const veh& drawn, const ODTrip& trip);
