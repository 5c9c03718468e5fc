#include "pathforest/NSPNetwork.h"

NSPNetwork::NSPNetwork() = default;
NSPNetwork::NSPNetwork(const NSPNetwork& other) = default;
NSPNetwork& NSPNetwork::operator=(const NSPNetwork& other) = default;
NSPNetwork::~NSPNetwork() = default;

void NSPNetwork::AddSection(int id, double cost)
{
}

void NSPNetwork::AddTurning(long fromId, long toId, double cost)
{
}

void NSPNetwork::CompleteConstruction()
{
}

long NSPNetwork::InternIndexArc(long id) const
{
    return -1;
}

long NSPNetwork::GetSPNetNbSections() const
{
    return 0;
}

long NSPNetwork::GetIdArc(int index) const
{
    return -1;
}

double NSPNetwork::GetCostSection(int index) const
{
    return 0.0;
}

NSPNetArc* NSPNetwork::GetSPNetArcs(int index)
{
    return nullptr;
}

NSPNetTurning* NSPNetwork::GetSPNetTurning(int index)
{
    return nullptr;
}

void NSPNetwork::CreateBackwardStar()
{
}

bool NSPNetwork::FindIncomingTurnings(long arc, long* first, long* count) const
{
    return false;
}
