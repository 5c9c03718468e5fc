#include "microkernel/behaviour/CarFollowing.h"

#include "microkernel/api/QKIVehicle.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

double now(const YXKModel& model)
{
    const SimulationState* state = model.getSimulationState();
    return state ? state->GetTime() : 0.0;
}

const YXKSection* sectionOf(const enti* entity)
{
    return entity && entity->kind != enti::eJunction ? static_cast<const YXKSection*>(entity->section)
                                                     : nullptr;
}

/// The next entity of a lane that leads to one lane only.
const enti* singleNext(const enti* lane)
{
    if (lane->numSuccessors != 1 || !lane->successors.head)
        return nullptr;
    return static_cast<const EntiSuccessorLink*>(lane->successors.head)->successor;
}

double SumSpeedsDownstreamInLane(
    const YXKModel& model, const enti* lane, double position, int k, double offset, int& counted, double& sum)
{
    const int wanted = model.twoLanesVehicles;
    const double reach = model.twoLanesMaxDistance;
    const int history = model.IsUpdated(lane->updateTime) ? k : k - 1;
    for (void* v = lane->vehicles.tail; v; v = PreviousElem(v)) {
        const auto* other = static_cast<const veh*>(v);
        const double at = QKIGetXAnterior(model, other, history) - lane->startPos + offset;
        if (at <= position)
            continue;
        if (at > position + reach || counted >= wanted)
            return sum;
        sum += QKIGetVelAnterior(model, other, history);
        ++counted;
    }
    const YXKSection* section = sectionOf(lane);
    const enti* next = singleNext(lane);
    offset += lane->endPos - lane->startPos;
    if (section && section->GetIdGroup() > 0 && !section->IsLastSegment() && next && offset <= reach
        && counted < wanted)
        SumSpeedsDownstreamInLane(model, next, position, k, offset, counted, sum);
    return sum;
}

double largestMinimumDistance(const YXKModel& model, int type)
{
    return type >= 1 && static_cast<size_t>(type) < model.vehicleTypes.size()
        ? model.vehicleTypes[static_cast<size_t>(type)].minDistanceVeh.maximum
        : 0.0;
}

/// The same cross-section on a neighbouring lane of one section.
double equivalentX(double position, const enti*, const enti*)
{
    return position;
}

} // namespace

double GetMaxAccelerationOnSlope(const veh* vehicle)
{
    const YXKSection* section = sectionOf(vehicle->currentEntity);
    if (!section || section->slope == 0.0)
        return vehicle->maxAcceleration;
    return std::max(vehicle->maxAcceleration - 9.81 * section->slope / 100.0, 0.1 * vehicle->maxAcceleration);
}

double GetAccelerationComponentInGippsModelForSpeed(const YXKModel&, const veh* vehicle, double desired,
    double acceleration, int, double span, double brakingSpan)
{
    const double v = vehicle->speed;
    const double r = desired > 0.0 ? v / desired : 1.0;
    const double vacc = v + 2.5 * acceleration * span * (1.0 - r) * std::sqrt(std::max(0.0, 0.025 + r));
    if (v <= vacc)
        return std::min(desired, vacc);
    return std::max(v + 0.5 * vehicle->normalDeceleration * brakingSpan, std::max(desired, vacc));
}

double GetAccelerationComponentInGippsModel(const YXKModel& model, const veh* vehicle)
{
    return GetAccelerationComponentInGippsModelForSpeed(model, vehicle, vehicle->freeFlowSpeed,
        GetMaxAccelerationOnSlope(vehicle), 1, model.simulationStep, model.simulationStep);
}

double GetDecelerationComponentInGippsModel(
    double v, double b, int k, double vL, double s, double bHat, double step, bool scaling)
{
    const double t = scaling && k > 1 ? step * k : step;
    const double gap = std::max(s, 0.0);
    const double bt = b * t;
    // A leader deceleration of 0 would divide by zero: the leader then brakes like the follower.
    const double leaderBraking = bHat != 0.0 ? bHat : b;
    const double leaderStop = leaderBraking != 0.0 ? vL * vL / leaderBraking : 0.0;
    const double u = bt * bt - b * (2.0 * gap - v * t - leaderStop);
    return u > 0.0 ? bt + std::sqrt(u) : bt;
}

double EstimateLeaderDeceleration(const YXKModel& model, const veh* follower, const veh* leader)
{
    switch (model.carFollowingModel) {
    case 41:
        return leader->normalDeceleration;
    case 42:
        return (leader->normalDeceleration + follower->normalDeceleration) / 2.0;
    default:
        return follower->sensitivityFactor * leader->normalDeceleration;
    }
}

double GetTwoLanesAdjacentLaneSpeed(
    const YXKModel& model, const enti* lane, double position, double desiredSpeed, int k)
{
    const int wanted = model.twoLanesVehicles;
    if (wanted <= 0)
        return desiredSpeed;
    int counted = 0;
    double sum = 0.0;
    SumSpeedsDownstreamInLane(model, lane, position, k, 0.0, counted, sum);
    if (counted >= wanted)
        return sum / wanted;
    return (sum + (wanted - counted) * desiredSpeed) / wanted;
}

double MinGapToLeader(const veh* vehicle, const veh* leader)
{
    double gap = vehicle->minDistanceVeh;
    if (leader && leader->idVeh > 0 && leader->speed > 0.0)
        gap += vehicle->minSafetyDistance;
    return gap;
}

void EnforceHeadwayAndNoOverlap(const YXKModel& model, const veh* vehicle, const veh* leader, double xL,
    double lenL, double vL, double& speed, double step, double& dx)
{
    if (model.ignoreOverlapping || !leader)
        return;
    const double furthest = xL - (MinGapToLeader(vehicle, leader) + lenL);
    const double x = vehicle->position;
    if (model.considerMinimumHeadway) {
        const double h = vehicle->headwayMin;
        if (h * speed <= furthest - (x + dx))
            return;
        if (h > 0.0) {
            speed = std::max(0.0, (furthest - x) / (step + h));
            dx = step * speed;
        }
    }
    if (x + dx > furthest) {
        speed = std::min(std::max(0.0, speed + step * vehicle->normalDeceleration), vL);
        dx = std::max(0.0, furthest - x);
    }
}

double getCarFollowingSpeed(YXKModel& model, VehiclesTemps*, veh* X, int k, const veh* P, double bHat,
    double span, bool& stop, double& stopDistance)
{
    const double dt = model.simulationStep;
    if (span < 0.0)
        span = dt;
    stop = false;
    const enti* lane = X->currentEntity;
    const double x = X->position;
    const double v = X->speed;
    const double b = X->normalDeceleration;
    const double g = X->minDistanceVeh;

    // The two-lane model lowers the desired speed towards that of the neighbouring lanes.
    double desired = X->freeFlowSpeed;
    if (model.applyTwoLanes && model.twoLanesVehicles > 0 && lane && lane->kind != enti::eJunction
        && lane->twoLaneCF && lane->closureState != 3) {
        double least = kLargest;
        for (const enti* neighbour : { lane->left, lane->right }) {
            if (!neighbour || !neighbour->twoLaneCF || neighbour->closureState == 3)
                continue;
            const double difference = neighbour->kind == enti::eOnRamp ? model.twoLanesMaxSpeedDifferenceRamps
                                                                       : model.twoLanesMaxSpeedDifference;
            least = std::min(least,
                GetTwoLanesAdjacentLaneSpeed(
                    model, neighbour, equivalentX(x, lane, neighbour), X->freeFlowSpeed, k)
                    + difference / 3.6);
        }
        if (least < kLargest)
            desired = std::min(X->freeFlowSpeed, X->speedAcceptance * least);
    }
    const double accelerationTerm = GetAccelerationComponentInGippsModelForSpeed(
        model, X, desired, GetMaxAccelerationOnSlope(X), k, dt, span);

    double D = kLargest;
    if (P) {
        const double allowance = g + (P->idVeh > 0 && P->speed > 0.0 ? X->minSafetyDistance : 0.0);
        if (model.considerOwnStateAsRealTime) {
            const int kP = model.IsUpdated(P->updateTime) ? k : k - 1;
            const double gap
                = QKIGetXAnterior(model, P, kP) - (P->length + allowance) - QKIGetXAnterior(model, X, k - 1);
            D = GetDecelerationComponentInGippsModel(QKIGetVelAnterior(model, X, k - 1), b, k,
                QKIGetVelAnterior(model, P, kP), gap, bHat, dt, true);
        } else {
            const double gap = QKIGetXAnterior(model, P, k) - (P->length + allowance) - x;
            D = GetDecelerationComponentInGippsModel(
                v, b, k, QKIGetVelAnterior(model, P, k), gap, bHat, dt, false);
        }
    }

    // The speed limit ahead: the next turning's on a section lane, the next lane's in a junction.
    if (lane) {
        const double E = lane->endPos + (lane->kind != enti::eJunction ? lane->lengthToGroupEnd : 0.0) - x;
        double limit = -1.0;
        if (lane->kind != enti::eJunction) {
            const YXKSection* section = sectionOf(lane);
            if (X->nextTurnings && X->nextTurnings[0] && X->nextTurnings[0]->destination)
                limit = X->nextTurnings[0]->speed;
            else if (section)
                limit = section->GetVelMaxCarril(lane->lane);
        } else if (const enti* next = singleNext(lane)) {
            if (const YXKSection* section = sectionOf(next))
                limit = section->GetVelMaxCarril(next->lane);
        }
        if (limit > 0.0 && b < 0.0) {
            const double vn = X->speedAcceptance * limit;
            const double rt = QKIVehGetReactionTime(model, X, true) * dt;
            if ((vn * vn - desired * desired) / (2.0 * b) + 1.5 * desired * rt >= E)
                D = std::min(D,
                    GetAccelerationComponentInGippsModelForSpeed(
                        model, X, vn, GetMaxAccelerationOnSlope(X), k, dt, span));
        }
    }

    double s = std::min(accelerationTerm, D);
    if (s < 0.0 || std::isnan(s))
        s = 0.0;
    if (stop && s == D) {
        stopDistance -= g;
        return 0.0;
    }
    stop = false;
    return s;
}

int CarFollowing(YXKModel& model, VehiclesTemps* temps, veh* X, int k)
{
    const double dt = model.simulationStep;
    const double t = now(model);
    enti* entity = X->currentEntity;
    const double v = X->speed;
    const double vp = QKIGetVelAnterior(model, X, 1);
    const veh* P = X->leader;
    double tau = dt;
    auto stay = [&] {
        ShiftVehPastStates(model, X, X->position, 0.0);
        X->previousEntity = X->currentEntity;
        X->updateTime = t + dt;
        X->currentEntity = entity;
        return 0;
    };

    if (v < 0.01 && vp >= 0.01) {
        X->restartTime = 0.0;
        return stay();
    }
    bool drive = false;
    if (v < 0.01) {
        if (P && P->type > 0 && QKIGetVelAnterior(model, P, 1) < 0.01) {
            const double room = QKIGetXAnterior(model, P, 1) - P->length - X->position;
            if (std::max(1.25 * X->minDistanceVeh, largestMinimumDistance(model, X->type)) > room) {
                X->restartTime = 0.0;
                return stay();
            }
            drive = true;
        } else if (P && P->type > 0) {
            if (X->restartTime <= 0.01)
                X->restartTime = P->restartTime > 0.01 ? P->restartTime + X->reactionTimeAtStop
                                                       : t - dt + X->reactionTimeAtStop;
            if (X->restartTime <= 0.01)
                return stay();
        }
        if (!drive) {
            const double f = t + dt;
            if (X->restartTime > f - 0.01)
                return stay();
            if (t - 0.01 <= X->restartTime) {
                tau = f - X->restartTime;
            } else {
                tau = dt;
                X->restartTime = t;
            }
        }
    }

    bool stop = false;
    double stopDistance = 0.0;
    double s = getCarFollowingSpeed(model, temps, X, k, P,
        P ? EstimateLeaderDeceleration(model, X, P) : X->normalDeceleration, tau, stop, stopDistance);
    if (s < std::min(GetMaxAccelerationOnSlope(X) * tau / 10.0, 0.01))
        s = 0.0;
    double dx = s < v ? tau * (s + v) / 2.0 : tau * s;
    if (P)
        EnforceHeadwayAndNoOverlap(model, X, P, P->position, P->length, P->speed, s, dt, dx);
    ShiftVehPastStates(model, X, X->position + dx, s);
    X->totalDistance += dx;
    X->updateTime = t + dt;
    X->previousEntity = X->currentEntity;
    X->currentEntity = entity;
    if (X->speed >= 0.01 && QKIGetVelAnterior(model, X, 1) < 0.01)
        X->restartTime = t + dt - tau;
    return 0;
}
