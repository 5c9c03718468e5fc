#include "microkernel/statistics/StreamManager.h"

#include "microkernel/behaviour/veh.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/enti.h"
#include "microkernel/statistics/EstadManager.h"
#include "microkernel/statistics/StatisticsGathering.h"

#include <algorithm>

void VehicleInStream::InitFromVeh(const veh* vehicle)
{
    distance = vehicle->totalDistance;
    entryTime = vehicle->sectionEntranceTime;
    freeFlowTime = vehicle->freeFlowTime;
    stopTime = vehicle->stopTimeTotal;
    stops = vehicle->numStops;
}

void Stream::CrearEstadStream(double start, bool withRun, int nSlots)
{
    const EstadManager& m = *YXKModel::getModel()->GetEstadManager();
    const bool withDev = m.GetEstadWithDev();
    for (auto [wanted, list] : { std::pair<bool, _item<estad>*>(m.GetEstadTime() > 0.0, &records.partial),
             { withRun && m.GetEstadGlobal(), &records.run } }) {
        if (!wanted)
            continue;
        estad* record = NewEstad(nSlots, withDev, true);
        if (!record)
            throw std::bad_alloc();
        record->startTime = record->endTime = start;
        list->Append(record);
    }
}

void Stream::Actualitza_Estad_Conte_Stream(double t)
{
    const EstadManager& m = *YXKModel::getModel()->GetEstadManager();
    if (!m.GetEstStreams())
        return;
    if (m.GetEstadTime() > 0.0 && records.partial.tail)
        records.partial.tail->endTime = t;
    if (records.run.tail)
        records.run.tail->endTime = t;
}

void Stream::ResetStatistics()
{
    vehicles.clear();
    records.partial.Clear();
    records.run.Clear();
}

void Stream::UpdateStreamsVehInfAtEntrance(const veh* vehicle, int /*section*/, int position)
{
    if (position == 0)
        vehicles[vehicle->idVeh] = VehicleInStream(vehicle);
}

void Stream::UpdateStreamsVehInfAtExit(
    const veh* vehicle, int /*section*/, int position, int nextSection, const enti* entered)
{
    const auto found = vehicles.find(vehicle->idVeh);
    const int last = static_cast<int>(sections.size()) - 1;
    if (position == last) {
        if (found != vehicles.end()) {
            ActualitzarEstadStream(vehicle, found->second, entered);
            vehicles.erase(found);
        }
    } else if (sections[static_cast<size_t>(position) + 1] != nextSection && found != vehicles.end()) {
        // It turned off the stream.
        vehicles.erase(found);
    }
}

void Stream::ActualitzarEstadStream(const veh* vehicle, const VehicleInStream& entry, const enti* entered)
{
    YXKModel& model = *YXKModel::getModel();
    const EstadManager& m = *model.GetEstadManager();
    const SimulationState* state = model.getSimulationState();
    if (!m.GetEstadGlobal() || !m.GetEstStreams() || !state || !state->IsStationary())
        return;
    double overshoot = 0.0;
    if (entered) {
        const double before = vehicle->positionHistory ? vehicle->positionHistory[0] : -1.0;
        overshoot
            = vehicle->position - std::max(entered->startPos, before >= 0.0 ? before : entered->startPos);
    } else if (vehicle->currentEntity) {
        overshoot = vehicle->position - vehicle->currentEntity->endPos;
    }
    const double c
        = vehicle->speed > 0.0 && overshoot / vehicle->speed >= 0.0 ? overshoot / vehicle->speed : 0.0;
    const double distance = vehicle->totalDistance - overshoot - entry.distance;
    estad* partial = m.GetEstadTime() > 0.0 ? records.partial.tail : nullptr;
    estad* run = records.run.tail;
    if (!run || (m.GetEstadTime() > 0.0 && !partial))
        return;
    const double travelTime = state->GetTime() + model.simulationStep - c - entry.entryTime;
    const Traversal t { travelTime, std::max(0.0, travelTime - (vehicle->freeFlowTime - entry.freeFlowTime)),
        distance, vehicle->stopTimeTotal - entry.stopTime,
        static_cast<double>(vehicle->numStops - entry.stops), false };
    for (estad* record : { partial, run })
        if (record)
            AddTraversal(*record, VehicleStatisticsSlot(model, vehicle), t, m.GetEstadWithDev());
}

void StreamManager::AddStream(int id, const std::vector<int>& sections)
{
    auto& stored = streams[id];
    if (stored) {
        // The old contents leave the index with it.
        for (auto& entry : index)
            entry.second.erase(
                std::remove_if(entry.second.begin(), entry.second.end(),
                    [&](const std::pair<Stream*, int>& pair) { return pair.first == stored.get(); }),
                entry.second.end());
    }
    stored = std::make_unique<Stream>(id, sections);
    for (size_t k = 0; k < sections.size(); ++k)
        index[sections[k]].emplace_back(stored.get(), static_cast<int>(k));
}

Stream* StreamManager::GetStream(int id) const
{
    const auto found = streams.find(id);
    return found == streams.end() ? nullptr : found->second.get();
}

void StreamManager::UpdateStreamsVehInfAtEntrance(const veh* vehicle, int section)
{
    if (section <= 0)
        return;
    const auto found = index.find(section);
    if (found == index.end())
        return;
    YXKModel& model = *YXKModel::getModel();
    model.lock();
    for (const auto& [stream, position] : found->second)
        stream->UpdateStreamsVehInfAtEntrance(vehicle, section, position);
    model.unlock();
}

void StreamManager::UpdateStreamsVehInfAtExit(
    const veh* vehicle, int sectionLeft, int nextSection, const enti* entered)
{
    const auto found = index.find(sectionLeft);
    if (found == index.end())
        return;
    YXKModel& model = *YXKModel::getModel();
    model.lock();
    for (const auto& [stream, position] : found->second)
        stream->UpdateStreamsVehInfAtExit(vehicle, sectionLeft, position, nextSection, entered);
    model.unlock();
}

void StreamManager::CrearEstadStream(double start, bool withRun, int nSlots)
{
    for (auto& entry : streams)
        entry.second->CrearEstadStream(start, withRun, nSlots);
}

void StreamManager::Actualitza_Estad_Conte_Stream(double t)
{
    if (!YXKModel::getModel()->GetEstadManager()->GetEstadGlobal())
        return;
    for (auto& entry : streams)
        entry.second->Actualitza_Estad_Conte_Stream(t);
}

void StreamManager::Remove_Primer_element_Estadistiques()
{
    if (!YXKModel::getModel()->GetEstadManager()->GetEstadGlobal())
        return;
    for (auto& entry : streams)
        entry.second->Remove_Primer_element_Estadistiques();
}

void StreamManager::ResetStatistics()
{
    for (auto& entry : streams)
        entry.second->ResetStatistics();
}

void StreamManager::Reset()
{
    index.clear();
    streams.clear();
}
