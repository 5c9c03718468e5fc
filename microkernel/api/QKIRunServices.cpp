#include "microkernel/api/QKIRunServices.h"

void QKIVehClearMapVehPosLaneChanging() { }
void ClearTrackedVehicles() { }
