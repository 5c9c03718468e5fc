#pragma once
// Binary min-heap of the shortest-path engine, keyed by cost, without decrease-key.

#include "pathforest/NSPHeapData.h"
#include "pathforest/pathforest_export.h"

#include <vector>

// Slot 0 is a sentinel of cost 0.0 and entries occupy slots 1 to count. Costs are clamped at 0
// on entry, so the sentinel stops every rise without an index test.
class PATHFOREST_EXPORT NSPHeap
{
public:
    NSPHeap();
    ~NSPHeap();

    /// Makes room for n entries and empties the heap.
    void Init(long n);
    void Add(long arc, double cost, long predecessor);
    /// Hands out and removes the entry of least cost; the heap must not be empty.
    void Top(long* arc, double* cost, long* predecessor);
    bool Empty() const;
    /// Empties the heap; returns 0.
    long Flush();
    /// Releases the slots.
    void Cleanup();

private:
    friend class NSPManager; // looks ahead at the top entry to prefetch its arc

    void Grow();

    int capacity;
    std::vector<NSPHeapData> items;
    int count;
};

// Add and Top are the search's inner loop: inline, so that no call crosses the library.
inline void NSPHeap::Add(long arc, double cost, long predecessor)
{
    if (count + 1 >= capacity)
        Grow();
    if (cost < 0)
        cost = 0;
    NSPHeapData* entry = items.data();
    unsigned int i = static_cast<unsigned int>(++count);
    while (cost < entry[i / 2].cost) {
        entry[i] = entry[i / 2];
        i /= 2;
    }
    entry[i].arc = static_cast<int>(arc);
    entry[i].cost = cost;
    entry[i].predecessor = static_cast<int>(predecessor);
}

inline bool NSPHeap::Empty() const
{
    return count == 0;
}

inline void NSPHeap::Top(long* arc, double* cost, long* predecessor)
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
    // The last entry refills the top. Rather than test it against both children at every
    // level, the hole first sinks along the smaller children (the left one of equals) to the
    // bottom, and the entry then rises while its cost is not above its parent's. It ends where
    // the classic sift-down would put it: below every smaller cost of that path and above the
    // others, equal ones included.
    const NSPHeapData last = entry[count];
    const unsigned int n = static_cast<unsigned int>(--count);
    unsigned int i = 1;
    unsigned int c = 2;
    while (c < n) {
        // Branch-free choice of the smaller child: the comparison is unpredictable.
        c += entry[c + 1].cost < entry[c].cost ? 1u : 0u;
        entry[i] = entry[c];
        i = c;
        c = 2 * i;
    }
    if (c == n) {
        entry[i] = entry[c];
        i = c;
    }
    while (i > 1 && last.cost <= entry[i / 2].cost) {
        entry[i] = entry[i / 2];
        i /= 2;
    }
    entry[i] = last;
}
