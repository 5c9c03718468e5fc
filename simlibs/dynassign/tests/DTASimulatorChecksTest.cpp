// The checks an engine runs before a dynamic assignment: states demand in the mesoscopic engine, the
// master control plan's times, the user route-choice function, the turnings' cost functions and the
// iterations of an equilibrium.
#include "kernel/control/GKMasterControlPlan.h"
#include "kernel/control/GKScheduleMasterControlPlanItem.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/demand/GKFunctionCost.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKScenario.h"
#include "simlibs/dynassign/tests/DTAPastCostSupport.h"

class DTASimulatorChecksTest : public DTAPastCostFixture
{
public:
    void SetUp() override
    {
        DTAPastCostFixture::SetUp();
        scenario = create<GKScenario>("GKScenario");
        experiment = create<GKExperiment>("GKExperiment");
        experiment->setScenario(scenario);
        experiment->setEngineMode(GKExperiment::eDTA);
        experiment->setSimulatorEngine(GKExperiment::eMicro);
        past->setExperiment(experiment);
        showWarnings(true);
    }

    void showWarnings(bool value)
    {
        model->getPreferences().setValue(
            QStringLiteral("DYNAMIC::Simulation::showSimulationWarnings"), value ? "1" : "0");
    }

    /// The fixture's demand (08:00 for one hour) simulated as the replication of the experiment.
    bool check(int demandType = 0)
    {
        TestDTASimulator simulator;
        simulator.setDTAManager(&DTAManager::getManager());
        DTANetworkSource replication = source();
        replication.replication = past;
        replication.demandType = demandType;
        if (overlapped)
            replication.schedule.append(replication.schedule.front());
        simulator.setReplication(replication);
        return simulator.canSimulate();
    }

    GKFunctionCost* function(GKFunctionCost::GKFunctionCostType type, const char* definition)
    {
        auto* result = dynamic_cast<GKFunctionCost*>(model->newObject(QStringLiteral("GKFunctionCost")));
        result->setFunctionType(type);
        result->setDefinition(QLatin1String(definition));
        return result;
    }

    void useRouteChoiceFunction(GKFunctionCost* value)
    {
        experiment->setDataValue(GKExperiment::routeChoiceTypeAtt, 6);
        if (value)
            experiment->setDataValueObject(GKExperiment::userFunctionAtt, value);
    }

    static QString link(const GKObject* object)
    {
        return QStringLiteral("<A HREF=\"OBJ_REF://%1\">%2</A>")
            .arg(object->getId())
            .arg(object->getExtendedId());
    }

    static QString cannot(const QString& message)
    {
        return QStringLiteral("Error: Cannot Simulate: ") + message;
    }
    static QString statesError()
    {
        return cannot(QStringLiteral("Traffic demand <A HREF=\"OBJ_REF://0\">0</A> is defined with states."));
    }
    static QString overlappedError()
    {
        return cannot(
            QStringLiteral("Traffic demand <A HREF=\"OBJ_REF://0\">0</A> contains overlapped demand items."));
    }
    static QString wronglyDefined(const GKObject* function)
    {
        return cannot(QStringLiteral("Function %1 is wrongly defined").arg(link(function)));
    }

    GKScenario* scenario = nullptr;
    GKExperiment* experiment = nullptr;
    /// The demand's item twice.
    bool overlapped = false;
};

namespace {

struct CheckCase
{
    const char* name;
    int demandType;
    /// Sets the case up and returns the errors it expects, in order.
    QStringList (*arrange)(DTASimulatorChecksTest&);
};

const CheckCase checkCases[] = {
    { "sound", 0, [](DTASimulatorChecksTest&) { return QStringList(); } },
    { "statesInTheMesoscopicEngine", 1,
        [](DTASimulatorChecksTest& t) {
            t.experiment->setSimulatorEngine(GKExperiment::eMeso);
            return QStringList { DTASimulatorChecksTest::statesError() };
        } },
    { "statesInTheMicroscopicEngine", 1, [](DTASimulatorChecksTest&) { return QStringList(); } },
    { "routeChoiceWithoutFunction", 0,
        [](DTASimulatorChecksTest& t) {
            t.useRouteChoiceFunction(nullptr);
            return QStringList { DTASimulatorChecksTest::cannot(
                QStringLiteral("No Route Choice Function assigned in the Experiment %1")
                    .arg(DTASimulatorChecksTest::link(t.experiment))) };
        } },
    { "routeChoiceWronglyDefined", 0,
        [](DTASimulatorChecksTest& t) {
            GKFunctionCost* broken = t.function(GKFunctionCost::eRouteChoice, "SPCURRCOST(O, TR, S, I, VT");
            t.useRouteChoiceFunction(broken);
            return QStringList { DTASimulatorChecksTest::wronglyDefined(broken) };
        } },
    { "routeChoiceWellDefined", 0,
        [](DTASimulatorChecksTest& t) {
            t.useRouteChoiceFunction(
                t.function(GKFunctionCost::eRouteChoice, "1 / SPCURRCOST(O, TR, S, I, VT)"));
            return QStringList();
        } },
    { "equilibriumWithoutIterations", 0,
        [](DTASimulatorChecksTest& t) {
            t.experiment->setEngineMode(GKExperiment::eDUE);
            t.experiment->setStoppingCriteriaIterations(0);
            return QStringList { DTASimulatorChecksTest::cannot(
                QStringLiteral("Number of iterations must be greater than 0.")) };
        } },
    { "equilibriumOfThreeIterations", 0,
        [](DTASimulatorChecksTest& t) {
            t.experiment->setEngineMode(GKExperiment::eDUE);
            t.experiment->setStoppingCriteriaIterations(3);
            return QStringList();
        } },
    // A demand error stops the checks after the states check.
    { "overlappedItemsStopTheLaterChecks", 0,
        [](DTASimulatorChecksTest& t) {
            t.overlapped = true;
            t.experiment->setEngineMode(GKExperiment::eDUE);
            t.experiment->setStoppingCriteriaIterations(0);
            t.useRouteChoiceFunction(nullptr);
            return QStringList { DTASimulatorChecksTest::overlappedError() };
        } },
    { "overlappedItemsAndStates", 1,
        [](DTASimulatorChecksTest& t) {
            t.overlapped = true;
            t.experiment->setSimulatorEngine(GKExperiment::eMeso);
            return QStringList { DTASimulatorChecksTest::overlappedError(),
                DTASimulatorChecksTest::statesError() };
        } },
};

} // namespace

class DTASimulatorCheckTableTest : public DTASimulatorChecksTest,
                                   public ::testing::WithParamInterface<CheckCase>
{
};

TEST_P(DTASimulatorCheckTableTest, RefusesWithItsMessage)
{
    const QStringList expected = GetParam().arrange(*this);
    EXPECT_EQ(check(GetParam().demandType), expected.isEmpty());
    EXPECT_EQ(logTexts(GKLogEntry::eError), expected);
}

INSTANTIATE_TEST_SUITE_P(Checks, DTASimulatorCheckTableTest, ::testing::ValuesIn(checkCases),
    [](const ::testing::TestParamInfo<CheckCase>& info) { return std::string(info.param.name); });

TEST_F(DTASimulatorChecksTest, TurningFunctionsAreParsedOnceUpToTheFirstFaultyTurning)
{
    GKFunctionCost* sound = function(GKFunctionCost::eCost, "SECTLENGTH(S) / 10");
    GKFunctionCost* firstFault = function(GKFunctionCost::eCost, "SECTLENGTH(S");
    GKFunctionCost* secondFault = function(GKFunctionCost::eCost, "((1)");
    GKFunctionCost* laterFault = function(GKFunctionCost::eCost, "2 +");
    // The turnings are visited in id order: AB, AC, BD, CD.
    ab->setDataValueObject(GKTurning::initialFunctionAtt, sound);
    ab->setDataValueObject(GKTurning::dynamicFunctionAtt, sound);
    ac->setDataValueObject(GKTurning::initialFunctionAtt, firstFault);
    ac->setDataValueObject(GKTurning::dynamicFunctionAtt, secondFault);
    bd->setDataValueObject(GKTurning::initialFunctionAtt, laterFault);
    experiment->setEngineMode(GKExperiment::eDUE);
    experiment->setStoppingCriteriaIterations(0);
    EXPECT_FALSE(check());
    // Both functions of AC, none of BD, and no iteration check after a fault.
    EXPECT_EQ(logTexts(GKLogEntry::eError),
        (QStringList { wronglyDefined(firstFault), wronglyDefined(secondFault) }));
}

TEST_F(DTASimulatorChecksTest, DemandTimesOutsideTheMasterControlPlanOnlyWarn)
{
    auto* plan = create<GKMasterControlPlan>("GKMasterControlPlan");
    scenario->setMasterControlPlan(plan);
    const QString warning = QStringLiteral(
        "Some times of the demand are not included in the master control plan. Demand: %1 Duration 01:00:00, "
        "master control plan: %2 Duration %3. No Control information will be used for the times not "
        "defined.");
    const QLocale locale = QLocale::system();
    // (plan start, plan duration, warned): the demand runs 08:00 to 09:00.
    const struct
    {
        QTime start;
        GKTimeDuration duration;
        bool warned;
    } cases[] = {
        { QTime(8, 0), GKTimeDuration(1, 0, 0, 0), false },
        { QTime(7, 0), GKTimeDuration(3, 0, 0, 0), false },
        { QTime(8, 0, 1), GKTimeDuration(2, 0, 0, 0), true },
        { QTime(7, 0), GKTimeDuration(1, 59, 59, 0), true },
    };
    for (const auto& row : cases) {
        plan->removeSchedule();
        GKScheduleMasterControlPlanItem item;
        item.setFrom(unsigned(QTime(0, 0).secsTo(row.start)));
        item.setDuration(unsigned(row.duration.toSeconds()));
        plan->addToSchedule(item);
        const int before = logTexts(GKLogEntry::eWarning).size();
        EXPECT_TRUE(check()) << row.start.toString().toStdString();
        const QStringList expected = row.warned ? QStringList { warning.arg(locale.toString(QTime(8, 0)),
                                         locale.toString(row.start), row.duration.toString()) }
                                                : QStringList();
        EXPECT_EQ(logTexts(GKLogEntry::eWarning).mid(before), expected) << row.start.toString().toStdString();
    }
    // The model may hide the warning.
    showWarnings(false);
    const int before = logTexts(GKLogEntry::eWarning).size();
    EXPECT_TRUE(check());
    EXPECT_EQ(logTexts(GKLogEntry::eWarning).size(), before);
}

TEST_F(DTASimulatorChecksTest, TheExperimentSetsHowOftenAnEquilibriumRecomputesPaths)
{
    const struct
    {
        bool incremental;
        int maxRoutes;
        unsigned int iteration;
        int expected;
    } cases[] = {
        { true, 5, 12, 2 }, // the path-adding iterations give the pace
        { true, 5, 4, 0 }, { true, 0, 12, 0 }, // no path limit: nothing to pace by
        { false, 5, 12, 3 }, // the experiment's own number
    };
    experiment->setDataValue(GKExperiment::dueNumberIterationsWithoutCalculationAtt, 3);
    DTANetworkSource replication = source();
    replication.replication = past;
    for (const auto& row : cases) {
        experiment->setDataValue(GKExperiment::dueIncrementalCalculationAtt, row.incremental);
        auto run = startCongestedRun(replication, [&](DTADescription& d) { d.maxRoutes = row.maxRoutes; });
        DTAManager& manager = DTAManager::getManager();
        manager.readRecomputationPace(row.iteration);
        EXPECT_EQ(manager.isIncrementalCalculation(), row.incremental)
            << row.maxRoutes << " " << row.iteration;
        EXPECT_EQ(manager.getIterationsWithoutCalculation(), row.expected)
            << row.maxRoutes << " " << row.iteration;
        manager.setSimulator(nullptr);
    }
}
