#pragma once
// Travel time per kilometre of the vehicles that followed a path, in total (element 0) and per
// vehicle type.

#include "microkernel/yxkernel_export.h"

#include <cstdint>
#include <vector>

struct veh;

class YXKERNEL_EXPORT ItemYXKPathEstad
{
public:
    explicit ItemYXKPathEstad(int nbVehicleTypes);

    void Reset();
    /// Counts the trip of a vehicle leaving its path in the step that began at `time`: it ends
    /// when its front crosses the end of its entity, one step later less its overshoot.
    void CollectVehicleEstad(const veh* vehicle, double time);
    /// Counts a trip of the type that took `tripTime` seconds over `totalDistance` metres. A trip
    /// without distance has no per-kilometre time and adds nothing.
    void CollectTrip(int vehicleType, double tripTime, double totalDistance);
    /// Mean seconds per kilometre of the type (0: all types); 0 without vehicles.
    double GetTravelTime(int vehicleType) const;
    int GetNbVeh(int vehicleType) const;

private:
    std::uint16_t types;
    std::vector<std::int32_t> vehicles;
    std::vector<double> timePerKm;
};
