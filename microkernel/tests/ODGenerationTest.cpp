// Vehicles of an O/D matrix: how many each arrival type generates in a slice and how far apart,
// a pair the assignment finds no path for, and an entrance without room.
#include "KernelTestSupport.h"
#include "TrafficRun.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "microkernel/demand/VehicleGeneration.h"
#include "microkernel/demand/centroide.h"
#include "microkernel/model/SimulationState.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace {

VehicleParameters car()
{
    VehicleParameters vehicle;
    vehicle.maxDesiredSpeedKmh = 50.0;
    vehicle.reactionTime = 0.75;
    return vehicle;
}

/// Entry times, in order, of the vehicles bound to a destination.
std::vector<double> entriesTo(const TrafficRun& run, int destination)
{
    std::vector<double> times;
    for (const auto& entry : run.trips)
        if (entry.second.destination == destination)
            times.push_back(entry.second.entry);
    std::sort(times.begin(), times.end());
    return times;
}

} // namespace

// One 300 m lane at 50 km/h; 100 trips from 1 to 2 in a first slice of 3000 s (h = 30 s), none
// in a second of 1000 s.
TEST_F(KernelTest, ODArrivalsStayWithinTheSpreadOfTheirType)
{
    struct Case
    {
        int arrivals;
        int fewest;
        int most;
        double shortestGap;
        double longestGap;
    };
    const double never = std::numeric_limits<double>::max();
    const Case cases[] = {
        // Constant: h/2 then h: 15 + 30k < 3000, k = 0..99.
        { 3, 100, 100, 30.0, 30.0 },
        // Normal: gaps h x n, n in [0.8, 1.2] with deviation 0.1: the 100th arrival lies at
        // 99.5 h +- 1.0 h (one deviation), so 96 to 104 fall into the slice (four deviations).
        { 2, 96, 104, 24.0, 36.0 },
        // Uniform: gaps in [0.5 h, 1.5 h], deviation h / sqrt(12) = 0.29 h; the 100th arrival
        // spreads by 0.29 h x sqrt(99) = 2.9 h: 88 to 112.
        { 1, 88, 112, 15.0, 45.0 },
        // Exponential: a Poisson count of mean 100, within four deviations (the gaps may be
        // short enough for a vehicle to wait for room: no gap bound).
        { 0, 60, 140, 0.0, never },
        // As soon as possible: the slice's 100 trips queue at its start and all enter.
        { 5, 100, 100, 0.0, never },
        // External: no timed arrivals at all.
        { 4, 0, 0, 0.0, never },
    };
    for (const Case& c : cases) {
        NetworkBuilder net;
        net.section(1, 0, 0, 300, 0, 1, 50, 0, 0);
        TrafficRun run(net);
        run.centroid(1, { 1 }, {}, c.arrivals);
        run.centroid(2, {}, { 1 });
        run.slices({ 3000, 1000 });
        run.odPair(1, 2, { 100, 0 });
        ASSERT_EQ(run.start(car(), 0.75, 4000, 3), 0) << c.arrivals;
        ASSERT_TRUE(run.run()) << c.arrivals;
        const std::vector<double> entries = entriesTo(run, 2);
        EXPECT_GE(static_cast<int>(entries.size()), c.fewest) << c.arrivals;
        EXPECT_LE(static_cast<int>(entries.size()), c.most) << c.arrivals;
        for (size_t i = 1; i < entries.size(); ++i) {
            EXPECT_GE(entries[i] - entries[i - 1], c.shortestGap - 1e-6) << c.arrivals << " " << i;
            EXPECT_LE(entries[i] - entries[i - 1], c.longestGap + 1e-6) << c.arrivals << " " << i;
        }
        // Everything that entered left: 300 m take 22 s, the last entry is before 3300 s.
        EXPECT_EQ(run.exited(), run.entered()) << c.arrivals;
        EXPECT_EQ(run.inside(), 0) << c.arrivals;
        EXPECT_EQ(run.lost(), 0) << c.arrivals;
        EXPECT_EQ(YXKModel::getModel()->getSimulationState()->GetVehWaiting(0), 0) << c.arrivals;
    }
}

// Destination 3 is left through road 9, which no path reaches: the assignment reports the pair
// once and it generates nothing; the other pair is not disturbed.
TEST_F(KernelTest, AnODPairWithoutPathIsReportedOnceAndGeneratesNothing)
{
    NetworkBuilder net;
    net.section(1, 0, 0, 300, 0, 1, 50, 0, 0);
    net.section(9, 0, 100, 300, 100, 1, 50, 0, 0);
    TrafficRun run(net);
    run.centroid(1, { 1 }, {});
    run.centroid(2, {}, { 1 });
    run.centroid(3, {}, { 9 });
    run.odPair(1, 2, { 60 });
    run.odPair(1, 3, { 60 });
    ASSERT_EQ(run.start(car(), 0.75, 1200, 3), 0);
    ASSERT_TRUE(run.run());
    // 60 trips in the run's one slice of 1200 s, constant: 10 + 20k < 1200 s.
    EXPECT_EQ(static_cast<int>(entriesTo(run, 2).size()), 60);
    EXPECT_TRUE(entriesTo(run, 3).empty());
    EXPECT_EQ(run.entered(), run.exited() + run.inside());
    EXPECT_EQ(run.objectModel()->getLog().getEntries().size(), 1);
}

// 120 trips in 120 s into one lane: arrivals 1 s apart, while a vehicle needs 4 + 1 +
// 1.5 x 13.889 x 0.75 = 20.625 m, 1.485 s, behind the one before. The surplus waits in the
// entrance's queue, keeps its place and the id it took, and enters as room comes (within a step
// of it); nothing is dropped.
TEST_F(KernelTest, ODVehiclesWithoutRoomWaitAndEnterLater)
{
    NetworkBuilder net;
    net.section(1, 0, 0, 300, 0, 1, 50, 0, 0);
    TrafficRun run(net);
    run.centroid(1, { 1 }, {});
    run.centroid(2, {}, { 1 });
    run.slices({ 120, 480 });
    run.odPair(1, 2, { 120, 0 });
    ASSERT_EQ(run.start(car(), 0.75, 600, 3), 0);
    ASSERT_TRUE(run.run());
    // 120 arrivals (0.5 + k, k = 0..119) all entered in the end, one per 1.485 s to 2.235 s.
    const std::vector<double> entries = entriesTo(run, 2);
    ASSERT_EQ(entries.size(), 120u);
    EXPECT_GE(entries.back() - entries.front(), 119 * 1.485 - 0.5);
    EXPECT_LE(entries.back() - entries.front(), 119 * (1.485 + 0.75));
    EXPECT_EQ(YXKModel::getModel()->getSimulationState()->GetVehWaiting(0), 0);
    // Entries in id order: queued vehicles took theirs when they were queued and keep their place.
    double previous = 0.0;
    for (const auto& entry : run.trips) {
        EXPECT_GE(entry.second.entry, previous) << entry.first;
        previous = entry.second.entry;
    }
    EXPECT_LE(run.worstOverlap, 0.0);
    EXPECT_EQ(run.exited() + run.inside(), 120);
}

// The headway of a source: its slice's length shared among the slice's trips, drawn by the
// origin's arrival type; a slice of no length or no trips makes nothing due (no endless loop).
TEST_F(KernelTest, HeadwaysOfSources)
{
    const double never = std::numeric_limits<double>::max();
    centroide origin;
    centroide destination;
    destination.position = 0;
    origin.destinations.resize(1);
    origin.destinations[0].destination = &destination;
    origin.seed = 4711;
    source item;
    item.origin = &origin;
    item.destination = &destination;
    item.vehicleType = 1;
    struct Case
    {
        std::vector<double> sliceStarts;
        double trips;
        int arrivals;
        bool first;
        double low;
        double high;
    };
    // Without a running state the first slice is current; it ends where the next one starts.
    const Case cases[] = {
        { { 25200, 28800 }, 10, 3, true, 180.0, 180.0 },
        { { 25200, 28800 }, 10, 3, false, 360.0, 360.0 },
        { { 25200, 28800 }, 10, 1, false, 180.0, 540.0 },
        { { 25200, 28800 }, 10, 2, false, 288.0, 432.0 },
        { { 25200, 28800 }, 0, 3, false, never, never },
        { { 25200, 28800 }, 10, 5, false, never, never },
        // One slice and no state: it ends where it starts.
        { { 25200 }, 10, 3, false, never, never },
    };
    for (const Case& c : cases) {
        model().sliceStarts = c.sliceStarts;
        origin.arrivalType = static_cast<std::uint8_t>(c.arrivals);
        origin.destinations[0].trips = { { c.trips, c.trips } };
        for (int draw = 0; draw < 10; ++draw) {
            const double h = NextSourceHeadway(model(), item, c.first);
            EXPECT_GE(h, c.low) << c.arrivals << " " << c.trips;
            EXPECT_LE(h, c.high) << c.arrivals << " " << c.trips;
        }
    }
}
