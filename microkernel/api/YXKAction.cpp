#include "microkernel/api/YXKAction.h"

#include "microkernel/behaviour/veh.h"
#include "microkernel/demand/NextTurnings.h"
#include "microkernel/management/ClosedLanes.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/KernelList.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "simlibs/dynassign/DTARandom.h"

#include <algorithm>

namespace {

const YXKSection* sectionOf(const enti* entity)
{
    return entity && entity->kind != enti::eJunction ? static_cast<const YXKSection*>(entity->section)
                                                     : nullptr;
}

/// Vehicles that follow the traffic state's shares: neither O/D, public transport nor fleet.
bool followsShares(const veh* vehicle)
{
    if (!vehicle->extraInf)
        return true;
    const int kind = vehicle->extraInf->GetExtraInfType();
    return kind != VehExtraInf::eOD && kind != VehExtraInf::ePT && kind != VehExtraInf::eFleet;
}

template <typename Visit> void forEachGroupSection(YXKSection* section, Visit visit)
{
    if (section->GetIdGroup() > 0 && section->GetLastInGroup()) {
        for (YXKSection* part = section->GetLastInGroup(); part; part = part->GetPreviousInGroup())
            visit(part);
    } else {
        visit(section);
    }
}

} // namespace

YXKAction::YXKAction(YXKSection* actionSection, int type, double complianceLevel)
    : section(actionSection)
    , vehicleType(type)
    , compliance(complianceLevel)
{
}

YXKAction::~YXKAction() = default;

void YXKAction::vehicleEffect(void*, bool) { }

bool YXKAction::IsAffected(void* pointer, bool enteringCheck) const
{
    const auto* vehicle = static_cast<const veh*>(pointer);
    if (!vehicle || vehicle->type <= 0)
        return false;
    if (enteringCheck) {
        const YXKSection* previous = sectionOf(vehicle->previousEntity);
        const YXKSection* current = sectionOf(vehicle->currentEntity);
        if (previous && current
            && (previous == current
                || (previous->GetIdGroup() > 0 && previous->GetIdGroup() == current->GetIdGroup())))
            return false;
    }
    if (vehicleType != 0 && vehicleType != vehicle->type)
        return false;
    if (compliance == 1.0)
        return true;
    const double u = DrawUniform(section->GetSemilla());
    return compliance == 0.0 ? u <= vehicle->guidanceAcceptance : u <= compliance;
}

void YXKAction::applyToVehiclesOnSection()
{
    forEachGroupSection(section, [this](YXKSection* part) {
        for (enti* e = static_cast<enti*>(part->GetEntities().head); e; e = static_cast<enti*>(NextElem(e))) {
            veh* v = static_cast<veh*>(e->vehicles.head);
            while (v) {
                veh* next = static_cast<veh*>(NextElem(v));
                vehicleEffect(v, false);
                v = next;
            }
        }
    });
}

YXKActionSpeed::YXKActionSpeed(YXKSection* actionSection, int actionLane, int actionSegment,
    double metresPerSecond, int type, double level)
    : YXKAction(actionSection, type, level)
    , lane(actionLane)
    , segment(actionSegment)
    , speed(metresPerSecond)
{
}

bool YXKActionSpeed::IsAffected(void* pointer, bool enteringCheck) const
{
    const auto* vehicle = static_cast<const veh*>(pointer);
    if (!vehicle || !vehicle->currentEntity)
        return false;
    if (lane > 0 && vehicle->currentEntity->lane != lane)
        return false;
    if (segment >= 0 && sectionOf(vehicle->currentEntity) != section)
        return false;
    return YXKAction::IsAffected(pointer, enteringCheck);
}

void YXKActionSpeed::vehicleEffect(void* pointer, bool enteringCheck)
{
    if (!IsAffected(pointer, enteringCheck))
        return;
    auto* vehicle = static_cast<veh*>(pointer);
    vehicle->freeFlowSpeed = std::min(vehicle->maxDesiredSpeed, vehicle->speedAcceptance * speed);
}

void YXKActionSpeed::execute()
{
    applyToVehiclesOnSection();
}

YXKActionCloseLane::YXKActionCloseLane(YXKSection* actionSection, int actionLane, int type, bool adjacent)
    : YXKAction(actionSection, type, 0.0)
    , lane(actionLane)
    , markAdjacent(adjacent)
{
}

YXKActionCloseLane::~YXKActionCloseLane()
{
    if (enti* entity = section->GetEntity(lane))
        entity->closureState = 0;
    if (ClosedLanes* closed = YXKModel::getModel()->GetClosedLanes())
        closed->Open(section->id, lane);
}

void YXKActionCloseLane::execute()
{
    enti* entity = section->GetEntity(lane);
    if (!entity)
        return;
    entity->closureState = markAdjacent ? 1 : 3;
    if (ClosedLanes* closed = YXKModel::getModel()->GetClosedLanes())
        closed->Close(section->id, lane);
}

YXKActionNextTurningResult::YXKActionNextTurningResult(
    YXKSection* actionSection, YXKCnxa* from, YXKCnxa* to, int type, double level)
    : YXKAction(actionSection, type, level)
    , oldTurning(from)
    , newTurning(to)
{
}

void YXKActionNextTurningResult::vehicleEffect(void* pointer, bool enteringCheck)
{
    auto* vehicle = static_cast<veh*>(pointer);
    if (!vehicle || !followsShares(vehicle) || !vehicle->nextTurnings)
        return;
    if (oldTurning && vehicle->nextTurnings[0] != oldTurning)
        return;
    if (!IsAffected(pointer, enteringCheck))
        return;
    ComputeNextTurnings(*YXKModel::getModel(), vehicle, newTurning);
}

void YXKActionNextTurningResult::execute()
{
    applyToVehiclesOnSection();
}

YXKActionChangeTurningProb::YXKActionChangeTurningProb(
    YXKSection* actionSection, std::vector<double> shares, int type)
    : YXKAction(actionSection, type, 1.0)
    , proportions(std::move(shares))
{
}

double YXKActionChangeTurningProb::GetProb(int connection, int)
{
    return connection >= 0 && static_cast<size_t>(connection) < proportions.size()
        ? proportions[static_cast<size_t>(connection)]
        : 0.0;
}

void YXKActionChangeTurningProb::vehicleEffect(void* pointer, bool enteringCheck)
{
    auto* vehicle = static_cast<veh*>(pointer);
    if (!vehicle || !followsShares(vehicle) || !vehicle->nextTurnings || proportions.empty())
        return;
    if (!IsAffected(pointer, enteringCheck))
        return;
    // The last section of the group holds the turnings.
    YXKSection* last
        = section->GetIdGroup() > 0 && section->GetLastInGroup() ? section->GetLastInGroup() : section;
    const double u = DrawUniform(section->GetSemilla());
    double sum = 0.0;
    size_t chosen = proportions.size() - 1;
    for (size_t i = 0; i < proportions.size(); ++i) {
        sum += proportions[i];
        if (sum >= u) {
            chosen = i;
            break;
        }
    }
    if (YXKCnxa* turning = last->GetCnxa(static_cast<int>(chosen)))
        ComputeNextTurnings(*YXKModel::getModel(), vehicle, turning);
}

void YXKActionChangeTurningProb::execute()
{
    applyToVehiclesOnSection();
}
