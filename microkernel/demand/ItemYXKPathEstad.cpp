#include "microkernel/demand/ItemYXKPathEstad.h"

#include "microkernel/behaviour/veh.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/enti.h"

#include <algorithm>

ItemYXKPathEstad::ItemYXKPathEstad(int nbVehicleTypes)
    : types(static_cast<std::uint16_t>(std::max(nbVehicleTypes, 0)))
    , vehicles(static_cast<size_t>(types) + 1, 0)
    , timePerKm(static_cast<size_t>(types) + 1, 0.0)
{
}

void ItemYXKPathEstad::Reset()
{
    std::fill(vehicles.begin(), vehicles.end(), 0);
    std::fill(timePerKm.begin(), timePerKm.end(), 0.0);
}

void ItemYXKPathEstad::CollectVehicleEstad(const veh* vehicle, double time)
{
    if (!vehicle)
        return;
    // Negative once the front has passed the end: the trip ended within the step.
    const double toEnd = vehicle->currentEntity && vehicle->speed > 0.01
        ? (vehicle->currentEntity->endPos - vehicle->position) / vehicle->speed
        : 0.0;
    const double tripTime
        = time + YXKModel::getModel()->simulationStep + toEnd - vehicle->systemEntranceTime;
    CollectTrip(vehicle->type, tripTime, vehicle->totalDistance);
}

void ItemYXKPathEstad::CollectTrip(int vehicleType, double tripTime, double totalDistance)
{
    if (!(totalDistance > 0.0))
        return;
    const bool typed = vehicleType >= 1 && vehicleType <= types;
    ++vehicles[0];
    if (typed)
        ++vehicles[static_cast<size_t>(vehicleType)];
    const double value = tripTime / totalDistance * 1000.0;
    timePerKm[0] += value;
    if (typed)
        timePerKm[static_cast<size_t>(vehicleType)] += value;
}

double ItemYXKPathEstad::GetTravelTime(int vehicleType) const
{
    if (vehicleType < 0 || vehicleType > types)
        return 0.0;
    const int count = vehicles[static_cast<size_t>(vehicleType)];
    return count > 0 ? timePerKm[static_cast<size_t>(vehicleType)] / count : 0.0;
}

int ItemYXKPathEstad::GetNbVeh(int vehicleType) const
{
    return vehicleType >= 0 && vehicleType <= types ? vehicles[static_cast<size_t>(vehicleType)] : 0;
}
