// Vehicle flags, tracking marks, vehicles driven from outside and the simple vehicle reads.

#include "microkernel/api/QKIApi.h"
#include "microkernel/api/QKIKernelServices.h"
#include "microkernel/api/QKIVehicleList.h"

#include "microkernel/behaviour/veh.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKCnxa.h"

#include <map>

namespace {

veh* setFlag(veh* vehicle, std::uint8_t bit, bool on)
{
    if (vehicle)
        vehicle->flags = static_cast<std::uint8_t>(on ? vehicle->flags | bit : vehicle->flags & ~bit);
    return vehicle;
}

bool hasFlag(const veh* vehicle, std::uint8_t bit)
{
    return vehicle && (vehicle->flags & bit) != 0;
}

/// The en-routed mark, set by nothing else in this kernel.
constexpr std::uint8_t kEnRouted = 1;

/// Vehicles driven from outside, by identifier; module state of the kernel.
std::map<int, veh*>& externallyDriven()
{
    static std::map<int, veh*> vehicles;
    return vehicles;
}

} // namespace

veh* QKIVehSetAsTrackedAttribute(veh* vehicle)
{
    return setFlag(vehicle, veh::eTracked, true);
}

veh* QKIVehSetAsEquipped(veh* vehicle)
{
    return setFlag(vehicle, veh::eEquipped, true);
}

veh* QKIVehSetAsNoEquipped(veh* vehicle)
{
    return setFlag(vehicle, veh::eEquipped, false);
}

veh* QKIVehSetAsEnRouteEnabled(veh* vehicle)
{
    return setFlag(vehicle, veh::eEnRouteGuidance, true);
}

veh* QKIVehSetAsNoEnRouteEnabled(veh* vehicle)
{
    return setFlag(vehicle, veh::eEnRouteGuidance, false);
}

veh* QKIVehSetAsNoEnRouted(veh* vehicle)
{
    return setFlag(vehicle, kEnRouted, false);
}

veh* QKIVehSetAsExternalDriven(veh* vehicle)
{
    return setFlag(vehicle, veh::eExternallyDriven, true);
}

veh* QKIVehSetAsNoExternalDriven(veh* vehicle)
{
    return setFlag(vehicle, veh::eExternallyDriven, false);
}

bool QKIVehIsTracked(veh* vehicle)
{
    return hasFlag(vehicle, veh::eTracked);
}

bool QKIVehIsEquipped(veh* vehicle)
{
    return hasFlag(vehicle, veh::eEquipped);
}

bool QKIVehIsExternalDriven(veh* vehicle)
{
    return hasFlag(vehicle, veh::eExternallyDriven);
}

bool QKIVehIsEnRouteEnabled(veh* vehicle)
{
    return hasFlag(vehicle, veh::eEnRouteGuidance);
}

// The tracking records of tracked vehicles come with the behaviour's tracking; until then
// tracking is the vehicle's tracked mark alone.
int QKIVehSetAsTracked(int idVeh)
{
    veh* vehicle = QKIGetpVehicle(idVeh);
    if (!vehicle)
        return -7013;
    QKIVehSetAsTrackedAttribute(vehicle);
    return 0;
}

int QKIVehSetAsTrackedbyPointer(veh* vehicle)
{
    QKIVehSetAsTrackedAttribute(vehicle);
    return 0;
}

int QKIVehSetAsNoTracked(int idVeh)
{
    setFlag(QKIGetpVehicle(idVeh), veh::eTracked, false);
    return 0;
}

int QKIVehGetIdVehTypeVRX(veh* vehicle)
{
    const YXKModel& model = *YXKModel::getModel();
    if (!vehicle || vehicle->type < 1 || static_cast<size_t>(vehicle->type) >= model.vehicleTypes.size())
        return 0;
    return model.vehicleTypes[static_cast<size_t>(vehicle->type)].id;
}

int QKIVehPathType(veh* vehicle)
{
    if (!vehicle || vehicle->type <= 0 || !vehicle->extraInf)
        return -1;
    switch (vehicle->extraInf->GetExtraInfType()) {
    case VehExtraInf::eOD:
        // Historical routes and trees come with the assignment's paths.
        return static_cast<const VehODInf*>(vehicle->extraInf)->path ? 0 : -1;
    case VehExtraInf::ePT:
        return 3;
    case VehExtraInf::eFleet:
        return 4;
    default:
        return -1;
    }
}

int QKIVehGetTurningAngle(veh* vehicle)
{
    const YXKCnxa* turning = vehicle && vehicle->nextTurnings ? vehicle->nextTurnings[0] : nullptr;
    return turning ? turning->turnAngle : 0;
}

void QKIAddVehicleExternalDriven(veh* vehicle)
{
    if (!vehicle)
        return;
    externallyDriven()[vehicle->idVeh] = vehicle;
    QKIVehSetAsExternalDriven(vehicle);
}

void QKIResetVehiclesExternalDriven()
{
    for (auto& entry : externallyDriven())
        QKIVehSetAsNoExternalDriven(entry.second);
    externallyDriven().clear();
}

bool QKICheckVehicleExternalDriven(int idVeh)
{
    return externallyDriven().count(idVeh) != 0;
}

int QKIVehTrackedDelete(int idVeh)
{
    veh* vehicle = QKIGetpVehicle(idVeh);
    if (!QKIVehIsTracked(vehicle))
        return -7012;
    return QKIRemoveVehicleFromSystem(vehicle);
}

double QKIVehGetPosition(veh* vehicle)
{
    return vehicle ? vehicle->position : 0.0;
}

double QKIVehGetSpeed(veh* vehicle)
{
    return vehicle ? vehicle->speed : 0.0;
}

int QKIVehGetVehType(veh* vehicle)
{
    return vehicle ? vehicle->type : 0;
}

void ForgetVehicle(const veh* vehicle)
{
    if (!vehicle)
        return;
    QKIVehicleList::current().forget(vehicle);
    auto& driven = externallyDriven();
    const auto found = driven.find(vehicle->idVeh);
    if (found != driven.end() && found->second == vehicle)
        driven.erase(found);
}
