#include "microkernel/api/QKIRunServices.h"

bool HasRegisteredExtensions()
{
    return false;
}

int CreateExtensionRegistry()
{
    return 0;
}

int LoadExtension(const char*)
{
    return 1;
}

void QKIUnloadExtensionsFromRX() { }

void QKIVehClearMapVehPosLaneChanging() { }
void ClearTrackedVehicles() { }
