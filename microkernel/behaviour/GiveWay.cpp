#include "microkernel/behaviour/GiveWay.h"

#include "microkernel/api/QKIVehicle.h"
#include "microkernel/behaviour/CarFollowing.h"
#include "microkernel/behaviour/Conflicts.h"
#include "microkernel/behaviour/EntitatPrio.h"
#include "microkernel/behaviour/FirstCountingVehicle.h"
#include "microkernel/behaviour/NextEntity.h"
#include "microkernel/behaviour/VehicleManager.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/input/QKATurning.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKJunction.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "microkernel/run/KernelMessages.h"
#include "simlibs/basecontainers/RAZeziObject.h"

#include <QDebug>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();
constexpr double kFarPosition = 99999.0;

double now(const YXKModel& model)
{
    const SimulationState* state = model.getSimulationState();
    return state ? state->GetTime() : 0.0;
}

bool isJunction(const enti* entity)
{
    return entity->kind == enti::eJunction;
}

double lengthOf(const enti* entity)
{
    return entity->endPos - entity->startPos;
}

/// The connection of the link from `from` into `to`.
const YXKCnxa* connectionInto(const enti* from, const enti* to)
{
    for (void* l = from->successors.head; l; l = NextElem(l)) {
        const auto* link = static_cast<const EntiSuccessorLink*>(l);
        if (link->successor == to)
            return link->connection;
    }
    return nullptr;
}

const YXKCnxa* firstConnection(const enti* entity)
{
    const auto* link = static_cast<const EntiSuccessorLink*>(entity->successors.head);
    return link ? link->connection : nullptr;
}

double largestMinimumDistance(const YXKModel& model, int type)
{
    return type >= 1 && static_cast<size_t>(type) < model.vehicleTypes.size()
        ? model.vehicleTypes[static_cast<size_t>(type)].minDistanceVeh.maximum
        : 0.0;
}

/// Position and speed a check of this step sees: the previous ones once the vehicle moved.
bool hasGiveWayPoints(const veh* vehicle)
{
    return vehicle->nextTurnings && vehicle->nextTurnings[0] && vehicle->nextTurnings[0]->stopLineCount > 0;
}

const YXKSection* sectionSeenFrom(const enti* entity)
{
    if (!isJunction(entity))
        return static_cast<const YXKSection*>(entity->section);
    return entity->numPredecessors > 0 ? static_cast<const YXKSection*>(entity->predecessors[0]->section)
                                       : nullptr;
}

} // namespace

EntitatPrio::EntitatPrio(enti* e, double toBegin, double toEnd, int d, std::vector<const YXKCnxa*> path)
    : entity(e)
    , distanceToZoneBegin(toBegin)
    , distanceToZoneEnd(toEnd)
    , depth(d)
    , turningPath(std::move(path))
{
}

EntitatPrio::~EntitatPrio()
{
    for (EntitatPrio* child : children)
        delete child;
}

EntitatsPrioContainer::~EntitatsPrioContainer()
{
    Reset();
}

void EntitatsPrioContainer::Reset()
{
    std::lock_guard<std::mutex> guard(mutex);
    for (auto& entry : roots)
        delete entry.second;
    roots.clear();
}

bool EntitatsPrioContainer::Find(const enti* yielding, const enti* prioritary, EntitatPrio** root)
{
    std::lock_guard<std::mutex> guard(mutex);
    auto found = roots.find({ yielding, prioritary });
    if (found == roots.end())
        return false;
    *root = found->second;
    return true;
}

EntitatPrio* EntitatsPrioContainer::Store(const enti* yielding, const enti* prioritary, EntitatPrio* root)
{
    std::lock_guard<std::mutex> guard(mutex);
    auto inserted = roots.emplace(std::make_pair(yielding, prioritary), root);
    if (!inserted.second)
        delete root;
    return inserted.first->second;
}

void BuildPriorityTree(enti* X, double a, double b, int c, EntitatPrio*& parent,
    std::vector<const YXKCnxa*>& path, double maxDistance, int maxDepth)
{
    if (!(c < maxDepth && a < maxDistance))
        return;
    auto* node = new EntitatPrio(X, a, b, c, path);
    if (parent)
        parent->children.push_back(node);
    else
        parent = node;
    int depth = c;
    double toBegin = a;
    double toEnd = b;
    if (isJunction(X)) {
        toBegin += lengthOf(X);
        toEnd += lengthOf(X);
    } else {
        const auto* section = static_cast<const YXKSection*>(X->section);
        if (section && section->GetIdGroup() > 0 && !section->IsFirstSegment()) {
            // Earlier parts of a group feed it lane by lane; their length is in the extension.
        } else if (section && section->GetIdGroup() > 0) {
            depth = c + 1;
            toBegin += X->lengthToGroupEnd + lengthOf(X);
            toEnd += X->lengthToGroupEnd + lengthOf(X);
        } else {
            depth = c + 1;
            toBegin += lengthOf(X);
            toEnd += lengthOf(X);
        }
    }
    if (depth >= maxDepth)
        return;
    EntitatPrio* self = node;
    for (int i = 0; i < X->numPredecessors; ++i) {
        enti* U = X->predecessors[i];
        const YXKCnxa* turning = isJunction(U) ? firstConnection(U) : connectionInto(U, X);
        if (depth > c)
            path[static_cast<size_t>(depth)] = turning;
        else if (!isJunction(U) && turning && turning->stopLineCount > 0 && c > 0)
            continue;
        BuildPriorityTree(U, toBegin, toEnd, depth, self, path, maxDistance, maxDepth);
    }
}

EntitatPrio* GetEntitatsPrioritaries(
    YXKModel& model, enti* A, enti* B, const YXKCnxa* turning, double maxDistance)
{
    EntitatsPrioContainer& container = model.GetInfEntitatsGiveway();
    EntitatPrio* root = nullptr;
    if (container.Find(A, B, &root))
        return root;
    const zonaconf* zone = FindConflictZone(B, A);
    if (!zone)
        return nullptr;
    const int depth = std::max(1, model.vehicleManager.GetLookAhead());
    std::vector<const YXKCnxa*> path(static_cast<size_t>(depth), nullptr);
    path[0] = turning;
    BuildPriorityTree(B, zone->begin - B->endPos, zone->end - B->endPos, 0, root, path, maxDistance, depth);
    return container.Store(A, B, root);
}

bool IsFarVirtualVehicle(const veh* vehicle)
{
    return vehicle && vehicle->type == veh::eVirtualLeader && vehicle->position >= 99998.99;
}

namespace {

void setVirtual(YXKModel& model, veh* W, enti* entity, double position, double speed, const veh* vehicle)
{
    SetVehPositionSpeed(model, W, position, speed, true);
    W->type = veh::eVirtualLeader;
    W->length = 0.0;
    W->keepfastLane = 0;
    W->headwayMin = 0.0;
    W->sensitivityFactor = 1.0;
    W->normalDeceleration = vehicle ? vehicle->normalDeceleration : model.behaviourConstants[1];
    W->maxDeceleration = W->normalDeceleration;
    W->currentEntity = W->previousEntity = entity;
    W->updateTime = now(model) + model.simulationStep;
}

} // namespace

void SetObstacleVehicle(YXKModel& model, veh* W, enti* entity, double offset, double position)
{
    setVirtual(model, W, entity, position - offset, 0.0, nullptr);
}

void SetFarVirtualVehicle(YXKModel& model, veh* W, enti* entity)
{
    setVirtual(model, W, entity, kFarPosition, model.behaviourConstants[3], nullptr);
}

double TimeToCover(const veh* vehicle, const YXKCnxa* connection, double s)
{
    if (s <= 0.0)
        return 0.0;
    const double a = GetMaxAccelerationOnSlope(vehicle);
    const double v = std::max(0.0, vehicle->speed);
    double vmax = connection ? connection->speed * vehicle->speedAcceptance : vehicle->freeFlowSpeed;
    if (!(vmax > 0.0))
        vmax = std::max(v, 0.1);
    if (!(a > 0.0))
        return s / std::max(v, 0.1);
    const double t1 = (std::sqrt(2.0 * a * s + v * v) - v) / a;
    const double t2 = std::max(0.0, (vmax - v) / a);
    if (t1 <= t2)
        return t1;
    return t2 + (s - (a * t2 * t2 / 2.0 + v * t2)) / vmax;
}

void ConflictEntryExitTimes(const enti* E, const YXKCnxa* connection, double o, const zonaconf* zone,
    const veh* V, const enti* Z, double& entry, double& exit)
{
    double b = std::max(0.0, zone->begin - Z->startPos);
    double c = std::max(0.0, zone->end - Z->startPos);
    if (isJunction(E)) {
        const double d = o + V->position - E->startPos;
        b -= d;
        c += V->length - d;
    } else {
        const double d = E->endPos + E->lengthToGroupEnd - (o + V->position);
        b += d;
        c += V->length + d;
    }
    entry = TimeToCover(V, connection, b);
    exit = TimeToCover(V, connection, c);
}

void VehConflictTimes(const YXKModel& model, const veh* V, double a, double b, double& arrival,
    double& clearance, double c, double d, double e, int flag)
{
    if (V->type == veh::eRedSignal) {
        arrival = clearance = 0.0;
        return;
    }
    const enti* E = V->currentEntity;
    const double A = GetMaxAccelerationOnSlope(V);
    const double dt = model.simulationStep;
    const bool updated = model.IsUpdated(V->updateTime);
    const bool queued = V->reactionTimeAtStop < V->currentStopTime;
    const bool restOfS = queued && V->length <= e && flag == 0 && !hasGiveWayPoints(V);
    double position = V->position;
    double speed = V->speed;
    double g = 0.0, h = 0.0, f = 0.0, m = 0.0, o = 0.0;
    if (!model.GetSuperBlock()) {
        if (updated) {
            g = speed;
            h = speed == 0.0 && restOfS ? speed + A * dt : speed;
            f = 0.0;
            m = o = position;
        } else if (speed != 0.0 || !queued || restOfS) {
            g = std::max(0.0, speed - A * dt);
            h = speed + A * dt;
            f = dt;
            m = position + dt * h;
            o = position + dt * g;
        } else {
            m = o = position;
        }
    } else {
        StartOfStepState(model, V, position, speed);
        if (speed != 0.0 || !queued || restOfS) {
            g = std::max(0.0, speed - A * dt);
            h = speed + A * dt;
            f = dt;
        }
        m = o = position;
    }
    const double l = std::max(d, 0.0);
    c = std::max(c, 0.0);
    const double end = E->endPos + (isJunction(E) ? 0.0 : E->lengthToGroupEnd);
    const double r = end + V->length + b - o;
    if (r <= 0.0)
        clearance = g > 0.0 ? f + (r + l) / g : std::numeric_limits<double>::lowest();
    else
        clearance = g > 0.0 ? f + (r + c) / g : kLargest;
    const double u = end + a - (m + c);
    if (u <= std::min(V->minDistanceVeh, 1.0))
        arrival = 0.0;
    else
        arrival = h > 0.0 ? u / h : kLargest;
}

void StartOfStepState(const YXKModel& model, const veh* vehicle, double& position, double& speed)
{
    const bool updated = model.IsUpdated(vehicle->updateTime);
    position = updated ? QKIGetXAnterior(model, vehicle, 1) : vehicle->position;
    speed = updated ? QKIGetVelAnterior(model, vehicle, 1) : vehicle->speed;
}

double FreeSpaceAhead(const YXKModel& model, const enti* E, double p)
{
    if (!isJunction(E))
        return kLargest;
    const bool yellow = E->section && static_cast<const nodo*>(E->section)->yellowBox;
    const veh* kept = nullptr;
    double keptPosition = 0.0;
    for (void* v = E->vehicles.head; v; v = NextElem(v)) {
        const auto* vehicle = static_cast<const veh*>(v);
        if (!(vehicle->type > 0 || vehicle->type == veh::eLaneChangeShadow)
            || !IsVehUpdatedThisStep(model, vehicle))
            continue;
        double position = 0.0;
        double speed = 0.0;
        StartOfStepState(model, vehicle, position, speed);
        if (position <= p)
            break;
        kept = vehicle;
        keptPosition = position;
    }
    if (kept)
        return yellow ? 0.0 : keptPosition - kept->length - p;
    const double base = yellow ? 0.0 : E->endPos - p;
    const auto* link = static_cast<const EntiSuccessorLink*>(E->successors.head);
    if (const enti* next = link ? link->successor : nullptr) {
        double position = 0.0;
        double speed = 0.0;
        const auto any = [](const veh*, double, double) { return true; };
        if (const veh* last = FirstCountingVehicle(model, next, any, position, speed))
            return base + (position - last->length - next->startPos);
    }
    return yellow ? 0.0 : kLargest;
}

bool IsVehOnPriorityBranch(
    const YXKModel& model, const veh* vehicle, int k, const std::vector<const YXKCnxa*>& path)
{
    const veh* judged = nullptr;
    if (vehicle->type > 0)
        judged = vehicle;
    else if (vehicle->type == veh::eLaneChangeShadow && vehicle->shadowOwner)
        judged = vehicle->shadowOwner;
    if (!judged || !IsVehUpdatedThisStep(model, vehicle))
        return false;
    if (k < 0)
        return true;
    const int depth = model.vehicleManager.GetLookAhead();
    if (k >= depth || static_cast<size_t>(k) >= path.size() || !judged->nextTurnings)
        return false;
    for (int i = 0; i <= k; ++i) {
        const YXKCnxa* entry = judged->nextTurnings[i];
        if (!entry || entry != path[static_cast<size_t>(k - i)])
            return false;
    }
    return true;
}

bool CanGoBeforePriorityBranch(const YXKModel& model, const EntitatPrio* node, double m, double te, double tx,
    double c, double d, double e)
{
    for (void* v = node->entity->vehicles.head; v; v = NextElem(v)) {
        const auto* vehicle = static_cast<const veh*>(v);
        if (!IsVehOnPriorityBranch(model, vehicle, node->depth, node->turningPath))
            continue;
        double position = 0.0;
        double speed = 0.0;
        StartOfStepState(model, vehicle, position, speed);
        if (speed == 0.0 && te <= 0.0)
            return true;
        double arrival = 0.0;
        double clearance = 0.0;
        VehConflictTimes(model, vehicle, node->distanceToZoneBegin, node->distanceToZoneEnd, arrival,
            clearance, c, d, e, node->depth);
        if (arrival - m > tx)
            return true;
        if (m + clearance < te)
            continue;
        return false;
    }
    for (const EntitatPrio* child : node->children)
        if (!CanGoBeforePriorityBranch(model, child, m, te, tx, c, d, e))
            return false;
    return true;
}

bool CanCrossConflict(YXKModel& model, enti* A, enti* B, double m, double te, double tx,
    const YXKCnxa* turning, double maxDistance, double c, double d)
{
    const zonaconf* zone = FindConflictZone(B, A);
    if (!zone)
        return true;
    const EntitatPrio* root = GetEntitatsPrioritaries(model, A, B, turning, maxDistance);
    if (!root)
        return true;
    return CanGoBeforePriorityBranch(model, root, m, te, tx, c, d, FreeSpaceAhead(model, B, zone->end));
}

bool CanEnterConflictsOfNextTurning(
    YXKModel& model, enti* E, veh* V, EntiSuccessorLink* next, int a, int j, double o, double from, double to)
{
    enti* Q = isJunction(E) ? E : (next ? next->successor : nullptr);
    if (!Q)
        return false;
    const YXKCnxa* K = isJunction(E) ? firstConnection(E) : next->connection;
    // The margin, twice the reaction time, shrinks once the vehicle waited longer than its
    // give-way time.
    const double dt = model.simulationStep;
    const double g = V->currentStopTime;
    const double h = V->giveWayTime;
    double m = 0.0;
    if (h > 0.0)
        m = h <= g ? std::max(0.0, 2.0 * dt * a * (1.0 - (g - h) / h)) : 2.0 * dt * a;
    if (j < 0 || j >= model.vehicleManager.GetLookAhead() || !V->nextTurnings || !V->nextTurnings[j])
        return true;
    const YXKCnxa* entry = V->nextTurnings[j];
    for (YXKCnxa* prior : entry->yieldTo)
        for (void* f = prior->entities.head; f; f = NextElem(f)) {
            auto* F = static_cast<enti*>(f);
            const zonaconf* zone = FindConflictZone(Q, F);
            if (!zone || zone->begin < from || zone->begin >= to)
                continue;
            double te = 0.0;
            double tx = 0.0;
            ConflictEntryExitTimes(E, K, o, zone, V, Q, te, tx);
            if (!CanCrossConflict(model, Q, F, m, te, tx, prior, 100.0, 0.0, 0.0))
                return false;
        }
    return true;
}

veh* ModelGiveWay(YXKModel& model, veh* V, const YXKCnxa*, enti* E, int i, double P, int kind,
    EntiSuccessorLink* next, veh* W, int a, int j, double o, double from, double to)
{
    if (kind == 2) {
        const double M = std::max(largestMinimumDistance(model, V->type), 1.25 * V->minDistanceVeh);
        const double r = V->position + o;
        if (P - M < r && (r > P || V->speed <= 0.0 || i == V->giveWayPointIndex)) {
            // A full stop first; the gap is judged from the next step on.
            if (V->speed <= 0.0 && r <= P && V->giveWayPointIndex != i) {
                SetObstacleVehicle(model, W, E, o, P);
                V->giveWayPointIndex = i;
            } else if (CanEnterConflictsOfNextTurning(model, E, V, next, a, j, o, from, to)) {
                SetFarVirtualVehicle(model, W, E);
            } else {
                SetObstacleVehicle(model, W, E, o, P);
            }
        } else {
            SetObstacleVehicle(model, W, E, o, P);
        }
        return W;
    }
    const YXKSection* seen = sectionSeenFrom(E);
    const double visibility = seen ? seen->visibilityDistance : 0.0;
    if (P - (o + V->position) > visibility
        || !CanEnterConflictsOfNextTurning(model, E, V, next, a, j, o, from, to))
        SetObstacleVehicle(model, W, E, o, P);
    else
        SetFarVirtualVehicle(model, W, E);
    return W;
}

veh* AddGiveWayLeader(YXKModel& model, VehiclesTemps* temps, veh* V, enti* E, int a)
{
    if (V->type < 1 || !hasGiveWayPoints(V))
        return nullptr;
    const YXKCnxa* turning = V->nextTurnings[0];
    enti* J = E;
    EntiSuccessorLink* next = nullptr;
    // Offset from the junction entity's frame into the vehicle's.
    double shift = 0.0;
    if (!isJunction(E)) {
        const auto* section = static_cast<const YXKSection*>(E->section);
        if (!section || section->endKind != 0)
            return nullptr;
        next = GetVehNextEntityCached(model, V, E, 0);
        J = next ? next->successor : nullptr;
        if (!J || !isJunction(J))
            return nullptr;
        shift = E->endPos + E->lengthToGroupEnd - J->startPos;
    } else if (firstConnection(E) != turning) {
        return nullptr;
    }
    const std::vector<YXKCnxa::StopLine>* points = turning->getStopLines(J);
    if (!points) {
        qDebug("giveWayInf NULL in PreUpdateVehicle");
        return nullptr;
    }
    veh* W = model.vehicleManager.GetNewVehTemp(temps);
    if (!W)
        return nullptr;
    const veh* L = V->leader;
    const double limit = L ? L->position - L->length : kLargest;
    bool restricted = false;
    for (size_t i = 0; i < points->size() && !restricted; ++i) {
        const YXKCnxa::StopLine& point = (*points)[i];
        const double p = point[0] + J->startPos;
        const int kind = static_cast<int>(point[2]);
        const double extentEnd = kind == 3 ? p + point[3]
            : i + 1 < points->size()       ? (*points)[i + 1][0] + J->startPos
                                           : kLargest;
        if (p + 0.3 > J->endPos)
            continue;
        const double P = p + shift;
        if (isJunction(E) && (P <= V->position || P >= limit))
            continue;
        ModelGiveWay(model, V, turning, E, static_cast<int>(i), P, kind, next, W, a, 0, 0.0, p, extentEnd);
        restricted = !IsFarVirtualVehicle(W);
    }
    if (!restricted) {
        model.vehicleManager.FreeVehTemp(temps, W);
        return nullptr;
    }
    if (L) {
        const double dt = model.simulationStep;
        const double b = V->normalDeceleration;
        const double gapW = W->position - W->length - V->position - MinGapToLeader(V, W);
        const double gapL = L->position - L->length - V->position - MinGapToLeader(V, L);
        const double forW = GetDecelerationComponentInGippsModel(V->speed, b, a, 0.0, gapW, b, dt, false);
        const double forL = GetDecelerationComponentInGippsModel(V->speed, b, a, L->speed, gapL,
            L->normalDeceleration != 0.0 ? L->normalDeceleration : b, dt, false);
        if (forL <= forW) {
            model.vehicleManager.FreeVehTemp(temps, W);
            return nullptr;
        }
    }
    InsertElemBefore(&E->vehicles, V, W);
    return W;
}

int ObtainTurningPriorities(YXKModel& model, YXKSection* section, YXKCnxa* turning)
{
    if (!turning->destination || !model.turningPrioritiesCallback)
        return 0;
    QKATurning* copy = model.GetTurningCopy(section->id, turning->destination->id);
    if (!copy)
        return 0;
    model.turningPrioritiesCallback(model.pluginContext, copy);
    try {
        std::vector<YXKCnxa*> yieldTo;
        for (const std::pair<int, int>& priority : copy->prioritaryTurnings) {
            if (priority.first == section->id)
                continue;
            const YXKSection* other = model.GetSection(priority.first);
            if (YXKCnxa* prior = other ? other->Obtenir_Cnxa_segons_des(priority.second) : nullptr)
                yieldTo.push_back(prior);
        }
        turning->yieldTo = std::move(yieldTo);
    } catch (const std::bad_alloc&) {
        // The build fails instead of ending the program.
        giprint("Error: allocatacio de memoria en Obtenir prioritats\n");
        return 1002;
    }
    return 0;
}

int computeNodePriorities(YXKModel& model, nodo& junction)
{
    for (YXKSection* origin : junction.incoming)
        for (int i = 0; i < origin->GetNbCnxas(); ++i) {
            YXKCnxa* connection = origin->GetCnxa(i);
            if (connection->stopLineCount <= 0)
                continue;
            if (const int code = ObtainTurningPriorities(model, origin, connection))
                return code;
        }
    return 0;
}
