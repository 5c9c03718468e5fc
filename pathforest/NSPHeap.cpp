#include "pathforest/NSPHeap.h"

NSPHeap::NSPHeap()
    : capacity(0), count(0)
{
}

NSPHeap::~NSPHeap() = default;

void NSPHeap::Init(long n)
{
}

void NSPHeap::Add(long arc, double cost, long predecessor)
{
}

void NSPHeap::Top(long* arc, double* cost, long* predecessor)
{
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
}
