#include "pathforest/NSPHeap.h"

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
    items[0] = NSPHeapData{-1, 0.0, -1};
    count = 0;
}

void NSPHeap::Add(long arc, double cost, long predecessor)
{
    // A heap never initialised has no sentinel yet: give it one before the first entry.
    if (capacity < 1)
        Init(0);
    if (count + 1 >= capacity) {
        capacity *= 2;
        items.resize(capacity);
    }
    if (cost < 0)
        cost = 0;
    NSPHeapData* entry = items.data();
    int i = ++count;
    while (cost < entry[i / 2].cost) {
        entry[i] = entry[i / 2];
        i /= 2;
    }
    entry[i] = NSPHeapData{static_cast<int>(arc), cost, static_cast<int>(predecessor)};
}

void NSPHeap::Top(long* arc, double* cost, long* predecessor)
{
    if (count <= 0) {
        // Not allowed; answer "no arc" rather than read past the entries.
        *arc = -1;
        *cost = 0.0;
        *predecessor = -1;
        return;
    }
    NSPHeapData* entry = items.data();
    *arc = entry[1].arc;
    *cost = entry[1].cost;
    *predecessor = entry[1].predecessor;
    if (count == 1) {
        count = 0;
        return;
    }
    const NSPHeapData last = entry[count];
    --count;
    int i = 1;
    for (;;) {
        const int c = 2 * i;
        if (c > count)
            break;
        int next;
        if (last.cost <= entry[c].cost) {
            if (c == count || last.cost <= entry[c + 1].cost)
                break;
            next = c + 1;
        } else {
            next = c;
            if (c < count && entry[c].cost > entry[c + 1].cost)
                next = c + 1;
        }
        entry[i] = entry[next];
        i = next;
    }
    entry[i] = last;
}

bool NSPHeap::Empty() const
{
    return count == 0;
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
