#include "kernel/commands/demand/GKVehicleClassDelCmd.h"

#include "kernel/demand/GKVehicle.h"
#include "kernel/demand/GKVehicleClass.h"

GKVehicleClassDelCmd::GKVehicleClassDelCmd() = default;
GKVehicleClassDelCmd::~GKVehicleClassDelCmd() = default;

bool GKVehicleClassDelCmd::init(GKObject* object)
{
    members.clear();
    auto* vehicleClass = dynamic_cast<GKVehicleClass*>(object);
    if (!vehicleClass || !GKObjectDelCmd::init(object))
        return false;
    for (GKVehicle* vehicle : vehicleClass->getVehiclesInThisClass())
        members.append(qMakePair(vehicle, int(vehicle->getVehicleClasses().indexOf(vehicleClass))));
    return true;
}

void GKVehicleClassDelCmd::doit()
{
    auto* vehicleClass = static_cast<GKVehicleClass*>(getObject());
    for (const auto& member : members)
        member.first->removeVehicleClass(vehicleClass);
    GKObjectDelCmd::doit();
}

void GKVehicleClassDelCmd::undoit()
{
    GKObjectDelCmd::undoit();
    auto* vehicleClass = static_cast<GKVehicleClass*>(getObject());
    for (const auto& member : members)
        member.first->insertVehicleClass(member.second, vehicleClass);
}
