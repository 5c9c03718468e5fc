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
    int capacity;
    std::vector<NSPHeapData> items;
    int count;
};
