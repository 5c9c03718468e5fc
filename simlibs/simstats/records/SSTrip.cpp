#include "simlibs/simstats/records/SSTrip.h"

void SSTripOutputs::init(unsigned int slotCount)
{
    delayTimeOutput.assign(slotCount, SSStatisticOutput());
    speedOutput.assign(slotCount, SSStatisticOutput());
    harmonicSpeedOutput.assign(slotCount, SSStatisticOutput());
    travelTimeOutput.assign(slotCount, SSStatisticOutput());
    totalTravelTimeOutput.assign(slotCount, SSStatisticOutput());
    totalDistanceOutput.assign(slotCount, SSStatisticOutput());
    vehicleCount.assign(slotCount, 0);
}
