// Vehicles put into the network or entered at a section from outside the kernel's generation.

#include "microkernel/api/QKIActions.h"
#include "microkernel/api/QKIApi.h"
#include "microkernel/api/QKIVehicle.h"
#include "microkernel/api/QKIVehicleRecords.h"
#include "microkernel/api/ShadowEntities.h"

#include "microkernel/behaviour/LeaderInfo.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/demand/NextTurnings.h"
#include "microkernel/demand/VehicleGeneration.h"
#include "microkernel/demand/VirtualEntranceQueue.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/KernelList.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "microkernel/statistics/VehicleCounts.h"

#include <algorithm>
#include <memory>

namespace {

YXKModel& model()
{
    return *YXKModel::getModel();
}

double now(const YXKModel& m)
{
    const SimulationState* state = m.getSimulationState();
    return state ? state->GetTime() : 0.0;
}

/// Tells the host of a new vehicle, found on the section by its identifier.
void announce(YXKModel& m, int id, const YXKSection* section)
{
    if (!m.vehicleCreatedCallback)
        return;
    for (void* e = section->GetEntities().head; e; e = NextElem(e)) {
        for (void* v = static_cast<enti*>(e)->vehicles.tail; v; v = PreviousElem(v)) {
            if (static_cast<veh*>(v)->idVeh == id) {
                m.vehicleCreatedCallback(m.vehicleCreatedContext, v);
                return;
            }
        }
    }
}

/// In front of the first vehicle further back, so equal positions keep their order.
void insertByPosition(enti* entity, veh* vehicle)
{
    for (veh* v = static_cast<veh*>(entity->vehicles.head); v; v = static_cast<veh*>(NextElem(v))) {
        if (v->position < vehicle->position) {
            InsertElemBefore(&entity->vehicles, v, vehicle);
            return;
        }
    }
    InsertLastElem(&entity->vehicles, vehicle);
}

bool validType(const YXKModel& m, int type)
{
    return type >= 1 && type <= m.vehicleTypeCount;
}

} // namespace

int QKIPutVehTrafficFlow(int idSection, int idLane, int vehTypePosition, double initPosition,
    double initSpeed, int idNextSection, bool tracked)
{
    YXKModel& m = model();
    if (m.stateDemandName.isEmpty())
        return -7008;
    YXKSection* identified = m.GetSection(idSection);
    if (!identified)
        return -7001;
    double position = LengthFromUserUnits(m, initPosition);
    const double speed = SpeedFromUserUnits(m, initSpeed);
    // A split section: the part that holds the position.
    YXKSection* section = identified;
    if (identified->GetIdGroup() > 0 && identified->GetFirstInGroup()) {
        section = identified->GetFirstInGroup();
        while (position > section->length && section->GetNextInGroup()) {
            position -= section->length;
            section = section->GetNextInGroup();
        }
        if (position > section->length)
            position = identified->length;
    }
    enti* lane = idLane >= 1 && idLane <= section->GetNbLanes() ? section->GetEntity(idLane) : nullptr;
    if (!lane)
        return -7010;
    YXKCnxa* turning = identified->Obtenir_Cnxa_segons_des(idNextSection);
    if (!turning)
        return -7011;
    if (!validType(m, vehTypePosition))
        return -7003;
    veh* vehicle = m.vehicleManager.GetNewVeh();
    if (!vehicle)
        return -1;
    AssignParametersPhisicsVehicle(m, vehicle, vehTypePosition, section->GetSemilla());

    const double t = now(m);
    vehicle->idVeh = ++m.lastVehicleId;
    vehicle->currentEntity = vehicle->previousEntity = lane;
    vehicle->type = static_cast<std::int16_t>(vehTypePosition);
    vehicle->freeFlowSpeed = std::min(vehicle->maxDesiredSpeed, EntityLimit(lane) * vehicle->speedAcceptance);
    ComputeNextTurnings(m, vehicle, turning);
    if (SectionHasActions(section))
        ApplyActionsToVehicle(section->GetIdVRX(), vehicle, true);
    SetVehPositionSpeed(m, vehicle, position, speed, false);
    vehicle->totalDistance = 0.0;
    vehicle->systemEntranceTime = vehicle->sectionEntranceTime = t;
    vehicle->updateTime = t + m.simulationStep;
    if (m.updateAlgorithm >= 1)
        vehicle->updateSlot
            = static_cast<std::int8_t>(std::min(127, QKIVehGetReactionTime(m, vehicle, true)));
    vehicle->currentStopTime = 0.0;
    if (vehicle->speed <= m.queueUpSpeed)
        AddStoppedVehicle(m, vehicle, lane, true);
    ActualizarConte(m, nullptr, lane, vehicle);
    ActualizarConteSis(m, 1, vehicle);
    insertByPosition(lane, vehicle);
    CreateVehicleShadows(m, nullptr, vehicle);
    if (tracked)
        QKIVehSetAsTrackedAttribute(vehicle);
    if (m.vehicleCreatedCallback)
        m.vehicleCreatedCallback(m.vehicleCreatedContext, vehicle);
    return vehicle->idVeh;
}

int QKIEnterVehTrafficFlow(int idSection, int vehTypePosition, int tracked)
{
    YXKModel& m = model();
    if (m.stateDemandName.isEmpty())
        return -7008;
    YXKSection* section = m.GetSection(idSection);
    if (!section)
        return -7001;
    if (!validType(m, vehTypePosition))
        return -7003;
    const int id = QKIEnterVehARCO(m, section, vehTypePosition, now(m), true, 0, true);
    if (id <= 0)
        return id;
    if (tracked == 1)
        QKIVehSetAsTrackedAttribute(QKIGetpVehicle(id));
    announce(m, id, section);
    return id;
}

InfArrival QKIGenerateArrivalTrafficFlow(int idSection, int vehTypePosition, bool useVirtualQueue)
{
    InfArrival arrival {};
    YXKModel& m = model();
    if (m.stateDemandName.isEmpty()) {
        arrival.report = -7008;
        return arrival;
    }
    YXKSection* section = m.GetSection(idSection);
    if (!section) {
        arrival.report = -7001;
        return arrival;
    }
    const int id = validType(m, vehTypePosition)
        ? QKIEnterVehARCO(m, section, vehTypePosition, now(m), true, 0, true)
        : kNoFeasibleLane;
    if (id > 0) {
        announce(m, id, section);
        arrival.idVeh = id;
        arrival.entranceSection = section->id;
    } else if (id == kNoFeasibleLane || (id == kNoRoom && !useVirtualQueue)) {
        arrival.report = id;
    } else if (id == kNoRoom) {
        std::unique_ptr<VirtualEntranceQueue>& queue = m.vehicleQueues[section->id];
        if (!queue)
            queue = std::make_unique<VirtualEntranceQueueSection>();
        if (auto* waiting = dynamic_cast<VirtualEntranceQueueSection*>(queue.get())) {
            waiting->AddSectionVehicle(vehTypePosition, ++m.lastVehicleId);
            arrival.idVeh = m.lastVehicleId;
            arrival.inVirtualQueue = true;
            arrival.entranceSection = section->id;
        } else {
            arrival.report = kNoRoom;
        }
    }
    return arrival;
}
