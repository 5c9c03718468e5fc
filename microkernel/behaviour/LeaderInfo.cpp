#include "microkernel/behaviour/LeaderInfo.h"

#include "microkernel/api/QKIVehicle.h"
#include "microkernel/behaviour/EntityUpdate.h"
#include "microkernel/behaviour/NextEntity.h"
#include "microkernel/behaviour/VehicleManager.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "microkernel/run/KernelMessages.h"

#include <algorithm>
#include <limits>

namespace {

constexpr double kVirtualLength = 1.0;
constexpr double kVirtualDesiredSpeed = 17.0;

int history(const YXKModel& model)
{
    return model.vehicleManager.GetHistoryLength();
}

double now(const YXKModel& model)
{
    const SimulationState* state = model.getSimulationState();
    return state ? state->GetTime() : 0.0;
}

bool refreshed(const YXKModel& model, const enti* entity)
{
    return !model.getSimulationState() || model.IsUpdated(entity->entryLeaderTime);
}

void setFromVehicle(YXKModel& model, enti* entity, const veh* vehicle, double shift)
{
    EntiLeaderRecord& info = entity->entryLeader;
    info.position = vehicle->position + shift;
    info.speed = vehicle->speed;
    for (int i = 0; i < history(model); ++i) {
        info.positionHistory[i] = vehicle->positionHistory[i] + shift;
        info.speedHistory[i] = vehicle->speedHistory[i];
    }
    entity->entryLeaderLength = vehicle->length;
    entity->entryLeaderDeceleration = vehicle->normalDeceleration;
    entity->entryLeaderFreeFlowSpeed = vehicle->freeFlowSpeed;
}

void copyShifted(YXKModel& model, enti* entity, const enti* source, double shift, bool advance)
{
    EntiLeaderRecord& info = entity->entryLeader;
    const EntiLeaderRecord& from = source->entryLeader;
    const int n = history(model);
    if (!advance) {
        for (int i = 0; i < n; ++i) {
            info.positionHistory[i] = from.positionHistory[i] + shift;
            info.speedHistory[i] = from.speedHistory[i];
        }
        info.position = from.position + shift;
    } else {
        for (int i = n - 1; i > 0; --i) {
            info.positionHistory[i] = from.positionHistory[i - 1] + shift;
            info.speedHistory[i] = from.speedHistory[i - 1];
        }
        if (n > 0) {
            info.positionHistory[0] = from.position + shift;
            info.speedHistory[0] = from.speed;
        }
        info.position = from.position + shift + model.simulationStep * from.speed;
    }
    info.speed = from.speed;
}

enti* successorOf(const EntiSuccessorLink* link)
{
    return link ? link->successor : nullptr;
}

} // namespace

double GetLeaderInfoPosition(const YXKModel& model, const EntiLeaderRecord& info, int k)
{
    if (k == 0)
        return info.position;
    return k >= 1 && k <= history(model) && info.positionHistory ? info.positionHistory[k - 1] : 0.0;
}

double GetLeaderInfoSpeed(const YXKModel& model, const EntiLeaderRecord& info, int k)
{
    if (k == 0)
        return info.speed;
    return k >= 1 && k <= history(model) && info.speedHistory ? info.speedHistory[k - 1] : 0.0;
}

void SetLeaderInfoFixed(YXKModel& model, enti* entity, double p, double w, bool constant)
{
    EntiLeaderRecord& info = entity->entryLeader;
    info.position = p;
    info.speed = w;
    for (int i = 1; i <= history(model); ++i) {
        info.positionHistory[i - 1] = constant ? p : p - w * model.simulationStep * i;
        info.speedHistory[i - 1] = w;
    }
}

double EntityLimit(const enti* entity)
{
    if (entity->kind == enti::eJunction) {
        const auto* link = static_cast<const EntiSuccessorLink*>(entity->successors.head);
        return link && link->connection ? link->connection->speed : kVirtualDesiredSpeed;
    }
    return static_cast<const YXKSection*>(entity->section)->GetVelMaxCarril(entity->lane);
}

int InitEntityLeaderInfo(YXKModel& model, enti* entity)
{
    EntiLeaderRecord& info = entity->entryLeader;
    delete[] info.positionHistory;
    delete[] info.speedHistory;
    const int n = history(model);
    info.positionHistory = new double[static_cast<size_t>(n > 0 ? n : 1)]();
    info.speedHistory = new double[static_cast<size_t>(n > 0 ? n : 1)]();
    if (entity->numSuccessors > 0) {
        const double c = EntityLimit(entity);
        SetLeaderInfoFixed(
            model, entity, entity->endPos + c * model.simulationStep + c * c / 6.0 + 1.0, c, true);
        entity->entryLeaderLength = 0.01;
    } else {
        SetLeaderInfoFixed(model, entity, entity->endPos, 0.0, true);
        entity->entryLeaderLength = kVirtualLength;
    }
    entity->entryLeaderDeceleration = 1.0;
    entity->entryLeaderFreeFlowSpeed = kVirtualDesiredSpeed;
    entity->entryLeaderTime = 0.0;
    return 0;
}

int UpdateEntityLeaderInfo(YXKModel& model, VehiclesTemps* temps, enti* entity, int markUpdated)
{
    if (entity->lane <= 0 && entity->kind != enti::eJunction)
        return 0;
    if (!entity->entryLeader.positionHistory && history(model) > 0)
        InitEntityLeaderInfo(model, entity);
    const double dt = model.simulationStep;
    if (const auto* last = static_cast<const veh*>(entity->vehicles.tail)) {
        setFromVehicle(model, entity, last, 0.0);
    } else if (entity->numSuccessors == 0) {
        SetLeaderInfoFixed(model, entity, entity->endPos, 0.0, true);
        entity->entryLeaderLength = 0.01;
        entity->entryLeaderDeceleration = 1.0;
        entity->entryLeaderFreeFlowSpeed = kVirtualDesiredSpeed;
    } else if (entity->numSuccessors == 1) {
        enti* next = successorOf(static_cast<const EntiSuccessorLink*>(entity->successors.head));
        if (!next) {
            SetLeaderInfoFixed(model, entity, kFarLeader, kFarLeader, true);
            entity->entryLeaderLength = 0.01;
            entity->entryLeaderDeceleration = 1.0;
        } else {
            const double shift = entity->endPos - next->startPos;
            if (refreshed(model, next)) {
                copyShifted(model, entity, next, shift, false);
                entity->entryLeaderLength = next->entryLeaderLength;
                entity->entryLeaderDeceleration = 1.0;
                entity->entryLeaderFreeFlowSpeed = kVirtualDesiredSpeed;
            } else if (const auto* last = static_cast<const veh*>(next->vehicles.tail)) {
                setFromVehicle(model, entity, last, shift);
            } else {
                copyShifted(model, entity, next, shift, true);
                entity->entryLeaderLength = next->entryLeaderLength;
                entity->entryLeaderDeceleration = 1.0;
                entity->entryLeaderFreeFlowSpeed = kVirtualDesiredSpeed;
            }
        }
    } else {
        const double c = EntityLimit(entity);
        const double e = c * dt + c * c / 6.0 + 1.0;
        double speed = std::numeric_limits<double>::max();
        double gap = std::numeric_limits<double>::max();
        for (void* l = entity->successors.head; l; l = NextElem(l)) {
            const enti* next = successorOf(static_cast<const EntiSuccessorLink*>(l));
            double si = c;
            double gi = e;
            if (next) {
                gi = next->entryLeader.position - next->entryLeaderLength - next->startPos;
                if (!refreshed(model, next))
                    gi += next->entryLeader.speed * dt;
                si = e < gi ? c : std::min(c, next->entryLeader.speed);
            }
            speed = std::min(speed, si);
            gap = std::min(gap, gi);
        }
        SetLeaderInfoFixed(model, entity, entity->endPos + gap, speed, false);
        entity->entryLeaderLength = 0.01;
        entity->entryLeaderDeceleration = 1.0;
        entity->entryLeaderFreeFlowSpeed = kVirtualDesiredSpeed;
    }
    if (markUpdated)
        entity->entryLeaderTime = model.getSimulationState() ? now(model) + dt : 0.0;
    (void)temps;
    return 0;
}

namespace {

void markVirtual(YXKModel& model, veh* R, enti* L)
{
    R->currentEntity = R->previousEntity = L;
    R->type = veh::eVirtualLeader;
    R->updateTime = now(model) + model.simulationStep;
}

/// The virtual leader from the information of the next entity N, in the frame of L.
veh* fromNextEntity(YXKModel& model, enti* L, const enti* Lr, enti* N, veh* X, veh* R, double offset)
{
    if (!N) {
        PrintKernelMessage(1029);
        return nullptr;
    }
    const double dt = model.simulationStep;
    const bool done = refreshed(model, N);
    const double shift = Lr->endPos - N->startPos + offset;
    SetVehStateFromLeaderInfo(model, N->entryLeader, R, shift);
    if (!done) {
        const double p = N->entryLeader.position + N->entryLeader.speed * dt;
        ShiftVehPastStates(model, R, p - N->startPos + Lr->endPos + offset, N->entryLeader.speed);
    }
    R->length = N->entryLeaderLength;
    R->normalDeceleration
        = N->entryLeaderDeceleration >= 1.0 ? X->normalDeceleration : N->entryLeaderDeceleration;
    R->freeFlowSpeed = N->entryLeaderFreeFlowSpeed;
    markVirtual(model, R, L);
    return R;
}

} // namespace

veh* BuildNextEntityLeader(
    YXKModel& model, veh* X, enti* L, EntiSuccessorLink** next, veh* R, int index, VehiclesTemps*)
{
    EntiSuccessorLink* link = GetVehNextEntityCached(model, X, L, index);
    if (next)
        *next = link;
    if (link && link->successor)
        return fromNextEntity(model, L, L, link->successor, X, R, 0.0);
    if (L->kind == enti::eJunction) {
        PrintKernelMessage(1028);
        return nullptr;
    }
    const auto* section = static_cast<const YXKSection*>(L->section);
    auto* first = static_cast<EntiSuccessorLink*>(L->successors.head);
    if (!section->IsAnExit() && first && first->successor)
        return fromNextEntity(model, L, L, first->successor, X, R, 0.0);
    if (L->numSuccessors > 0) {
        SetVehPositionSpeed(model, R, 99999.0, L->entryLeader.speed, true);
        R->length = X->minDistanceVeh;
    } else {
        SetVehPositionSpeed(model, R, L->endPos, 0.0, true);
        R->length = 0.01;
    }
    R->normalDeceleration = X->normalDeceleration;
    R->freeFlowSpeed = kVirtualDesiredSpeed;
    markVirtual(model, R, L);
    return R;
}
