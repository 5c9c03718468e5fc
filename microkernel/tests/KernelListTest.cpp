// Intrusive kernel lists and pooled allocation.
#include "microkernel/network/KernelList.h"
#include "microkernel/behaviour/VehicleManager.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/network/PoolSet.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <set>
#include <thread>
#include <vector>

namespace {

struct Item
{
    Item* next = nullptr;
    Item* previous = nullptr;
    int id = 0;
};

/// Ids from head to tail, and the same walked back from the tail (they must mirror).
std::vector<int> ids(const KernelList& list)
{
    std::vector<int> forward;
    for (void* e = list.head; e; e = NextElem(e))
        forward.push_back(static_cast<Item*>(e)->id);
    std::vector<int> backward;
    for (void* e = list.tail; e; e = PreviousElem(e))
        backward.insert(backward.begin(), static_cast<Item*>(e)->id);
    EXPECT_EQ(forward, backward);
    return forward;
}

} // namespace

TEST(KernelListTest, InsertAndRemoveKeepBothEnds)
{
    Item items[6];
    for (int i = 0; i < 6; ++i)
        items[i].id = i;
    KernelList list;
    EXPECT_EQ(GetNElem(&list, 1), nullptr);
    InsertElemAt(&list, &items[2], 5); // into an empty list: the only element
    EXPECT_EQ(ids(list), (std::vector<int> { 2 }));
    InsertFirstElem(&list, &items[0]);
    InsertLastElem(&list, &items[4]);
    InsertElemBefore(&list, &items[2], &items[1]);
    InsertElemAfter(&list, &items[2], &items[3]);
    InsertElemBefore(&list, nullptr, &items[5]);
    EXPECT_EQ(ids(list), (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
    EXPECT_EQ(CountElems(&list), 6);
    EXPECT_EQ(GetNElem(&list, 0), nullptr);
    EXPECT_EQ(GetNElem(&list, 3), &items[2]);
    EXPECT_EQ(GetNElem(&list, 7), nullptr);
    InsertElemAt(&list, &items[0], 0); // k ≤ 0: nothing

    EXPECT_EQ(RemoveFirstElem(&list), &items[0]);
    EXPECT_EQ(RemoveLastElem(&list), &items[5]);
    EXPECT_EQ(RemoveElem(&list, &items[3]), &items[3]);
    EXPECT_EQ(RemoveElem(&list, nullptr), nullptr);
    EXPECT_EQ(ids(list), (std::vector<int> { 1, 2, 4 }));
    InsertElemAt(&list, &items[0], 1);
    InsertElemAt(&list, &items[3], 4);
    InsertElemAt(&list, &items[5], 9);
    EXPECT_EQ(ids(list), (std::vector<int> { 0, 1, 2, 3, 4, 5 }));
    EXPECT_EQ(items[0].previous, nullptr);
    EXPECT_EQ(items[5].next, nullptr);
}

TEST(KernelListTest, RemovingTheOnlyElementEmptiesTheList)
{
    Item only;
    KernelList list;
    InsertLastElem(&list, &only);
    RemoveElem(&list, &only);
    EXPECT_EQ(list.head, nullptr);
    EXPECT_EQ(list.tail, nullptr);
    EXPECT_EQ(RemoveFirstElem(&list), nullptr);
    EXPECT_EQ(RemoveLastElem(&list), nullptr);
}

TEST(KernelListTest, MoveAndSwap)
{
    Item items[5];
    for (int i = 0; i < 5; ++i)
        items[i].id = i;
    KernelList first;
    KernelList second;
    InsertLastElem(&first, &items[0]);
    InsertLastElem(&first, &items[1]);
    for (int i = 2; i < 5; ++i)
        InsertLastElem(&second, &items[i]);
    MoveAllElems(&first, &second);
    EXPECT_EQ(second.head, nullptr);
    EXPECT_EQ(ids(first), (std::vector<int> { 0, 1, 2, 3, 4 }));

    SwapElems(&first, &items[0], &items[4]);
    EXPECT_EQ(ids(first), (std::vector<int> { 4, 1, 2, 3, 0 }));
    SwapElems(&first, &items[2], &items[1]);
    EXPECT_EQ(ids(first), (std::vector<int> { 4, 2, 1, 3, 0 }));
    SwapElems(&first, &items[3], &items[3]);
    Item stranger;
    SwapElems(&first, &items[3], &stranger);
    EXPECT_EQ(ids(first), (std::vector<int> { 4, 2, 1, 3, 0 }));
    SwapElems(&first, &items[3], &items[0]);
    EXPECT_EQ(ids(first), (std::vector<int> { 4, 2, 1, 0, 3 }));
}

TEST(PoolSetTest, BlocksOfAThousandAndZeroedItems)
{
    PoolSet pool(44);
    EXPECT_EQ(pool.GetMaxUsed(), -1);
    std::vector<void*> taken;
    taken.push_back(pool.newValue());
    EXPECT_EQ(pool.GetBlockCount(), 1);
    EXPECT_EQ(pool.GetFreeCount(), 999);
    EXPECT_EQ(pool.GetMaxUsed(), 1);
    for (int i = 1; i < 1001; ++i)
        taken.push_back(pool.newValue());
    EXPECT_EQ(pool.GetBlockCount(), 2);
    EXPECT_EQ(pool.GetMaxUsed(), 1001);
    // Items follow each other in block order: the stride holds the aligned item and a whole
    // pointer-sized link. The 1001st item lies outside the first block.
    const char* firstBlock = static_cast<char*>(taken.front());
    const std::ptrdiff_t stride = static_cast<char*>(taken[1]) - firstBlock;
    EXPECT_EQ(stride, 48 + static_cast<std::ptrdiff_t>(sizeof(void*)));
    const char* last = static_cast<char*>(taken.back());
    EXPECT_TRUE(last < firstBlock || last >= firstBlock + 1000 * stride);
    // Items never overlap and keep pointer alignment (the link after 44 bytes would not).
    std::set<char*> starts;
    for (void* item : taken) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(item) % alignof(void*), 0u);
        std::memset(item, 0xAB, 44);
        starts.insert(static_cast<char*>(item));
    }
    EXPECT_EQ(starts.size(), taken.size());

    // Freed through another pool, an item goes back to its issuer and returns zeroed.
    PoolSet other(44);
    other.deleteValue(taken[5]);
    EXPECT_EQ(other.GetFreeCount(), 0);
    EXPECT_EQ(pool.GetFreeCount(), 1000);
    unsigned char* again = static_cast<unsigned char*>(pool.newValue());
    EXPECT_EQ(again, taken[5]);
    for (int i = 0; i < 44; ++i)
        ASSERT_EQ(again[i], 0) << i;
    pool.printStats();
}

TEST(PoolSetTest, ItemsReturnFromOtherThreads)
{
    PoolSet pool(sizeof(double) * 3);
    std::vector<void*> items;
    for (int i = 0; i < 4000; ++i)
        items.push_back(pool.newValue());
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&pool, &items, t] {
            for (int i = t; i < 4000; i += 4)
                pool.deleteValue(items[static_cast<size_t>(i)]);
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(pool.GetFreeCount(), 4000);
    EXPECT_EQ(pool.GetMaxUsed(), 4000);
}

TEST(PoolSetTest, VisitsOnlyItemsInUse)
{
    PoolSet pool(16);
    std::vector<void*> items;
    for (int i = 0; i < 1005; ++i)
        items.push_back(pool.newValue());
    for (int i = 0; i < 1005; i += 2)
        pool.deleteValue(items[static_cast<size_t>(i)]);
    std::set<void*> visited;
    pool.forEachInUse([&visited](void* item) { visited.insert(item); });
    std::set<void*> expected;
    for (int i = 1; i < 1005; i += 2)
        expected.insert(items[static_cast<size_t>(i)]);
    EXPECT_EQ(visited, expected);
}

namespace {

struct CountedExtra : VehExtraInf
{
    explicit CountedExtra(int& deletions) : deletions(deletions) { }
    ~CountedExtra() override { ++deletions; }
    int GetExtraInfType() const override { return eOD; }
    int& deletions;
};

} // namespace

// Vehicles still inside when a run ends never pass FreeVeh: the reset frees what they hold,
// once even where a vehicle copy shares its owner's record.
TEST(VehicleManagerTest, ResetFreesExtraDataOfVehiclesStillInUse)
{
    for (int threads : { 1, 3 }) {
        int deletions = 0;
        VehicleManager manager;
        manager.Init(threads, 2, 2);
        veh* freed = manager.GetNewVeh();
        veh* inside = manager.GetNewVeh();
        veh* copy = manager.GetNewVeh();
        veh* plain = manager.GetNewVeh();
        ASSERT_TRUE(freed && inside && copy && plain);
        freed->extraInf = new CountedExtra(deletions);
        inside->extraInf = new CountedExtra(deletions);
        copy->extraInf = inside->extraInf;
        manager.FreeVeh(nullptr, freed);
        EXPECT_EQ(deletions, 1) << threads;
        manager.Reset();
        EXPECT_EQ(deletions, 2) << threads;
        manager.Reset();
        EXPECT_EQ(deletions, 2) << threads;
    }
}
