// The detector functions of the API: properties, cycle and instant measures of the detector
// measures manager, and the measures of the last closed detection interval.
#include "microkernel/api/QKIApi.h"
#include "microkernel/api/QKIVehicleRecords.h"
#include "microkernel/detection/DetectorIntervals.h"
#include "microkernel/detection/DetectorMeasuresManager.h"
#include "microkernel/detection/detector.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "microkernel/run/YXKTimeText.h"

#include <cstring>

namespace {

constexpr int noDetector = -3010;
constexpr int outOfRange = -3011;
constexpr int notAvailable = -3012;
constexpr int detectionOff = -3013;
constexpr int noCycle = -3015;

YXKModel& model()
{
    return *YXKModel::getModel();
}

const DetectorMeasuresManager& manager()
{
    return model().detectorMeasures;
}

/// Reads through `read` the detector with that identifier, or gives −3010.
template <typename Result, typename Read> Result withDetector(int id, Read read)
{
    const detector* d = FindDetectorById(id);
    return d ? read(d) : Result(noDetector);
}

template <typename Record, typename Read> Record recordWithDetector(int id, Read read)
{
    if (const detector* d = FindDetectorById(id))
        return read(d);
    Record record {};
    record.report = noDetector;
    return record;
}

/// km/h to the model's speed unit; error codes pass unchanged.
double speedToUser(double kmh)
{
    return kmh >= 0.0 ? SpeedToUserUnits(model(), kmh / 3.6) : kmh;
}

/// Per km to per mile when the model is not metric; error codes pass unchanged.
double applyMileFactor(double perKm)
{
    return perKm >= 0.0 && model().metricUnits != 1 ? perKm * 1.60933 : perKm;
}

structYXKDetector properties(const detector* d, bool modelSection)
{
    structYXKDetector out {};
    if (!d) {
        out.report = noDetector;
        return out;
    }
    const YXKSection* section = d->section;
    const int lane = d->firstLaneEntity ? d->firstLaneEntity->lane : 0;
    out.Id = d->Id;
    out.IdSection = section ? (modelSection ? section->GetIdVRX() : section->id) : 0;
    out.IdFirstLane = section && modelSection ? section->GetVRXOrdenCarril(lane) : lane;
    out.IdLastLane = out.IdFirstLane + d->nbLanes - 1;
    out.DistinguishType = d->DistinguishType != 0;
    out.Capabilities = d->Capabilities;
    out.InitialPosition = section && modelSection ? section->GetVRXPos(d->InitialPosition) : d->InitialPosition;
    out.FinalPosition = section && modelSection ? section->GetVRXPos(d->FinalPosition) : d->FinalPosition;
    return out;
}

bool detectionActive()
{
    return std::strncmp(model().detectionIntervalText, "00:00:00", sizeof model().detectionIntervalText) != 0;
}

/// The last closed interval record when the aggregated measure can be read, else the code.
const DetectorInterval* lastClosed(const detector* d, int slot, int capability, int& code)
{
    code = 0;
    if (!detectionActive())
        code = detectionOff;
    else if (!d->Gathers(capability) || d->closedIntervals.empty() || slot < 0
        || (slot > 0 && (!d->DistinguishType || slot > model().vehicleTypeCount)))
        code = notAvailable;
    return code == 0 ? d->closedIntervals.back().get() : nullptr;
}

template <typename Result, typename Value> Result aggregated(int id, int slot, int capability, Value value)
{
    return withDetector<Result>(id, [&](const detector* d) {
        int code = 0;
        const DetectorInterval* record = lastClosed(d, slot, capability, code);
        return record ? Result(value(*d, *record)) : Result(code);
    });
}

/// The equipped detections of an interval of one type, all of them for type 0.
std::vector<const EquippedDetection*> equippedOfType(const DetectorInterval& record, int slot)
{
    std::vector<const EquippedDetection*> found;
    for (const EquippedDetection& detection : record.equippedDetections)
        if (slot == 0 || detection.type == slot)
            found.push_back(&detection);
    return found;
}

} // namespace

int QKIDetGetNumberDetectors()
{
    return GetNumberDetectors(model());
}

int QKIDetGetIdDetector(int position)
{
    const detector* d = GetDetectorByIndex(position);
    return d ? d->Id : noDetector;
}

structYXKDetector QKIDetGetPropertiesDetector(int position)
{
    return properties(GetDetectorByIndex(position), false);
}

structYXKDetector QKIDetGetPropertiesDetectorById(int id)
{
    return properties(FindDetectorById(id), false);
}

structYXKDetector QKIDetGetPropertiesDetectorVRX(int position)
{
    return properties(GetDetectorByIndex(position), true);
}

structYXKDetector QKIDetGetPropertiesDetectorVRXById(int id)
{
    return properties(FindDetectorById(id), true);
}

bool QKIDetIsCountGather(int capabilities)
{
    return (capabilities & detector::eCount) != 0;
}

bool QKIDetIsPresenceGather(int capabilities)
{
    return (capabilities & detector::ePresence) != 0;
}

bool QKIDetIsSpeedGather(int capabilities)
{
    return (capabilities & detector::eSpeed) != 0;
}

bool QKIDetIsOccupancyGather(int capabilities)
{
    return (capabilities & detector::eOccupancy) != 0;
}

bool QKIDetIsHeadwayGather(int capabilities)
{
    return (capabilities & detector::eHeadway) != 0;
}

bool QKIDetIsDensityGather(int capabilities)
{
    return (capabilities & detector::eDensity) != 0;
}

bool QKIDetIsInfEquippedVehGather(int capabilities)
{
    return (capabilities & detector::eEquipped) != 0;
}

double QKIDetGetIntervalDetection()
{
    int seconds = 0;
    if (!detectionActive()
        || !YXKTimeText::parse(model().detectionIntervalText, sizeof model().detectionIntervalText, seconds))
        return detectionOff;
    return seconds;
}

double QKIDetGetCycleInstantDetection()
{
    const double cycle = manager().GetCycleDet();
    return cycle > 0.0 ? cycle : noCycle;
}

int QKIDetGetNbMeasuresAvailableInstantDetection()
{
    return manager().GetNbMeasuresAvailable();
}

double QKIDetGetEndTimeMeasureAvailableInstantDetection(int index)
{
    return manager().GetEndTimeMeasureAvailable(index);
}

int QKIDetGetCounterInstantDetectionbyId(int id, int slot, double time)
{
    return withDetector<int>(id, [&](const detector* d) { return manager().GetCount(d, slot, time); });
}

int QKIDetGetCounterCyclebyId(int id, int slot)
{
    return QKIDetGetCounterInstantDetectionbyId(id, slot, -1.0);
}

int QKIDetGetPresenceInstantDetectionbyId(int id, int slot, double time)
{
    return withDetector<int>(id, [&](const detector* d) { return manager().GetPresence(d, slot, time); });
}

int QKIDetGetPresenceCyclebyId(int id, int slot)
{
    return QKIDetGetPresenceInstantDetectionbyId(id, slot, -1.0);
}

double QKIDetGetSpeedInstantDetectionbyId(int id, int slot, double time)
{
    return withDetector<double>(
        id, [&](const detector* d) { return speedToUser(manager().GetSpeed(d, slot, time)); });
}

double QKIDetGetSpeedCyclebyId(int id, int slot)
{
    return QKIDetGetSpeedInstantDetectionbyId(id, slot, -1.0);
}

double QKIDetGetTimeOccupedInstantDetectionbyId(int id, int slot, double time)
{
    return withDetector<double>(id, [&](const detector* d) { return manager().GetOccupancy(d, slot, time); });
}

double QKIDetGetTimeOccupedCyclebyId(int id, int slot)
{
    return QKIDetGetTimeOccupedInstantDetectionbyId(id, slot, -1.0);
}

double QKIDetGetHeadwayInstantDetectionbyId(int id, int slot, double time)
{
    return withDetector<double>(id, [&](const detector* d) { return manager().GetHeadway(d, slot, time); });
}

double QKIDetGetHeadwayCyclebyId(int id, int slot)
{
    return QKIDetGetHeadwayInstantDetectionbyId(id, slot, -1.0);
}

double QKIDetGetDensityInstantDetectionbyId(int id, int slot, double time)
{
    return withDetector<double>(
        id, [&](const detector* d) { return applyMileFactor(manager().GetDensity(d, slot, time)); });
}

double QKIDetGetDensityCyclebyId(int id, int slot)
{
    return QKIDetGetDensityInstantDetectionbyId(id, slot, -1.0);
}

int QKIDetGetSCOOTOccupancyInstantDetectionbyId(int id, int slot, double time)
{
    return withDetector<int>(id, [&](const detector* d) { return manager().GetScootOccupancy(d, slot, time); });
}

int QKIDetGetSCOOTOccupancyCyclebyId(int id, int slot)
{
    return QKIDetGetSCOOTOccupancyInstantDetectionbyId(id, slot, -1.0);
}

int QKIDetGetNbintervalsOccupedInstantDetectionbyId(int id, int slot, double time)
{
    return withDetector<int>(id, [&](const detector* d) { return manager().GetNbintervalsOccuped(d, slot, time); });
}

int QKIDetGetNbintervalsOccupedCyclebyId(int id, int slot)
{
    return QKIDetGetNbintervalsOccupedInstantDetectionbyId(id, slot, -1.0);
}

double QKIDetGetIniTimeOccupedInstantDetectionbyId(int id, int index, int slot, double time)
{
    return withDetector<double>(
        id, [&](const detector* d) { return manager().GetIniTimeOccuped(d, slot, time, index); });
}

double QKIDetGetIniTimeOccupedCyclebyId(int id, int index, int slot)
{
    return QKIDetGetIniTimeOccupedInstantDetectionbyId(id, index, slot, -1.0);
}

double QKIDetGetEndTimeOccupedInstantDetectionbyId(int id, int index, int slot, double time)
{
    return withDetector<double>(
        id, [&](const detector* d) { return manager().GetFinTimeOccuped(d, slot, time, index); });
}

double QKIDetGetFinTimeOccupedCyclebyId(int id, int index, int slot)
{
    return QKIDetGetEndTimeOccupedInstantDetectionbyId(id, index, slot, -1.0);
}

int QKIDetGetNbVehsEquippedInDetectionInstantDetectionbyId(int id, int slot, double time)
{
    return withDetector<int>(
        id, [&](const detector* d) { return manager().GetNbEquippedVehDetected(d, slot, time); });
}

int QKIDetGetNbVehsEquippedInDetectionCyclebyId(int id, int slot)
{
    return QKIDetGetNbVehsEquippedInDetectionInstantDetectionbyId(id, slot, -1.0);
}

StaticInfVeh QKIDetGetInfVehInDetectionStaticInfVehInstantDetectionbyId(int id, int index, int slot, double time)
{
    return recordWithDetector<StaticInfVeh>(
        id, [&](const detector* d) { return manager().GetStaticInfEquippedVeh(d, slot, time, index); });
}

StaticInfVeh QKIDetGetInfVehInDetectionStaticInfVehCyclebyId(int id, int index, int slot)
{
    return QKIDetGetInfVehInDetectionStaticInfVehInstantDetectionbyId(id, index, slot, -1.0);
}

InfVeh QKIDetGetInfVehInDetectionInfVehInstantDetectionbyId(int id, int index, int slot, double time)
{
    return recordWithDetector<InfVeh>(
        id, [&](const detector* d) { return manager().GetInfEquippedVeh(d, slot, time, index); });
}

InfVeh QKIDetGetInfVehInDetectionInfVehCyclebyId(int id, int index, int slot)
{
    return QKIDetGetInfVehInDetectionInfVehInstantDetectionbyId(id, index, slot, -1.0);
}

int QKIDetGetCounterAggregatedbyId(int id, int slot)
{
    return aggregated<int>(id, slot, detector::eCount,
        [&](const detector&, const DetectorInterval& record) { return IntervalCount(record, slot); });
}

int QKIDetGetPresenceAggregatedbyId(int id, int slot)
{
    return aggregated<int>(id, slot, detector::ePresence, [&](const detector&, const DetectorInterval& record) {
        return slot < static_cast<int>(record.presence.size()) && record.presence[static_cast<size_t>(slot)] ? 1 : 0;
    });
}

double QKIDetGetSpeedAggregatedbyId(int id, int slot)
{
    return aggregated<double>(id, slot, detector::eSpeed, [&](const detector&, const DetectorInterval& record) {
        return IntervalCount(record, slot) > 0 ? speedToUser(IntervalMeanSpeed(record, slot)) : 0.0;
    });
}

double QKIDetGetTimeOccupedAggregatedbyId(int id, int slot)
{
    return aggregated<double>(id, slot, detector::eOccupancy,
        [&](const detector&, const DetectorInterval& record) { return IntervalOccupancy(record, slot); });
}

double QKIDetGetHeadwayAggregatedbyId(int id, int slot)
{
    return aggregated<double>(id, slot, detector::eHeadway, [&](const detector&, const DetectorInterval& record) {
        return IntervalCount(record, slot) >= 2 ? IntervalMeanHeadway(record, slot) : 0.0;
    });
}

double QKIDetGetDensityAggregatedbyId(int id, int slot)
{
    return aggregated<double>(id, slot, detector::eDensity, [&](const detector& d, const DetectorInterval& record) {
        return applyMileFactor(IntervalDensity(d, record, slot));
    });
}

int QKIDetGetNbVehsInDetectionAggregatedbyId(int id, int slot)
{
    return aggregated<int>(id, slot, detector::eEquipped, [&](const detector&, const DetectorInterval& record) {
        return static_cast<int>(equippedOfType(record, slot).size());
    });
}

EquippedInfVeh QKIDetGetInfVehInDetectionAggregatedbyId(int id, int slot, int index)
{
    return recordWithDetector<EquippedInfVeh>(id, [&](const detector* d) {
        EquippedInfVeh out {};
        int code = 0;
        const DetectorInterval* record = lastClosed(d, slot, detector::eEquipped, code);
        if (!record) {
            out.report = code;
            return out;
        }
        const std::vector<const EquippedDetection*> found = equippedOfType(*record, slot);
        if (index < 0 || index >= static_cast<int>(found.size())) {
            out.report = outOfRange;
            return out;
        }
        const EquippedDetection& detection = *found[static_cast<size_t>(index)];
        out.timedetected = detection.time;
        out.idVeh = detection.vehicle;
        out.vehType = detection.type;
        out.speed = detection.speed;
        out.headway = detection.headway;
        out.idptline = 0;
        return out;
    });
}
