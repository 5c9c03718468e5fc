#include "pathforest/NSPManager.h"

#include "pathforest/NSPHeap.h"
#include "pathforest/NSPMTree.h"

NSPManager::NSPManager() = default;
NSPManager::~NSPManager() = default;

void NSPManager::AddSection(int id, double cost)
{
    NSPNetwork::AddSection(id, cost);
}

void NSPManager::AddArc(int fromId, int toId, double cost)
{
    NSPNetwork::AddTurning(fromId, toId, cost);
}

void NSPManager::CompleteConstruction()
{
    NSPNetwork::CompleteConstruction();
}

long NSPManager::InternIndexArc(long id) const
{
    return NSPNetwork::InternIndexArc(id);
}

void NSPManager::Calculate(int nbRoots, int* rootIds, NSPMTree* tree)
{
}

bool NSPManager::IsConnected(int nbRoots, int* rootIds, int targetId)
{
    return false;
}
