#include "microkernel/detection/DetectorIntervals.h"

#include "microkernel/api/QKIApi.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/detection/DetectorMeasuresManager.h"
#include "microkernel/detection/detector.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/resultsdb/DBExtraTables.h"
#include "microkernel/resultsdb/YXDBConnection.h"
#include "microkernel/run/KernelMessages.h"
#include "microkernel/run/YXKTimeText.h"
#include "microkernel/statistics/StatisticsGathering.h"
#include "simlibs/basecontainers/RAZeziObject.h"

#include <QDebug>

#include <algorithm>
#include <new>

namespace {

double statisticsClock(const YXKModel& model)
{
    const SimulationState* state = model.getSimulationState();
    return state ? state->GetTimeSta() : 0.0;
}

template <typename T> T at(const std::vector<T>& values, int slot, T missing)
{
    return slot >= 0 && slot < static_cast<int>(values.size()) ? values[static_cast<size_t>(slot)] : missing;
}

/// A record whose arrays are those the detector's measures need.
std::unique_ptr<DetectorInterval> newInterval(const YXKModel& model, const detector& d, double start)
{
    std::unique_ptr<DetectorInterval> record(new (std::nothrow) DetectorInterval);
    if (!record)
        return nullptr;
    const auto slotCount = static_cast<size_t>(d.Slots(model));
    try {
        if (d.Gathers(detector::eCount | detector::eSpeed | detector::eDensity | detector::eHeadway))
            record->count.assign(slotCount, 0);
        if (d.Gathers(detector::eSpeed))
            record->speedSum.assign(slotCount, 0.0);
        if (d.Gathers(detector::eOccupancy | detector::eDensity))
            record->occupiedTime.assign(slotCount, 0.0);
        if (d.Gathers(detector::eDensity))
            record->lengthSum.assign(slotCount, 0.0);
        if (d.Gathers(detector::ePresence))
            record->presence.assign(slotCount, 0);
        if (d.Gathers(detector::eHeadway)) {
            record->headwaySum.assign(slotCount, 0.0);
            record->sinceLastArrival.assign(slotCount, 0.0);
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    record->start = start;
    return record;
}

bool openInterval(const YXKModel& model, detector& d, double start, double lastEquippedTime)
{
    std::unique_ptr<DetectorInterval> record = newInterval(model, d, start);
    if (!record) {
        giprint("Error allocatacio Mem Mesuras\n");
        return false;
    }
    record->lastEquippedTime = lastEquippedTime;
    d.openIntervals.push_back(std::move(record));
    return true;
}

double speedOver(const YXKModel& model, const veh* vehicle)
{
    return (vehicle->position - FrontAtStepStart(model, vehicle)) / model.simulationStep;
}

void accumulateSlot(YXKModel& model, const detector& d, DetectorInterval& record, int slot,
    std::vector<VehAfectats>& list, double clock)
{
    const double step = model.simulationStep;
    DetectorMeasuresManager::SortAfectats(list);
    if (!list.empty() && slot < static_cast<int>(record.presence.size()))
        record.presence[static_cast<size_t>(slot)] = 1;
    const auto s = static_cast<size_t>(slot);
    if (d.Gathers(detector::eHeadway) && s < record.headwaySum.size()) {
        bool first = true;
        double previous = 0.0;
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (it->entryTime == 0.0)
                continue;
            if (first) {
                if (record.count[s] > 0)
                    record.headwaySum[s] += it->entryTime + record.sinceLastArrival[s];
            } else {
                record.headwaySum[s] += it->entryTime - previous;
            }
            previous = it->entryTime;
            first = false;
        }
        record.sinceLastArrival[s] = first ? record.sinceLastArrival[s] + step : step - previous;
    }
    const bool equipped = slot == 0 && d.Gathers(detector::eEquipped);
    DetectorMeasuresManager::ForEachOccupancyGroup(list, [&](size_t first, size_t last, double entry, double exit) {
        for (size_t k = first; k < last; ++k) {
            if (list[k].entryTime == 0.0)
                continue;
            const veh* vehicle = list[k].vehicle;
            if (s < record.count.size())
                ++record.count[s];
            if (s < record.speedSum.size())
                record.speedSum[s] += speedOver(model, vehicle);
            if (s < record.lengthSum.size())
                record.lengthSum[s] += vehicle->length;
            if (equipped && QKIVehIsEquipped(const_cast<veh*>(vehicle)))
                RecordEquippedDetection(model, d.Id, &record, vehicle, list[k].entryTime + clock,
                    d.Gathers(detector::eSpeed), d.Gathers(detector::eHeadway));
        }
        if (s < record.occupiedTime.size())
            record.occupiedTime[s] += exit - std::max(entry, 0.0);
    });
}

// The detector attributes of the results, in their declaration order.
enum DetectorAttribute { eCountAttribute, eSpeedAttribute, eOccupancyAttribute, eHeadwayAttribute, eDensityAttribute };

void writeIntervalValues(YXDBConnection& connection, const detector& d, const DetectorInterval& record, int slot)
{
    const YXDBConnection::DetectorAttributes& table = connection.getDetectorAttributes();
    if (table.typeId == YXDBConnection::undeclaredType || table.attributes.size() <= eDensityAttribute)
        return;
    const int row = connection.getArrayPositionForObject(table.typeId, static_cast<unsigned>(d.Id));
    if (row < 0)
        return;
    auto write = [&](DetectorAttribute attribute, bool gathered, double value) {
        connection.addIntervalValueByPos(table.typeId, static_cast<unsigned>(row),
            table.attributes[attribute].id, gathered ? value : -1.0, -1.0, static_cast<unsigned>(slot));
    };
    write(eCountAttribute, d.Gathers(detector::eCount), IntervalCount(record, slot));
    write(eSpeedAttribute, d.Gathers(detector::eSpeed), IntervalMeanSpeed(record, slot));
    write(eOccupancyAttribute, d.Gathers(detector::eOccupancy), IntervalOccupancy(record, slot));
    write(eDensityAttribute, d.Gathers(detector::eDensity), IntervalDensity(d, record, slot));
    write(eHeadwayAttribute, d.Gathers(detector::eHeadway), IntervalMeanHeadway(record, slot));
}

} // namespace

int IntervalCount(const DetectorInterval& record, int slot)
{
    return at(record.count, slot, 0);
}

double IntervalMeanSpeed(const DetectorInterval& record, int slot)
{
    const int n = IntervalCount(record, slot);
    return n > 0 ? at(record.speedSum, slot, 0.0) / n * 3.6 : -1.0;
}

double IntervalOccupancy(const DetectorInterval& record, int slot)
{
    const double length = record.closed - record.start;
    return length > 0.0 ? at(record.occupiedTime, slot, 0.0) / length * 100.0 : -1.0;
}

double IntervalMeanHeadway(const DetectorInterval& record, int slot)
{
    const int n = IntervalCount(record, slot);
    return n >= 2 ? at(record.headwaySum, slot, 0.0) / (n - 1) : -1.0;
}

double IntervalDensity(const detector& d, const DetectorInterval& record, int slot)
{
    const int n = IntervalCount(record, slot);
    const double length = record.closed - record.start;
    if (n <= 0 || length <= 0.0)
        return 0.0;
    const double span = d.FinalPosition - d.InitialPosition + at(record.lengthSum, slot, 0.0) / n;
    return span > 0.0 ? at(record.occupiedTime, slot, 0.0) / length / span * 1000.0 : 0.0;
}

void InitDetectionInterval(YXKModel& model)
{
    int seconds = 0;
    if (!YXKTimeText::parse(model.detectionIntervalText, sizeof model.detectionIntervalText, seconds))
        seconds = 0;
    model.detectionIntervalSeconds = seconds;
    model.nextDetectionTime = seconds > 0 ? seconds + statisticsClock(model) : 0.0;
    model.closedDetectionIntervals = 0;
}

void OpenDetectorIntervals(YXKModel& model)
{
    if (!model.detectionOn)
        return;
    const double clock = statisticsClock(model);
    for (const auto& entry : model.detectors.byId) {
        detector& d = *entry.second;
        d.openIntervals.clear();
        d.closedIntervals.clear();
        openInterval(model, d, clock, -1.0);
    }
}

int DetectStep(YXKModel& model, int countIntoRecords)
{
    if (!model.hasDetectors || !model.detectionOn || model.simulationStep <= 0.0)
        return 0;
    const double clock = statisticsClock(model);
    DetectorSearchRules rules;
    rules.shadows = false;
    rules.stopAtOtherRoute = true;
    rules.entryFromUpstream = true;
    rules.exited = &model.exitedVehicles;
    std::vector<VehAfectats> found;
    std::vector<std::vector<VehAfectats>> perSlot;
    try {
        for (const auto& entry : model.detectors.byId) {
            detector& d = *entry.second;
            const int slotCount = d.Slots(model);
            model.detectorMeasures.CrearLListaAfectats(&d, 0, found, rules);
            perSlot.assign(static_cast<size_t>(slotCount), {});
            perSlot[0] = found;
            if (slotCount > 1)
                for (const VehAfectats& item : found)
                    if (item.vehicle->type >= 1 && item.vehicle->type < slotCount)
                        perSlot[static_cast<size_t>(item.vehicle->type)].push_back(item);
            if (!countIntoRecords || d.openIntervals.empty())
                continue;
            for (int slot = 0; slot < slotCount; ++slot)
                accumulateSlot(model, d, *d.openIntervals.back(), slot, perSlot[static_cast<size_t>(slot)], clock);
        }
    } catch (const std::bad_alloc&) {
        return PrintKernelMessage(1002);
    }
    return 0;
}

void EndDetectionInterval(YXKModel& model)
{
    ++model.closedDetectionIntervals;
    WriteDetectorIntervalsToResults(model);
    CloseDetectorIntervals(model, model.nextDetectionTime);
    QKICallAlarmDetectionCallBack();
    model.nextDetectionTime += model.detectionIntervalSeconds;
}

void WriteDetectorIntervalsToResults(YXKModel& model)
{
    if (!QKIOutputDBCheckEnable() || !model.outputConnection)
        return;
    YXDBConnection& connection = *model.outputConnection;
    const double clock = statisticsClock(model);
    for (const auto& entry : model.detectors.byId) {
        const detector& d = *entry.second;
        if (!d.gatherStats || d.openIntervals.empty())
            continue;
        DetectorInterval& record = *d.openIntervals.back();
        record.closed = clock;
        for (int slot = 0; slot < d.Slots(model); ++slot)
            writeIntervalValues(connection, d, record, slot);
    }
    connection.finishIntervalDetection(0.0f, false);
}

void CloseDetectorIntervals(YXKModel& model, double end)
{
    const double clock = statisticsClock(model);
    for (const auto& entry : model.detectors.byId) {
        detector& d = *entry.second;
        double lastEquippedTime = -1.0;
        if (!d.openIntervals.empty()) {
            std::unique_ptr<DetectorInterval> record = std::move(d.openIntervals.back());
            d.openIntervals.pop_back();
            if (model.detectionOption && !d.closedIntervals.empty())
                d.closedIntervals.pop_back();
            record->end = end;
            record->closed = clock;
            lastEquippedTime = record->lastEquippedTime;
            d.closedIntervals.push_back(std::move(record));
        }
        openInterval(model, d, clock, lastEquippedTime);
    }
}

void FreeDetectorIntervals(YXKModel& model)
{
    for (const auto& record : model.detectors.inOrder) {
        record->openIntervals.clear();
        record->closedIntervals.clear();
    }
}

void RecordEquippedDetection(YXKModel& model, int detectorId, DetectorInterval* record, const veh* vehicle,
    double time, bool speedGathered, bool headwayGathered)
{
    if (!record || !vehicle)
        return;
    EquippedDetection detection;
    detection.time = time;
    detection.vehicle = vehicle->idVeh;
    detection.type = vehicle->type;
    detection.speed = speedGathered ? speedOver(model, vehicle) : -1.0;
    detection.headway
        = headwayGathered && record->lastEquippedTime >= 0.0 ? time - record->lastEquippedTime : -1.0;
    record->equippedDetections.push_back(detection);
    record->lastEquippedTime = time;
    DBExtraTables* table = model.outputConnection ? model.outputConnection->getExtraTables() : nullptr;
    if (!model.outputConnection) {
        qDebug("el YXConnection es NULL");
        return;
    }
    if (table)
        table->insertTableValues(
            detectorId, time, vehicle->idVeh, vehicle->type, 0, detection.speed, detection.headway);
}

void DeletePendingVehicles(YXKModel& model)
{
    // Their notifications were sent when they left; only the records go back now.
    for (veh* vehicle : model.exitedVehicles)
        model.vehicleManager.FreeVeh(nullptr, vehicle);
    model.exitedVehicles.clear();
}
