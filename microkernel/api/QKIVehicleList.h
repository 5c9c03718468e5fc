#pragma once
// The current vehicle list of the API: the vehicles of one section or junction, made by a count
// call and addressed by index until the vehicles next move.

#include "microkernel/yxkernel_export.h"

#include <vector>

class SimulationState;
class YXKModel;
struct veh;

class YXKERNEL_EXPORT QKIVehicleList
{
public:
    enum Kind { eSection = 0, eJunction = 1 };

    /// The one list of the process.
    static QKIVehicleList& current();

    /// Empties the list and makes it the list of that section or junction at the model's time.
    void start(int id, Kind kind, const YXKModel& model);
    /// Appends a vehicle, growing the array by 50 entries when full; a failed growth marks the
    /// list as failed.
    void append(veh* vehicle);
    bool failed() const { return growthFailed; }
    int count() const { return size; }
    /// 0 and the vehicle at the index, or -4004 (not the list of that section or junction) or
    /// -4003 (no vehicle there, or the list was made before the vehicles last moved).
    int at(int id, Kind kind, int index, const YXKModel& model, veh** vehicle) const;
    /// Clears every slot that holds the vehicle (it is leaving the system).
    void forget(const veh* vehicle);

private:
    std::vector<veh*> items;
    int size = 0;
    int entity = 0;
    Kind kind = eSection;
    bool made = false;
    bool growthFailed = false;
    /// The clock the list was made at: the vehicles move only when the clock advances.
    const SimulationState* madeIn = nullptr;
    double madeAt = 0.0;
};
