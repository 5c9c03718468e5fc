#include "microkernel/demand/VehicleGeneration.h"

#include "microkernel/api/QKIVehicle.h"
#include "microkernel/api/ShadowEntities.h"
#include "microkernel/behaviour/CarFollowing.h"
#include "microkernel/behaviour/LeaderInfo.h"
#include "microkernel/behaviour/VehicleManager.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/demand/NextTurnings.h"
#include "microkernel/demand/VirtualEntranceQueue.h"
#include "microkernel/demand/centroide.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/VehQueued.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "microkernel/run/KernelMessages.h"
#include "microkernel/statistics/StatisticsGathering.h"
#include "microkernel/statistics/VehicleCounts.h"
#include "simlibs/basecontainers/RAZeziObject.h"
#include "simlibs/dynassign/DTARandom.h"
#include "simlibs/dynassign/centroids/DTACentroid.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/dynassign/network/DTASection.h"
#include "simlibs/dynassign/network/DTATurning.h"
#include "simlibs/dynassign/paths/DTAPath.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <list>

namespace {

constexpr double kNever = std::numeric_limits<double>::max();

double now(const YXKModel& model)
{
    const SimulationState* state = model.getSimulationState();
    return state ? state->GetTime() : 0.0;
}

const vehmodal* typeOf(const YXKModel& model, int type)
{
    return type >= 1 && static_cast<size_t>(type) < model.vehicleTypes.size()
        ? &model.vehicleTypes[static_cast<size_t>(type)]
        : nullptr;
}

double flowOf(const YXKSection& section, int slice, int type)
{
    if (slice < 0 || static_cast<size_t>(slice) >= section.trafficStates.size())
        return 0.0;
    const std::vector<double>& flows = section.trafficStates[static_cast<size_t>(slice)].flows;
    return type >= 1 && static_cast<size_t>(type) <= flows.size() ? flows[static_cast<size_t>(type - 1)]
                                                                  : 0.0;
}

double bounded(int* seed, const YXKDistribution& d)
{
    return DrawBoundedNormal(seed, d.mean, d.deviation, d.minimum, d.maximum);
}

/// Decelerations are negative: the bounds swap.
double boundedDeceleration(int* seed, const YXKDistribution& d)
{
    return DrawBoundedNormal(seed, d.mean, d.deviation, d.maximum, d.minimum);
}

int roundHalfAway(double value)
{
    return static_cast<int>(std::lround(value));
}

double laneLimit(const enti* lane)
{
    return EntityLimit(lane);
}

struct EntryRoom
{
    double speed;
    double slack;
};

/// The speed a new vehicle may enter at behind the leader, and the room left beyond the
/// distance it needs at that speed (negative: no room).
EntryRoom entryRoom(YXKModel& model, const enti* lane, const veh* vehicle, const veh* leader, int r)
{
    const double dt = model.simulationStep;
    const auto* section = static_cast<const YXKSection*>(lane->section);
    const double reaction = section->reactionTimeVariation * dt + vehicle->reactionTime;
    const int n = std::max(1, roundHalfAway(reaction / dt));
    const double limit = laneLimit(lane) * vehicle->speedAcceptance;
    const double desired = vehicle->maxDesiredSpeed <= limit ? vehicle->maxDesiredSpeed : limit;
    const double bHat = EstimateLeaderDeceleration(model, vehicle, leader);
    const double margin = MinGapToLeader(vehicle, leader);
    const double gap = QKIGetXAnterior(model, leader, r) - (margin + leader->length) - lane->startPos;
    const double vg = GetDecelerationComponentInGippsModel(desired, vehicle->normalDeceleration, n,
        QKIGetVelAnterior(model, leader, r), gap, bHat, dt, model.considerOwnStateAsRealTime);
    const double leaderSpeed = QKIGetVelAnterior(model, leader, n);
    const double v = std::min(desired, std::max(vg, leaderSpeed));
    const double sL = bHat < 0.0 ? leaderSpeed * leaderSpeed / (-2.0 * bHat) : 0.0;
    const double sV = vehicle->normalDeceleration < 0.0 ? v * v / (-2.0 * vehicle->normalDeceleration) : 0.0;
    double required = 1.5 * v * reaction + sV - sL;
    if (model.considerMinimumHeadway)
        required = std::max(vehicle->headwayMin * v, required);
    return { v, (leader->position - lane->startPos - leader->length - margin) - required };
}

void insertInOrder(std::vector<SectionArrival>& list, const SectionArrival& record)
{
    auto place = std::find_if(list.begin(), list.end(),
        [&](const SectionArrival& other) { return !(other.nextTime < record.nextTime); });
    list.insert(place, record);
}

VirtualEntranceQueueSection* queueOf(YXKModel& model, int sectionId, bool create)
{
    auto found = model.vehicleQueues.find(sectionId);
    if (found == model.vehicleQueues.end()) {
        if (!create)
            return nullptr;
        found = model.vehicleQueues.emplace(sectionId, std::make_unique<VirtualEntranceQueueSection>()).first;
    }
    return dynamic_cast<VirtualEntranceQueueSection*>(found->second.get());
}

void announce(YXKModel& model, int id, YXKSection* section)
{
    if (!model.vehicleCreatedCallback)
        return;
    for (void* e = section->GetEntities().head; e; e = NextElem(e))
        for (void* v = static_cast<enti*>(e)->vehicles.tail; v; v = PreviousElem(v))
            if (static_cast<veh*>(v)->idVeh == id) {
                model.vehicleCreatedCallback(model.vehicleCreatedContext, v);
                return;
            }
}

void warnNoFeasibleLane(YXKModel& model, int type, int sectionId)
{
    PrintKernelWarning(
        QStringLiteral("There is no feasible lane for vehicle type %1 in Section %2.\nThe demand "
                       "defined for %1 in this section will not be generated.\n")
            .arg(model.GetNameVehType(type))
            .arg(sectionId));
}

/// A traffic-state vehicle of the record; 0 entered, −1 no room.
int EnterArrivingVehicle(YXKModel& model, SectionArrival& record, double time, bool newId, int id)
{
    const int code = QKIEnterVehARCO(model, record.section, record.vehicleType, time, newId, id, true);
    if (code == kNoFeasibleLane) {
        if (!record.reported)
            warnNoFeasibleLane(model, record.vehicleType, record.section->id);
        record.reported = true;
        record.nextTime = kNever;
        return 0;
    }
    if (code == kNoRoom)
        return -1;
    if (code > 0)
        announce(model, code, record.section);
    return 0;
}

/// Initialises a vehicle whose parameters are drawn, appends it to the lane and places it; 0, or
/// −2 when the trip's path does not go on from the lane's section (the vehicle is out again).
int GeneraVehiculo(YXKModel& model, veh* vehicle, bool newId, int id, enti* lane, int type, double time,
    bool withTurnings, VehiclesTemps* temps, const ODTrip* trip)
{
    veh* leader = static_cast<veh*>(lane->vehicles.tail);
    InsertLastElem(&lane->vehicles, vehicle);
    vehicle->idVeh = newId || id < 1 ? ++model.lastVehicleId : id;
    vehicle->currentEntity = vehicle->previousEntity = lane;
    vehicle->type = static_cast<std::int16_t>(type);
    const double t = now(model);
    const double dt = model.simulationStep;
    if (trip && !model.getHybridMode()) {
        auto* section = static_cast<YXKSection*>(lane->section);
        auto* od = new VehODInf();
        od->origin = trip->origin;
        od->destination = trip->destination;
        od->path = trip->path;
        od->exitConnection = static_cast<std::int16_t>(trip->exitConnection);
        od->entranceSection = section;
        vehicle->extraInf = od;
        trip->path->incNbVehicles();
        if (!section->assignmentSection
            || !trip->path->checkVehicleFeasiblePath(type - 1, section->assignmentSection, 0)) {
            giprint("There is no path from Centroid %d to Centroid %d through Section %d\nThis OD pair will "
                    "not be taken into account \n",
                trip->origin->id, trip->destination->id, section->id);
            trip->path->decNbVehicles();
            RemoveElem(&lane->vehicles, vehicle);
            return -2;
        }
        ComputeNextTurningsFromEntity(model, vehicle, lane);
        DTACentroid* origin = AssignmentCentroid(model, trip->origin, true);
        if (origin && model.assignmentManager
            && origin->isEnRouteVehicle(model.assignmentManager, type - 1,
                static_cast<DTACentroid::DTARouteType>(trip->routeType), &trip->origin->seed))
            vehicle->flags |= veh::eEnRouteGuidance;
    } else if (withTurnings) {
        ComputeNextTurningsFromEntity(model, vehicle, lane);
    }
    vehicle->freeFlowSpeed = std::min(laneLimit(lane) * vehicle->speedAcceptance, vehicle->maxDesiredSpeed);
    veh* temporary = nullptr;
    if (!leader) {
        temporary = model.vehicleManager.GetNewVehTemp(temps);
        if (temporary && BuildNextEntityLeader(model, vehicle, lane, nullptr, temporary, 0, temps))
            leader = temporary;
    }
    double v = vehicle->freeFlowSpeed;
    double entry = time;
    if (leader) {
        const EntryRoom room
            = entryRoom(model, lane, vehicle, leader, QKIVehGetReactionTime(model, vehicle, true));
        v = room.speed;
        // A standing entry gives no time of its own: the vehicle enters at its arrival.
        if (v > 0.0 && std::isfinite(room.slack))
            entry = std::max(time, t - room.slack / v + dt);
    }
    const double covered = std::max(0.0, v * (t + dt - entry));
    vehicle->totalDistance = covered;
    vehicle->systemEntranceTime = vehicle->sectionEntranceTime = entry;
    double position = lane->startPos + covered;
    if (leader && position > leader->position - leader->length)
        position = leader->position - leader->length - vehicle->minDistanceVeh;
    if (temporary)
        model.vehicleManager.FreeVehTemp(temps, temporary);
    SetVehPositionSpeed(model, vehicle, position, v, false);
    vehicle->updateTime = t + dt;
    if (model.updateAlgorithm >= 1)
        vehicle->updateSlot
            = static_cast<std::int8_t>(std::min(127, QKIVehGetReactionTime(model, vehicle, true)));
    vehicle->restartTime = 0.0;
    vehicle->giveWayPointIndex = -1;
    if (model.queueUpSpeed >= vehicle->speed)
        AddStoppedVehicle(model, vehicle, lane, true);
    CreateVehicleShadows(model, temps, vehicle);
    return 0;
}

} // namespace

void AssignParametersPhisicsVehicle(YXKModel& model, veh* vehicle, int type, int* seed)
{
    const vehmodal* t = typeOf(model, type);
    if (!t)
        return;
    vehicle->length = bounded(seed, t->length);
    vehicle->width = bounded(seed, t->width);
    vehicle->maxAcceleration = bounded(seed, t->maxAcceleration);
    vehicle->normalDeceleration = boundedDeceleration(seed, t->normalDeceleration);
    vehicle->maxDeceleration = boundedDeceleration(seed, t->maxDeceleration);
    vehicle->maxDesiredSpeed = bounded(seed, t->maxDesiredSpeed);
    vehicle->speedAcceptance = bounded(seed, t->speedAcceptance);
    vehicle->minDistanceVeh = bounded(seed, t->minDistanceVeh);
    vehicle->minSafetyDistance = bounded(seed, t->minSafetyDistance);
    vehicle->giveWayTime = bounded(seed, t->givewayTime);
    vehicle->guidanceAcceptance = bounded(seed, t->guidanceAcceptance);
    vehicle->flags = 0;
    if (DrawUniform(seed) <= t->equipped)
        vehicle->flags |= veh::eEquipped;
    const std::vector<YXKReactionTime>& rows = t->reactionTimes;
    if (!rows.empty()) {
        size_t chosen = 0;
        if (rows.size() >= 2) {
            const double u = DrawUniform(seed);
            double sum = 0.0;
            chosen = rows.size() - 1;
            for (size_t i = 0; i < rows.size(); ++i) {
                sum += rows[i].probability;
                if (sum >= u) {
                    chosen = i;
                    break;
                }
            }
        }
        vehicle->reactionTime = rows[chosen].reactionTime;
        vehicle->reactionTimeAtStop = rows[chosen].atStop;
        vehicle->reactionTimeAtTrafficLight = rows[chosen].atTrafficLight;
    } else {
        vehicle->reactionTime = model.simulationStep;
        vehicle->reactionTimeAtStop = model.reactionTimeAtStop;
        vehicle->reactionTimeAtTrafficLight = model.reactionTimeAtTrafficLight;
    }
    vehicle->reactionSteps = model.simulationStep > 0.0
        ? std::max(1, roundHalfAway(vehicle->reactionTime / model.simulationStep))
        : 1;
    vehicle->keepfastLane = DrawUniform(seed) <= t->keepFastLane ? 1 : 0;
    vehicle->headwayMin = bounded(seed, t->minHeadway);
    vehicle->sensitivityFactor = bounded(seed, t->sensitivityFactor);
}

bool EntranceHasRoom(YXKModel& model, enti* lane, veh* vehicle, int r)
{
    const veh* last = static_cast<const veh*>(lane->vehicles.tail);
    return !last || entryRoom(model, lane, vehicle, last, r).slack >= 0.0;
}

namespace {

/// The drawn parameters of a template vehicle, into a pooled one.
void copyDrawnParameters(veh* to, const veh& from)
{
    to->length = from.length;
    to->width = from.width;
    to->maxAcceleration = from.maxAcceleration;
    to->normalDeceleration = from.normalDeceleration;
    to->maxDeceleration = from.maxDeceleration;
    to->maxDesiredSpeed = from.maxDesiredSpeed;
    to->speedAcceptance = from.speedAcceptance;
    to->minDistanceVeh = from.minDistanceVeh;
    to->minSafetyDistance = from.minSafetyDistance;
    to->giveWayTime = from.giveWayTime;
    to->guidanceAcceptance = from.guidanceAcceptance;
    to->flags = from.flags;
    to->reactionTime = from.reactionTime;
    to->reactionTimeAtStop = from.reactionTimeAtStop;
    to->reactionTimeAtTrafficLight = from.reactionTimeAtTrafficLight;
    to->reactionSteps = from.reactionSteps;
    to->keepfastLane = from.keepfastLane;
    to->headwayMin = from.headwayMin;
    to->sensitivityFactor = from.sensitivityFactor;
}

/// Enters a vehicle at a section: a traffic-state one drawn from the section's stream, or an O/D
/// one drawn before (`drawn`) with its trip. Its id, or −7003, −7004, −2 (no path on), −1.
int enterAtSection(YXKModel& model, YXKSection* section, int type, double time, bool newId, int id,
    bool withTurnings, const veh* drawn, const ODTrip* trip)
{
    // An O/D vehicle takes the lanes towards its path's next turning out of the section.
    const YXKSection* next = nullptr;
    if (trip && section->assignmentSection) {
        const YXKSection* end = section->GetLastInGroup() ? section->GetLastInGroup() : section;
        if (const DTATurning* turning = trip->path->getNextCnxaPointer(type - 1, end->assignmentSection, 0))
            if (turning->getBehaviourModel() == 0 && turning->getSimulatorTurning())
                next = static_cast<const YXKCnxa*>(turning->getSimulatorTurning())->destination;
    }
    std::vector<int> firstChoice;
    std::vector<int> secondChoice;
    section->GetPossibleEntranceLanes(model, type, firstChoice, secondChoice, next);
    std::vector<enti*> lanes;
    for (int lane : firstChoice)
        if (enti* entity = section->GetEntity(lane))
            lanes.push_back(entity);
    const int count = static_cast<int>(lanes.size());
    for (int lane : secondChoice)
        if (enti* entity = section->GetEntity(lane))
            lanes.push_back(entity);
    if (lanes.empty() || !typeOf(model, type))
        return kNoFeasibleLane;
    int start = 0;
    if (count >= 2)
        start = std::min(count - 1, static_cast<int>(DrawUniformBetween(section->GetSemilla(), 0.0, count)));
    VehiclesTemps* temps = model.vehicleManager.getPool(-1);
    veh* vehicle = nullptr;
    const int saved = section->GetCurrentSemilla();
    if (!drawn) {
        vehicle = model.vehicleManager.GetNewVeh(temps);
        if (!vehicle)
            return -1;
        AssignParametersPhisicsVehicle(model, vehicle, type, section->GetSemilla());
        drawn = vehicle;
    }
    const int reaction = drawn->reactionSteps > 0 ? drawn->reactionSteps : 1;
    // The first list cyclically from the drawn lane, then the second in order.
    for (int i = 0; i < static_cast<int>(lanes.size()); ++i) {
        enti* lane = lanes[static_cast<size_t>(i < count ? (start + i) % count : i)];
        if (lane->closureState != 0 || !EntranceHasRoom(model, lane, const_cast<veh*>(drawn), reaction))
            continue;
        if (!vehicle) {
            vehicle = model.vehicleManager.GetNewVeh(temps);
            if (!vehicle)
                return -1;
            copyDrawnParameters(vehicle, *drawn);
        }
        if (GeneraVehiculo(model, vehicle, newId, id, lane, type, time, withTurnings, temps, trip) != 0) {
            model.vehicleManager.FreeVeh(temps, vehicle);
            return -2;
        }
        EnterVehicleInStreams(model, vehicle, static_cast<YXKSection*>(lane->section));
        ActualizarConte(model, nullptr, lane, vehicle);
        ActualizarConteSis(model, 1, vehicle);
        return vehicle->idVeh;
    }
    if (vehicle)
        model.vehicleManager.FreeVeh(temps, vehicle);
    if (!trip)
        section->SetSemilla(saved);
    return kNoRoom;
}

} // namespace

int QKIEnterVehARCO(
    YXKModel& model, YXKSection* section, int type, double time, bool newId, int id, bool withTurnings)
{
    return enterAtSection(model, section, type, time, newId, id, withTurnings, nullptr, nullptr);
}

int QKIEnterVehSOURCE(YXKModel& model, YXKSection* section, int type, double time, bool newId, int id,
    const veh& drawn, const ODTrip& trip)
{
    if (!section || !trip.path || !trip.origin || !trip.destination)
        return -1;
    const int code = enterAtSection(model, section, type, time, newId, id, true, &drawn, &trip);
    if (code > 0)
        announce(model, code, section);
    return code;
}

double NextArrivalHeadway(YXKModel& model, const SectionArrival& record, bool first)
{
    const YXKSection& section = *record.section;
    const int slice = GetCurrentTrafficStateIndex(model);
    const double flow = flowOf(section, slice, record.vehicleType);
    if (!(flow > 0.0)) {
        for (size_t s = 0; s < section.trafficStates.size(); ++s)
            if (flowOf(section, static_cast<int>(s), record.vehicleType) > 0.0)
                return kNever;
        return -1.0;
    }
    const double mean = 3600.0 / flow;
    if (!(mean > 0.0) || !std::isfinite(mean))
        return kNever;
    const double headway
        = DrawHeadway(section.arrivalType, mean, first ? 2.0 : 1.0, record.section->GetSemilla());
    return headway > 0.0 && std::isfinite(headway) ? headway : kNever;
}

int BuildSectionArrivals(YXKModel& model)
{
    model.sectionArrivals.clear();
    for (int type = 1; type <= model.vehicleTypeCount; ++type)
        for (const auto& entry : model.sections) {
            YXKSection* section = entry.second;
            for (size_t s = 0; s < section->trafficStates.size(); ++s)
                if (flowOf(*section, static_cast<int>(s), type) > 0.0) {
                    model.sectionArrivals.push_back({ type, section, kNever, false });
                    break;
                }
        }
    return 0;
}

void RescheduleSectionArrivals(YXKModel& model, int)
{
    const int slice = GetCurrentTrafficStateIndex(model);
    const double t = now(model);
    std::vector<SectionArrival> kept;
    for (SectionArrival& record : model.sectionArrivals) {
        const double c = NextArrivalHeadway(model, record, true);
        if (c < 0.0)
            continue;
        const bool restart = model.sliceStarts.size() <= 1 || slice == 0
            || flowOf(*record.section, slice, record.vehicleType)
                != flowOf(*record.section, slice - 1, record.vehicleType);
        if (restart)
            record.nextTime = c >= kNever ? kNever : t + c;
        kept.push_back(record);
    }
    std::stable_sort(kept.begin(), kept.end(),
        [](const SectionArrival& a, const SectionArrival& b) { return a.nextTime < b.nextTime; });
    model.sectionArrivals = std::move(kept);
}

int GenerateSectionVehicles(YXKModel& model)
{
    const double t = now(model);
    const double dt = model.simulationStep;
    // The queued vehicles enter first, at the current time, with the ids they reserved.
    for (auto& entry : model.vehicleQueues) {
        auto* queue = dynamic_cast<VirtualEntranceQueueSection*>(entry.second.get());
        YXKSection* section = model.GetSection(entry.first);
        while (queue && section && !queue->Empty()) {
            const std::pair<int, int> next = queue->Front();
            SectionArrival record { next.first, section, t, false };
            if (EnterArrivingVehicle(model, record, t, false, next.second) != 0)
                break;
            queue->PopFront();
        }
    }
    while (!model.sectionArrivals.empty() && std::fabs(model.sectionArrivals.front().nextTime - t) < dt) {
        SectionArrival record = model.sectionArrivals.front();
        model.sectionArrivals.erase(model.sectionArrivals.begin());
        do {
            if (EnterArrivingVehicle(model, record, record.nextTime, true, 0) == -1)
                queueOf(model, record.section->id, true)
                    ->AddSectionVehicle(record.vehicleType, ++model.lastVehicleId);
            if (record.nextTime >= kNever)
                break;
            const double headway = NextArrivalHeadway(model, record, false);
            record.nextTime = headway < 0.0 || headway >= kNever ? kNever : record.nextTime + headway;
        } while (std::fabs(record.nextTime - t) < dt);
        insertInOrder(model.sectionArrivals, record);
    }
    return 0;
}

void RoundFractionalTrips(Destination& entry, int vehicleTypes, int* seed)
{
    for (std::vector<double>& slice : entry.trips)
        for (int type = 1; type <= vehicleTypes && static_cast<size_t>(type) < slice.size(); ++type) {
            double& trips = slice[static_cast<size_t>(type)];
            if (trips == 0.0)
                continue;
            const double whole = std::floor(static_cast<float>(trips));
            const double fraction = trips - whole;
            if (fraction > 0.0)
                trips = DrawUniform(seed) <= fraction ? whole + 1.0 : whole;
        }
}

bool HasTrips(const Destination& entry, int vehicleTypes)
{
    for (const std::vector<double>& slice : entry.trips)
        for (int type = 1; type <= vehicleTypes && static_cast<size_t>(type) < slice.size(); ++type)
            if (slice[static_cast<size_t>(type)] != 0.0)
                return true;
    return false;
}

int BuildSources(YXKModel& model)
{
    model.sourceContainer.Reset();
    model.sources.clear();
    int seed = model.randomSeed;
    const int types = model.vehicleTypeCount;
    try {
        for (auto& entry : model.centroids) {
            centroide& origin = *entry.second;
            for (Destination& destination : origin.destinations) {
                if (destination.trips.empty())
                    continue;
                RoundFractionalTrips(destination, types, &seed);
                if (!HasTrips(destination, types))
                    continue;
                for (int type = 1; type <= types; ++type) {
                    auto item = std::make_unique<source>();
                    item->origin = &origin;
                    item->destination = destination.destination;
                    item->nextTime = std::numeric_limits<double>::max();
                    item->vehicleType = static_cast<std::int16_t>(type);
                    model.sourceContainer.AddSource(item.get());
                    model.sources.push_back(std::move(item));
                }
            }
        }
    } catch (const std::bad_alloc&) {
        model.sourceContainer.Reset();
        return PrintKernelMessage(1002);
    }
    return 0;
}

namespace {

constexpr std::uint8_t kASAP = 5;

double tripsOf(const source& item, int slice)
{
    if (!item.origin || !item.destination)
        return 0.0;
    const size_t position = static_cast<size_t>(item.destination->position);
    if (position >= item.origin->destinations.size())
        return 0.0;
    const std::vector<std::vector<double>>& trips = item.origin->destinations[position].trips;
    if (slice < 0 || static_cast<size_t>(slice) >= trips.size())
        return 0.0;
    const std::vector<double>& row = trips[static_cast<size_t>(slice)];
    return static_cast<size_t>(item.vehicleType) < row.size() ? row[static_cast<size_t>(item.vehicleType)]
                                                              : 0.0;
}

/// Start and end (times of day) of a demand slice; the last one ends with the statistics period.
std::pair<double, double> sliceSpan(YXKModel& model, int slice)
{
    const std::vector<double>& starts = model.sliceStarts;
    const SimulationState* state = model.getSimulationState();
    const double start = static_cast<size_t>(slice) < starts.size() ? starts[static_cast<size_t>(slice)]
                                                                    : (state ? state->GetTimeSta() : 0.0);
    const double end = static_cast<size_t>(slice) + 1 < starts.size()
        ? starts[static_cast<size_t>(slice) + 1]
        : (state ? state->GetEndTimeSta() : start);
    return { start, end };
}

void changeWaiting(YXKModel& model, int type, int count)
{
    SimulationState* state = model.getSimulationState();
    if (!state)
        return;
    if (count >= 0)
        state->IncreaseVehWaiting(type, count);
    else
        for (int i = 0; i < -count; ++i)
            state->DecreaseVehWaiting(type);
}

centroide* kernelCentroid(YXKModel& model, const DTACentroid* centroid)
{
    if (!centroid)
        return nullptr;
    auto found = model.centroids.find(static_cast<int>(centroid->getId()));
    return found != model.centroids.end() ? found->second.get() : nullptr;
}

/// An O/D vehicle that waited in the queue of a section; 0 entered (or dropped without a lane),
/// −1 no room.
int EnterQueuedSourceVehicle(
    YXKModel& model, YXKSection* section, int type, double time, int id, const ODTrip& trip, int* seed)
{
    // A trip whose centroids or path are gone cannot enter: it is dropped.
    if (!trip.origin || !trip.destination || !trip.path || !seed)
        return 0;
    veh drawn {};
    AssignParametersPhisicsVehicle(model, &drawn, type, seed);
    const int code = QKIEnterVehSOURCE(model, section, type, time, false, id, drawn, trip);
    if (code == kNoFeasibleLane) {
        warnNoFeasibleLane(model, type, section->id);
        return 0;
    }
    return code == kNoRoom ? -1 : 0;
}

} // namespace

double NextSourceHeadway(YXKModel& model, source& item, bool first)
{
    const int slice = GetCurrentTrafficStateIndex(model);
    const double trips = tripsOf(item, slice);
    if (!(trips > 0.0) || !item.origin)
        return kNever;
    const std::pair<double, double> span = sliceSpan(model, slice);
    const double mean = (span.second - span.first) / trips;
    // A slice of no length gives no headway: nothing is due from it.
    if (!(mean > 0.0) || !std::isfinite(mean))
        return kNever;
    const double headway = DrawHeadway(item.origin->arrivalType, mean, first ? 2.0 : 1.0, &item.origin->seed);
    return headway > 0.0 && std::isfinite(headway) ? headway : kNever;
}

void RescheduleSourceArrivals(YXKModel& model, int endOfWarmUp)
{
    std::list<source*> all;
    model.sourceContainer.RemoveAllSources(all);
    const int slice = GetCurrentTrafficStateIndex(model);
    const double t = now(model);
    const bool severalSlices = model.sliceStarts.size() > 1;
    for (source* item : all) {
        if (!endOfWarmUp && item->origin && item->origin->arrivalType == kASAP) {
            // The whole slice waits to enter as soon as there is room.
            const int trips = static_cast<int>(tripsOf(*item, slice));
            if (trips > 0) {
                item->pendingASAP += trips;
                item->lastASAPTime = 0.0;
                changeWaiting(model, item->vehicleType, trips);
            }
        }
        const bool unchanged
            = severalSlices && slice > 0 && tripsOf(*item, slice) == tripsOf(*item, slice - 1);
        const double x = NextSourceHeadway(model, *item, item->nextTime >= kNever || !unchanged);
        if (x >= kNever)
            item->nextTime = kNever;
        else if (!unchanged)
            item->nextTime = std::min(item->nextTime, t + x);
    }
    model.sourceContainer.AddSource(all);
}

int EnterSourceVehicle(YXKModel& model, source& item, double time, YXKSection** section, ODTrip* trip)
{
    veh drawn {};
    AssignParametersPhisicsVehicle(model, &drawn, item.vehicleType, &item.origin->seed);
    DTAManager* manager = model.assignmentManager;
    DTACentroid* origin = AssignmentCentroid(model, item.origin, true);
    DTACentroid* destination = AssignmentCentroid(model, item.destination, false);
    DTAPath* path = nullptr;
    DTASection* entrance = nullptr;
    int exitConnection = -1;
    auto routeType = DTACentroid::RouteTypeRouteChoice;
    if (manager && origin && destination) {
        bool warned = item.reported != 0;
        const SimulationState* state = model.getSimulationState();
        destination->decideEntrancePathtoFollowAndEntranceArc(manager, origin, &item.origin->seed,
            &item.destination->seed, item.vehicleType - 1, time, state && state->IsStationary(), &warned,
            &path, &entrance, &exitConnection, &routeType);
    }
    auto* at = entrance ? static_cast<YXKSection*>(entrance->getSimulatorSection()) : nullptr;
    if (!path || !at) {
        if (!item.reported) {
            if (manager && origin && destination)
                manager->reportPathError(origin, destination, item.vehicleType - 1);
            else
                PrintKernelWarning(QStringLiteral("There is no path from Centroid %1 to Centroid %2")
                                       .arg(item.origin->id)
                                       .arg(item.destination ? item.destination->id : 0));
        }
        item.reported = 1;
        item.nextTime = kNever;
        return -2;
    }
    model.lock();
    manager->collectNewTrip(path, entrance, origin, destination, time, item.vehicleType - 1);
    model.unlock();
    const ODTrip chosen { item.origin, item.destination, path, exitConnection, static_cast<int>(routeType) };
    const int code = QKIEnterVehSOURCE(model, at, item.vehicleType, time, true, 0, drawn, chosen);
    if (code == kNoFeasibleLane) {
        if (!item.reported)
            warnNoFeasibleLane(model, item.vehicleType, at->id);
        item.reported = 1;
        item.nextTime = kNever;
        return 0;
    }
    if (code == kNoRoom) {
        if (section)
            *section = at;
        if (trip)
            *trip = chosen;
        return -1;
    }
    return 0;
}

int GenerateSourceVehicles(YXKModel& model)
{
    ReleaseEntranceQueues(model);
    const double t = now(model);
    const double dt = model.simulationStep;
    std::list<source*> due;
    model.sourceContainer.RemoveValidSource2Generate(due, t, dt);
    for (source* item : due) {
        const bool asap = item->origin->arrivalType == kASAP;
        while (asap && item->pendingASAP > 0) {
            if (EnterSourceVehicle(model, *item, t, nullptr, nullptr) == -1)
                break;
            --item->pendingASAP;
            item->lastASAPTime = t;
            changeWaiting(model, item->vehicleType, -1);
        }
        while (std::fabs(item->nextTime - t) < dt) {
            YXKSection* section = nullptr;
            ODTrip trip;
            if (EnterSourceVehicle(model, *item, item->nextTime, &section, &trip) == -1) {
                if (asap) {
                    ++item->pendingASAP;
                    changeWaiting(model, item->vehicleType, 1);
                } else {
                    queueOf(model, section->id, true)
                        ->Add(item->vehicleType, AssignmentCentroid(model, item->origin, true),
                            AssignmentCentroid(model, item->destination, false), trip.path,
                            trip.exitConnection, trip.routeType, &item->origin->seed, ++model.lastVehicleId,
                            &model);
                    changeWaiting(model, item->vehicleType, 1);
                    trip.path->incNbVehiclesWaiting();
                }
            }
            if (item->nextTime >= kNever)
                break;
            const double headway = NextSourceHeadway(model, *item, false);
            item->nextTime = headway >= kNever ? kNever : item->nextTime + headway;
        }
    }
    model.sourceContainer.AddSource(due);
    return 0;
}

void ReleaseEntranceQueues(YXKModel& model)
{
    const double t = now(model);
    for (auto& entry : model.vehicleQueues) {
        auto* queue = dynamic_cast<VirtualEntranceQueueSection*>(entry.second.get());
        YXKSection* section = model.GetSection(entry.first);
        while (queue && section && !queue->Empty()) {
            const VehQueued* front = queue->GetFirstVeh();
            if (!front->IsOD())
                break;
            const ODTrip trip { kernelCentroid(model, front->GetOrigin()),
                kernelCentroid(model, front->GetDest()), front->GetPath(), front->GetIndexCon(),
                front->GetRouteType() };
            if (EnterQueuedSourceVehicle(
                    model, section, front->GetVehType(), t, front->GetIdVeh(), trip, front->GetSeed())
                != 0)
                break;
            if (trip.path)
                trip.path->decNbVehiclesWaiting();
            changeWaiting(model, front->GetVehType(), -1);
            queue->PopFront();
        }
    }
}

bool DemandSliceBeganInStep(YXKModel& model)
{
    const SimulationState* state = model.getSimulationState();
    if (!state || model.sliceStarts.size() < 2)
        return false;
    // Slices start at times of day; the step just done covers (ts − step, ts].
    const double now = state->GetTimeSta();
    const double before = now - model.simulationStep;
    for (size_t i = 1; i < model.sliceStarts.size(); ++i)
        if (model.sliceStarts[i] > before && model.sliceStarts[i] <= now)
            return true;
    return false;
}

void FreeSectionArrivals(YXKModel& model)
{
    model.sectionArrivals.clear();
}
