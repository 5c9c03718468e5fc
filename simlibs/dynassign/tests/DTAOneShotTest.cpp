// A one-shot dynamic assignment on the fixture network, end to end: network checks, initial and
// dynamic costs, trees, vehicle decisions and the statistics that feed the costs.
#include "simlibs/dynassign/costs/DTATurningCost.h"
#include "simlibs/dynassign/demand/DTATrafficDemand.h"
#include "simlibs/dynassign/paths/DTAPathTree.h"
#include "simlibs/dynassign/routechoice/DTARouteChoiceFunction.h"
#include "simlibs/dynassign/shortestpath/DTAHeapTypes.h"
#include "simlibs/dynassign/shortestpath/DTASPManager.h"
#include "simlibs/dynassign/statistics/DTAStatistics.h"
#include "simlibs/dynassign/tests/DTATestSimulator.h"

#include <cmath>
#include <memory>

namespace {

const double theta = 60.0;

struct TreeSnapshot
{
    QString name;
    std::vector<int> codes;
    std::vector<double> costs;
    bool operator==(const TreeSnapshot& other) const
    {
        return name == other.name && codes == other.codes && costs == other.costs;
    }
};

} // namespace

class DTAOneShotTest : public DTAFixtureTest
{
protected:
    /// Attaches a fresh engine for a logit run with a 600 s cycle and starts it.
    std::unique_ptr<TestDTASimulator> start(int threads)
    {
        return startCongestedRun(source(), [threads](DTADescription& description) {
            description.routeChoiceType = 4;
            description.scaleFactor = theta;
            description.nbThreadsPaths = threads;
        });
    }

    DTASection* section(GKSection* s) const
    {
        return DTAManager::getManager().getNetwork().getSection(s->getId());
    }

    std::vector<TreeSnapshot> snapshot() const
    {
        std::vector<TreeSnapshot> result;
        const DTANetwork& network = DTAManager::getManager().getNetwork();
        for (const auto& entry : network.getDestinationCentroids()) {
            for (DTAPath* path : *entry.second->getListPathTree(0)) {
                TreeSnapshot tree { path->getName(), {}, {} };
                for (const auto& sectionEntry : network.getSections()) {
                    tree.codes.push_back(path->getNextIndexCnxa(0, sectionEntry.second, 0));
                    tree.costs.push_back(path->getCostFromSection(0, sectionEntry.second, 0, -1));
                }
                result.push_back(tree);
            }
        }
        return result;
    }
};

TEST_F(DTAOneShotTest, NetworkIsBuiltFromTheModelAndTheDemand)
{
    auto simulator = start(1);
    const DTANetwork& network = DTAManager::getManager().getNetwork();
    EXPECT_EQ(network.getSections().size(), 4u);
    EXPECT_EQ(network.getNbTurnings(), 4u);
    ASSERT_EQ(network.getExitSections().size(), 1u);
    EXPECT_EQ(network.getExitSections().begin()->first, d->getId());
    // D ends without a node: one exit turning that stands for no model turning.
    EXPECT_EQ(section(d)->getNumberTurns(), 0u);
    EXPECT_EQ(section(d)->getTurnings().size(), 1u);
    EXPECT_EQ(network.getOriginCentroids().size(), 1u);
    ASSERT_EQ(network.getDestinationCentroids().size(), 2u);
    EXPECT_EQ(network.getDestinationCentroidIndex(0)->getId(), 9002u);
    EXPECT_EQ(network.getDestinationCentroidIndex(1)->getId(), 9003u);
    EXPECT_TRUE(section(a)->getIsEntrance());
    EXPECT_TRUE(section(b)->getIsExit());
    EXPECT_EQ(network.getVehiclePos(car), 0);
    EXPECT_DOUBLE_EQ(
        network.getDemand()->getAllTrips(0, network.getOriginCentroid(9001), network.getDestCentroid(9002)),
        36.0);
    // One slice of 600 s of a one-hour item holds a sixth of its trips.
    EXPECT_NEAR(network.getDemand()->getTripsByRCSlice(
                    2, 1, network.getOriginCentroid(9001), network.getDestCentroid(9003)),
        3.0, 1e-9);
    EXPECT_EQ(DTAManager::getManager().getNbIntervalsRC(), 6u);
    EXPECT_EQ(DTAManager::getManager().getSliceName(1), QStringLiteral("08:10:00"));
    // A section with a single turning gives it the whole attractiveness.
    EXPECT_DOUBLE_EQ(section(b)->getTurning(0)->getCapacity(), b->getAttractiveness());
    GKLog log;
    EXPECT_TRUE(network.checkModel(log));
}

TEST_F(DTAOneShotTest, InitialTreesFollowTheFreeFlowCosts)
{
    auto simulator = start(1);
    const DTANetwork& network = DTAManager::getManager().getNetwork();
    DTACentroid* z = network.getDestCentroid(9002);
    DTACentroid* y = network.getDestCentroid(9003);
    ASSERT_EQ(z->getListPathTree(0)->size(), 1u);
    ASSERT_EQ(y->getListPathTree(0)->size(), 1u);
    DTAPath* tree = z->getListPathTree(0)->front();
    // Costs by hand: a turning costs its length and its section's length at 10 m/s; leaving the
    // network through D costs D's 10 s.
    const double exitD = 10.0;
    const double viaB = freeFlow(a, ab) + freeFlow(b, bd) + exitD;
    EXPECT_EQ(tree->getNextIndexCnxa(0, section(a), 0), 0);
    EXPECT_EQ(tree->getNextSectionPointer(0, section(a), 0), section(b));
    EXPECT_EQ(tree->getNextIndexCnxa(0, section(d), 0), -1);
    EXPECT_NEAR(tree->getCostFromSection(0, section(a), 0, -1), viaB, 1e-3);
    EXPECT_NEAR(tree->getCostFromSection(0, section(d), 0, -1), exitD, 1e-4);
    EXPECT_NEAR(tree->getRealDistanceFromSection(0, section(a), 0),
        a->length3D(0) + ab->length3D(0) + b->length3D(0) + bd->length3D(0) + d->length3D(0), 1e-6);
    // Towards Y, whose exit is B, leaving through B costs its one turning.
    DTAPath* toY = y->getListPathTree(0)->front();
    EXPECT_EQ(toY->getNextIndexCnxa(0, section(b), 0), -1);
    EXPECT_NEAR(toY->getCostFromSection(0, section(a), 0, -1), freeFlow(a, ab) + freeFlow(b, bd), 1e-3);
    // D does not lead to Y.
    EXPECT_FALSE(toY->checkVehicleFeasiblePath(0, section(d), 0));
    EXPECT_EQ(toY->getCostFromSection(0, section(d), 0, -1), std::numeric_limits<double>::max());
}

TEST_F(DTAOneShotTest, StatisticsFeedTheCostsOfTheNextSlice)
{
    auto simulator = start(1);
    while (simulator->getTime() < 600.0)
        simulator->simulateStepOneShot();
    DTAManager& manager = DTAManager::getManager();
    DTAStatistics* stats = manager.getStats();
    DTATurning* turningBD = section(b)->getTurning(0);
    // Every vehicle spent 100 s on B; A was passed at free flow.
    EXPECT_FLOAT_EQ(stats->getTravelTimeT(section(b), turningBD, -1), 100.0f);
    EXPECT_FLOAT_EQ(stats->getTravelTimeT(section(a), section(a)->getTurning(0), -1), 10.0f);
    // 6 vehicles for Z and 3 for Y left A by 590 s, over 590 s of window.
    EXPECT_NEAR(stats->getFlowT(590.0f, section(a), section(a)->getTurning(0), -1), 9 * 3600.0 / 590.0, 1e-3);
    simulator->simulateStepOneShot();
    EXPECT_EQ(manager.getCurrentSliceRC(), 1u);
    // The dynamic cost follows the measured time.
    EXPECT_DOUBLE_EQ(turningBD->getConsideredCost()->getCost(0), 100.0);
    EXPECT_EQ(turningBD->getConsideredCost(), turningBD->getDynamicCost());
    // No vehicle used C: its turning keeps its free-flow cost.
    DTATurning* turningAC = section(a)->getTurning(1);
    EXPECT_NEAR(turningAC->getConsideredCost()->getCost(0), freeFlow(a, ac), 1e-5);

    DTACentroid* z = manager.getNetwork().getDestCentroid(9002);
    ASSERT_EQ(z->getListPathTree(0)->size(), 2u);
    DTAPath* oldTree = z->getListPathTree(0)->at(0);
    DTAPath* newTree = z->getListPathTree(0)->at(1);
    EXPECT_EQ(newTree->getNextSectionPointer(0, section(a), 0), section(c));
    EXPECT_EQ(newTree->getName(), QStringLiteral("08:10:00"));
    const double viaB = freeFlow(a, ab) + 100.0 + 10.0;
    const double viaC = freeFlow(a, ac) + freeFlow(c, cd) + 10.0;
    EXPECT_NEAR(oldTree->getCostFromSection(0, section(a), 0, -1), viaB, 1e-3);
    EXPECT_NEAR(newTree->getCostFromSection(0, section(a), 0, -1), viaC, 1e-3);

    // The logit model over the two trees: the dearer one first.
    double* probabilities = nullptr;
    DTACentroid* origin = manager.getNetwork().getOriginCentroid(9001);
    const int length = z->getFunction()->getRouteChoiceProb(
        origin, z, z->getListPathTree(0), section(a), 0, &probabilities);
    ASSERT_EQ(length, 2);
    const double pB = 1.0 / (1.0 + std::exp(theta * (viaB - viaC) / 3600.0));
    EXPECT_NEAR(probabilities[0], pB, 1e-6);
    EXPECT_NEAR(probabilities[1], 1.0 - pB, 1e-6);
    delete[] probabilities;

    // Y's new tree equals its first: it is not stored twice.
    EXPECT_EQ(manager.getNetwork().getDestCentroid(9003)->getListPathTree(0)->size(), 1u);
    // Decisions before the instant all took the only tree.
    for (const TestDTASimulator::Decision& decision : simulator->decisions) {
        if (decision.time < 600 && decision.destination == 9002) {
            EXPECT_NEAR(decision.cost, freeFlow(a, ab) + freeFlow(b, bd) + 10.0, 1e-3);
        }
    }
}

TEST_F(DTAOneShotTest, OneAndFourThreadsGiveTheSameRun)
{
    std::vector<TestDTASimulator::Decision> decisions[2];
    std::vector<TreeSnapshot> trees[2];
    const int threadCounts[2] = { 1, 4 };
    for (int run = 0; run < 2; ++run) {
        DTAManager::getManager().setFinishSimulation();
        DTAManager::clearManager();
        auto simulator = start(threadCounts[run]);
        simulator->run();
        decisions[run] = simulator->decisions;
        trees[run] = snapshot();
        EXPECT_GT(DTAManager::getManager().getCurrentSliceRC(), 4u);
    }
    ASSERT_EQ(decisions[0].size(), decisions[1].size());
    ASSERT_FALSE(decisions[0].empty());
    for (size_t i = 0; i < decisions[0].size(); ++i) {
        EXPECT_EQ(decisions[0][i].time, decisions[1][i].time);
        EXPECT_EQ(decisions[0][i].path, decisions[1][i].path);
        EXPECT_EQ(decisions[0][i].cost, decisions[1][i].cost);
    }
    EXPECT_TRUE(trees[0] == trees[1]);
    // Both alternatives were drawn after the first instant.
    bool viaOld = false;
    bool viaNew = false;
    for (const TestDTASimulator::Decision& decision : decisions[0]) {
        if (decision.destination != 9002 || decision.time < 600 || decision.time >= 1200)
            continue;
        viaOld = viaOld || decision.path == QStringLiteral("08:00:00 (1)");
        viaNew = viaNew || decision.path == QStringLiteral("08:10:00");
    }
    EXPECT_TRUE(viaOld);
    EXPECT_TRUE(viaNew);
}

TEST_F(DTAOneShotTest, ADemandWithoutVehiclesBuildsNoNetwork)
{
    TestDTASimulator simulator;
    DTAManager& manager = DTAManager::getManager();
    simulator.setDTAManager(&manager);
    DTANetworkSource empty = source();
    empty.schedule.clear();
    simulator.setReplication(empty);
    manager.setSimulator(&simulator);
    EXPECT_TRUE(manager.getNetwork().getVehicles().empty());
    EXPECT_EQ(manager.getStats(), nullptr);
    // Hooks without statistics only trace; initOD does nothing.
    manager.collectSectionStats(0, nullptr, nullptr);
    manager.initOD(1, true);
    EXPECT_FALSE(manager.getIsSimulating());
    EXPECT_FALSE(simulator.canSimulate());
}

TEST_F(DTAOneShotTest, ClearManagerLeavesARunningManagerAlone)
{
    auto simulator = start(1);
    DTAManager& manager = DTAManager::getManager();
    ASSERT_TRUE(manager.getIsSimulating());
    DTAManager::clearManager();
    EXPECT_EQ(manager.getNetwork().getSections().size(), 4u);
    EXPECT_NE(manager.getSPManager(), nullptr);
    // A second engine is refused while the run lasts.
    TestDTASimulator other;
    other.setDTAManager(&manager);
    other.setReplication(source());
    EXPECT_FALSE(other.canSimulate());
    EXPECT_TRUE(model->getLog().getEntries().size() > 0);
}

TEST_F(DTAOneShotTest, ATurningThatLeadsOutOfTheNetworkGetsNoArc)
{
    // B gets a second turning that ends nowhere in the network.
    auto* loose = create<GKTurning>("GKTurning");
    loose->setConnection(b, nullptr);
    n2->addTurning(loose);
    auto simulator = start(1);
    DTAManager& manager = DTAManager::getManager();
    ASSERT_EQ(section(b)->getTurnings().size(), 2u);
    EXPECT_EQ(manager.getNetwork().getNbTurnings(), 5u);
    // Only the four turnings between sections are arcs of the shortest-path network.
    EXPECT_EQ(manager.getSPManager()->getNetwork().getSPNetNbTurning(), 4);
    DTAPath* tree = manager.getNetwork().getDestCentroid(9002)->getListPathTree(0)->front();
    EXPECT_EQ(tree->getNextSectionPointer(0, section(b), 0), section(d));
    simulator->run();
    EXPECT_GT(manager.getCurrentSliceRC(), 4u);
}
