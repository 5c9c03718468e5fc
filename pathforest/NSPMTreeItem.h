#pragma once
// One arc of a shortest-path search result: its least cost and the next arc toward a root.

#include "pathforest/pathforest_export.h"

class PATHFOREST_EXPORT NSPMTreeItem
{
public:
    NSPMTreeItem();

    void Set(double cost, long predecessor);

    // The two integers stand together so that an item takes 16 bytes.
    int id;
    /// Internal index of the next arc toward a root; -2 at a root, -1 when unreached.
    int predecessor;
    /// Least cost to a root; 0.0 for an unreached arc, so test the predecessor, not the cost.
    double cost;
};
