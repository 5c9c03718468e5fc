#pragma once
// The output settings of a dynamic scenario: which statistics, detector measures, paths, past costs,
// animation and trajectories a run gathers, at which intervals, with which extensions, and where the results
// are stored.

#include "kernel/network/GKCentroid.h"
#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/storage/GKDataBaseInfo.h"
#include "kernel/vrxkernel_export.h"

#include <QPair>
#include <QString>
#include <QVector>

class GKDataStream;
class GKObject;
class GKPolygon;
class GKScenario;
class GKSection;
class GKStatStream;

/// One O/D pair chosen for statistics; a null centroid stands for any centroid.
struct VRXKERNEL_EXPORT GKPairStat
{
    GKCentroid* origin = nullptr;
    GKCentroid* destination = nullptr;
    bool operator==(const GKPairStat& other) const
    {
        return origin == other.origin && destination == other.destination;
    }
};

/// Which vehicles a run follows: ids of 0 stand for any; percentage 0 to 100.
struct VRXKERNEL_EXPORT GKTrajectoryCondition
{
    int vehicleTypeId = 0;
    int originId = 0;
    int destinationId = 0;
    float percentage = 0.0f;
    bool operator==(const GKTrajectoryCondition& other) const
    {
        return vehicleTypeId == other.vehicleTypeId && originId == other.originId
            && destinationId == other.destinationId && percentage == other.percentage;
    }
};

class VRXKERNEL_EXPORT GKScenarioInputData
{
public:
    /// Which O/D pairs, origins or destinations are gathered; stored numbers.
    enum ODStatType { eNone = 0, eListed = 1, eAll = 2 };
    typedef QPair<QString, QString> Entry;
    typedef QPair<unsigned int, unsigned int> PathPair;

    GKScenarioInputData();

    /// Set by the owning scenario; the interval counts read its demand.
    void setOwner(GKScenario* value) { owner = value; }
    GKScenario* getOwner() const { return owner; }

    void store(GKDataStream& stream) const;
    void restore(GKDataStream& stream);
    bool storeEnabled() const { return false; }
    bool checkForValidity(GKDataStream&) const { return true; }

    float getCycleDetection() const { return cycleDetection; }
    void setCycleDetection(float value) { cycleDetection = value; }
    bool isCycleDetectionAsSimulationStep() const { return cycleAsStep; }
    void setCycleDetectionAsSimulationStep(bool value) { cycleAsStep = value; }
    QString getPathAssignmentResultsFileName() const { return pathAssignmentFile; }
    void setPathAssignmentResultsFileName(const QString& value) { pathAssignmentFile = value; }

    // API extensions: (file path, "1" or "0").
    const QVector<Entry>& getExtensions() const { return extensions; }
    void addExtension(const QString& path, bool enabled);
    void enableExtension(const QString& path, bool enabled);
    void removeExtension(const QString& path);
    void removeExtensions() { extensions.clear(); }

    // Simulator extensions: (internal name, parameters).
    const QVector<Entry>& getVemoraExtensions() const { return vemoraExtensions; }
    void addVemoraExtension(const QString& name, const QString& parameters);
    void setVemoraExtensionParameters(const QString& name, const QString& parameters);
    void removeVemoraExtension(const QString& name);
    void removeVemoraExtensions() { vemoraExtensions.clear(); }
    bool useVemoraExtension(const QString& name) const;
    /// The parameters of the last entry with that name, or empty.
    QString getVemoraExtensionParameters(const QString& name) const;

    const GKDataBaseInfo& getDB() const { return database; }
    void setDB(const GKDataBaseInfo& value) { database = value; }

    bool getActivateStatistics() const { return activateStatistics; }
    void setActivateStatistics(bool value) { activateStatistics = value; }
    bool getActivateDetection() const { return activateDetection; }
    void setActivateDetection(bool value) { activateDetection = value; }
    const GKTimeDuration& getStatisticalInterval() const { return statisticalInterval; }
    void setStatisticalInterval(const GKTimeDuration& value) { statisticalInterval = value; }
    const GKTimeDuration& getDetectionInterval() const { return detectionInterval; }
    void setDetectionInterval(const GKTimeDuration& value) { detectionInterval = value; }
    bool storeStatisticsEnabled() const { return storeStatistics; }
    void enableStoreStatistics(bool value) { storeStatistics = value; }
    void setStoreStatistics(bool value) { storeStatistics = value; }
    bool storeDetectionEnabled() const { return storeDetection; }
    void enableStoreDetection(bool value) { storeDetection = value; }
    void setStoreDetection(bool value) { storeDetection = value; }
    bool getKeepHistoryStat() const { return keepHistoryStat; }
    void setKeepHistoryStat(bool value) { keepHistoryStat = value; }
    bool getKeepHistoryDet() const { return keepHistoryDet; }
    void setKeepHistoryDet(bool value) { keepHistoryDet = value; }

    bool getSystemStatistics() const { return system; }
    void setSystemStatistics(bool value) { system = value; }
    bool getSectionsStatistics() const { return sections; }
    void setSectionsStatistics(bool value) { sections = value; }
    bool getMatrixStatistics() const { return matrix; }
    void setMatrixStatistics(bool value) { matrix = value; }
    bool getPTStatistics() const { return publicTransport; }
    void setPTStatistics(bool value) { publicTransport = value; }
    bool getTransytStatistics() const { return transyt; }
    void setTransytStatistics(bool value) { transyt = value; }
    bool getStreamsStatistics() const { return streams; }
    void setStreamsStatistics(bool value) { streams = value; }
    /// The statistics library chooses its per-type slots from this flag.
    bool getVehTypeStatistics() const { return vehicleTypes; }
    void setVehTypeStatistics(bool value) { vehicleTypes = value; }
    bool getDeviationStatistics() const { return true; }
    void setDeviationStatistics(bool value) { deviations = value; }
    bool getTurnsStatistics() const { return turns; }
    void setTurnsStatistics(bool value) { turns = value; }
    bool getAllSectStatistics() const { return allSections; }
    void setAllSectStatistics(bool value) { allSections = value; }
    bool getEntrancesStatistics() const { return entrances; }
    void setEntrancesStatistics(bool value) { entrances = value; }
    bool getExitsStatistics() const { return exits; }
    void setExitsStatistics(bool value) { exits = value; }
    bool getSectionLanesStatistics() const { return sectionLanes; }
    void setSectionLanesStatistics(bool value) { sectionLanes = value; }
    bool getFuelConsumption() const { return fuel; }
    void setFuelConsumption(bool value) { fuel = value; }
    bool getPollutionEmission() const { return pollution; }
    void setPollutionEmission(bool value) { pollution = value; }
    bool getInstantEmission() const { return instantEmission; }
    void setInstantEmission(bool value) { instantEmission = value; }

    bool getActivatePathStat() const { return pathStatistics; }
    void setActivatePathStat(bool value) { pathStatistics = value; }
    bool getKeepHistoryPathStat() const { return keepHistoryPath; }
    void setKeepHistoryPathStat(bool value) { keepHistoryPath = value; }
    bool getStoreAllPairsPathStat() const { return allPairsPath; }
    void setStoreAllPairsPathStat(bool value) { allPairsPath = value; }
    const QVector<PathPair>& getPairsForPathStat() const { return pathPairs; }
    void addPairForPathStat(unsigned int originId, unsigned int destinationId);
    void removePairForPathStat(unsigned int originId, unsigned int destinationId);
    void clearPairsForPathStat() { pathPairs.clear(); }
    bool getUseStatisticalIntervalForPath() const { return pathAtStatisticalInterval; }
    void setUseStatisticalIntervalForPath(bool value) { pathAtStatisticalInterval = value; }
    bool getSaveSectionCost() const { return saveSectionCost; }
    void setSaveSectionCost(bool value) { saveSectionCost = value; }
    bool getActivatePastCosts() const { return pastCosts; }
    void setActivatePastCosts(bool value) { pastCosts = value; }
    bool getKeepPastCostsInMemory() const { return pastCostsInMemory; }
    void setKeepPastCostsInMemory(bool value) { pastCostsInMemory = value; }
    bool getSavePathStatistics() const { return savePathStatistics; }
    void setSavePathStatistics(bool value) { savePathStatistics = value; }

    const QVector<GKSection*>& getSectListStatistics() const { return sectionList; }
    void addSectListStatistics(GKSection* section);
    void removeSectListStatistics(GKSection* section);
    void clearSectListStatistics() { sectionList.clear(); }
    bool isSectionInStatistics(const GKObject* section) const;

    /// Public lines ("GKPublicLine" objects).
    const QVector<GKObject*>& getPTLinesStatistics() const { return lineList; }
    void addPTLineStatistics(GKObject* line);
    void removePTLineStatistics(GKObject* line);
    void clearPTLinesStatistics() { lineList.clear(); }
    bool isPTLineInStatistics(const GKObject* line) const;

    const QVector<GKStatStream*>& getStatStreams() const { return streamList; }
    void addStatStream(GKStatStream* stream);
    void removeStatStream(GKStatStream* stream);
    void clearStatStreams() { streamList.clear(); }
    bool usesStatStream(const GKObject* stream) const;

    ODStatType getPairsStatistics() const { return pairsKind; }
    void setPairsStatistics(ODStatType value) { pairsKind = value; }
    ODStatType getOriginStatistics() const { return originKind; }
    void setOriginStatistics(ODStatType value) { originKind = value; }
    ODStatType getDestinationStatistics() const { return destinationKind; }
    void setDestinationStatistics(ODStatType value) { destinationKind = value; }

    const QVector<GKPairStat>& getPairListStatistics() const { return pairList; }
    void addPairListStatistics(const GKPairStat& pair);
    void removePairListStatistics(const GKPairStat& pair);
    void clearPairListStatistics() { pairList.clear(); }
    bool isPairInStatistics(const GKPairStat& pair) const { return pairList.contains(pair); }

    QVector<GKCentroid*> getOriginList() const { return originList; }
    void addOriginToList(GKCentroid* centroid);
    void removeOriginFromList(GKCentroid* centroid);
    void clearOriginList() { originList.clear(); }
    bool isCentroidInOriginStatistics(const GKCentroid* centroid) const;
    QVector<GKCentroid*> getDestinationList() const { return destinationList; }
    void addDestinationToList(GKCentroid* centroid);
    void removeDestinationFromList(GKCentroid* centroid);
    void clearDestinationList() { destinationList.clear(); }
    bool isCentroidInDestinationStatistics(const GKCentroid* centroid) const;

    bool getSavePaths() const { return savePaths; }
    void setSavePaths(bool value) { savePaths = value; }
    bool getKeepPathsInMemory() const { return keepPathsInMemory; }
    void setKeepPathsInMemory(bool value) { keepPathsInMemory = value; }
    QString getSavePathsFilePath() const { return pathsFile; }
    void setSavePathsFilePath(const QString& value) { pathsFile = value; }

    bool getSaveAnimation() const { return saveAnimation; }
    void setSaveAnimation(bool value) { saveAnimation = value; }
    const QString& getAnimationFile() const { return animationFile; }
    void setAnimationFile(const QString& value) { animationFile = value; }
    double getAnimationRotation() const { return rotation; }
    void setAnimationRotation(double value) { rotation = value; }
    double getAnimationXRotationCenter() const { return rotationX; }
    void setAnimationXRotationCenter(double value) { rotationX = value; }
    double getAnimationYRotationCenter() const { return rotationY; }
    void setAnimationYRotationCenter(double value) { rotationY = value; }
    double getAnimationXTranslation() const { return translationX; }
    void setAnimationXTranslation(double value) { translationX = value; }
    double getAnimationYTranslation() const { return translationY; }
    void setAnimationYTranslation(double value) { translationY = value; }
    GKPolygon* getAnimationPolygon() const { return animationPolygon; }
    void setAnimationPolygon(GKPolygon* value) { animationPolygon = value; }

    bool getTrajectoriesStatistics() const { return trajectories; }
    void setTrajectoriesStatistics(bool value) { trajectories = value; }
    const QVector<GKTrajectoryCondition>& getTrajectoryListStatistics() const { return trajectoryList; }
    void setTrajectoryListStatistics(const QVector<GKTrajectoryCondition>& value) { trajectoryList = value; }
    void addTrajectoryListStatistics(const GKTrajectoryCondition& condition)
    {
        trajectoryList.append(condition);
    }
    void removeTrajectoryListStatistics(const GKTrajectoryCondition& condition)
    {
        trajectoryList.removeAll(condition);
    }
    void clearTrajectoryListStatistics() { trajectoryList.clear(); }

    /// The owner's demand duration divided by the interval, in whole seconds; 0 without demand or interval.
    int getNbStatisticsIntervals() const;
    int getNbDetectionIntervals() const;

private:
    int intervals(const GKTimeDuration& interval) const;
    void restorePathPairs(GKDataStream& stream);

    GKScenario* owner;
    float cycleDetection;
    bool cycleAsStep;
    QString pathAssignmentFile;
    QVector<Entry> vemoraExtensions;
    QVector<Entry> extensions;
    GKDataBaseInfo database;
    bool activateStatistics;
    bool activateDetection;
    GKTimeDuration detectionInterval;
    GKTimeDuration statisticalInterval;
    bool storeStatistics;
    bool storeDetection;
    bool keepHistoryStat;
    bool keepHistoryDet;
    bool system;
    bool sections;
    bool matrix;
    bool publicTransport;
    bool transyt;
    bool streams;
    bool vehicleTypes;
    bool deviations;
    bool turns;
    bool allSections;
    bool entrances;
    bool exits;
    bool sectionLanes;
    bool reserved;
    bool fuel;
    bool pollution;
    bool instantEmission;
    bool pathStatistics;
    bool keepHistoryPath;
    bool allPairsPath;
    QVector<PathPair> pathPairs;
    bool pathAtStatisticalInterval;
    bool saveSectionCost;
    bool pastCosts;
    bool pastCostsInMemory;
    bool savePathStatistics;
    QVector<GKSection*> sectionList;
    QVector<GKObject*> lineList;
    QVector<GKStatStream*> streamList;
    ODStatType pairsKind;
    ODStatType originKind;
    ODStatType destinationKind;
    QVector<GKPairStat> pairList;
    QVector<GKCentroid*> originList;
    QVector<GKCentroid*> destinationList;
    bool savePaths;
    bool keepPathsInMemory;
    QString pathsFile;
    bool saveAnimation;
    QString animationFile;
    double rotation;
    double rotationX;
    double rotationY;
    double translationX;
    double translationY;
    GKPolygon* animationPolygon;
    bool trajectories;
    QVector<GKTrajectoryCondition> trajectoryList;
};
