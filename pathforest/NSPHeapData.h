#pragma once
// One entry of the shortest-path engine's heap: an arc reached at a cost from a predecessor.

#include "pathforest/pathforest_export.h"

// The two indices stand together so that an entry takes 16 bytes.
class PATHFOREST_EXPORT NSPHeapData
{
public:
    int arc;
    /// Arc from which the entry was reached, or -2 for a root.
    int predecessor;
    double cost;
};
