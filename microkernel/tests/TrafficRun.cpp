#include "TrafficRun.h"

#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/network/GKSection.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/demand/centroide.h"
#include "microkernel/input/QKAODDemand.h"
#include "microkernel/input/QKAStateDemand.h"
#include "microkernel/input/QKAVehicle.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "microkernel/run/AssignmentLink.h"
#include "microkernel/run/QKIParams.h"
#include "microkernel/run/QKIRun.h"
#include "microkernel/run/YXKTimeText.h"
#include "simlibs/dynassign/centroids/DTACentroid.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/dynassign/network/DTASection.h"
#include "simlibs/dynassign/network/DTATurning.h"
#include "simlibs/dynassign/simulator/DTASimulator.h"

#include <QFile>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

TrafficRun* current = nullptr;

double clockNow()
{
    const SimulationState* state = YXKModel::getModel()->getSimulationState();
    return state ? state->GetTime() : 0.0;
}

const YXKSection* sectionOfVehicle(const veh* v)
{
    return v->currentEntity ? static_cast<const YXKSection*>(v->currentEntity->section) : nullptr;
}

void created(void*, void* vehicle)
{
    const auto* v = static_cast<const veh*>(vehicle);
    const YXKSection* section = sectionOfVehicle(v);
    Trip trip { section ? section->id : 0, v->systemEntranceTime, -1.0 };
    if (v->extraInf && v->extraInf->GetExtraInfType() == VehExtraInf::eOD)
        if (const centroide* destination = static_cast<const VehODInf*>(v->extraInf)->destination)
            trip.destination = destination->id;
    current->trips[v->idVeh] = trip;
}

void deleted(void*, void* vehicle)
{
    const auto* v = static_cast<const veh*>(vehicle);
    auto found = current->trips.find(v->idVeh);
    // The leaving pass sees the positions at the end of the step.
    if (found != current->trips.end()) {
        found->second.exit = clockNow() + YXKModel::getModel()->simulationStep;
        const YXKSection* section = sectionOfVehicle(v);
        found->second.exitSection = section ? section->id : 0;
    }
}

/// The assignment's engine of an O/D run: the kernel drives the run; this links the assignment
/// network built from the object model to the kernel's sections, turnings and centroids, and
/// tells the assignment the kernel's clock.
class KernelAssignment : public DTASimulator
{
public:
    void configureDTAObjects() override
    {
        LinkAssignmentNetwork(*YXKModel::getModel(), getDTAManager()->getNetwork());
    }
    void configureIteration(int) override { }
    void postIter() override { }
    void simulateStepOneShot() override { }
    double getTime() const override { return clockNow(); }
    bool isStationary() const override
    {
        const SimulationState* state = YXKModel::getModel()->getSimulationState();
        return state && state->IsStationary();
    }
    double getTimeSta() const override
    {
        const SimulationState* state = YXKModel::getModel()->getSimulationState();
        return state ? state->GetTimeSta() : 0.0;
    }
    bool canFinishNetworkLoadingDTA() const override { return false; }
    void dynamicalRouteChange() override { }
    int getNumberVehicles() const override { return 0; }
};

QKADistribution fixed(double value)
{
    QKADistribution d;
    d.mean = d.minimum = d.maximum = value;
    return d;
}

} // namespace

TrafficRun::TrafficRun(NetworkBuilder& builder)
    : net(builder)
{
    current = this;
}

TrafficRun::~TrafficRun()
{
    YXKModel& model = *YXKModel::getModel();
    model.vehicleCreatedCallback = nullptr;
    model.vehicleDeletedCallback = nullptr;
    current = nullptr;
    if (assignment) {
        // The vehicles hold the assignment's paths: they go before it.
        RemoveAllVehicles(model);
        model.assignmentManager = nullptr;
        for (const auto& entry : model.sections)
            entry.second->assignmentSection = nullptr;
        for (auto& entry : model.centroids)
            entry.second->assignmentCentroid = nullptr;
        DTAManager::getManager().setFinishSimulation();
        DTAManager::clearManager();
        assignment.reset();
    }
    delete objects;
}

void TrafficRun::flow(int section, double vehiclesPerHour)
{
    flows[section] = vehiclesPerHour;
}

void TrafficRun::shares(int section, const std::vector<double>& perConnection)
{
    turningShares[section] = perConnection;
}

void TrafficRun::centroid(int id, std::vector<int> entrances, std::vector<int> exits, int arrivalType)
{
    centroids.push_back({ id, std::move(entrances), std::move(exits), arrivalType });
}

void TrafficRun::slices(std::vector<double> lengths)
{
    sliceLengths = std::move(lengths);
}

void TrafficRun::odPair(int origin, int destination, std::vector<double> perSlice)
{
    odTrips[{ origin, destination }] = std::move(perSlice);
}

int TrafficRun::loadODDemand(QKAVehicle& vehicle, double duration)
{
    YXKModel& model = *YXKModel::getModel();
    QKAODDemand demand;
    demand.setVehicles({ &vehicle });
    const std::vector<double> lengths
        = sliceLengths.empty() ? std::vector<double> { duration } : sliceLengths;
    const int n = static_cast<int>(lengths.size());
    demand.setNbVehiclesNOPT(1);
    demand.setNbTimeSlices(n);
    if (const int code = demand.iniTimeSlices())
        return code;
    demand.setITimeSlice(0, 7 * 3600.0);
    for (int i = 1; i < n; ++i)
        demand.setITimeSlice(i, lengths[static_cast<size_t>(i) - 1]);
    std::map<int, centroide*> made;
    for (const Centroid& c : centroids) {
        auto* record = new centroide;
        record->id = c.id;
        if (const int code = demand.addCentroid(record))
            return code;
        record->arrivalType = static_cast<std::uint8_t>(c.arrivalType);
        for (int side = 0; side < 2; ++side) {
            const std::vector<int>& ids = side == 0 ? c.entrances : c.exits;
            std::vector<QKACenConnection> connections;
            for (int id : ids) {
                QKACenConnection connection;
                connection.direction = side;
                connection.object = id;
                connection.percentage = 100.0 / static_cast<double>(ids.size());
                connections.push_back(connection);
            }
            demand.addCenConnections(record, connections, side);
        }
        made[c.id] = record;
    }
    demand.finishAddingCentroids();
    for (const auto& entry : odTrips) {
        centroide* origin = made[entry.first.first];
        centroide* destination = made[entry.first.second];
        if (!origin || !destination)
            return 1;
        demand.setDestination(origin, destination->position, destination);
        if (const int code = demand.iniTrips(origin, destination->position, n))
            return code;
        for (int i = 0; i < n && static_cast<size_t>(i) < entry.second.size(); ++i)
            demand.setTrips(origin, destination->position, i, 1, entry.second[static_cast<size_t>(i)]);
    }
    demand.completeData(QStringLiteral("matrix"));
    return model.centroids.empty() ? 1 : 0;
}

int TrafficRun::attachAssignment()
{
    YXKModel& model = *YXKModel::getModel();
    auto* car = dynamic_cast<GKVehicle*>(objects->newObject(QStringLiteral("GKVehicle")));
    DTANetworkSource source;
    source.model = objects;
    source.initialTime = 7 * 3600;
    source.replicationId = 1;
    source.randomSeed = model.randomSeed;
    for (const Centroid& c : centroids) {
        DTACentroidSource centroid;
        centroid.id = static_cast<unsigned int>(c.id);
        centroid.name = QString::number(c.id);
        centroid.origin = !c.entrances.empty();
        centroid.destination = !c.exits.empty();
        centroid.arrivalType = c.arrivalType;
        for (int id : c.entrances)
            centroid.entrances.append({ net.sectionObjects[id]->getId(), 100.0 / c.entrances.size() });
        for (int id : c.exits)
            centroid.exits.append({ net.sectionObjects[id]->getId(), 100.0 / c.exits.size() });
        source.centroids.append(centroid);
    }
    double from = 0.0;
    for (size_t i = 0; i < model.sliceStarts.size(); ++i) {
        const double end = i + 1 < model.sliceStarts.size() ? model.sliceStarts[i + 1] - 7 * 3600.0
                                                            : steps * model.simulationStep;
        DTADemandItemSource item;
        item.vehicle = car;
        item.from = static_cast<unsigned int>(7 * 3600.0 + from);
        item.duration = static_cast<unsigned int>(end - from);
        for (const auto& entry : odTrips)
            if (i < entry.second.size())
                item.trips[qMakePair(static_cast<unsigned int>(entry.first.first),
                    static_cast<unsigned int>(entry.first.second))]
                    = entry.second[i];
        source.schedule.append(item);
        from = end;
    }
    DTAManager::clearManager();
    DTAManager& manager = DTAManager::getManager();
    assignment = std::make_unique<KernelAssignment>();
    assignment->setDTAManager(&manager);
    assignment->setReplication(source);
    DTADescription& description = manager.getDescription();
    description.cycleTime = 600;
    description.routeChoiceType = 4;
    description.scaleFactor = 60.0;
    description.maxRoutes = 2;
    description.maxRoutesToKeep = 2;
    description.nbIntervals = 1;
    description.nbThreadsPaths = 1;
    description.configure();
    manager.setSimulator(assignment.get());
    if (manager.getNetwork().getSections().empty())
        return 1;
    assignment->initOneShotDTASimulation();
    model.assignmentManager = &manager;
    return 0;
}

int TrafficRun::loadStateDemand(QKAVehicle& vehicle)
{
    YXKModel& model = *YXKModel::getModel();
    QKAStateDemand demand;
    demand.setVehicles({ &vehicle });
    if (const int code = demand.iniStatesStructure(1))
        return code;
    demand.setIniSliceTime(7 * 3600.0, 0);
    demand.setResultName(QStringLiteral("state"));
    std::map<int, QKAStateSection*> tables;
    std::vector<std::unique_ptr<QKAStateSection>> kept;
    for (const auto& entry : model.sections) {
        YXKSection* section = entry.second;
        const int exits = section->IsAnExit() ? 0 : section->GetNbCnxas();
        const int entrances = std::max<int>(1, static_cast<int>(section->GetConexPrevias().size()));
        auto table = std::make_unique<QKAStateSection>(entrances, 1, exits);
        table->sectionId = entry.first;
        const auto given = turningShares.find(entry.first);
        for (int e = 0; e < entrances; ++e)
            for (int c = 0; c < exits; ++c) {
                const double share
                    = given != turningShares.end() && static_cast<size_t>(c) < given->second.size()
                    ? given->second[static_cast<size_t>(c)]
                    : 1.0 / exits;
                table->setData(
                    e, 0, c, e == 0 && flows.count(entry.first) ? flows[entry.first] : 0.0, share * 100.0);
            }
        if (exits == 0 && flows.count(entry.first))
            table->setData(0, 0, -1, flows[entry.first], 0.0);
        tables[entry.first] = table.get();
        kept.push_back(std::move(table));
    }
    demand.setTrafficState(tables, 0);
    return 0;
}

int TrafficRun::start(
    const VehicleParameters& vehicleType, double stepLength, double duration, int seed, int threads)
{
    // Each replication starts from an empty model, as the plug-in's connection does after the
    // unload: the vehicles of a run before, queued ones included, go first.
    RemoveAllVehicles(*YXKModel::getModel());
    YXKModel::getModel()->initModel();
    const bool od = !centroids.empty();
    if (od && !objects) {
        objects = dynamic_cast<GKModel*>(GKSystem::newObject(QStringLiteral("GKModel"), nullptr, -1, false));
        if (!objects)
            return 1;
        objects->setType(objects->getType(QStringLiteral("GKModel")));
        net.objectModel(objects);
    }
    if (beforeBuild)
        beforeBuild();
    if (const int code = net.build(od))
        return code;
    YXKModel& model = *YXKModel::getModel();
    QKAVehicle vehicle;
    vehicle.id = 1;
    vehicle.name = QStringLiteral("car");
    vehicle.length = fixed(vehicleType.length);
    vehicle.width = fixed(vehicleType.width);
    vehicle.maxDesiredSpeed = fixed(vehicleType.maxDesiredSpeedKmh / 3.6);
    vehicle.maxAcceleration = fixed(vehicleType.maxAcceleration);
    vehicle.normalDeceleration = fixed(vehicleType.normalDeceleration);
    vehicle.maxDeceleration = fixed(vehicleType.maxDeceleration);
    vehicle.speedAcceptance = fixed(vehicleType.speedAcceptance);
    vehicle.minDistanceVeh = fixed(vehicleType.minDistance);
    vehicle.minSafetyDistance = fixed(0.0);
    vehicle.givewayTime = fixed(vehicleType.giveWayTime);
    vehicle.guidanceAcceptance = fixed(0.0);
    vehicle.minHeadway = fixed(0.0);
    vehicle.sensitivityFactor = fixed(1.0);
    QKAReactionTime row;
    row.reactionTime = vehicleType.reactionTime;
    row.atStop = 1.35;
    row.atTrafficLight = 1.35;
    row.probability = 1.0;
    vehicle.reactionTimes.push_back(row);
    // An O/D demand keeps the times it was given with: they go first.
    ParamRunTime times {};
    std::strncpy(times.startTime, "07:00:00", sizeof times.startTime);
    std::strncpy(times.warmUp, "00:00:00", sizeof times.warmUp);
    times.endTime = 7 * 3600.0 + duration;
    QKIParamRunTime(&times);
    if (od) {
        if (const int code = loadODDemand(vehicle, duration))
            return code;
    } else if (const int code = loadStateDemand(vehicle)) {
        return code;
    }
    ParamModel parameters {};
    parameters.carFollowingModel = 41;
    parameters.simStep = stepLength;
    parameters.turnsInLookAhead = 3;
    parameters.queueUpSpeed = 1.0;
    parameters.queueLeavingSpeed = 4.0;
    parameters.reactionAtStop = 1.35;
    parameters.reactionAtTrafficLight = 1.35;
    // As the run control sets it: a vehicle reads its own state one reaction time ago.
    parameters.stateAsReactionTime = 1;
    QKIParamModel(&parameters);
    model.threadCount = threads;
    model.vehicleCreatedCallback = created;
    model.vehicleDeletedCallback = deleted;
    steps = static_cast<int>(std::lround(duration / stepLength));
    if (od) {
        ParamRandom random {};
        random.seed = seed;
        QKIParamRandom(&random);
        if (const int code = attachAssignment())
            return code;
    }
    return restart(seed);
}

int TrafficRun::restart(int seed)
{
    ParamRandom random {};
    random.seed = seed;
    QKIParamRandom(&random);
    trips.clear();
    trajectory.clear();
    worstOverlap = 0.0;
    stepsDone = 0;
    const int code = QKIIniSimulation();
    // As the plug-in's lost-vehicle display does: count the losses at every turning.
    YXKModel::getModel()->lostVehicles.setEnabled(true);
    return code;
}

void TrafficRun::watch()
{
    YXKModel& model = *YXKModel::getModel();
    std::vector<double> state;
    for (enti* entity : model.entities)
        for (void* v = entity->vehicles.head; v; v = NextElem(v)) {
            const auto* vehicle = static_cast<const veh*>(v);
            if (vehicle->type < 1)
                continue;
            for (void* a = PreviousElem(v); a; a = PreviousElem(a)) {
                const auto* ahead = static_cast<const veh*>(a);
                if (ahead->type < 1)
                    continue;
                worstOverlap = std::max(worstOverlap, vehicle->position - (ahead->position - ahead->length));
                break;
            }
            if (recordTrajectory) {
                state.push_back(vehicle->idVeh);
                state.push_back(vehicle->position);
                state.push_back(vehicle->speed);
            }
        }
    if (recordTrajectory)
        trajectory.push_back(state);
}

bool TrafficRun::step()
{
    if (QKISingleStepSimulation() != 0)
        return false;
    ++stepsDone;
    watch();
    return true;
}

bool TrafficRun::run()
{
    while (stepsDone < steps)
        if (!step())
            return false;
    return true;
}

int TrafficRun::exited() const
{
    return static_cast<int>(
        std::count_if(trips.begin(), trips.end(), [](const auto& t) { return t.second.exit >= 0.0; }));
}

int TrafficRun::inside() const
{
    int count = 0;
    for (enti* entity : YXKModel::getModel()->entities)
        for (void* v = entity->vehicles.head; v; v = NextElem(v))
            count += static_cast<const veh*>(v)->type > 0 ? 1 : 0;
    return count;
}

int TrafficRun::lost() const
{
    return YXKModel::getModel()->lostVehicles.GetTotal();
}

double TrafficRun::meanTravelTime(int section) const
{
    double sum = 0.0;
    int n = 0;
    for (const auto& entry : trips)
        if (entry.second.exit >= 0.0 && entry.second.entrySection == section) {
            sum += entry.second.exit - entry.second.entry;
            ++n;
        }
    return n ? sum / n : -1.0;
}

int TrafficRun::exitsBetween(int section, double from, double to) const
{
    return static_cast<int>(std::count_if(trips.begin(), trips.end(), [&](const auto& t) {
        return t.second.entrySection == section && t.second.exit >= from && t.second.exit < to;
    }));
}

int TrafficRun::enteredAt(int section) const
{
    return static_cast<int>(std::count_if(
        trips.begin(), trips.end(), [&](const auto& t) { return t.second.entrySection == section; }));
}

double TrafficRun::exitFlow(double from) const
{
    std::vector<double> exits;
    for (const auto& entry : trips)
        if (entry.second.exit >= from)
            exits.push_back(entry.second.exit);
    std::sort(exits.begin(), exits.end());
    if (exits.size() < 2)
        return 0.0;
    return (exits.size() - 1) * 3600.0 / (exits.back() - exits.front());
}

bool LoadScenario(const std::string& folder, Scenario& scenario)
{
    for (auto [name, target] : { std::make_pair("scenario.json", &scenario.description),
             std::make_pair("expected.json", &scenario.expected) }) {
        QFile file(QString::fromStdString(folder + "/" + name));
        if (!file.open(QIODevice::ReadOnly))
            return false;
        const QJsonDocument document = QJsonDocument::fromJson(file.readAll());
        if (!document.isObject())
            return false;
        *target = document.object();
    }
    return true;
}
