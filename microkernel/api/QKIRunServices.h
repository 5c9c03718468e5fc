#pragma once
// The extension-API services a run calls. Extensions, outputs and alarms come with the API:
// until then no extension is registered, every load fails and the outputs and alarms do nothing.

#include "microkernel/api/QKIApi.h"
#include "microkernel/yxkernel_export.h"

class YXKERNEL_EXPORT RegisterFunctions
{
public:
    static void ExecuteInit() { }
    static void ExecuteManage(double, double, double, double) { }
    static void ExecutePostManage(double, double, double, double) { }
    static void ExecuteFinish() { }
};

YXKERNEL_EXPORT bool HasRegisteredExtensions();
/// Creates the registry of the run's extensions; 0 on success.
YXKERNEL_EXPORT int CreateExtensionRegistry();
/// Loads one extension file; 0 on success.
YXKERNEL_EXPORT int LoadExtension(const char* path);

extern "C" {
YXKERNEL_EXPORT void QKIUnloadExtensionsFromRX();
YXKERNEL_EXPORT void QKIVehClearMapVehPosLaneChanging();
}

YXKERNEL_EXPORT void ClearTrackedVehicles();
