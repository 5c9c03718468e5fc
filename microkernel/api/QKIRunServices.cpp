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
void QKIActionReset() { }
void QKIResetVehiclesExternalDriven() { }

int QKIOutputDBEnable()
{
    return 1;
}

void QKIOutputDBSetReplication() { }
void QKIOutputDBDisable(int) { }
void QKIVehDisableGraphicalInf() { }
void QKICallAlarmDetectionCallBack() { }
void QKICallAlarmStatisticsCallBack() { }
void QKIVehClearMapVehPosLaneChanging() { }
void ClearTrackedVehicles() { }
