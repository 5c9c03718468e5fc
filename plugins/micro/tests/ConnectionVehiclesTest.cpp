// Vehicle types as kernel vehicle records: conversions, reaction times, classes and the fixed
// values of pedestrian types.
#include "MicroConnectionTest.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/demand/GKVehicleClass.h"
#include "microkernel/input/QKASection.h"

namespace {

class ConnectionVehiclesTest : public MicroConnectionTest
{
protected:
    void SetUp() override
    {
        MicroConnectionTest::SetUp();
        vehicle = create<GKVehicle>("GKVehicle");
        ASSERT_NE(vehicle, nullptr);
        vehicle->setName(QStringLiteral("Car"));
        connection = std::make_unique<GVemoraConnection>(nullptr);
        connection->init(model, replication);
        logged = model->getLog().getEntries().size();
    }

    void TearDown() override
    {
        connection.reset();
        MicroConnectionTest::TearDown();
    }

    void set(GKObject* object, const GKColumn* column, double value) { object->setDataValue(column, value); }

    /// The log texts written since the fixture started.
    QStringList newErrors() const
    {
        QStringList texts;
        const auto& entries = model->getLog().getEntries();
        for (int i = logged; i < entries.size(); ++i)
            if (entries[i]->getType() == GKLogEntry::eError)
                texts.append(entries[i]->getText());
        return texts;
    }

    GKVehicle* vehicle = nullptr;
    std::unique_ptr<GVemoraConnection> connection;
    int logged = 0;
};

} // namespace

TEST_F(ConnectionVehiclesTest, ParametersAreConvertedForTheKernel)
{
    set(vehicle, GKVehicle::lengthMean, 4.5);
    set(vehicle, GKVehicle::maxCapacityAtt, 2.0);
    set(vehicle, GKVehicle::maxCapacityTypeAtt, 0);
    set(vehicle, GKVehicle::maxSpeedMean, 36.0);
    set(vehicle, GKVehicle::normalDecelMean, 4.0);
    set(vehicle, GKVehicle::normalDecelDev, 1.0);
    set(vehicle, GKVehicle::maxDecelMax, 8.0);
    set(vehicle, GKVehicle::guidanceMean, 80.0);
    set(vehicle, GKVehicle::equippedVehs, 25.0);
    experiment->setODRoutesPercentage(vehicle, 100.0f);
    QKAVehicle record;
    connection->setQKAVehicleFromGKVehicle(record, vehicle);
    EXPECT_EQ(record.id, int(vehicle->getId()));
    EXPECT_EQ(record.name, "Car");
    EXPECT_DOUBLE_EQ(record.maxCapacity, 9.0); // length factor: 2 × 4.5
    EXPECT_NEAR(record.maxDesiredSpeed.mean, 10.0, 1e-12); // km/h to m/s
    EXPECT_DOUBLE_EQ(record.normalDeceleration.mean, -4.0);
    EXPECT_DOUBLE_EQ(record.normalDeceleration.deviation, 1.0);
    EXPECT_DOUBLE_EQ(record.maxDeceleration.maximum, -8.0);
    EXPECT_DOUBLE_EQ(record.guidanceAcceptance.mean, 0.8);
    EXPECT_DOUBLE_EQ(record.equipped, 0.25);
    EXPECT_DOUBLE_EQ(record.odRoutesShare, 1.0);

    set(vehicle, GKVehicle::maxCapacityTypeAtt, 1);
    connection->setQKAVehicleFromGKVehicle(record, vehicle);
    EXPECT_DOUBLE_EQ(record.maxCapacity, 2.0); // number of people
}

TEST_F(ConnectionVehiclesTest, ReactionTimesFromTheExperimentOrTheVehicleType)
{
    auto line = [](float reaction, float atStop, float atLight, float probability) {
        GKVehicleReactionTimes times;
        times.reactionTime = reaction;
        times.reactionTimeAtStop = atStop;
        times.reactionTimeAtTrafficLight = atLight;
        times.probability = probability;
        return times;
    };
    set(experiment, GKExperiment::simStepAtt, 0.8);
    set(experiment, GKExperiment::reactionAtStopAtt, 0.5);
    set(experiment, GKExperiment::reactionAtTrafficLightAtt, 1.6);

    // Fixed: one record from the experiment, flagged because its stop time is shorter.
    set(experiment, GKExperiment::reactionTimeTypeAtt, 0);
    QKAVehicle record;
    connection->setQKAVehicleFromGKVehicle(record, vehicle);
    ASSERT_EQ(record.reactionTimes.size(), 1u);
    EXPECT_NEAR(record.reactionTimes[0].reactionTime, 0.8, 1e-9);
    EXPECT_DOUBLE_EQ(record.reactionTimes[0].probability, 1.0);
    EXPECT_NEAR(record.reactionTimes[0].atStop, 0.5, 1e-9);
    EXPECT_NEAR(record.reactionTimes[0].atTrafficLight, 1.6, 1e-9);
    QStringList errors = newErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(
        errors[0].startsWith("Vehicle Type Car has a wrong Reaction Time At Stop defined in the experiment"));

    // Variable: the experiment's lines win over the vehicle type's, in the record's field order.
    set(experiment, GKExperiment::reactionTimeTypeAtt, 1);
    set(experiment, GKExperiment::reactionAtStopAtt, 1.2);
    vehicle->setVariableReactionTimes({ line(1.0f, 1.5f, 2.0f, 0.5f), line(1.1f, 1.6f, 2.1f, 0.5f) });
    experiment->setVariableReactionTimes(vehicle,
        { line(0.7f, 0.9f, 1.0f, 0.2f), line(0.8f, 1.0f, 1.1f, 0.5f), line(0.9f, 1.1f, 1.2f, 0.3f) });
    logged = model->getLog().getEntries().size();
    connection->setQKAVehicleFromGKVehicle(record, vehicle);
    ASSERT_EQ(record.reactionTimes.size(), 3u);
    EXPECT_NEAR(record.reactionTimes[1].reactionTime, 0.8, 1e-6);
    EXPECT_NEAR(record.reactionTimes[1].probability, 0.5, 1e-6);
    EXPECT_NEAR(record.reactionTimes[1].atStop, 1.0, 1e-6);
    EXPECT_NEAR(record.reactionTimes[1].atTrafficLight, 1.1, 1e-6);
    EXPECT_TRUE(newErrors().isEmpty());

    // None in the experiment: the vehicle type's two lines, with the error that says so.
    experiment->setVariableReactionTimes(vehicle, {});
    experiment->getVariableReactionTimes().remove(vehicle);
    connection->setQKAVehicleFromGKVehicle(record, vehicle);
    EXPECT_EQ(record.reactionTimes.size(), 2u);
    errors = newErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("Values from the vehicle type have been assigned"));

    // Neither: the experiment's fixed values, with the error that says so.
    vehicle->clearVariableReactionTimes();
    logged = model->getLog().getEntries().size();
    connection->setQKAVehicleFromGKVehicle(record, vehicle);
    ASSERT_EQ(record.reactionTimes.size(), 1u);
    EXPECT_NEAR(record.reactionTimes[0].atStop, 1.2, 1e-9);
    errors = newErrors();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].contains("Fixed values from the experiment have been assigned"));
}

TEST_F(ConnectionVehiclesTest, ClassesOfTheVehicleType)
{
    QKAVehicle record;
    connection->setQKAVehicleFromGKVehicle(record, vehicle);
    EXPECT_TRUE(record.vehicleClasses.empty());
    auto* buses = create<GKVehicleClass>("GKVehicleClass");
    auto* lorries = create<GKVehicleClass>("GKVehicleClass");
    buses->setName(QStringLiteral("Buses"));
    lorries->setName(QStringLiteral("Lorries"));
    vehicle->addVehicleClass(lorries);
    vehicle->addVehicleClass(buses);
    connection->setQKAVehicleFromGKVehicle(record, vehicle);
    ASSERT_EQ(record.vehicleClasses.size(), 2u);
    EXPECT_EQ(record.vehicleClasses[0]->name, "Lorries");
    EXPECT_EQ(record.vehicleClasses[1]->name, "Buses");
}

TEST_F(ConnectionVehiclesTest, PedestrianTypesGetFixedValuesAndKeepNothingOfAnEarlierFill)
{
    // A record filled from a vehicle type first, then reused for an agent that is not one.
    set(vehicle, GKVehicle::lengthMean, 4.5);
    set(vehicle, GKVehicle::maxCapacityAtt, 2.0);
    set(vehicle, GKVehicle::equippedVehs, 50.0);
    set(experiment, GKExperiment::simStepAtt, 0.75);
    set(experiment, GKExperiment::reactionAtStopAtt, 1.0);
    QKAVehicle record;
    connection->setQKAVehicleFromGKVehicle(record, vehicle);
    ASSERT_DOUBLE_EQ(record.maxCapacity, 9.0);

    GKMobileAgent walker;
    walker.setName(QStringLiteral("Walker"));
    connection->setQKAVehicleFromGKVehicle(record, &walker);
    EXPECT_EQ(record.name, "Walker");
    EXPECT_DOUBLE_EQ(record.maxCapacity, 0.0);
    EXPECT_DOUBLE_EQ(record.equipped, 0.0);
    EXPECT_DOUBLE_EQ(record.length.mean, 0.34);
    EXPECT_NEAR(record.maxDesiredSpeed.mean, 6.5 / 3.6, 1e-15);
    EXPECT_DOUBLE_EQ(record.normalDeceleration.maximum, -1.6);
    EXPECT_DOUBLE_EQ(record.cruisingTolerance, 0.1);
    EXPECT_DOUBLE_EQ(record.sensitivityImprudentLaneChanging, 1.0);
    EXPECT_DOUBLE_EQ(record.aggressiveness, 0.0);
    EXPECT_TRUE(record.vehicleClasses.empty());
    EXPECT_TRUE(record.pollutants.isEmpty());
    ASSERT_EQ(record.reactionTimes.size(), 1u);
    EXPECT_NEAR(record.reactionTimes[0].reactionTime, 0.75, 1e-9);
}
