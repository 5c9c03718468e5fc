#pragma once
// The statistics record of one section: its counters, run accumulators, detectors and lanes.

#include "simlibs/simstats/records/SSStatisticRecords.h"
#include "simlibs/simstats/simstatsdb_export.h"

#include <memory>
#include <vector>

class GKDetector;
class GKSection;
class SSLink;

/// The counters of one detector of a section.
class SIMSTATSDB_EXPORT SSDetector
{
public:
    SSLink* link = nullptr;
    GKDetector* detector = nullptr;
    unsigned int id = 0;
    signed char fromLane = -1;
    signed char toLane = -1;
    std::vector<SSVehicleStats> intervalStats;
    std::vector<SSVehicleStats> runStats;
    std::vector<SSStatisticOutput> speedOutput;
    std::vector<unsigned int> vehicleCount;

    void init(unsigned int slotCount);
    void initStats(unsigned int slotCount);
    void reset(unsigned int slotCount) { init(slotCount); }
    void resetStats(unsigned int slotCount) { initStats(slotCount); }
    /// Whether a vehicle on the lane passes over the detector.
    bool covers(int lane) const { return fromLane <= lane && lane <= toLane; }
};

class SIMSTATSDB_EXPORT SSLink
{
public:
    SSLink() = default;
    SSLink(const SSLink&) = delete;
    SSLink& operator=(const SSLink&) = delete;

    GKSection* section = nullptr;
    double capacity = 0.0;
    unsigned int id = 0;
    unsigned int position = 0;
    double length = 0.0;
    double laneLength = 0.0;
    unsigned int numberLanes = 0;
    std::vector<SSVehicleStatsExtended> intervalStats;
    std::vector<SSVehicleStatsExtended> runStats;
    std::vector<SSStatisticOutput> delayTimeOutput;
    std::vector<SSStatisticOutput> speedOutput;
    std::vector<SSStatisticOutput> harmonicSpeedOutput;
    std::vector<SSStatisticOutput> travelTimeOutput;
    std::vector<SSStatisticOutput> meanQueueOutput;
    std::vector<unsigned int> vehicleCount;
    std::vector<std::unique_ptr<SSDetector>> detectors;
    /// Empty unless lane statistics are gathered.
    std::vector<SSLaneStats> lanes;

    void init(unsigned int slotCount);
    void initStats(unsigned int slotCount);
    void initLaneStats(unsigned int laneCount, unsigned int slotCount);
    void reset(unsigned int slotCount);
    void resetStats(unsigned int slotCount) { initStats(slotCount); }
    int numberDetectors() const { return int(detectors.size()); }
    bool hasLane(unsigned int lane) const { return lane < lanes.size(); }
};
