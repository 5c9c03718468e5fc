#pragma once
// The parameter records through which the micro plug-in configures a run, passed by pointer
// after the network is built and before the run is initialised.

#include "microkernel/yxkernel_export.h"

#include <utility>
#include <vector>

struct QKIModelParameters
{
    double simulationStep = 0.0;
    double reactionTimeAtStop = 0.0;
    double reactionTimeAtTrafficLight = 0.0;
    double queueUpSpeed = 0.0;
    double queueLeavingSpeed = 0.0;
    int applyTwoLanes = 0;
    int twoLanesVehicles = 0;
    double maxDistance = 0.0;
    double maxSpeedDifference = 0.0;
    double maxSpeedDifferenceRamps = 0.0;
    int carFollowingModel = 41;
    unsigned char considerMinimumHeadway = 0;
    int updateAlgorithm = 0;
    unsigned char considerOwnStateAsRealTime = 0;
    unsigned char ignoreOverlapping = 0;
    double overtakeThreshold = 0.0;
    double recoverThreshold = 0.0;
    int onRampModel = 0;
    int lookAheadTurnings = 0;
    unsigned char laneChangingNGSIM = 0;
    double nosingMinLevel1 = 0.0;
    double nosingMinLevel2 = 0.0;
};

struct QKIRunTimeParameters
{
    char date[12] = {};
    char startTime[12] = {};
    /// Seconds of the day.
    double endTime = 0.0;
    char warmUp[16] = {};
};

struct QKIRandomParameters
{
    int seed = 0;
    int replication = 0;
};

struct QKIDetectionParameters
{
    char interval[12] = "00:00:00";
    int output = 0;
    unsigned char option = 0;
    double cycle = 0.0;
};

struct QKIReportParameters
{
    int statistics = 0;
    char interval[12] = "00:00:00";
    int noPrintOut = 0;
    int system = 0;
    int sections = 0;
    unsigned char lanes = 0;
    int turnings = 0;
    int streams = 0;
    unsigned char transyt = 0;
    unsigned char flush = 0;
    int gatherAll = 0;
    int gatherEntrances = 0;
    int gatherExits = 0;
    int selectedCount = 0;
    /// `selectedCount` ids allocated with malloc; the kernel frees them.
    int* selected = nullptr;
    unsigned char polysectionLevel = 0;
    unsigned char allVehicleTypes = 0;
    unsigned char deviations = 0;
};

struct QKIODReportParameters
{
    int statistics = 0;
    unsigned char byOrigin = 0;
    unsigned char allOrigins = 0;
    std::vector<int> origins;
    unsigned char byDestination = 0;
    unsigned char allDestinations = 0;
    std::vector<int> destinations;
    unsigned char byPair = 0;
    unsigned char allPairs = 0;
    std::vector<std::pair<int, int>> pairs;
};

extern "C" {
YXKERNEL_EXPORT void QKIParamModel(const QKIModelParameters* parameters);
YXKERNEL_EXPORT void QKIParamRunTime(const QKIRunTimeParameters* parameters);
YXKERNEL_EXPORT void QKIParamRandom(const QKIRandomParameters* parameters);
YXKERNEL_EXPORT void QKIParamDetection(const QKIDetectionParameters* parameters);
YXKERNEL_EXPORT void QKIParamReport(QKIReportParameters* parameters);
YXKERNEL_EXPORT void QKIParamODReport(const QKIODReportParameters* parameters);
YXKERNEL_EXPORT int QKIGetIdReplication();
}
