#include "simlibs/simstats/records/SSLink.h"

void SSDetector::init(unsigned int slotCount)
{
    intervalStats.assign(slotCount, SSVehicleStats());
    runStats.assign(slotCount, SSVehicleStats());
}

void SSDetector::initStats(unsigned int slotCount)
{
    speedOutput.assign(slotCount, SSStatisticOutput());
    vehicleCount.assign(slotCount, 0);
}

void SSLink::init(unsigned int slotCount)
{
    intervalStats.assign(slotCount, SSVehicleStatsExtended());
    runStats.assign(slotCount, SSVehicleStatsExtended());
}

void SSLink::initStats(unsigned int slotCount)
{
    delayTimeOutput.assign(slotCount, SSStatisticOutput());
    speedOutput.assign(slotCount, SSStatisticOutput());
    harmonicSpeedOutput.assign(slotCount, SSStatisticOutput());
    travelTimeOutput.assign(slotCount, SSStatisticOutput());
    meanQueueOutput.assign(slotCount, SSStatisticOutput());
    vehicleCount.assign(slotCount, 0);
}

void SSLink::initLaneStats(unsigned int laneCount, unsigned int slotCount)
{
    numberLanes = laneCount;
    lanes.assign(laneCount, SSLaneStats());
    for (SSLaneStats& lane : lanes)
        lane.init(slotCount);
}

void SSLink::reset(unsigned int slotCount)
{
    init(slotCount);
    for (SSLaneStats& lane : lanes)
        lane.reset(slotCount);
}
