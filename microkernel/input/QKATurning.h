#pragma once
// Input records of what lies between and on the sections: turnings, nodes with their lane-level
// movements and conflicts, and detectors. Lane numbers are the kernel's, counted from border A.

#include "microkernel/input/QKABase.h"

#include <QString>

#include <cstdio>
#include <utility>
#include <vector>

class GKFunctionCost;
class GKNode;
class GKTurning;
class QKASection;

class YXKERNEL_EXPORT QKATurning : public QKABase
{
public:
    QKATurning() = default;
    explicit QKATurning(GKTurning* turning)
        : objectModelTurning(turning)
    {
    }

    /// Angle, chord angle and chord length from the two parts' end and start quadrilaterals;
    /// −1 (angles and length untouched) when the lanes do not fit either part.
    int evalTurningGeometry(const QKASection& origin, const QKASection& destination);

    /// By origin lanes, then chord angle.
    bool operator<(const QKATurning& other) const;
    bool operator<=(const QKATurning& other) const { return !(other < *this); }
    bool operator>(const QKATurning& other) const { return other < *this; }
    bool operator>=(const QKATurning& other) const { return !(*this < other); }
    /// By chord angle, then origin lanes: the order the turnings callback returns.
    bool isLessThan(const QKATurning& other) const;
    /// Every field but the object-model turning.
    void copy(const QKATurning& other);
    void print(std::FILE* file) const;

    GKTurning* objectModelTurning = nullptr;
    int origin = 0;
    int destination = 0;
    int originFromLane = 0;
    int originToLane = 0;
    int destinationFromLane = 0;
    int destinationToLane = 0;
    /// Degrees.
    double angle = 0.0;
    double chordAngle = 0.0;
    double length = 0.0;
    bool automaticSpeed = false;
    /// km/h.
    double speed = 0.0;
    double yellowBoxSpeed = 0.0;
    double extraValue1 = 0.0;
    double extraValue2 = 0.0;
    GKFunctionCost* initialCostFunction = nullptr;
    GKFunctionCost* dynamicCostFunction = nullptr;
    /// (origin, destination) of the turnings this one gives way to; filled by the
    /// turning-priorities callback while the junction priorities are computed.
    std::vector<std::pair<int, int>> prioritaryTurnings;
    bool warning = false;
    /// Front and back safety margins of a pedestrian crossing the turning meets; filled by the
    /// same callback.
    double safetyMarginFront = 0.0;
    double safetyMarginBack = 0.0;
};

class YXKERNEL_EXPORT QKAStopLine
{
public:
    double position = 0.0;
    double clearance = 0.0;
    unsigned char kind = 0;
    double length = 0.0;
    bool flag = false;
};

class YXKERNEL_EXPORT QKATurningEntity : public QKABase
{
public:
    QKASection* origin = nullptr;
    QKASection* destination = nullptr;
    int originFirstLane = 0;
    int originLastLane = 0;
    int destinationFirstLane = 0;
    int destinationLastLane = 0;
    int entityOriginLane = 0;
    int entityDestinationLane = 0;
    std::vector<QKAPoint> path;
    double width = 0.0;
    /// The junction entity the build creates for this movement.
    void* kernelEntity = nullptr;
    bool externallyAdded = false;
    std::vector<QKAStopLine> stopLines;
};

class YXKERNEL_EXPORT QKANodeConflict : public QKABase
{
public:
    QKANodeConflict() = default;
    QKANodeConflict(QKATurningEntity* firstEntity, QKATurningEntity* secondEntity, double firstStart,
        double firstEnd, double secondStart, double secondEnd, double conflictAngle)
        : first(firstEntity)
        , second(secondEntity)
        , startFirst(firstStart)
        , endFirst(firstEnd)
        , startSecond(secondStart)
        , endSecond(secondEnd)
        , angle(conflictAngle)
    {
    }

    QKATurningEntity* first = nullptr;
    QKATurningEntity* second = nullptr;
    double startFirst = 0.0;
    double endFirst = 0.0;
    double startSecond = 0.0;
    double endSecond = 0.0;
    /// Radians, 0 … π.
    double angle = 0.0;
};

class YXKERNEL_EXPORT QKANode : public QKABase
{
public:
    QKANode() = default;
    explicit QKANode(GKNode* node)
        : objectModelNode(node)
    {
    }

    GKNode* objectModelNode = nullptr;
    int id = 0;
    bool yellowBox = false;
    bool fullJunction = false;
    std::vector<int> entrances;
    std::vector<int> exits;
    std::vector<QKATurningEntity*> turningEntities;
    std::vector<QKANodeConflict> conflicts;
};

class YXKERNEL_EXPORT QKADetector : public QKABase
{
public:
    enum Measure : int {
        eCount = 1,
        ePresence = 2,
        eSpeed = 4,
        eOccupancy = 8,
        eHeadway = 0x10,
        eDensity = 0x20,
        eEquipped = 0x40
    };

    QString name;
    int reserved = 0;
    int measures = 0;
    bool active = true;
    bool gatherStatistics = false;
    /// Measures per vehicle type as well.
    bool distinguishType = false;
    int toLane = 0;
    int fromLane = 0;
    double position = 0.0;
    double length = 0.0;
    int reserved2 = 0;
    int section = 0;
    int id = 0;
    QString externalId;
};
