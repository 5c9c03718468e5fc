#include "plugins/micro/vehicles/GKSimVehicleDelCmd.h"

#include "gui/mainwindow/GGui.h"
#include "kernel/core/GKModel.h"
#include "microkernel/api/QKIApi.h"
#include "microkernel/behaviour/veh.h"
#include "plugins/micro/vehicles/GKSimVehicle.h"

GKSimVehicleDelCmd::GKSimVehicleDelCmd() = default;

GKSimVehicleDelCmd::~GKSimVehicleDelCmd() = default;

bool GKSimVehicleDelCmd::init(GKObject* object)
{
    const bool result = GKObjectDelCmd::init(object);
    setUndoable(false);
    return result;
}

void GKSimVehicleDelCmd::doit()
{
    auto* vehicle = dynamic_cast<GKSimVehicle*>(getObject());
    if (!vehicle) {
        GKObjectDelCmd::doit();
        return;
    }
    GKModel* model = vehicle->getModel();
    if (model && model->getGui())
        model->getGui()->invalidateViews(false);
    void* kernelVehicle = vehicle->getVemoraVehicle();
    GKObjectDelCmd::doit();
    // The object is the run's from here: the kernel reports the removal and the run deletes it.
    setObject(nullptr);
    if (kernelVehicle)
        QKIRemoveVehicleFromSystem(static_cast<veh*>(kernelVehicle));
}
