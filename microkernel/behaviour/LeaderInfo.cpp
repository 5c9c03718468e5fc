#include "microkernel/behaviour/LeaderInfo.h"

#include "microkernel/api/QKIVehicle.h"
#include "microkernel/api/ShadowEntities.h"
#include "microkernel/behaviour/Conflicts.h"
#include "microkernel/behaviour/EntityUpdate.h"
#include "microkernel/behaviour/FirstCountingVehicle.h"
#include "microkernel/behaviour/GiveWay.h"
#include "microkernel/behaviour/NextEntity.h"
#include "microkernel/behaviour/VehicleManager.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKJunction.h"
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
    if (const ShadowEntityTable* table = LaneShadowTable(entity))
        for (enti* shadow : table->entities)
            InitEntityLeaderInfo(model, shadow);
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
    RefreshShadowLeaders(LaneShadowTable(entity), model, temps, markUpdated);
    return 0;
}

namespace {

void markVirtual(YXKModel& model, veh* R, enti* L)
{
    R->currentEntity = R->previousEntity = L;
    R->type = veh::eVirtualLeader;
    R->updateTime = now(model) + model.simulationStep;
}

constexpr double kUnbounded = std::numeric_limits<double>::max();

/// The stop line `index` of a junction entity's movement, relative to the entity's start: where
/// it stands, where the free stretch after it ends and the next stop line (unbounded when none).
/// A movement without stop lines stops at its start, so the whole movement is the stretch.
void GetStopLineOfConflict(const veh* X, const enti* N, const YXKCnxa* turning, size_t index, double& start,
    double& end, double& nextStop)
{
    const double length = N->endPos - N->startPos;
    start = 0.0;
    end = length;
    nextStop = kUnbounded;
    const std::vector<YXKCnxa::StopLine>* lines = turning ? turning->getStopLines(N) : nullptr;
    if (!lines || index >= lines->size())
        return;
    constexpr int kMerging = 3;
    const YXKCnxa::StopLine& line = (*lines)[index];
    // The vehicle is still before the junction: no stop line of it has been crossed.
    start = line[0] + (static_cast<int>(line[2]) == kMerging ? line[3] : 0.0);
    for (size_t i = index + 1; i < lines->size(); ++i) {
        const YXKCnxa::StopLine& entry = (*lines)[i];
        const double stretch = entry[0] - (*lines)[i - 1][0];
        if (stretch < 0.75 * X->length)
            continue;
        end = (*lines)[i - 1][0];
        if (entry[0] + 0.3 < length && static_cast<int>(entry[2]) != kMerging)
            nextStop = entry[0];
        return;
    }
}

/// Whether a vehicle X before junction entity N finds no room beyond the junction for itself,
/// with the vehicles queued across N's stop line at f1; positions relative to N's start. The
/// exit is N's single next entity; `limit` is the yellow-box speed.
bool IsExitBlocked(const YXKModel& model, const enti* N, const veh* X, double f1, double limit)
{
    const double dt = model.simulationStep;
    const double g = X->minDistanceVeh;
    const double len = X->length;
    const double q = std::min(limit, X->speedAcceptance * EntityLimit(N));
    const auto* link = static_cast<const EntiSuccessorLink*>(N->successors.head);
    const enti* exit = N->numSuccessors == 1 && link ? link->successor : nullptr;
    // The first vehicle of N that counts beyond the stop line, from the most upstream one.
    double obstacleRear = kUnbounded;
    double obstacleSpeed = kUnbounded;
    double obstaclePosition = 0.0;
    double obstacleStartSpeed = 0.0;
    const auto counts = [&](const veh* vehicle, double position, double speed) {
        return !(position - N->startPos < f1 || (vehicle->type == veh::eConflictVehicle && speed >= q));
    };
    const veh* obstacle = FirstCountingVehicle(model, N, counts, obstaclePosition, obstacleStartSpeed);
    const bool found = obstacle != nullptr;
    if (found) {
        obstacleRear = obstaclePosition - N->startPos - obstacle->length;
        obstacleSpeed = obstacleStartSpeed;
    }
    if (!exit)
        return false;
    const bool exitRefreshed = refreshed(model, exit);
    const double exitLeader
        = exitRefreshed ? GetLeaderInfoPosition(model, exit->entryLeader, 1) : exit->entryLeader.position;
    const double exitSpeed = exit->entryLeader.speed;
    if (!found) {
        obstacleRear = exitLeader - exit->startPos + (N->endPos - N->startPos) - exit->entryLeaderLength;
        obstacleSpeed = exitSpeed;
    }
    // Free room on the exit up to its last vehicle, at the end of the step.
    const double room = exitLeader - exit->entryLeaderLength - exit->startPos + dt * exitSpeed;
    bool signalFree = true;
    for (void* v = exit->vehicles.tail; v; v = PreviousElem(v)) {
        const auto* vehicle = static_cast<const veh*>(v);
        if (!IsVehUpdatedThisStep(model, vehicle))
            continue;
        signalFree = vehicle->type != veh::eRedSignal;
        break;
    }
    // Vehicles across the stop line: their part before it plus their minimum distance.
    double queued = 0.0;
    double slowest = kUnbounded;
    int count = 0;
    for (void* v = N->vehicles.head; v; v = NextElem(v)) {
        const auto* vehicle = static_cast<const veh*>(v);
        double position = 0.0;
        double speed = 0.0;
        StartOfStepState(model, vehicle, position, speed);
        position -= N->startPos;
        const double rear = position - vehicle->length;
        if (vehicle->type != veh::eConflictVehicle && IsVehUpdatedThisStep(model, vehicle) && rear <= f1) {
            queued += vehicle->minDistanceVeh + std::min(vehicle->length, f1 - rear);
            slowest = std::min(slowest, speed);
            ++count;
        }
        if (position <= f1)
            break;
    }
    if (f1 >= obstacleRear - g) {
        if (obstacleSpeed < q)
            return true;
        if (count >= 1)
            return len + queued + g > room && limit > slowest;
        return len + g > room && exitSpeed < limit && signalFree;
    }
    return len + queued + g > room && std::min(slowest, exitSpeed) < limit && signalFree;
}

/// Junction blocking before a yellow box: while the exit of N has no room for X, R becomes a
/// standing obstacle just beyond N's first stop line. `shift` takes N's positions to L's frame.
void KeepYellowBoxClear(YXKModel& model, const enti* N, const YXKCnxa* turning, veh* X, veh* R, double shift)
{
    double f1 = 0.0;
    double f2 = 0.0;
    double nextStop = 0.0;
    GetStopLineOfConflict(X, N, turning, 0, f1, f2, nextStop);
    const double line = N->startPos + f1 + shift;
    if (line + R->length - X->minDistanceVeh > R->position || f1 >= f2 - 0.01)
        return;
    // A vehicle already past a conflict with another approach is committed to the junction.
    const enti* origin = N->numPredecessors > 0 ? N->predecessors[0] : nullptr;
    for (void* z = N->conflictZones.head; z; z = NextElem(z)) {
        const auto* zone = static_cast<const zonaconf*>(z);
        const enti* other = OtherConflictEntity(zone);
        const enti* otherOrigin = other && other->numPredecessors > 0 ? other->predecessors[0] : nullptr;
        const bool otherApproach = origin && otherOrigin && origin->section != otherOrigin->section;
        if (otherApproach && zone->begin + shift < X->position)
            return;
    }
    if (!IsExitBlocked(model, N, X, f1, turning->yellowBoxSpeed))
        return;
    SetVehPositionSpeed(model, R, line + 0.01, 0.0, true);
    R->length = 0.01;
}

/// The virtual leader from the information of the next entity N, in the frame of L; `turning`
/// is the connection from L into N.
veh* fromNextEntity(
    YXKModel& model, enti* L, const enti* Lr, enti* N, const YXKCnxa* turning, veh* X, veh* R, double offset)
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
    const auto* node = N->kind == enti::eJunction ? static_cast<const nodo*>(N->section) : nullptr;
    if (L->kind != enti::eJunction && node && node->yellowBox && turning && turning->yellowBoxSpeed > 0.0)
        KeepYellowBoxClear(model, N, turning, X, R, shift);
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
        return fromNextEntity(model, L, L, link->successor, link->connection, X, R, 0.0);
    if (L->kind == enti::eJunction) {
        PrintKernelMessage(1028);
        return nullptr;
    }
    const auto* section = static_cast<const YXKSection*>(L->section);
    auto* first = static_cast<EntiSuccessorLink*>(L->successors.head);
    if (!section->IsAnExit() && first && first->successor)
        return fromNextEntity(model, L, L, first->successor, first->connection, X, R, 0.0);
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
