#include "pathforest/NSPForest.h"
#include "pathforest/NSPHistoricalRoute.h"
#include "pathforest/NSPRoute.h"
#include "pathforest/NSPTree.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {
// Sections 10, 20, 30, 40 at positions 0 to 3. From 10, connection 0 leads to 20 and
// connection 1 to 30; 20 and 30 both lead on to 40, where paths end. Origin 1 enters at 10,
// origin 2 at 20 (connector 0) and 30 (connector 1); origin 3 has no entrance.
class NSPForestPathStatsTest : public ::testing::Test
{
protected:
    enum : unsigned { destination = 9 };

    void SetUp() override
    {
        for (int id : {10, 20, 30, 40})
            forest.addSection(id);
        forest.addConnection(0, 0, 1);
        forest.addConnection(0, 1, 2);
        forest.addConnection(1, 0, 3);
        forest.addConnection(2, 0, 3);
        forest.setEntranceConnector(1, 0, 10, -1.f);
        forest.setEntranceConnector(2, 0, 20, -1.f);
        forest.setEntranceConnector(2, 1, 30, -1.f);
        forest.setExitConnector(destination, 0, 40, -1.f);
        setIntervals(2, 0);
    }

    void setIntervals(int names, int warmup)
    {
        while (forest.getIntervalNames().size() < names)
            forest.addIntervalName(QString("interval %1").arg(forest.getIntervalNames().size()));
        forest.setWarmupIntervals(warmup);
    }

    // A tree whose path from 10 goes through 20 (via 0) or 30 (via 1).
    static NSPTree* tree(signed char via)
    {
        auto* t = new NSPTree(4);
        t->setNext(0, via);
        t->setNext(1, 0);
        t->setNext(2, 0);
        t->setNext(3, -1);
        return t;
    }

    // Statistics of origin 1 on its one connector: per interval, exited time sum and assigned.
    static void addStats(NSPPath* path, unsigned origin, std::initializer_list<std::pair<float, unsigned>> perInterval,
                         unsigned connectors = 1, unsigned connector = 0)
    {
        if (!path->getStats().contains(origin))
            path->addOriginStats(origin, connectors, static_cast<unsigned>(perInterval.size()));
        unsigned k = 0;
        for (const auto& value : perInterval)
            path->addOriginStatsVeh(origin, connector, k++, value.second, 0, 0.f, 0.f, 0, value.first, 0.f);
    }

    NSPForest forest{NSPForest::Dynamic};
};
} // namespace

TEST_F(NSPForestPathStatsTest, RoutesFollowTheTreeUntilItsPathEnds)
{
    std::unique_ptr<NSPTree> viaTwenty(tree(0));
    std::unique_ptr<NSPTree> viaThirty(tree(1));

    const NSPRoute a(1, 10, destination, &forest, viaTwenty.get());
    EXPECT_EQ(a.sections, (QList<quint32>{10, 20, 40}));
    EXPECT_EQ(a.origin, 1u);
    EXPECT_EQ(a.destination, unsigned(destination));
    EXPECT_EQ(NSPRoute(1, 10, destination, &forest, viaThirty.get()).sections, (QList<quint32>{10, 30, 40}));
    // The path ends at once, or the section is not in the forest: the route is that section.
    EXPECT_EQ(NSPRoute(1, 40, destination, &forest, viaTwenty.get()).sections, (QList<quint32>{40}));
    EXPECT_EQ(NSPRoute(1, 77, destination, &forest, viaTwenty.get()).sections, (QList<quint32>{77}));
    // A connection number beyond the section's list leads nowhere.
    viaTwenty->setNext(1, 5);
    EXPECT_EQ(NSPRoute(1, 10, destination, &forest, viaTwenty.get()).sections, (QList<quint32>{10, 20}));

    // Equality: same sections, origin and destination; copies are equal.
    const NSPRoute copy(a);
    EXPECT_TRUE(copy == a);
    NSPRoute assigned(2, 40, 1, &forest, viaThirty.get());
    EXPECT_FALSE(assigned == a);
    assigned = a;
    EXPECT_TRUE(assigned == a);
    EXPECT_FALSE(NSPRoute(2, 10, destination, &forest, viaThirty.get()) == NSPRoute(1, 10, destination, &forest, viaThirty.get()));
    EXPECT_FALSE(NSPRoute(1, 10, 8, &forest, viaThirty.get()) == NSPRoute(1, 10, destination, &forest, viaThirty.get()));
    EXPECT_FALSE(NSPRoute(1, 10, destination, &forest, viaThirty.get()) == a);
}

TEST_F(NSPForestPathStatsTest, RouteOverACircleOfADamagedTreeIsBounded)
{
    // 40 leads back to 10: following the tree never ends.
    forest.addConnection(3, 0, 0);
    std::unique_ptr<NSPTree> circle(tree(0));
    circle->setNext(3, 0);
    const NSPRoute route(1, 10, destination, &forest, circle.get());
    ASSERT_LE(route.sections.size(), 5);
    EXPECT_EQ(route.sections.mid(0, 4), (QList<quint32>{10, 20, 40, 10}));

    // A gap over the circling tree ends too.
    NSPTree* stats = tree(0);
    stats->setNext(3, 0);
    addStats(stats, 1, {{10.f, 1}});
    forest.addPathStatsTree(destination, stats, 0, 0);
    forest.calculateRGap();
    EXPECT_FLOAT_EQ(forest.getRGap(0), 0.f);
}

TEST_F(NSPForestPathStatsTest, PathsAreFiledByDestinationConnectorAndVehicle)
{
    auto* path = new NSPTree(4);
    forest.addPathStatsTree(5, path, 2, 1);
    forest.addPathStatsTree(5, nullptr, 0, 0); // never held
    const auto& table = forest.getPathStats();
    ASSERT_TRUE(table.contains(5));
    const auto& connectors = table[5];
    ASSERT_EQ(connectors.size(), 3);
    EXPECT_TRUE(connectors[0].isEmpty());
    EXPECT_TRUE(connectors[1].isEmpty());
    ASSERT_EQ(connectors[2].size(), 2);
    EXPECT_TRUE(connectors[2][0].isEmpty());
    ASSERT_EQ(connectors[2][1].size(), 1);
    EXPECT_EQ(connectors[2][1][0], path);

    auto* second = new NSPHistoricalRoute;
    forest.addPathStatsTree(5, second, 0, 0);
    ASSERT_EQ(forest.getPathStats()[5].size(), 3);
    EXPECT_EQ(forest.getPathStats()[5][0][0].value(0), second);
}

TEST_F(NSPForestPathStatsTest, GapBeforeAndWithoutStatistics)
{
    EXPECT_EQ(forest.getRGap(0), -1.f);
    setIntervals(3, 1);
    forest.calculateRGap();
    EXPECT_TRUE(std::isnan(forest.getRGap(0)));
    EXPECT_TRUE(std::isnan(forest.getRGap(1)));
    EXPECT_EQ(forest.getRGap(2), -1.f);

    // More warm-up than intervals: no gap at all.
    setIntervals(3, 5);
    forest.calculateRGap();
    EXPECT_EQ(forest.getRGap(0), -1.f);
}

TEST_F(NSPForestPathStatsTest, GapOfTwoRoutesOfOnePair)
{
    NSPTree* cheap = tree(0);
    NSPTree* dear = tree(1);
    addStats(cheap, 1, {{10.f, 3}, {8.f, 2}});
    addStats(dear, 1, {{14.f, 1}, {8.f, 5}});
    forest.addPathStatsTree(destination, cheap, 0, 0);
    forest.addPathStatsTree(destination, dear, 0, 0);
    forest.calculateRGap();

    // Interval 0: denominator 4 x 10 = 40, numerator (14 - 10) x 1 = 4.
    EXPECT_FLOAT_EQ(forest.getRGap(0), 0.1f);
    // Interval 1: equal costs, the first is the cheapest and neither adds to the numerator.
    EXPECT_FLOAT_EQ(forest.getRGap(1), 0.f);
    EXPECT_EQ(forest.getRGap(2), -1.f);

    // Recomputed from scratch: the same figures again.
    forest.calculateRGap();
    EXPECT_FLOAT_EQ(forest.getRGap(0), 0.1f);
}

TEST_F(NSPForestPathStatsTest, TreesOnTheSameRouteShareItsRecords)
{
    // Two trees through 20 (costs 5 + 7 = 12, 4 vehicles) against one through 30 (20, 1).
    // Kept apart, the cheapest would be 5 and the gap another.
    NSPTree* first = tree(0);
    NSPTree* second = tree(0);
    NSPTree* other = tree(1);
    addStats(first, 1, {{5.f, 1}});
    addStats(second, 1, {{7.f, 3}});
    addStats(other, 1, {{20.f, 1}});
    forest.addPathStatsTree(destination, first, 0, 0);
    forest.addPathStatsTree(destination, other, 0, 1);
    forest.addPathStatsTree(destination, second, 0, 1);
    forest.calculateRGap();
    // Denominator 5 x 12 = 60, numerator (20 - 12) x 1 = 8.
    EXPECT_FLOAT_EQ(forest.getRGap(0), 8.f / 60.f);
}

TEST_F(NSPForestPathStatsTest, OnlyTreesWithEntrancesCount)
{
    NSPTree* cheap = tree(0);
    addStats(cheap, 1, {{10.f, 3}});
    forest.addPathStatsTree(destination, cheap, 0, 0);

    // A historical route and an origin without entrances add nothing.
    auto* historical = new NSPHistoricalRoute;
    addStats(historical, 1, {{1.f, 50}});
    forest.addPathStatsTree(destination, historical, 0, 0);
    NSPTree* homeless = tree(1);
    addStats(homeless, 3, {{1.f, 50}});
    forest.addPathStatsTree(destination, homeless, 0, 0);
    // A plain path is no tree either.
    auto* plain = new NSPPath;
    addStats(plain, 1, {{1.f, 50}});
    forest.addPathStatsTree(destination, plain, 0, 0);

    forest.calculateRGap();
    EXPECT_FLOAT_EQ(forest.getRGap(0), 0.f);
    EXPECT_TRUE(std::isnan(forest.getRGap(1))); // no records in interval 1: 0 / 0
}

TEST_F(NSPForestPathStatsTest, GapSumsOverOriginsConnectorsAndDestinations)
{
    // Origin 2 enters at 20 (connector 0) and 30 (connector 1): routes 20-40 and 30-40.
    NSPTree* both = tree(0);
    both->addOriginStats(2, 2, 1);
    both->addOriginStatsVeh(2, 0, 0, 2, 0, 0.f, 0.f, 0, 6.f, 0.f);
    both->addOriginStatsVeh(2, 1, 0, 1, 0, 0.f, 0.f, 0, 9.f, 0.f);
    forest.addPathStatsTree(destination, both, 0, 0);
    // Origin 1 toward destination 9: 10 (3 vehicles) against 14 (1 vehicle).
    NSPTree* cheap = tree(0);
    NSPTree* dear = tree(1);
    addStats(cheap, 1, {{10.f, 3}});
    addStats(dear, 1, {{14.f, 1}});
    forest.addPathStatsTree(destination, cheap, 0, 0);
    forest.addPathStatsTree(destination, dear, 0, 0);
    // Another destination: origin 1, a single route, whose cost 2 for 5 vehicles is its own minimum.
    NSPTree* elsewhere = tree(0);
    addStats(elsewhere, 1, {{2.f, 5}});
    forest.addPathStatsTree(4, elsewhere, 0, 0);

    forest.calculateRGap();
    // Numerator: origin 2 (9 - 6) x 1 + origin 1 (14 - 10) x 1 = 7.
    // Denominator: 3 x 6 + 4 x 10 + 5 x 2 = 68.
    EXPECT_FLOAT_EQ(forest.getRGap(0), 7.f / 68.f);
}

TEST_F(NSPForestPathStatsTest, CloneKeepsPathsButNoGap)
{
    NSPTree* cheap = tree(0);
    NSPTree* dear = tree(1);
    addStats(cheap, 1, {{10.f, 3}});
    addStats(dear, 1, {{14.f, 1}});
    forest.addPathStatsTree(destination, cheap, 0, 0);
    forest.addPathStatsTree(destination, dear, 0, 0);
    forest.calculateRGap();

    std::unique_ptr<NSPForest> copy(forest.clone());
    EXPECT_EQ(copy->getRGap(0), -1.f);
    copy->calculateRGap();
    EXPECT_FLOAT_EQ(copy->getRGap(0), 0.1f);
}
