#include "pathforest/NSPHeap.h"
#include "pathforest/NSPMTree.h"
#include "pathforest/NSPManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

namespace {
struct Label
{
    long id;
    double cost;
    long predecessorId; // -2 root, -1 unreached
};

// The label of a section, with the predecessor turned back into a section id.
Label labelOf(NSPManager& manager, NSPMTree& tree, long id)
{
    const NSPMTreeItem* item = tree.GetSPTreeItem(static_cast<int>(manager.InternIndexArc(id)));
    if (!item)
        return {id, -99.0, -99};
    const long pred = item->predecessor >= 0 ? manager.GetIdArc(item->predecessor) : item->predecessor;
    return {item->id, item->cost, pred};
}

void expectLabel(NSPManager& manager, NSPMTree& tree, long id, double cost, long predecessorId)
{
    const Label label = labelOf(manager, tree, id);
    EXPECT_EQ(label.id, id);
    EXPECT_DOUBLE_EQ(label.cost, cost) << "section " << id;
    EXPECT_EQ(label.predecessorId, predecessorId) << "section " << id;
}

// A -> B -> C, with an extra section D entered by nothing and leaving into A.
void buildChain(NSPManager& manager, double dIntoA)
{
    manager.AddSection(1, 1.0); // A
    manager.AddSection(2, 1.0); // B
    manager.AddSection(3, 5.0); // C
    manager.AddSection(4, 1.0); // D
    manager.AddArc(1, 2, 2.0);
    manager.AddArc(2, 3, 3.0);
    manager.AddArc(4, 1, dIntoA);
    manager.CompleteConstruction();
}
} // namespace

TEST(NSPHeapTest, TopGivesEntriesInCostOrderAndGrows)
{
    NSPHeap heap;
    heap.Init(2); // forced to grow several times
    std::mt19937 random(7);
    std::uniform_real_distribution<double> cost(-5.0, 100.0);
    std::vector<double> added;
    for (int i = 0; i < 200; ++i) {
        const double c = cost(random);
        heap.Add(i, c, i + 1000);
        added.push_back(c < 0 ? 0.0 : c);
    }
    std::sort(added.begin(), added.end());
    for (double expected : added) {
        ASSERT_FALSE(heap.Empty());
        long arc, pred;
        double c;
        heap.Top(&arc, &c, &pred);
        EXPECT_EQ(c, expected);
        EXPECT_EQ(pred, arc + 1000);
    }
    EXPECT_TRUE(heap.Empty());

    // Equal costs come out in the order added here; empty Top answers "no arc".
    heap.Add(5, 1.0, 0);
    heap.Add(6, 1.0, 0);
    long arc, pred;
    double c;
    heap.Top(&arc, &c, &pred);
    EXPECT_EQ(arc, 5);
    EXPECT_EQ(heap.Flush(), 0);
    EXPECT_TRUE(heap.Empty());
    heap.Top(&arc, &c, &pred);
    EXPECT_EQ(arc, -1);

    // A heap never initialised, or cleaned up, still takes entries.
    NSPHeap bare;
    bare.Add(3, 2.0, -2);
    bare.Cleanup();
    bare.Add(4, 1.0, -2);
    bare.Top(&arc, &c, &pred);
    EXPECT_EQ(arc, 4);
    EXPECT_TRUE(bare.Empty());
}

// The textbook form of the heap: the entry taken from the last slot sinks while its cost is
// strictly above the smaller child's, taking the left child of equals.
class ClassicHeap
{
public:
    void add(int arc, double cost)
    {
        cost = cost < 0 ? 0 : cost;
        entries.push_back({});
        size_t i = entries.size() - 1;
        while (cost < entries[i / 2].cost) {
            entries[i] = entries[i / 2];
            i /= 2;
        }
        entries[i] = {arc, 0, cost};
    }
    int top()
    {
        const int arc = entries[1].arc;
        const NSPHeapData last = entries.back();
        entries.pop_back();
        const size_t count = entries.size() - 1;
        if (count == 0)
            return arc;
        size_t i = 1;
        for (;;) {
            const size_t c = 2 * i;
            if (c > count)
                break;
            size_t next;
            if (last.cost <= entries[c].cost) {
                if (c == count || last.cost <= entries[c + 1].cost)
                    break;
                next = c + 1;
            } else {
                next = c < count && entries[c].cost > entries[c + 1].cost ? c + 1 : c;
            }
            entries[i] = entries[next];
            i = next;
        }
        entries[i] = last;
        return arc;
    }
    bool empty() const { return entries.size() == 1; }

private:
    std::vector<NSPHeapData> entries{NSPHeapData{-1, -1, 0.0}};
};

TEST(NSPHeapTest, EqualCostsLeaveInTheTextbookOrder)
{
    // Small integer costs make many ties; the order in which equal entries leave decides
    // which of several equal paths a search keeps.
    std::mt19937 random(11);
    std::uniform_int_distribution<int> cost(0, 6);
    std::uniform_int_distribution<int> action(0, 2);
    NSPHeap heap;
    heap.Init(4);
    ClassicHeap classic;
    int next = 0;
    for (int step = 0; step < 5000; ++step) {
        if (classic.empty() || action(random) > 0) {
            const double c = cost(random);
            heap.Add(next, c, 0);
            classic.add(next, c);
            ++next;
        } else {
            long arc, pred;
            double c;
            heap.Top(&arc, &c, &pred);
            ASSERT_EQ(arc, classic.top()) << "step " << step;
        }
    }
}

TEST(NSPMTreeTest, InitAndItemBounds)
{
    NSPMTree tree;
    EXPECT_EQ(tree.GetSPTreeItem(0), nullptr);
    tree.Init(3);
    ASSERT_NE(tree.GetSPTreeItem(2), nullptr);
    EXPECT_EQ(tree.GetSPTreeItem(3), nullptr);
    EXPECT_EQ(tree.GetSPTreeItem(-1), nullptr);
    EXPECT_EQ(tree.GetSPTreeItem(0)->id, 0);
    EXPECT_EQ(tree.GetSPTreeItem(0)->predecessor, 0);
    tree.SetAll(1, 44, 2.5, -2);
    tree.Set(2, 1.5, 1);
    tree.Set(3, 9.0, 9); // out of range: ignored
    EXPECT_EQ(tree.GetSPTreeItem(1)->id, 44);
    EXPECT_EQ(tree.GetSPTreeItem(1)->cost, 2.5);
    EXPECT_EQ(tree.GetSPTreeItem(2)->predecessor, 1);
    tree.Init(2); // fresh default items
    EXPECT_EQ(tree.GetSPTreeItem(1)->id, 0);
    tree.Init(0);
    EXPECT_EQ(tree.GetSPTreeItem(0), nullptr);
}

TEST(NSPManagerTest, ChainIsLabelledTowardTheRoot)
{
    NSPManager manager;
    buildChain(manager, 1.0);
    int root = 3;
    NSPMTree tree;
    manager.Calculate(1, &root, &tree);
    expectLabel(manager, tree, 3, 5.0, -2);
    expectLabel(manager, tree, 2, 8.0, 3);
    expectLabel(manager, tree, 1, 10.0, 2);
    expectLabel(manager, tree, 4, 11.0, 1);
}

TEST(NSPManagerTest, RootEnteredByNothingIsAloneLabelled)
{
    NSPManager manager;
    buildChain(manager, 1.0);
    int root = 4;
    NSPMTree tree;
    manager.Calculate(1, &root, &tree);
    expectLabel(manager, tree, 4, 1.0, -2);
    // Unreached: cost 0.0, so only the predecessor tells.
    for (long id : {1L, 2L, 3L})
        expectLabel(manager, tree, id, 0.0, -1);
    EXPECT_EQ(tree.GetSPTreeItem(-1), nullptr);
    EXPECT_EQ(tree.GetSPTreeItem(4), nullptr);
}

TEST(NSPManagerTest, TurnCostsDecideWhichTurnsAreUsable)
{
    struct Case
    {
        double cost;
        bool used;
    };
    const Case cases[] = {{0.0, true}, {2.5, true}, {-1.0, false}, {-0.0, true},
                          {std::numeric_limits<double>::quiet_NaN(), false}};
    for (const Case& c : cases) {
        NSPManager manager;
        buildChain(manager, c.cost);
        int root = 3;
        NSPMTree tree;
        manager.Calculate(1, &root, &tree);
        if (c.used)
            expectLabel(manager, tree, 4, 10.0 + c.cost, 1);
        else
            expectLabel(manager, tree, 4, 0.0, -1);
        int target = 4;
        EXPECT_EQ(manager.IsConnected(1, &root, target), c.used) << c.cost;
    }
}

TEST(NSPManagerTest, NegativeRootCostIsLabelledZero)
{
    NSPManager manager;
    manager.AddSection(1, -4.0);
    manager.AddSection(2, 1.0);
    manager.AddArc(2, 1, 3.0);
    manager.CompleteConstruction();
    int root = 1;
    NSPMTree tree;
    manager.Calculate(1, &root, &tree);
    expectLabel(manager, tree, 1, 0.0, -2);
    expectLabel(manager, tree, 2, 3.0, 1);
}

TEST(NSPManagerTest, SeveralRootsAndUnknownRoots)
{
    // 1 -> 2 -> 3; 2 is a root of own cost 10, but going on to root 3 (cost 1) is cheaper.
    NSPManager manager;
    manager.AddSection(1, 1.0);
    manager.AddSection(2, 10.0);
    manager.AddSection(3, 1.0);
    manager.AddArc(1, 2, 2.0);
    manager.AddArc(2, 3, 2.0);
    manager.CompleteConstruction();

    // Unknown roots (99, and -1) are skipped wherever they stand; they do not end the search.
    const std::vector<std::vector<int>> rootSets = {{2, 3}, {3, 2}, {99, 2, 3}, {2, -1, 3}};
    for (std::vector<int> roots : rootSets) {
        NSPMTree tree;
        manager.Calculate(static_cast<int>(roots.size()), roots.data(), &tree);
        expectLabel(manager, tree, 3, 1.0, -2);
        expectLabel(manager, tree, 2, 3.0, 3);
        expectLabel(manager, tree, 1, 5.0, 2);
    }

    // Only unknown roots: nothing is reached.
    int unknown = 99;
    NSPMTree tree;
    manager.Calculate(1, &unknown, &tree);
    for (long id : {1L, 2L, 3L})
        expectLabel(manager, tree, id, 0.0, -1);
    EXPECT_FALSE(manager.IsConnected(1, &unknown, 1));
}

TEST(NSPManagerTest, EqualCostPathsFollowTheTieBreaks)
{
    // A enters P and Q at equal cost, both enter root D. Relaxation runs in ascending
    // from-section id, so A keeps the path through the lower of the two ids.
    struct Case
    {
        int p;
        int q;
    };
    for (const Case& c : {Case{20, 30}, Case{30, 20}}) {
        NSPManager manager;
        manager.AddSection(1, 1.0);  // A
        manager.AddSection(c.p, 1.0);
        manager.AddSection(c.q, 1.0);
        manager.AddSection(40, 1.0); // D
        manager.AddArc(1, c.p, 1.0);
        manager.AddArc(1, c.q, 1.0);
        manager.AddArc(c.p, 40, 1.0);
        manager.AddArc(c.q, 40, 1.0);
        manager.CompleteConstruction();
        int root = 40;
        NSPMTree first;
        NSPMTree second;
        manager.Calculate(1, &root, &first);
        manager.Calculate(1, &root, &second);
        expectLabel(manager, first, 1, 3.0, 20);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(first.GetSPTreeItem(i)->cost, second.GetSPTreeItem(i)->cost);
            EXPECT_EQ(first.GetSPTreeItem(i)->predecessor, second.GetSPTreeItem(i)->predecessor);
        }
    }
}

TEST(NSPManagerTest, IsConnectedTestsSettledSections)
{
    NSPManager manager;
    buildChain(manager, -1.0);
    int roots[] = {3, 2};
    EXPECT_TRUE(manager.IsConnected(2, roots, 2)); // a root itself
    EXPECT_TRUE(manager.IsConnected(1, roots, 1));
    EXPECT_FALSE(manager.IsConnected(1, roots, 4)); // only through a forbidden turn
    EXPECT_FALSE(manager.IsConnected(1, roots, 77));
    EXPECT_FALSE(manager.IsConnected(0, nullptr, 3));
}

TEST(NSPManagerTest, IncompleteOrEmptyManagerLeavesTheTree)
{
    NSPMTree tree;
    tree.Init(1);
    tree.SetAll(0, 5, 1.0, 7);
    int root = 1;

    NSPManager empty;
    empty.CompleteConstruction();
    empty.Calculate(1, &root, &tree);
    EXPECT_FALSE(empty.IsConnected(1, &root, 1));

    NSPManager incomplete;
    incomplete.AddSection(1, 1.0);
    incomplete.Calculate(1, &root, &tree);
    EXPECT_FALSE(incomplete.IsConnected(1, &root, 1));
    incomplete.Calculate(1, &root, nullptr);

    ASSERT_NE(tree.GetSPTreeItem(0), nullptr);
    EXPECT_EQ(tree.GetSPTreeItem(0)->id, 5);
    EXPECT_EQ(tree.GetSPTreeItem(0)->predecessor, 7);
}

TEST(NSPManagerTest, RandomNetworksMatchAPlainRelaxation)
{
    std::mt19937 random(2024);
    for (int round = 0; round < 20; ++round) {
        const int n = 40;
        std::uniform_int_distribution<int> pick(0, n - 1);
        std::uniform_real_distribution<double> cost(0.0, 10.0);
        struct Edge
        {
            int from, to;
            double cost;
        };
        std::vector<double> own(n);
        std::vector<Edge> edges;
        NSPManager manager;
        for (int i = 0; i < n; ++i) {
            own[i] = cost(random);
            manager.AddSection(1000 - 7 * i, own[i]);
        }
        for (int k = 0; k < 150; ++k) {
            Edge e{pick(random), pick(random), cost(random)};
            if (k % 9 == 0)
                e.cost = -1.0;
            edges.push_back(e);
            manager.AddArc(1000 - 7 * e.from, 1000 - 7 * e.to, e.cost);
        }
        manager.CompleteConstruction();
        int roots[] = {1000 - 7 * pick(random), 1000 - 7 * pick(random)};

        // Bellman-Ford over the same turnings, against the direction of travel.
        const double inf = std::numeric_limits<double>::infinity();
        std::vector<double> best(n, inf);
        for (int r : roots)
            best[(1000 - r) / 7] = std::min(best[(1000 - r) / 7], own[(1000 - r) / 7]);
        for (int pass = 0; pass < n; ++pass)
            for (const Edge& e : edges)
                if (e.cost >= 0 && best[e.to] + e.cost < best[e.from])
                    best[e.from] = best[e.to] + e.cost;

        NSPMTree tree;
        manager.Calculate(2, roots, &tree);
        for (int i = 0; i < n; ++i) {
            const int id = 1000 - 7 * i;
            const NSPMTreeItem* item = tree.GetSPTreeItem(static_cast<int>(manager.InternIndexArc(id)));
            ASSERT_NE(item, nullptr);
            if (best[i] == inf) {
                EXPECT_EQ(item->predecessor, -1) << id;
                EXPECT_FALSE(manager.IsConnected(2, roots, id));
                continue;
            }
            EXPECT_NEAR(item->cost, best[i], 1e-9) << id;
            EXPECT_TRUE(manager.IsConnected(2, roots, id));
            // The predecessor's cost plus a usable turning gives this cost.
            if (item->predecessor >= 0) {
                const int to = (1000 - static_cast<int>(manager.GetIdArc(item->predecessor))) / 7;
                bool explained = false;
                for (const Edge& e : edges)
                    explained |= e.from == i && e.to == to && e.cost >= 0 &&
                                 std::abs(best[to] + e.cost - best[i]) < 1e-9;
                EXPECT_TRUE(explained) << id;
            } else {
                EXPECT_EQ(item->predecessor, -2);
            }
        }
    }
}
