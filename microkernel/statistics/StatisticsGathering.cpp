#include "microkernel/statistics/StatisticsGathering.h"

void DeletePendingVehicles(YXKModel&) { }
void UpdateStatisticsToTime(YXKModel&, double, int) { }
void ComputeStatisticsInterval(YXKModel&, double, double, int) { }
void DropOldestStatisticsInterval(YXKModel&) { }
void FreeStatisticsRecords(YXKModel&) { }
void WriteFinalStatistics(YXKModel&) { }
