#include "microkernel/input/QKAStateDemand.h"

#include <algorithm>

QKAStateVehMod::~QKAStateVehMod() = default;
QKAStateEntrance::~QKAStateEntrance() = default;

QKAStateSection::QKAStateSection(int entranceCount, int vehicleTypes, int exits)
    : nbVehicleTypes(std::max(vehicleTypes, 0))
    , nbEntrances(std::max(entranceCount, 0))
    , nbExits(std::max(exits, 0))
{
    QKAStateVehMod row;
    row.turnings.resize(static_cast<size_t>(nbExits));
    QKAStateEntrance entrance;
    entrance.vehicleTypes.assign(static_cast<size_t>(nbVehicleTypes), row);
    entrances.assign(static_cast<size_t>(nbEntrances), entrance);
}

QKAStateSection::~QKAStateSection() = default;

void QKAStateSection::setData(int entrance, int vehicleType, int exit, double flow, double percentage)
{
    if (entrance < 0 || static_cast<size_t>(entrance) >= entrances.size())
        return;
    std::vector<QKAStateVehMod>& types = entrances[static_cast<size_t>(entrance)].vehicleTypes;
    if (vehicleType < 0 || static_cast<size_t>(vehicleType) >= types.size())
        return;
    QKAStateVehMod& row = types[static_cast<size_t>(vehicleType)];
    if (exit != -1) {
        if (exit < 0 || static_cast<size_t>(exit) >= row.turnings.size())
            return;
        row.turnings[static_cast<size_t>(exit)].share = percentage / 100.0;
    }
    row.flow = flow;
}
