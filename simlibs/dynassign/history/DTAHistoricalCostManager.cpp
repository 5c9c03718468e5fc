#include "simlibs/dynassign/history/DTAHistoricalCostManager.h"

DTAHistoricalCostManager::DTAHistoricalCostManager(bool perType, int nbVehicleTypes)
    : perVehicleType(perType)
    , columns(static_cast<unsigned short>(perType && nbVehicleTypes > 0 ? nbVehicleTypes : 1))
{
}

void DTAHistoricalCostManager::Init(void* pastReplication)
{
    replication = pastReplication;
}

void DTAHistoricalCostManager::Init4Simul(bool)
{
    // Past costs come from the result columns of the bound replication; without one nothing is read.
    read = false;
}

void DTAHistoricalCostManager::WriteHistoricalCost() { }

double DTAHistoricalCostManager::GetArcHistoricalCost(int, int, unsigned int, int, int) const
{
    return 0.0;
}

double DTAHistoricalCostManager::GetSectionHistoricalCost(int, unsigned int, int, int) const
{
    return 0.0;
}

int DTAHistoricalCostManager::SetArcHistoricalCost(int, int, unsigned int, int, double)
{
    return read ? 0 : -12004;
}
