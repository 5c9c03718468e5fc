#include "kernel/scenario/GKGenericScenario.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKFolder.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/network/GKProblemNet.h"
#include "kernel/scenario/GKGenericExperiment.h"
#include "kernel/scenario/GKRealDataSet.h"
#include "kernel/tests/support/StreamTestSupport.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <functional>

class GKGenericScenarioTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        VemoraModelTest::SetUp();
        // Objects the scenario refers to whose classes are still built elsewhere.
        model->getType(QStringLiteral("GKProblemNet"))->setFactory([](GKModel*, GKType*) -> GKObject* {
            return new GKProblemNet();
        });
        model->getType(QStringLiteral("GKTrafficDemand"))->setFactory([](GKModel*, GKType*) -> GKObject* {
            return new GKTrafficDemand();
        });
        model->getType(QStringLiteral("GKRealDataSet"))->setFactory([](GKModel*, GKType*) -> GKObject* {
            return new GKRealDataSet();
        });
    }

    template <typename T> T* create(const char* typeName)
    {
        return dynamic_cast<T*>(model->newObject(QLatin1String(typeName)));
    }

    GKGenericScenario* newScenario() { return create<GKGenericScenario>("GKGenericScenario"); }

    GKGenericExperiment* newExperiment(GKGenericScenario* scenario)
    {
        auto* experiment = create<GKGenericExperiment>("GKGenericExperiment");
        experiment->setScenario(scenario);
        return experiment;
    }

    /// The bytes of a record written by write, in the model's stream set-up with the given versions.
    QByteArray record(
        const QMap<QString, unsigned int>& versions, const std::function<void(GKDataStream&)>& write)
    {
        QByteArray data;
        GKDataStream out(&data, QIODevice::WriteOnly);
        prepareModelStream(out, model, versions);
        write(out);
        return data;
    }
};

TEST_F(GKGenericScenarioTest, VariablesResolveThroughTheExperimentThenItsScenario)
{
    GKGenericScenario* scenario = newScenario();
    scenario->setValueForVariable(QStringLiteral("$Factor"), QStringLiteral("120"));
    scenario->setValueForVariable(QStringLiteral("$Other"), QStringLiteral("7"));
    GKGenericExperiment* experiment = newExperiment(scenario);

    EXPECT_EQ(experiment->getValueForVariable(QStringLiteral("80")), QStringLiteral("80"));
    EXPECT_EQ(experiment->getValueForVariable(QStringLiteral(" $factor ")), QStringLiteral("120"));
    EXPECT_EQ(experiment->getValueForVariable(QStringLiteral("$missing")), QString());
    EXPECT_EQ(scenario->getValueForVariable(QStringLiteral("$missing")), QString());
    experiment->setValueForVariable(QStringLiteral("$FACTOR"), QStringLiteral("90"));
    EXPECT_EQ(experiment->getValueForVariable(QStringLiteral(" $factor ")), QStringLiteral("90"));
    EXPECT_EQ(experiment->getValueForVariable(QStringLiteral("$OTHER")), QStringLiteral("7"));
    experiment->setScenario(nullptr);
    EXPECT_EQ(experiment->getValueForVariable(QStringLiteral("$Other")), QString());
}

TEST_F(GKGenericScenarioTest, DescriptiveColumnsAndTheirTexts)
{
    GKType* type = model->getType(QStringLiteral("GKGenericScenario"));
    const struct
    {
        const char* name;
        int value;
        const char* text;
    } cases[] = {
        { "GKScenario::weekdayAtt", 7, "Sunday" },
        { "GKScenario::seasonAtt", 3, "Autumn" },
        { "GKScenario::weatherAtt", 6, "Fog" },
        { "GKScenario::eventAtt", 1, "No event" },
        { "GKScenario::methodologyAtt", 5, "Assignment" },
    };
    for (const auto& c : cases) {
        GKColumn* column = type->getColumn(QLatin1String(c.name), GKType::eOnlyThisType);
        ASSERT_NE(column, nullptr) << c.name;
        EXPECT_EQ(column->getEnumString(c.value), QLatin1String(c.text));
        EXPECT_EQ(column->getEnumString(0), QStringLiteral("Not set"));
        EXPECT_EQ(column->getStoreType(), GKColumn::eExternal);
    }
    EXPECT_EQ(GKGenericScenario::dateAtt, model->getColumn(QStringLiteral("GKScenario::dateAtt")));
    EXPECT_EQ(GKGenericScenario::dateAtt->getStoreType(), GKColumn::eInternal);
    EXPECT_TRUE(GKGenericScenario::dateAtt->isDynamic());
}

TEST_F(GKGenericScenarioTest, ScenarioRecordReadsBack)
{
    GKGenericScenario* scenario = newScenario();
    auto* net = create<GKProblemNet>("GKProblemNet");
    auto* demand = create<GKTrafficDemand>("GKTrafficDemand");
    auto* data = create<GKRealDataSet>("GKRealDataSet");
    scenario->setName(QStringLiteral("peak"));
    scenario->setProblemNet(net);
    scenario->setDemand(demand);
    scenario->setRealDataSet(data);
    scenario->setDate(QDate(2023, 5, 17));
    scenario->setValueForVariable(QStringLiteral("$A"), QStringLiteral("1"));
    scenario->setValueForVariable(QStringLiteral("$b"), QStringLiteral("two"));
    scenario->setScenarioType(eMesoscopicLevel);

    GKGenericScenario* read = newScenario();
    ASSERT_TRUE(recordRoundTrip(scenario, read, model));
    EXPECT_EQ(read->getName(), QStringLiteral("peak"));
    EXPECT_EQ(read->getProblemNet(), net);
    EXPECT_EQ(read->getDemand(), demand);
    EXPECT_EQ(read->getRealDataSet(), data);
    EXPECT_EQ(read->getPublicLinePlan(), nullptr);
    EXPECT_EQ(read->getDate(), QDate(2023, 5, 17));
    EXPECT_EQ(read->getVariables(), scenario->getVariables());
    // The scenario kind is not stored.
    EXPECT_EQ(read->getScenarioType(), eMicroscopicLevel);
}

TEST_F(GKGenericScenarioTest, ReferencesOfAnotherClassAreNotKept)
{
    GKGenericScenario* source = newScenario();
    GKObject* wrong = model->newObject(QStringLiteral("GKVehicleClass"));
    auto* demand = create<GKTrafficDemand>("GKTrafficDemand");
    const QByteArray data = record({}, [&](GKDataStream& out) {
        source->GKObject::store(out);
        out.storeReference(demand, GKDataStream::eReferencedObject); // in the sub-network's place
        out.storeReference(wrong, GKDataStream::eReferencedObject); // in the root folder's place
        out << qint32(0) << QDate(2020, 1, 2);
        for (GKObject* reference :
            { wrong, static_cast<GKObject*>(demand), static_cast<GKObject*>(demand), wrong })
            out.storeReference(reference, GKDataStream::eReferencedObject);
    });
    GKDataStream in(data);
    prepareModelStream(in, model);
    GKGenericScenario* read = newScenario();
    read->restore(in);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_EQ(read->getProblemNet(), nullptr);
    EXPECT_EQ(read->getRootFolder(), nullptr);
    EXPECT_EQ(read->getDemand(), nullptr);
    EXPECT_EQ(read->getPublicLinePlan(), nullptr);
    EXPECT_EQ(read->getMasterControlPlan(), nullptr);
    EXPECT_EQ(read->getRealDataSet(), nullptr);
    EXPECT_EQ(read->getDate(), QDate(2020, 1, 2));
}

TEST_F(GKGenericScenarioTest, AFirstVersionScenarioKeepsItsDefaults)
{
    GKGenericScenario* source = newScenario();
    source->setName(QStringLiteral("old"));
    const QMap<QString, unsigned int> versions { { QStringLiteral("GKGenericScenario"), 1000 } };
    const QByteArray data = record(versions, [&](GKDataStream& out) { source->GKObject::store(out); });
    GKDataStream in(data);
    prepareModelStream(in, model, versions);
    GKGenericScenario* read = newScenario();
    read->restore(in);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(read->getName(), QStringLiteral("old"));
    EXPECT_EQ(read->getDate(), QDate::currentDate());
    EXPECT_TRUE(read->getVariables().isEmpty());
    EXPECT_EQ(read->getDemand(), nullptr);
}

TEST_F(GKGenericScenarioTest, DroppedReferencesAfterTheRead)
{
    GKGenericScenario* scenario = newScenario();
    auto* net = create<GKProblemNet>("GKProblemNet");
    auto* demand = create<GKTrafficDemand>("GKTrafficDemand");
    scenario->setDemand(demand);
    GKDataStream stream;
    stream.invalidateRestoredObject(demand);
    EXPECT_TRUE(scenario->checkForValidity(stream));
    EXPECT_EQ(scenario->getDemand(), nullptr);

    scenario->setProblemNet(net);
    stream.invalidateRestoredObject(net);
    EXPECT_FALSE(scenario->checkForValidity(stream));

    GKGenericExperiment* experiment = newExperiment(scenario);
    GKDataStream fresh;
    EXPECT_TRUE(experiment->checkForValidity(fresh));
    stream.invalidateRestoredObject(scenario);
    EXPECT_FALSE(experiment->checkForValidity(stream));
    experiment->setScenario(nullptr);
    GKDataStream clean;
    EXPECT_FALSE(experiment->checkForValidity(clean));
}

TEST_F(GKGenericScenarioTest, ExperimentRecordByVersion)
{
    GKGenericScenario* scenario = newScenario();
    GKGenericExperiment* experiment = newExperiment(scenario);
    experiment->setValueForVariable(QStringLiteral("$X"), QStringLiteral("5"));

    GKGenericExperiment* read = create<GKGenericExperiment>("GKGenericExperiment");
    ASSERT_TRUE(recordRoundTrip(experiment, read, model));
    EXPECT_EQ(read->getScenario(), scenario);
    EXPECT_EQ(read->getRootFolder(), experiment->getRootFolder());
    EXPECT_EQ(read->getVariables(), experiment->getVariables());

    // Up to 1011 an experiment record holds no variables.
    const QMap<QString, unsigned int> old { { QStringLiteral("GKExperiment"), 1011 } };
    const QByteArray data = record(old, [&](GKDataStream& out) {
        experiment->GKObject::store(out);
        out.storeReference(experiment->getRootFolder(), GKDataStream::eOwnedObject);
        out.storeReference(scenario, GKDataStream::eReferencedObject);
    });
    GKDataStream in(data);
    prepareModelStream(in, model, old);
    GKGenericExperiment* oldRead = create<GKGenericExperiment>("GKGenericExperiment");
    oldRead->restore(in);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(oldRead->getScenario(), scenario);
    EXPECT_TRUE(oldRead->getVariables().isEmpty());

    GKDataStream test(writeRecord(experiment, [&](GKDataStream& out) { prepareModelStream(out, model); }));
    prepareModelStream(test, model);
    const QString text = read->testRestore(test);
    EXPECT_TRUE(text.endsWith(
        QStringLiteral("%1\n%2\n1\n$X 5\n").arg(experiment->getRootFolder()->getId()).arg(scenario->getId())))
        << text.toStdString();
}

TEST_F(GKGenericScenarioTest, PastedExperimentJoinsThePlaceAndOneWithoutScenarioIsDropped)
{
    GKGenericScenario* scenario = newScenario();
    GKGenericScenario* place = newScenario();
    GKGenericExperiment* experiment = newExperiment(scenario);
    const QByteArray data
        = writeRecord(experiment, [&](GKDataStream& out) { prepareModelStream(out, model); });

    GKDataStream paste(data);
    prepareModelStream(paste, model);
    paste.setMode(GKDataStream::eCopyPasteMode);
    paste.setPastePlace(place);
    GKGenericExperiment* pasted = create<GKGenericExperiment>("GKGenericExperiment");
    pasted->restore(paste);
    EXPECT_EQ(pasted->getScenario(), place);
    EXPECT_FALSE(paste.isAnInvalidRestoredObject(pasted->getId()));

    GKGenericExperiment* orphan = newExperiment(nullptr);
    GKDataStream lost(writeRecord(orphan, [&](GKDataStream& out) { prepareModelStream(out, model); }));
    prepareModelStream(lost, model);
    GKGenericExperiment* read = create<GKGenericExperiment>("GKGenericExperiment");
    read->restore(lost);
    EXPECT_EQ(read->getScenario(), nullptr);
    EXPECT_TRUE(lost.isAnInvalidRestoredObject(read->getId()));
}
