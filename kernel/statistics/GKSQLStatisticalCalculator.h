#pragma once
// Gathers a run's interval statistics into time series and statistics tables, and reads them back.

#include "kernel/core/GKColumn.h"
#include "kernel/core/GKNetworkUnits.h"
#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/storage/GKDataBaseInfo.h"
#include "kernel/vrxkernel_export.h"

#include <QDateTime>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class GKModel;
class GKObject;
class GKTSDescription;
class GKType;
class GKSQLStatisticalCalculatorValues;
class QSqlDatabase;
class QSqlError;
class QSqlQuery;

/// Declared types are tables, attributes value columns, objects rows and disaggregated objects
/// (such as vehicle types) slots; slot 0 is the total. Every row carries the data origin id.
class VRXKERNEL_EXPORT GKSQLStatisticalCalculator : public QObject
{
    Q_OBJECT
    friend class GKSQLStatisticalCalculatorValues;

public:
    /// How the gathered sum S, sum of squares Q and count N become an interval result; stored numbers.
    enum AggregationType {
        eTotalAggregation = 0, // S; no deviation
        eMeanAggregation = 1, // S / N and the sample deviation
        eGivenAggregation = 2, // value and deviation as given
        eGivenValueAggregation = 3, // value as given; no deviation
        eInverseMeanAggregation = 4 // N / S and the sample deviation
    };

    /// Receives the interval results of positions that hold several model objects.
    typedef void (*MultiKeyTSCallback)(void* data, const QVector<GKObject*>& objects, const GKColumn* column,
        int interval, double value, double deviation, GKTSDescription* description, int capacity);

    /// One value column of a type.
    class GKSQLStatisticalAttr
    {
    public:
        unsigned int index = 0;
        /// One column per slot: the column that receives that slot's results (may be null).
        QVector<GKColumn*> columns;
        GKTSDescription* description = nullptr;
        QString name;
        QVariant::Type valueType = QVariant::Double;
        AggregationType aggregationType = eTotalAggregation;
        GKColumn::GKColumnConversion conversion = GKColumn::eNoConversion;
    };

    /// One declared type: one statistics table.
    class GKSQLStatisticalType
    {
    public:
        unsigned int nextPosition = 0;
        unsigned int index = 0;
        unsigned int group = 0;
        unsigned int keyCount = 1;
        GKType* objectType = nullptr;
        QString name;
        GKTimeDuration interval;
        unsigned int seriesCapacity = 0;
        unsigned int addsPerInterval = 0;
        unsigned int addCounter = 0;
        unsigned int currentInterval = 0;
        bool setInTS = false;
        QVector<GKSQLStatisticalAttr> attributes;
        unsigned int objectCount = 0;
        QMap<unsigned int, QMap<unsigned int, unsigned int>> positionsById;
        QVector<QVector<GKObject*>> objectsByPosition;
        QVector<QVector<unsigned int>> idsByPosition;
        QVector<QVector<QString>> externalIdsByPosition;
        unsigned int slotCount = 1;
        QVector<unsigned int> subObjects;
        bool usesSubObjects = false;
        bool restored = false;
        bool usesExternalIds = false;
        MultiKeyTSCallback multiKeyCallback = nullptr;
        void* callbackData = nullptr;
        bool simpleStore = true;
    };

    /// Stands for every group wherever a group is passed.
    static constexpr unsigned int allGroups = 2048;
    /// Interval index of the whole-period (aggregated) values.
    static constexpr unsigned int aggregatedInsertStep = 16777215;

    explicit GKSQLStatisticalCalculator(QObject* parent = nullptr);
    ~GKSQLStatisticalCalculator() override;

    // ---- settings ----
    void setModel(GKModel* value) { model = value; }
    GKModel* getModel() const { return model; }
    void setDataOriginId(unsigned int value) { dataOriginId = value; }
    unsigned int getDataOriginId() const { return dataOriginId; }
    void setStartDate(const QDateTime& value) { startDate = value; }
    const QDateTime& getStartDate() const { return startDate; }
    void setDuration(const GKTimeDuration& value) { duration = value; }
    const GKTimeDuration& getDuration() const { return duration; }
    const GKTimeDuration& getInterval() const { return interval; }
    void setUseTSWhenSetData(bool value) { useTS = value; }
    void enableAggregationForDisgregatedValues(bool value) { aggregateIntoTotal = value; }
    void setCompactSingleDisgregatedValues(bool value) { compactSingleDisgregatedValues = value; }
    bool getCompactSingleDisgregatedValues() const { return compactSingleDisgregatedValues; }
    QString getLastError() const { return lastError; }
    /// Rows go through the ODBC call interface instead of QtSql (which still prepares and reads
    /// the tables); set before openDB.
    void setODBCMode(bool value) { odbcMode = value; }
    bool getODBCMode() const { return odbcMode; }
    /// Every write from openDB on (table preparation included) joins one transaction that only
    /// commitWrites makes durable, so an unfinished run never replaces earlier rows; set before openDB.
    void setSingleTransaction(bool value) { singleTransaction = value; }
    /// True once a statement of the single transaction has failed.
    bool hasFailedWrite() const { return failedWrite; }
    /// Commits the single transaction; false, and rolled back, after a failed write or commit.
    bool commitWrites();
    void rollbackWrites();

    // ---- declarations ----
    unsigned int declareType(GKType* objectType, unsigned int group, const QString& tableName,
        bool usesExternalIds, unsigned int objectCount, unsigned int disgregatedObjectCount,
        const GKTimeDuration& interval, unsigned int seriesCapacity, unsigned int addsPerInterval,
        bool setInTS, unsigned int keyCount = 1);
    unsigned int declareAttribute(unsigned int type, const QVector<GKColumn*>& columns,
        GKTSDescription* description, const QString& name, QVariant::Type valueType,
        AggregationType aggregation, GKColumn::GKColumnConversion conversion);
    unsigned int declareAttribute(unsigned int type, GKColumn* column, GKTSDescription* description,
        const QString& name, QVariant::Type valueType, AggregationType aggregation,
        GKColumn::GKColumnConversion conversion);
    void declareDisgregatedObject(unsigned int type, unsigned int slot, unsigned int subObjectId);
    unsigned int declareObject(unsigned int type, const QVector<unsigned int>& ids);
    unsigned int declareObject(unsigned int type, unsigned int id);
    void declareObjectByPos(unsigned int type, const QVector<unsigned int>& ids, unsigned int position);
    void declareObjectByPos(unsigned int type, unsigned int id, unsigned int position);
    void setMultiKeyTSCallback(unsigned int type, MultiKeyTSCallback callback, void* data);
    void setComplexStore(unsigned int type);

    // ---- gathering ----
    void addValue(unsigned int type, unsigned int objectId, unsigned int attribute, double value,
        double weight, unsigned int slot);
    void addValueByPos(unsigned int type, unsigned int position, unsigned int attribute, double value,
        double weight, unsigned int slot);
    void addIntervalValue(unsigned int type, unsigned int objectId, unsigned int attribute, double value,
        double deviation, unsigned int slot);
    void addIntervalValueByPos(unsigned int type, unsigned int position, unsigned int attribute, double value,
        double deviation, unsigned int slot);
    void initAdd(unsigned int group);
    void finishAdd(unsigned int group);
    void closeInterval(unsigned int group);
    void closeAggregatedInterval(unsigned int group);
    void closeAggregatedIntervalGreaterThan(unsigned int group);
    void deleteValues();

    // ---- queries ----
    int getArrayPositionForObject(unsigned int type, unsigned int id) const;
    int getArrayPositionForObject(unsigned int type, const QVector<unsigned int>& ids) const;
    const QVector<QVector<GKObject*>>& getObjects(unsigned int type) const;
    QVector<unsigned int> getSubObjects(const QString& tableName) const;
    /// The id of the type declared for the table, or -1.
    int findType(const QString& tableName) const;
    /// The id of the type's attribute of that name, or -1.
    int findAttribute(unsigned int type, const QString& name) const;
    void getIntervalValueByPos(unsigned int type, unsigned int position, unsigned int attribute,
        double& value, double& deviation, unsigned int slot) const;

    // ---- database ----
    void setDatabase(const GKDataBaseInfo& value);
    const GKDataBaseInfo& getDatabase() const { return database; }
    /// True when the connection (and in ODBC mode the ODBC handles) can be used.
    bool openDB();
    void closeDB();
    QSqlDatabase& getOpenDatabase();

    // ---- reading back ----
    void restoreMetaData();
    bool restoreData();
    /// Averages every declared table over the replications (id, did) into the result's did; 0 on success.
    int computeReplicationsMean(unsigned int resultId, QString resultExternalId, unsigned int resultDid,
        const QVector<QPair<unsigned int, unsigned int>>& replications);

signals:
    void allIntervalsClosed();
    void dataRestored();

protected:
    QVector<unsigned int> getObjectIdFromPos(unsigned int type, unsigned int position) const;
    QVector<QString> getObjectEIdFromPos(unsigned int type, unsigned int position) const;
    QVector<GKObject*> getObjectFromPos(unsigned int type, unsigned int position) const;

    bool allIntervalClosed();
    void markClosed(unsigned int group);
    void aggregateValues(unsigned int group);
    void setAggregateValuesInTS(unsigned int group);
    void setTSValue(const GKSQLStatisticalType& type, const QVector<GKObject*>& objects, GKColumn* column,
        GKTSDescription* description, unsigned int interval, double value, double deviation,
        unsigned int capacity);
    void createValueStores();
    /// The value store of a declared type, made on first use; null for an unknown type.
    GKSQLStatisticalCalculatorValues* valueStoreFor(unsigned int type);
    void resetIntervalValues(unsigned int group);
    static bool inGroup(const GKSQLStatisticalType& type, unsigned int group);
    static double nullValue(const GKSQLStatisticalAttr& attribute);

    bool dbUsable() const;
    bool createTables();
    void storeValues(unsigned int group);
    void storeValuesForType(
        unsigned int type, unsigned int interval, GKSQLStatisticalCalculatorValues* values);
    void storeValuesForTypeODBC(
        unsigned int type, unsigned int interval, GKSQLStatisticalCalculatorValues* values);
    void beginStoreValueForTypes();
    void endStoreValueForTypes();
    bool executeQuery(QSqlQuery& query, const QString& statement);
    /// Prepares the statement, binds the values by position and executes it.
    bool executeQuery(QSqlQuery& query, const QString& statement, const QVariantList& values);
    bool reportSQLError(const QSqlError& error, QString statement);
    QStringList getTablesNames();
    bool openODBC();
    void closeODBC();
    double getValueToGui(GKSQLStatisticalAttr& attribute, const GKNetworkUnits& units, double value);
    bool restoreTable(GKSQLStatisticalType& type);

    /// False (with an error in the log) when the type's table or attribute names are not plain identifiers.
    bool checkNames(const GKSQLStatisticalType& type);
    /// Quietly: whether every table and column name of the type is a plain identifier.
    bool namesValid(const GKSQLStatisticalType& type, QString* invalid) const;
    static bool hasDeviationColumn(AggregationType type);
    QStringList getTablesNamesODBC();
    /// The driver's quoted form of a checked table or column name.
    QString quoted(const QString& identifier) const;
    /// The statement that inserts one row of the type, with one placeholder per column.
    QString insertStatement(const GKSQLStatisticalType& type) const;
    GKNetworkUnits unitsOfPosition(const GKSQLStatisticalType& type, unsigned int position) const;
    bool hasTable(const QStringList& tables, const QString& name) const;
    void reportError(const QString& text);

    GKModel* model;
    unsigned int dataOriginId;
    bool tablesPending;
    bool aggregateIntoTotal;
    GKDataBaseInfo database;
    QSqlDatabase* connection;
    void* odbcConnection;
    void* odbcEnvironment;
    QString lastError;
    QDateTime startDate;
    GKTimeDuration duration;
    GKTimeDuration interval;
    bool useTS;
    QVector<GKSQLStatisticalType> types;
    QVector<GKSQLStatisticalCalculatorValues*> valueStores;
    bool storesPending;
    bool compactSingleDisgregatedValues;
    int intervalAgreement;
    QMap<unsigned int, bool> groupClosed;
    GKTimeDuration firstInterval;
    bool odbcMode;
    bool singleTransaction = false;
    bool transactionOpen = false;
    bool failedWrite = false;

private:
    QString connectionName;
};

/// True when an ODBC result is an error; the handle's diagnostic records go to the model's log
/// (the system's without a model). The arguments are an ODBC return code, handle type and handle.
VRXKERNEL_EXPORT bool GKSQLStatisticalCalculatorCheckErrorODBC(
    GKModel* model, short result, short handleType, void* handle, const QString& text);
