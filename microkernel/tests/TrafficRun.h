#pragma once
// A run of a network written by `NetworkBuilder`: one vehicle type, a traffic state (entrance
// flows and turning shares) or an O/D matrix (centroids, slices and trips, routed by an
// assignment built from the same network's object model), the run parameters, and per-step
// watches of the traffic: every vehicle that entered and left, its travel time, and whether any
// vehicle overlaps its leader.

#include "NetworkBuilder.h"

#include <QJsonObject>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class DTASimulator;
class GKModel;
class QKAVehicle;

struct VehicleParameters
{
    double length = 4.0;
    double width = 2.0;
    double minDistance = 1.0;
    double maxDesiredSpeedKmh = 80.0;
    double maxAcceleration = 3.0;
    double normalDeceleration = -4.0;
    double maxDeceleration = -8.0;
    double reactionTime = 1.0;
    double speedAcceptance = 1.0;
    double giveWayTime = 10.0;
};

struct Trip
{
    int entrySection = 0;
    double entry = 0.0;
    double exit = -1.0;
    /// The section it left from; the destination centroid of an O/D vehicle.
    int exitSection = 0;
    int destination = 0;
};

class TrafficRun
{
public:
    explicit TrafficRun(NetworkBuilder& builder);
    ~TrafficRun();

    /// Flow (veh/h) entering a section, and the shares of its turnings in connection order.
    void flow(int section, double vehiclesPerHour);
    void shares(int section, const std::vector<double>& perConnection);
    /// An O/D run instead: a centroid entering the network at some sections and leaving it at
    /// others, with its arrival type (3 Constant unless given).
    void centroid(int id, std::vector<int> entrances, std::vector<int> exits, int arrivalType = 3);
    /// The O/D demand slices by their lengths in seconds from the start (one slice of the whole
    /// run unless given), and the trips of a pair per slice.
    void slices(std::vector<double> lengths);
    void odPair(int origin, int destination, std::vector<double> perSlice);
    /// Called on the emptied model just before the network build (detectors, detection
    /// parameters).
    std::function<void()> beforeBuild;
    /// Builds the network, loads type and demand, sets the parameters and initialises the run;
    /// the first failing code.
    int start(const VehicleParameters& vehicle, double step, double duration, int seed, int threads = 0);
    /// Seeds the run again and initialises it: after `QKIBeginSimulation`, a restart.
    int restart(int seed);
    /// One step with the watches; false when the kernel refused it.
    bool step();
    /// Steps until the duration is over.
    bool run();

    /// The object model an O/D run's assignment is built from; null in a traffic-state run.
    GKModel* objectModel() const { return objects; }
    int entered() const { return static_cast<int>(trips.size()); }
    int exited() const;
    /// Vehicles on the network's entities now.
    int inside() const;
    int lost() const;
    /// Mean travel time of the vehicles that entered at the section and left.
    double meanTravelTime(int section) const;
    /// Vehicles that entered at the section and left within [from, to).
    int exitsBetween(int section, double from, double to) const;
    int enteredAt(int section) const;
    /// Vehicles that left per hour, over the exits after `from` seconds.
    double exitFlow(double from) const;
    /// Largest overlap (m) of a vehicle with its real leader seen at the end of a step.
    double worstOverlap = 0.0;
    /// Every vehicle's (id, position, speed) after each step, for determinism checks.
    std::vector<std::vector<double>> trajectory;
    bool recordTrajectory = false;

    std::map<int, Trip> trips;

private:
    void watch();
    int loadStateDemand(QKAVehicle& vehicle);
    int loadODDemand(QKAVehicle& vehicle, double duration);
    int attachAssignment();

    NetworkBuilder& net;
    std::map<int, double> flows;
    std::map<int, std::vector<double>> turningShares;
    int steps = 0;
    int stepsDone = 0;
    struct Centroid
    {
        int id;
        std::vector<int> entrances;
        std::vector<int> exits;
        int arrivalType;
    };
    std::vector<Centroid> centroids;
    std::vector<double> sliceLengths;
    std::map<std::pair<int, int>, std::vector<double>> odTrips;
    GKModel* objects = nullptr;
    std::unique_ptr<DTASimulator> assignment;
};

/// Reads a scenario folder's `scenario.json` into a builder and a run, and `expected.json`.
struct Scenario
{
    QJsonObject description;
    QJsonObject expected;
};
bool LoadScenario(const std::string& folder, Scenario& scenario);
