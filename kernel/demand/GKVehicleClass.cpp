#include "kernel/demand/GKVehicleClass.h"

#include "kernel/commands/demand/GKVehicleClassDelCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKTypeDeclaration.h"
#include "kernel/demand/GKVehicle.h"

VRX_DECLARE_TYPE(GKVehicleClass)

GKVehicleClass::GKVehicleClass() = default;
GKVehicleClass::~GKVehicleClass() = default;

GKObjectDelCmd* GKVehicleClass::getDelCmd()
{
    auto* command = new GKVehicleClassDelCmd();
    return GKObjectDelCmd::prepare(command, this);
}

QVector<GKVehicle*> GKVehicleClass::getVehiclesInThisClass() const
{
    QVector<GKVehicle*> vehicles;
    GKModel* owner = getModel();
    GKType* vehicleType = owner ? owner->getType(QStringLiteral("GKVehicle")) : nullptr;
    if (!vehicleType)
        return vehicles;
    for (const GKCatalog::ObjectMap* objects : owner->getCatalog().getUsedSubTypesFromType(vehicleType)) {
        for (GKObject* object : *objects) {
            auto* vehicle = dynamic_cast<GKVehicle*>(object);
            if (vehicle && vehicle->pertainToVehicleClass(this))
                vehicles.append(vehicle);
        }
    }
    return vehicles;
}

GKObject* GKVehicleClassFactory(GKModel*, GKType*)
{
    return new GKVehicleClass();
}
