#pragma once
// Whole-run accumulators of trips: public lines and streams, O/D pairs, origin and destination
// centroids. The vehicle events never touch them; the whole-run aggregation fills them.

#include "simlibs/simstats/records/SSStatisticRecords.h"
#include "simlibs/simstats/simstatsdb_export.h"

#include <vector>

class GKObject;
class GKTrafficDemand;

/// The six outputs and the vehicle count every trip record holds.
struct SIMSTATSDB_EXPORT SSTripOutputs
{
    std::vector<SSStatisticOutput> delayTimeOutput;
    std::vector<SSStatisticOutput> speedOutput;
    std::vector<SSStatisticOutput> harmonicSpeedOutput;
    std::vector<SSStatisticOutput> travelTimeOutput;
    std::vector<SSStatisticOutput> totalTravelTimeOutput;
    std::vector<SSStatisticOutput> totalDistanceOutput;
    std::vector<unsigned int> vehicleCount;

    void init(unsigned int slotCount);
    void reset(unsigned int slotCount) { init(slotCount); }
};

/// A public line or a statistics stream.
struct SIMSTATSDB_EXPORT SSTrip : SSTripOutputs
{
    GKObject* object = nullptr;
};

/// An origin or destination centroid.
struct SIMSTATSDB_EXPORT SSCentroid : SSTripOutputs
{
    GKObject* object = nullptr;
};

struct SIMSTATSDB_EXPORT SSODTrip : SSTripOutputs
{
    const GKTrafficDemand* demand = nullptr;
    GKObject* origin = nullptr;
    GKObject* destination = nullptr;
};
