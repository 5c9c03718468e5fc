// The engine's heap order and the cost recalculation of kept trees.
#include "simlibs/dynassign/costs/DTATurningCost.h"
#include "simlibs/dynassign/shortestpath/DTAHeapTypes.h"
#include "simlibs/dynassign/shortestpath/DTASPManager.h"
#include "simlibs/dynassign/tests/DTATestSimulator.h"

TEST(DTASPHeapTest, KeysComeOutInOrderAndNegativeKeysAreZero)
{
    DTASPHeap heap;
    heap.init(2);
    const std::vector<std::pair<int, double>> entries { { 1, 5.0 }, { 2, 3.0 }, { 3, -4.0 }, { 4, 3.0 },
        { 5, 9.0 } };
    for (const auto& entry : entries)
        heap.add(entry.first, entry.second, -1);
    std::vector<double> keys;
    std::vector<int> arcs;
    while (!heap.empty()) {
        int arc = 0;
        int pred = 0;
        double key = 0.0;
        heap.top(arc, key, pred);
        keys.push_back(key);
        arcs.push_back(arc);
    }
    EXPECT_EQ(keys, (std::vector<double> { 0.0, 3.0, 3.0, 5.0, 9.0 }));
    EXPECT_EQ(arcs.front(), 3);
    EXPECT_EQ(arcs.back(), 5);
}

class DTAKeptTreeTest : public DTAFixtureTest
{
};

TEST_F(DTAKeptTreeTest, ABannedTurningMakesTheKeptTreeDear)
{
    TestDTASimulator simulator;
    DTAManager& manager = DTAManager::getManager();
    simulator.setDTAManager(&manager);
    simulator.setReplication(source());
    manager.getDescription().cycleTime = 600;
    manager.getDescription().configure();
    manager.setSimulator(&simulator);
    simulator.initOneShotDTASimulation();
    const DTANetwork& network = manager.getNetwork();
    DTASection* sectionA = network.getSection(a->getId());
    DTATurning* turningAB = sectionA->getTurning(0);
    turningAB->addBannedVehicle(0, 0);
    turningAB->getConsideredCost()->evaluate(sectionA, turningAB, 1);
    EXPECT_EQ(turningAB->getConsideredCost()->getCost(0), -1.0);
    DTACentroid* z = network.getDestCentroid(9002);
    DTASPManager* engine = manager.getSPManager();
    z->updateCost(-1, engine->getCalculated(0), engine);
    DTAPath* tree = z->getListPathTree(0)->front();
    // The chain stops at the banned turning with a local cost of 100,000,000.
    EXPECT_NEAR(tree->getCostFromSection(0, sectionA, 0, -1), 1e8, 1.0);
    // Sections downstream keep their own costs.
    DTASection* sectionB = network.getSection(b->getId());
    EXPECT_NEAR(tree->getCostFromSection(0, sectionB, 0, -1), freeFlow(b, bd) + 10.0, 1e-3);
    // With the fixed model only the first tree is ever computed.
    engine->calculateSP(false, false, 0);
    EXPECT_EQ(z->getListPathTree(0)->size(), 1u);
    manager.setFinishSimulation();
}
