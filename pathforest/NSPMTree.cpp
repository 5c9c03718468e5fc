#include "pathforest/NSPMTree.h"

NSPMTree::NSPMTree()
    : nbItems(0)
{
}

NSPMTree::~NSPMTree() = default;

void NSPMTree::Init(int n)
{
}

void NSPMTree::Set(int i, double cost, long predecessor)
{
}

void NSPMTree::SetAll(int i, long id, double cost, long predecessor)
{
}

NSPMTreeItem* NSPMTree::GetSPTreeItem(int i)
{
    return nullptr;
}
