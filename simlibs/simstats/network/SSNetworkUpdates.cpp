// The running updates of the statistics network: every vehicle event integrates the counts it changes
// up to its time, on the type's slot and slot 0, on the interval copy and the run copy.
#include "simlibs/simstats/network/SSNetwork.h"

using namespace SSCounter;

namespace {

void insideUp(SSVehicleStatsExtended& s, double time)
{
    increase(s.lastTimeInside, s.sumInside, s.vehiclesInside, time);
}

void insideDown(SSVehicleStatsExtended& s, double time)
{
    decrease(s.lastTimeInside, s.sumInside, s.vehiclesInside, time);
}

void laneInsideUp(SSLaneStats::Copy& c, unsigned int slot, double time)
{
    increase(c.lastTimeInside[slot], c.sumInside[slot], c.vehiclesInside[slot], time);
}

void laneInsideDown(SSLaneStats::Copy& c, unsigned int slot, double time)
{
    decrease(c.lastTimeInside[slot], c.sumInside[slot], c.vehiclesInside[slot], time);
}

void virtualUp(SSVehicleStatsExtended& s, double time)
{
    increase(s.lastTimeVirtualQueue, s.sumVirtualQueue, s.vehiclesVirtualQueue, time);
    s.maxVirtualQueue = qMax(s.maxVirtualQueue, s.vehiclesVirtualQueue);
}

} // namespace

void SSNetwork::updateDensityIn(SSLink* link, unsigned char lane, unsigned int vehicleType, double time,
    bool sections, bool detectors, bool lanes)
{
    forSlots(vehicleType, [&](unsigned int slot) {
        if (sections) {
            insideUp(link->intervalStats[slot], time);
            insideUp(link->runStats[slot], time);
            if (lanes && link->hasLane(lane)) {
                laneInsideUp(link->lanes[lane].interval, slot, time);
                laneInsideUp(link->lanes[lane].run, slot, time);
            }
        }
        if (detectors) {
            for (auto& detector : link->detectors) {
                if (!detector->covers(lane))
                    continue;
                for (auto* stats : { &detector->intervalStats[slot], &detector->runStats[slot] })
                    increase(stats->lastTime, stats->accumulated, stats->count, time);
            }
        }
    });
}

void SSNetwork::updateDensityOut(SSLink* link, unsigned char lane, unsigned int vehicleType, double time,
    bool sections, bool detectors, bool lanes)
{
    forSlots(vehicleType, [&](unsigned int slot) {
        if (sections) {
            insideDown(link->intervalStats[slot], time);
            insideDown(link->runStats[slot], time);
            if (lanes && link->hasLane(lane)) {
                SSLaneStats& record = link->lanes[lane];
                ++record.interval.vehiclesPassed[slot];
                ++record.run.vehiclesPassed[slot];
                laneInsideDown(record.interval, slot, time);
                laneInsideDown(record.run, slot, time);
            }
        }
        if (detectors) {
            for (auto& detector : link->detectors) {
                if (!detector->covers(lane))
                    continue;
                for (auto* stats : { &detector->intervalStats[slot], &detector->runStats[slot] })
                    decrease(stats->lastTime, stats->accumulated, stats->count, time);
            }
        }
    });
}

void SSNetwork::updateDensityLanes(
    SSLink* link, unsigned char fromLane, unsigned char toLane, unsigned int vehicleType, double time)
{
    if (fromLane == toLane || !link->hasLane(fromLane) || !link->hasLane(toLane))
        return;
    forSlots(vehicleType, [&](unsigned int slot) {
        laneInsideDown(link->lanes[fromLane].interval, slot, time);
        laneInsideDown(link->lanes[fromLane].run, slot, time);
        laneInsideUp(link->lanes[toLane].interval, slot, time);
        laneInsideUp(link->lanes[toLane].run, slot, time);
    });
}

void SSNetwork::updateQueueIn(SSLink* link, unsigned char fromLane, unsigned char toLane,
    unsigned int vehicleType, double time, bool lanes)
{
    forSlots(vehicleType, [&](unsigned int slot) {
        for (auto* stats : { &link->intervalStats[slot], &link->runStats[slot] })
            increase(stats->lastTimeQueue, stats->sumQueue, stats->vehiclesQueue, time);
        if (lanes && link->hasLane(toLane)) {
            for (auto* copy : { &link->lanes[toLane].interval, &link->lanes[toLane].run }) {
                increase(copy->lastTimeQueue[slot], copy->sumQueue[slot], copy->vehiclesQueue[slot], time);
                copy->maxQueue[slot] = qMax(copy->maxQueue[slot], copy->vehiclesQueue[slot]);
            }
        }
    });
    if (lanes)
        updateDensityLanes(link, fromLane, toLane, vehicleType, time);
}

void SSNetwork::updateQueueOut(
    SSLink* link, unsigned char lane, unsigned int vehicleType, double time, bool lanes)
{
    forSlots(vehicleType, [&](unsigned int slot) {
        for (auto* stats : { &link->intervalStats[slot], &link->runStats[slot] })
            decrease(stats->lastTimeQueue, stats->sumQueue, stats->vehiclesQueue, time);
        if (lanes && link->hasLane(lane)) {
            for (auto* copy : { &link->lanes[lane].interval, &link->lanes[lane].run })
                decrease(copy->lastTimeQueue[slot], copy->sumQueue[slot], copy->vehiclesQueue[slot], time);
        }
    });
}

void SSNetwork::updateVirtualQueueIn(SSLink* link, unsigned int vehicleType, double time)
{
    forSlots(vehicleType, [&](unsigned int slot) {
        virtualUp(link->intervalStats[slot], time);
        virtualUp(link->runStats[slot], time);
    });
}

void SSNetwork::updateVirtualQueueOut(SSLink* link, unsigned int vehicleType, double time)
{
    forSlots(vehicleType, [&](unsigned int slot) {
        if (link->intervalStats[slot].vehiclesVirtualQueue == 0)
            return;
        for (auto* stats : { &link->intervalStats[slot], &link->runStats[slot] })
            decrease(stats->lastTimeVirtualQueue, stats->sumVirtualQueue, stats->vehiclesVirtualQueue, time);
    });
}

void SSNetwork::updateDensity(
    SSLink* link, unsigned int vehicleType, double time, bool sections, bool detectors)
{
    forSlots(vehicleType, [&](unsigned int slot) {
        if (sections) {
            for (auto* stats : { &link->intervalStats[slot], &link->runStats[slot] })
                integrate(stats->lastTimeInside, stats->sumInside, stats->vehiclesInside, time);
            for (SSLaneStats& lane : link->lanes) {
                for (auto* copy : { &lane.interval, &lane.run })
                    integrate(
                        copy->lastTimeInside[slot], copy->sumInside[slot], copy->vehiclesInside[slot], time);
            }
        }
        if (detectors) {
            for (auto& detector : link->detectors) {
                for (auto* stats : { &detector->intervalStats[slot], &detector->runStats[slot] })
                    integrate(stats->lastTime, stats->accumulated, stats->count, time);
            }
        }
    });
}

void SSNetwork::updateQueue(SSLink* link, unsigned int vehicleType, double time)
{
    forSlots(vehicleType, [&](unsigned int slot) {
        for (auto* stats : { &link->intervalStats[slot], &link->runStats[slot] })
            integrate(stats->lastTimeQueue, stats->sumQueue, stats->vehiclesQueue, time);
        for (SSLaneStats& lane : link->lanes) {
            for (auto* copy : { &lane.interval, &lane.run })
                integrate(copy->lastTimeQueue[slot], copy->sumQueue[slot], copy->vehiclesQueue[slot], time);
        }
    });
}

void SSNetwork::updateVirtualQueue(SSLink* link, unsigned int vehicleType, double time)
{
    forSlots(vehicleType, [&](unsigned int slot) {
        for (auto* stats : { &link->intervalStats[slot], &link->runStats[slot] })
            integrate(stats->lastTimeVirtualQueue, stats->sumVirtualQueue, stats->vehiclesVirtualQueue, time);
    });
}

void SSNetwork::updateDensityInSystem(unsigned int vehicleType, double time)
{
    forSlots(vehicleType, [&](unsigned int slot) {
        insideUp(systemStats.intervalStats[slot], time);
        insideUp(systemStats.runStats[slot], time);
        ++systemStats.vehiclesInside[slot];
        // A vehicle that enters without having been generated must not wrap the waiting count.
        if (systemStats.vehiclesWaiting[slot] != 0)
            --systemStats.vehiclesWaiting[slot];
    });
}

void SSNetwork::updateDensityOutSystem(unsigned int vehicleType, double time)
{
    forSlots(vehicleType, [&](unsigned int slot) {
        if (systemStats.intervalStats[slot].vehiclesInside != 0) {
            insideDown(systemStats.intervalStats[slot], time);
            insideDown(systemStats.runStats[slot], time);
        }
        ++systemStats.vehiclesOut[slot];
        ++systemStats.vehiclesOutInterval[slot];
        if (systemStats.vehiclesInside[slot] != 0)
            --systemStats.vehiclesInside[slot];
    });
}

void SSNetwork::updateDensitySystem(unsigned int vehicleType, double time)
{
    forSlots(vehicleType, [&](unsigned int slot) {
        for (auto* stats : { &systemStats.intervalStats[slot], &systemStats.runStats[slot] })
            integrate(stats->lastTimeInside, stats->sumInside, stats->vehiclesInside, time);
    });
}

void SSNetwork::updateVirtualQueueInSystem(unsigned int vehicleType, double time)
{
    forSlots(vehicleType, [&](unsigned int slot) {
        virtualUp(systemStats.intervalStats[slot], time);
        virtualUp(systemStats.runStats[slot], time);
    });
}

void SSNetwork::updateVirtualQueueOutSystem(unsigned int vehicleType, double time)
{
    forSlots(vehicleType, [&](unsigned int slot) {
        if (systemStats.intervalStats[slot].vehiclesVirtualQueue == 0)
            return;
        for (auto* stats : { &systemStats.intervalStats[slot], &systemStats.runStats[slot] })
            decrease(stats->lastTimeVirtualQueue, stats->sumVirtualQueue, stats->vehiclesVirtualQueue, time);
    });
}

void SSNetwork::updateVirtualQueueSystem(unsigned int vehicleType, double time)
{
    forSlots(vehicleType, [&](unsigned int slot) {
        for (auto* stats : { &systemStats.intervalStats[slot], &systemStats.runStats[slot] })
            integrate(stats->lastTimeVirtualQueue, stats->sumVirtualQueue, stats->vehiclesVirtualQueue, time);
    });
}

void SSNetwork::updateWaitingVehicleSystem(unsigned int vehicleType)
{
    forSlots(vehicleType, [&](unsigned int slot) { ++systemStats.vehiclesWaiting[slot]; });
}
