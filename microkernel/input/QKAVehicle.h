#pragma once
// Input record of one vehicle type with its reaction-time rows and pollutant tables. Drawn
// parameters come as mean, deviation, minimum and maximum; decelerations are negative.

#include "microkernel/input/QKABase.h"

#include <QList>
#include <QString>

#include <vector>

class QKAVehClass;

class YXKERNEL_EXPORT QKADistribution
{
public:
    double mean = 0.0;
    double deviation = 0.0;
    double minimum = 0.0;
    double maximum = 0.0;
};

class YXKERNEL_EXPORT QKAReactionTime
{
public:
    double reactionTime = 0.0;
    double atStop = 0.0;
    double atTrafficLight = 0.0;
    double probability = 0.0;
};

class YXKERNEL_EXPORT QKACruiseRate
{
public:
    double speed = 0.0;
    double rate = 0.0;
};

class YXKERNEL_EXPORT QKASlopeEffect
{
public:
    double speed = 0.0;
    double slope = 0.0;
    double factor = 0.0;
};

class YXKERNEL_EXPORT QKAPollutant
{
public:
    virtual ~QKAPollutant();

    QString name = QString(QChar(0));
    double idleRate = 0.0;
    double accelerationRate = 0.0;
    double decelerationRate = 0.0;
    QList<QKACruiseRate> cruiseRates;
    QList<QKASlopeEffect> slopeEffects;
};

class YXKERNEL_EXPORT QKAVehicle : public QKABase
{
public:
    bool operator<(const QKAVehicle& other) const { return id < other.id; }
    bool operator>(const QKAVehicle& other) const { return id > other.id; }
    bool operator<=(const QKAVehicle& other) const { return id <= other.id; }
    bool operator>=(const QKAVehicle& other) const { return id >= other.id; }

    int id = 0;
    QString name = QString(QChar(0));
    QKADistribution length;
    QKADistribution width;
    /// m/s.
    QKADistribution maxDesiredSpeed;
    QKADistribution maxAcceleration;
    QKADistribution normalDeceleration;
    QKADistribution maxDeceleration;
    QKADistribution speedAcceptance;
    QKADistribution minDistanceVeh;
    QKADistribution minSafetyDistance;
    QKADistribution givewayTime;
    QKADistribution guidanceAcceptance;
    double maxCapacity = 0.0;
    /// fi, c1, c2, f1, f2, vm, fd.
    double fuel[7] = { 0, 0, 0, 0, 0, 0, 0 };
    double equipped = 0.0;
    double pathAssignmentShare = 0.0;
    double odRoutesShare = 0.0;
    double cruisingTolerance = 0.0;
    std::vector<QKAReactionTime> reactionTimes;
    double aggressiveness = 0.0;
    double reserved[3] = { 0, 0, 0 };
    QKADistribution minHeadway;
    QKADistribution sensitivityFactor;
    double keepFastLane = 0.0;
    double overtake = 0.0;
    double imprudentLaneChanging = 0.0;
    double sensitivityImprudentLaneChanging = 0.0;
    QList<QKAPollutant*> pollutants;
    /// At most 255 values.
    std::vector<double> extraValues;
    std::vector<QKAVehClass*> vehicleClasses;
};
