#include "microkernel/statistics/StatisticsGathering.h"

#include "microkernel/behaviour/veh.h"
#include "microkernel/demand/centroide.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "microkernel/statistics/EstadManager.h"
#include "microkernel/statistics/StatisticsRecords.h"
#include "microkernel/statistics/StreamManager.h"
#include "simlibs/basecontainers/RAZeziObject.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

/// The run clock, in which the vehicles' times are kept.
double clockOf(const YXKModel& model)
{
    const SimulationState* state = model.getSimulationState();
    return state ? state->GetTime() : 0.0;
}

/// The statistics clock (time of day), in which the intervals end.
double statisticsClock(const YXKModel& model)
{
    const SimulationState* state = model.getSimulationState();
    return state ? state->GetTimeSta() : 0.0;
}

bool stationary(const YXKModel& model)
{
    const SimulationState* state = model.getSimulationState();
    return state && state->IsStationary();
}

/// The vehicle's own slot when per-type values are gathered, else 0.
int slotOf(const YXKModel& model, const veh* vehicle)
{
    return model.GetEstadManager()->GetAllVehTypes() && vehicle->type >= 1
            && vehicle->type <= model.vehicleTypeCount
        ? vehicle->type
        : 0;
}

/// Slot 0 and, when it is another one, the vehicle's slot.
template <class F> void forSlots(int slot, F&& f)
{
    f(0);
    if (slot != 0)
        f(slot);
}

YXKSection* sectionOf(const enti* entity)
{
    return entity && entity->kind != enti::eJunction ? static_cast<YXKSection*>(entity->section) : nullptr;
}

void openEstad(EstadLists& lists, int n, double start, bool partial, bool run, bool withDev, bool withLost)
{
    for (auto [wanted, list] :
        { std::pair<bool, _item<estad>*>(partial, &lists.partial), { run, &lists.run } }) {
        if (!wanted)
            continue;
        estad* record = NewEstad(n, withDev, withLost);
        if (!record)
            throw std::bad_alloc();
        record->startTime = record->endTime = start;
        list->Append(record);
    }
}

/// A new occupancy record continues its predecessor's counts; the first one starts empty.
void openConte(ConteLists& lists, int n, double conteStart, bool partial, bool run)
{
    for (auto [wanted, list] :
        { std::pair<bool, _item<conte>*>(partial, &lists.partial), { run, &lists.run } }) {
        if (!wanted)
            continue;
        conte* record = NewConte(n);
        if (!record)
            throw std::bad_alloc();
        record->startTime = conteStart;
        if (const conte* previous = list->tail) {
            record->lastTime = previous->lastTime;
            record->nVehs = previous->nVehs;
            record->nQueued = previous->nQueued;
            record->qLastTime = previous->qLastTime;
            record->maxQueued = record->nQueued;
        }
        list->Append(record);
    }
}

void openEntities(
    StatisticsRecords& records, const KernelList& list, int n, double conteStart, bool partial, bool run)
{
    for (void* e = list.head; e; e = NextElem(e))
        openConte(records.entities[static_cast<const enti*>(e)], n, conteStart, partial, run);
}

/// The current partial record (when intervals are kept) and the run record; false when one of
/// them is missing.
template <class T>
bool currentRecords(const YXKModel& model, const _item<T>& partial, const _item<T>& run, T*& p, T*& r)
{
    p = model.GetEstadManager()->GetEstadTime() > 0.0 ? partial.tail : nullptr;
    r = run.tail;
    return r && (p || model.GetEstadManager()->GetEstadTime() <= 0.0);
}

/// Length of the section, or of its whole group when statistics are kept per polysection.
template <class F> void forStatSegments(const YXKModel& model, const YXKSection* section, F&& f)
{
    if (model.GetEstadManager()->GetEstIsGatheringLevelPolySection() && section->GetIdGroup() > 0
        && section->GetFirstInGroup()) {
        for (const YXKSection* s = section->GetFirstInGroup(); s; s = s->GetNextInGroup())
            f(s);
    } else {
        f(section);
    }
}

double freeFlowSpeed(const veh* vehicle, double limit)
{
    return std::min(vehicle->maxDesiredSpeed, limit * vehicle->speedAcceptance);
}

/// The vehicle's overshoot past a boundary, as a time at its speed; 0 when standing.
double overshootTime(const veh* vehicle, double distance)
{
    return vehicle->speed > 0.01 && distance > 0.0 ? distance / vehicle->speed : 0.0;
}

template <class T> T* atTime(const _item<T>& list, double t)
{
    const YXKModel& model = *YXKModel::getModel();
    if (!list.tail)
        return nullptr;
    if (std::fabs(statisticsClock(model) - t) < model.simulationStep) {
        // At the step that closed an interval the time names the interval just closed.
        if (list.tail->prev && list.tail->prev->endTime == t)
            return list.tail->prev;
        return list.tail;
    }
    double previousEnd = 0.0;
    for (T* record = list.head; record; record = record->next) {
        if (previousEnd < t && t <= record->endTime)
            return record;
        previousEnd = record->endTime;
    }
    return nullptr;
}

} // namespace

void DeletePendingVehicles(YXKModel&) { }

int StatisticsSlots(const YXKModel& model)
{
    return model.GetEstadManager()->GetAllVehTypes() ? std::max(model.vehicleTypeCount, 0) + 1 : 1;
}

estad* NewEstad(int nSlots, bool withDev, bool withLost)
{
    const auto n = static_cast<size_t>(std::max(nSlots, 1));
    estad* record = new (std::nothrow) estad;
    if (!record) {
        giprint("Error en allocatacio de memoria\n");
        return nullptr;
    }
    try {
        record->count.assign(n, 0);
        for (std::vector<double>* sums : { &record->sumTT, &record->sumDT, &record->sumS, &record->sumInvS,
                 &record->sumST, &record->sumStops, &record->totalTravelTime, &record->totalTravel })
            sums->assign(n, 0.0);
        if (withDev)
            for (std::vector<double>* sums :
                { &record->sumTT2, &record->sumDT2, &record->sumS2, &record->sumST2 })
                sums->assign(n, 0.0);
        if (withLost)
            record->vehLost.assign(n, 0);
    } catch (const std::bad_alloc&) {
        delete record;
        giprint("Error en allocatacio de memoria\n");
        return nullptr;
    }
    return record;
}

conte* NewConte(int nSlots)
{
    const auto n = static_cast<size_t>(std::max(nSlots, 1));
    conte* record = new (std::nothrow) conte;
    if (!record) {
        giprint("Error en allocatacio de memoria\n");
        return nullptr;
    }
    try {
        for (std::vector<double>* values :
            { &record->lastTime, &record->vehTime, &record->qLastTime, &record->qVehTime })
            values->assign(n, 0.0);
        for (std::vector<int>* counts : { &record->nVehs, &record->nQueued, &record->maxQueued })
            counts->assign(n, 0);
    } catch (const std::bad_alloc&) {
        delete record;
        giprint("Error en allocatacio de memoria\n");
        return nullptr;
    }
    return record;
}

int OpenStatisticsInterval(YXKModel& model, double start, double conteStart, bool withRunRecords)
{
    const EstadManager& m = *model.GetEstadManager();
    StatisticsRecords& records = *model.GetStatisticsRecords();
    const int n = StatisticsSlots(model);
    const bool partial = m.GetEstadTime() > 0.0;
    const bool run = withRunRecords && m.GetEstadGlobal();
    const bool withDev = m.GetEstadWithDev();
    try {
        for (const auto& entry : model.sections) {
            const YXKSection* section = entry.second;
            const bool conteHeld = m.HasPhisicallyConteSection(section);
            const bool estadHeld = m.HasPhisicallyEstadSection(section);
            if (conteHeld)
                openEntities(records, section->GetEntities(), n, conteStart, partial, run);
            for (int i = 0; i < section->GetNbCnxas(); ++i) {
                YXKCnxa* turning = section->GetCnxa(i);
                if (!turning)
                    continue;
                if (estadHeld)
                    openEstad(records.turnings[turning], n, start, partial, run, withDev, false);
                if (conteHeld)
                    openEntities(records, turning->entities, n, conteStart, partial, run);
            }
        }
        if (m.HasEstadSystem()) {
            openEstad(records.systemEstad, n, start, partial, run, withDev, false);
            openConte(records.systemConte, n, conteStart, partial, run);
            records.systemQueue.initEstad(n, conteStart, withRunRecords, partial);
        }
        if (m.GetEstOD() && !model.odDemandName.isEmpty()) {
            for (const auto& entry : model.centroids) {
                const centroide* origin = entry.second.get();
                for (const Destination& pair : origin->destinations) {
                    if (!pair.destination || !m.HasPhisicallyEstadODPair(origin, pair.destination))
                        continue;
                    ODPairRecords& od = records.odPairs[&pair];
                    openEstad(od.estads, n, start, partial, run, withDev, true);
                    od.queue.initEstad(n, conteStart, withRunRecords, partial);
                }
            }
        }
        if (m.GetEstStreams())
            model.streamManager.CrearEstadStream(start, withRunRecords, n);
    } catch (const std::bad_alloc&) {
        // The run fails with the message; the records made so far go with the next reset.
        giprint("Error: Memory allocation\n");
        return -1;
    }
    return 0;
}

int InitStatisticsRecords(YXKModel& model)
{
    StatisticsRecords& records = *model.GetStatisticsRecords();
    records.Clear();
    model.streamManager.ResetStatistics();
    int result = 0;
    if (model.GetEstadManager()->GetEstadGlobal())
        result = OpenStatisticsInterval(model, statisticsClock(model), 0.0, true);
    records.discardPending = false;
    return result;
}

void ConteStep(conte& record, int slot, int delta, double t)
{
    const auto k = static_cast<size_t>(slot);
    record.vehTime[k] += (t - record.lastTime[k]) * record.nVehs[k];
    record.nVehs[k] += delta;
    record.lastTime[k] = t;
}

void UpdateConteToTime(conte& record, double end, double t, bool reset)
{
    record.endTime = end;
    for (size_t k = 0; k < record.nVehs.size(); ++k) {
        if (reset) {
            record.vehTime[k] = 0.0;
            record.qVehTime[k] = 0.0;
            record.maxQueued[k] = record.nQueued[k];
        } else {
            record.vehTime[k] += (t - record.lastTime[k]) * record.nVehs[k];
            record.qVehTime[k] += (t - record.qLastTime[k]) * record.nQueued[k];
        }
        record.lastTime[k] = record.qLastTime[k] = t;
    }
    if (reset)
        record.startTime = t;
}

void UpdateStatisticsToTime(YXKModel& model, double t, bool reset)
{
    EstadManager& m = *model.GetEstadManager();
    if (!m.GetEstadGlobal() || t == m.GetTimeLastUpdate())
        return;
    StatisticsRecords& records = *model.GetStatisticsRecords();
    const double now = clockOf(model);
    const bool partial = m.GetEstadTime() > 0.0;
    const int n = StatisticsSlots(model);
    const auto estads = [&](EstadLists& lists) {
        if (partial && lists.partial.tail)
            lists.partial.tail->endTime = t;
        if (lists.run.tail)
            lists.run.tail->endTime = t;
    };
    const auto contes = [&](ConteLists& lists) {
        if (partial && lists.partial.tail)
            UpdateConteToTime(*lists.partial.tail, t, now, false);
        if (lists.run.tail)
            UpdateConteToTime(*lists.run.tail, t, now, reset);
    };
    if (m.HasEstadSystem()) {
        estads(records.systemEstad);
        contes(records.systemConte);
        records.systemQueue.UpdateVQSta(partial, t, now, reset, n);
    }
    // Every entity with records is brought up, those of the turnings' second lists included.
    for (auto& entry : records.entities)
        contes(entry.second);
    for (auto& entry : records.turnings)
        estads(entry.second);
    model.streamManager.Actualitza_Estad_Conte_Stream(t);
    for (auto& entry : records.odPairs) {
        estads(entry.second.estads);
        entry.second.queue.UpdateVQSta(partial, t, now, reset, n);
    }
    for (auto& entry : records.lines)
        estads(entry.second);
    m.SetTimeLastUpdate(t);
}

void DiscardFirstPartialRecords(YXKModel& model)
{
    StatisticsRecords& records = *model.GetStatisticsRecords();
    records.systemEstad.partial.RemoveFirst();
    records.systemConte.partial.RemoveFirst();
    for (auto& entry : records.entities)
        entry.second.partial.RemoveFirst();
    for (auto& entry : records.turnings)
        entry.second.partial.RemoveFirst();
    model.streamManager.Remove_Primer_element_Estadistiques();
    for (auto& entry : records.odPairs)
        entry.second.estads.partial.RemoveFirst();
    for (auto& entry : records.lines)
        entry.second.partial.RemoveFirst();
}

void FreeStatisticsRecords(YXKModel& model)
{
    model.GetStatisticsRecords()->Clear();
    model.streamManager.ResetStatistics();
}

void AddTraversal(estad& record, int slot, const Traversal& t, bool withDev)
{
    if (t.distance <= 0.0 || t.travelTime <= 0.0)
        return;
    const double per = t.perKm ? t.distance / 1000.0 : 1.0;
    const double speed = t.distance / t.travelTime;
    forSlots(slot, [&](int s) {
        const auto k = static_cast<size_t>(s);
        ++record.count[k];
        record.sumTT[k] += t.travelTime / per;
        record.sumDT[k] += t.delay / per;
        record.sumS[k] += speed;
        record.sumInvS[k] += 1.0 / speed;
        record.sumST[k] += t.stopTime / per;
        record.sumStops[k] += t.stops / per;
        record.totalTravelTime[k] += t.travelTime;
        record.totalTravel[k] += t.distance;
        if (withDev) {
            record.sumTT2[k] += (t.travelTime / per) * (t.travelTime / per);
            record.sumDT2[k] += (t.delay / per) * (t.delay / per);
            record.sumS2[k] += speed * speed;
            record.sumST2[k] += (t.stopTime / per) * (t.stopTime / per);
        }
    });
}

int VehicleStatisticsSlot(const YXKModel& model, const veh* vehicle)
{
    return slotOf(model, vehicle);
}

estad* GetEstadAtTime(const _item<estad>& list, double t)
{
    return atTime(list, t);
}

conte* GetConteAtTime(const _item<conte>& list, double t)
{
    return atTime(list, t);
}

void AddTurningEstad(YXKModel& model, veh* vehicle, YXKCnxa* turning, double freeFlow, double travelTime,
    double extra, double length)
{
    StatisticsRecords& records = *model.GetStatisticsRecords();
    const auto found = records.turnings.find(turning);
    if (found == records.turnings.end())
        return;
    estad* p = nullptr;
    estad* r = nullptr;
    currentRecords(model, found->second.partial, found->second.run, p, r);
    const Traversal t { travelTime, std::max(0.0, travelTime - freeFlow), extra + length,
        vehicle->stopTimeInSection, static_cast<double>(vehicle->numStopsInSection), false };
    const bool withDev = model.GetEstadManager()->GetEstadWithDev();
    for (estad* record : { p, r })
        if (record)
            AddTraversal(*record, slotOf(model, vehicle), t, withDev);
}

double BoundaryCrossingTime(const YXKModel& model, const veh* vehicle, const enti* left, const enti* entered)
{
    // The vehicle crossed the boundary during the step: its overshoot, timed at its speed.
    double boundary = entered ? entered->startPos : left->endPos;
    const double before = vehicle->positionHistory ? vehicle->positionHistory[0] : -1.0;
    if (entered && before >= 0.0 && before > boundary)
        boundary = before;
    return clockOf(model) + model.simulationStep - overshootTime(vehicle, vehicle->position - boundary);
}

int AddSectionStatistics(YXKModel& model, veh* vehicle, enti* left, enti* entered)
{
    const EstadManager& m = *model.GetEstadManager();
    if (!m.GetEstadGlobal() || !IsRealVehicle(vehicle) || !left)
        return 0;
    // The turning left by: a junction entity belongs to the turning from its predecessor's
    // section; a section lane leads by the section's turning towards the entered section.
    YXKSection* section = sectionOf(left);
    double extra = 0.0;
    if (!section && left->numPredecessors > 0 && left->predecessors) {
        section = sectionOf(left->predecessors[0]);
        extra = left->endPos - left->startPos;
    }
    if (!section)
        return 0;
    if (m.GetEstIsGatheringLevelPolySection() && !section->IsLastSegment())
        return 0;
    const YXKSection* next = sectionOf(entered);
    YXKCnxa* turning = section->Obtenir_Cnxa_segons_des(next ? next->id : -1);
    if (!turning && !next)
        turning = section->GetNbCnxas() > 0 ? section->GetCnxa(0) : nullptr;

    double length = 0.0;
    double freeFlow = 0.0;
    forStatSegments(model, section, [&](const YXKSection* s) {
        length += s->length;
        const double speed = freeFlowSpeed(vehicle, s->speedLimit);
        freeFlow += speed > 0.0 ? s->length / speed : 0.0;
    });
    if (length > vehicle->totalDistance) {
        const double speed = freeFlowSpeed(vehicle, section->speedLimit);
        length = std::max(vehicle->totalDistance, 0.0);
        freeFlow = speed > 0.0 ? length / speed : 0.0;
    }
    if (turning && extra > 0.0) {
        const double speed = freeFlowSpeed(vehicle, turning->speed);
        freeFlow += speed > 0.0 ? extra / speed : 0.0;
    }

    const double exitTime = BoundaryCrossingTime(model, vehicle, left, entered);
    double travelTime = std::max(exitTime - vehicle->sectionEntranceTime, freeFlow);
    if (travelTime <= 0.0)
        travelTime = model.simulationStep;

    if (turning && stationary(model) && m.HasEstadCnxa(section))
        AddTurningEstad(model, vehicle, turning, freeFlow, travelTime, extra, length);

    vehicle->sectionEntranceTime = exitTime;
    vehicle->freeFlowTime += freeFlow;
    vehicle->stopTimeInSection = 0.0;
    vehicle->numStopsInSection = vehicle->stopped ? 1 : 0;

    if (m.GetEstStreams() && section->IsLastSegment()) {
        const YXKSection* nextStat
            = next && next->GetIdGroup() > 0 && next->GetLastInGroup() ? next->GetLastInGroup() : next;
        model.streamManager.UpdateStreamsVehInfAtExit(
            vehicle, section->id, nextStat ? nextStat->id : -1, entered);
        if (nextStat)
            model.streamManager.UpdateStreamsVehInfAtEntrance(vehicle, nextStat->id);
    }
    return 0;
}

void EnterVehicleInStreams(YXKModel& model, const veh* vehicle, const YXKSection* first)
{
    const EstadManager& m = *model.GetEstadManager();
    if (!m.GetEstadGlobal() || !m.GetEstStreams())
        return;
    const YXKSection* statSection
        = first && first->GetIdGroup() > 0 && first->GetLastInGroup() ? first->GetLastInGroup() : first;
    model.streamManager.UpdateStreamsVehInfAtEntrance(vehicle, statSection ? statSection->id : -1);
}

int AddSystemStatistics(YXKModel& model, veh* vehicle)
{
    if (!IsRealVehicle(vehicle))
        return 0;
    const double beyond
        = vehicle->currentEntity ? std::max(vehicle->position - vehicle->currentEntity->endPos, 0.0) : 0.0;
    vehicle->totalDistance -= beyond;
    const EstadManager& m = *model.GetEstadManager();
    if (!m.HasEstadSystem() || !stationary(model))
        return 0;
    StatisticsRecords& records = *model.GetStatisticsRecords();
    model.lock();
    estad* p = nullptr;
    estad* r = nullptr;
    if (!currentRecords(model, records.systemEstad.partial, records.systemEstad.run, p, r)) {
        model.unlock();
        return 1;
    }
    const double travelTime = clockOf(model) + model.simulationStep - overshootTime(vehicle, beyond)
        - vehicle->systemEntranceTime;
    const Traversal t { travelTime, std::max(0.0, travelTime - vehicle->freeFlowTime), vehicle->totalDistance,
        vehicle->stopTimeTotal, static_cast<double>(vehicle->numStops), true };
    for (estad* record : { p, r })
        if (record)
            AddTraversal(*record, slotOf(model, vehicle), t, m.GetEstadWithDev());
    model.unlock();
    return 0;
}

int AddODPairStatistics(YXKModel& model, veh* vehicle, enti* left)
{
    const EstadManager& m = *model.GetEstadManager();
    if (!m.GetEstadGlobal() || !stationary(model) || !IsRealVehicle(vehicle) || !vehicle->extraInf
        || vehicle->extraInf->GetExtraInfType() != VehExtraInf::eOD)
        return 1;
    const auto* od = static_cast<const VehODInf*>(vehicle->extraInf);
    if (!od->origin || !od->destination)
        return 1;
    const int position = od->destination->position;
    if (position < 0 || static_cast<size_t>(position) >= od->origin->destinations.size()
        || od->origin->destinations[static_cast<size_t>(position)].destination != od->destination) {
        giprint("Warning: Statistics from origin %d to destination %d not gathered\n", od->origin->id,
            od->destination->id);
        return 1;
    }
    const Destination& pair = od->origin->destinations[static_cast<size_t>(position)];
    StatisticsRecords& records = *model.GetStatisticsRecords();
    model.lock();
    const auto found = records.odPairs.find(&pair);
    if (found == records.odPairs.end() || !found->second.estads.run.tail) {
        model.unlock();
        return 0;
    }
    estad* p = nullptr;
    estad* r = nullptr;
    if (!currentRecords(model, found->second.estads.partial, found->second.estads.run, p, r)) {
        model.unlock();
        return 1;
    }
    if (!sectionOf(left)) {
        model.unlock();
        giprint("Error: Un cotxe surt cap un centroid, en una entitat que no pertany a un arc\n");
        return 1;
    }
    const double beyond = std::max(vehicle->position - left->endPos, 0.0);
    const double travelTime = clockOf(model) + model.simulationStep - overshootTime(vehicle, beyond)
        - vehicle->systemEntranceTime;
    const Traversal t { travelTime, std::max(0.0, travelTime - vehicle->freeFlowTime), vehicle->totalDistance,
        vehicle->stopTimeTotal, static_cast<double>(vehicle->numStops), false };
    for (estad* record : { p, r })
        if (record)
            AddTraversal(*record, slotOf(model, vehicle), t, m.GetEstadWithDev());
    model.unlock();
    return 0;
}
