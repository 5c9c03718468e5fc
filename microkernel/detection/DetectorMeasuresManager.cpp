#include "microkernel/detection/DetectorMeasuresManager.h"

#include "microkernel/api/QKIApi.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/detection/DetectorMeasures.h"
#include "microkernel/detection/detector.h"
#include "microkernel/model/YXKModel.h"
#include "simlibs/signalplans/facade/CInterface.h"

#include <algorithm>
#include <cmath>

namespace {

// Interval ends and the detection clock are sums of steps: compared within a millisecond.
constexpr double tolerance = 0.001;

DetectorMeasuresManager& measures()
{
    return YXKModel::getModel()->detectorMeasures;
}

void addActuated(void*, int id)
{
    if (detector* d = FindDetectorById(id))
        measures().AddDetectorActuat(d);
}

int countActuated(void*, int id)
{
    return measures().GetCountDetectorActuated(id);
}

int presenceActuated(void*, int id)
{
    return measures().GetPresenceDetectorActuated(id) ? 1 : 0;
}

double occupiedActuated(void*, int id)
{
    return measures().GetTimeOccupiedDetectorActuated(id);
}

std::vector<int>* linesActuated(void*, int id)
{
    return measures().GetEquippedPTLinesDetectorActuated(id);
}

void removeActuated(void*)
{
    measures().RemoveAllDetectorsActuated();
}

template <typename Record> Record unavailableRecord()
{
    Record record {};
    record.report = -3012;
    return record;
}

} // namespace

void DetectorMeasuresManager::Init4Simulation()
{
    YXKModel& model = *YXKModel::getModel();
    nextTurningsCount = model.lookAheadTurnings;
    lastAvailable = -1;
    intervalsOpened = 0;
    if (cycle > 0.0) {
        Reset(model);
        InitMeasuresDetector();
    }
    InitMeasuresDetectorsActuat();
    stepCount = 0;
}

void DetectorMeasuresManager::Reset(YXKModel& model)
{
    intervalEnds.clear();
    vehiclesExited.clear();
    detectionTime = 0.0;
    lastAvailable = -1;
    intervalsOpened = 0;
    for (auto& record : model.detectors.inOrder)
        record->measures.reset();
}

void DetectorMeasuresManager::InitMeasuresDetector()
{
    for (auto& record : YXKModel::getModel()->detectors.inOrder) {
        if (record->measures)
            record->measures->Reset();
        else
            record->measures = std::make_unique<DetectorMeasures>(record.get());
    }
}

void DetectorMeasuresManager::InitMeasuresDetectorsActuat()
{
    for (auto& entry : detectorsActuated) {
        DetectorActuated& actuated = entry.second;
        actuated.count = 0;
        actuated.presence = false;
        actuated.timeOccupied = 0.0;
        actuated.equippedPTLines.clear();
    }
}

void DetectorMeasuresManager::ManageTransitory(double, double step)
{
    ++stepCount;
    detectionTime = stepCount * step;
    if (YXKModel::getModel()->hasDetectors) {
        if (cycle > 0.0)
            Detection(detectionTime, step);
        if (HihaDetectorsActuats())
            DetectionPerActuation(step);
    }
    vehiclesExited.clear();
}

void DetectorMeasuresManager::AddVehiclesSortits(veh* vehicle)
{
    if (vehicle && cycle > 0.0 && YXKModel::getModel()->hasDetectors)
        vehiclesExited.push_back(vehicle);
}

void DetectorMeasuresManager::AddNewCycleMeasure()
{
    ++intervalsOpened;
    intervalEnds.push_back(intervalsOpened * cycle);
    const YXKModel& model = *YXKModel::getModel();
    for (auto& record : model.detectors.inOrder)
        if (record->measures)
            record->measures->AddNewCycleMeasure(record->Slots(model));
}

void DetectorMeasuresManager::RemoveFirstCycleMeasure()
{
    if (intervalEnds.empty())
        return;
    intervalEnds.pop_front();
    for (auto& record : YXKModel::getModel()->detectors.inOrder)
        if (record->measures)
            record->measures->RemoveFirstCycleMeasure();
}

void DetectorMeasuresManager::StartDetectionSimulationStep(double time, double step)
{
    if (cycle <= 0.0)
        return;
    if (intervalEnds.empty())
        AddNewCycleMeasure();
    while (intervalEnds.back() < time - tolerance)
        AddNewCycleMeasure();
    while (intervalEnds.size() > 1 && intervalEnds.front() <= time - step + tolerance)
        RemoveFirstCycleMeasure();
    lastAvailable = -1;
    for (int i = static_cast<int>(intervalEnds.size()) - 1; i >= 0; --i)
        if (intervalEnds[static_cast<size_t>(i)] <= time + tolerance) {
            lastAvailable = i;
            break;
        }
}

int DetectorMeasuresManager::GetIndexInterval(double time) const
{
    for (size_t i = 0; i < intervalEnds.size(); ++i)
        if (intervalEnds[i] >= time)
            return static_cast<int>(i);
    return static_cast<int>(intervalEnds.size()) - 1;
}

int DetectorMeasuresManager::GetIndexIntervalAvailable(double time) const
{
    if (time < 0.0)
        return lastAvailable;
    for (size_t i = 0; i < intervalEnds.size(); ++i) {
        const double end = intervalEnds[i];
        if (std::fabs(time - end) <= tolerance || time < end) {
            const bool complete = std::fabs(end - detectionTime) <= tolerance || end < detectionTime;
            return complete ? static_cast<int>(i) : -1;
        }
    }
    return static_cast<int>(intervalEnds.size()) - 1;
}

double DetectorMeasuresManager::GetEndTimeMeasureAvailable(int index) const
{
    if (index < 0 || index > lastAvailable || index >= static_cast<int>(intervalEnds.size()))
        return -3011;
    return std::round(intervalEnds[static_cast<size_t>(index)] * 100.0) / 100.0;
}

void DetectorMeasuresManager::Compare() const
{
    const YXKModel& model = *YXKModel::getModel();
    for (const auto& entry : model.detectors.byId)
        if (entry.second->measures)
            entry.second->measures->ComparaMesures(*this, model.simulationStep);
}

void DetectorMeasuresManager::SplitInIntervals(
    std::vector<double>& starts, std::vector<double>& ends, std::vector<int>& positions, double a, double b) const
{
    starts.clear();
    ends.clear();
    positions.clear();
    if (intervalEnds.empty())
        return;
    int d = GetIndexInterval(a);
    double end = intervalEnds[static_cast<size_t>(d)];
    starts.push_back(std::max(a - (end - cycle), 0.0));
    double reached = std::min(end, b);
    ends.push_back(reached - (end - cycle));
    positions.push_back(d);
    const int newest = static_cast<int>(intervalEnds.size()) - 1;
    while (reached < b && d < newest) {
        ++d;
        end = intervalEnds[static_cast<size_t>(d)];
        starts.push_back(std::max(reached - (end - cycle), 0.0));
        reached = std::min(end, b);
        ends.push_back(reached - (end - cycle));
        positions.push_back(d);
    }
}

void DetectorMeasuresManager::SortAfectats(std::vector<VehAfectats>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const VehAfectats& x, const VehAfectats& y) {
        if (x.exitTime != y.exitTime)
            return x.exitTime > y.exitTime;
        return x.entryTime > y.entryTime;
    });
}


void DetectorMeasuresManager::Detection(double time, double step)
{
    const YXKModel& model = *YXKModel::getModel();
    if (!model.hasDetectors)
        return;
    StartDetectionSimulationStep(time, step);
    DetectorSearchRules rules;
    rules.exited = &vehiclesExited;
    for (const auto& entry : model.detectors.byId) {
        const detector* d = entry.second;
        if (!d->measures)
            continue;
        const int slotCount = d->Slots(model);
        for (int slot = 0; slot < slotCount; ++slot) {
            CrearLListaAfectats(d, slot, found, rules);
            DeteccioCicle(d, slot, found, time, step);
        }
    }
}

void DetectorMeasuresManager::DeteccioCicle(
    const detector* d, int slot, std::vector<VehAfectats>& list, double time, double step)
{
    if (list.empty())
        return;
    DetectorMeasures& measures = *d->measures;
    const int h = GetIndexInterval(time);
    SortAfectats(list);
    if (d->Gathers(detector::eHeadway)) {
        // Only between vehicles that reached the detector within this step.
        bool havePrevious = false;
        double previous = 0.0;
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (it->entryTime == 0.0)
                continue;
            if (havePrevious)
                measures.AddHeadway(slot, it->entryTime - previous, h);
            previous = it->entryTime;
            havePrevious = true;
        }
    }
    const double stepStart = time - step;
    const bool scoot = cycle == 1.0;
    std::vector<double> starts;
    std::vector<double> ends;
    std::vector<int> positions;
    ForEachOccupancyGroup(list, [&](size_t first, size_t last, double entry, double exit) {
        for (size_t k = first; k < last; ++k)
            if (list[k].entryTime != 0.0)
                measures.DetectedVehicle(list[k].vehicle, slot, GetIndexInterval(stepStart + list[k].entryTime));
        SplitInIntervals(starts, ends, positions, stepStart + entry, stepStart + exit);
        for (size_t p = 0; p < positions.size(); ++p) {
            measures.AddOccupancy(slot, starts[p], ends[p], positions[p], scoot);
            measures.SetPresence(slot, positions[p]);
        }
    });
}

void DetectorMeasuresManager::DetectionPerActuation(double)
{
    InitMeasuresDetectorsActuat();
    DetectorSearchRules rules;
    rules.exited = &vehiclesExited;
    for (auto& entry : detectorsActuated) {
        CrearLListaAfectats(entry.second.record, 0, found, rules);
        DeteccioCiclePerActuation(entry.second, found);
    }
}

void DetectorMeasuresManager::DeteccioCiclePerActuation(DetectorActuated& actuated, std::vector<VehAfectats>& list)
{
    if (list.empty())
        return;
    const detector* d = actuated.record;
    if (d->Gathers(detector::ePresence))
        actuated.presence = true;
    SortAfectats(list);
    ForEachOccupancyGroup(list, [&](size_t first, size_t last, double entry, double exit) {
        for (size_t k = first; k < last; ++k)
            if (list[k].entryTime != 0.0 && d->Gathers(detector::eCount))
                ++actuated.count;
        if (d->Gathers(detector::eOccupancy))
            actuated.timeOccupied += exit - entry;
    });
}

void DetectorMeasuresManager::AddDetectorActuat(detector* record)
{
    if (!record || !record->Gathers(detector::ePresence | detector::eCount | detector::eEquipped))
        return;
    DetectorActuated fresh;
    fresh.record = record;
    detectorsActuated[record->Id] = fresh;
}

int DetectorMeasuresManager::GetCountDetectorActuated(int id) const
{
    const auto found = detectorsActuated.find(id);
    return found == detectorsActuated.end() ? 0 : found->second.count;
}

bool DetectorMeasuresManager::GetPresenceDetectorActuated(int id) const
{
    const auto found = detectorsActuated.find(id);
    return found != detectorsActuated.end() && found->second.presence;
}

double DetectorMeasuresManager::GetTimeOccupiedDetectorActuated(int id) const
{
    const auto found = detectorsActuated.find(id);
    return found == detectorsActuated.end() ? 0.0 : found->second.timeOccupied;
}

std::vector<int>* DetectorMeasuresManager::GetEquippedPTLinesDetectorActuated(int id)
{
    const auto found = detectorsActuated.find(id);
    return found == detectorsActuated.end() ? nullptr : &found->second.equippedPTLines;
}

const CycleMeasureVehType* DetectorMeasuresManager::Available(
    const detector* d, int slot, double time, int capability, bool scoot) const
{
    if (!d || !d->measures || cycle <= 0.0 || (scoot && cycle != 1.0))
        return nullptr;
    // Slots outside 0 … n are refused like a per-type value of a detector without types.
    if (slot < 0 || (slot > 0 && !d->DistinguishType) || !d->Gathers(capability))
        return nullptr;
    const CycleMeasure* record = d->measures->GetCycleMeasure(GetIndexIntervalAvailable(time));
    if (!record || slot >= record->Slots())
        return nullptr;
    return &record->Slot(slot);
}

int DetectorMeasuresManager::GetCount(const detector* d, int slot, double time) const
{
    const CycleMeasureVehType* m = Available(d, slot, time, detector::eCount);
    return m ? m->GetCount() : -3012;
}

double DetectorMeasuresManager::GetSpeed(const detector* d, int slot, double time) const
{
    const CycleMeasureVehType* m = Available(d, slot, time, detector::eSpeed);
    return m ? m->GetSpeed() : -3012;
}

double DetectorMeasuresManager::GetHeadway(const detector* d, int slot, double time) const
{
    const CycleMeasureVehType* m = Available(d, slot, time, detector::eHeadway);
    return m ? m->GetHeadway() : -3012;
}

double DetectorMeasuresManager::GetDensity(const detector* d, int slot, double time) const
{
    const CycleMeasureVehType* m = Available(d, slot, time, detector::eDensity);
    return m ? m->GetDensity(d->FinalPosition - d->InitialPosition, cycle) : -3012;
}

double DetectorMeasuresManager::GetOccupancy(const detector* d, int slot, double time) const
{
    const CycleMeasureVehType* m = Available(d, slot, time, detector::eOccupancy);
    return m ? std::min(m->GetOccupancy() / cycle * 100.0, 100.0) : -3012;
}

int DetectorMeasuresManager::GetScootOccupancy(const detector* d, int slot, double time) const
{
    const CycleMeasureVehType* m = Available(d, slot, time, detector::eOccupancy, true);
    return m ? m->GetScootOccupancy() : -3012;
}

int DetectorMeasuresManager::GetPresence(const detector* d, int slot, double time) const
{
    const CycleMeasureVehType* m = Available(d, slot, time, detector::ePresence);
    return m ? (m->GetPresence() ? 1 : 0) : -3012;
}

int DetectorMeasuresManager::GetNbEquippedVehDetected(const detector* d, int slot, double time) const
{
    const CycleMeasureVehType* m = Available(d, slot, time, detector::eEquipped);
    return m ? m->GetNbEquippedVehDetected() : -3012;
}

int DetectorMeasuresManager::GetNbintervalsOccuped(const detector* d, int slot, double time) const
{
    const CycleMeasureVehType* m = Available(d, slot, time, detector::eOccupancy);
    return m ? m->GetNbIntervalsOccuped() : -3012;
}

std::vector<StaticInfVeh>* DetectorMeasuresManager::GetVectorStaticInfVeh(
    const detector* d, int slot, double time) const
{
    auto* m = const_cast<CycleMeasureVehType*>(Available(d, slot, time, detector::eEquipped));
    return m ? m->GetVectorStaticInfVeh() : nullptr;
}

std::vector<InfVeh>* DetectorMeasuresManager::GetVectorInfVeh(const detector* d, int slot, double time) const
{
    auto* m = const_cast<CycleMeasureVehType*>(Available(d, slot, time, detector::eEquipped));
    return m ? m->GetVectorInfVeh() : nullptr;
}

StaticInfVeh DetectorMeasuresManager::GetStaticInfEquippedVeh(
    const detector* d, int slot, double time, int index) const
{
    const CycleMeasureVehType* m = Available(d, slot, time, detector::eEquipped);
    return m ? m->GetStaticInfEquippedVeh(index) : unavailableRecord<StaticInfVeh>();
}

InfVeh DetectorMeasuresManager::GetInfEquippedVeh(const detector* d, int slot, double time, int index) const
{
    const CycleMeasureVehType* m = Available(d, slot, time, detector::eEquipped);
    return m ? m->GetInfEquippedVeh(index) : unavailableRecord<InfVeh>();
}

double DetectorMeasuresManager::GetIniTimeOccuped(const detector* d, int slot, double time, int index) const
{
    const CycleMeasureVehType* m = Available(d, slot, time, detector::eOccupancy);
    return m ? m->GetIniTimeOccuped(index) : -3012;
}

double DetectorMeasuresManager::GetFinTimeOccuped(const detector* d, int slot, double time, int index) const
{
    const CycleMeasureVehType* m = Available(d, slot, time, detector::eOccupancy);
    return m ? m->GetFinTimeOccuped(index) : -3012;
}

void RegisterActuatedDetectorCallbacks(CInterface& control)
{
    control.setCIAddDetectorActuatInDetectorMeasuresManagerCallback(addActuated);
    control.setCIGetCountDetectorActuatedFromDetectorMeasuresManagerCallback(countActuated);
    control.setCIGetPresenceDetectorActuatedFromDetectorMeasuresManagerCallback(presenceActuated);
    control.setCIGetOccupancyDetectorActuatedFromDetectorMeasuresManagerCallback(occupiedActuated);
    control.setCIGetEquippedPTLinesDetectorActuatedFromDetectorMeasuresManagerCallback(linesActuated);
    control.setCIRemoveAllDetectorsActuatedCallback(removeActuated);
}
