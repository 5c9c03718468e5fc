#include "microkernel/demand/ItemYXKPathEstad.h"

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
