#include "kernel/demand/GKVehicle.h"

#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/demand/GKVehicleClass.h"

VRX_DECLARE_TYPE(GKVehicle)

GKVehicle::GKVehicle() = default;
GKVehicle::~GKVehicle() = default;

void GKVehicle::addVehicleClass(GKVehicleClass* value)
{
    if (value && !vehicleClasses.contains(value))
        vehicleClasses.append(value);
}

void GKVehicle::removeVehicleClass(GKVehicleClass* value)
{
    vehicleClasses.removeAll(value);
}

bool GKVehicle::pertainToVehicleClass(const GKVehicleClass* value) const
{
    return value && vehicleClasses.contains(const_cast<GKVehicleClass*>(value));
}

GKObject* GKVehicleFactory(GKModel*, GKType*)
{
    return new GKVehicle();
}
