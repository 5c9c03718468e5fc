#include "pathforest/NSPMTreeItem.h"

NSPMTreeItem::NSPMTreeItem()
    : id(0), predecessor(0), cost(0.0)
{
}

void NSPMTreeItem::Set(double cost, long predecessor)
{
    this->cost = cost;
    this->predecessor = static_cast<int>(predecessor);
}
