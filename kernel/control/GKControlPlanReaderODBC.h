#pragma once
// Reads and writes the fixed junction timings of a control plan in the ODBC table "PLANESCRUCES": one row per
// green interval of one signal group of one junction.

#include "kernel/control/GKControlPlanReaderExternal.h"
#include "kernel/control/GKControlPlanSignalStartDuration.h"
#include "kernel/storage/GKDataBaseInfo.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>
#include <QList>
#include <QString>

#include <map>

class GKControlPlanSignal;
class GKNode;
class QSqlDatabase;

class VRXKERNEL_EXPORT GKControlPlanReaderODBC : public GKControlPlanReaderExternal
{
    Q_DECLARE_TR_FUNCTIONS(GKControlPlanReaderODBC)
public:
    /// What the rows of one node gave while reading.
    struct GKControlPlanReaderODBC_ControlData
    {
        int cycle = 0;
        int offset = 0;
        QList<GKControlPlanSignalStartDuration> signalTimes;
    };

    GKControlPlanReaderODBC();
    GKControlPlanReaderODBC(const GKControlPlanReaderODBC& other) = default;
    GKControlPlanReaderODBC& operator=(const GKControlPlanReaderODBC& other) = default;
    ~GKControlPlanReaderODBC() override;

    /// Sets every fixed junction whose node's signal groups all have rows of the plan; logs the outcome.
    bool read(GKControlPlan* plan) override;
    /// Replaces the plan's rows by those of its fixed junctions, in one transaction; logs a failure.
    bool write(GKControlPlan* plan) override;

    /// A key of 1 or more names the plan's rows instead of its ids.
    void setIdInDB(int value) { idInDB = value; }
    /// The connection and login; the password is only kept in memory.
    void setDbInfo(const GKDataBaseInfo& value) { dbInfo = value; }
    const GKDataBaseInfo& getDbInfo() const { return dbInfo; }
    /// How many nodes the last read found rows for.
    int getReadCount() const { return readCount; }

private:
    /// The FECHA value of the plan's rows.
    QString planKey() const;
    /// The database name as a log may show it: without a password.
    QString databaseNameForLog() const;
    void logConnectionFailure() const;
    bool connect();
    void query();
    /// Replaces the plan's rows; false at the first failed statement, whose error it gives.
    bool insert(QString& error);
    bool checkPlanForNode(const GKNode* node, const GKControlPlanReaderODBC_ControlData& data) const;
    GKControlPlanSignal* getSignalByName(const GKNode* node, const QString& name) const;
    void prepare() { }
    void end() { }

    GKDataBaseInfo dbInfo;
    GKControlPlan* plan;
    QString connectionName;
    int idInDB;
    int readCount;
};
