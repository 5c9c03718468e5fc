#include "microkernel/api/QKIRunServices.h"

// The results database comes with its own subsystem: until then no connection is made, so
// enabling, disabling and the replication record do nothing.
int QKIOutputDBEnable()
{
    return 0;
}

int QKIOutputDBSetReplication()
{
    return 0;
}

int QKIOutputDBDisable(bool)
{
    return 0;
}
void QKIVehClearMapVehPosLaneChanging() { }
void ClearTrackedVehicles() { }
