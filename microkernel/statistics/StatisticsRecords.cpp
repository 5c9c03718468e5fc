#include "microkernel/statistics/StatisticsRecords.h"

void StatisticsRecords::Clear()
{
    systemEstad.partial.Clear();
    systemEstad.run.Clear();
    systemConte.partial.Clear();
    systemConte.run.Clear();
    systemQueue = EstadVirtualQueue();
    entities.clear();
    turnings.clear();
    odPairs.clear();
    lines.clear();
    discardPending = false;
}
