// A user route-choice function on the fixture: the values it reads of its alternatives (costs,
// times, lengths, what two alternatives share, past costs) and the probabilities it gives.
#include "kernel/demand/GKFunctionCost.h"
#include "simlibs/dynassign/history/DTAHistoricalCostManager.h"
#include "simlibs/dynassign/routechoice/DTARouteChoiceFunction.h"
#include "simlibs/dynassign/tests/DTAPastCostSupport.h"

#include <limits>
#include <list>
#include <memory>

namespace {

const double largest = std::numeric_limits<double>::max();

// Each alternative's share is the other's part of the two costs; the other terms only make the run
// keep travel times, experienced times and past costs.
const char* const shareByCost = "1 - SPCURRCOST(O, TR, S, I, VT) / (SPCURRCOST(O, TR, S, 0, VT) + "
                                "SPCURRCOST(O, TR, S, 1, VT)) + 0 * SPCURRTRAVELTIME(O, TR, S, I, VT) + 0 * "
                                "SPEXPTRAVELTIME(O, TR, S, I, VT) + 0 * SPPASTCOST(O, TR, S, I, VT, 0)";

} // namespace

class DTARouteChoiceValuesTest : public DTAPastCostFixture
{
protected:
    /// Past costs of seven intervals for every turning and the exit D.
    void writePastCosts()
    {
        GKColumn* cost = column("GKTurning", QStringLiteral("turning past cost"));
        GKColumn* output = column("GKTurning", QStringLiteral("turning past output cost"));
        GKColumn* exitCost = column("GKSection", QStringLiteral("section past cost"));
        GKColumn* exitOutput = column("GKSection", QStringLiteral("section past output cost"));
        const std::pair<GKObject*, double> firsts[]
            = { { ab, 10 }, { bd, 20 }, { ac, 30 }, { cd, 40 }, { d, 5 } };
        for (const auto& entry : firsts) {
            std::vector<double> values;
            for (int k = 0; k < 7; ++k)
                values.push_back(entry.second + k);
            const bool exit = entry.first == d;
            fill(entry.first, exit ? exitCost : cost, values);
            fill(entry.first, exit ? exitOutput : output, values);
        }
    }

    /// A user route-choice run over two trees: it stops right after the first route-choice instant,
    /// when B has become congested and Z has a second tree through C.
    std::unique_ptr<TestDTASimulator> runToSecondSlice(bool withPastCosts)
    {
        auto* function = dynamic_cast<GKFunctionCost*>(model->newObject(QStringLiteral("GKFunctionCost")));
        function->setFunctionType(GKFunctionCost::eRouteChoice);
        function->setDefinition(QLatin1String(shareByCost));
        DTANetworkSource replication = source();
        replication.pastCostReplicationId = withPastCosts ? past->getId() : 0;
        auto simulator = startCongestedRun(replication, [function](DTADescription& description) {
            description.routeChoiceType = 6;
            description.userFunction = function;
        });
        while (simulator->getTime() <= 600.0)
            simulator->simulateStepOneShot();
        return simulator;
    }

    DTASection* section(GKSection* s) const
    {
        return DTAManager::getManager().getNetwork().getSection(s->getId());
    }
    DTACentroid* origin() const { return DTAManager::getManager().getNetwork().getOriginCentroid(9001); }
    DTACentroid* z() const { return DTAManager::getManager().getNetwork().getDestCentroid(9002); }

    /// Z's alternatives from A, dearest first: through B, then through C.
    std::list<DTAPossiblePath> alternativesFromA() const
    {
        std::list<DTAPossiblePath> result;
        z()->getFunction()->getKAlternatives(
            result, 2, 2, origin(), z(), z()->getListPathTree(0), section(a), 0);
        return result;
    }

    double viaB() const { return freeFlow(a, ab) + 100.0 + 10.0; }
    double viaC() const { return freeFlow(a, ac) + freeFlow(c, cd) + 10.0; }
};

TEST_F(DTARouteChoiceValuesTest, TheValuesOfTwoAlternativesFollowTheirPaths)
{
    auto simulator = runToSecondSlice(false);
    DTAManager& manager = DTAManager::getManager();
    ASSERT_EQ(manager.getCurrentSliceRC(), 1u);
    std::list<DTAPossiblePath> list = alternativesFromA();
    ASSERT_EQ(list.size(), 2u);
    ASSERT_EQ(list.front().path->getNextSectionPointer(0, section(a), 0), section(b));
    void* o = origin();
    void* tr = &list;
    void* s = section(a);

    // The run keeps what the function reads.
    DTARouteChoiceFunction* function = z()->getFunction();
    EXPECT_EQ(function->getType(), 6);
    EXPECT_TRUE(function->isAllowedTraveTime());
    EXPECT_TRUE(function->isAllowedEstad());
    EXPECT_TRUE(function->isAllowedHistoricalCost());

    const double lengthViaB
        = a->length3D(0) + ab->length3D(0) + b->length3D(0) + bd->length3D(0) + d->length3D(0);
    const double lengthViaC
        = a->length3D(0) + ac->length3D(0) + c->length3D(0) + cd->length3D(0) + d->length3D(0);
    const struct
    {
        const char* name;
        double value;
        double expected;
    } cases[] = {
        { "cost through B", DTAManager::getSPCurrentCost(o, tr, s, 0, 0), viaB() },
        { "cost through C", DTAManager::getSPCurrentCost(o, tr, s, 1, 0), viaC() },
        { "length through B", DTAManager::getSPDistance(o, tr, s, 0, 0), lengthViaB },
        { "length through C", DTAManager::getSPDistance(o, tr, s, 1, 0), lengthViaC },
        // Measured times: 10 s on A, 100 s on B, 10 s on D.
        { "travel time through B", DTAManager::getSPCurrentTravelTime(o, tr, s, 0, 0), 120.0 },
        // Only A and D are on both; no turning is.
        { "shared length", DTAManager::getSPCommonDist(o, tr, s, 0, 1, 0), a->length3D(0) + d->length3D(0) },
        { "shared length with itself", DTAManager::getSPCommonDist(o, tr, s, 0, 0, 0), lengthViaB },
        // Both leave through D, whose exit costs its 10 s.
        { "shared cost", DTAManager::getSPCommonCost(o, tr, s, 0, 1, 0), 10.0 },
        { "shared cost with itself", DTAManager::getSPCommonCost(o, tr, s, 0, 0, 0), viaB() },
        // No such alternative: 0.
        { "cost of a third", DTAManager::getSPCurrentCost(o, tr, s, 2, 0), 0.0 },
        { "cost of a negative index", DTAManager::getSPCurrentCost(o, tr, s, -1, 0), 0.0 },
        { "shared with a third", DTAManager::getSPCommonCost(o, tr, s, 0, 2, 0), 0.0 },
        { "no statistics of trips yet", DTAManager::getSPExperimentedTravelTime(o, tr, s, 0, 0), 0.0 },
    };
    for (const auto& row : cases)
        EXPECT_NEAR(row.value, row.expected, 1e-3) << row.name;

    // Experienced times: the mean of the trips that entered before the current interval.
    DTAPath* throughB = list.front().path;
    throughB->initOriginCentroidStats(origin(), 2, 1);
    throughB->collectExitVehicleStats(0, 0, 0, 0, 0, 130.0);
    throughB->collectExitVehicleStats(0, 0, 0, 1, 0, 110.0);
    throughB->collectExitVehicleStats(0, 0, 1, 1, 0, 500.0);
    EXPECT_DOUBLE_EQ(DTAManager::getSPExperimentedTravelTime(o, tr, s, 0, 0), 120.0);
    // A vehicle type the network lacks, an alternative not there, a section that is no entrance.
    EXPECT_EQ(DTAManager::getSPExperimentedTravelTime(o, tr, s, 0, 1), 0.0);
    EXPECT_EQ(DTAManager::getSPExperimentedTravelTime(o, tr, s, 2, 0), 0.0);
    EXPECT_EQ(DTAManager::getSPExperimentedTravelTime(o, tr, section(b), 0, 0), 0.0);

    // Alternatives without a path read 0; their past cost is unknown.
    std::list<DTAPossiblePath> empty(2);
    for (auto value : { DTAManager::getSPCurrentCost, DTAManager::getSPCurrentTravelTime,
             DTAManager::getSPDistance, DTAManager::getSPExperimentedTravelTime })
        EXPECT_EQ(value(o, &empty, s, 0, 0), 0.0);
    EXPECT_EQ(DTAManager::getSPCommonDist(o, &empty, s, 0, 1, 0), 0.0);
    EXPECT_EQ(DTAManager::getSPHistoricalCost(o, &empty, s, 0, 0, 0), largest);
}

TEST_F(DTARouteChoiceValuesTest, TheUserFunctionSharesTheDrawByItsExpression)
{
    auto simulator = runToSecondSlice(false);
    double* probabilities = nullptr;
    const int length = z()->getFunction()->getRouteChoiceProb(
        origin(), z(), z()->getListPathTree(0), section(a), 0, &probabilities);
    ASSERT_EQ(length, 2);
    // The dearer tree through B is first and gets the share of the cheaper one's cost.
    EXPECT_NEAR(probabilities[0], viaC() / (viaB() + viaC()), 1e-6);
    EXPECT_NEAR(probabilities[1], viaB() / (viaB() + viaC()), 1e-6);
    delete[] probabilities;
    // A draw below the first share takes the tree through B, one above it the tree through C.
    const double first = viaC() / (viaB() + viaC());
    DTAPath* low
        = z()->getFunction()->choose(origin(), z(), z()->getListPathTree(0), section(a), first - 0.01, 0);
    DTAPath* high
        = z()->getFunction()->choose(origin(), z(), z()->getListPathTree(0), section(a), first + 0.01, 0);
    ASSERT_TRUE(low && high);
    EXPECT_EQ(low->getNextSectionPointer(0, section(a), 0), section(b));
    EXPECT_EQ(high->getNextSectionPointer(0, section(a), 0), section(c));
}

TEST_F(DTARouteChoiceValuesTest, PastCostsAddUpAlongThePathByTheCurrentInterval)
{
    writePastCosts();
    auto simulator = runToSecondSlice(true);
    DTAManager& manager = DTAManager::getManager();
    ASSERT_TRUE(manager.getHistoricalCostManager()->isRead());
    std::list<DTAPossiblePath> list = alternativesFromA();
    ASSERT_EQ(list.size(), 2u);
    void* o = origin();
    void* s = section(a);
    // Interval 1: A to B 11, B to D 21, the exit D 6 (its own interval 1, not the first one).
    EXPECT_DOUBLE_EQ(DTAManager::getSPHistoricalCost(o, &list, s, 0, 0, 0), 11 + 21 + 6);
    EXPECT_DOUBLE_EQ(DTAManager::getSPHistoricalCost(o, &list, s, 1, 0, 0), 31 + 41 + 6);
    // One interval on; an offset past the last interval reads the last.
    EXPECT_DOUBLE_EQ(DTAManager::getSPHistoricalCost(o, &list, s, 0, 0, 1), 12 + 22 + 7);
    EXPECT_DOUBLE_EQ(DTAManager::getSPHistoricalCost(o, &list, s, 0, 0, 50), 16 + 26 + 11);
    // A path not feasible from its section: D does not lead to Y.
    DTAPath* toY = manager.getNetwork().getDestCentroid(9003)->getListPathTree(0)->front();
    std::list<DTAPossiblePath> fromD { DTAPossiblePath(toY, section(d), 0.0, 0, 0) };
    EXPECT_EQ(DTAManager::getSPHistoricalCost(o, &fromD, section(d), 0, 0, 0), largest);
    // An equilibrium run refuses past costs, with a warning at each evaluation.
    manager.setIsIterativeProcess(true);
    EXPECT_EQ(DTAManager::getSPHistoricalCost(o, &list, s, 0, 0, 0), largest);
    EXPECT_EQ(DTAManager::getSPHistoricalCost(o, &list, s, 0, 0, 0), largest);
    manager.setIsIterativeProcess(false);
    EXPECT_EQ(logTexts(GKLogEntry::eWarning)
                  .count(QStringLiteral("SPPASTCOST function is not allowed using the DUE")),
        2);
}

TEST_F(DTARouteChoiceValuesTest, WithoutPastCostsAPathCostsWhatItCostsNow)
{
    auto simulator = runToSecondSlice(false);
    EXPECT_FALSE(DTAManager::getManager().getHistoricalCostManager()->isRead());
    std::list<DTAPossiblePath> list = alternativesFromA();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_NEAR(DTAManager::getSPHistoricalCost(origin(), &list, section(a), 0, 0, 0), viaB(), 1e-3);
    EXPECT_NEAR(DTAManager::getSPHistoricalCost(origin(), &list, section(a), 1, 0, 0), viaC(), 1e-3);
}
