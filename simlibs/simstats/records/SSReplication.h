#pragma once
// The statistics record of the whole network (the system) of one replication.

#include "simlibs/simstats/records/SSStatisticRecords.h"
#include "simlibs/simstats/simstatsdb_export.h"

#include <vector>

class GKReplication;

class SIMSTATSDB_EXPORT SSReplication
{
public:
    GKReplication* replication = nullptr;
    std::vector<SSVehicleStatsExtended> intervalStats;
    std::vector<SSVehicleStatsExtended> runStats;
    /// Lane-km of all links.
    double networkLaneLength = 0.0;
    std::vector<SSStatisticOutput> delayTimeOutput;
    std::vector<SSStatisticOutput> speedOutput;
    std::vector<SSStatisticOutput> harmonicSpeedOutput;
    std::vector<SSStatisticOutput> travelTimeOutput;
    std::vector<unsigned int> vehicleCount;
    std::vector<unsigned int> vehiclesOut;
    std::vector<unsigned int> vehiclesInside;
    std::vector<unsigned int> vehiclesOutInterval;
    std::vector<unsigned int> vehiclesWaiting;

    void init(unsigned int slotCount);
    void reset(unsigned int slotCount) { init(slotCount); }
};
