#pragma once
// One entry of the model's vehicle-type table (indexed from 1; entry 0 is a spare that carries
// the pollutants of the first type), with the pollutant tables emissions read.

#include "microkernel/yxkernel_export.h"

#include <QString>

#include <cstdint>
#include <vector>

struct YXKDistribution
{
    double minimum = 0.0;
    double maximum = 0.0;
    double mean = 0.0;
    double deviation = 0.0;
};

struct YXKReactionTime
{
    double reactionTime = 0.0;
    double atStop = 0.0;
    double atTrafficLight = 0.0;
    double probability = 0.0;
};

struct YXKERNEL_EXPORT YXKPollutant
{
    QString name;
    double idleRate = 0.0;
    double accelerationRate = 0.0;
    double decelerationRate = 0.0;
    /// (speed, rate) pairs; at most 255.
    std::vector<std::pair<double, double>> cruiseRates;
    /// Distinct speeds and slopes, ascending, and factor[slope][speed] (0 where none was given).
    std::vector<double> slopeSpeeds;
    std::vector<double> slopes;
    std::vector<std::vector<double>> factors;
};

struct YXKERNEL_EXPORT vehmodal
{
    QString name;
    int id = 0;
    int index = 0;
    YXKDistribution maxAcceleration;
    YXKDistribution normalDeceleration;
    YXKDistribution maxDeceleration;
    YXKDistribution maxDesiredSpeed;
    YXKDistribution length;
    YXKDistribution width;
    YXKDistribution speedAcceptance;
    YXKDistribution minDistanceVeh;
    YXKDistribution minSafetyDistance;
    YXKDistribution givewayTime;
    YXKDistribution guidanceAcceptance;
    double pathAssignmentShare = 0.0;
    double odRoutesShare = 0.0;
    double equipped = 0.0;
    double cruisingTolerance = 0.0;
    std::uint8_t hasFuelModel = 0;
    double fuel[7] = { 0, 0, 0, 0, 0, 0, 0 };
    /// At most 255 pollutants and 255 extra values: their counts are bytes.
    std::vector<YXKPollutant> pollutants;
    std::vector<double> extraValues;
    std::vector<YXKReactionTime> reactionTimes;
    double reserved2 = 0.0;
    double reserved3 = 0.0;
    double aggressiveness = 0.0;
    double reserved1 = 0.0;
    YXKDistribution minHeadway;
    YXKDistribution sensitivityFactor;
    double keepFastLane = 0.0;
    double overtake = 0.0;
    double imprudentLaneChanging = 0.0;
    double sensitivityImprudentLaneChanging = 0.0;
    double maxCapacity = 0.0;
};
