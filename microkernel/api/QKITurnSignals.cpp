// The drawing state of vehicles: turn signals for lane changes and turnings, and brake lights,
// kept only while graphical vehicle information is active.

#include "microkernel/api/QKIKernelServices.h"

#include "microkernel/behaviour/veh.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"

namespace {

enum Cause : std::int16_t { eNone = 0, eIntention = 1, eLaneChange = 2, eTurning = 3 };

/// m/s² of deceleration from which the brake light shows.
double& brakeLightDeceleration()
{
    static double threshold = 0.0;
    return threshold;
}

const YXKSection* sectionOf(const enti* entity)
{
    return entity && entity->kind != enti::eJunction ? static_cast<const YXKSection*>(entity->section)
                                                     : nullptr;
}

void clearSignals(veh* vehicle)
{
    vehicle->signalCause = eNone;
    vehicle->leftTurnSignal = vehicle->rightTurnSignal = 0;
}

/// From lane a to lane b (lanes count from the right); a missing lane (below 0) means the
/// road's edge, whose side the rule of the road decides.
void applySignalRule(veh* vehicle, int a, int b)
{
    const bool leftDriving = YXKModel::getModel()->roadSide != 0;
    bool left = false;
    if (a >= 0 && b >= 0)
        left = a < b;
    else if (a >= 0)
        left = leftDriving;
    else
        left = !leftDriving;
    const bool right = a >= 0 && b >= 0 ? b < a : !left;
    vehicle->leftTurnSignal = left ? 1 : 0;
    vehicle->rightTurnSignal = right ? 1 : 0;
}

void turningSignal(veh* vehicle, int angle)
{
    vehicle->signalCause = eTurning;
    vehicle->leftTurnSignal = angle > 210 ? 1 : 0;
    vehicle->rightTurnSignal = angle < 150 ? 1 : 0;
}

} // namespace

void SetBrakeLightDeceleration(double metresPerSecondSquared)
{
    brakeLightDeceleration() = metresPerSecondSquared;
}

void UpdateVehTurnSignals(veh* vehicle)
{
    if (!vehicle || !GraphicalInfoActive())
        return;
    switch (vehicle->signalCause) {
    case eIntention:
        clearSignals(vehicle);
        break;
    case eLaneChange:
        if (vehicle->laneChangeTicks <= 0)
            clearSignals(vehicle);
        break;
    case eTurning: {
        const enti* entity = vehicle->currentEntity;
        const YXKSection* section = sectionOf(entity);
        const bool fromJunction = vehicle->previousEntity && vehicle->previousEntity->kind == enti::eJunction;
        if (section && !section->internalRoad
            && (vehicle->position - entity->startPos < 10.0 || fromJunction))
            clearSignals(vehicle);
        break;
    }
    default:
        break;
    }
    vehicle->brakeLight = 0;
}

void SignalLaneChangeIntention(veh* vehicle, int laneFrom, int laneTo)
{
    if (!vehicle || !GraphicalInfoActive() || vehicle->signalCause >= eLaneChange)
        return;
    vehicle->signalCause = eIntention;
    applySignalRule(vehicle, laneFrom, laneTo);
}

void SetVehTurnSignals(veh* vehicle, int laneFrom, int laneTo)
{
    if (!vehicle || !GraphicalInfoActive() || vehicle->signalCause > eLaneChange)
        return;
    vehicle->signalCause = eLaneChange;
    applySignalRule(vehicle, laneFrom, laneTo);
}

void SetVehTurnSignalsForNextTurn(veh* vehicle)
{
    if (!vehicle || !GraphicalInfoActive() || !vehicle->nextTurnings)
        return;
    const YXKSection* section = sectionOf(vehicle->currentEntity);
    const YXKCnxa* turning = vehicle->nextTurnings[0];
    if (!section || !turning || section->internalRoad)
        return;
    // A single connection that only continues the road's group or leaves the network is no turn.
    if (section->GetNbCnxas() == 1
        && (section->IsAnExit() || !turning->destination || section->GetNextInGroup()))
        return;
    if (GetVehDistance2End(vehicle) >= 30.0)
        return;
    const int angle = turning->turnAngle;
    const bool intoInternal = turning->destination && turning->destination->internalRoad;
    if ((angle < 150 || angle > 210) && !intoInternal) {
        turningSignal(vehicle, angle);
        return;
    }
    const YXKModel& model = *YXKModel::getModel();
    const YXKCnxa* second = model.vehicleManager.GetLookAhead() > 1 ? vehicle->nextTurnings[1] : nullptr;
    if (intoInternal && second)
        turningSignal(vehicle, angle + second->turnAngle - 180);
}

void SetVehBrakeLight(veh* vehicle, double step)
{
    if (!vehicle || !GraphicalInfoActive())
        return;
    const YXKModel& model = *YXKModel::getModel();
    const double previous = model.vehicleManager.GetHistoryLength() > 0 && vehicle->speedHistory
        ? vehicle->speedHistory[0]
        : vehicle->speed;
    const bool braking
        = vehicle->speed == 0.0 || vehicle->speed - previous <= -brakeLightDeceleration() * step;
    vehicle->brakeLight = braking ? 1 : 0;
}
