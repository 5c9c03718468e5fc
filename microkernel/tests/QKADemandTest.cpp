// The demand records: start time, slices and the vehicle-type table.
#include "KernelTestSupport.h"
#include "NetworkBuilder.h"

#include "microkernel/input/QKADemand.h"
#include "microkernel/input/QKANetwork.h"
#include "microkernel/input/QKASection.h"
#include "microkernel/input/QKAStateDemand.h"
#include "microkernel/input/QKAVehicle.h"
#include "microkernel/network/YXKSection.h"

#include <cstring>

TEST_F(KernelTest, StartTimeAndSlices)
{
    QKADemand demand;
    char buffer[9];
    demand.setIniTimeFromSeconds(buffer, sizeof buffer, 3725.4);
    EXPECT_STREQ(buffer, "01:02:05");
    EXPECT_STREQ(model().startTimeText, "01:02:05");
    demand.setIniTimeFromSeconds(buffer, sizeof buffer, 45);
    EXPECT_STREQ(buffer, "00:00:45");

    std::strcpy(model().startTimeText, "00:00:00");
    model().endTimeOfDay = 3600;
    printed().clear();
    EXPECT_EQ(demand.setSlices(0, 3600, { 900, 900, 1800 }), 0);
    EXPECT_EQ(model().sliceStarts, (std::vector<double> { 0, 900, 1800 }));
    EXPECT_TRUE(printed().empty());

    std::strcpy(model().startTimeText, "08:00:00");
    model().endTimeOfDay = 32400;
    demand.setSlices(28800, 32400, { 3600 });
    EXPECT_TRUE(printed().empty());
    demand.setSlices(30600, 36000, { 1800 });
    EXPECT_STREQ(model().startTimeText, "08:30:00");
    EXPECT_EQ(model().endTimeOfDay, 36000);
    EXPECT_EQ(printed(), "WARNING - Simulation Run Time has been changed\n\n");
}

TEST_F(KernelTest, VehicleTypeTable)
{
    QKAVehClass bus;
    bus.name = QStringLiteral("bus");
    QKAVehClass taxi;
    taxi.name = QStringLiteral("taxi");
    QKANetwork().setQKAVehicleClasses({ &bus, &taxi });

    QKAVehicle car;
    car.id = 101;
    car.name = QStringLiteral("car");
    car.maxDesiredSpeed.mean = 10.0;
    car.normalDeceleration = { -4.0, 0.5, -3.0, -5.0 };
    car.reactionTimes.push_back({ 0.75, 1.35, 1.35, 1.0 });
    car.extraValues.assign(300, 1.0);
    QKAPollutant nox;
    nox.name = QStringLiteral("NOx");
    nox.cruiseRates.append({ 50.0, 0.2 });
    nox.slopeEffects.append({ 10.0, -2.0, 1.5 });
    nox.slopeEffects.append({ 20.0, 2.0, 3.0 });
    car.pollutants.append(&nox);
    QKAVehicle coach;
    coach.id = 102;
    coach.name = QStringLiteral("coach");
    coach.vehicleClasses = { &taxi };
    QKAVehClass unknown;
    unknown.name = QStringLiteral("lorry");
    coach.vehicleClasses.push_back(&unknown);

    QKADemand demand;
    EXPECT_EQ(demand.setVehicles({ &car, &coach }), 0);
    EXPECT_EQ(demand.getNbVehicles(), 2);
    EXPECT_EQ(demand.getNbVehiclesNOPT(), 2);
    ASSERT_EQ(model().vehicleTypes.size(), 3u);
    const vehmodal& first = model().vehicleTypes[1];
    EXPECT_EQ(first.id, 101);
    EXPECT_EQ(first.index, 1);
    EXPECT_EQ(first.maxDesiredSpeed.mean, 10.0);
    EXPECT_EQ(first.normalDeceleration.minimum, -3.0);
    EXPECT_EQ(first.normalDeceleration.deviation, 0.5);
    EXPECT_EQ(first.reactionTimes.size(), 1u);
    EXPECT_EQ(first.extraValues.size(), 255u);
    EXPECT_EQ(model().GetNameVehType(2), QStringLiteral("coach"));
    // The spare entry carries the first type's pollutants.
    ASSERT_EQ(model().vehicleTypes[0].pollutants.size(), 1u);
    const YXKPollutant& table = first.pollutants[0];
    EXPECT_EQ(table.slopeSpeeds, (std::vector<double> { 10.0, 20.0 }));
    EXPECT_EQ(table.slopes, (std::vector<double> { -2.0, 2.0 }));
    EXPECT_EQ(table.factors, (std::vector<std::vector<double>> { { 1.5, 0.0 }, { 0.0, 3.0 } }));
    // Class membership by name; a class the table lacks is ignored.
    ASSERT_EQ(model().vehicleClassMembership.size(), 3u);
    EXPECT_EQ(model().vehicleClassMembership[2], (std::vector<std::uint8_t> { 0, 0, 1 }));
    EXPECT_EQ(model().vehicleClassMembership[1], (std::vector<std::uint8_t> { 0, 0, 0 }));
}

// A traffic state for a section the network does not hold, or one whose table does not fit the
// section's turnings, is left out with a warning; the others load.
TEST_F(KernelTest, TrafficStatesOfUnknownOrMisfitSectionsAreLeftOut)
{
    NetworkBuilder net;
    net.section(1, 0, 0, 200, 0, 1, 50, 0, 0);
    ASSERT_EQ(net.build(), 0);
    QKAVehicle car;
    car.id = 1;
    car.name = QStringLiteral("car");
    QKAStateDemand demand;
    demand.setVehicles({ &car });
    ASSERT_EQ(demand.iniStatesStructure(1), 0);
    QKAStateSection known(1, 1, 0);
    known.setData(0, 0, -1, 600.0, 0.0);
    QKAStateSection unknown(1, 1, 0);
    unknown.setData(0, 0, -1, 600.0, 0.0);
    QKAStateSection misfit(1, 1, 2);
    printed().clear();
    demand.setTrafficState({ { 1, &known }, { 77, &unknown } }, 0);
    EXPECT_NE(printed().find("The traffic state of section 77 cannot be loaded"), std::string::npos);
    ASSERT_EQ(model().GetSection(1)->trafficStates.size(), 1u);
    EXPECT_EQ(model().GetSection(1)->trafficStates[0].flows, std::vector<double> { 600.0 });
    printed().clear();
    demand.setTrafficState({ { 1, &misfit } }, 0);
    EXPECT_NE(printed().find("The traffic state of section 1 cannot be loaded"), std::string::npos);
    EXPECT_EQ(model().GetSection(1)->trafficStates[0].flows, std::vector<double> { 600.0 });
}
