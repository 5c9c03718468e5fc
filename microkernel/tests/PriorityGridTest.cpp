// A grid of priority junctions under a heavy demand keeps moving: vehicles that wait at a
// junction for each other through conflict vehicles are sorted out, and none stays stuck.
#include "PriorityGrid.h"
#include "KernelTestSupport.h"
#include "TrafficRun.h"

// 10 × 10 junctions 220 m apart, 36 boundary entries fed 4,000 veh/h in all (111 veh/h each),
// shares 0.2 right, 0.6 straight, 0.2 left, one hour at 0.75 s.
//
// Hand derivation of the bound: an approach collects at most the flows of the three approaches
// that feed it, and shares below 1 keep the interior flows within about three entries' worth,
// 330 veh/h. A give-way approach facing two such streams (q = 660 veh/h = 0.183 veh/s) with a
// critical gap t_c of about 6 s and a follow-up of about 3 s has a capacity of
// q·e^(−q·t_c) / (1 − e^(−q·t_f)) = 0.183 × 0.333 / 0.423 = 0.144 veh/s = 519 veh/h, above the
// 330 veh/h it may carry. So no approach is over capacity, the vehicles inside stay a bounded
// stock and the exits follow the entries: of the 2,000 vehicles due in the second half hour at
// least 80 % (1,600) leave in it, and the stock grows by less than 20 % of them (400). A
// gridlock lets next to nothing out and fills up.
TEST_F(KernelTest, APriorityGridUnderHeavyDemandKeepsMoving)
{
    NetworkBuilder net;
    TrafficRun run(net);
    PriorityGrid grid;
    grid.build(net, 10, 220.0);
    ASSERT_EQ(grid.entries.size(), 36u);
    for (int id : grid.entries)
        run.flow(id, 4000.0 / grid.entries.size());
    for (const auto& entry : net.sections) {
        int ways = 0;
        for (const auto& turning : net.turnings)
            ways += turning->origin == entry.first ? 1 : 0;
        if (ways == 3)
            run.shares(entry.first, { 0.2, 0.6, 0.2 });
    }
    VehicleParameters vehicle;
    vehicle.maxDesiredSpeedKmh = 50.0;
    vehicle.reactionTime = 0.75;
    vehicle.giveWayTime = 10.0;
    ASSERT_EQ(run.start(vehicle, 0.75, 3600, 1234), 0);
    for (int step = 0; step < 2400; ++step)
        ASSERT_TRUE(run.step());
    const int exitedBefore = run.exited();
    const int insideBefore = run.inside();
    ASSERT_TRUE(run.run());
    EXPECT_GE(run.exited() - exitedBefore, 1600);
    EXPECT_LT(run.inside() - insideBefore, 400);
    EXPECT_EQ(run.entered(), run.exited() + run.inside());
    EXPECT_EQ(run.lost(), 0);
}
