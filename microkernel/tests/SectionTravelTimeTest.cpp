// A section's travel time runs from the moment a vehicle crosses into it to the moment it
// crosses out, both placed inside their steps by the vehicle's overshoot; so does a trip on a
// path.

#include "KernelTestSupport.h"
#include "NetworkBuilder.h"
#include "TrafficRun.h"

#include "microkernel/behaviour/veh.h"
#include "microkernel/demand/ItemYXKPathEstad.h"
#include "microkernel/model/SimulationState.h"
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

namespace {

/// While it lives, collects each vehicle that leaves into a path item, as an extension keeping
/// path statistics would, before the run's own watch sees it.
class CollectLeaving
{
public:
    explicit CollectLeaving(ItemYXKPathEstad& item)
    {
        YXKModel& model = *YXKModel::getModel();
        target = &item;
        runDeleted = model.vehicleDeletedCallback;
        model.vehicleDeletedCallback = collect;
    }
    ~CollectLeaving() { YXKModel::getModel()->vehicleDeletedCallback = runDeleted; }

private:
    static void collect(void* context, void* vehicle)
    {
        target->CollectVehicleEstad(
            static_cast<const veh*>(vehicle), YXKModel::getModel()->getSimulationState()->GetTime());
        runDeleted(context, vehicle);
    }
    static inline ItemYXKPathEstad* target = nullptr;
    static inline YXKModel::VehicleCallback runDeleted = nullptr;
};

} // namespace

TEST_F(KernelTest, ATripOnAPathIsTimedToTheCrossingOfItsEnd)
{
    // The path is one 200 m lane at 50 km/h, with a vehicle every 12 s: each drives it at its
    // desired speed and takes 200 / (50 / 3.6) = 14.4 s, 72 s per km. With 0.75 s steps the
    // front passes the end inside a step; ending the trip at a step's end would add up to 0.75 s.
    NetworkBuilder net;
    net.section(1, 0, 0, 200, 0, 1, 50, 0, 0).arrivalType = 3;
    TrafficRun run(net);
    run.flow(1, 300.0);
    VehicleParameters vehicle;
    ASSERT_EQ(run.start(vehicle, 0.75, 120.0, 7), 0);
    ItemYXKPathEstad item(1);
    {
        CollectLeaving collecting(item);
        ASSERT_TRUE(run.run());
    }
    ASSERT_GE(run.exited(), 5);
    EXPECT_EQ(item.GetNbVeh(0), run.exited());
    EXPECT_EQ(item.GetNbVeh(1), run.exited());
    EXPECT_NEAR(item.GetTravelTime(0), 72.0, 1e-6);
    EXPECT_NEAR(item.GetTravelTime(1), 72.0, 1e-6);

    // A standing vehicle has no time left to the end: its trip ends with the step.
    veh standing {};
    standing.type = 1;
    standing.currentEntity = model().GetSection(1)->GetEntity(1);
    standing.position = 150.0;
    standing.systemEntranceTime = 40.0;
    standing.totalDistance = 500.0;
    item.Reset();
    item.CollectVehicleEstad(&standing, 100.0);
    EXPECT_DOUBLE_EQ(item.GetTravelTime(1), (100.0 + 0.75 - 40.0) * 2.0);
}
