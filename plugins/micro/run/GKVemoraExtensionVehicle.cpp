#include "plugins/micro/run/GKVemoraExtensionVehicle.h"

#include "microkernel/behaviour/veh.h"
#include "microkernel/model/YXKModel.h"
#include "plugins/micro/run/GKVemoraExtension.h"
#include "plugins/micro/run/GVemoraSimulatorPrivate.h"
#include "plugins/micro/vehicles/GKSimVehicle.h"

GKVemoraExtensionVehicle::GKVemoraExtensionVehicle(GKVemoraExtension* extension, void* vehicle)
    : extension(extension)
    , vehicle(vehicle)
{
}

const GKSimVehicle* GKVemoraExtensionVehicle::mirror() const
{
    // The run gives its extensions itself as their simulator.
    auto* run = extension ? static_cast<GVemoraSimulatorPrivate*>(extension->getSimulator()) : nullptr;
    return vehicle && run ? run->getMirror(vehicle) : nullptr;
}

double GKVemoraExtensionVehicle::getSpeed() const
{
    return vehicle ? static_cast<const veh*>(vehicle)->speed : -1.0;
}

double GKVemoraExtensionVehicle::getAcceleration() const
{
    if (!vehicle)
        return -1.0;
    const auto* record = static_cast<const veh*>(vehicle);
    const bool history = YXKModel::getModel()->vehicleManager.GetHistoryLength() > 0 && record->speedHistory;
    const double previous = history ? record->speedHistory[0] : record->speed;
    // An extension that never set its times has no cycle: no rate of change to give.
    const double cycle = extension ? extension->getCycle() : 0.0;
    return cycle > 0.0 ? (record->speed - previous) / cycle : 0.0;
}

const GKMobileAgent* GKVemoraExtensionVehicle::getVehicleType() const
{
    const GKSimVehicle* simulated = mirror();
    return simulated ? simulated->getVehicleType() : nullptr;
}

unsigned int GKVemoraExtensionVehicle::getNBParts() const
{
    // Mirrors carry no articulated body parts yet: the whole vehicle is its one part.
    return 1;
}

GKPoint GKVemoraExtensionVehicle::getFrontPosition(unsigned int part) const
{
    const GKSimVehicle* simulated = part < getNBParts() ? mirror() : nullptr;
    return simulated ? simulated->getPosition() : GKPoint();
}

GKPoint GKVemoraExtensionVehicle::getBackPosition(unsigned int part) const
{
    const GKSimVehicle* simulated = part < getNBParts() ? mirror() : nullptr;
    return simulated ? simulated->getCurrentBackPos() : GKPoint();
}
