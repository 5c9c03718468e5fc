#include "simlibs/simstats/records/SSStatisticRecords.h"

void SSLaneStats::Copy::init(unsigned int slotCount)
{
    lastTimeInside.assign(slotCount, 0.0);
    lastTimeQueue.assign(slotCount, 0.0);
    sumInside.assign(slotCount, 0.0);
    sumQueue.assign(slotCount, 0.0);
    vehiclesInside.assign(slotCount, 0);
    vehiclesQueue.assign(slotCount, 0);
    maxQueue.assign(slotCount, 0);
    vehiclesPassed.assign(slotCount, 0);
}

void SSLaneStats::Copy::restart(double time)
{
    for (std::size_t slot = 0; slot < sumInside.size(); ++slot) {
        lastTimeInside[slot] = time;
        lastTimeQueue[slot] = time;
        sumInside[slot] = 0.0;
        sumQueue[slot] = 0.0;
        maxQueue[slot] = 0;
        vehiclesPassed[slot] = 0;
    }
}

void SSLaneStats::init(unsigned int slotCount)
{
    interval.init(slotCount);
    run.init(slotCount);
}

void SSLaneStats::reset(unsigned int slotCount)
{
    init(slotCount);
}
