// Traffic on one lane: the saturation flow that steady following allows, and runs that repeat
// exactly for a seed, also after a restart.
#include "KernelTestSupport.h"
#include "TrafficRun.h"

#include "microkernel/api/QKIVehicle.h"
#include "microkernel/behaviour/VehicleManager.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/demand/VirtualEntranceQueue.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "microkernel/run/AMTBlock.h"
#include "microkernel/run/QKIRun.h"

#include <algorithm>
#include <cmath>

namespace {

/// A lane of `length` metres ending the network, fed at its start.
void lane(NetworkBuilder& net, double length, double speedKmh, char arrivals)
{
    net.section(1, 0, 0, length, 0, 1, speedKmh, 0, 0).arrivalType = arrivals;
}

double saturationFlow(double step, double reaction, double speedKmh, double feed)
{
    NetworkBuilder net;
    lane(net, 2000.0, speedKmh, 3);
    TrafficRun run(net);
    run.flow(1, feed);
    VehicleParameters vehicle;
    vehicle.maxDesiredSpeedKmh = speedKmh;
    vehicle.reactionTime = reaction;
    EXPECT_EQ(run.start(vehicle, step, 1500.0, 3), 0);
    EXPECT_TRUE(run.run());
    EXPECT_LE(run.worstOverlap, 0.0);
    EXPECT_EQ(run.lost(), 0);
    EXPECT_EQ(run.entered(), run.exited() + run.inside());
    // Exits once the lane is full of steadily following vehicles.
    return run.exitFlow(300.0);
}

} // namespace

TEST_F(KernelTest, SaturationFlowFollowsTheSteadyGap)
{
    // Steady following keeps length + minimum distance + 1.5·v·T, T the reaction time: a lane
    // carries 3600·v / (4 + 1 + 1.5·v·T) veh/h.
    struct Case
    {
        double step;
        double reaction;
        double speedKmh;
    };
    const Case cases[] = { { 0.75, 0.75, 50 }, { 0.75, 0.75, 80 }, { 1.0, 1.0, 50 }, { 1.0, 1.0, 80 },
        { 0.5, 1.0, 50 }, { 0.5, 1.0, 80 }, { 0.5, 0.5, 50 }, { 0.5, 0.5, 80 } };
    for (const Case& c : cases) {
        const double v = c.speedKmh / 3.6;
        const double expected = 3600.0 * v / (5.0 + 1.5 * v * c.reaction);
        // 3,000 veh/h, or more where the lane carries more.
        const double flow = saturationFlow(c.step, c.reaction, c.speedKmh, std::max(3000.0, 1.3 * expected));
        EXPECT_NEAR(flow, expected, expected * 0.01) << c.step << " s step, " << c.speedKmh << " km/h";
        // With the default vehicle's 1 s reaction time a lane carries a realistic flow.
        if (c.reaction == 1.0) {
            EXPECT_GE(flow, 1800.0) << c.step << " " << c.speedKmh;
            EXPECT_LE(flow, 2400.0) << c.step << " " << c.speedKmh;
        }
    }
}

namespace {

/// A queue held at the end of a 300 m lane by an obstacle for 300 s, then released: the flow
/// over the stop line of the 6th to the 30th vehicle after the release.
double dischargeFlow(double step, double speedKmh)
{
    NetworkBuilder net;
    lane(net, 300.0, speedKmh, 3);
    TrafficRun run(net);
    run.flow(1, 3000.0);
    VehicleParameters vehicle;
    vehicle.maxDesiredSpeedKmh = speedKmh;
    EXPECT_EQ(run.start(vehicle, step, 420.0, 3), 0);
    YXKModel& model = *YXKModel::getModel();
    enti* stopLine = model.GetSection(1)->GetEntity(1);
    veh* obstacle = model.vehicleManager.GetNewVeh();
    obstacle->type = veh::eObstacle;
    obstacle->currentEntity = obstacle->previousEntity = stopLine;
    obstacle->length = 0.01;
    obstacle->normalDeceleration = -4.0;
    SetVehPositionSpeed(model, obstacle, stopLine->endPos, 0.0, true);
    InsertFirstElem(&stopLine->vehicles, obstacle);
    const int held = static_cast<int>(std::lround(300.0 / step));
    for (int i = 0; i < held; ++i)
        EXPECT_TRUE(run.step());
    EXPECT_EQ(run.exited(), 0);
    RemoveElem(&stopLine->vehicles, obstacle);
    model.vehicleManager.FreeVeh(nullptr, obstacle);
    EXPECT_TRUE(run.run());
    EXPECT_LE(run.worstOverlap, 0.0);
    EXPECT_EQ(run.lost(), 0);
    std::vector<double> exits;
    for (const auto& trip : run.trips)
        if (trip.second.exit >= 0.0)
            exits.push_back(trip.second.exit);
    std::sort(exits.begin(), exits.end());
    EXPECT_GE(exits.size(), 30u);
    if (exits.size() < 30)
        return 0.0;
    return 24 * 3600.0 / (exits[29] - exits[5]);
}

} // namespace

TEST_F(KernelTest, AQueueReleasedAtAStopLineDischargesAtARealisticRate)
{
    // The default vehicle's 1 s reaction row, 1.35 s to restart behind a vehicle that starts.
    for (double step : { 1.0, 0.5 })
        for (double speedKmh : { 50.0, 80.0 }) {
            const double flow = dischargeFlow(step, speedKmh);
            EXPECT_GE(flow, 1800.0) << step << " s step, " << speedKmh << " km/h";
            EXPECT_LE(flow, 2400.0) << step << " s step, " << speedKmh << " km/h";
        }
}

TEST_F(KernelTest, ARunRepeatsForItsSeedAndAfterARestart)
{
    NetworkBuilder net;
    net.section(1, 0, 0, 300, 0, 2, 50, 0, 10);
    net.section(2, 310, 10, 600, 10, 1, 50, 10, 0);
    net.section(3, 310, -10, 600, -10, 2, 50, 10, 0);
    net.turning(10, 1, 2, 2, 2, 1, 1);
    net.turning(10, 1, 3, 1, 1, 1, 1);
    net.node(10);
    // Exponential arrivals and turning shares: every stream is drawn from.
    net.sections[1]->arrivalType = 0;
    TrafficRun run(net);
    run.flow(1, 1800.0);
    run.shares(1, { 0.4, 0.6 });
    run.recordTrajectory = true;
    VehicleParameters vehicle;
    ASSERT_EQ(run.start(vehicle, 0.75, 300.0, 42), 0);
    ASSERT_TRUE(run.run());
    const std::vector<std::vector<double>> first = run.trajectory;
    const int entered = run.entered();
    EXPECT_GT(entered, 100);
    EXPECT_LE(run.worstOverlap, 0.0);
    EXPECT_EQ(run.entered(), run.exited() + run.inside());

    QKIBeginSimulation();
    ASSERT_EQ(run.restart(42), 0);
    ASSERT_TRUE(run.run());
    EXPECT_EQ(run.entered(), entered);
    EXPECT_TRUE(run.trajectory == first);

    // Another seed gives another run.
    QKIBeginSimulation();
    ASSERT_EQ(run.restart(43), 0);
    ASSERT_TRUE(run.run());
    EXPECT_FALSE(run.trajectory == first);
}

namespace {

/// Entry and exit times of the vehicles in the order they were numbered.
std::vector<std::pair<double, double>> entriesAndExits(const TrafficRun& run)
{
    std::vector<std::pair<double, double>> times;
    for (const auto& trip : run.trips)
        times.emplace_back(trip.second.entry, trip.second.exit);
    return times;
}

} // namespace

TEST_F(KernelTest, ARunAfterAnotherStartsWithEmptyEntranceQueues)
{
    // A vehicle arrives every 0.5 s at a lane that takes one about every 2 s: when the run ends
    // most arrivals still wait in the section's entrance queue.
    NetworkBuilder net;
    lane(net, 300.0, 50.0, 3);
    TrafficRun run(net);
    run.flow(1, 7200.0);
    VehicleParameters vehicle;
    ASSERT_EQ(run.start(vehicle, 0.5, 120.0, 5), 0);
    ASSERT_TRUE(run.run());
    const std::vector<std::pair<double, double>> first = entriesAndExits(run);
    ASSERT_EQ(model().vehicleQueues.count(1), 1u);
    const auto* queue = dynamic_cast<const VirtualEntranceQueueSection*>(model().vehicleQueues.at(1).get());
    ASSERT_NE(queue, nullptr);
    EXPECT_GT(queue->Size(), 100);

    // The next replication, initialised without a restart, runs as the first one did from an
    // empty model: none of the queued vehicles enters it.
    ASSERT_EQ(run.restart(5), 0);
    EXPECT_TRUE(model().vehicleQueues.empty());
    ASSERT_TRUE(run.run());
    EXPECT_EQ(entriesAndExits(run), first);
}

namespace {

/// Two corridors, each entering through a split that feeds a second split: several blocks per
/// layer, and next turnings drawn two sections ahead.
void corridors(NetworkBuilder& net)
{
    for (int c = 0; c < 2; ++c) {
        const int base = 10 * c;
        const double y = 200.0 * c;
        net.section(base + 1, 0, y, 300, y, 2, 50, 0, base + 100);
        net.section(base + 2, 310, y, 600, y, 2, 50, base + 100, base + 200);
        net.section(base + 3, 310, y - 20, 600, y - 40, 1, 50, base + 100, 0);
        net.section(base + 4, 610, y, 900, y, 1, 50, base + 200, 0);
        net.section(base + 5, 610, y - 20, 900, y - 40, 1, 50, base + 200, 0);
        net.turning(base + 100, base + 1, base + 2, 2, 2, 1, 2);
        net.turning(base + 100, base + 1, base + 3, 1, 1, 1, 1);
        net.turning(base + 200, base + 2, base + 4, 2, 2, 1, 1);
        net.turning(base + 200, base + 2, base + 5, 1, 1, 1, 1);
        net.node(base + 100);
        net.node(base + 200);
        net.sections[base + 1]->arrivalType = 0;
    }
}

/// Runs with the default vehicle, keeping every step's vehicles; each vehicle is accounted for
/// and none overlaps its leader.
std::vector<std::vector<double>> recordedRun(
    TrafficRun& run, double step, double duration, int seed, int threads, int& entered)
{
    run.recordTrajectory = true;
    VehicleParameters vehicle;
    EXPECT_EQ(run.start(vehicle, step, duration, seed, threads), 0);
    EXPECT_TRUE(run.run());
    EXPECT_LE(run.worstOverlap, 0.0);
    EXPECT_EQ(run.entered(), run.exited() + run.inside());
    entered = run.entered();
    return run.trajectory;
}

std::vector<std::vector<double>> corridorRun(int threads, int& entered)
{
    NetworkBuilder net;
    corridors(net);
    TrafficRun run(net);
    for (int section : { 1, 11 }) {
        run.flow(section, 1500.0);
        run.shares(section, { 0.7, 0.3 });
        run.shares(section + 1, { 0.5, 0.5 });
    }
    return recordedRun(run, 0.5, 300.0, 5, threads, entered);
}

} // namespace

TEST_F(KernelTest, ParallelRunsDoNotDependOnTheThreadCount)
{
    int entered = 0;
    const std::vector<std::vector<double>> two = corridorRun(2, entered);
    EXPECT_GT(entered, 150);
    AMTSuperBlock* blocks = model().GetSuperBlock();
    ASSERT_NE(blocks, nullptr);
    // Six stretches ending at no node (layer 1), then the first splits (layer 2) and the
    // second splits, which touch both.
    EXPECT_EQ(blocks->Blocks().size(), 10u);
    ASSERT_EQ(blocks->Layers().size(), 3u);
    EXPECT_EQ(blocks->Layers()[0].size(), 6u);
    EXPECT_EQ(blocks->Layers()[1].size(), 2u);
    EXPECT_EQ(blocks->Layers()[2].size(), 2u);
    for (int threads : { 4, 8 }) {
        int again = 0;
        EXPECT_TRUE(corridorRun(threads, again) == two) << threads;
        EXPECT_EQ(again, entered) << threads;
    }
    // The serial sweep orders the entities otherwise, and may give another run.
    int serial = 0;
    corridorRun(1, serial);
    EXPECT_EQ(model().GetSuperBlock(), nullptr);
}

namespace {

/// Two corridors at 80 km/h whose first two junctions and the section between them are a few
/// metres long: at a 1 s step a vehicle crosses both junctions and that section within one
/// leaving pass, and needs the turning it took after the short section two sections later.
std::vector<std::vector<double>> shortLinkRun(int threads, int& entered, int& lost)
{
    NetworkBuilder net;
    for (int c = 0; c < 2; ++c) {
        const int base = 10 * c;
        const double y = 200.0 * c;
        net.section(base + 1, 0, y, 300, y, 1, 80, 0, base + 100);
        net.section(base + 2, 301, y, 304, y, 1, 80, base + 100, base + 200);
        net.section(base + 3, 305, y, 600, y, 1, 80, base + 200, base + 300);
        net.section(base + 4, 610, y, 900, y, 1, 80, base + 300, base + 400);
        net.section(base + 5, 610, y - 20, 900, y - 40, 1, 80, base + 300, 0);
        net.section(base + 6, 910, y, 1200, y, 1, 80, base + 400, 0);
        net.turning(base + 100, base + 1, base + 2, 1, 1, 1, 1, 80);
        net.turning(base + 200, base + 2, base + 3, 1, 1, 1, 1, 80);
        net.turning(base + 300, base + 3, base + 4, 1, 1, 1, 1, 80);
        net.turning(base + 300, base + 3, base + 5, 1, 1, 1, 1, 80);
        net.turning(base + 400, base + 4, base + 6, 1, 1, 1, 1, 80);
        for (int node : { 100, 200, 300, 400 })
            net.node(base + node);
        net.sections[base + 1]->arrivalType = 0;
    }
    TrafficRun run(net);
    for (int section : { 1, 11 }) {
        run.flow(section, 900.0);
        run.shares(section + 2, { 0.5, 0.5 });
    }
    std::vector<std::vector<double>> trajectory = recordedRun(run, 1.0, 600.0, 9, threads, entered);
    lost = run.lost();
    return trajectory;
}

} // namespace

TEST_F(KernelTest, AVehiclePassingTwoSectionsInOneLayerKeepsItsTurnings)
{
    int entered = 0;
    int lost = 0;
    const std::vector<std::vector<double>> two = shortLinkRun(2, entered, lost);
    // 900 veh/h for 600 s on each corridor.
    EXPECT_GT(entered, 250);
    EXPECT_EQ(lost, 0);
    for (int threads : { 4, 8 }) {
        int again = 0;
        int lostAgain = 0;
        EXPECT_TRUE(shortLinkRun(threads, again, lostAgain) == two) << threads;
        EXPECT_EQ(again, entered) << threads;
        EXPECT_EQ(lostAgain, 0) << threads;
    }
}
