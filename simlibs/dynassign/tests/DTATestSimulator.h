#pragma once
// A small assignment fixture and a test engine that moves vehicles with fixed section times.
//
//            B (200 m)
//   A ---N1 ========= N2--- D (exit, destination Z)
//   (100 m) \_________/      (100 m)
//            C (400 m)
//
// Origin O enters at A. Destination Z leaves the network from D; destination Y from B. Sections
// run at 36 km/h (10 m/s), turnings at 36 km/h; B takes 100 s for the vehicles the engine moves
// (congested), the others their free-flow time.

#include "kernel/tests/network/NetworkTestSupport.h"
#include "simlibs/dynassign/centroids/DTACentroid.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/dynassign/network/DTASection.h"
#include "simlibs/dynassign/network/DTATurning.h"
#include "simlibs/dynassign/paths/DTAPath.h"
#include "simlibs/dynassign/simulator/DTASimulator.h"

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class TestDTASimulator : public DTASimulator
{
public:
    struct Vehicle
    {
        DTAPath* path = nullptr;
        DTACentroid* destination = nullptr;
        DTASection* section = nullptr;
        double leaveAt = 0.0;
    };
    /// One decision as the engine saw it: the time, the destination, the entrance and the path's
    /// cost from it.
    struct Decision
    {
        double time;
        unsigned int destination;
        unsigned int entrance;
        QString path;
        double cost;
    };

    void configureDTAObjects() override
    {
        DTAManager& manager = DTAManager::getManager();
        for (const auto& entry : manager.getNetwork().getSections())
            entry.second->setSimulatorSection(entry.second);
    }
    void configureIteration(int) override { }
    void postIter() override { }
    double getTime() const override { return time; }
    bool isStationary() const override { return time > getWarmUpPeriod(); }
    double getTimeSta() const override { return time; }
    bool canFinishNetworkLoadingDTA() const override { return time >= getDurationSimulation(); }
    void dynamicalRouteChange() override { }
    int getNumberVehicles() const override { return static_cast<int>(vehicles.size()); }

    /// Seconds a vehicle spends on a section, by section id; free flow when not listed.
    std::map<unsigned int, double> sectionTimes;
    /// Seconds between two vehicles of each O/D pair (origin id, destination id).
    std::map<std::pair<unsigned int, unsigned int>, double> headways;
    std::vector<Decision> decisions;
    int originSeed = 11;
    int destinationSeed = 17;

    void simulateStepOneShot() override
    {
        DTAManager& manager = DTAManager::getManager();
        if (time >= manager.getNextRCTime() && time > 0)
            manager.manage(time, true);
        generate(manager);
        move(manager);
        time += 1.0;
    }

    void run()
    {
        while (!canFinishNetworkLoadingDTA())
            simulateStepOneShot();
    }

private:
    double sectionTime(DTASection* section) const
    {
        auto found = sectionTimes.find(section->getId());
        return found != sectionTimes.end() ? found->second : section->length3D() / section->getSpeed();
    }

    void generate(DTAManager& manager)
    {
        for (const auto& entry : headways) {
            if (std::fmod(time, entry.second) != 0.0)
                continue;
            DTACentroid* origin = manager.getNetwork().getOriginCentroid(entry.first.first);
            DTACentroid* destination = manager.getNetwork().getDestCentroid(entry.first.second);
            DTAPath* path = nullptr;
            DTASection* entrance = nullptr;
            int exit = -1;
            bool warned = false;
            DTACentroid::DTARouteType routeType = DTACentroid::RouteTypeRouteChoice;
            destination->decideEntrancePathtoFollowAndEntranceArc(&manager, origin, &originSeed,
                &destinationSeed, 0, time, true, &warned, &path, &entrance, &exit, &routeType);
            if (!path || !entrance) {
                manager.reportPathError(origin, destination, 0);
                continue;
            }
            path->incNbVehicles();
            decisions.push_back({ time, destination->getId(), entrance->getId(), path->getName(),
                path->getCostFromSection(0, entrance, 0, -1) });
            manager.collectSectionStats(0, nullptr, entrance);
            vehicles.push_back({ path, destination, entrance, time + sectionTime(entrance) });
        }
    }

    void move(DTAManager& manager)
    {
        for (auto it = vehicles.begin(); it != vehicles.end();) {
            Vehicle& vehicle = *it;
            if (vehicle.leaveAt > time) {
                ++it;
                continue;
            }
            const int code = vehicle.path->getNextIndexCnxa(0, vehicle.section, 0);
            const int turningIndex = code >= 0 ? code : 0;
            DTATurning* turning = vehicle.section->getTurning(static_cast<unsigned int>(turningIndex));
            const double freeFlow = vehicle.section->length3D() / vehicle.section->getSpeed();
            manager.collectTurningStats(vehicle.section, turningIndex, 0, vehicle.section->length3D(),
                turning ? turning->length3D() : 0.0, freeFlow, sectionTime(vehicle.section), freeFlow);
            DTASection* next = code >= 0 && turning ? turning->getDestination() : nullptr;
            manager.collectSectionStats(0, vehicle.section, next);
            if (!next) {
                vehicle.path->decNbVehicles();
                it = vehicles.erase(it);
                continue;
            }
            vehicle.section = next;
            vehicle.leaveAt = time + sectionTime(next);
            ++it;
        }
    }

    double time = 0.0;
    std::vector<Vehicle> vehicles;
};

class DTAFixtureTest : public NetworkModelTest
{
protected:
    void SetUp() override
    {
        NetworkModelTest::SetUp();
        a = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(100, 0, 0) }), 1);
        b = newSection(polyline({ GKPoint(110, 0, 0), GKPoint(310, 0, 0) }), 1);
        c = newSection(
            polyline({ GKPoint(110, 5, 0), GKPoint(110, 105, 0), GKPoint(310, 105, 0), GKPoint(310, 5, 0) }),
            1);
        d = newSection(polyline({ GKPoint(320, 0, 0), GKPoint(420, 0, 0) }), 1);
        for (GKSection* section : { a, b, c, d })
            section->setSpeed(36.0f);
        n1 = create<GKNode>("GKNode");
        n2 = create<GKNode>("GKNode");
        ab = join(n1, a, b);
        ac = join(n1, a, c);
        bd = join(n2, b, d);
        cd = join(n2, c, d);
        for (GKTurning* turning : { ab, ac, bd, cd })
            turning->setSpeed(36.0f);
        car = newVehicle({});
        DTAManager::clearManager();
    }

    void TearDown() override
    {
        DTAManager& manager = DTAManager::getManager();
        manager.setFinishSimulation();
        DTAManager::clearManager();
        NetworkModelTest::TearDown();
    }

    /// O sends 36 vehicles to Z and 18 to Y over one hour; the demand starts at 08:00.
    DTANetworkSource source() const
    {
        DTANetworkSource result;
        result.model = model;
        result.initialTime = 8 * 3600;
        result.replicationId = 17;
        result.randomSeed = 5;
        DTACentroidSource origin;
        origin.id = 9001;
        origin.name = QStringLiteral("O");
        origin.origin = true;
        origin.entrances = { { a->getId(), 100.0 } };
        DTACentroidSource z;
        z.id = 9002;
        z.name = QStringLiteral("Z");
        z.destination = true;
        z.exits = { { d->getId(), 100.0 } };
        DTACentroidSource y;
        y.id = 9003;
        y.name = QStringLiteral("Y");
        y.destination = true;
        y.exits = { { b->getId(), 100.0 } };
        result.centroids = { origin, z, y };
        DTADemandItemSource item;
        item.vehicle = car;
        item.from = 8 * 3600;
        item.duration = 3600;
        item.trips[qMakePair(9001u, 9002u)] = 36.0;
        item.trips[qMakePair(9001u, 9003u)] = 18.0;
        result.schedule = { item };
        return result;
    }

    /// Starts a one-shot run on a fresh engine: a 600 s cycle keeping two routes, B congested (100 s), O
    /// sending a vehicle to Z every 100 s and to Y every 200 s. The caller sets the route-choice model.
    std::unique_ptr<TestDTASimulator> startCongestedRun(
        const DTANetworkSource& replication, const std::function<void(DTADescription&)>& routeChoice)
    {
        auto simulator = std::make_unique<TestDTASimulator>();
        DTAManager& manager = DTAManager::getManager();
        simulator->setDTAManager(&manager);
        simulator->setReplication(replication);
        DTADescription& parameters = manager.getDescription();
        parameters.cycleTime = 600;
        parameters.maxRoutes = 2;
        parameters.maxRoutesToKeep = 2;
        parameters.nbIntervals = 1;
        routeChoice(parameters);
        parameters.configure();
        manager.setSimulator(simulator.get());
        simulator->sectionTimes[b->getId()] = 100.0;
        simulator->headways[{ 9001u, 9002u }] = 100.0;
        simulator->headways[{ 9001u, 9003u }] = 200.0;
        simulator->initOneShotDTASimulation();
        return simulator;
    }

    /// The free-flow time of a section and one of its turnings, as the initial cost has it.
    static double freeFlow(GKSection* section, GKTurning* turning)
    {
        return turning->length3D(0) / 10.0 + section->length3D(0) / 10.0;
    }

    GKSection* a = nullptr;
    GKSection* b = nullptr;
    GKSection* c = nullptr;
    GKSection* d = nullptr;
    GKNode* n1 = nullptr;
    GKNode* n2 = nullptr;
    GKTurning* ab = nullptr;
    GKTurning* ac = nullptr;
    GKTurning* bd = nullptr;
    GKTurning* cd = nullptr;
    GKVehicle* car = nullptr;
};
