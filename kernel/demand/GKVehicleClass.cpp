#include "kernel/demand/GKVehicleClass.h"

#include "kernel/core/GKTypeDeclaration.h"

VRX_DECLARE_TYPE(GKVehicleClass)

GKVehicleClass::GKVehicleClass() = default;
GKVehicleClass::~GKVehicleClass() = default;

GKObject* GKVehicleClassFactory(GKModel*, GKType*)
{
    return new GKVehicleClass();
}
