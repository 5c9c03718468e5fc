#include "kernel/demand/GKFunctionCost.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKSystem.h"
#include "kernel/scenario/GKGenericExperiment.h"
#include "kernel/scenario/GKGenericScenario.h"
#include "kernel/tests/support/StreamTestSupport.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <functional>

namespace {
void* const sectionObject = reinterpret_cast<void*>(0x10);
void* const turningObject = reinterpret_cast<void*>(0x20);

double sectionLength(void*)
{
    return 250.0;
}
} // namespace

class GKFunctionCostTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        VemoraModelTest::SetUp();
        GKFunctionExpress::clearHash();
    }
    void TearDown() override
    {
        GKFunctionExpress::clearHash();
        VemoraModelTest::TearDown();
    }

    GKFunctionCost* newFunction(GKFunctionCost::GKFunctionCostType type, const QString& text = QString())
    {
        auto* function = dynamic_cast<GKFunctionCost*>(model->newObject(QStringLiteral("GKFunctionCost")));
        function->setFunctionType(type);
        if (!text.isEmpty())
            function->setDefinition(text);
        return function;
    }

    /// A record of the given version: the object part, then what body writes.
    GKFunctionCost* readRecord(unsigned int version, const std::function<void(GKDataStream&)>& body)
    {
        const QMap<QString, unsigned int> versions { { QStringLiteral("GKFunctionCost"), version } };
        GKFunctionCost* source = newFunction(GKFunctionCost::eMacroVDF);
        QByteArray data;
        {
            GKDataStream out(&data, QIODevice::WriteOnly);
            prepareModelStream(out, model, versions);
            source->GKObject::store(out);
            body(out);
        }
        GKDataStream in(data);
        prepareModelStream(in, model, versions);
        GKFunctionCost* read = newFunction(GKFunctionCost::eMacroVDF);
        read->restore(in);
        EXPECT_EQ(in.status(), QDataStream::Ok) << version;
        EXPECT_TRUE(in.atEnd()) << version;
        read->postRestore(in);
        return read;
    }

    static int logSize() { return GKSystem::getSystem().getLog().getEntries().size(); }
};

TEST_F(GKFunctionCostTest, OldNamesAreConvertedAndAnUnchangedTextIsNotParsedAgain)
{
    GKFunctionCost* function = newFunction(GKFunctionCost::eCost, QStringLiteral("TurnStaFlow(S, T)"));
    EXPECT_EQ(function->getDefinition(), QStringLiteral("LinkStaFlow(S, T)"));
    function->setDefinition(QStringLiteral("NetMaxSectCapacity()"));
    EXPECT_EQ(function->getDefinition(), QStringLiteral("NETMAXSECTATTRACTIVENESS()"));
    EXPECT_EQ(
        GKFunctionCost::convertToNewDefinition(QStringLiteral("NETMAXTURNCAPACITY()+TURNCAPACITY(S, T)")),
        QStringLiteral("NETMAXLINKATTRACTIVENESS()+TURNATTRACTIVENESS(S, T)"));

    // A second parse would clear the table and the implementation supplied in between.
    GKFunctionCost::addFunctionInListFunctions(
        QStringLiteral("SECTLENGTH"), 492, GKFunctionOfSection(sectionLength));
    function->setDefinition(QStringLiteral("NetMaxSectCapacity()"));
    EXPECT_TRUE(GKFunctionExpress::hash().value(QStringLiteral("SECTLENGTH"))->hasImplementation());
}

TEST_F(GKFunctionCostTest, TypeColumn)
{
    GKFunctionCost* function = newFunction(GKFunctionCost::eMacroVDF);
    auto* fresh = dynamic_cast<GKFunctionCost*>(model->newObject(QStringLiteral("GKFunctionCost")));
    EXPECT_EQ(fresh->getDataValueInt(GKFunctionCost::typeAtt), 3);
    function->setDataValue(GKFunctionCost::typeAtt, QVariant(0));
    EXPECT_EQ(function->getFunctionType(), GKFunctionCost::eCost);
    function->setDataValue(GKFunctionCost::typeAtt, QVariant(7));
    EXPECT_EQ(function->getFunctionType(), GKFunctionCost::eCost);
    function->setFunctionType(GKFunctionCost::GKFunctionCostType(9));
    EXPECT_EQ(function->getDataValueInt(GKFunctionCost::typeAtt), -1);
    EXPECT_EQ(function->getDataValueInt(nullptr), -1);
    EXPECT_EQ(GKFunctionCost::typeAtt->getEnumString(4), QStringLiteral("Macro Turn Penalty"));

    function->setDataValue(GKFunctionCost::definitionAtt, QVariant(QStringLiteral("1+TurnStaFlow(S, T)")));
    EXPECT_EQ(
        function->getDataValueString(GKFunctionCost::definitionAtt), QStringLiteral("1+LinkStaFlow(S, T)"));
    EXPECT_FALSE(GKFunctionCost::definitionAtt->isEditable());

    EXPECT_TRUE(GKFunctionCostVDFFilterFunction(fresh, nullptr));
    EXPECT_FALSE(GKFunctionCostRouteChoiceFilterFunction(fresh, nullptr));
    EXPECT_TRUE(GKFunctionCostCostOrCostVehTypeFilterFunction(newFunction(GKFunctionCost::eCostVT), nullptr));
    EXPECT_TRUE(
        GKFunctionCostTurnPenaltyFilterFunction(newFunction(GKFunctionCost::eMacroTurnPenalty), nullptr));
    EXPECT_FALSE(
        GKFunctionCostVDFFilterFunction(model->newObject(QStringLiteral("GKVehicleClass")), nullptr));
}

TEST_F(GKFunctionCostTest, RecordsByVersion)
{
    GKFunctionCost* function = newFunction(GKFunctionCost::eCostVT, QStringLiteral("VEHTYPELENGTH(VT)*2"));
    function->setLanguage(3);
    function->setName(QStringLiteral("by type"));
    GKFunctionCost* read = newFunction(GKFunctionCost::eMacroVDF);
    ASSERT_TRUE(recordRoundTrip(function, read, model));
    EXPECT_EQ(read->getName(), QStringLiteral("by type"));
    EXPECT_EQ(read->getFunctionType(), GKFunctionCost::eCostVT);
    EXPECT_EQ(read->getLanguage(), 3);
    EXPECT_EQ(read->getDefinition(), function->getDefinition());

    GKFunctionCost* v1000 = readRecord(1000,
        [](GKDataStream& out) { out << qint8(1) << QStringLiteral("TurnCapacity(S, T)") << qint32(77); });
    EXPECT_EQ(v1000->getFunctionType(), GKFunctionCost::eCost);
    EXPECT_EQ(v1000->getLanguage(), 0);
    EXPECT_EQ(v1000->getDefinition(), QStringLiteral("TURNATTRACTIVENESS(S, T)"));
    GKFunctionCost* v1001 = readRecord(1001, [](GKDataStream& out) {
        out << qint8(5) << qint8(2) << QStringLiteral("TURNVOLUME(T)") << qint32(77);
    });
    EXPECT_EQ(v1001->getFunctionType(), GKFunctionCost::eMacroTurnPenalty);
    EXPECT_EQ(v1001->getLanguage(), 2);
    GKFunctionCost* v1002 = readRecord(
        1002, [](GKDataStream& out) { out << qint8(4) << qint8(0) << QStringLiteral("LINKVOLUME(S)+\n1"); });
    EXPECT_EQ(v1002->getDefinition(), QStringLiteral("LINKVOLUME(S)+1"));
    EXPECT_DOUBLE_EQ(v1002->evaluateFunctionMacro(10, 0, 0, 0, 0, 0, 0, 0, 0), 11);
    GKFunctionCost* empty
        = readRecord(1002, [](GKDataStream& out) { out << qint8(4) << qint8(0) << QString(); });
    EXPECT_TRUE(empty->getDefinition().isEmpty());
}

TEST_F(GKFunctionCostTest, VolumeDelayAndTurnPenaltyFunctionsReadTheirParameters)
{
    GKFunctionCost* bpr = newFunction(GKFunctionCost::eMacroVDF,
        QStringLiteral("LINKLENGTH(S)/LINKSPEED(S)*(1+0.15*(LINKVOLUME(S)/LINKCAPACITY(S))^4)"));
    int position = 0;
    EXPECT_EQ(bpr->parserFunction(QString(), position), GKFunctionExpress::eParsed);
    // 2 km at 50 km/h, half the capacity used: 0.04 h × (1 + 0.15 × 0.5^4).
    EXPECT_NEAR(
        bpr->evaluateFunctionMacro(1000, 2, 0, 2, 2000, 0, 50, 0, 0), 0.04 * (1 + 0.15 * 0.0625), 1e-12);
    // An implementation supplied for a parameter name changes nothing.
    GKFunctionCost::addFunctionInListFunctions(
        QStringLiteral("LINKVOLUME"), 90, GKFunctionOfSection(sectionLength));
    EXPECT_NEAR(bpr->evaluateFunctionMacro(1000, 2, 0, 2, 2000, 0, 50, 0, 0), 0.040375, 1e-12);
    EXPECT_EQ(bpr->getExpression().errorId(), 0);

    GKFunctionCost* penalty
        = newFunction(GKFunctionCost::eMacroTurnPenalty, QStringLiteral("TURNLENGTH(T)*60/TURNSPEED(T)"));
    EXPECT_DOUBLE_EQ(penalty->evaluateFunctionTurnPenalty(0, 0.5, 0, 0, 0, 0, 30), 1);
    EXPECT_EQ(penalty->parserFunction(QString(), position), GKFunctionExpress::eParsed);
    // A cost function registers TURNLENGTH with two arguments: the penalty's text no longer parses.
    GKFunctionCost* cost = newFunction(GKFunctionCost::eCost);
    EXPECT_EQ(cost->parserFunction(QString(), position), GKFunctionExpress::eEmptyExpression);
    EXPECT_EQ(penalty->parserFunction(QString(), position), GKFunctionExpress::eSyntaxError);
}

TEST_F(GKFunctionCostTest, ExperimentVariablesAndSuppliedImplementations)
{
    auto* scenario = dynamic_cast<GKGenericScenario*>(model->newObject(QStringLiteral("GKGenericScenario")));
    auto* experiment
        = dynamic_cast<GKGenericExperiment*>(model->newObject(QStringLiteral("GKGenericExperiment")));
    experiment->setScenario(scenario);
    scenario->setValueForVariable(QStringLiteral("$ALPHA"), QStringLiteral("3"));
    scenario->setValueForVariable(QStringLiteral("$Beta"), QStringLiteral("not a number"));
    experiment->setValueForVariable(QStringLiteral("$alpha"), QStringLiteral("4"));

    const int before = logSize();
    GKFunctionCost* function = newFunction(GKFunctionCost::eCost, QStringLiteral("ALPHA*SECTLENGTH(S)+BETA"));
    ASSERT_GT(logSize(), before);
    EXPECT_TRUE(
        GKSystem::getSystem().getLog().getEntries().last()->getText().contains(QStringLiteral("ALPHA")));

    int position = 0;
    EXPECT_EQ(function->parserFunction(QString(), position), GKFunctionExpress::eSyntaxError);
    GKFunctionCost::addFunctionInListFunctions(
        QStringLiteral("SECTLENGTH"), 492, GKFunctionOfSection(sectionLength));
    function->setExperimentVariables(experiment);
    // The experiment's $alpha wins over the scenario's $ALPHA; a text that is no number counts 0.
    EXPECT_DOUBLE_EQ(function->evaluateFunctionCost(sectionObject, turningObject), 1000);
    EXPECT_TRUE(function->isUsingFunction(9));
    EXPECT_FALSE(function->isUsingFunction(0));

    // Validating the stored text keeps what the simulator supplied; validating a text clears it.
    EXPECT_EQ(function->parserFunction(QString(), position), GKFunctionExpress::eSyntaxError);
    EXPECT_TRUE(GKFunctionExpress::hash().value(QStringLiteral("SECTLENGTH"))->hasImplementation());
    EXPECT_EQ(
        function->parserFunction(QStringLiteral("SECTLENGTH(S)"), position), GKFunctionExpress::eParsed);
    EXPECT_FALSE(GKFunctionExpress::hash().value(QStringLiteral("SECTLENGTH"))->hasImplementation());
    // Without its implementation the call counts 0 and the evaluation reports it.
    EXPECT_DOUBLE_EQ(function->evaluateFunctionCost(sectionObject, turningObject), 0);
    EXPECT_EQ(function->getExpression().errorId(), 1);
}

TEST_F(GKFunctionCostTest, RouteChoiceBindsItsObjectsAndNumbers)
{
    GKFunctionCost* choice
        = newFunction(GKFunctionCost::eRouteChoice, QStringLiteral("IF(I==F, 1/N, 0) + VT*0"));
    EXPECT_DOUBLE_EQ(
        choice->evaluateFunctionRouteChoice(nullptr, nullptr, nullptr, nullptr, 4, 2, 2, 1), 0.25);
    EXPECT_DOUBLE_EQ(choice->evaluateFunctionRouteChoice(nullptr, nullptr, nullptr, nullptr, 4, 0, 2, 1), 0);
    GKFunctionCost* byType = newFunction(GKFunctionCost::eCostVT, QStringLiteral("VT*10"));
    EXPECT_DOUBLE_EQ(byType->evaluateFunctionCostVT(sectionObject, turningObject, 3), 30);
}
