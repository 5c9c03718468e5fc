#include "microkernel/behaviour/VehicleManager.h"

void VehicleManager::Init(int threadCount)
{
    Reset();
    threads = threadCount > 1 ? threadCount : 1;
}

void VehicleManager::Reset()
{
    threads = 0;
}

VehiclesTemps* VehicleManager::getPool(int) const
{
    return nullptr;
}
