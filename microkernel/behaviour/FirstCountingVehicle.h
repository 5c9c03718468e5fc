#pragma once
// The walk over an entity's vehicles from its tail, the most upstream one, to the first vehicle
// that counts, judged by where it stood at the start of the step.

#include "microkernel/api/QKIVehicle.h"
#include "microkernel/behaviour/GiveWay.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/network/KernelList.h"
#include "microkernel/network/enti.h"

/// The first vehicle of `entity` from its tail that is updated this step and that
/// `counts(vehicle, position, speed)` accepts, with its start-of-step position and speed; null
/// when none does (position and speed are meaningless then).
template <typename Counts>
const veh* FirstCountingVehicle(
    const YXKModel& model, const enti* entity, Counts counts, double& position, double& speed)
{
    for (void* v = entity->vehicles.tail; v; v = PreviousElem(v)) {
        const auto* vehicle = static_cast<const veh*>(v);
        if (!IsVehUpdatedThisStep(model, vehicle))
            continue;
        StartOfStepState(model, vehicle, position, speed);
        if (counts(vehicle, position, speed))
            return vehicle;
    }
    return nullptr;
}
