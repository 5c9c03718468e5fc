#include "microkernel/api/QKIVehicleRecords.h"

#include "microkernel/api/QKIKernelServices.h"
#include "microkernel/api/ShadowEntities.h"
#include "microkernel/behaviour/Conflicts.h"
#include "microkernel/behaviour/CourtesyYield.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/demand/NextTurnings.h"
#include "microkernel/demand/centroide.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/KernelList.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKJunction.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "microkernel/statistics/VehicleCounts.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr double kFoot = 0.3048;
constexpr double kMile = 1.60933;

bool metric(const YXKModel& model)
{
    return model.metricUnits == 1;
}

const YXKSection* sectionOf(const enti* entity)
{
    return entity && entity->kind != enti::eJunction ? static_cast<const YXKSection*>(entity->section)
                                                     : nullptr;
}

const enti* firstSuccessor(const enti* entity)
{
    const auto* link = entity ? static_cast<const EntiSuccessorLink*>(entity->successors.head) : nullptr;
    return link ? link->successor : nullptr;
}

const enti* successorVia(const enti* entity, const YXKCnxa* connection)
{
    if (!entity || !connection)
        return nullptr;
    for (const auto* link = static_cast<const EntiSuccessorLink*>(entity->successors.head); link;
         link = static_cast<const EntiSuccessorLink*>(NextElem(link))) {
        if (link->connection == connection)
            return link->successor;
    }
    return nullptr;
}

/// The kernel section an entity belongs to, or for a junction entity the one it leads to.
const YXKSection* placeSection(const enti* entity)
{
    if (const YXKSection* section = sectionOf(entity))
        return section;
    return sectionOf(firstSuccessor(entity));
}

const YXKCnxa* turning(const YXKModel& model, const veh* vehicle, int k)
{
    if (!vehicle->nextTurnings || k >= model.vehicleManager.GetLookAhead())
        return nullptr;
    return vehicle->nextTurnings[k];
}

} // namespace

double LengthToUserUnits(const YXKModel& model, double metres)
{
    return metric(model) ? metres : metres / kFoot;
}

double LengthFromUserUnits(const YXKModel& model, double value)
{
    return metric(model) ? value : value * kFoot;
}

double SpeedToUserUnits(const YXKModel& model, double metresPerSecond)
{
    const double kmh = metresPerSecond * 3.6;
    return metric(model) ? kmh : kmh / kMile;
}

double SpeedFromUserUnits(const YXKModel& model, double value)
{
    return (metric(model) ? value : value * kMile) / 3.6;
}

void EntityPointAt(const enti* entity, double position, double* x, double* y, double* z)
{
    *x = *y = *z = 0.0;
    if (!entity || !entity->points || !entity->cumDistances || entity->numSegments < 1)
        return;
    const int last = entity->numSegments;
    int i = 0;
    while (i < last - 1 && position > entity->cumDistances[i + 1])
        ++i;
    const double from = entity->cumDistances[i];
    const double span = entity->cumDistances[i + 1] - from;
    const double f = span > 0.0 ? std::clamp((position - from) / span, 0.0, 1.0) : 0.0;
    const double* a = entity->points + 3 * i;
    const double* b = a + 3;
    *x = a[0] + f * (b[0] - a[0]);
    *y = a[1] + f * (b[1] - a[1]);
    *z = a[2] + f * (b[2] - a[2]);
}

InfVeh MakeInfVeh(const YXKModel& model, const veh* vehicle, bool junctionList)
{
    InfVeh inf {};
    inf.idVeh = vehicle->idVeh;
    inf.type = vehicle->type;
    inf.idSection = inf.segment = inf.numberLane = inf.idJunction = -1;
    inf.idSectionFrom = inf.idLaneFrom = inf.idSectionTo = inf.idLaneTo = -1;
    const enti* entity = vehicle->currentEntity;
    if (const YXKSection* section = sectionOf(entity)) {
        inf.idSection = section->GetIdVRX();
        inf.segment = section->GetSegmentInSectionVRX();
        inf.numberLane = entity->lane;
    } else if (entity) {
        if (entity->section)
            inf.idJunction = static_cast<const nodo*>(entity->section)->id;
        const enti* from = entity->numPredecessors > 0 ? entity->predecessors[0] : nullptr;
        if (const YXKSection* section = sectionOf(from)) {
            inf.idSectionFrom = section->GetIdVRX();
            inf.idLaneFrom = from->lane;
        }
        const enti* to = firstSuccessor(entity);
        if (const YXKSection* section = sectionOf(to)) {
            inf.idSectionTo = section->GetIdVRX();
            inf.idLaneTo = to->lane;
        }
        if (junctionList)
            inf.numberLane = entity->lane;
    }
    inf.CurrentPos = LengthToUserUnits(model, GetVehPositionInSection(vehicle));
    inf.distance2End = LengthToUserUnits(model, GetVehDistance2End(vehicle));
    EntityPointAt(entity, vehicle->position, &inf.xCurrentPos, &inf.yCurrentPos, &inf.zCurrentPos);
    EntityPointAt(entity, vehicle->position - vehicle->length, &inf.xCurrentPosBack, &inf.yCurrentPosBack,
        &inf.zCurrentPosBack);
    inf.CurrentSpeed = SpeedToUserUnits(model, vehicle->speed);
    const bool history = model.vehicleManager.GetHistoryLength() > 0 && vehicle->speedHistory;
    inf.PreviousSpeed = SpeedToUserUnits(model, history ? vehicle->speedHistory[0] : vehicle->speed);
    inf.TotalDistance = vehicle->totalDistance;
    inf.SystemEntranceT = vehicle->systemEntranceTime;
    inf.SectionEntranceT = vehicle->sectionEntranceTime;
    inf.CurrentStopTime = vehicle->currentStopTime;
    return inf;
}

StaticInfVeh MakeStaticInfVeh(const YXKModel& model, const veh* vehicle)
{
    StaticInfVeh inf {};
    inf.idVeh = vehicle->idVeh;
    inf.type = vehicle->type;
    inf.length = LengthToUserUnits(model, vehicle->length);
    inf.width = LengthToUserUnits(model, vehicle->width);
    inf.maxDesiredSpeed = SpeedToUserUnits(model, vehicle->maxDesiredSpeed);
    inf.maxAcceleration = LengthToUserUnits(model, vehicle->maxAcceleration);
    inf.normalDeceleration = LengthToUserUnits(model, vehicle->normalDeceleration);
    inf.maxDeceleration = LengthToUserUnits(model, vehicle->maxDeceleration);
    inf.speedAcceptance = vehicle->speedAcceptance;
    inf.minDistanceVeh = LengthToUserUnits(model, vehicle->minDistanceVeh);
    inf.minSafetyDistance = LengthToUserUnits(model, vehicle->minSafetyDistance);
    inf.giveWayTime = vehicle->giveWayTime;
    inf.guidanceAcceptance = vehicle->guidanceAcceptance;
    inf.enrouted = (vehicle->flags & veh::eEnRouteGuidance) ? 1 : 0;
    inf.equipped = (vehicle->flags & veh::eEquipped) ? 1 : 0;
    inf.tracked = (vehicle->flags & veh::eTracked) ? 1 : 0;
    inf.keepfastLane = vehicle->keepfastLane != 0;
    inf.headwayMin = vehicle->headwayMin;
    inf.sensitivityFactor = vehicle->sensitivityFactor;
    inf.reactionTime = vehicle->reactionTime;
    inf.reactionTimeAtStop = vehicle->reactionTimeAtStop;
    inf.reactionTimeAtTrafficLight = vehicle->reactionTimeAtTrafficLight;
    inf.idsectionExit = -1;
    if (vehicle->extraInf && vehicle->extraInf->GetExtraInfType() == VehExtraInf::eOD) {
        const auto* od = static_cast<const VehODInf*>(vehicle->extraInf);
        inf.centroidOrigin = od->origin ? od->origin->id : 0;
        inf.centroidDest = od->destination ? od->destination->id : 0;
        if (od->destination && od->exitConnection >= 0
            && static_cast<size_t>(od->exitConnection) < od->destination->exits.size()) {
            const YXKSection* exit = od->destination->exits[static_cast<size_t>(od->exitConnection)].section;
            if (exit)
                inf.idsectionExit = exit->id;
        }
    }
    inf.internalInfo = reinterpret_cast<void*>(static_cast<std::uintptr_t>(vehicle->internalInfo));
    return inf;
}

void ApplyStaticInfVeh(const YXKModel& model, veh* vehicle, const StaticInfVeh& p)
{
    vehicle->length = LengthFromUserUnits(model, p.length);
    vehicle->width = LengthFromUserUnits(model, p.width);
    vehicle->maxDesiredSpeed = SpeedFromUserUnits(model, p.maxDesiredSpeed);
    vehicle->maxAcceleration = LengthFromUserUnits(model, p.maxAcceleration);
    vehicle->normalDeceleration = LengthFromUserUnits(model, p.normalDeceleration);
    vehicle->maxDeceleration = LengthFromUserUnits(model, p.maxDeceleration);
    vehicle->speedAcceptance = p.speedAcceptance;
    vehicle->minDistanceVeh = LengthFromUserUnits(model, p.minDistanceVeh);
    vehicle->minSafetyDistance = LengthFromUserUnits(model, p.minSafetyDistance);
    vehicle->giveWayTime = p.giveWayTime;
    vehicle->guidanceAcceptance = p.guidanceAcceptance;
    vehicle->keepfastLane = p.keepfastLane ? 1 : 0;
    vehicle->headwayMin = p.headwayMin;
    vehicle->sensitivityFactor = p.sensitivityFactor;
    vehicle->reactionTime = p.reactionTime;
    vehicle->reactionTimeAtStop = p.reactionTimeAtStop;
    vehicle->reactionTimeAtTrafficLight = p.reactionTimeAtTrafficLight;
    vehicle->reactionSteps = 0;
    auto setFlag = [vehicle](std::uint8_t bit, bool on) {
        vehicle->flags = static_cast<std::uint8_t>(on ? vehicle->flags | bit : vehicle->flags & ~bit);
    };
    setFlag(veh::eTracked, p.tracked != 0);
    setFlag(veh::eEnRouteGuidance, p.enrouted != 0);
    setFlag(veh::eEquipped, p.equipped != 0);
}

void GetComplementaryVehicleInf(veh* vehicle, ComplementaryInfVeh* out)
{
    if (!vehicle || !out)
        return;
    const YXKModel& model = *YXKModel::getModel();
    out->idNextSection = out->nextLane = out->idSecondSection = out->secondLane = -1;
    const enti* entity = vehicle->currentEntity;
    if (!entity)
        return;
    out->positionFromEntityEnd = vehicle->position - entity->endPos;
    const double middle = vehicle->position - vehicle->length / 2.0;
    out->centreInEntity = !(middle < entity->startPos
        && vehicle->totalDistance > (entity->endPos - entity->startPos) + vehicle->length / 2.0);
    const enti* next = entity->kind == enti::eJunction ? firstSuccessor(entity)
                                                       : successorVia(entity, turning(model, vehicle, 0));
    if (!next)
        return;
    if (const YXKSection* section = placeSection(next)) {
        out->idNextSection = section->id;
        out->nextLane = next->lane;
    }
    const enti* second = next->kind == enti::eJunction
        ? firstSuccessor(next)
        : successorVia(next, turning(model, vehicle, entity->kind == enti::eJunction ? 0 : 1));
    if (const YXKSection* section = placeSection(second)) {
        out->idSecondSection = section->id;
        out->secondLane = second->lane;
    }
}

int QKIRemoveVehicleFromSystem(veh* vehicle)
{
    if (!vehicle)
        return 0;
    YXKModel& model = *YXKModel::getModel();
    RemoveVehicleShadows(vehicle);
    DetachVehicleShadow(vehicle);
    if (vehicle->numConflictZones > 0)
        RemoveVehFromConflictZones(model, nullptr, vehicle, 4);
    enti* entity = vehicle->currentEntity;
    if (vehicle->type > 0 && model.getSimulationState()) {
        if (vehicle->stopped)
            RemoveStoppedVehicle(model, vehicle, entity, true);
        ActualizarConte(model, entity, nullptr, vehicle);
        ActualizarConteSis(model, -1, vehicle);
    }
    if (entity)
        RemoveElem(&entity->vehicles, vehicle);
    DropCourtesyLinks(vehicle);
    return QKIDeleteVehicle(vehicle);
}

int QKIDeleteVehicle(veh* vehicle)
{
    if (!vehicle)
        return 0;
    YXKModel& model = *YXKModel::getModel();
    ForgetVehicle(vehicle);
    if ((vehicle->type > 0 || vehicle->type == veh::eObstacle) && model.vehicleDeletedCallback)
        model.vehicleDeletedCallback(model.vehicleDeletedContext, vehicle);
    DropDeferredTurnings(vehicle);
    model.vehicleManager.FreeVeh(nullptr, vehicle);
    return 0;
}
