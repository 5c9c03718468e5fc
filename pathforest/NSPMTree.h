#pragma once
// Result of a shortest-path search: one item per arc, indexed by internal arc index.

#include "pathforest/NSPMTreeItem.h"
#include "pathforest/pathforest_export.h"

#include <vector>

class PATHFOREST_EXPORT NSPMTree
{
public:
    NSPMTree();
    ~NSPMTree();

    /// Count n; n default items when n > 0, none otherwise.
    void Init(int n);
    void Set(int i, double cost, long predecessor);
    void SetAll(int i, long id, double cost, long predecessor);
    /// Returns item i, or null when i is out of range.
    NSPMTreeItem* GetSPTreeItem(int i);

private:
    friend class NSPManager; // fills the items of a search directly

    int nbItems;
    std::vector<NSPMTreeItem> items;
};
