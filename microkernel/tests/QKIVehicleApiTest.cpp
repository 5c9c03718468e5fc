// The vehicle queries of the API on a running lane: the current vehicle list, the records of
// one vehicle in the model's units, changing its parameters and removing it.
#include "ApiRunTest.h"

#include "microkernel/api/QKIApi.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/model/YXKModel.h"

#include <cmath>

namespace {

/// A 1,000 m lane of two lanes with vehicles on it after a minute.
class VehicleApiTest : public ApiRunTest
{
protected:
    void SetUp() override
    {
        ApiRunTest::SetUp();
        net.section(1, 0, 0, 1000, 0, 2, 80.0, 0, 0).arrivalType = 3;
        startRun(2400.0, 60);
    }
};

} // namespace

TEST_F(VehicleApiTest, ListAndRecordsOfASection)
{
    const int n = QKIVehStateGetNbVehiclesSection(1, false);
    ASSERT_GT(n, 3);
    const InfVeh first = QKIVehStateGetVehicleInfSection(1, 0);
    ASSERT_EQ(first.report, 0);
    EXPECT_EQ(first.idSection, 1);
    EXPECT_EQ(first.segment, 0);
    EXPECT_EQ(first.idJunction, -1);
    EXPECT_TRUE(first.numberLane == 1 || first.numberLane == 2);
    const veh* vehicle = QKIGetpVehicle(first.idVeh);
    ASSERT_NE(vehicle, nullptr);
    EXPECT_DOUBLE_EQ(first.CurrentPos, vehicle->position);
    EXPECT_DOUBLE_EQ(first.distance2End, 1000.0 - vehicle->position);
    EXPECT_DOUBLE_EQ(first.CurrentSpeed, vehicle->speed * 3.6);
    // The lane runs along the x axis: the front lies at the position, the rear a length behind.
    EXPECT_NEAR(first.xCurrentPos, vehicle->position, 1e-9);
    EXPECT_NEAR(first.xCurrentPos - first.xCurrentPosBack, vehicle->length, 1e-9);

    const InfVeh byId = QKIVehGetInf(first.idVeh);
    EXPECT_EQ(byId.report, 0);
    EXPECT_DOUBLE_EQ(byId.CurrentPos, first.CurrentPos);
    EXPECT_EQ(QKIVehGetInf(999999).report, -4006);

    // An imperial model gives lengths in feet and speeds in mph; the distance travelled stays
    // in metres.
    model().metricUnits = 0;
    const InfVeh imperial = QKIVehStateGetVehicleInfSection(1, 0);
    EXPECT_NEAR(imperial.CurrentPos, first.CurrentPos / 0.3048, 1e-9);
    EXPECT_NEAR(imperial.CurrentSpeed, first.CurrentSpeed / 1.60933, 1e-9);
    EXPECT_DOUBLE_EQ(imperial.TotalDistance, first.TotalDistance);
    model().metricUnits = 1;

    // Index errors: beyond the list, a list of another kind, a missing section.
    EXPECT_EQ(QKIVehStateGetVehicleInfSection(1, n).report, -4003);
    EXPECT_EQ(QKIVehStateGetVehicleInfSection(1, -1).report, -4003);
    EXPECT_EQ(QKIVehStateGetVehicleInfSection(2, 0).report, -4004);
    EXPECT_EQ(QKIVehStateGetNbVehiclesJunction(5), -4005);
    EXPECT_EQ(QKIVehStateGetVehicleInfSection(5, 0).report, -4004);
    EXPECT_EQ(QKIVehStateGetNbVehiclesSection(77, false), -4002);
    EXPECT_EQ(QKIVehStateGetVehicleInfSection(77, 0).report, -4003);
}

TEST_F(VehicleApiTest, AListDoesNotOutliveTheStepItWasMadeIn)
{
    ASSERT_GT(QKIVehStateGetNbVehiclesSection(1, false), 0);
    EXPECT_EQ(QKIVehStateGetVehicleInfSection(1, 0).report, 0);
    ASSERT_TRUE(run->step());
    // The vehicles have moved, and some may have left: the old list reaches none of them.
    EXPECT_EQ(QKIVehStateGetVehicleInfSection(1, 0).report, -4003);
    EXPECT_EQ(QKIRemoveVehicle(1, 0), -4004);
    ASSERT_GT(QKIVehStateGetNbVehiclesSection(1, false), 0);
    EXPECT_EQ(QKIVehStateGetVehicleInfSection(1, 0).report, 0);
}

TEST_F(VehicleApiTest, RemovingThroughTheListClearsItsSlot)
{
    const int n = QKIVehStateGetNbVehiclesSection(1, false);
    ASSERT_GT(n, 3);
    const int removed = QKIVehStateGetVehicleInfSection(1, 2).idVeh;
    const int kept = QKIVehStateGetVehicleInfSection(1, 3).idVeh;
    EXPECT_EQ(QKIRemoveVehicle(1, 2), 0);
    EXPECT_EQ(QKIVehStateGetVehicleInfSection(1, 2).report, -4003);
    EXPECT_EQ(QKIVehStateGetVehicleInfSection(1, 3).idVeh, kept);
    EXPECT_EQ(QKIVehGetInf(removed).report, -4006);
    EXPECT_EQ(QKIVehStateGetNbVehiclesSection(1, false), n - 1);
    // The run goes on without the vehicle.
    EXPECT_TRUE(run->step());
}

TEST_F(VehicleApiTest, ParametersReadAndSet)
{
    ASSERT_GT(QKIVehStateGetNbVehiclesSection(1, false), 0);
    StaticInfVeh parameters = QKIVehGetVehicleStaticInfSection(1, 0);
    ASSERT_EQ(parameters.report, 0);
    EXPECT_EQ(parameters.type, 1);
    EXPECT_DOUBLE_EQ(parameters.length, 4.0);
    EXPECT_EQ(parameters.centroidOrigin, 0);
    EXPECT_EQ(parameters.idsectionExit, -1);

    // The section variant refuses type 0 and changes nothing; by identifier type 0 keeps it.
    StaticInfVeh longer = parameters;
    longer.type = 0;
    longer.length = 6.5;
    EXPECT_EQ(QKIVehSetVehicleStaticInfSection(1, 0, longer), -4008);
    EXPECT_DOUBLE_EQ(QKIVehGetStaticInf(parameters.idVeh).length, 4.0);
    EXPECT_EQ(QKIVehSetStaticInf(parameters.idVeh, longer), 0);
    const StaticInfVeh changed = QKIVehGetStaticInf(parameters.idVeh);
    EXPECT_EQ(changed.type, 1);
    EXPECT_DOUBLE_EQ(changed.length, 6.5);
    longer.type = 7;
    EXPECT_EQ(QKIVehSetStaticInf(parameters.idVeh, longer), -4008);
}

TEST_F(VehicleApiTest, VehicleTypesAndDrawingState)
{
    unsigned short* all = QKIVehGetVehTypeName(0);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(QString::fromUtf16(all), QStringLiteral("all"));
    QKIDeleteUNICODEString(all);
    EXPECT_EQ(QKIVehGetVehTypeName(9), nullptr);
    const unsigned short unknown[] = { 'b', 'u', 's', 0 };
    EXPECT_EQ(QKIVehGetVehTypePosition(unknown), 0);
    EXPECT_EQ(QKIVehGetVehTypeInternalPosition(-12345), -4008);
    EXPECT_EQ(QKIVehTypeGetIdVehTypeVRX(0), -1);

    ASSERT_GT(QKIVehStateGetNbVehiclesSection(1, false), 0);
    QKIVehEnableGraphicalInf(false);
    EXPECT_EQ(QKIVehGetVehicleGraphicInfSection(1, 0).report, 0);
    QKIVehInFastForwardMode(1);
    EXPECT_EQ(QKIVehGetVehicleGraphicInfSection(1, 0).report, -1);
    QKIVehEnableGraphicalInf(true);
    EXPECT_EQ(QKIVehGetVehicleGraphicInfSection(1, 0).report, 0);
    QKIVehInFastForwardMode(0);
    QKIVehDisableGraphicalInf();
    EXPECT_EQ(QKIVehGetVehicleGraphicInfSection(1, 0).report, -1);

    veh* everyone[500];
    const int n = QKIGetAllVehiclesInSystem(everyone, 500);
    EXPECT_EQ(n, QKIVehStateGetNbVehiclesSection(1, false));
    EXPECT_EQ(everyone[n], nullptr);
}
