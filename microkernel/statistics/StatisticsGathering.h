#pragma once
// The statistics services the run loop calls. Gathering is off until the statistics subsystem
// lands: nothing is pending and nothing is brought up to date.

#include "microkernel/yxkernel_export.h"

class YXKModel;

YXKERNEL_EXPORT void DeletePendingVehicles(YXKModel& model);
YXKERNEL_EXPORT void UpdateStatisticsToTime(YXKModel& model, double time, int flag);
/// Computes the interval ending at `time` seen at `now`.
YXKERNEL_EXPORT void ComputeStatisticsInterval(YXKModel& model, double time, double now, int flag);
/// Drops the oldest in-memory interval of every statistics list.
YXKERNEL_EXPORT void DropOldestStatisticsInterval(YXKModel& model);
YXKERNEL_EXPORT void FreeStatisticsRecords(YXKModel& model);
YXKERNEL_EXPORT void WriteFinalStatistics(YXKModel& model);
