#pragma once
// One entity: a lane of a section or a lane-to-lane movement of a junction. Entities are items of
// the model's entity pool (zeroed on take) and are linked into their section's list through
// `left` and `right`; everything they point to is released by `ReleaseEntityList`.

#include "microkernel/network/KernelList.h"
#include "microkernel/yxkernel_export.h"

#include <cstdint>
#include <map>
#include <vector>

class YXKCnxa;
struct enti;

/// A successor of an entity, reached through a connection; a kernel-list element.
struct EntiSuccessorLink
{
    EntiSuccessorLink* next;
    EntiSuccessorLink* previous;
    enti* successor;
    YXKCnxa* connection;
};

/// The successor links of a lane that belong to each turning's connection.
typedef std::map<YXKCnxa*, std::vector<EntiSuccessorLink*>> EntiConnectionConditions;

struct EntiSolidLine
{
    double from;
    double to;
};

struct EntiLeaderRecord
{
    double position;
    double* positionHistory;
    double speed;
    double* speedHistory;
};

struct YXKERNEL_EXPORT enti
{
    enum Kind : std::uint8_t { eJunction = 0, eLane = 1, eOnRamp = 2, eSideLane = 3 };

    enti* left;
    enti* right;
    /// x, y, z of each point.
    double* points;
    std::int32_t numSegments;
    double startPos;
    double endPos;
    double lengthToGroupEnd;
    double* cumDistances;
    double width;
    std::uint8_t numPredecessors;
    enti** predecessors;
    std::uint8_t kind;
    /// The owning section, or the junction record of a junction entity.
    void* section;
    std::int16_t lane;
    std::uint8_t twoLaneCF;
    std::uint8_t numSuccessors;
    KernelList successors;
    EntiConnectionConditions* connectionConditions;
    KernelList vehicles;
    double updateTime;
    EntiLeaderRecord entryLeader;
    double entryLeaderLength;
    double entryLeaderDeceleration;
    double entryLeaderFreeFlowSpeed;
    double entryLeaderTime;
    std::int16_t numConflictZones;
    KernelList conflictZones;
    std::uint8_t numSolidLinesLeft;
    EntiSolidLine* solidLinesLeft;
    std::uint8_t numSolidLinesRight;
    EntiSolidLine* solidLinesRight;
    std::uint8_t hasActiveIncident;
    std::uint8_t closureState;
    std::uint16_t numVehicles;
    std::uint16_t numStopped;
    void* shadowEntities;
    std::uint8_t updateType;
};

/// Gives the entity its polyline (n points of x, y, z) and cumulative distances from 0 at its
/// first point plus `offset`; false when the points cannot be allocated.
YXKERNEL_EXPORT bool SetEntityPolyline(enti* entity, const double* xyz, int n, double offset = 0.0);
/// Fixes a common entrance line for the entities (see the section build) and sets each one's
/// `startPos` and `endPos`, so that equal positions on different lanes are one cross-section.
YXKERNEL_EXPORT void SetEntityExtents(const std::vector<enti*>& entities);
/// Adds a successor link {successor, connection} (at the tail, or at the head) and enters it in
/// the connection conditions; false when the link cannot be allocated or the 8-bit count would
/// wrap.
YXKERNEL_EXPORT bool AddEntitySuccessor(
    enti* entity, enti* successor, YXKCnxa* connection, bool atHead = false);
/// Appends a predecessor; false when it cannot be allocated or the 8-bit count would wrap.
YXKERNEL_EXPORT bool AddEntityPredecessor(enti* entity, enti* predecessor);
/// Takes the entities off the list from its tail and frees what each owns; the records stay
/// with the entity pool.
YXKERNEL_EXPORT void ReleaseEntityList(KernelList* list);
