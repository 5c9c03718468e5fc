#include "microkernel/network/PoolSet.h"

#include <QDebug>

#include <cstring>
#include <new>

namespace {

std::size_t alignedSize(int itemSize)
{
    // Items hold doubles and pointers: 8-byte alignment keeps both them and the link aligned.
    const std::size_t alignment = alignof(double) > alignof(void*) ? alignof(double) : alignof(void*);
    const std::size_t size = itemSize > 0 ? static_cast<std::size_t>(itemSize) : 0;
    return (size + alignment - 1) / alignment * alignment;
}

} // namespace

PoolSet::PoolSet(int size)
    : itemSize(size > 0 ? size : 0)
    , stride(alignedSize(size) + sizeof(void*))
{
}

PoolSet::~PoolSet()
{
    for (char* block : blocks)
        delete[] block;
}

void*& PoolSet::link(void* item) const
{
    return *reinterpret_cast<void**>(static_cast<char*>(item) + alignedSize(itemSize));
}

void* PoolSet::newValue()
{
    void* item = nullptr;
    {
        std::lock_guard<std::mutex> guard(mutex);
        if (freeCount == 0 && !extendLocked())
            return nullptr;
        item = freeHead;
        freeHead = link(item);
        --freeCount;
        const int used = static_cast<int>(blocks.size()) * kItemsPerBlock - freeCount;
        if (maxUsed == -1 || used > maxUsed)
            maxUsed = used;
    }
    std::memset(item, 0, static_cast<std::size_t>(itemSize));
    link(item) = this;
    return item;
}

void PoolSet::deleteValue(void* item)
{
    if (!item)
        return;
    PoolSet* owner = static_cast<PoolSet*>(link(item));
    if (!owner)
        owner = this;
    std::lock_guard<std::mutex> guard(owner->mutex);
    owner->link(item) = owner->freeHead;
    owner->freeHead = item;
    ++owner->freeCount;
}

bool PoolSet::extendPoolSet()
{
    std::lock_guard<std::mutex> guard(mutex);
    return extendLocked();
}

bool PoolSet::extendLocked()
{
    char* block = new (std::nothrow) char[stride * kItemsPerBlock];
    if (!block)
        return false;
    blocks.push_back(block);
    for (int k = 0; k < kItemsPerBlock; ++k)
        link(block + stride * k) = k + 1 < kItemsPerBlock ? block + stride * (k + 1) : freeHead;
    freeHead = block;
    freeCount += kItemsPerBlock;
    return true;
}

void PoolSet::printStats() const
{
    std::lock_guard<std::mutex> guard(mutex);
    qDebug("Pool Set Item Size %i", itemSize);
    qDebug("\tPools %i", static_cast<int>(blocks.size()));
    qDebug("\tTotal Items %i", static_cast<int>(blocks.size()) * kItemsPerBlock);
    qDebug("\tFree Items %i", freeCount);
    qDebug("\tMax Used %i", maxUsed);
    qDebug(" ");
}

char* PoolSet::createPool(int n) const
{
    return n > 0 ? new (std::nothrow) char[stride * static_cast<std::size_t>(n)] : nullptr;
}

void* PoolSet::getNext(void* item) const
{
    return link(item);
}

void PoolSet::setNext(void* item, void* next) const
{
    link(item) = next;
}

int PoolSet::GetBlockCount() const
{
    std::lock_guard<std::mutex> guard(mutex);
    return static_cast<int>(blocks.size());
}

int PoolSet::GetFreeCount() const
{
    std::lock_guard<std::mutex> guard(mutex);
    return freeCount;
}

int PoolSet::GetMaxUsed() const
{
    std::lock_guard<std::mutex> guard(mutex);
    return maxUsed;
}
