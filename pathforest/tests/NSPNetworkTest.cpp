#include "pathforest/NSPNetwork.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
struct StarRun
{
    int first;
    int count;
};

StarRun starOf(NSPNetwork& network, long id)
{
    const NSPNetArc* arc = network.GetSPNetArcs(static_cast<int>(network.InternIndexArc(id)));
    return arc ? StarRun{arc->firstTurning, arc->nbTurnings} : StarRun{-1, -1};
}

std::vector<std::pair<int, int>> starPairs(NSPNetwork& network, long id)
{
    std::vector<std::pair<int, int>> pairs;
    const StarRun run = starOf(network, id);
    for (int i = run.first; i < run.first + run.count; ++i) {
        const NSPNetTurning* t = network.GetSPNetTurning(i);
        pairs.emplace_back(t->fromArc, t->toArc);
    }
    return pairs;
}
} // namespace

TEST(NSPNetworkTest, EmptyNetworkAnswersNothing)
{
    NSPNetwork network;
    network.CompleteConstruction();
    EXPECT_EQ(network.GetSPNetNbSections(), 0);
    for (long id : {-1L, 0L, 1L, 42L})
        EXPECT_EQ(network.InternIndexArc(id), -1) << id;
    EXPECT_EQ(network.GetIdArc(0), -1);
    EXPECT_EQ(network.GetCostSection(0), 0.0);
    EXPECT_EQ(network.GetSPNetArcs(0), nullptr);
    EXPECT_EQ(network.GetSPNetTurning(0), nullptr);
}

TEST(NSPNetworkTest, ArcsAreIndexedInAscendingIdOrder)
{
    NSPNetwork network;
    network.AddSection(30, 3.5);
    network.AddSection(10, 1.5);
    network.AddSection(20, 2.5);
    network.AddSection(-1, 9.0);
    network.CompleteConstruction();

    ASSERT_EQ(network.GetSPNetNbSections(), 4);
    // -1 is reserved: never looked up even though an arc carries it.
    EXPECT_EQ(network.InternIndexArc(-1), -1);
    EXPECT_EQ(network.InternIndexArc(10), 1);
    EXPECT_EQ(network.InternIndexArc(20), 2);
    EXPECT_EQ(network.InternIndexArc(30), 3);
    EXPECT_EQ(network.InternIndexArc(25), -1);
    EXPECT_EQ(network.InternIndexArc(99), -1);
    const long ids[] = {-1, 10, 20, 30};
    const double costs[] = {9.0, 1.5, 2.5, 3.5};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(network.GetIdArc(i), ids[i]);
        EXPECT_EQ(network.GetCostSection(i), costs[i]);
        EXPECT_EQ(network.GetSPNetArcs(i)->id, ids[i]);
    }
    for (int bad : {-1, 4}) {
        EXPECT_EQ(network.GetIdArc(bad), -1);
        EXPECT_EQ(network.GetCostSection(bad), 0.0);
        EXPECT_EQ(network.GetSPNetArcs(bad), nullptr);
    }
}

TEST(NSPNetworkTest, BackwardStarsHoldTheTurningsEnteringEachArc)
{
    NSPNetwork network;
    network.AddSection(30, 1.0);
    network.AddSection(10, 1.0);
    network.AddSection(20, 1.0);
    network.AddSection(40, 1.0); // entered by nothing
    network.AddTurning(30, 20, 1.0);
    network.AddTurning(10, 20, 2.0);
    network.AddTurning(10, 20, 3.0);  // repeated pair: both stay
    network.AddTurning(20, 77, 4.0);  // to-section unknown: in no star
    network.AddTurning(55, 10, 5.0);  // from-section unknown: still in 10's star
    network.AddTurning(20, 30, 6.0);
    network.CompleteConstruction();

    // The turning into an unknown section sorts first.
    const NSPNetTurning* first = network.GetSPNetTurning(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->toArc, -1);
    EXPECT_EQ(first->fromArc, 1);
    EXPECT_EQ(first->cost, 4.0);
    EXPECT_EQ(network.GetSPNetTurning(6), nullptr);
    EXPECT_EQ(network.GetSPNetTurning(-1), nullptr);

    // Indices: 10 -> 0, 20 -> 1, 30 -> 2, 40 -> 3.
    using Pairs = std::vector<std::pair<int, int>>;
    EXPECT_EQ(starPairs(network, 10), (Pairs{{-1, 0}}));
    EXPECT_EQ(starPairs(network, 20), (Pairs{{0, 1}, {0, 1}, {2, 1}}));
    EXPECT_EQ(starPairs(network, 30), (Pairs{{1, 2}}));
    const StarRun none = starOf(network, 40);
    EXPECT_EQ(none.first, 0);
    EXPECT_EQ(none.count, 0);

    // Sorted by (to, from) over the whole array.
    for (int i = 1; i < 6; ++i) {
        const NSPNetTurning* a = network.GetSPNetTurning(i - 1);
        const NSPNetTurning* b = network.GetSPNetTurning(i);
        EXPECT_TRUE(a->toArc < b->toArc || (a->toArc == b->toArc && a->fromArc <= b->fromArc)) << i;
    }
}

TEST(NSPNetworkTest, RepeatedSectionIdGivesTwoArcs)
{
    NSPNetwork network;
    network.AddSection(5, 1.0);
    network.AddSection(5, 2.0);
    network.AddSection(7, 1.0);
    network.CompleteConstruction();
    EXPECT_EQ(network.GetSPNetNbSections(), 3);
    const long index = network.InternIndexArc(5);
    EXPECT_TRUE(index == 0 || index == 1);
    EXPECT_EQ(network.InternIndexArc(7), 2);
}

TEST(NSPNetworkTest, CopyOwnsItsArrays)
{
    NSPNetwork network;
    network.AddSection(1, 1.0);
    network.AddSection(2, 1.0);
    network.AddTurning(1, 2, 1.0);
    network.CompleteConstruction();

    NSPNetwork copy(network);
    copy.GetSPNetArcs(0)->cost = 8.0;
    copy.GetSPNetTurning(0)->cost = 9.0;
    EXPECT_EQ(network.GetCostSection(0), 1.0);
    EXPECT_EQ(network.GetSPNetTurning(0)->cost, 1.0);

    NSPNetwork assigned;
    assigned = copy;
    EXPECT_EQ(assigned.GetSPNetNbSections(), 2);
    EXPECT_EQ(assigned.GetCostSection(0), 8.0);
    EXPECT_EQ(assigned.GetSPNetTurning(0)->fromArc, 0);
    EXPECT_EQ(assigned.GetSPNetArcs(1)->nbTurnings, 1);
}
