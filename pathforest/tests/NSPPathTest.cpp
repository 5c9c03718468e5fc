#include "pathforest/NSPHistoricalRoute.h"
#include "pathforest/NSPPath.h"
#include "pathforest/NSPTree.h"
#include "pathforest/NSPTreeData.h"
#include "pathforest/NSPTreeStats.h"
#include "pathforest/NSPTreeUse.h"

#include <QtCore/QByteArray>
#include <QtCore/QDataStream>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
QVector<signed char> heapOf(std::initializer_list<int> values)
{
    QVector<signed char> heap;
    for (int v : values)
        heap.append(static_cast<signed char>(v));
    return heap;
}

// A stream over bytes in the current layout.
QDataStream& current(QDataStream& stream)
{
    stream.setVersion(1002);
    return stream;
}

NSPTreeStats statsOf(unsigned assigned, unsigned entered, float enteredSum, float enteredSquares,
                     unsigned exited, float exitedSum, float exitedSquares)
{
    NSPTreeStats s;
    s.vehiclesAssigned = assigned;
    s.vehiclesEntered = entered;
    s.enteredTimeSum = enteredSum;
    s.enteredTimeSquareSum = enteredSquares;
    s.vehiclesExited = exited;
    s.exitedTimeSum = exitedSum;
    s.exitedTimeSquareSum = exitedSquares;
    return s;
}

void expectSameStats(const NSPTreeStats& a, const NSPTreeStats& b)
{
    EXPECT_EQ(a.vehiclesAssigned, b.vehiclesAssigned);
    EXPECT_EQ(a.vehiclesEntered, b.vehiclesEntered);
    EXPECT_EQ(a.enteredTimeSum, b.enteredTimeSum);
    EXPECT_EQ(a.enteredTimeSquareSum, b.enteredTimeSquareSum);
    EXPECT_EQ(a.vehiclesExited, b.vehiclesExited);
    EXPECT_EQ(a.exitedTimeSum, b.exitedTimeSum);
    EXPECT_EQ(a.exitedTimeSquareSum, b.exitedTimeSquareSum);
}
} // namespace

TEST(NSPTreeTest, NextEntriesStayInsideTheTree)
{
    NSPTree tree(4);
    EXPECT_EQ(tree.getHeap(), heapOf({0, 0, 0, 0}));
    EXPECT_TRUE(tree.isSimulated());
    EXPECT_EQ(tree.getId(), 0u);
    EXPECT_EQ(tree.getNext(9), 0);
    tree.setNext(9, 2);
    EXPECT_EQ(tree.getHeap(), heapOf({0, 0, 0, 0}));
    tree.setNext(1, -1);
    EXPECT_EQ(tree.getNext(1), -1);

    tree.setNumSections(2);
    EXPECT_EQ(tree.getHeap(), heapOf({0, -1}));
    tree.setNumSections(6);
    EXPECT_EQ(tree.getHeap(), heapOf({0, -1, 0, 0, 0, 0}));

    EXPECT_TRUE(NSPTree().getHeap().isEmpty());
}

TEST(NSPTreeTest, CloneIsAnIndependentCopy)
{
    NSPTree tree(2);
    tree.setId(7);
    tree.setNext(0, 1);
    tree.setNext(1, -1);
    tree.setAsHistorical();
    tree.addOriginStats(3, 1, 2);
    tree.addOriginStatsVeh(3, 0, 1, 5, 6, 1.5f, 2.5f, 4, 3.5f, 4.5f);

    std::unique_ptr<NSPPath> copy(tree.clone());
    auto* treeCopy = dynamic_cast<NSPTree*>(copy.get());
    ASSERT_NE(treeCopy, nullptr);
    EXPECT_EQ(treeCopy->getId(), 7u);
    EXPECT_EQ(treeCopy->getHeap(), heapOf({1, -1}));
    EXPECT_FALSE(treeCopy->isSimulated());
    ASSERT_EQ(treeCopy->getStats().size(), 1);
    expectSameStats(treeCopy->getStats()[3][0][1], tree.getStats()[3][0][1]);

    treeCopy->setNext(0, 3);
    treeCopy->setAsSimulated();
    treeCopy->addOriginStatsVeh(3, 0, 1, 9, 9, 9, 9, 9, 9, 9);
    EXPECT_EQ(tree.getHeap(), heapOf({1, -1}));
    EXPECT_FALSE(tree.isSimulated());
    EXPECT_EQ(tree.getStats()[3][0][1].vehiclesAssigned, 5u);

    NSPTree assigned;
    assigned = tree;
    EXPECT_EQ(assigned.getId(), 7u);
    EXPECT_EQ(assigned.getHeap(), tree.getHeap());
    EXPECT_FALSE(assigned.isSimulated());
}

TEST(NSPTreeTest, CloneKeepsTheKindOfPath)
{
    NSPHistoricalRoute route;
    route.setId(4);
    route.setODRoute(42);
    std::unique_ptr<NSPPath> copy(route.clone());
    auto* routeCopy = dynamic_cast<NSPHistoricalRoute*>(copy.get());
    ASSERT_NE(routeCopy, nullptr);
    EXPECT_EQ(routeCopy->getODRoute(), 42u);
    EXPECT_EQ(routeCopy->getId(), 4u);

    NSPPath plain;
    plain.setId(8);
    std::unique_ptr<NSPPath> plainCopy(plain.clone());
    EXPECT_EQ(dynamic_cast<NSPTree*>(plainCopy.get()), nullptr);
    EXPECT_EQ(dynamic_cast<NSPHistoricalRoute*>(plainCopy.get()), nullptr);
    EXPECT_EQ(plainCopy->getId(), 8u);
}

TEST(NSPPathTest, OriginStatisticsAreWrittenOnlyWhereMade)
{
    NSPPath path;
    path.addOriginStats(12, 2, 3);
    ASSERT_EQ(path.getStats().size(), 1);
    const auto& lists = path.getStats()[12];
    ASSERT_EQ(lists.size(), 2);
    for (const auto& intervals : lists) {
        ASSERT_EQ(intervals.size(), 3);
        for (const NSPTreeStats& s : intervals)
            expectSameStats(s, NSPTreeStats());
    }

    path.addOriginStatsVeh(12, 1, 2, 7, 8, 10.f, 100.f, 6, 12.f, 144.f);
    expectSameStats(path.getStats()[12][1][2], statsOf(7, 8, 10.f, 100.f, 6, 12.f, 144.f));
    expectSameStats(path.getStats()[12][1][1], NSPTreeStats());

    const NSPPath::Stats before = path.getStats();
    path.addOriginStatsVeh(12, 2, 0, 1, 1, 1, 1, 1, 1, 1); // no connector 2
    path.addOriginStatsVeh(12, 0, 3, 1, 1, 1, 1, 1, 1, 1); // no interval 3
    path.addOriginStatsVeh(13, 0, 0, 1, 1, 1, 1, 1, 1, 1); // no origin 13
    EXPECT_EQ(path.getStats().size(), 1);
    EXPECT_EQ(path.getStats()[12][1][2].vehiclesAssigned, before[12][1][2].vehiclesAssigned);
    EXPECT_EQ(path.getStats()[12][0][0].vehiclesAssigned, 0u);

    path.addOriginStats(12, 1, 1); // replaces the earlier entry
    EXPECT_EQ(path.getStats()[12].size(), 1);
    EXPECT_EQ(path.getStats()[12][0].size(), 1);
}

TEST(NSPTreeDataTest, EqualityComparesTreeByObjectAndNumbersByValue)
{
    NSPTree t1, t2;
    const NSPTreeData a(&t1, 50.f, 2.f, 3.f, 4.f, 9);
    EXPECT_TRUE(a == NSPTreeData(&t1, 50.f, 2.f, 3.f, 4.f, 9));
    EXPECT_FALSE(a == NSPTreeData(&t2, 50.f, 2.f, 3.f, 4.f, 9));
    EXPECT_FALSE(a == NSPTreeData(&t1, 50.f, 2.f, 3.f, 4.f, 8));
    EXPECT_FALSE(a == NSPTreeData(&t1, 50.f, 2.f, 3.f, 5.f, 9));

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const NSPTreeData n(&t1, nan, 2.f, 3.f, 4.f, 9);
    EXPECT_FALSE(n == n);
    EXPECT_FALSE(n == a);

    const NSPTreeData empty;
    EXPECT_EQ(empty.tree, nullptr);
    EXPECT_EQ(empty.percentage, 0.f);
    EXPECT_EQ(empty.entranceSection, 0u);
    NSPTreeData copy;
    copy = a;
    EXPECT_TRUE(copy == a);
}

TEST(NSPPathStreamTest, TreeRecordBytesAndRoundTrip)
{
    NSPTree tree(3);
    tree.setId(2);
    tree.setNext(0, 1);
    tree.setNext(2, -1);
    tree.addOriginStats(5, 1, 1);
    tree.addOriginStatsVeh(5, 0, 0, 1, 2, 0.5f, 0.25f, 3, 1.0f, 2.0f);
    tree.setAsHistorical();

    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        current(out);
        tree.store(out);
    }
    const QByteArray expected = QByteArray::fromHex(
        "00000002"                   // id
        "00000001" "00000005"        // one origin: 5
        "00000001" "00000001"        // one connector, one interval
        "00000001" "00000002" "3f000000" "3e800000" "00000003" "3f800000" "40000000"
        "00000003" "01" "00" "ff");  // heap
    EXPECT_EQ(bytes.toHex(), expected.toHex());

    QDataStream in(bytes);
    current(in);
    NSPTree back;
    back.setNext(0, 5); // replaced by what is read
    back.restore(in);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(back.getId(), 2u);
    EXPECT_EQ(back.getHeap(), tree.getHeap());
    EXPECT_TRUE(back.isSimulated()); // the flag is not stored
    expectSameStats(back.getStats()[5][0][0], tree.getStats()[5][0][0]);
}

TEST(NSPPathStreamTest, HistoricalRouteAndTreeUseRoundTrip)
{
    NSPHistoricalRoute route;
    route.setId(11);
    route.setODRoute(42);
    route.addOriginStats(1, 2, 1);
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        current(out);
        route.store(out);
        NSPTreeUse(9, 0.75f).store(out);
    }
    // id, one origin with two connectors of one record each, the O/D route, then the tree use.
    EXPECT_EQ(bytes.size(), 4 + 4 + 4 + 4 + 2 * (4 + 28) + 4 + 8);
    EXPECT_EQ(bytes.right(8).toHex(), QByteArray("000000093f400000"));

    QDataStream in(bytes);
    current(in);
    NSPHistoricalRoute back;
    back.restore(in);
    NSPTreeUse use;
    use.restore(in);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_EQ(back.getId(), 11u);
    EXPECT_EQ(back.getODRoute(), 42u);
    EXPECT_EQ(back.getStats()[1].size(), 2);
    EXPECT_EQ(use.treeId, 9u);
    EXPECT_EQ(use.use, 0.75f);
}

TEST(NSPPathStreamTest, OldFormsHoldDoubles)
{
    // Streams of a version below the current layout hold the records' old forms.
    const QByteArray stats = QByteArray::fromHex("00000004" "00000005" "4004000000000000"
                                                 "4024000000000000" "00000003" "3fd0000000000000"
                                                 "bff0000000000000");
    const QByteArray use = QByteArray::fromHex("00000007" "3fe8000000000000");
    QDataStream in(stats + use);
    in.setVersion(1001);
    NSPTreeStats s;
    in >> s;
    NSPTreeUse u;
    u.restore(in);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    expectSameStats(s, statsOf(4, 5, 2.5f, 10.f, 3, 0.25f, -1.f));
    EXPECT_EQ(u.treeId, 7u);
    EXPECT_EQ(u.use, 0.75f);
}

TEST(NSPPathStreamTest, DamagedCountsFailWithoutHugeAllocation)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"huge origin count", QByteArray::fromHex("00000001" "ffffffff")},
        {"huge connector count", QByteArray::fromHex("00000001" "00000001" "00000005" "7fffffff")},
        {"huge record count", QByteArray::fromHex("00000001" "00000001" "00000005" "00000001" "10000000")},
        {"huge heap", QByteArray::fromHex("00000001" "00000000" "fffffff0" "0102")},
        {"truncated heap", QByteArray::fromHex("00000001" "00000000" "00000004" "0102")},
        {"truncated record", QByteArray::fromHex("00000001" "00000001" "00000005" "00000001" "00000001" "0000")},
        {"empty", QByteArray()},
    };
    for (const Case& c : cases) {
        QDataStream in(c.bytes);
        current(in);
        NSPTree tree;
        tree.restore(in);
        EXPECT_NE(in.status(), QDataStream::Ok) << c.name;
        EXPECT_TRUE(tree.getStats().isEmpty()) << c.name;
        EXPECT_TRUE(tree.getHeap().isEmpty()) << c.name;
    }
}
