#include "pathforest/NSPMTree.h"

#include <cstddef>

NSPMTree::NSPMTree()
    : nbItems(0)
{
}

NSPMTree::~NSPMTree() = default;

void NSPMTree::Init(int n)
{
    nbItems = n;
    if (n > 0)
        items.assign(static_cast<std::size_t>(n), NSPMTreeItem());
    else
        std::vector<NSPMTreeItem>().swap(items);
}

void NSPMTree::Set(int i, double cost, long predecessor)
{
    if (NSPMTreeItem* item = GetSPTreeItem(i))
        item->Set(cost, predecessor);
}

void NSPMTree::SetAll(int i, long id, double cost, long predecessor)
{
    if (NSPMTreeItem* item = GetSPTreeItem(i)) {
        item->id = static_cast<int>(id);
        item->Set(cost, predecessor);
    }
}

NSPMTreeItem* NSPMTree::GetSPTreeItem(int i)
{
    if (i < 0 || i >= nbItems)
        return nullptr;
    return &items[static_cast<std::size_t>(i)];
}
