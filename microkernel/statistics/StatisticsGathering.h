#pragma once
// Statistics gathering of a micro run: the records are opened per interval, fed by the vehicle
// update (occupancy changes, section traversals, network exits), brought up to a time, and the
// oldest partial records discarded. The run loop and the vehicle update call these.

#include "microkernel/yxkernel_export.h"

class YXKCnxa;
class YXKModel;
class YXKSection;
struct conte;
struct enti;
struct estad;
struct veh;
template <class T> struct _item;

YXKERNEL_EXPORT void DeletePendingVehicles(YXKModel& model);

/// A zeroed record of n slots (squared sums with deviations, lost counts on request); null,
/// after a message, when memory runs out.
YXKERNEL_EXPORT estad* NewEstad(int nSlots, bool withDev, bool withLost);
YXKERNEL_EXPORT conte* NewConte(int nSlots);
/// Vehicle-type slots of every record: the number of vehicle types + 1 per type, else 1.
YXKERNEL_EXPORT int StatisticsSlots(const YXKModel& model);

/// Opens the interval's records at `start` (occupancy at `conteStart`), with run records when
/// asked; 0, or −1 after "Error: Memory allocation" when records could not be made.
YXKERNEL_EXPORT int OpenStatisticsInterval(
    YXKModel& model, double start, double conteStart, bool withRunRecords);
/// The first interval and the run records at the start of the run; 0 or −1 as above.
YXKERNEL_EXPORT int InitStatisticsRecords(YXKModel& model);
/// Brings every current record up to t; `reset` restarts the run occupancy integrals at t.
YXKERNEL_EXPORT void UpdateStatisticsToTime(YXKModel& model, double t, bool reset);
/// Removes the oldest partial record of every holder.
YXKERNEL_EXPORT void DiscardFirstPartialRecords(YXKModel& model);
YXKERNEL_EXPORT void FreeStatisticsRecords(YXKModel& model);

/// The record of a list that covers t: near the clock the current one (or the one that has
/// just closed at t), else the first whose period holds t; null when none does.
YXKERNEL_EXPORT estad* GetEstadAtTime(const _item<estad>& list, double t);
YXKERNEL_EXPORT conte* GetConteAtTime(const _item<conte>& list, double t);

/// The occupancy integral of one record between changes: vehTime grows by the vehicles present
/// since the last change, then the count changes by delta.
YXKERNEL_EXPORT void ConteStep(conte& record, int slot, int delta, double t);
YXKERNEL_EXPORT void UpdateConteToTime(conte& record, double end, double t, bool reset);

/// One traversal: travel time, delay, distance, stop time and stops; with `perKm` the times
/// and stops are summed per kilometre of the distance.
struct Traversal
{
    double travelTime;
    double delay;
    double distance;
    double stopTime;
    double stops;
    bool perKm;
};

/// Adds the traversal to slot 0 and the given slot of a record. A zero distance or travel time
/// adds nothing.
YXKERNEL_EXPORT void AddTraversal(estad& record, int slot, const Traversal& traversal, bool withDev);
/// The vehicle's slot in the records: its type with per-type statistics, else 0.
YXKERNEL_EXPORT int VehicleStatisticsSlot(const YXKModel& model, const veh* vehicle);
/// A generated vehicle enters the streams that start at its first section.
YXKERNEL_EXPORT void EnterVehicleInStreams(YXKModel& model, const veh* vehicle, const YXKSection* first);

/// When, within the step just simulated, the vehicle crossed from `left` into `entered` (null:
/// out of the network): the end of the step less its overshoot at its speed.
YXKERNEL_EXPORT double BoundaryCrossingTime(
    const YXKModel& model, const veh* vehicle, const enti* left, const enti* entered);
/// A vehicle leaves the section of `left` into `entered` (null: it leaves the network).
YXKERNEL_EXPORT int AddSectionStatistics(YXKModel& model, veh* vehicle, enti* left, enti* entered);
YXKERNEL_EXPORT void AddTurningEstad(YXKModel& model, veh* vehicle, YXKCnxa* turning, double freeFlow,
    double travelTime, double extra, double length);
/// A vehicle leaves the network: its trip, per kilometre, to the system records. 1 when a
/// record is missing.
YXKERNEL_EXPORT int AddSystemStatistics(YXKModel& model, veh* vehicle);
/// An O/D vehicle leaves the network: its trip to its pair's records. 1 when not gathered.
YXKERNEL_EXPORT int AddODPairStatistics(YXKModel& model, veh* vehicle, enti* left);
