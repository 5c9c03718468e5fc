#include "microkernel/api/QKIVehicle.h"

#include "microkernel/api/QKIApi.h"
#include "microkernel/api/QKIKernelServices.h"
#include "microkernel/api/ShadowEntities.h"

#include "microkernel/behaviour/Conflicts.h"
#include "microkernel/behaviour/CourtesyYield.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/demand/NextTurnings.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "microkernel/statistics/VehicleCounts.h"

#include <algorithm>
#include <cmath>

namespace {

int historyLength(const YXKModel& model)
{
    return model.vehicleManager.GetHistoryLength();
}

int roundHalfAway(double value)
{
    return static_cast<int>(std::lround(value));
}

} // namespace

double QKIGetXAnterior(const YXKModel& model, const veh* vehicle, int k)
{
    if (k == 0)
        return vehicle->position;
    return k >= 1 && k <= historyLength(model) ? vehicle->positionHistory[k - 1] : 0.0;
}

double QKIGetVelAnterior(const YXKModel& model, const veh* vehicle, int k)
{
    if (k == 0)
        return vehicle->speed;
    return k >= 1 && k <= historyLength(model) ? vehicle->speedHistory[k - 1] : 0.0;
}

int QKIVehGetReactionTime(const YXKModel& model, const veh* vehicle, bool withSection)
{
    if (vehicle->type < 1)
        return 1;
    int steps = vehicle->reactionSteps;
    if (steps == 0 && model.simulationStep > 0.0)
        steps = std::max(1, roundHalfAway(vehicle->reactionTime / model.simulationStep));
    const enti* entity = vehicle->currentEntity;
    if (withSection && entity && entity->kind != enti::eJunction && entity->section)
        steps += static_cast<const YXKSection*>(entity->section)->reactionTimeVariation;
    return steps > 0 ? steps : 1;
}

void AdvanceSegmentIndex(veh* vehicle)
{
    const enti* entity = vehicle->currentEntity;
    if (!entity || !entity->cumDistances || vehicle->type < 1)
        return;
    if (vehicle->segmentIndex < 0)
        vehicle->segmentIndex = 0;
    while (vehicle->segmentIndex < entity->numSegments - 1
        && vehicle->position > entity->cumDistances[vehicle->segmentIndex + 1])
        ++vehicle->segmentIndex;
}

void SetVehPositionSpeed(YXKModel& model, veh* vehicle, double position, double speed, bool constant)
{
    vehicle->position = position;
    vehicle->speed = speed;
    AdvanceSegmentIndex(vehicle);
    const double step = model.simulationStep;
    for (int i = 1; i <= historyLength(model); ++i) {
        vehicle->speedHistory[i - 1] = speed;
        vehicle->positionHistory[i - 1] = constant ? position : position - step * speed * i;
    }
}

void ShiftVehPastStates(YXKModel& model, veh* vehicle, double position, double speed)
{
    const int n = historyLength(model);
    if (n > 0) {
        for (int i = n - 1; i > 0; --i) {
            vehicle->positionHistory[i] = vehicle->positionHistory[i - 1];
            vehicle->speedHistory[i] = vehicle->speedHistory[i - 1];
        }
        vehicle->positionHistory[0] = vehicle->position;
        vehicle->speedHistory[0] = vehicle->speed < 0.01 ? 0.0 : vehicle->speed;
    }
    vehicle->position = position;
    vehicle->speed = speed;
    AdvanceSegmentIndex(vehicle);
}

void SetVehStateFromLeaderInfo(YXKModel& model, const EntiLeaderRecord& info, veh* vehicle, double shift)
{
    vehicle->position = info.position + shift;
    vehicle->speed = info.speed;
    for (int i = 0; i < historyLength(model); ++i) {
        vehicle->positionHistory[i]
            = (info.positionHistory ? info.positionHistory[i] : info.position) + shift;
        vehicle->speedHistory[i] = info.speedHistory ? info.speedHistory[i] : info.speed;
    }
}

bool IsVehUpdatedThisStep(const YXKModel& model, const veh* vehicle)
{
    if (vehicle->type >= 1)
        return !(model.IsUpdated(vehicle->updateTime) && vehicle->currentEntity != vehicle->previousEntity);
    if (vehicle->type == veh::eLaneChangeShadow && vehicle->shadowOwner) {
        const veh* owner = vehicle->shadowOwner;
        return model.IsUpdated(owner->updateTime) && owner->currentEntity != owner->previousEntity;
    }
    return true;
}

void QKIRemoveVehicleExitedFromSystem(YXKModel& model, veh* vehicle)
{
    RemoveVehicleShadows(vehicle);
    if (vehicle->numConflictZones > 0)
        RemoveVehFromConflictZones(model, nullptr, vehicle, 4);
    DropCourtesyLinks(vehicle);
    enti* entity = vehicle->currentEntity;
    if (entity)
        RemoveElem(&entity->vehicles, vehicle);
    // Vehicles of several blocks may leave at once.
    model.lock();
    if (model.vehicleDeletedCallback)
        model.vehicleDeletedCallback(model.vehicleDeletedContext, vehicle);
    ForgetVehicle(vehicle);
    model.unlock();
    DropDeferredTurnings(vehicle);
    if (!model.hasDetectors) {
        model.vehicleManager.FreeVeh(nullptr, vehicle);
        return;
    }
    // The step's detection still reads it: the record goes back after the step.
    model.lock();
    DetectorMeasuresManager& measures = model.detectorMeasures;
    if ((measures.GetCycleDet() > 0.0 || measures.HihaDetectorsActuats()) && IsVehicleOverDetector(model, vehicle))
        measures.AddVehiclesSortits(vehicle);
    model.exitedVehicles.push_back(vehicle);
    model.unlock();
}

int QKIGetNumberMaximumTicsLaneChanging(veh* vehicle)
{
    return vehicle ? vehicle->laneChangeTicksTotal : 0;
}

int QKIEvaluateInitialTicsLaneChanging(veh* vehicle, YXKModel* model)
{
    if (!vehicle || !model || model->simulationStep <= 0.0)
        return 0;
    const double v = vehicle->speed;
    double duration = 3.0;
    if (v * 3.6 > 3.6) {
        const double r = std::max((v * 3.6) * (v * 3.6) / 101.6, 5.3);
        duration = std::min(3.0, (3.5 / v) / std::tan(std::asin(4.03 / r)));
    }
    return static_cast<int>(duration / model->simulationStep);
}

void OffsetVehPosition(YXKModel& model, veh* vehicle, double distance)
{
    vehicle->position += distance;
    for (int i = 0; i < historyLength(model); ++i)
        vehicle->positionHistory[i] += distance;
    vehicle->laneChangeStartPos += distance;
    if (vehicle->type > 0)
        AdvanceSegmentIndex(vehicle);
}

void CopyVehPastStates(YXKModel& model, veh* vehicle, const veh* source)
{
    for (int i = 0; i < historyLength(model); ++i) {
        vehicle->positionHistory[i] = source->positionHistory[i];
        vehicle->speedHistory[i] = source->speedHistory[i];
    }
    vehicle->position = source->position;
    vehicle->speed = source->speed;
}

void ClearVehTrackedFlag(veh* vehicle)
{
    if (vehicle)
        vehicle->flags = static_cast<std::uint8_t>(vehicle->flags & ~veh::eTracked);
}
