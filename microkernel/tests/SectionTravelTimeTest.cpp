// A section's travel time runs from the moment a vehicle crosses into it to the moment it
// crosses out, both placed inside their steps by the vehicle's overshoot.

#include "KernelTestSupport.h"
#include "NetworkBuilder.h"
#include "TrafficRun.h"

#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/statistics/EstadManager.h"
#include "microkernel/statistics/StatisticsRecords.h"

TEST_F(KernelTest, AFreeFlowingVehicleIsTimedOverItsSectionAndJunctionOnly)
{
    // Entrance 1 → 2 → exit 3, 200 m sections and 10 m junctions, light traffic at 50 km/h: every
    // vehicle crosses section 2 and the junction after it at its desired speed.
    NetworkBuilder net;
    net.section(1, 0, 0, 200, 0, 1, 50, 0, 10);
    net.section(2, 210, 0, 410, 0, 1, 50, 10, 20);
    net.section(3, 420, 0, 620, 0, 1, 50, 20, 0);
    net.turning(10, 1, 2, 1, 1, 1, 1, 50.0);
    net.turning(20, 2, 3, 1, 1, 1, 1, 50.0);
    net.node(10);
    net.node(20);
    TrafficRun run(net);
    run.flow(1, 300.0);
    VehicleParameters vehicle;
    vehicle.maxDesiredSpeedKmh = 50.0;
    const double step = 0.5;
    ASSERT_EQ(run.start(vehicle, step, 300.0, 7), 0);
    EstadManager& m = *model().GetEstadManager();
    m.SetEstadGlobal(true);
    m.SetEstSections(true);
    m.SetGatherAllSections(true);
    ASSERT_EQ(run.restart(7), 0);
    ASSERT_TRUE(run.run());

    const estad& middle
        = *model().GetStatisticsRecords()->turnings.at(model().GetSection(2)->GetCnxa(0)).run.tail;
    ASSERT_GT(middle.count[0], 5);
    // 210 m at 50 / 3.6 m/s. Timing the entrance at the start of its step would add half a step
    // on average.
    const double expected = 210.0 / (50.0 / 3.6);
    EXPECT_NEAR(middle.sumTT[0] / middle.count[0], expected, 0.02);
    EXPECT_NEAR(middle.sumDT[0] / middle.count[0], 0.0, 0.02);
}
