#pragma once
// The statistics gatherer of one replication run: configured from the scenario's output settings, it
// declares its tables to the kernel's statistical calculator, turns the simulator's vehicle events into
// counters and samples, and closes statistics and detection intervals into result columns and the
// replication's statistics database.

#include "simlibs/simstats/network/SSNetwork.h"
#include "simlibs/simstats/simstatsdb_export.h"

#include "kernel/core/GKColumn.h"
#include "kernel/scenario/GKScenarioInputData.h"
#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/statistics/GKResultColumns.h"
#include "kernel/statistics/GKSQLStatisticalCalculator.h"
#include "kernel/storage/GKDataBaseInfo.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QVector>

class GKCentroid;
class GKModel;
class GKObject;
class GKReplication;
class GKSection;
class GKTSDescription;
class GKType;

/// Sample standard deviation of values given by their weighted sum and sum of squares, n the total
/// weight; 0 with fewer than two.
SIMSTATSDB_EXPORT double standardDeviation(double sumSquares, double sum, double n);

class SIMSTATSDB_EXPORT SSManager
{
public:
    /// One statistic of a table: its calculator attribute id, one result column per vehicle slot and
    /// the time-series description its columns share.
    struct StatisticAttribute
    {
        unsigned int id = 0;
        QVector<GKColumn*> columns;
        GKTSDescription* description = nullptr;
    };

    /// A declared table: its calculator type id and its statistics, named by their attribute names.
    struct AttributeGroup
    {
        explicit AttributeGroup(const QStringList& attributeNames);
        unsigned int typeId = 0;
        QStringList names;
        QVector<StatisticAttribute> entries;
        StatisticAttribute& operator[](int index) { return entries[index]; }
        const StatisticAttribute& operator[](int index) const { return entries[index]; }
        /// Null for a name the group does not hold.
        StatisticAttribute* find(const QString& name);
    };
    typedef AttributeGroup CentroidAttributes;

    /// Entries of the groups, in the groups' attribute order.
    enum SectionEntry {
        eSFlow,
        eSCount,
        eSDensity,
        eSSpeed,
        eSSpdh,
        eSTtime,
        eSFlowCapacity,
        eSQmean,
        eSDtime,
        eSQvmean,
        eSQvmax
    };
    enum SystemEntry {
        eYFlow,
        eYTtime,
        eYSpeed,
        eYSpdh,
        eYDensity,
        eYDtime,
        eYQmean,
        eYQvmean,
        eYQvmax,
        eYIn,
        eYOut,
        eYWait
    };
    enum DetectorEntry { eDCount, eDSpeed, eDDensity, eDFlowCapacity };
    enum TripEntry { eTNumber, eTSpeed, eTSpdh, eTTtime, eTDtime, eTTravel, eTTravelTime };
    enum StreamEntry { eRFlow, eRSpeed, eRSpdh, eRTtime, eRDtime, eRTravel, eRTravelTime };
    enum LaneEntry { eLLane, eLFlow, eLDensity, eLQmean, eLQmax };

    SSManager();
    explicit SSManager(GKReplication* replication);
    ~SSManager();
    SSManager(const SSManager&) = delete;
    SSManager& operator=(const SSManager&) = delete;

    void setReplication(GKReplication* replication);
    GKReplication* getReplication() const { return replication; }
    void initStats(QHash<unsigned int, unsigned int>& sectionPositions);
    void setSeed(int value) { seed = value; }
    void enableStore(bool value) { storeEnabled = value; }
    void setHybridEnabled(bool value) { hybridEnabled = value; }
    bool isAnyStatisticActive() const { return activatePastCosts || activateStatistics || gatherDetectors; }
    bool isGatheringSections() const { return gatherSections; }
    bool isGatheringDetectors() const { return gatherDetectors; }
    bool isGatheringStreams() const { return gatherStreams; }
    GKTimeDuration getIntervalStatistics() const { return statisticsInterval; }
    GKTimeDuration getIntervalDetection() const { return detectionInterval; }
    QDateTime getInitialDateTime() const { return initialDateTime; }
    SSNetwork& getNetwork() { return network; }
    GKSQLStatisticalCalculator& getCalculator() { return calculator; }

    void startGathering();
    void finishGathering();
    void finishIteration();
    void resetTransitory(double time);
    void finishStatisticsInterval(float time, bool last);
    void finishDetectorInterval(float time, bool last);
    void finishStatisticsDetectorInterval(float time, bool last);
    void restoreSimulationData();
    /// Past costs are read from the result columns already in the model, so there is nothing to restore.
    void restorePastCosts(unsigned int, unsigned int, bool) { }
    void calculateAverage(const QVector<QPair<unsigned int, unsigned int>>& replications);

    bool considerSection(GKSection* section, GKColumn* behaviourModelColumn) const;
    /// A listed pair (or its origin or destination with any other) that the demand has trips for.
    bool considerODPair(
        GKCentroid* origin, GKCentroid* destination, const QSet<QPair<int, int>>& pairs) const;

    // Vehicle events. Unknown ids, positions, lanes or vehicle types make an event do nothing.
    void newVehicleInSection(unsigned int sectionId, unsigned int position, signed char lane, double time,
        unsigned int vehicleType);
    void newVehicleOutSection(unsigned int sectionId, unsigned int position, unsigned char lane, double time,
        unsigned int vehicleType);
    void newVehicleInSectionQueue(unsigned int position, signed char fromLane, signed char toLane,
        double time, unsigned int vehicleType);
    void newVehicleOutQueue(unsigned int position, signed char lane, double time, unsigned int vehicleType);
    void changeVehicleLanesInSection(unsigned int position, signed char fromLane, signed char toLane,
        double time, unsigned int vehicleType);
    void newVehicleInVirtualQueue(unsigned int position, double time, unsigned int vehicleType);
    void newVehicleInVirtualQueueByIdLink(unsigned int sectionId, double time, unsigned int vehicleType);
    void newVehicleOutVirtualQueue(unsigned int position, double time, unsigned int vehicleType);
    void newVehicleOutLink(unsigned int position, unsigned int sectionId, signed char lane, double time,
        double travelTime, double speed, double delayTime, unsigned int vehicleType);
    void newVehicleThroughTurn(unsigned int turningId, unsigned int vehicleType);
    void newVehicleGenerated(unsigned int vehicleType, double time);
    void newVehicleInSystem(double time, unsigned int vehicleType);
    void newVehicleOutSystem(double travelTime, double speed, double delayTime, double time,
        unsigned int vehicleType, bool counted);
    void newVehicleODPair(unsigned int originId, unsigned int destinationId, double travelTime, double speed,
        double delayTime, double distance, unsigned int vehicleType);
    void newVehiclePTLine(unsigned int lineId, double travelTime, double speed, double delayTime,
        double distance, unsigned int vehicleType);
    void newVehicleExitStream(unsigned int streamId, unsigned int streamPosition, unsigned int vehicleType,
        double distance, double travelTime, double delayTime);
    void bindSectionPosition(unsigned int sectionId, unsigned int position);

    static void SSManagerSectionLaneCallback(void* data, const QVector<GKObject*>& objects,
        const GKColumn* column, int interval, double value, double deviation, GKTSDescription* description,
        int count);
    static void SSManagerOdPairCallback(void* data, const QVector<GKObject*>& objects, const GKColumn* column,
        int interval, double value, double deviation, GKTSDescription* description, int count);

protected:
    void configureAttributes(GKReplication* replication, QHash<unsigned int, unsigned int>& sectionPositions);

private:
    friend class SSManagerTestAccess;

    /// The lane number the section-lane callback carries from an entry's "lane" value to its other values;
    /// each gatherer keeps its own, so two gatherers closing intervals do not mix their lanes.
    int currentLaneNumber = 0;

    void initNull();
    GKScenarioInputData* inputData() const;

    // Result columns.
    GKColumn* addColumn(GKType* type, GKReplication* replication, const QString& quantityName,
        const QString& displayName, const QString& vehicleName, GKColumn::GKColumnConversion conversion,
        const QString& unitName, const QString& translatedUnitName);
    GKColumn* addMultiColumnFromColumn(const GKColumn* column, QVector<unsigned int> ids);
    void configureTimeSeries(GKReplication* replication);
    void createSectionColumns(GKReplication* replication);
    void createTurnColumns(GKReplication* replication);
    void createReplicationColumns(GKReplication* replication);
    void createOriginDestiantionColumns(GKReplication* replication);
    void createCentroidColumns(GKReplication* replication, bool origin, CentroidAttributes& group);
    void createPTColumns(GKReplication* replication);
    void createStreamColumns(GKReplication* replication);
    void createSectionLaneColumns(GKReplication* replication);
    void createDetectorColumns(GKReplication* replication);
    /// Makes the columns and descriptions of one kind from its catalogue entry.
    void createKindColumns(GKReplication* run, int kind, GKType* type, AttributeGroup& group,
        const QString& prefix, const QString& displaySuffix);

    // Tables.
    unsigned int declareTable(GKType* type, unsigned int group, const QString& name, bool externalIds,
        unsigned int objectSlots, const GKTimeDuration& interval, bool timeSeries, unsigned int keyCount,
        unsigned int vehicleSlots, bool declareVehicles);
    void declareAttributes(AttributeGroup& group, int kind);

    // Events.
    bool knownType(unsigned int vehicleType) const;
    SSLink* findLink(unsigned int sectionId, unsigned int position) const;
    unsigned int vehicleIndex(unsigned int vehicleType) const { return perVehicleType ? vehicleType + 1 : 0; }
    double flowPerVehicle() const;
    void addTrip(AttributeGroup& group, unsigned int position, const int entries[7], double travelTime,
        double speed, double delayTime, double distance, unsigned int slot);

    // Aggregation.
    void preFinishStatisticalInterval(float time);
    void calculateAggreationStatisticalInterval(bool last);
    unsigned int subObjectPosition(unsigned int slot) const;
    /// Hands an interval value to the calculator; a zero divisor hands the statistic's null value.
    void addIntervalValue(const AttributeGroup& group, int entry, bool byPosition, unsigned int object,
        double numerator, double divisor, unsigned int slot, bool truncate = false);
    /// Writes a whole-run value; a zero divisor writes the statistic's null value.
    void setAggregated(GKObject* object, const StatisticAttribute& attribute, unsigned int slot,
        double numerator, double divisor, double deviation);
    static double nullValueOf(const StatisticAttribute& attribute);
    double wholeSeconds(const GKTimeDuration& duration) const { return double(duration.toSeconds()); }

    GKModel* model;
    GKReplication* replication;
    SSNetwork network;
    GKDataBaseInfo databaseInfo;
    bool storeStatistics;
    bool activateStatistics;
    bool keepHistoryStatistics;
    bool activatePastCosts;
    bool keepPastCostsInMemory;
    bool storeDetection;
    bool keepHistoryDetection;
    bool perVehicleType;
    bool pastCostsPerVehicleType;
    QVector<GKObject*> vehicleTypes;
    GKTimeDuration statisticsInterval;
    GKTimeDuration detectionInterval;
    GKTimeDuration pastCostInterval;
    GKTimeDuration demandDuration;
    QDateTime initialDateTime;
    GKSQLStatisticalCalculator calculator;
    bool databaseClosed;
    unsigned int statisticsIntervalIndex;
    unsigned int detectionIntervalIndex;
    bool storeEnabled;

    AttributeGroup sectionAttributes;
    bool gatherSections;
    AttributeGroup turnAttributes;
    bool gatherTurns;
    unsigned int replicationId;
    AttributeGroup systemAttributes;
    bool gatherSystem;
    AttributeGroup detectorAttributes;
    bool gatherDetectors;
    CentroidAttributes originAttributes;
    bool gatherOrigins;
    CentroidAttributes destinationAttributes;
    bool gatherDestinations;
    AttributeGroup streamAttributes;
    bool gatherStreams;
    AttributeGroup laneAttributes;
    bool gatherSectionLanes;
    bool gatherTrajectories;
    AttributeGroup odPairAttributes;
    bool gatherODPairs;
    AttributeGroup ptLineAttributes;
    bool gatherPTLines;

    int systemPosition;
    QHash<QPair<unsigned int, unsigned int>, unsigned int> odPairPositions;
    QHash<unsigned int, QPair<GKObject*, unsigned int>> originPositions;
    QHash<unsigned int, QPair<GKObject*, unsigned int>> destinationPositions;
    QHash<unsigned int, unsigned int> ptLinePositions;
    QHash<unsigned int, unsigned int> streamPositions;
    bool saveSectionCost;
    bool dueMode;
    GKResultColumns resultColumns { QStringLiteral("DTA"), "SSManager" };
    QVector<GKTrajectoryCondition> trajectoryConditions;
    bool hybridEnabled;
    int seed;
};
