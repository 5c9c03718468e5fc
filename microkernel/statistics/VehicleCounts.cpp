#include "microkernel/statistics/VehicleCounts.h"

#include "microkernel/behaviour/veh.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "microkernel/statistics/EstadManager.h"
#include "microkernel/statistics/StatisticsGathering.h"
#include "microkernel/statistics/StatisticsRecords.h"
#include "simlibs/basecontainers/RAZeziObject.h"

#include <algorithm>

namespace {

double clockOf(const YXKModel& model)
{
    const SimulationState* state = model.getSimulationState();
    return state ? state->GetTime() : 0.0;
}

/// The occupancy step on a holder's current partial (when intervals are kept) and run record,
/// for slot 0 and, with per-type statistics, the vehicle's slot.
void stepRecords(const YXKModel& model, ConteLists& lists, const veh* vehicle, int delta)
{
    const EstadManager& m = *model.GetEstadManager();
    const double t = clockOf(model);
    const int slot
        = m.GetAllVehTypes() && vehicle && vehicle->type >= 1 && vehicle->type <= model.vehicleTypeCount
        ? vehicle->type
        : 0;
    for (conte* record : { m.GetEstadTime() > 0.0 ? lists.partial.tail : nullptr, lists.run.tail }) {
        if (!record)
            continue;
        ConteStep(*record, 0, delta, t);
        if (slot != 0)
            ConteStep(*record, slot, delta, t);
    }
}

void stepEntity(const YXKModel& model, const enti* entity, const veh* vehicle, int delta)
{
    if (entity->lane < 1 || !model.GetEstadManager()->GetEstadGlobal())
        return;
    // Lookups only: the records are made between steps, never during the vehicle update.
    auto& entities = model.GetStatisticsRecords()->entities;
    const auto found = entities.find(entity);
    if (found != entities.end() && found->second.run.tail)
        stepRecords(model, found->second, vehicle, delta);
}

} // namespace

void ActualizarConte(YXKModel& model, enti* from, enti* to, veh* vehicle)
{
    // Entity counts never wrap.
    if (from) {
        if (from->numVehicles > 0)
            --from->numVehicles;
        stepEntity(model, from, vehicle, -1);
    }
    if (to) {
        if (to->numVehicles < 65535)
            ++to->numVehicles;
        stepEntity(model, to, vehicle, +1);
    }
}

void ActualizarConteSis(YXKModel& model, int change, veh* vehicle)
{
    SimulationState* state = model.getSimulationState();
    if (!state || !vehicle)
        return;
    model.lock();
    if (model.GetEstadManager()->HasEstadSystem())
        stepRecords(model, model.GetStatisticsRecords()->systemConte, vehicle, change > 0 ? +1 : -1);
    if (change > 0) {
        state->IncreaseVehIn(vehicle->type, 1);
    } else if (change < 0) {
        state->DecreaseVehIn(vehicle->type);
        state->IncreaseVehOut(vehicle->type);
    }
    model.unlock();
}

namespace {

VehODInf* odInformation(const veh* vehicle)
{
    return vehicle->extraInf && vehicle->extraInf->GetExtraInfType() == VehExtraInf::eOD
        ? static_cast<VehODInf*>(vehicle->extraInf)
        : nullptr;
}

/// The queue of one slot of a record: +1 raises it (and its maximum), −1 lowers it, never
/// below 0.
void queueStep(conte& record, int slot, int delta, double t)
{
    const auto k = static_cast<size_t>(slot);
    record.qVehTime[k] += (t - record.qLastTime[k]) * record.nQueued[k];
    if (delta > 0) {
        ++record.nQueued[k];
        record.maxQueued[k] = std::max(record.maxQueued[k], record.nQueued[k]);
    } else if (record.nQueued[k] > 0) {
        --record.nQueued[k];
    }
    record.qLastTime[k] = t;
}

/// The queue change on a holder's current partial and run records; false, after the kernel's
/// message, when a record that should exist is missing.
bool queueRecords(const YXKModel& model, ConteLists& lists, const veh* vehicle, int delta)
{
    const EstadManager& m = *model.GetEstadManager();
    const bool partial = m.GetEstadTime() > 0.0;
    if ((partial && !lists.partial.tail) || !lists.run.tail) {
        giprint("ERROR: estructura conte inexistent\n");
        return false;
    }
    const double t = clockOf(model);
    const int slot = m.GetAllVehTypes() && vehicle->type >= 1 && vehicle->type <= model.vehicleTypeCount
        ? vehicle->type
        : 0;
    for (conte* record : { partial ? lists.partial.tail : nullptr, lists.run.tail }) {
        if (!record)
            continue;
        queueStep(*record, 0, delta, t);
        if (slot != 0)
            queueStep(*record, slot, delta, t);
    }
    return true;
}

/// A stopped vehicle joins (+1) or leaves (−1) the queues of a counting entity and of the system.
void changeQueues(YXKModel& model, const veh* vehicle, const enti* entity, int delta)
{
    if (!entity || entity->lane < 1)
        return;
    const EstadManager& m = *model.GetEstadManager();
    StatisticsRecords& records = *model.GetStatisticsRecords();
    if (m.HasConteEnti(entity) && !queueRecords(model, records.entities.find(entity)->second, vehicle, delta))
        return;
    if (m.HasEstadSystem()) {
        // The system's records are shared by the blocks of a parallel update.
        model.lock();
        queueRecords(model, records.systemConte, vehicle, delta);
        model.unlock();
    }
}

} // namespace

void AddStoppedVehicle(YXKModel& model, veh* vehicle, enti* entity, bool newStop)
{
    if (newStop) {
        if (vehicle->numStopsInSection < 65535)
            ++vehicle->numStopsInSection;
        vehicle->stopped = 1;
        if (VehODInf* od = odInformation(vehicle))
            ++od->groupStops;
        ++vehicle->numStops;
    }
    if (entity && entity->numStopped < 65535)
        ++entity->numStopped;
    changeQueues(model, vehicle, entity, +1);
}

void RemoveStoppedVehicle(YXKModel& model, veh* vehicle, enti* entity, bool endStop)
{
    if (endStop) {
        vehicle->stopped = 0;
        vehicle->stopTimeTotal += model.simulationStep;
        vehicle->stopTimeInSection += model.simulationStep;
        if (VehODInf* od = odInformation(vehicle))
            od->groupStopTime += model.simulationStep;
    }
    if (entity && entity->numStopped > 0)
        --entity->numStopped;
    changeQueues(model, vehicle, entity, -1);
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
            if (VehODInf* od = odInformation(vehicle))
                od->groupStopTime += step;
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
