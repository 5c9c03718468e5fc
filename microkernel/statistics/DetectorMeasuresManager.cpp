#include "microkernel/statistics/DetectorMeasuresManager.h"

void DetectorMeasuresManager::Reset()
{
    const double keptCycle = cycle;
    *this = DetectorMeasuresManager();
    cycle = keptCycle;
}
