#pragma once
// The record of one simulated vehicle, real or fictitious, and its extra information. Records
// come from the per-thread pools of the `VehicleManager`: one item holds the record followed by
// its position history, its speed history and its look-ahead turnings.

#include "microkernel/yxkernel_export.h"

#include <cstdint>

class YXKCnxa;
class YXSimVehicle;
struct EntiSuccessorLink;
struct enti;
struct centroide;
class DTAPath;
class YXKSection;

/// Extra information of a vehicle; the kind code says what sort of vehicle it is.
class YXKERNEL_EXPORT VehExtraInf
{
public:
    enum Kind : int {
        eOD = 1,
        ePT = 2,
        eSignal = 3,
        eIncident = 4,
        eFleet = 5,
        eConflict = 6,
        eExternal = 7
    };

    virtual ~VehExtraInf();
    virtual int GetExtraInfType() const = 0;
};

class YXKERNEL_EXPORT VehODInf : public VehExtraInf
{
public:
    int GetExtraInfType() const override { return eOD; }
    void SetDestCentroid(centroide* centroid)
    {
        destination = centroid;
        arrived = 0;
    }
    bool GetIsArrivedToDestination() const { return arrived != 0; }
    void ResetEstad(double time, bool stopped)
    {
        groupEntranceTime = time;
        groupStopTime = 0.0;
        groupStops = stopped ? 1 : 0;
    }

    centroide* origin = nullptr;
    centroide* destination = nullptr;
    DTAPath* path = nullptr;
    std::uint8_t keepOutOfPairEmissions = 0;
    std::uint8_t rerouted = 0;
    std::uint8_t arrived = 0;
    std::int16_t exitConnection = -1;
    YXKSection* entranceSection = nullptr;
    double groupEntranceTime = 0.0;
    std::int16_t groupStops = 0;
    double groupStopTime = 0.0;
};

struct YXKERNEL_EXPORT veh
{
    enum Flag : std::uint8_t { eTracked = 2, eEquipped = 4, eExternallyDriven = 8, eEnRouteGuidance = 16 };
    /// Fictitious kinds; real vehicles have a type of 1 or more.
    enum Type : std::int16_t {
        eRedSignal = 0,
        eConflictVehicle = -1,
        eVirtualLeader = -2,
        eObstacle = -3,
        eLaneChangeShadow = -10,
        eExternalShadow = -11
    };

    veh* follower;
    veh* leader;
    std::int32_t idVeh;
    enti* currentEntity;
    enti* previousEntity;
    enti* laneChangeFromEntity;
    double laneChangeTime;
    std::int8_t updateSlot;
    veh* plannedLeader;
    veh* courtesyTarget;
    veh* conflictVehicle;
    veh* courtesyYielder;
    double courtesyOffset;
    std::int16_t type;
    double position;
    double* positionHistory;
    double speed;
    double* speedHistory;
    std::int32_t segmentIndex;
    /// Look-ahead: the connections of the next turnings, entry 0 the one ending the section
    /// (pointers rather than 32-bit numbers, so nothing is looked up per step).
    YXKCnxa** nextTurnings;
    EntiSuccessorLink* nextEntityLink;
    enti* nextEntityFrom;
    double totalDistance;
    double updateTime;
    double systemEntranceTime;
    double sectionEntranceTime;
    double endTime;
    double length;
    double width;
    double maxAcceleration;
    double normalDeceleration;
    double maxDeceleration;
    double maxDesiredSpeed;
    double freeFlowSpeed;
    double speedAcceptance;
    double minDistanceVeh;
    double minSafetyDistance;
    double giveWayTime;
    double guidanceAcceptance;
    std::uint8_t flags;
    std::uint16_t numConflictZones;
    void* conflictZones;
    std::uint8_t stopped;
    std::uint8_t stoppedPrevious;
    double stopTimeTotal;
    std::int32_t numStops;
    double stopTimeInSection;
    std::uint16_t numStopsInSection;
    double fuelTotal;
    double fuelInSection;
    double* pollutantEmissions;
    double restartTime;
    double currentStopTime;
    VehExtraInf* extraInf;
    std::int32_t reactionSteps;
    double reactionTime;
    double reactionTimeAtStop;
    double reactionTimeAtTrafficLight;
    std::int16_t laneChangeTicks;
    std::int16_t laneChangeTicksTotal;
    double laneChangeStartPos;
    veh* laneChangeShadow;
    veh* shadowOwner;
    std::uint8_t keepfastLane;
    double headwayMin;
    double sensitivityFactor;
    std::uint32_t internalInfo;
    void* conflictZone;
    void* incident;
    YXSimVehicle** simVehicles;
    int* forcedRoute;
    std::int32_t forcedRouteIndex;
    std::int32_t forcedRouteLength;
    std::int16_t signalCause;
    std::uint8_t leftTurnSignal;
    std::uint8_t rightTurnSignal;
    std::uint8_t brakeLight;
    std::uint8_t drivingBackwards;
    std::int32_t numShadowVehicles;
    veh** shadowVehicles;
    veh* shadowOf;
    std::int32_t routePosition;
    std::int32_t giveWayPointIndex;
    /// Sections passed since entry.
    std::int32_t sectionsPassed;
    /// Free-flow time of the sections passed since entry, s: the statistics' delays.
    double freeFlowTime;
};

inline bool IsRealVehicle(const veh* vehicle)
{
    return vehicle && vehicle->type > 0;
}
