#include "microkernel/statistics/VehicleCounts.h"

#include "microkernel/behaviour/veh.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"

void ActualizarConte(YXKModel&, enti* from, enti* to, veh*)
{
    // Entity counts never wrap.
    if (from && from->numVehicles > 0)
        --from->numVehicles;
    if (to && to->numVehicles < 65535)
        ++to->numVehicles;
}

void ActualizarConteSis(YXKModel& model, int change, veh* vehicle)
{
    SimulationState* state = model.getSimulationState();
    if (!state || !vehicle)
        return;
    model.lock();
    if (change > 0) {
        state->IncreaseVehIn(vehicle->type, 1);
    } else if (change < 0) {
        state->DecreaseVehIn(vehicle->type);
        state->IncreaseVehOut(vehicle->type);
    }
    model.unlock();
}

void AddStoppedVehicle(YXKModel&, veh* vehicle, enti* entity, bool newStop)
{
    if (newStop) {
        vehicle->stopped = 1;
        ++vehicle->numStops;
        if (vehicle->numStopsInSection < 65535)
            ++vehicle->numStopsInSection;
    }
    if (entity && entity->numStopped < 65535)
        ++entity->numStopped;
}

void RemoveStoppedVehicle(YXKModel& model, veh* vehicle, enti* entity, bool endStop)
{
    if (endStop) {
        vehicle->stopped = 0;
        vehicle->stopTimeTotal += model.simulationStep;
        vehicle->stopTimeInSection += model.simulationStep;
    }
    if (entity && entity->numStopped > 0)
        --entity->numStopped;
}

void UpdateVehicleStopState(YXKModel& model, veh* vehicle)
{
    if (vehicle->type < 1)
        return;
    const double step = model.simulationStep;
    if (vehicle->currentStopTime <= 0.0) {
        if (vehicle->speed <= model.queueUpSpeed)
            vehicle->currentStopTime = step;
    } else if (vehicle->speed > 4.0) {
        vehicle->currentStopTime = 0.0;
    } else {
        vehicle->currentStopTime += step;
    }
    vehicle->stoppedPrevious = vehicle->stopped;
    if (vehicle->stopped) {
        if (vehicle->speed > model.queueLeavingSpeed) {
            RemoveStoppedVehicle(model, vehicle, vehicle->previousEntity, true);
        } else {
            vehicle->stopTimeTotal += step;
            vehicle->stopTimeInSection += step;
        }
    } else if (vehicle->speed <= model.queueUpSpeed) {
        AddStoppedVehicle(model, vehicle, vehicle->currentEntity, true);
    }
    if (vehicle->currentEntity != vehicle->previousEntity && vehicle->stopped && vehicle->stoppedPrevious
        && vehicle->currentEntity && vehicle->previousEntity
        && vehicle->currentEntity->section == vehicle->previousEntity->section) {
        RemoveStoppedVehicle(model, vehicle, vehicle->previousEntity, false);
        AddStoppedVehicle(model, vehicle, vehicle->currentEntity, false);
    }
}
