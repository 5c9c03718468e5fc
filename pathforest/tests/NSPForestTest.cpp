#include "pathforest/NSPForest.h"
#include "pathforest/NSPHistoricalRoute.h"
#include "pathforest/NSPTree.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace
{
const NSPForest::OriginAssignment& originsAt(const NSPForest& forest, unsigned destination,
                                             int connector, int interval, int vehicle)
{
    return forest.getSPTreeAssignment()[destination][connector][interval][vehicle];
}

// Adds one record with the given indexes and percentage.
void assign(NSPForest& forest, NSPTree* tree, float percentage, unsigned destination = 5,
            unsigned connector = 2, unsigned interval = 1, unsigned vehicle = 0,
            unsigned origin = 9, unsigned originConnector = 3)
{
    forest.addSPTreeAssignment(destination, connector, interval, vehicle, origin, originConnector,
                               tree, percentage, 1.f, 2.f, 3.f, 100, 77);
}
} // namespace

TEST(NSPForestTest, NewForestIsEmpty)
{
    NSPForest forest(NSPForest::Static);
    EXPECT_EQ(forest.getType(), NSPForest::Static);
    EXPECT_EQ(forest.getPath(1), nullptr);
    EXPECT_EQ(forest.getNbSections(), 0u);
    EXPECT_EQ(forest.getWarmupIntervals(), 0);
    EXPECT_TRUE(forest.getSPTreeAssignment().isEmpty());
    EXPECT_TRUE(forest.getPathStats().isEmpty());
    EXPECT_EQ(forest.getRGap(0), -1.f);
}

TEST(NSPForestTest, TreesGetConsecutiveIds)
{
    NSPForest forest(NSPForest::Dynamic);
    auto* t1 = new NSPTree(2);
    auto* t2 = new NSPTree(2);
    t2->setId(40); // replaced by the forest's id
    forest.addSPTree(t1);
    forest.addSPTree(t2);
    EXPECT_EQ(t1->getId(), 1u);
    EXPECT_EQ(t2->getId(), 2u);
    EXPECT_EQ(forest.getPath(1), t1);
    EXPECT_EQ(forest.getPath(2), t2);
    EXPECT_EQ(forest.getPath(3), nullptr);
    EXPECT_EQ(forest.getPath(0), nullptr);
}

TEST(NSPForestTest, AssignmentTableGrowsToTheIndexesWritten)
{
    NSPForest forest(NSPForest::Dynamic);
    auto* tree = new NSPTree(1);
    forest.addSPTree(tree);

    assign(forest, tree, -0.5f);
    assign(forest, tree, std::numeric_limits<float>::quiet_NaN());
    EXPECT_TRUE(forest.getSPTreeAssignment().isEmpty());

    assign(forest, tree, 0.f);
    const auto& table = forest.getSPTreeAssignment();
    ASSERT_EQ(table.size(), 1);
    const auto& connectors = table[5];
    ASSERT_EQ(connectors.size(), 3);
    EXPECT_TRUE(connectors[0].isEmpty());
    EXPECT_TRUE(connectors[1].isEmpty());
    ASSERT_EQ(connectors[2].size(), 2);
    EXPECT_TRUE(connectors[2][0].isEmpty());
    ASSERT_EQ(connectors[2][1].size(), 1);
    const auto& origins = connectors[2][1][0];
    ASSERT_EQ(origins.keys(), QList<unsigned int>{9});
    const auto& originConnectors = origins[9];
    ASSERT_EQ(originConnectors.size(), 4);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(originConnectors[i].isEmpty());
    ASSERT_EQ(originConnectors[3].size(), 1);
    EXPECT_TRUE(originConnectors[3][0] == NSPTreeData(tree, 0.f, 1.f, 2.f, 3.f, 100));

    // Same indexes: records in call order. Lower indexes: no level shrinks.
    assign(forest, tree, 25.f);
    assign(forest, tree, 50.f, 5, 0, 0, 0, 9, 0);
    const auto& records = originsAt(forest, 5, 2, 1, 0)[9][3];
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].percentage, 0.f);
    EXPECT_EQ(records[1].percentage, 25.f);
    EXPECT_EQ(forest.getSPTreeAssignment()[5].size(), 3);
    EXPECT_EQ(originsAt(forest, 5, 0, 0, 0)[9].size(), 1);
}

TEST(NSPForestTest, CloneOwnsItsOwnTreesAndPaths)
{
    auto forest = std::make_unique<NSPForest>(NSPForest::Static);
    forest->addSection(10);
    forest->addSection(20);
    forest->addConnection(0, 0, 1);
    forest->addIntervalName("08:00");
    forest->addVehicleType(3);
    forest->setEntranceConnector(9, 0, 10, 1.f);
    forest->setExitConnector(5, 0, 20, -1.f);
    forest->setWarmupIntervals(1);
    NSPTree* trees[3];
    for (NSPTree*& t : trees) {
        t = new NSPTree(2);
        forest->addSPTree(t);
    }
    trees[2]->setNext(0, 0);
    trees[2]->setNext(1, -1);
    assign(*forest, trees[2], 60.f, 5, 0, 0, 0, 9, 0);
    assign(*forest, nullptr, 40.f, 5, 0, 0, 0, 9, 0);
    auto* statsTree = new NSPTree(2);
    statsTree->addOriginStats(9, 1, 1);
    auto* route = new NSPHistoricalRoute();
    route->setODRoute(42);
    forest->addPathStatsTree(5, statsTree, 0, 0);
    forest->addPathStatsTree(5, route, 0, 0);
    forest->calculateRGap();

    std::unique_ptr<NSPForest> copy(forest->clone());
    const NSPTree* forestTree3 = forest->getPath(3);
    forest.reset(); // the clone must not depend on anything the forest owned

    EXPECT_EQ(copy->getType(), NSPForest::Static);
    EXPECT_EQ(copy->getWarmupIntervals(), 1);
    EXPECT_EQ(copy->getSectionPosition(20), 1);
    EXPECT_EQ(copy->getSectionPosFromPos(0, 0), 1);
    EXPECT_EQ(copy->getIntervalNames(), QStringList{"08:00"});
    EXPECT_EQ(copy->getVehicleTypes(), QVector<unsigned int>{3});
    EXPECT_EQ(copy->getOriginConnector(9, 10), 0);
    EXPECT_EQ(copy->getDestinationConnector(5, 20), 0);
    EXPECT_EQ(copy->getRGap(0), -1.f); // gap arrays start empty

    NSPTree* tree3 = copy->getPath(3);
    ASSERT_NE(tree3, nullptr);
    EXPECT_NE(tree3, forestTree3);
    EXPECT_EQ(tree3->getId(), 3u);
    EXPECT_EQ(tree3->getNext(1), -1);
    const auto& records = originsAt(*copy, 5, 0, 0, 0)[9][0];
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[0].tree, tree3);
    EXPECT_EQ(records[1].tree, nullptr);

    // The next tree added continues the cloned numbering.
    auto* next = new NSPTree(2);
    copy->addSPTree(next);
    EXPECT_EQ(next->getId(), 4u);

    const auto& paths = copy->getPathStats()[5][0][0];
    ASSERT_EQ(paths.size(), 2);
    EXPECT_NE(dynamic_cast<NSPTree*>(paths[0]), nullptr);
    auto* routeCopy = dynamic_cast<NSPHistoricalRoute*>(paths[1]);
    ASSERT_NE(routeCopy, nullptr);
    EXPECT_EQ(routeCopy->getODRoute(), 42u);
    EXPECT_EQ(paths[0]->getStats().size(), 1);
}

TEST(NSPForestSectionsTest, PositionsFollowTheOrderOfAddition)
{
    NSPForest forest(NSPForest::Static);
    forest.addSection(7);
    forest.addSection(3);
    EXPECT_EQ(forest.getNbSections(), 2u);
    EXPECT_EQ(forest.getSectionPosition(3), 1);
    EXPECT_EQ(forest.getSectionPosition(7), 0);
    EXPECT_EQ(forest.getSectionPosition(4), -1);
    EXPECT_EQ(forest.getSectionFromPos(1), 3);
    EXPECT_EQ(forest.getSectionFromPos(2), -1);
    forest.addSection(7); // a later position replaces the earlier one
    EXPECT_EQ(forest.getSectionPosition(7), 2);
    EXPECT_EQ(forest.getSections2Pos().size(), 2);

    NSPForest numbered(NSPForest::Dynamic);
    numbered.setNumberSections(3);
    EXPECT_EQ(numbered.getNbSections(), 3u);
    EXPECT_EQ(numbered.getSectionFromPos(2), 0);
    numbered.addSection(5, 3); // beyond the positions: nothing changes
    EXPECT_EQ(numbered.getSectionPosition(5), -1);
    EXPECT_EQ(numbered.getNbSections(), 3u);
    numbered.addSection(5, 2);
    EXPECT_EQ(numbered.getSectionPosition(5), 2);
    EXPECT_EQ(numbered.getSectionFromPos(2), 5);
    numbered.setNumberSections(4); // forgets the positions of the ids
    EXPECT_EQ(numbered.getSectionPosition(5), -1);
    EXPECT_EQ(numbered.getSectionFromPos(2), 5);
}

TEST(NSPForestSectionsTest, ConnectionsGrowAndAnswerOutsideWithMinusOne)
{
    NSPForest forest(NSPForest::Static);
    forest.addConnection(2, 1, 9);
    EXPECT_EQ(forest.getNumberOfConnections(0), 0u);
    EXPECT_EQ(forest.getNumberOfConnections(1), 0u);
    EXPECT_EQ(forest.getNumberOfConnections(2), 2u);
    EXPECT_EQ(forest.getNumberOfConnections(3), 0u);
    EXPECT_EQ(forest.getSectionPosFromPos(2, 0), 0);
    EXPECT_EQ(forest.getSectionPosFromPos(2, 1), 9);
    EXPECT_EQ(forest.getSectionPosFromPos(2, 2), -1);
    EXPECT_EQ(forest.getSectionPosFromPos(2, -1), -1);
    EXPECT_EQ(forest.getSectionPosFromPos(3, 0), -1);

    forest.addConnection(-1, 0, 4);
    forest.addConnection(0, -1, 4);
    EXPECT_EQ(forest.getNumberOfConnections(0), 0u);

    // The first matching number wins.
    forest.addConnection(2, 2, 9);
    EXPECT_EQ(forest.getConnection(2, 9), 1);
    EXPECT_EQ(forest.getConnection(2, 0), 0);
    EXPECT_EQ(forest.getConnection(2, 5), -1);
    EXPECT_EQ(forest.getConnection(-1, 0), -1);
    EXPECT_EQ(forest.getConnection(7, 0), -1);

    // The scan covers the 128 numbers a signed byte can name.
    NSPForest wide(NSPForest::Static);
    wide.addConnection(0, 127, 50);
    EXPECT_EQ(wide.getNumberOfConnections(0), 128u);
    EXPECT_EQ(wide.getConnection(0, 50), 127);
}

TEST(NSPForestSectionsTest, SectionIdFromIdFollowsOneConnection)
{
    NSPForest forest(NSPForest::Static);
    forest.addSection(100); // 0
    forest.addSection(200); // 1
    forest.addSection(300); // 2
    forest.addConnection(0, 0, 2);
    forest.addConnection(0, 1, 0xFFFFFFFFu); // leads to a section the forest lacks
    forest.addConnection(0, 2, 1);
    forest.addConnection(1, 0, 57); // damaged: a position the forest does not have
    EXPECT_EQ(forest.getSectionIdFromId(100, 0), 300);
    EXPECT_EQ(forest.getSectionIdFromId(100, 2), 200);
    EXPECT_EQ(forest.getSectionIdFromId(100, 1), -1);
    EXPECT_EQ(forest.getSectionPosFromPos(0, 1), -1);
    EXPECT_EQ(forest.getSectionIdFromId(100, 3), -1);
    EXPECT_EQ(forest.getSectionIdFromId(100, -1), -1);
    EXPECT_EQ(forest.getSectionIdFromId(999, 0), -1);
    EXPECT_EQ(forest.getSectionIdFromId(300, 0), -1); // position without connections
    EXPECT_EQ(forest.getSectionIdFromId(200, 0), -1);
}

TEST(NSPForestConnectorsTest, ConnectorListsGrowWithEmptyEntries)
{
    NSPForest forest(NSPForest::Dynamic);
    forest.setExitConnector(4, 2, 33, 0.5f);
    const NSPForest::ConnectorList expected{{0, 0.f}, {0, 0.f}, {33, 0.5f}};
    EXPECT_EQ(forest.getDestinationCentroidConnectorSectionMap()[4], expected);
    EXPECT_EQ(forest.getDestinationConnector(4, 33), 2);
    EXPECT_EQ(forest.getDestinationConnector(4, 0), 0);
    EXPECT_EQ(forest.getDestinationConnector(4, 34), -1);
    EXPECT_EQ(forest.getDestinationConnector(5, 33), -1);
    EXPECT_EQ(forest.getOriginConnector(4, 33), -1); // entrances are a separate list
    EXPECT_TRUE(forest.getOriginCentroidConnectorSectionMap().isEmpty());

    forest.setEntranceConnector(4, 0, 11, -1.f);
    forest.setEntranceConnector(4, 1, 11, -1.f);
    forest.setEntranceConnector(4, 0, 12, -1.f); // overwrite
    EXPECT_EQ(forest.getOriginConnector(4, 11), 1);
    EXPECT_EQ(forest.getOriginConnector(4, 12), 0);
}

TEST(NSPForestConnectorsTest, VehicleTypesAndIntervals)
{
    NSPForest forest(NSPForest::Dynamic);
    EXPECT_EQ(forest.getVehicleIndex(8), -1);
    EXPECT_EQ(forest.addVehicleType(8), 0);
    EXPECT_EQ(forest.addVehicleType(2), 1);
    EXPECT_EQ(forest.addVehicleType(8), 0);
    EXPECT_EQ(forest.getVehicleTypes(), (QVector<unsigned int>{8, 2}));
    EXPECT_EQ(forest.getVehicleIndex(2), 1);

    for (int i = 0; i < 10; ++i)
        forest.addIntervalName(QString("I%1").arg(i));
    forest.setWarmupIntervals(2);
    EXPECT_EQ(forest.getNumberIntervalStats(), 8);
    EXPECT_EQ(forest.getIntervalNames().first(), "I0");
    EXPECT_EQ(forest.getWarmupIntervals(), 2);
}

namespace
{
QStringList debugLines;

void collect(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtDebugMsg)
        debugLines << message;
}

QStringList printed(const NSPForest& forest, const NSPTree* tree, unsigned id)
{
    debugLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collect);
    forest.printPath(tree, id);
    qInstallMessageHandler(previous);
    return debugLines;
}
} // namespace

TEST(NSPForestPrintTest, PrintPathFollowsTheTreeAndStopsOnCycles)
{
    NSPForest forest(NSPForest::Static);
    for (int id : {10, 20, 30})
        forest.addSection(id);
    forest.addConnection(0, 0, 1);
    forest.addConnection(1, 0, 0);
    forest.addConnection(1, 1, 2);
    NSPTree tree(3);
    tree.setNext(0, 0);
    tree.setNext(1, 1);
    tree.setNext(2, -1);
    EXPECT_EQ(printed(forest, &tree, 10), (QStringList{"10", "20", "30"}));
    EXPECT_EQ(printed(forest, &tree, 30), QStringList{"30"});

    // A damaged tree that leads round 10 -> 20 -> 10 ends after as many steps as positions.
    tree.setNext(1, 0);
    const QStringList cycle = printed(forest, &tree, 10);
    EXPECT_LE(cycle.size(), 4);
    EXPECT_EQ(cycle.first(), "10");

    // A next byte beyond the connections ends the path.
    tree.setNext(0, 5);
    EXPECT_EQ(printed(forest, &tree, 10), QStringList{"10"});
}
