#include "TrafficRun.h"

#include "microkernel/behaviour/veh.h"
#include "microkernel/input/QKAStateDemand.h"
#include "microkernel/input/QKAVehicle.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "microkernel/run/QKIParams.h"
#include "microkernel/run/QKIRun.h"
#include "microkernel/run/YXKTimeText.h"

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

void created(void*, void* vehicle)
{
    const auto* v = static_cast<const veh*>(vehicle);
    const auto* section = static_cast<const YXKSection*>(v->currentEntity->section);
    current->trips[v->idVeh] = { section ? section->id : 0, v->systemEntranceTime, -1.0 };
}

void deleted(void*, void* vehicle)
{
    const auto* v = static_cast<const veh*>(vehicle);
    auto found = current->trips.find(v->idVeh);
    // The leaving pass sees the positions at the end of the step.
    if (found != current->trips.end())
        found->second.exit = clockNow() + YXKModel::getModel()->simulationStep;
}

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
}

void TrafficRun::flow(int section, double vehiclesPerHour)
{
    flows[section] = vehiclesPerHour;
}

void TrafficRun::shares(int section, const std::vector<double>& perConnection)
{
    turningShares[section] = perConnection;
}

int TrafficRun::start(
    const VehicleParameters& vehicleType, double stepLength, double duration, int seed, int threads)
{
    // Each replication starts from an empty model, as the plug-in's connection does after the
    // unload: the vehicles of a run before, queued ones included, go first.
    RemoveAllVehicles(*YXKModel::getModel());
    YXKModel::getModel()->initModel();
    if (const int code = net.build())
        return code;
    YXKModel& model = *YXKModel::getModel();
    QKAVehicle vehicle;
    vehicle.id = 1;
    vehicle.name = QStringLiteral("car");
    vehicle.length = fixed(vehicleType.length);
    vehicle.width = fixed(2.0);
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
    ParamRunTime times {};
    std::strncpy(times.startTime, "07:00:00", sizeof times.startTime);
    std::strncpy(times.warmUp, "00:00:00", sizeof times.warmUp);
    times.endTime = 7 * 3600.0 + duration;
    QKIParamRunTime(&times);
    model.threadCount = threads;
    model.vehicleCreatedCallback = created;
    model.vehicleDeletedCallback = deleted;
    steps = static_cast<int>(std::lround(duration / stepLength));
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
