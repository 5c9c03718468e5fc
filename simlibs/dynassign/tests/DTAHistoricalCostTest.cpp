// Past costs of a one-shot run: read from the "DYNAMIC::" result columns of an earlier replication,
// completed, queried by interval and time, overwritten, and read by the cost-function language.
#include "kernel/demand/GKFunctionCost.h"
#include "kernel/demand/GKVehicle.h"
#include "simlibs/dynassign/costs/DTATurningCost.h"
#include "simlibs/dynassign/history/DTAHistoricalCostManager.h"
#include "simlibs/dynassign/tests/DTAPastCostSupport.h"

#include <memory>

namespace {

const double demandStart = 8 * 3600.0;
const double cycle = 600.0;

} // namespace

class DTAHistoricalCostTest : public DTAPastCostFixture
{
protected:
    /// The past costs of the fixture. Seven intervals: six cycles after the demand starts, plus one.
    void writePastCosts()
    {
        GKColumn* cost = column("GKTurning", QStringLiteral("turning past cost"));
        GKColumn* output = column("GKTurning", QStringLiteral("turning past output cost"));
        fill(ab, cost, { 10, 11, 12, 13, 14, 15, 16 });
        fill(ab, output, { 20, 21, 22, 23, 24, 25, 26 });
        fill(ac, cost, { 30, 31, 32, 33, 34, 35, 36 });
        fill(ac, output, { 40, 41, 42, 43, 44, 45, 46 });
        // Another interval time: not read.
        fill(bd, cost, { 1, 1, 1, 1, 1, 1, 1 }, 300);
        fill(bd, output, { 1, 1, 1, 1, 1, 1, 1 }, 300);
        // Gaps: the last read value before them, 0 before the first.
        fill(cd, cost, { 12, 15, -2, 17, 18, 19, 20 });
        fill(cd, output, { -2, -2, 5, 6, 7, 8, 9 });
        // One value too few: not read.
        GKColumn* exitCost = column("GKSection", QStringLiteral("section past cost"));
        GKColumn* exitOutput = column("GKSection", QStringLiteral("section past output cost"));
        fill(d, exitCost, { 5, 5, 5, 5, 5, 5 });
        fill(d, exitOutput, { 5, 5, 5, 5, 5, 5 });
    }

    GKFunctionCost* pastCostFunction()
    {
        auto* function = dynamic_cast<GKFunctionCost*>(model->newObject(QStringLiteral("GKFunctionCost")));
        function->setFunctionType(GKFunctionCost::eCost);
        function->setDefinition(QStringLiteral("LINKPASTCOST(S, T, 0)"));
        return function;
    }

    std::unique_ptr<TestDTASimulator> start(bool withReplication)
    {
        auto simulator = std::make_unique<TestDTASimulator>();
        DTAManager& manager = DTAManager::getManager();
        simulator->setDTAManager(&manager);
        DTANetworkSource replication = source();
        replication.pastCostReplicationId = withReplication ? past->getId() : 0;
        simulator->setReplication(replication);
        DTADescription& description = manager.getDescription();
        description.cycleTime = cycle;
        description.routeChoiceType = 4;
        description.configure();
        manager.setSimulator(simulator.get());
        simulator->initOneShotDTASimulation();
        return simulator;
    }
};

TEST_F(DTAHistoricalCostTest, PastCostsAreReadCompletedAndQueried)
{
    writePastCosts();
    ab->setDataValueObject(GKTurning::initialFunctionAtt, pastCostFunction());
    auto simulator = start(true);
    DTAHistoricalCostManager* costs = DTAManager::getManager().getHistoricalCostManager();
    ASSERT_NE(costs, nullptr);
    ASSERT_TRUE(costs->isRead());
    EXPECT_EQ(costs->GetNumberIntervals(), 7);
    EXPECT_DOUBLE_EQ(costs->getStartTime(), demandStart);

    const QString r = QString::number(past->getId());
    const QStringList warnings = logTexts(GKLogEntry::eWarning);
    EXPECT_TRUE(
        warnings.contains(QStringLiteral("Past cost for turning %1, replication %2 and vehicle all has an "
                                         "invalid interval time or the number of intervals is not valid.")
                              .arg(bd->getId())
                              .arg(r)));
    EXPECT_TRUE(
        warnings.contains(QStringLiteral("Past cost for exit section %1, replication %2 and vehicle all "
                                         "has an invalid interval time or the number of intervals is not "
                                         "valid.")
                              .arg(d->getId())
                              .arg(r)));
    const QStringList errors = logTexts(GKLogEntry::eError);
    auto incomplete = [](int from, int to) {
        return QStringLiteral(
            "Turning from section %1 to section %2 has some incomplete historical cost, please "
            "check historical database")
            .arg(from)
            .arg(to);
    };
    EXPECT_TRUE(errors.contains(incomplete(id(b), id(d))));
    EXPECT_TRUE(errors.contains(incomplete(id(c), id(d))));
    EXPECT_FALSE(errors.contains(incomplete(id(a), id(b))));
    EXPECT_TRUE(
        errors.contains(QStringLiteral("Turning from section %1 to EXIT has some incomplete historical "
                                       "cost, please check historical database")
                            .arg(id(d))));
    // The columns are gone from the model once read.
    EXPECT_EQ(
        model->getColumn(QStringLiteral("DYNAMIC::DTA_GKTurning_turning past cost_%1_all").arg(r)), nullptr);
    EXPECT_EQ(
        model->getColumn(QStringLiteral("DYNAMIC::DTA_GKSection_section past cost_%1_all").arg(r)), nullptr);

    // (origin, destination, interval, offset, expected cost)
    const struct
    {
        int from, to, interval, offset;
        double cost;
    } cases[] = {
        { id(a), id(b), 3, 0, 13 }, { id(a), id(b), 3, 10, 16 }, // past the end: the last interval
        { id(a), id(b), 0, -1, 10 }, // before the start: the first
        { id(c), id(d), 2, 0, 15 }, // a gap after 12 and 15
        { id(b), id(d), 2, 0, 0 }, // never read: no entry
        { id(d), -1, 2, 0, 0 }, // the exit: never read either
    };
    for (const auto& row : cases)
        EXPECT_DOUBLE_EQ(costs->GetArcHistoricalCost(row.from, row.to, row.interval, row.offset, 0), row.cost)
            << row.from << "->" << row.to << " interval " << row.interval << " offset " << row.offset;

    // Times from the start of the demand, one cycle per interval.
    EXPECT_DOUBLE_EQ(costs->GetArcHistoricalOutputCost(id(a), id(b), demandStart + 2 * cycle + 50, 0, 0), 22);
    EXPECT_DOUBLE_EQ(costs->GetArcHistoricalOutputCost(id(a), id(b), demandStart - 800, 0, 0), 20);
    EXPECT_DOUBLE_EQ(costs->GetArcHistoricalOutputCost(id(a), id(b), demandStart + 99999, 0, 0), 26);
    // A column whose first values are missing reads 0 until its first value.
    EXPECT_DOUBLE_EQ(costs->GetArcHistoricalOutputCost(id(c), id(d), demandStart + cycle, 0, 0), 0);
    EXPECT_DOUBLE_EQ(costs->GetArcHistoricalOutputCost(id(c), id(d), demandStart + 2 * cycle, 0, 0), 5);
    // A section averages the entries leaving it: A's two turnings.
    EXPECT_DOUBLE_EQ(costs->GetSectionHistoricalCost(id(a), demandStart + 3 * cycle, 0, 0), (13 + 33) / 2.0);
    EXPECT_DOUBLE_EQ(costs->GetSectionHistoricalOutputCost(id(c), demandStart + cycle, 0, 0), 0);

    // Writes: the codes, then the value replaces what was read.
    EXPECT_EQ(costs->SetArcHistoricalCost(id(b), id(d), demandStart, 0, -1, 1, 1), -12001);
    EXPECT_EQ(costs->SetArcHistoricalCost(id(a), id(b), demandStart, 0, 0, 1, 1), -12002);
    EXPECT_EQ(costs->SetArcHistoricalCost(id(a), id(b), demandStart + cycle, 0, -1, 99, 98), 0);
    EXPECT_DOUBLE_EQ(costs->GetArcHistoricalCost(id(a), id(b), 1, 0, 0), 99);
    EXPECT_DOUBLE_EQ(costs->GetArcHistoricalOutputCost(id(a), id(b), demandStart + cycle, 0, 0), 98);

    // The cost-function language read the first interval's past cost of A to B.
    DTASection* sectionA = DTAManager::getManager().getNetwork().getSection(a->getId());
    EXPECT_DOUBLE_EQ(sectionA->getTurning(0)->getInitialCost()->getCost(0), 10);
}

TEST_F(DTAHistoricalCostTest, WithoutAReplicationEveryPastCostIsZero)
{
    writePastCosts();
    ab->setDataValueObject(GKTurning::initialFunctionAtt, pastCostFunction());
    auto simulator = start(false);
    DTAHistoricalCostManager* costs = DTAManager::getManager().getHistoricalCostManager();
    ASSERT_NE(costs, nullptr);
    EXPECT_FALSE(costs->isRead());
    EXPECT_TRUE(
        logTexts(GKLogEntry::eError)
            .contains(QStringLiteral("The user defined cost function uses past costs. The input database "
                                     "has to be defined. By default all past cost are considered as 0")));
    EXPECT_DOUBLE_EQ(costs->GetArcHistoricalCost(id(a), id(b), 3, 0, 0), 0);
    EXPECT_DOUBLE_EQ(costs->GetSectionHistoricalCost(id(a), demandStart, 0, 0), 0);
    EXPECT_EQ(costs->SetArcHistoricalCost(id(a), id(b), demandStart, 0, -1, 1, 1), -12004);
    DTASection* sectionA = DTAManager::getManager().getNetwork().getSection(a->getId());
    EXPECT_DOUBLE_EQ(sectionA->getTurning(0)->getInitialCost()->getCost(0), 0);
}

TEST_F(DTAHistoricalCostTest, AReplicationNoFunctionUsesIsForgotten)
{
    writePastCosts();
    auto simulator = start(true);
    DTAHistoricalCostManager* costs = DTAManager::getManager().getHistoricalCostManager();
    ASSERT_NE(costs, nullptr);
    EXPECT_EQ(costs->getReplication(), nullptr);
    EXPECT_FALSE(costs->isRead());
    EXPECT_TRUE(
        logTexts(GKLogEntry::eError)
            .contains(QStringLiteral("Past Costs deactivated because no 'user defined function' uses it")));
    // Nothing was read: the columns stay.
    EXPECT_NE(model->getColumn(
                  QStringLiteral("DYNAMIC::DTA_GKTurning_turning past cost_%1_all").arg(past->getId())),
        nullptr);
}

TEST(DTAArcHistoricalCostTest, GapsTakeTheLastReadValueOfTheirColumn)
{
    DTAArcHistoricalCost arc(4, 2);
    EXPECT_FALSE(arc.AllReaded(2));
    arc.SetCost(0, 0, 12, 1);
    arc.SetCost(1, 0, 15, 2);
    arc.SetCost(3, 0, 17, 3);
    arc.SetCost(2, 1, 4, 4);
    // Only the first column counted: interval 2 still misses.
    EXPECT_FALSE(arc.AllReaded(1));
    arc.ExtendLastReaded(2);
    EXPECT_TRUE(arc.AllReaded(2));
    EXPECT_DOUBLE_EQ(arc.GetCost(2, 0), 15);
    EXPECT_DOUBLE_EQ(arc.GetCost(0, 1), 0);
    EXPECT_DOUBLE_EQ(arc.GetCost(3, 1), 4);
    EXPECT_DOUBLE_EQ(arc.GetCostAvg(2, 2), (15 + 4) / 2.0);
    // Values below 0 are no costs; a row without one averages to 0.
    DTAArcHistoricalCost empty(1, 3);
    EXPECT_DOUBLE_EQ(empty.GetCostAvg(0, 3), 0);
    empty.SetCost(0, 1, 6, 6);
    EXPECT_DOUBLE_EQ(empty.GetCostAvg(0, 3), 6);
}

TEST_F(DTAHistoricalCostTest, CostFunctionsReadTheNetworkValuesOfTheirType)
{
    // A to B: both speeds 36 km/h; B's lane count is 1.
    auto* plain = dynamic_cast<GKFunctionCost*>(model->newObject(QStringLiteral("GKFunctionCost")));
    plain->setFunctionType(GKFunctionCost::eCost);
    plain->setDefinition(QStringLiteral("TURNMAXSPEED(S, T) + SECTMAXSPEED(S) + SECTSTAQUEUELMAX(S)"));
    ab->setDataValueObject(GKTurning::initialFunctionAtt, plain);
    // A to C, per vehicle type: the car's length (4 m unless set) and its queue values, 0 before any run.
    car->setDataValueDouble(GKVehicle::lengthMean, 4.5);
    auto* byType = dynamic_cast<GKFunctionCost*>(model->newObject(QStringLiteral("GKFunctionCost")));
    byType->setFunctionType(GKFunctionCost::eCostVT);
    byType->setDefinition(QStringLiteral("VEHTYPELENGTH(VT) + SECTSTAQUEUELMEANVT(S, VT)"));
    ac->setDataValueObject(GKTurning::initialFunctionAtt, byType);
    auto simulator = start(false);
    DTASection* sectionA = DTAManager::getManager().getNetwork().getSection(a->getId());
    EXPECT_DOUBLE_EQ(sectionA->getTurning(0)->getInitialCost()->getCost(0), 72.0);
    EXPECT_DOUBLE_EQ(sectionA->getTurning(1)->getInitialCost()->getCost(0), 4.5);
    EXPECT_TRUE(DTAManager::getManager().vehTypeDistinctionInitialTurningCost());
}
