#include "simlibs/simstats/records/SSReplication.h"

void SSReplication::init(unsigned int slotCount)
{
    intervalStats.assign(slotCount, SSVehicleStatsExtended());
    runStats.assign(slotCount, SSVehicleStatsExtended());
    delayTimeOutput.assign(slotCount, SSStatisticOutput());
    speedOutput.assign(slotCount, SSStatisticOutput());
    harmonicSpeedOutput.assign(slotCount, SSStatisticOutput());
    travelTimeOutput.assign(slotCount, SSStatisticOutput());
    vehicleCount.assign(slotCount, 0);
    vehiclesOut.assign(slotCount, 0);
    vehiclesInside.assign(slotCount, 0);
    vehiclesOutInterval.assign(slotCount, 0);
    vehiclesWaiting.assign(slotCount, 0);
}
