#pragma once
// Vehicle generation of a run: section arrivals of a traffic-state demand, sources of an O/D
// demand and the release of the entrance queues. Without a demand loaded nothing is due.

#include "microkernel/yxkernel_export.h"

class YXKModel;

YXKERNEL_EXPORT int BuildSectionArrivals(YXKModel& model);
YXKERNEL_EXPORT void RescheduleSectionArrivals(YXKModel& model, int endOfWarmUp);
YXKERNEL_EXPORT int GenerateSectionVehicles(YXKModel& model);
YXKERNEL_EXPORT int BuildSources(YXKModel& model);
YXKERNEL_EXPORT void RescheduleSourceArrivals(YXKModel& model, int endOfWarmUp);
YXKERNEL_EXPORT int GenerateSourceVehicles(YXKModel& model);
YXKERNEL_EXPORT void ReleaseEntranceQueues(YXKModel& model);
/// True in the step in which a demand slice after the first begins.
YXKERNEL_EXPORT bool DemandSliceBeganInStep(YXKModel& model);
/// Frees the section arrival records.
YXKERNEL_EXPORT void FreeSectionArrivals(YXKModel& model);
