#include "microkernel/behaviour/CourtesyYield.h"

#include "microkernel/api/QKIVehicle.h"
#include "microkernel/behaviour/CarFollowing.h"
#include "microkernel/behaviour/LeaderInfo.h"
#include "microkernel/behaviour/VehicleManager.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/enti.h"

#include <algorithm>
#include <cmath>

namespace {

double now(const YXKModel& model)
{
    const SimulationState* state = model.getSimulationState();
    return state ? state->GetTime() : 0.0;
}

double deceleration(const YXKModel& model, const veh* vehicle, double speed, int k, const veh* leader,
    double gap, double leaderSpeed)
{
    return GetDecelerationComponentInGippsModel(speed, vehicle->normalDeceleration, k, leaderSpeed, gap,
        EstimateLeaderDeceleration(model, vehicle, leader), model.simulationStep,
        model.considerOwnStateAsRealTime);
}

double acceleration(const YXKModel& model, const veh* vehicle, int k)
{
    return GetAccelerationComponentInGippsModelForSpeed(model, vehicle, vehicle->freeFlowSpeed,
        GetMaxAccelerationOnSlope(vehicle), k, model.simulationStep, model.simulationStep);
}

/// Records the move of the step (the speed kept when the vehicle barely moves is 0).
void move(YXKModel& model, veh* vehicle, enti* entity, double v, double dx)
{
    const double dt = model.simulationStep;
    if (vehicle->maxAcceleration * dt / 10.0 > v)
        v = 0.0;
    ShiftVehPastStates(model, vehicle, vehicle->position + dx, v);
    vehicle->totalDistance += dx;
    vehicle->previousEntity = vehicle->currentEntity = entity;
    vehicle->updateTime = now(model) + dt;
}

double displacement(double dt, double v, double speed)
{
    return v < speed ? dt * (v + speed) / 2.0 : v * dt;
}

/// The bounded step; `own` is the history index of the vehicle's own state.
void boundedStep(YXKModel& model, veh* V, double bound, int k, int own, bool brakingBound)
{
    const double dt = model.simulationStep;
    enti* E = V->currentEntity;
    const veh* L = V->leader;
    double v = acceleration(model, V, k);
    if (L) {
        const double gap = QKIGetXAnterior(model, L, k) - (MinGapToLeader(V, L) + L->length)
            - QKIGetXAnterior(model, V, own);
        v = std::min(v,
            deceleration(
                model, V, QKIGetVelAnterior(model, V, own), k, L, gap, QKIGetVelAnterior(model, L, k)));
    }
    v = std::min(v, bound);
    if (brakingBound)
        v = std::max(v, V->speed + dt * V->maxDeceleration);
    v = std::max(std::min(v, acceleration(model, V, k)), 0.0);
    double dx = displacement(dt, v, V->speed);
    if (L)
        EnforceHeadwayAndNoOverlap(model, V, L, L->position, L->length, L->speed, v, dt, dx);
    move(model, V, E, v, dx);
}

} // namespace

int DejaPaso(YXKModel& model, veh* A, veh* B, double x)
{
    if (!A || !B || B->type < 1)
        return 1;
    // A link to a vehicle further back in A's lane is kept.
    if (const veh* C = B->courtesyTarget)
        if (C != A && C->currentEntity == A->currentEntity && A->position > C->position)
            return 1;
    if (model.IsUpdated(B->updateTime)) {
        const double e = B->position + x;
        const double middle
            = (model.IsUpdated(A->updateTime) ? A->position : QKIGetXAnterior(model, A, 1)) - A->length / 2.0;
        if (!(e < middle))
            return 1;
        if (A->currentEntity && A->currentEntity->kind == enti::eOnRamp) {
            const bool first = A->currentEntity->vehicles.head == A;
            if (!first || e > A->position - A->length - (B->minDistanceVeh + 0.01))
                return 1;
        }
    }
    if (B->courtesyTarget)
        B->courtesyTarget->courtesyYielder = nullptr;
    if (A->courtesyYielder)
        A->courtesyYielder->courtesyTarget = nullptr;
    B->courtesyTarget = A;
    B->courtesyOffset = x;
    A->courtesyYielder = B;
    return 1;
}

void DropCourtesyLinks(veh* vehicle)
{
    if (vehicle->courtesyTarget)
        vehicle->courtesyTarget->courtesyYielder = nullptr;
    if (vehicle->courtesyYielder)
        vehicle->courtesyYielder->courtesyTarget = nullptr;
    vehicle->courtesyTarget = vehicle->courtesyYielder = nullptr;
}

int CourtesyCarFollowingStep(YXKModel& model, veh* V, int k)
{
    const double dt = model.simulationStep;
    enti* E = V->currentEntity;
    veh* T = V->courtesyTarget;
    const double x = V->position;
    const double vacc = acceleration(model, V, k);
    V->nextEntityLink = nullptr;
    V->nextEntityFrom = nullptr;
    VehiclesTemps* temps = model.vehicleManager.getPool(-1);
    veh* temporary = nullptr;
    if (!V->leader) {
        temporary = model.vehicleManager.GetNewVehTemp(temps);
        if (temporary && BuildNextEntityLeader(model, V, E, nullptr, temporary, 0, temps))
            InsertFirstElem(&E->vehicles, temporary);
        else if (temporary) {
            model.vehicleManager.FreeVehTemp(temps, temporary);
            temporary = nullptr;
        }
    }
    const veh* L = V->leader;
    double v = vacc;
    if (L) {
        const double gap = QKIGetXAnterior(model, L, k) - (MinGapToLeader(V, L) + L->length) - x;
        v = std::min(v, deceleration(model, V, V->speed, k, L, gap, QKIGetVelAnterior(model, L, k)));
    }
    if (T) {
        const int kT = model.IsUpdated(T->updateTime) ? k : k - 1;
        const double targetBack
            = QKIGetXAnterior(model, T, std::max(kT, 0)) - (T->length + V->minDistanceVeh + 0.02);
        double vT = deceleration(model, V, V->speed, k, T, targetBack - (x + V->courtesyOffset),
            QKIGetVelAnterior(model, T, std::max(kT, 0)));
        vT = std::max(vT, V->speed + dt * V->maxDeceleration);
        v = std::min(v, vT);
    }
    v = std::max(0.0, std::min(v, vacc));
    double dx = displacement(dt, v, V->speed);
    if (L)
        EnforceHeadwayAndNoOverlap(model, V, L, L->position, L->length, L->speed, v, dt, dx);
    // Never closer than the minimum distance behind the back of the vehicle let in.
    if (T) {
        const double a = T->position - (T->length + V->minDistanceVeh);
        if (x + V->courtesyOffset + dx >= a)
            dx = std::max(0.0, a - (x + V->courtesyOffset));
    }
    move(model, V, E, v, dx);
    if (temporary) {
        RemoveElem(&E->vehicles, temporary);
        model.vehicleManager.FreeVehTemp(temps, temporary);
    }
    return 0;
}

int BoundedCarFollowingStep(YXKModel& model, veh* V, double bound, int k)
{
    if (model.IsUpdated(V->updateTime))
        return 1;
    if (V->laneChangeTicks > 0) {
        V->laneChangeTime = now(model);
        --V->laneChangeTicks;
    }
    boundedStep(model, V, bound, k, k, true);
    return 1;
}

int BoundedCarFollowingStepInLaneChange(YXKModel& model, veh* V, double bound, int k)
{
    if (model.IsUpdated(V->updateTime))
        return 0;
    boundedStep(model, V, bound, k, std::max(k - 1, 0), false);
    V->laneChangeTime = now(model);
    return 0;
}

double SafetyDistance(const YXKModel&, const veh* V, bool giveWay, bool minimumDistance)
{
    const double base = minimumDistance ? V->minDistanceVeh : V->freeFlowSpeed;
    if (V->speed > 0.0) {
        const double b = V->normalDeceleration < 0.0 ? V->normalDeceleration : -1.0;
        return std::max(base, (std::sqrt(-2.0 * V->speed / b) - 1.0) * V->speed);
    }
    if (giveWay && V->giveWayTime < V->currentStopTime)
        return V->minDistanceVeh;
    return std::max(base, 0.0);
}

bool CanDecelerateComfortably(
    const YXKModel& model, const veh* V, double o, int k, double xL, double vL, double b)
{
    const double s = GetDecelerationComponentInGippsModel(V->speed, V->normalDeceleration, k, vL,
        xL - (V->position + o), b, model.simulationStep, model.considerOwnStateAsRealTime);
    return model.simulationStep * V->normalDeceleration <= s - V->speed;
}

veh* FindFollowerAbleToYield(const YXKModel& model, veh* V, double& o, double p, double w, const veh* M)
{
    for (veh* F = V->follower; F; F = F->follower) {
        if (F->type < 1)
            return nullptr;
        if (F->position + o > p - F->minDistanceVeh)
            continue;
        if (CanDecelerateComfortably(model, F, o, 1, p, w, EstimateLeaderDeceleration(model, F, M)))
            return F;
    }
    return nullptr;
}
