#pragma once
// A traffic-state run of a network written by `NetworkBuilder`: one vehicle type, entrance
// flows and turning shares, the run parameters, and per-step watches of the traffic: every
// vehicle that entered and left, its travel time, and whether any vehicle overlaps its leader.

#include "NetworkBuilder.h"

#include <QJsonObject>

#include <map>
#include <string>
#include <vector>

struct VehicleParameters
{
    double length = 4.0;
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
};

class TrafficRun
{
public:
    explicit TrafficRun(NetworkBuilder& builder);
    ~TrafficRun();

    /// Flow (veh/h) entering a section, and the shares of its turnings in connection order.
    void flow(int section, double vehiclesPerHour);
    void shares(int section, const std::vector<double>& perConnection);
    /// Builds the network, loads type and demand, sets the parameters and initialises the run;
    /// the first failing code.
    int start(const VehicleParameters& vehicle, double step, double duration, int seed, int threads = 0);
    /// Seeds the run again and initialises it: after `QKIBeginSimulation`, a restart.
    int restart(int seed);
    /// One step with the watches; false when the kernel refused it.
    bool step();
    /// Steps until the duration is over.
    bool run();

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

    NetworkBuilder& net;
    std::map<int, double> flows;
    std::map<int, std::vector<double>> turningShares;
    int steps = 0;
    int stepsDone = 0;
};

/// Reads a scenario folder's `scenario.json` into a builder and a run, and `expected.json`.
struct Scenario
{
    QJsonObject description;
    QJsonObject expected;
};
bool LoadScenario(const std::string& folder, Scenario& scenario);
