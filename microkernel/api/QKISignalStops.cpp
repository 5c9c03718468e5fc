// Signal-stop vehicles: the fictitious vehicles the signal control library stands at a red
// signal's stop position, and the vehicle reads it makes around them.

#include "microkernel/api/QKIApi.h"
#include "microkernel/api/QKIKernelServices.h"
#include "microkernel/api/QKIVehicle.h"

#include "microkernel/behaviour/VehSemafor.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/KernelList.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "simlibs/basecontainers/RAZeziObject.h"

#include <algorithm>
#include <cmath>

namespace {

/// The lane entity of a lane number of the section, 1 … number of lanes; null otherwise.
enti* laneEntity(const YXKSection* section, int lane)
{
    if (!section || lane < 1 || lane > section->GetNbLanes())
        return nullptr;
    return section->GetEntity(lane);
}

double now(const YXKModel& model)
{
    const SimulationState* state = model.getSimulationState();
    return state ? state->GetTime() : 0.0;
}

/// The entity's kind-3 signal-stop vehicle at that distance, or null.
veh* findSharedStop(const enti* entity, double distance)
{
    for (veh* v = static_cast<veh*>(entity->vehicles.head); v; v = static_cast<veh*>(NextElem(v))) {
        if (v->type == veh::eRedSignal && v->extraInf
            && v->extraInf->GetExtraInfType() == VehExtraInf::eSignal
            && static_cast<const VehSemafor*>(v->extraInf)->IsSameSem(3, distance))
            return v;
    }
    return nullptr;
}

} // namespace

veh* QKIVehCrearVehSem(YXKSection* section, int lane, double position, int kind, int count, int* connections,
    double length, int useNormalDeceleration)
{
    // A lane outside the section's lanes places nothing.
    enti* entity = laneEntity(section, lane);
    if (!entity)
        return nullptr;
    YXKModel& model = *YXKModel::getModel();
    const double e = position < 0.0 ? entity->endPos : position;
    const double d
        = position < 0.0 ? entity->lengthToGroupEnd : entity->lengthToGroupEnd + entity->endPos - e;
    if (e > entity->endPos || e < entity->startPos)
        return nullptr;

    const bool shared = kind == 3 && count > 0;
    veh* stop = shared ? findSharedStop(entity, d) : nullptr;
    if (stop) {
        RemoveElem(&entity->vehicles, stop);
    } else {
        stop = model.vehicleManager.GetNewVeh();
        if (!stop) {
            giprint("Error:allocatacio memoria vehicle semafor\n");
            return nullptr;
        }
        stop->extraInf = new VehSemafor(shared ? 3 : kind, d);
    }
    auto* signal = static_cast<VehSemafor*>(stop->extraInf);
    for (int i = 0; shared && connections && i < count; ++i)
        signal->AddCnxaAffected(section->Obtenir_Cnxa_segons_des(connections[i]));

    // The stop goes in front of the first vehicle at or before its position. A vehicle too
    // close to stop is held back as well: letting it through needs its target lane and its
    // turning's give-way records, which the behaviour does not offer here.
    veh* s = nullptr;
    veh* r = nullptr;
    for (veh* v = static_cast<veh*>(entity->vehicles.head); v; v = static_cast<veh*>(NextElem(v))) {
        if (v->position <= e) {
            r = v;
            break;
        }
        s = v;
    }

    // Room downstream: a vehicle of a next entity whose rear still lies on this one.
    double g = 0.0;
    const enti* gap = nullptr;
    for (auto* link = static_cast<EntiSuccessorLink*>(entity->successors.head); link;
         link = static_cast<EntiSuccessorLink*>(NextElem(link))) {
        const enti* next = link->successor;
        if (!next)
            continue;
        const double value = next->entryLeader.position - next->entryLeaderLength - next->startPos;
        if (value < g) {
            g = value;
            gap = next;
        }
    }
    const double h = entity->endPos + g;
    double p = std::min(e, h);
    auto approach = [&](double leaderSpeed) {
        if (!r)
            return leaderSpeed;
        const double room = e - r->position;
        const double t = room < 0.0 ? 0.0 : std::sqrt(2.0 * std::fabs(r->normalDeceleration) * room);
        return std::min(t, leaderSpeed);
    };
    double speed = 0.0;
    if (s) {
        const double rear = s->position - s->length;
        if (rear < p)
            p = rear;
        speed = e <= rear ? 0.0 : approach(s->speed);
    } else if (!(std::fabs(g) < 0.01 || e <= h) && gap) {
        speed = approach(gap->entryLeader.speed);
    }

    stop->type = veh::eRedSignal;
    stop->currentEntity = stop->previousEntity = entity;
    stop->length = length;
    stop->keepfastLane = 0;
    stop->headwayMin = 0.0;
    stop->sensitivityFactor = 1.0;
    stop->normalDeceleration = model.behaviourConstants[1];
    SetVehPositionSpeed(model, stop, p, speed, true);
    stop->updateTime = now(model);
    InsertElemBefore(&entity->vehicles, r, stop);
    return stop;
}

int QKIVehGetNbVehiclesCrossSem(YXKSection* section, int lane, double x)
{
    const enti* entity = laneEntity(section, lane);
    if (!entity)
        return 0;
    const YXKModel& model = *YXKModel::getModel();
    const bool history = model.vehicleManager.GetHistoryLength() > 0;
    int crossed = 0;
    for (veh* v = static_cast<veh*>(entity->vehicles.head); v; v = static_cast<veh*>(NextElem(v))) {
        if (v->type <= 0)
            continue;
        if (v->position < x)
            break;
        const double before = history && v->positionHistory ? v->positionHistory[0] : v->position;
        if (before < x)
            ++crossed;
    }
    return crossed;
}

void ReleaseSignalStopFollower(veh* stop, bool checkAffected)
{
    veh* follower = stop ? static_cast<veh*>(NextElem(stop)) : nullptr;
    if (!follower || follower->type <= 0)
        return;
    const YXKModel& model = *YXKModel::getModel();
    const double before = model.vehicleManager.GetHistoryLength() > 0 && follower->speedHistory
        ? follower->speedHistory[0]
        : 0.0;
    if (follower->speed >= 0.01 || before >= 0.01)
        return;
    const auto* signal = stop->extraInf && stop->extraInf->GetExtraInfType() == VehExtraInf::eSignal
        ? static_cast<const VehSemafor*>(stop->extraInf)
        : nullptr;
    const YXKCnxa* next = follower->nextTurnings ? follower->nextTurnings[0] : nullptr;
    if (!(checkAffected && signal && signal->IsAffected(next)))
        follower->restartTime = now(model) + follower->reactionTimeAtTrafficLight;
    follower->currentStopTime = 0.0;
}

int QKIVehEmininarVehSem(veh* stop, int count, int* connections)
{
    if (!stop)
        return giprint("ERROR: Intentar  esborrar vehicle semafor inexistent\n");
    auto* signal = stop->extraInf && stop->extraInf->GetExtraInfType() == VehExtraInf::eSignal
        ? static_cast<VehSemafor*>(stop->extraInf)
        : nullptr;
    if (count != 0) {
        const enti* entity = stop->currentEntity;
        const auto* section = entity && entity->kind != enti::eJunction
            ? static_cast<const YXKSection*>(entity->section)
            : nullptr;
        // A null list reads nothing whatever the count.
        for (int i = 0; signal && section && connections && i < count; ++i)
            signal->RemoveCnxaAffected(section->Obtenir_Cnxa_segons_des(connections[i]));
        ReleaseSignalStopFollower(stop, true);
        if (signal && signal->GetNbCnxasAffected() > 0)
            return signal->GetNbCnxasAffected();
    } else {
        ReleaseSignalStopFollower(stop, false);
    }
    return QKIRemoveVehicleFromSystem(stop);
}

veh* QKIVehPutVehSemNextVehicle(
    veh* vehicle, veh* stopVehicle, double distanceSign, double, int kind, double length)
{
    if (!vehicle || !stopVehicle || !vehicle->currentEntity || !stopVehicle->currentEntity)
        return nullptr;
    YXKModel& model = *YXKModel::getModel();
    veh* stop = model.vehicleManager.GetNewVeh();
    if (!stop) {
        giprint("Error:allocatacio memoria vehicle semafor\n");
        return nullptr;
    }
    enti* entity = stopVehicle->currentEntity;
    if (vehicle->currentEntity != entity) {
        // The vehicle moves onto the stop's entity, its position taken past that entity's start.
        enti* old = vehicle->currentEntity;
        vehicle->position = entity->startPos + (vehicle->position - old->endPos);
        RemoveElem(&old->vehicles, vehicle);
        InsertLastElem(&entity->vehicles, vehicle);
        vehicle->currentEntity = entity;
    }
    const auto* held
        = stopVehicle->extraInf && stopVehicle->extraInf->GetExtraInfType() == VehExtraInf::eSignal
        ? static_cast<const VehSemafor*>(stopVehicle->extraInf)
        : nullptr;
    stop->extraInf = new VehSemafor(kind, distanceSign < 0.0 || !held ? 0.0 : held->GetDistance());
    stop->type = veh::eRedSignal;
    stop->currentEntity = vehicle->currentEntity;
    stop->previousEntity = vehicle->previousEntity;
    stop->length = length;
    stop->keepfastLane = 0;
    stop->headwayMin = 0.0;
    stop->sensitivityFactor = 1.0;
    stop->normalDeceleration = model.behaviourConstants[1];
    SetVehPositionSpeed(
        model, stop, vehicle->position - vehicle->length - stopVehicle->length, vehicle->speed, true);
    stop->updateTime = now(model);
    InsertElemAfter(&entity->vehicles, vehicle, stop);
    return stop;
}

veh* QKIVehGetNextVeh(veh* vehicle, bool lookUpstream, double* lengths)
{
    double walked = 0.0;
    if (lengths)
        *lengths = 0.0;
    if (!vehicle || !vehicle->currentEntity)
        return nullptr;
    if (veh* behind = static_cast<veh*>(NextElem(vehicle)))
        return behind;
    const enti* entity = vehicle->currentEntity;
    if (!lookUpstream || entity->kind == enti::eJunction)
        return nullptr;
    auto length = [](const enti* e) { return e->endPos - e->startPos; };
    const auto* section = static_cast<const YXKSection*>(entity->section);
    if (section && section->GetIdGroup() > 0) {
        for (const enti* e = entity; e->kind != enti::eJunction && e->numPredecessors > 0;) {
            e = e->predecessors[0];
            walked += length(e);
            if (lengths)
                *lengths = walked;
            if (e->vehicles.head)
                return static_cast<veh*>(e->vehicles.head);
        }
    }
    // The nearest head vehicle of the entities that lead into this one, when close enough.
    veh* best = nullptr;
    const enti* bestEntity = nullptr;
    double bestDistance = 0.0;
    for (int i = 0; i < entity->numPredecessors; ++i) {
        const enti* previous = entity->predecessors[i];
        auto* head = previous ? static_cast<veh*>(previous->vehicles.head) : nullptr;
        if (!head)
            continue;
        const double distance = previous->endPos - head->position;
        if (!best || distance < bestDistance) {
            best = head;
            bestEntity = previous;
            bestDistance = distance;
        }
    }
    if (!best || 10.0 * best->minDistanceVeh < bestDistance + (vehicle->position - entity->startPos))
        return nullptr;
    if (lengths)
        *lengths = walked + length(bestEntity);
    return best;
}
