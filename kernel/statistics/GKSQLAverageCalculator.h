#pragma once
// Averages one statistics table over several replications into the rows of an average result.

#include "kernel/storage/GKDataBaseInfo.h"
#include "kernel/vrxkernel_export.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class GKModel;
class GKTask;
class QSqlDatabase;

/// Rows of different replications with the same key columns form one group; each group gives one
/// row of the result. Everything is read before anything is written, and the old average rows are
/// replaced in one transaction, so a failed or cancelled calculation leaves them as they were.
class VRXKERNEL_EXPORT GKSQLAverageCalculator
{
public:
    /// What a column is to the average; stored numbers.
    enum GKSQLAverageCalculatorType : qint32 {
        eNotAveraged = 0, // written as NULL
        eKey = 1, // groups the rows; the group's last value is written
        eMean = 2, // mean of the values that are neither NULL nor the missing value
        eCopied = 3, // the group's last value is written
        eDeviation = 4 // sample standard deviation of the related mean field
    };

    explicit GKSQLAverageCalculator(GKModel* model);
    /// Closes the connection when it is still open.
    ~GKSQLAverageCalculator();
    GKSQLAverageCalculator(const GKSQLAverageCalculator&) = delete;
    GKSQLAverageCalculator& operator=(const GKSQLAverageCalculator&) = delete;

    void setDatabase(const GKDataBaseInfo& value) { database = value; }
    void setTableName(const QString& value) { tableName = value; }
    void setWhereField(const QString& value) { whereField = value; }
    void setResultValue(const QString& id, const QString& externalId, const QString& whereValue);
    /// Appends one replication: the identifier in its key columns and the where value of its rows.
    void addWhereValue(const QString& replicationKey, const QString& whereValue);
    /// Appends one field; fields follow the table's column order and the first is the where field.
    void addField(const QString& name, QVariant::Type type, GKSQLAverageCalculatorType kind,
        const QString& relatedField);

    bool open();
    QSqlDatabase& getOpenDatabase();
    /// The whole calculation; false, with the reason in getLastError, when no average was written.
    bool calculate(GKTask* task);
    void close();
    void clear();
    QString getLastError() const { return lastError; }

protected:
    class Field
    {
    public:
        QString name;
        QString relatedName;
        QVariant::Type type = QVariant::Invalid;
        GKSQLAverageCalculatorType kind = eNotAveraged;
    };
    class Accumulator
    {
    public:
        QVariant value;
        double sum = 0.0;
        unsigned int count = 0;
    };

    bool clearMeanTable(GKTask* task);
    bool readTables(GKTask* task);
    void calculateMean(GKTask* task);
    bool storeMean(GKTask* task);
    int getRelatedColumn(const QString& name) const;

    /// Advances the task by one step; true when it was cancelled.
    bool advance(GKTask* task);
    bool namesValid();
    QString quoted(const QString& identifier) const;

    GKModel* model;
    QSqlDatabase* connection;
    GKDataBaseInfo database;
    QString connectionName;
    QString tableName;
    QStringList replicationKeys;
    QStringList whereValues;
    QString resultId;
    QString resultExternalId;
    QString resultWhereValue;
    QString whereField;
    QVector<Field> fields;
    QMap<QString, QVector<QVector<QVariant>>> rowsByKey;
    QMap<QString, QVector<Accumulator>> sumsByKey;
    double missingValue;
    double noDataValue;

private:
    QString lastError;
    int taskSteps;
};
