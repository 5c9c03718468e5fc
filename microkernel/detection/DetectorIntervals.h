#pragma once
// The detection output of a run: every stationary step adds to each detector's open interval
// record; at each detection end the records are written to the results and closed.

#include "microkernel/yxkernel_export.h"

class YXKModel;
struct DetectorInterval;
struct detector;
struct veh;

/// The interval in seconds from its text and the first detection end on the statistics clock.
YXKERNEL_EXPORT void InitDetectionInterval(YXKModel& model);
/// One open record per detector; nothing when detection is off.
YXKERNEL_EXPORT void OpenDetectorIntervals(YXKModel& model);
/// Adds the step's vehicles to the open records (only with `countIntoRecords`); 0, or 1002 when
/// the search could not be allocated.
YXKERNEL_EXPORT int DetectStep(YXKModel& model, int countIntoRecords);
/// At the step whose statistics clock reached the detection end: writes, closes and reopens the
/// records, calls the detection alarm and moves the end on.
YXKERNEL_EXPORT void EndDetectionInterval(YXKModel& model);
YXKERNEL_EXPORT void WriteDetectorIntervalsToResults(YXKModel& model);
YXKERNEL_EXPORT void CloseDetectorIntervals(YXKModel& model, double end);
YXKERNEL_EXPORT void FreeDetectorIntervals(YXKModel& model);
/// Appends the detection to the record and writes its row of the equipped-vehicle table.
YXKERNEL_EXPORT void RecordEquippedDetection(YXKModel& model, int detectorId, DetectorInterval* record,
    const veh* vehicle, double time, bool speedGathered, bool headwayGathered);

// Values of an interval record for one slot, as the results and the API give them.
YXKERNEL_EXPORT int IntervalCount(const DetectorInterval& record, int slot);
/// km/h; −1 without vehicles.
YXKERNEL_EXPORT double IntervalMeanSpeed(const DetectorInterval& record, int slot);
/// Percent of the interval; −1 for an interval of no length.
YXKERNEL_EXPORT double IntervalOccupancy(const DetectorInterval& record, int slot);
/// Seconds; −1 below two vehicles.
YXKERNEL_EXPORT double IntervalMeanHeadway(const DetectorInterval& record, int slot);
/// Vehicles per km; 0 without vehicles.
YXKERNEL_EXPORT double IntervalDensity(const detector& d, const DetectorInterval& record, int slot);
