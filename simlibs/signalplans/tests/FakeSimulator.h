#pragma once
// A simulator double for the control library: it answers the identifier and geometry services
// from small tables and records every call the library makes, tagged with its own clock.

#include "simlibs/signalplans/facade/CInterface.h"
#include "simlibs/signalplans/input/CtrlInput.h"

#include <deque>
#include <map>
#include <string>
#include <tuple>
#include <vector>

class GKSection;

class FakeSimulator
{
public:
    /// One recorded call: the clock when it came and a compact text of what it asked.
    struct Call
    {
        double at;
        std::string what;
    };

    FakeSimulator();

    /// Registers every callback and the three context pointers with the facade.
    void install(CInterface* ci);

    /// A section standing for the simulator arc arcId (one part; lanes map to themselves).
    GKSection* section(int arcId);
    /// A turning input between two sections' arcs over origin lanes first to last.
    CtrlTurningInput turning(int fromArc, int toArc, int firstLane, int lastLane, int nodeId = 1);
    void setAngle(int fromArc, int toArc, int angle) { angles[{ fromArc, toArc }] = angle; }

    /// The calls since the last `take`, as texts, and forgets them.
    std::vector<std::string> take();
    /// The calls since the last `take` with their clock tags, and forgets them.
    std::vector<Call> takeCalls();

    /// Stop vehicles placed and not yet released.
    int standingStops() const;

    /// A vehicle queued on a lane, as the delay metering reads it.
    struct Vehicle
    {
        int id = 0;
        double position = 0;
        double speed = 0;
        int type = 0;
        double minGap = 1; // minimum distance to the vehicle ahead; its maximum is twice that
        double gap = 0; // what the simulator reports with the vehicle
    };
    /// Queues a vehicle on the lane of arc; the first queued is the next behind the lane's stop.
    void queue(int arc, int lane, const Vehicle& vehicle) { queues[{ arc, lane }].push_back(vehicle); }
    /// Vehicles still queued on the lane.
    int queued(int arc, int lane) const;

    double now = 0;
    std::vector<Call> calls;
    // Lane ranges and entity positions answered for arcs.
    std::map<int, std::tuple<int, int, int, int>> laneRanges;
    std::map<std::pair<int, int>, std::pair<double, double>> entityDistances;
    std::map<int, int> detectorCounts;
    std::map<int, int> detectorPresence;
    std::map<int, int> nbParts; // per arc; 1 when absent
    std::map<std::pair<int, int>, int> laneOverride; // (arc, kernel lane) -> simulator lane
    std::map<int, double> detectorOccupancy;
    std::map<int, std::vector<int>> equippedLines; // public lines of the buses a detector reports
    std::map<std::pair<int, int>, int> crossings; // (arc, lane) -> vehicles crossing in the next call
    std::map<std::pair<int, int>, double> meteringInEntity; // (arc, lane) -> the metering's position
    double reactionTime = 1.0;
    double queuingSpeed = 1.0;

private:
    void record(const std::string& text) { calls.push_back({ now, text }); }
    static FakeSimulator* self(void* context) { return static_cast<FakeSimulator*>(context); }
    static std::string arcs(int count, const int* destinations);

    // Callbacks.
    static void* getArc(void* ext, int arcId);
    static int getAngle(void* ext, int from, int to);
    static void getDistances(void* ext, int arcId, int lane, double* start, double* end);
    static bool rangeLanes(void* ext, int arcId, int* f1, int* l1, int* f2, int* l2);
    static void setToGreen(void* sim, void* stop, int count, int* destinations);
    static void* setToRed(void* sim, void* ext, void* section, int lane, double distance, int type, int count,
        int* destinations, int flag, double length);
    static void greenByTurning(void* sim, void* turning, int from, int to);
    static void redByTurning(void* sim, void* ext, void* turning, int from, int to);
    static void greenRTOR(void* sim, void* turning, int from, int to);
    static void redRTOR(void* sim, void* ext, void* turning, int from, int to);
    static int simulatorId(void* conn, GKSection* section, int part);
    static int laneId(void* conn, GKSection* section, int lane);
    static int sectionParts(void* conn, GKSection* section);
    static void* simulationTurning(void* sim, int node, int from, int to);
    static void addDetector(void* sim, int detector);
    static int detectorCount(void* sim, int detector);
    static int detectorPresenceOf(void* conn, int detector);
    static void removeAllDetectors(void* sim);
    static void meteringStatus(void* sim, void* metering, int status);
    static void meteringDistance(void* ext, int arcId, int lane, double position, double* result);
    static double reaction(void* conn);
    static double queuingUp(void* conn);
    static double occupancyOf(void* conn, int detector);
    static std::vector<int>* linesOf(void* conn, int detector);
    static int crossing(void* sim, void* arc, int lane, double distance);
    static void* nextVehicle(void* sim, void* stop, bool first, double& gap);
    static void* putStop(void* sim, void* vehicle, void* stop, double position, double gap, int type, double length);
    static double vehiclePosition(void* sim, void* vehicle);
    static double vehicleSpeed(void* sim, void* vehicle);
    static double vehicleMinGap(void* sim, void* vehicle);
    static double vehicleMaxGap(void* sim, void* vehicle);
    static int vehicleType(void* sim, void* vehicle);

    int arcOf(GKSection* section) const;
    int arcOfHandle(void* arcHandle) const;

    std::deque<char> sectionSlots; // addresses stand for sections, arcs and turnings
    std::map<int, GKSection*> sections;
    std::map<int, char> arcHandles;
    std::map<std::tuple<int, int, int>, char> turnings;
    std::map<std::pair<int, int>, int> angles;
    struct Stop
    {
        int arc;
        int lane;
        bool standing;
        double position;
    };
    std::deque<Stop> stops;
    const Stop* stopAt(const void* handle) const;
    std::map<std::pair<int, int>, std::deque<Vehicle>> queues;
};
