#include "pathforest/NSPHeap.h"

#include <cstddef>

NSPHeap::NSPHeap()
    : capacity(0), count(0)
{
}

NSPHeap::~NSPHeap() = default;

void NSPHeap::Init(long n)
{
    Cleanup();
    capacity = static_cast<int>(n < 0 ? 1 : n + 1);
    items.resize(capacity);
    items[0] = NSPHeapData{-1, -1, 0.0};
    count = 0;
}

void NSPHeap::Grow()
{
    // A heap never initialised has no sentinel yet: give it one before the first entry.
    if (capacity < 1) {
        Init(0);
        if (count + 1 < capacity)
            return;
    }
    capacity *= 2;
    items.resize(static_cast<std::size_t>(capacity));
}

long NSPHeap::Flush()
{
    count = 0;
    return 0;
}

void NSPHeap::Cleanup()
{
    items.clear();
    items.shrink_to_fit();
    capacity = 0;
    count = 0;
}
