// Vehicle types, scenarios, experiments, cost functions and triggers over a whole project written to a
// file and opened in another model.
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKFolder.h"
#include "kernel/demand/GKFunctionCost.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/demand/GKVehicleClass.h"
#include "kernel/scenario/GKGenericExperiment.h"
#include "kernel/scenario/GKGenericScenario.h"
#include "kernel/scenario/GKTrafficState.h"
#include "kernel/scenario/GKTrigger.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKModelStorer.h"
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

    template <typename T> static T* find(GKModel* target, const char* name)
    {
        return dynamic_cast<T*>(target->getCatalog().find(QLatin1String(name), nullptr));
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

    auto* trigger = add<GKTrigger>(model, "GKTrigger", "long trucks");
    GKTriggerCondition condition;
    condition.setTargetId(truck->getId(), truck->getType());
    condition.setAttributte(model->getColumn(QStringLiteral("GKVehicle::lengthMean")));
    condition.setValue(QStringLiteral("10"));
    condition.setOperator(GKTriggerCondition::OperatorGreater);
    trigger->setConditions({ condition });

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
