#pragma once
// Input records of one section part: geometry, side lanes, lanes with their solid lines, lane
// types and vehicle classes. Border A carries lane 1; border B lies to its left.

#include "kernel/geometry/GKPoints.h"
#include "microkernel/input/QKABase.h"

#include <QMap>
#include <QString>

#include <cstdio>
#include <vector>

class GKSection;

class YXKERNEL_EXPORT QKAVehClass : public QKABase
{
public:
    QString name;
};

class YXKERNEL_EXPORT QKALaneType : public QKABase
{
public:
    /// Rule 1, 2 or 3 per class; classes with rule 0 are absent.
    QMap<QKAVehClass*, int> vehicleClasses;
    int laneTypeId = 0;
    bool considerInTwoLanesCarFollowing = false;
};

class YXKERNEL_EXPORT QKASectionGeo
{
public:
    virtual ~QKASectionGeo();

    int reserved = 0;
    GKPoints borderA;
    GKPoints borderB;
    /// The entrance line's longitudinal offset, then one per interior vertex of border A.
    std::vector<double> vertexOffsets;
    /// 1 uphill (end not lower than start), 2 downhill.
    int slopeDirection = 0;
    /// Percent, unsigned; the direction gives the sign.
    double slope = 0.0;
    double lengthA = 0.0;
    double lengthB = 0.0;
    double width = 0.0;
};

class YXKERNEL_EXPORT QKALateral
{
public:
    /// 1 right on-ramp lane, 2 left on-ramp lane (both at the start), 3 right side lane,
    /// 4 left side lane (both reaching the end); right is border A's side.
    enum Kind : int { eRightOnRamp = 1, eLeftOnRamp = 2, eRightSideLane = 3, eLeftSideLane = 4 };

    virtual ~QKALateral();

    int kind = 0;
    double width = 0.0;
    double length = 0.0;
    int wholePart = 0;
};

class YXKERNEL_EXPORT QKAContLine
{
public:
    QKAContLine() = default;
    QKAContLine(double from, double to)
        : start(from)
        , end(to)
    {
    }
    virtual ~QKAContLine();

    double start = 0.0;
    double end = 0.0;
};

class YXKERNEL_EXPORT QKALane
{
public:
    virtual ~QKALane();

    int section = 0;
    /// Full lanes 1 … n from border A; a side lane n + its kind.
    int lane = 0;
    std::vector<QKAContLine> linesTowardsNext;
    std::vector<QKAContLine> linesTowardsPrevious;
    /// km/h; 0 when none is given.
    double speed = 0.0;
    QKALaneType* laneType = nullptr;
};

class YXKERNEL_EXPORT QKASection : public QKABase
{
public:
    /// Length (mean of the two border lengths) and width; returns 0.
    int getSectionDim(double& length, double& width) const;
    bool existsLateral(int kind) const;
    /// Appends the part's first quadrilateral: A0, B0, B1, A1.
    void getExtremeInitialPoints(std::vector<QKAPoint>& points) const;
    /// Appends the part's last quadrilateral: A[n−2], B[m−2], B[m−1], A[n−1].
    void getExtremeEndPoints(std::vector<QKAPoint>& points) const;
    void print(std::FILE* file) const;

    int id = 0;
    QString name;
    int nbLanes = 0;
    QKASectionGeo geometry;
    int originNode = 0;
    int reserved = 0;
    int destinationNode = 0;
    int keepAngles = 0;
    double speed = 0.0;
    double attractiveness = 0.0;
    double distanceZone1 = 0.0;
    double distanceZone2 = 0.0;
    double distanceOnRamp = 0.0;
    int group = 0;
    int part = 0;
    double visibilityDistance = 0.0;
    double userDefinedCost = 0.0;
    double yellowBoxSpeed = 0.0;
    bool internalRoad = false;
    bool externallyAdded = false;
    std::vector<QKALateral> laterals;
    int objectModelSection = 0;
    int objectModelPart = 0;
    double givewayTimeVariation = 0.0;
    int reactionTimeVariation = 0;
    std::vector<QKALane> lanes;
    QString externalId;
    GKSection* objectModelObject = nullptr;
    char arrivalType = 0;
    double userDefinedCost2 = 0.0;
    double userDefinedCost3 = 0.0;
};
