#include "kernel/scenario/GKExperiment.h"
#include "kernel/core/GKColumn.h"
#include "kernel/demand/GKDynamicTrafficSnapshot.h"
#include "kernel/demand/GKFunctionCost.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/scenario/GKPolicy.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKStrategy.h"
#include "kernel/tests/network/NetworkTestSupport.h"
#include "kernel/tests/support/StreamTestSupport.h"

#include <QMimeData>
#include <QTime>

#include <functional>

class GKExperimentTest : public NetworkModelTest
{
protected:
    void SetUp() override
    {
        NetworkModelTest::SetUp();
        scenario = create<GKScenario>("GKScenario");
        experiment = newExperiment();
        vehicle = create<GKVehicle>("GKVehicle");
    }

    GKExperiment* newExperiment()
    {
        auto* made = create<GKExperiment>("GKExperiment");
        scenario->addExperiment(made);
        return made;
    }

    GKColumn* experimentColumn(const char* name) { return model->getColumn(QLatin1String(name)); }

    void setColumn(GKExperiment* target, const char* name, const QVariant& value)
    {
        target->setDataValue(experimentColumn(name), value);
    }

    int intColumn(GKExperiment* target, const char* name)
    {
        return target->getDataValueInt(experimentColumn(name));
    }

    double doubleColumn(GKExperiment* target, const char* name)
    {
        return target->getDataValueDouble(experimentColumn(name));
    }

    QMap<QString, unsigned int> versions(unsigned int experimentVersion, unsigned int vehicleVersion = 1010)
    {
        return { { QStringLiteral("GKExperiment"), experimentVersion },
            { QStringLiteral("GKVehicle"), vehicleVersion } };
    }

    QByteArray record(GKExperiment* source)
    {
        return writeRecord(source, [&](GKDataStream& out) { prepareModelStream(out, model); });
    }

    /// A new experiment read from the source's record; the read must end at the record's end.
    GKExperiment* roundTrip(GKExperiment* source)
    {
        GKExperiment* target = newExperiment();
        EXPECT_TRUE(recordRoundTrip(source, target, model));
        return target;
    }

    /// A new experiment read from a stream at an older version: the base part of the source, then what
    /// write adds. Before version 1012 the base part ends before the variables, which follow the policies.
    GKExperiment* readOld(GKExperiment* source, unsigned int version, unsigned int vehicleVersion,
        const std::function<void(GKDataStream&)>& write)
    {
        QByteArray bytes;
        {
            GKDataStream out(&bytes, QIODevice::WriteOnly);
            prepareModelStream(out, model, versions(version, vehicleVersion));
            source->GKGenericExperiment::store(out);
        }
        if (version < 1012)
            bytes.chop(4);
        {
            GKDataStream out(&bytes, QIODevice::Append);
            prepareModelStream(out, model, versions(version, vehicleVersion));
            write(out);
        }
        GKExperiment* target = newExperiment();
        GKDataStream in(bytes);
        prepareModelStream(in, model, versions(version, vehicleVersion));
        target->restore(in);
        EXPECT_EQ(in.status(), QDataStream::Ok);
        EXPECT_TRUE(in.atEnd());
        return target;
    }

    GKScenario* scenario = nullptr;
    GKExperiment* experiment = nullptr;
    GKVehicle* vehicle = nullptr;
};

TEST_F(GKExperimentTest, NewExperimentDefaults)
{
    EXPECT_EQ(experiment->getInitialStateType(), GKExperiment::eWarmup);
    EXPECT_EQ(experiment->getSimulatorEngine(), GKExperiment::eMicro);
    EXPECT_EQ(experiment->getEngineMode(), 1);
    EXPECT_EQ(experiment->getStoppingCriteriaIterations(), 20);
    EXPECT_DOUBLE_EQ(experiment->getStoppingCriteriaRGAP(), 0.5);
    EXPECT_EQ(experiment->getNbThreadsSim(), 1u);
    EXPECT_EQ(experiment->getNbThreadsPaths(), 1u);
    EXPECT_FALSE(experiment->getCompressPaths());
    EXPECT_EQ(intColumn(experiment, "GKExperiment::compressPathsGeometryAtt"), 0);
    EXPECT_EQ(experiment->getArrivalType(), GKExperiment::eExponential);

    struct
    {
        const char* column;
        double value;
    } defaults[] = { { "GKExperiment::simStepAtt", 0.75 }, { "GKExperiment::reactionAtStopAtt", 1.35 },
        { "GKExperiment::reactionAtTrafficLightAtt", 1.35 }, { "GKExperiment::onrampModelAtt", 510 },
        { "GKExperiment::turnInLookAheadAtt", 2 }, { "GKExperiment::carFollowingVersionAtt", 2 },
        { "GKExperiment::cycleTimeAtt", 900 }, { "GKExperiment::defaultLinkCostFunctionAtt", 50 },
        { "GKExperiment::betaFactorAtt", 0.15 }, { "GKExperiment::dueNumberIterationsWithoutCalculation", 1 },
        { "GKExperiment::lookaheadDistanceAtt", 1000 } };
    for (const auto& entry : defaults) {
        SCOPED_TRACE(entry.column);
        ASSERT_NE(experimentColumn(entry.column), nullptr);
        EXPECT_DOUBLE_EQ(doubleColumn(experiment, entry.column), entry.value);
    }
    EXPECT_TRUE(experiment->getDataValueBool(experimentColumn("GKExperiment::provideTravelTimeAtt")));
    EXPECT_EQ(experiment->getDataValueObject(experimentColumn("GKExperiment::userFunctionAtt")), nullptr);

    // The mesoscopic engine brings its own step and reaction times.
    GKExperiment* meso = newExperiment();
    meso->setSimulatorEngine(GKExperiment::eMeso);
    meso->rebuildDefaults();
    EXPECT_DOUBLE_EQ(doubleColumn(meso, "GKExperiment::simStepAtt"), 1.2);
    EXPECT_DOUBLE_EQ(doubleColumn(meso, "GKExperiment::reactionAtStopAtt"), 1.6);
    EXPECT_DOUBLE_EQ(doubleColumn(meso, "GKExperiment::reactionAtTrafficLightAtt"), 1.6);
    experiment->rebuildDefaults();
    EXPECT_DOUBLE_EQ(doubleColumn(experiment, "GKExperiment::simStepAtt"), 0.75);

    // The geometry level keeps 8 bits.
    setColumn(experiment, "GKExperiment::compressPathsGeometryAtt", 300);
    EXPECT_EQ(intColumn(experiment, "GKExperiment::compressPathsGeometryAtt"), 44);
    setColumn(experiment, "GKExperiment::compressPathsAtt", true);
    EXPECT_TRUE(experiment->getCompressPaths());
}

TEST_F(GKExperimentTest, WarmupArrivalsSharesAndReactionTimes)
{
    experiment->setWarmupTime(GKTimeDuration(0, 10, 0, 0));
    experiment->setInitialStateType(GKExperiment::eTrafficSnapshot);
    EXPECT_EQ(experiment->getWarmupTime(), GKTimeDuration());
    experiment->setInitialStateType(GKExperiment::eWarmup);
    EXPECT_EQ(experiment->getWarmupTime(), GKTimeDuration(0, 10, 0, 0));

    auto* centroid = create<GKCentroid>("GKCentroid");
    EXPECT_EQ(experiment->getArrivalType(centroid), GKExperiment::eArrivalOfTheExperiment);
    experiment->setArrivalType(centroid, GKExperiment::eArrivalOfTheExperiment);
    EXPECT_TRUE(experiment->getArrivalsType().isEmpty());
    experiment->setArrivalType(centroid, GKExperiment::eUniform);
    EXPECT_EQ(experiment->getArrivalType(centroid), GKExperiment::eUniform);
    experiment->setArrivalType(centroid, GKExperiment::eArrivalOfTheExperiment);
    EXPECT_TRUE(experiment->getArrivalsType().isEmpty());

    // A vehicle type without an entry answers its own column.
    GKColumn* own = model->getColumn(QStringLiteral("GKVehicle::ODRoutesPercentage"));
    ASSERT_NE(own, nullptr);
    vehicle->setDataValue(own, 35.0);
    EXPECT_FLOAT_EQ(experiment->getODRoutesPercentage(vehicle), 35.0f);
    experiment->setODRoutesPercentage(vehicle, 0.0f);
    EXPECT_FLOAT_EQ(experiment->getODRoutesPercentage(vehicle), 0.0f);

    // An empty list takes the vehicle type's own list for the engine.
    GKVehicleReactionTimes meso { 1.0f, 1.5f, 1.5f, 1.0f };
    vehicle->setVariableReactionTimesMeso({ meso });
    experiment->setSimulatorEngine(GKExperiment::eMeso);
    experiment->setVariableReactionTimes(vehicle, {});
    EXPECT_EQ(
        experiment->getVariableReactionTimes().value(vehicle), QVector<GKVehicleReactionTimes> { meso });
    experiment->setVariableReactionTimes(nullptr, { meso });
    EXPECT_EQ(experiment->getVariableReactionTimes().size(), 1);
}

TEST_F(GKExperimentTest, StatusPoliciesAndDrops)
{
    for (int status : { 1, 0 }) {
        auto* result = create<GKExperimentResult>("GKExperimentResult");
        result->setSimulationStatus(status);
        experiment->addReplication(result);
    }
    experiment->addReplication(create<GKReplication>("GKReplication"));
    EXPECT_EQ(experiment->getExecutionStatus(), GKGenericExperiment::eNotSimulated);
    EXPECT_EQ(experiment->getNbResults(), 2);
    EXPECT_EQ(experiment->getNbReplications(), 1);

    QMimeData own;
    own.setData(QStringLiteral("application/vemora-rx model GKExperiment"), QByteArray("x"));
    EXPECT_FALSE(experiment->canDecode(&own));
    QMimeData replication;
    replication.setData(QStringLiteral("application/vemora-rx model GKReplication"), QByteArray("x"));
    EXPECT_TRUE(experiment->canDecode(&replication));

    auto* strategy = create<GKStrategy>("GKStrategy");
    auto* policy = create<GKPolicy>("GKPolicy");
    policy->setStrategy(strategy);
    EXPECT_FALSE(experiment->canPolicyBeUsed(policy));
    scenario->addStrategy(strategy);
    EXPECT_TRUE(experiment->canPolicyBeUsed(policy));
    experiment->addPolicy(policy);
    experiment->addPolicy(policy);
    EXPECT_EQ(experiment->getPolicies().size(), 1);
    experiment->removePolicy(nullptr);
    EXPECT_TRUE(experiment->usesPolicy(policy));
    experiment->removePolicy(policy);
    EXPECT_FALSE(experiment->usesPolicy(policy));
}

TEST_F(GKExperimentTest, StoredExperimentComesBackWhole)
{
    auto* strategy = create<GKStrategy>("GKStrategy");
    auto* policy = create<GKPolicy>("GKPolicy");
    policy->setStrategy(strategy);
    auto* demand = create<GKTrafficDemand>("GKTrafficDemand");
    auto* snapshot = create<GKDynamicTrafficSnapshot>("GKDynamicTrafficSnapshot");
    auto* from = create<GKCentroid>("GKCentroid");
    auto* to = create<GKCentroid>("GKCentroid");

    experiment->addPolicy(policy);
    experiment->setInitialStateType(GKExperiment::eTrafficSnapshot);
    experiment->setWarmupTime(GKTimeDuration(0, 15, 0, 0));
    experiment->setWarmupDemand(demand);
    experiment->setTrafficSnapshot(snapshot);
    experiment->setArrivalType(GKExperiment::eConstant);
    experiment->setArrivalType(from, GKExperiment::eNormal);
    experiment->setInitialStateFile(QStringLiteral("$PROJECT/state.snap"));
    experiment->setSimulatorEngine(GKExperiment::eMeso);
    experiment->setEngineMode(0);
    experiment->setStoppingCriteriaIterations(7);
    experiment->setStoppingCriteriaRGAP(0.125);
    experiment->setNbThreadsSim(4);
    experiment->setNbThreadsPaths(2);
    experiment->setCompressPaths(true);
    setColumn(experiment, "GKExperiment::compressPathsGeometryAtt", 3);
    experiment->setPathAssignmentResultsPercentage(vehicle, 10.0f);
    experiment->setODRoutesPercentage(vehicle, 20.0f);
    experiment->setEnRouteForPathAssignmentResultsPercentage(vehicle, 30.0f);
    experiment->setEnRouteForODRoutesPercentage(vehicle, 40.0f);
    experiment->setEnRouteForRouteChoicePathsPercentage(vehicle, 50.0f);
    setColumn(experiment, "GKExperiment::reactionTimeTypeAtt", 1);
    const QVector<GKVehicleReactionTimes> steps { { 0.8f, 1.0f, 1.2f, 0.4f }, { 1.0f, 1.1f, 1.3f, 0.6f } };
    experiment->setVariableReactionTimes(vehicle, steps);
    setColumn(experiment, "GKExperiment::routeChoiceTypeAtt", 5);
    GKExperimentODParameters pair(from, to);
    pair.setScaleFactor(2.0);
    pair.setBetaFactor(0.3);
    pair.setGammaFactor(4.0);
    experiment->addRouteChoiceODParameter(pair);
    // Kept as the project format has it: the default link cost function always reads back as 50.
    setColumn(experiment, "GKExperiment::defaultLinkCostFunctionAtt", 7);

    GKExperiment* copy = roundTrip(experiment);
    EXPECT_EQ(copy->getPolicies(), (QVector<GKPolicy*> { policy }));
    EXPECT_EQ(copy->getInitialStateType(), GKExperiment::eTrafficSnapshot);
    EXPECT_EQ(copy->getWarmupTime(), GKTimeDuration());
    copy->setInitialStateType(GKExperiment::eWarmup);
    EXPECT_EQ(copy->getWarmupTime(), GKTimeDuration(0, 15, 0, 0));
    copy->setInitialStateType(GKExperiment::eTrafficSnapshot);
    EXPECT_EQ(copy->getWarmupDemand(), demand);
    EXPECT_EQ(copy->getTrafficSnapshot(), snapshot);
    EXPECT_EQ(copy->getArrivalType(), GKExperiment::eConstant);
    EXPECT_EQ(copy->getArrivalType(from), GKExperiment::eNormal);
    EXPECT_EQ(copy->getInitialStateFile(), QStringLiteral("$PROJECT/state.snap"));
    EXPECT_EQ(copy->getSimulatorEngine(), GKExperiment::eMeso);
    EXPECT_EQ(copy->getEngineMode(), 0);
    EXPECT_EQ(copy->getStoppingCriteriaIterations(), 7);
    EXPECT_DOUBLE_EQ(copy->getStoppingCriteriaRGAP(), 0.125);
    EXPECT_EQ(copy->getNbThreadsSim(), 4u);
    EXPECT_EQ(copy->getNbThreadsPaths(), 2u);
    EXPECT_TRUE(copy->getCompressPaths());
    EXPECT_EQ(intColumn(copy, "GKExperiment::compressPathsGeometryAtt"), 3);
    EXPECT_FLOAT_EQ(copy->getPathAssignmentResultsPercentage(vehicle), 10.0f);
    EXPECT_FLOAT_EQ(copy->getODRoutesPercentage(vehicle), 20.0f);
    EXPECT_FLOAT_EQ(copy->getEnRouteForPathAssignmentResultsPercentage(vehicle), 30.0f);
    EXPECT_FLOAT_EQ(copy->getEnRouteForODRoutesPercentage(vehicle), 40.0f);
    EXPECT_FLOAT_EQ(copy->getEnRouteForRouteChoicePathsPercentage(vehicle), 50.0f);
    EXPECT_EQ(copy->getVariableReactionTimes().value(vehicle), steps);
    ASSERT_EQ(copy->getRouteChoiceODParameters().size(), 1);
    const GKExperimentODParameters& read = copy->getRouteChoiceODParameters().first();
    EXPECT_EQ(read.getOrigin(), from);
    EXPECT_EQ(read.getDestination(), to);
    EXPECT_DOUBLE_EQ(read.getScaleFactor(), 2.0);
    EXPECT_DOUBLE_EQ(read.getBetaFactor(), 0.3);
    EXPECT_DOUBLE_EQ(read.getGammaFactor(), 4.0);
    EXPECT_EQ(intColumn(copy, "GKExperiment::defaultLinkCostFunctionAtt"), 50);

    // The text reading walks the same layout to its end; the optional parts follow the reader's columns.
    GKDataStream in(record(experiment));
    prepareModelStream(in, model);
    GKExperiment* reader = newExperiment();
    setColumn(reader, "GKExperiment::reactionTimeTypeAtt", 1);
    setColumn(reader, "GKExperiment::routeChoiceTypeAtt", 5);
    const QString text = reader->testRestore(in);
    EXPECT_TRUE(in.atEnd());
    EXPECT_TRUE(text.contains(QStringLiteral("\n0.12500000\n4\n2\n1\n3\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("%1 50.00000000\n").arg(vehicle->getId())));
}

TEST_F(GKExperimentTest, RecordsTheColumnsDoNotCallForAreNotWritten)
{
    GKExperimentODParameters pair(create<GKCentroid>("GKCentroid"), create<GKCentroid>("GKCentroid"));
    experiment->addRouteChoiceODParameter(pair);
    experiment->setVariableReactionTimes(vehicle, { { 0.8f, 1.0f, 1.2f, 1.0f } });
    for (int type : { 0, 1, 6 }) {
        SCOPED_TRACE(type);
        setColumn(experiment, "GKExperiment::routeChoiceTypeAtt", type);
        EXPECT_TRUE(roundTrip(experiment)->getRouteChoiceODParameters().isEmpty());
    }
    const int withoutTimes = record(experiment).size();
    EXPECT_TRUE(roundTrip(experiment)->getVariableReactionTimes().isEmpty());
    setColumn(experiment, "GKExperiment::reactionTimeTypeAtt", 1);
    EXPECT_GT(record(experiment).size(), withoutTimes);
    EXPECT_EQ(roundTrip(experiment)->getVariableReactionTimes().size(), 1);
}

TEST_F(GKExperimentTest, OlderLayoutsAreRead)
{
    GKExperiment* old = newExperiment();
    setColumn(old, "GKExperiment::defaultLinkCostFunctionAtt", 7);

    // 1000: the variables after the policies, the warm-up as a time of day; nothing after the arrival type.
    GKExperiment* first = readOld(old, 1000, 1010, [&](GKDataStream& out) {
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
        out << qint32(1) << QStringLiteral("$speed") << QStringLiteral("80");
        out << QTime(0, 5, 0);
        out.storeReference(nullptr, GKDataStream::eReferencedObject);
        out << qint32(3);
    });
    EXPECT_EQ(first->getWarmupTime(), GKTimeDuration(0, 5, 0, 0));
    EXPECT_EQ(first->getInitialStateType(), GKExperiment::eWarmup);
    EXPECT_EQ(first->getVariables().value(QStringLiteral("$speed")), QStringLiteral("80"));
    EXPECT_EQ(first->getArrivalType(), GKExperiment::eConstant);
    EXPECT_EQ(first->getEngineMode(), 1);
    EXPECT_EQ(first->getStoppingCriteriaIterations(), 20);
    EXPECT_EQ(intColumn(first, "GKExperiment::defaultLinkCostFunctionAtt"), 50);

    // 1003: three-value reaction times of an older vehicle type; arrivals only for centroids and sections.
    setColumn(old, "GKExperiment::reactionTimeTypeAtt", 1);
    auto* centroid = create<GKCentroid>("GKCentroid");
    GKExperiment* third = readOld(old, 1003, 1009, [&](GKDataStream& out) {
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
        out << qint32(0);
        out << GKTimeDuration(0, 2, 0, 0);
        out.storeReference(nullptr, GKDataStream::eReferencedObject);
        out << qint32(0);
        out.storeReference(vehicle, GKDataStream::eReferencedObject);
        out << qint32(1) << 0.5f << 0.9f << 0.25f;
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
        out << qint32(2);
        out.storeReference(centroid, GKDataStream::eReferencedObject);
        out << qint32(1);
        out.storeReference(scenario, GKDataStream::eReferencedObject);
        out << qint32(2);
    });
    const GKVehicleReactionTimes widened { 0.5f, 0.9f, 0.9f, 0.25f };
    EXPECT_EQ(third->getVariableReactionTimes().value(vehicle), QVector<GKVehicleReactionTimes> { widened });
    EXPECT_EQ(third->getArrivalsType().keys(), QList<GKObject*> { centroid });
    EXPECT_EQ(third->getWarmupTime(), GKTimeDuration(0, 2, 0, 0));
    EXPECT_EQ(intColumn(third, "GKExperiment::defaultLinkCostFunctionAtt"), 50);
}

TEST_F(GKExperimentTest, UserFunctionOnlyHoldsRouteChoiceFunctions)
{
    GKColumn* column = experimentColumn("GKExperiment::userFunctionAtt");
    ASSERT_NE(column, nullptr);
    ASSERT_NE(column->getObjectFilter(), nullptr);
    EXPECT_TRUE(column->getObjectCanBeNull());
    auto* routeChoice = create<GKFunctionCost>("GKFunctionCost");
    routeChoice->setFunctionType(GKFunctionCost::eRouteChoice);
    auto* cost = create<GKFunctionCost>("GKFunctionCost");
    cost->setFunctionType(GKFunctionCost::eCost);
    EXPECT_TRUE(column->getObjectFilter()(routeChoice, column));
    EXPECT_FALSE(column->getObjectFilter()(cost, column));

    for (GKFunctionCost* function : { routeChoice, cost }) {
        experiment->setDataValueObject(column, function);
        GKExperiment* copy = roundTrip(experiment);
        GKDataStream in(QByteArray {});
        copy->postRestore(in);
        EXPECT_EQ(copy->getDataValueObject(column), function == routeChoice ? function : nullptr);
    }
}
