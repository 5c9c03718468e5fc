// Vehicle types, scenarios, experiments, cost functions and triggers over a whole project written to a
// file and opened in another model.
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKFolder.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/demand/GKDynamicTrafficSnapshot.h"
#include "kernel/demand/GKFunctionCost.h"
#include "kernel/demand/GKODMatrix.h"
#include "kernel/demand/GKODRoute.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/demand/GKVehicleClass.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKSection.h"
#include "kernel/scenario/GKDemandModification.h"
#include "kernel/scenario/GKDestinationChange.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKForceTurning.h"
#include "kernel/scenario/GKGenericExperiment.h"
#include "kernel/scenario/GKGenericScenario.h"
#include "kernel/scenario/GKLaneClosingChange.h"
#include "kernel/scenario/GKPolicy.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKSectionIncident.h"
#include "kernel/scenario/GKSpeedChange.h"
#include "kernel/scenario/GKStrategy.h"
#include "kernel/scenario/GKTrafficCondition.h"
#include "kernel/scenario/GKTrafficState.h"
#include "kernel/scenario/GKTrigger.h"
#include "kernel/scenario/GKTurningClosingChange.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKModelStorer.h"
#include "kernel/tests/support/ModelDigest.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

class DemandProjectFileTest : public VemoraModelTest
{
protected:
    static void opened(GKModel* target)
    {
        target->initNewModel();
        target->finishRestore(GKModel::softwareVersion);
    }

    template <typename T> T* add(GKModel* target, const char* typeName, const char* name)
    {
        auto* object = dynamic_cast<T*>(target->newObject(QLatin1String(typeName)));
        object->setName(QLatin1String(name));
        return object;
    }

    static GKPoints line(std::initializer_list<GKPoint> list)
    {
        GKPoints result;
        for (const GKPoint& point : list)
            result.append(point);
        return result;
    }

    template <typename T> static T* find(GKModel* target, const char* name)
    {
        return dynamic_cast<T*>(target->getCatalog().find(QLatin1String(name), nullptr));
    }

    /// A trigger that holds while the vehicle type's mean length is above 10.
    GKTrigger* longTrucks(GKVehicle* truck)
    {
        auto* trigger = add<GKTrigger>(model, "GKTrigger", "long trucks");
        GKTriggerCondition condition;
        condition.setTargetId(truck->getId(), truck->getType());
        condition.setAttributte(model->getColumn(QStringLiteral("GKVehicle::lengthMean")));
        condition.setValue(QStringLiteral("10"));
        condition.setOperator(GKTriggerCondition::OperatorGreater);
        trigger->setConditions({ condition });
        return trigger;
    }

    /// The model written to a project file and opened in a new model.
    GKModel* reopen(GKModel* source)
    {
        const QString file = folder.path() + QStringLiteral("/demand.vrx");
        GKModelStorer storer;
        storer.setModel(source, {});
        EXPECT_TRUE(storer.store(file, false, QString()));
        QFile in(file);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        const QByteArray bytes = in.readAll();
        reader.reset(createModel());
        GKDataStream stream(bytes);
        stream.setModel(reader.get());
        try {
            reader->restore(stream);
        } catch (int code) {
            ADD_FAILURE() << "restore threw " << code;
        }
        return reader.get();
    }

    QTemporaryDir folder;
    std::unique_ptr<GKModel> reader;
};

TEST_F(DemandProjectFileTest, EveryObjectComesBackEqual)
{
    opened(model);
    auto* heavy = add<GKVehicleClass>(model, "GKVehicleClass", "heavy");
    auto* truck = add<GKVehicle>(model, "GKVehicle", "truck");
    truck->addVehicleClass(heavy);
    truck->setDataValue(model->getColumn(QStringLiteral("GKVehicle::lengthMean")), QVariant(12.5));
    GKVehiclePollutant nox;
    nox.setName(QStringLiteral("NOx"));
    nox.addSlopeEffectSpeed(50);
    truck->addPollutant(nox);

    auto* scenario = add<GKGenericScenario>(model, "GKGenericScenario", "morning");
    scenario->setDate(QDate(2024, 2, 29));
    scenario->setValueForVariable(QStringLiteral("$factor"), QStringLiteral("110"));
    auto* experiment = add<GKGenericExperiment>(model, "GKGenericExperiment", "calibrated");
    experiment->setScenario(scenario);
    experiment->setValueForVariable(QStringLiteral("$alpha"), QStringLiteral("0.5"));
    scenario->getCreateRootFolder()->append(experiment);

    GKFunctionExpress::clearHash();
    auto* function = add<GKFunctionCost>(model, "GKFunctionCost", "bpr");
    function->setFunctionType(GKFunctionCost::eMacroVDF);
    function->setDefinition(QStringLiteral("LINKLENGTH(S)*(1+LINKVOLUME(S)/LINKCAPACITY(S))"));

    GKTrigger* trigger = longTrucks(truck);

    GKModel* read = reopen(model);
    auto* readTruck = find<GKVehicle>(read, "truck");
    auto* readHeavy = find<GKVehicleClass>(read, "heavy");
    ASSERT_NE(readTruck, nullptr);
    ASSERT_NE(readHeavy, nullptr);
    EXPECT_EQ(readTruck->getId(), truck->getId());
    EXPECT_TRUE(*readTruck == *truck);
    EXPECT_EQ(readHeavy->getVehiclesInThisClass(), QVector<GKVehicle*> { readTruck });
    ASSERT_EQ(readTruck->getPollutants().size(), 1);
    EXPECT_EQ(readTruck->getPollutants().first().getSlopeEffects().size(), 1);
    EXPECT_EQ(readTruck->getVariableReactionTimes(), truck->getVariableReactionTimes());

    auto* readScenario = find<GKGenericScenario>(read, "morning");
    auto* readExperiment = find<GKGenericExperiment>(read, "calibrated");
    ASSERT_NE(readScenario, nullptr);
    ASSERT_NE(readExperiment, nullptr);
    EXPECT_EQ(readScenario->getDate(), QDate(2024, 2, 29));
    EXPECT_EQ(readExperiment->getScenario(), readScenario);
    EXPECT_TRUE(readScenario->getRootFolder() && readScenario->getRootFolder()->isInside(readExperiment));
    EXPECT_EQ(readExperiment->getValueForVariable(QStringLiteral("$FACTOR")), QStringLiteral("110"));
    EXPECT_EQ(readExperiment->getValueForVariable(QStringLiteral("$alpha")), QStringLiteral("0.5"));

    auto* readFunction = find<GKFunctionCost>(read, "bpr");
    ASSERT_NE(readFunction, nullptr);
    EXPECT_EQ(readFunction->getDefinition(), function->getDefinition());
    EXPECT_DOUBLE_EQ(readFunction->evaluateFunctionMacro(500, 2, 0, 1, 1000, 0, 50, 0, 0), 3);

    auto* readTrigger = find<GKTrigger>(read, "long trucks");
    ASSERT_NE(readTrigger, nullptr);
    ASSERT_EQ(readTrigger->getConditions().size(), 1);
    EXPECT_EQ(readTrigger->getConditions().first().getTargetId(), readTruck->getId());
    readTrigger->prepareEvaluation(read);
    EXPECT_TRUE(readTrigger->evaluate(GKContext::anyContext, readExperiment));
    GKFunctionExpress::clearHash();
}

TEST_F(DemandProjectFileTest, TrafficDemandsAndStatesComeBackEqual)
{
    opened(model);
    auto* car = add<GKVehicle>(model, "GKVehicle", "car");
    auto* state = add<GKTrafficState>(model, "GKTrafficState", "morning state");
    state->setVehicle(car);
    state->setInterval(QTime(7, 0), GKTimeDuration(1, 30, 0, 0));
    state->setDataValue(GKTrafficDemandItem::seasonAtt, QVariant(2));
    auto* demand = add<GKTrafficDemand>(model, "GKTrafficDemand", "weekday");
    demand->setFactor(QStringLiteral("$growth"));
    GKScheduleDemandItem entry;
    entry.setTrafficDemandItem(state);
    entry.setFrom(7 * 3600);
    entry.setDuration(5400);
    entry.setFactor(QStringLiteral("110"));
    demand->addToSchedule(entry);

    GKModel* read = reopen(model);
    auto* readState = find<GKTrafficState>(read, "morning state");
    auto* readDemand = find<GKTrafficDemand>(read, "weekday");
    ASSERT_NE(readState, nullptr);
    ASSERT_NE(readDemand, nullptr);
    EXPECT_EQ(readState->getVehicle(), find<GKVehicle>(read, "car"));
    EXPECT_EQ(readState->getFrom(), QTime(7, 0));
    EXPECT_EQ(readState->getDuration(), GKTimeDuration(1, 30, 0, 0));
    EXPECT_EQ(
        readState->getDataValueInt(read->getColumn(QStringLiteral("GKTrafficDemandItem::seasonAtt"))), 2);
    EXPECT_EQ(readDemand->getFactor(), "$growth");
    ASSERT_EQ(readDemand->getSchedule().size(), 1);
    EXPECT_EQ(readDemand->getSchedule()[0].getTrafficDemandItem(), readState);
    EXPECT_EQ(readDemand->getSchedule()[0].getFactor(), "110");
    EXPECT_EQ(readDemand->duration(), GKTimeDuration(1, 30, 0, 0));
}

// One object of every demand and scenario kind, each with its references set, comes back from the project
// file with the same id, name, record, folder places and references.
TEST_F(DemandProjectFileTest, EveryKindComesBackWithTheSameRecord)
{
    opened(model);
    GKLayer* layer = model->getGeoModel().getActiveLayer(true);
    auto* section = add<GKSection>(model, "GKSection", "main road");
    section->setFromPoints(line({ GKPoint(0, 0, 0), GKPoint(100, 0, 0) }), GKBezierCurve::eSegment);
    section->setDataValue(model->getColumn(QStringLiteral("GKSection::nblanesAtt")), 2);
    model->getGeoModel().add(layer, section);
    auto* next = add<GKSection>(model, "GKSection", "side road");
    next->setFromPoints(line({ GKPoint(110, 0, 0), GKPoint(200, 0, 0) }), GKBezierCurve::eSegment);
    next->setDataValue(model->getColumn(QStringLiteral("GKSection::nblanesAtt")), 1);
    model->getGeoModel().add(layer, next);

    auto* heavy = add<GKVehicleClass>(model, "GKVehicleClass", "heavy");
    auto* truck = add<GKVehicle>(model, "GKVehicle", "truck");
    truck->addVehicleClass(heavy);
    auto* configuration = add<GKCentroidConfiguration>(model, "GKCentroidConfiguration", "zones");
    auto* o = add<GKCentroid>(model, "GKCentroid", "north");
    auto* d = add<GKCentroid>(model, "GKCentroid", "south");
    o->setFromPosition(GKPoint(-20, 0, 0));
    d->setFromPosition(GKPoint(220, 0, 0));
    for (GKCentroid* centroid : { o, d }) {
        configuration->addCentroid(centroid);
        model->getGeoModel().add(layer, centroid);
    }
    auto* matrix = add<GKODMatrix>(model, "GKODMatrix", "trucks 7:00");
    configuration->addODMatrix(matrix);
    matrix->setVehicle(truck);
    matrix->setTrips(o, d, 12.5);
    auto* route = add<GKODRoute>(model, "GKODRoute", "by the main road");
    configuration->addRoute(route);
    route->setCentroids(o, d);
    route->add(section);
    matrix->setRoutePercentage(route, 40.0f);
    // A loaded matrix holds its trips compressed: compare like with like.
    matrix->compress();
    auto* state = add<GKTrafficState>(model, "GKTrafficState", "morning state");
    state->setVehicle(truck);
    state->setEntranceFlow(section, nullptr, 300.0f);
    state->setTurningPercentage(section, next, nullptr, 30.0f);
    auto* demand = add<GKTrafficDemand>(model, "GKTrafficDemand", "weekday");
    GKScheduleDemandItem entry;
    entry.setTrafficDemandItem(matrix);
    entry.setFrom(7 * 3600);
    entry.setDuration(3600);
    demand->addToSchedule(entry);
    auto* function = add<GKFunctionCost>(model, "GKFunctionCost", "bpr");
    function->setDefinition(QStringLiteral("LINKLENGTH(S)*(1+LINKVOLUME(S)/LINKCAPACITY(S))"));
    GKTrigger* trigger = longTrucks(truck);

    auto* strategy = add<GKStrategy>(model, "GKStrategy", "incident plan");
    auto* policy = add<GKPolicy>(model, "GKPolicy", "close the side road");
    strategy->addPolicy(policy);
    policy->setStartTrigger(trigger);
    auto* speed = add<GKSpeedChange>(model, "GKSpeedChange", "limit");
    speed->setSection(section);
    speed->setSpeed(QStringLiteral("$limit"));
    auto* laneClosure = add<GKLaneClosingChange>(model, "GKLaneClosingChange", "lane closed");
    laneClosure->setSection(section);
    laneClosure->setFromLane(1);
    laneClosure->setToLane(1);
    auto* incident = add<GKSectionIncident>(model, "GKSectionIncident", "breakdown");
    incident->setSection(next);
    // Fitted to the section already: a restore fits a section change to its section.
    incident->setFromLane(0);
    incident->setToLane(0);
    auto* turningClosure = add<GKTurningClosingChange>(model, "GKTurningClosingChange", "no right turn");
    turningClosure->setFromSection(section);
    turningClosure->setToSection(next);
    turningClosure->setOriginCentroid(o);
    turningClosure->setSpecificLanes({ 1, 0 });
    auto* rerouting = add<GKDestinationChange>(model, "GKDestinationChange", "detour");
    rerouting->setSection(section);
    rerouting->setCentroidConfiguration(configuration);
    rerouting->setOrigin(o);
    rerouting->setNewDestination(d);
    auto* forced = add<GKForceTurning>(model, "GKForceTurning", "forced");
    forced->setSection(section);
    forced->setNextSection(next);
    forced->setSubpath(route);
    auto* modification = add<GKDemandModification>(model, "GKDemandModification", "fewer trucks");
    modification->setCentroidConfiguration(configuration);
    modification->setDestination(d);
    modification->setTrips(20.0f);
    for (GKScenarioChange* action : std::initializer_list<GKScenarioChange*> {
             speed, laneClosure, incident, turningClosure, rerouting, forced, modification }) {
        action->setVehicleClass(heavy);
        action->setComplianceLevel(QStringLiteral("75"));
        policy->addChange(action);
    }
    auto* condition2 = add<GKTrafficCondition>(model, "GKTrafficCondition", "rain");

    auto* scenario = add<GKScenario>(model, "GKScenario", "morning");
    scenario->setDemand(demand);
    scenario->addStrategy(strategy);
    scenario->addTrafficCondition(condition2);
    scenario->getInputData().addSectListStatistics(section);
    auto* experiment = add<GKExperiment>(model, "GKExperiment", "calibrated");
    scenario->addExperiment(experiment);
    experiment->addPolicy(policy);
    experiment->setArrivalType(o, GKExperiment::eUniform);
    auto* snapshot = add<GKDynamicTrafficSnapshot>(model, "GKDynamicTrafficSnapshot", "at 7:30");
    experiment->setTrafficSnapshot(snapshot);
    auto* replication = add<GKReplication>(model, "GKReplication", "first");
    replication->setRandomSeed(4711);
    experiment->addReplication(replication);
    auto* result = add<GKExperimentResult>(model, "GKExperimentResult", "average");
    result->addReplication(replication);
    experiment->addReplication(result);

    const QStringList kinds = { "GKVehicleClass", "GKVehicle", "GKCentroidConfiguration", "GKODMatrix",
        "GKODRoute", "GKTrafficState", "GKTrafficDemand", "GKFunctionCost", "GKTrigger", "GKStrategy",
        "GKPolicy", "GKSpeedChange", "GKLaneClosingChange", "GKSectionIncident", "GKTurningClosingChange",
        "GKDestinationChange", "GKForceTurning", "GKDemandModification", "GKTrafficCondition", "GKScenario",
        "GKExperiment", "GKDynamicTrafficSnapshot", "GKReplication", "GKExperimentResult" };
    auto ofThoseKinds = [&kinds](const QStringList& digest) {
        QStringList lines;
        QSet<QString> seen;
        for (const QString& line : digest) {
            const QString kind = line.section(QLatin1Char(' '), 1, 1);
            if (kinds.contains(kind)) {
                lines << line;
                seen.insert(kind);
            }
        }
        EXPECT_EQ(seen.size(), kinds.size()) << "a kind is missing from the model";
        return lines;
    };
    // Made outside the project tree: a read places them.
    model->placeObjectsOutsideFolders();
    const QStringList written = ofThoseKinds(modelDigest(model));
    GKModel* read = reopen(model);
    EXPECT_TRUE(digestDifferences(written, ofThoseKinds(modelDigest(read))).isEmpty())
        << digestDifferences(written, ofThoseKinds(modelDigest(read))).join(QLatin1Char('\n')).toStdString();
    auto* readClosure
        = dynamic_cast<GKTurningClosingChange*>(read->getCatalog().find(turningClosure->getId()));
    ASSERT_NE(readClosure, nullptr);
    EXPECT_EQ(readClosure->getSpecificLanes(), (QVector<quint32> { 1, 0 }));
    GKFunctionExpress::clearHash();
}
