#include "microkernel/behaviour/EntityUpdate.h"

int UpdateEntityVehicles(YXKModel&, VehiclesTemps*, enti*)
{
    return 0;
}

int DeactivateEntityConflicts(YXKModel&, VehiclesTemps*, enti*)
{
    return 0;
}

int ActivateEntityConflicts(YXKModel&, VehiclesTemps*, enti*)
{
    return 0;
}

int UpdateVehsLeavingEntity(VehiclesTemps*, enti*)
{
    return 0;
}

int UpdateEntityLeaderInfo(YXKModel&, VehiclesTemps*, enti*, int)
{
    return 0;
}

int InitEntityLeaderInfo(YXKModel&, enti*)
{
    return 0;
}

void RemoveEntityVehicles(YXKModel&, enti*) { }
