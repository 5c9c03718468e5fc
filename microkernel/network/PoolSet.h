#pragma once
// Fixed-size, zeroed items handed out from blocks of 1000 and taken back, so that a run never
// allocates entities, vehicles or conflict records one by one. Each item is followed by a link
// word: the next free item while free, the issuing pool while in use, so an item returns to its
// issuer whichever pool frees it.

#include "microkernel/yxkernel_export.h"

#include <cstddef>
#include <mutex>
#include <vector>

class YXKERNEL_EXPORT PoolSet
{
public:
    static constexpr int kItemsPerBlock = 1000;

    explicit PoolSet(int itemSize);
    PoolSet(const PoolSet&) = delete;
    PoolSet& operator=(const PoolSet&) = delete;
    ~PoolSet();

    /// A zeroed item, or null when no block can be allocated.
    void* newValue();
    /// Gives the item back to the pool that issued it.
    void deleteValue(void* item);
    /// Adds one block of free items; false (nothing changed) when it cannot be allocated.
    bool extendPoolSet();
    void printStats() const;
    /// Calls `visit` for every item handed out and not yet given back.
    template <typename Visit>
    void forEachInUse(Visit visit) const
    {
        std::lock_guard<std::mutex> guard(mutex);
        for (char* block : blocks)
            for (int k = 0; k < kItemsPerBlock; ++k) {
                void* item = block + stride * static_cast<std::size_t>(k);
                if (link(item) == this)
                    visit(item);
            }
    }

    /// Uninitialised memory for n items with their links; the caller frees it with `delete[]`.
    char* createPool(int n) const;
    void* getNext(void* item) const;
    void setNext(void* item, void* next) const;

    int GetItemSize() const { return itemSize; }
    int GetBlockCount() const;
    int GetFreeCount() const;
    int GetMaxUsed() const;

private:
    void*& link(void* item) const;
    bool extendLocked();

    mutable std::mutex mutex;
    int itemSize;
    /// Item bytes rounded up so that the link word after them is aligned.
    std::size_t stride;
    std::vector<char*> blocks;
    void* freeHead = nullptr;
    int freeCount = 0;
    int maxUsed = -1;
};
