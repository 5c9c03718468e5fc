#pragma once
// The output settings of a scenario: which statistics, detector measures and past costs a run gathers,
// at which intervals, and where they are stored.

#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/storage/GKDataBaseInfo.h"
#include "kernel/vrxkernel_export.h"

#include <QSet>
#include <QVector>

class GKObject;

/// One O/D pair chosen for statistics; a null centroid stands for any centroid.
struct VRXKERNEL_EXPORT GKPairStat
{
    GKObject* origin = nullptr;
    GKObject* destination = nullptr;
};

/// Which vehicles a run follows: ids of 0 stand for any; percentage 0 to 100.
struct VRXKERNEL_EXPORT GKTrajectoryCondition
{
    unsigned int vehicleTypeId = 0;
    unsigned int originId = 0;
    unsigned int destinationId = 0;
    float percentage = 0.0f;
};

class VRXKERNEL_EXPORT GKScenarioInputData
{
public:
    /// Which O/D pairs, origins or destinations are gathered; stored numbers.
    enum ODStatType { eNone = 0, eListed = 1, eAll = 2 };

    bool getActivateStatistics() const { return activateStatistics; }
    void setActivateStatistics(bool value) { activateStatistics = value; }
    bool storeStatisticsEnabled() const { return storeStatistics; }
    void setStoreStatistics(bool value) { storeStatistics = value; }
    bool getKeepHistoryStat() const { return keepHistoryStat; }
    void setKeepHistoryStat(bool value) { keepHistoryStat = value; }
    bool getActivateDetection() const { return activateDetection; }
    void setActivateDetection(bool value) { activateDetection = value; }
    bool storeDetectionEnabled() const { return storeDetection; }
    void setStoreDetection(bool value) { storeDetection = value; }
    bool getKeepHistoryDet() const { return keepHistoryDet; }
    void setKeepHistoryDet(bool value) { keepHistoryDet = value; }

    bool getSectionsStatistics() const { return sections; }
    void setSectionsStatistics(bool value) { sections = value; }
    bool getTurnsStatistics() const { return turns; }
    void setTurnsStatistics(bool value) { turns = value; }
    bool getSystemStatistics() const { return system; }
    void setSystemStatistics(bool value) { system = value; }
    bool getMatrixStatistics() const { return matrix; }
    void setMatrixStatistics(bool value) { matrix = value; }
    bool getPTStatistics() const { return publicTransport; }
    void setPTStatistics(bool value) { publicTransport = value; }
    bool getStreamsStatistics() const { return streams; }
    void setStreamsStatistics(bool value) { streams = value; }
    bool getSectionLanesStatistics() const { return sectionLanes; }
    void setSectionLanesStatistics(bool value) { sectionLanes = value; }
    bool getVehTypeStatistics() const { return vehicleTypes; }
    void setVehTypeStatistics(bool value) { vehicleTypes = value; }
    bool getAllSectStatistics() const { return allSections; }
    void setAllSectStatistics(bool value) { allSections = value; }
    bool getEntrancesStatistics() const { return entrances; }
    void setEntrancesStatistics(bool value) { entrances = value; }
    bool getExitsStatistics() const { return exits; }
    void setExitsStatistics(bool value) { exits = value; }
    bool getActivatePastCosts() const { return pastCosts; }
    void setActivatePastCosts(bool value) { pastCosts = value; }
    bool getKeepPastCostsInMemory() const { return pastCostsInMemory; }
    void setKeepPastCostsInMemory(bool value) { pastCostsInMemory = value; }
    bool getSaveSectionCost() const { return saveSectionCost; }
    void setSaveSectionCost(bool value) { saveSectionCost = value; }
    bool getTrajectoriesStatistics() const { return trajectories; }
    void setTrajectoriesStatistics(bool value) { trajectories = value; }

    const GKTimeDuration& getStatisticalInterval() const { return statisticalInterval; }
    void setStatisticalInterval(const GKTimeDuration& value) { statisticalInterval = value; }
    const GKTimeDuration& getDetectionInterval() const { return detectionInterval; }
    void setDetectionInterval(const GKTimeDuration& value) { detectionInterval = value; }
    const GKDataBaseInfo& getDB() const { return database; }
    void setDB(const GKDataBaseInfo& value) { database = value; }

    ODStatType getPairsStatistics() const { return pairsKind; }
    void setPairsStatistics(ODStatType value) { pairsKind = value; }
    ODStatType getOriginStatistics() const { return originKind; }
    void setOriginStatistics(ODStatType value) { originKind = value; }
    ODStatType getDestinationStatistics() const { return destinationKind; }
    void setDestinationStatistics(ODStatType value) { destinationKind = value; }
    const QVector<GKPairStat>& getPairListStatistics() const { return pairList; }
    void setPairListStatistics(const QVector<GKPairStat>& value) { pairList = value; }
    const QVector<GKObject*>& getOriginList() const { return originList; }
    void setOriginList(const QVector<GKObject*>& value) { originList = value; }
    const QVector<GKObject*>& getDestinationList() const { return destinationList; }
    void setDestinationList(const QVector<GKObject*>& value) { destinationList = value; }

    bool isSectionInStatistics(const GKObject* section) const { return chosenSections.contains(section); }
    void setSectionInStatistics(const GKObject* section, bool chosen);
    bool isPTLineInStatistics(const GKObject* line) const { return chosenLines.contains(line); }
    void setPTLineInStatistics(const GKObject* line, bool chosen);
    bool usesStatStream(const GKObject* stream) const { return chosenStreams.contains(stream); }
    void setUsesStatStream(const GKObject* stream, bool chosen);

    const QVector<GKTrajectoryCondition>& getTrajectoryListStatistics() const { return trajectoryList; }
    void setTrajectoryListStatistics(const QVector<GKTrajectoryCondition>& value) { trajectoryList = value; }

private:
    bool activateStatistics = false;
    bool storeStatistics = false;
    bool keepHistoryStat = false;
    bool activateDetection = false;
    bool storeDetection = false;
    bool keepHistoryDet = false;
    bool sections = false;
    bool turns = false;
    bool system = false;
    bool matrix = false;
    bool publicTransport = false;
    bool streams = false;
    bool sectionLanes = false;
    bool vehicleTypes = false;
    bool allSections = false;
    bool entrances = false;
    bool exits = false;
    bool pastCosts = false;
    bool pastCostsInMemory = false;
    bool saveSectionCost = false;
    bool trajectories = false;
    GKTimeDuration statisticalInterval;
    GKTimeDuration detectionInterval;
    GKDataBaseInfo database;
    ODStatType pairsKind = eNone;
    ODStatType originKind = eNone;
    ODStatType destinationKind = eNone;
    QVector<GKPairStat> pairList;
    QVector<GKObject*> originList;
    QVector<GKObject*> destinationList;
    QSet<const GKObject*> chosenSections;
    QSet<const GKObject*> chosenLines;
    QSet<const GKObject*> chosenStreams;
    QVector<GKTrajectoryCondition> trajectoryList;
};
