// Lanes reserved for classes of vehicles: reservations per vehicle type, the lanes a new vehicle
// may enter on, the lanes a type may drive on and the nearest ones it must or may take.
#include "KernelTestSupport.h"
#include "NetworkBuilder.h"

#include "microkernel/input/QKADemand.h"
#include "microkernel/input/QKAVehicle.h"
#include "microkernel/network/YXKLaneType.h"
#include "microkernel/network/YXKSection.h"

TEST_F(KernelTest, BusLanesAreOfferedToBusesAndKeptFromCars)
{
    QKAVehClass busClass;
    busClass.name = QStringLiteral("bus");
    QKAVehClass tramClass;
    tramClass.name = QStringLiteral("tram");
    QKALaneType busLane;
    busLane.laneTypeId = 7;
    busLane.vehicleClasses.insert(&busClass, YXKReservationType::eCompulsory);
    NetworkBuilder net;
    net.classes = { &busClass, &tramClass };
    QKASection& road = net.section(1, 0, 0, 300, 0, 3, 50, 0, 0);
    road.lanes[0].laneType = road.lanes[1].laneType = &busLane;
    ASSERT_EQ(net.build(), 0);
    QKAVehicle car;
    car.name = QStringLiteral("car");
    QKAVehicle bus;
    bus.name = QStringLiteral("bus");
    bus.vehicleClasses = { &busClass };
    QKADemand demand;
    demand.setVehicles({ &car, &bus });

    YXKSection* section = model().GetSection(1);
    struct Case
    {
        int type;
        std::vector<int> first;
        std::vector<int> second;
    };
    for (const Case& c : { Case { 2, { 1, 2 }, { 3 } }, Case { 1, { 3 }, {} } }) {
        std::vector<int> first { 99 };
        std::vector<int> second { 99 };
        section->GetPossibleEntranceLanes(model(), c.type, first, second, nullptr);
        EXPECT_EQ(first, c.first) << c.type;
        EXPECT_EQ(second, c.second) << c.type;
    }
    EXPECT_FALSE(section->IsAllowedtoDrive(1, 1));
    EXPECT_FALSE(section->IsAllowedtoDrive(1, 2));
    EXPECT_TRUE(section->IsAllowedtoDrive(1, 3));
    EXPECT_TRUE(section->IsAllowedtoDrive(2, 1));
    const YXKSectionContainerLaneType& lanes = *section->GetLaneTypes();
    EXPECT_EQ(lanes.GetCloserAllowedLane(1, 1, 3, *section, 0), 3);
    EXPECT_TRUE(lanes.HasCompulsoryLane(2));
    EXPECT_FALSE(lanes.HasReservedLane(1));
    int first = 0;
    int last = 0;
    lanes.GetReservedLanes(first, last);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(last, 2);
    EXPECT_EQ(lanes.GetCloserCompulsoryLane(2, 3, -1), 1);

    // A type in a class with reservation 1 and in another with 3 gets 3; type 0 reads nothing.
    YXKLaneType shared;
    shared.AddReservedClassVehType(1, eReserved);
    shared.AddReservedClassVehType(2, eTram);
    model().vehicleClassMembership[2][2] = 1;
    shared.CompleteReservationPerVehicleTypes(model(), 2);
    EXPECT_EQ(shared.GetReservationType(2), eTram);
    EXPECT_EQ(shared.GetReservationType(1), eNoReservation);
    EXPECT_EQ(shared.GetReservationType(0), eNoReservation);

    // Tram lanes 4 and 5: from lane 2 upwards the farthest, 5.
    YXKSectionContainerLaneType five(5);
    five.AddLaneType(4, &shared);
    five.AddLaneType(5, &shared);
    five.AddLaneType(6, &shared);
    EXPECT_EQ(five.GetCloserTramLane(2, 2, 1), 5);
    EXPECT_EQ(five.GetCloserTramLane(2, 5, 1), 5);
    EXPECT_EQ(five.GetCloserTramLane(1, 2, 1), -1);
}
