#pragma once
// Links one replication and its results: declares the result types and columns, receives the
// kernel's interval values, closes intervals and stores or restores the replication's results.

#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/statistics/GKResultColumns.h"
#include "kernel/statistics/GKSQLStatisticalCalculator.h"
#include "microkernel/resultsdb/YXDBResultAttributes.h"
#include "microkernel/yxkernel_export.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVector>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class DBExtraTables;
class GKCentroid;
class GKColumn;
class GKDataBaseInfo;
class GKNode;
class GKObject;
class GKReplication;
class GKScenario;
class GKScenarioInputData;
class GKSection;
class GKTSDescription;
class GKTurning;
class GKType;
class GKVehicle;
class YXDBStorer;
struct LXDBConnection;
struct YXDBColumnRow;

class YXKERNEL_EXPORT YXDBConnection : public QObject
{
    Q_OBJECT

public:
    /// One attribute of a results type: its columns (entry 0 all vehicles, entry k the k-th
    /// gathered vehicle type) and their time-series description.
    struct DeclaredAttribute
    {
        unsigned int id = 0;
        std::vector<GKColumn*> columns;
        GKTSDescription* description = nullptr;
    };
    /// The type id of a results type not declared: the calculator numbers its types from 0.
    static constexpr unsigned int undeclaredType = 0xFFFFFFFFu;
    /// A results type of the calculator and its attributes.
    struct TypeAttributes
    {
        unsigned int typeId = undeclaredType;
        std::vector<DeclaredAttribute> attributes;
    };
    using SectionAttributes = TypeAttributes;
    using LaneAttributes = TypeAttributes;
    using TurningAttributes = TypeAttributes;
    using NodeAttributes = TypeAttributes;
    using DetectorAttributes = TypeAttributes;
    using ReplicationAttributes = TypeAttributes;
    using ODPairAttributes = TypeAttributes;
    using CentroidAttributes = TypeAttributes;
    using PublicLineAttributes = TypeAttributes;
    using StreamAttributes = TypeAttributes;
    using PollutionAttributes = TypeAttributes;

    YXDBConnection();
    ~YXDBConnection() override;
    YXDBConnection(const YXDBConnection&) = delete;
    YXDBConnection& operator=(const YXDBConnection&) = delete;

    // Registry of the statistics-table writers.
    /// Takes the writer unless one is registered under the name; then the caller keeps it.
    void Add(const char* name, YXDBStorer* writer);
    YXDBStorer* Get(const char* name) const;

    /// The old-format database the statistics tables go to; attach it before the first storer.
    LXDBConnection* getOldFormatDatabase() const { return oldFormatDatabase; }
    void attachOldFormatDatabase(LXDBConnection* database) { oldFormatDatabase = database; }
    GKReplication* getReplication() const { return replication; }
    DBExtraTables* getExtraTables() const { return extraTables.get(); }
    GKSQLStatisticalCalculator& getCalculator() { return calculator; }
    /// The detectors' results type and its attributes: count, speed, occupancy, headway, density.
    const DetectorAttributes& getDetectorAttributes() const { return detectorAttributes; }

    // Result columns on the model's types.
    GKColumn* addColumn(GKType* type, GKReplication* replication, const QString& attributeName,
        const QString& description, const QString& vehicleKey, GKColumn::GKColumnConversion conversion,
        const QString& unit, const QString& translatedUnit);
    GKColumn* addMultiColumnFromColumn(const GKColumn* column, QVector<unsigned int> keys);
    /// The column of one pollutant derived from a pollutant amount column; null when that was not declared here.
    GKColumn* addPollutantColumnFromColumn(const GKColumn* column, const QString& pollutantName);

    /// Restores the stored results of a replication or an average into the model; false, with an
    /// error in the model's log, when the database holds none.
    bool restoreData(GKReplication* replication);

    /// The scenario a replication runs, or null.
    static GKScenario* scenarioOf(const GKReplication* replication);
    static bool considerSection(const GKScenarioInputData& data, const GKSection* section);
    static bool considerNode(const GKScenarioInputData& data, const GKNode* node);

    void setupSQLStats(GKReplication* replication, const std::vector<int>& vehicleTypeIds);
    void startGathering();

    void addIntervalValue(unsigned int type, unsigned int objectId, unsigned int attribute, double value,
        double deviation, unsigned int subObject);
    void addIntervalValueByPos(unsigned int type, unsigned int position, unsigned int attribute, double value,
        double deviation, unsigned int subObject);
    int getArrayPositionForObject(unsigned int type, unsigned int objectId) const;
    int getArrayPositionForObject(unsigned int type, const QVector<unsigned int>& objectIds) const;
    int getTurningPosition(unsigned int fromSection, unsigned int toSection) const;
    int getTurningPollPosition(unsigned int fromSection, unsigned int toSection) const;
    int getODPairPosition(unsigned int origin, unsigned int destination) const;
    unsigned int getPollutionPos(const QString& name);
    QString getPollutionByKey(unsigned int position) const;

    void finishInterval(float, bool);
    void finishIntervalDetection(float, bool);
    void finishAggregationInterval();
    void finishAggregationIntervalDetection();
    /// Ends the gathering; the run's rows are committed only with `commit` (a run that ended normally).
    void finishGathering(bool commit);
    void Close(bool markDone);

    /// Whether rows still go to the results database (a failed write turns this off for the run).
    bool isStoringStatistics() const { return storeStatistics; }
    bool isStoringDetection() const { return storeDetection; }
    bool isGatheringClosed() const { return gatheringClosed; }
    int getReplicationId() const { return replicationId; }
    const QDateTime& getStartTime() const { return startTime; }
    qint64 getRunDurationSeconds() const { return runDurationSeconds; }

    /// A set-up connection of the replication the kernel runs, with its gathering started.
    static YXDBConnection* createOutputConnection();
    static bool isOutputConnectionEnabled(const YXDBConnection* connection);
    static void closeOutputConnection(YXDBConnection* connection, int markDone);

public slots:
    void allIntervalsClosed();

private:
    friend class YXDBConnectionTestAccess;
    void sizeAttributeRecords();
    void declareColumns(GKReplication* replication, const QString& typeName, TypeAttributes& record,
        const YXDBColumnRow* rows, int rowCount, const GKTimeDuration& interval, const QString& word,
        const QString& label, bool usableInStyle);
    void createReplicationColumns(GKReplication* replication);
    void createSectionColumns(GKReplication* replication);
    void createSectionLaneColumns(GKReplication* replication);
    void createTurningColumns(GKReplication* replication);
    void createNodeColumns(GKReplication* replication);
    void createDetectorColumns(GKReplication* replication);
    void createCentroidColumns(GKReplication* replication, bool origin, CentroidAttributes& attributes);
    void createOdPairColumns(GKReplication* replication);
    void createPTColumns(GKReplication* replication);
    void createStreamColumns(GKReplication* replication);
    void createPollutantColumns(
        GKReplication* replication, const QString& typeName, int direction, PollutionAttributes& attributes);
    bool considerCentroid(const GKScenarioInputData& data, GKCentroid* centroid) const;
    void createCentroidsTable(GKReplication* replication, bool origin, CentroidAttributes& attributes);
    void configureTimeSeries(GKReplication* replication);
    void configureAttributes(GKReplication* replication);
    static constexpr unsigned int statisticsGroup = 0;
    static constexpr unsigned int detectionGroup = 1;
    /// Declares one results table with its vehicle positions; its type id.
    unsigned int declareResultsTable(GKType* type, unsigned int group, const QString& table,
        unsigned int objects, bool everyVehicleType, bool detection, unsigned int keys);
    void createPollutantTable(GKReplication* replication, const QString& typeName, int centroidDirection,
        const QString& table, PollutionAttributes& attributes);
    /// The pollutant names of the run, on the results database's open connection (in the run's transaction).
    void storePollutants(GKReplication* replication);
    void restorePollutants(GKReplication* replication, const GKDataBaseInfo& database);
    static void storeLaneValue(void* context, const QVector<GKObject*>& objects, const GKColumn* column,
        int interval, double value, double deviation, GKTSDescription* description, int length);
    static void storeODPairValue(void* context, const QVector<GKObject*>& objects, const GKColumn* column,
        int interval, double value, double deviation, GKTSDescription* description, int length);
    static void storePollutantValue(void* context, const QVector<GKObject*>& objects, const GKColumn* column,
        int interval, double value, double deviation, GKTSDescription* description, int length);
    /// After each write: a failed one drops the run's rows and turns storing off for the run.
    void checkWrites();
    void stopStoring(const QString& reason);

    std::map<std::string, std::unique_ptr<YXDBStorer>> storers;
    LXDBConnection* oldFormatDatabase = nullptr;
    int replicationId = -1;
    GKSQLStatisticalCalculator calculator;
    SectionAttributes sectionAttributes;
    LaneAttributes laneAttributes;
    TurningAttributes turningAttributes;
    NodeAttributes nodeAttributes;
    DetectorAttributes detectorAttributes;
    ReplicationAttributes replicationAttributes;
    ODPairAttributes odPairAttributes;
    CentroidAttributes originCentroidAttributes;
    CentroidAttributes destinationCentroidAttributes;
    PublicLineAttributes ptAttributes;
    StreamAttributes streamAttributes;
    /// System, sections, turnings, origin and destination centroids, O/D pairs, streams, public lines.
    PollutionAttributes pollutionAttributes[8];
    GKReplication* replication = nullptr;
    std::unique_ptr<DBExtraTables> extraTables;
    bool storeStatistics = false;
    bool storeDetection = false;
    bool gatheringClosed = true;
    bool activateStatistics = false;
    bool keepHistoryStatistics = false;
    bool keepHistoryDetection = false;
    bool activateDetection = false;
    bool odPairStatistics = false;
    bool disaggregatedAggregation = false;
    bool sectionStatistics = false;
    bool turningStatistics = false;
    bool systemStatistics = false;
    bool laneStatistics = false;
    bool detectorTables = false;
    /// Set up once: the tables are declared by the first set-up only.
    bool setUp = false;
    std::vector<GKVehicle*> vehicleTypes;
    GKTimeDuration statisticalInterval;
    GKTimeDuration detectionInterval;
    qint64 statisticalIntervalSeconds = 0;
    qint64 detectionIntervalSeconds = 0;
    GKTimeDuration runDuration;
    qint64 runDurationSeconds = 0;
    QDateTime startTime;
    std::map<std::pair<unsigned int, unsigned int>, int> turningPositions;
    std::map<std::pair<unsigned int, unsigned int>, int> turningPollutionPositions;
    std::map<std::pair<unsigned int, unsigned int>, int> odPairPositions;
    std::map<QString, unsigned int> pollutantPositions;
    std::map<unsigned int, QString> pollutantNames;
    std::vector<GKSection*> consideredSections;
    std::vector<GKTurning*> consideredTurnings;
    GKResultColumns columnDeclarations { QStringLiteral("DTA"), "QObject" };
};
