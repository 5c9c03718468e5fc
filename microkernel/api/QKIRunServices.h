#pragma once
// The extension-API services a run calls: the extensions' registry and the outputs.

#include "microkernel/api/QKIApi.h"
#include "microkernel/api/YXExtension.h"
#include "microkernel/yxkernel_export.h"

extern "C" {
YXKERNEL_EXPORT void QKIUnloadExtensionsFromRX();
YXKERNEL_EXPORT void QKIVehClearMapVehPosLaneChanging();
}

YXKERNEL_EXPORT void ClearTrackedVehicles();
