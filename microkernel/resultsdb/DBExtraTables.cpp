#include "microkernel/resultsdb/DBExtraTables.h"
#include "microkernel/resultsdb/YXDBConnection.h"

#include "kernel/core/GKGuiWidget.h"
#include "kernel/core/GKKernelUtils.h"
#include "kernel/core/GKModel.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/statistics/GKStatisticsDatabaseUtils.h"
#include "kernel/storage/GKDataBaseInfo.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

const char* const connectionName = "DBExtraTables::DetEquipVeh";

} // namespace

DBExtraTables::~DBExtraTables()
{
    if (database)
        removeDatabase(false);
}

void DBExtraTables::createDatabaseAndTables(GKReplication* value, QSqlDatabase* shared)
{
    removeDatabase(false);
    replication = value;
    failed = false;
    if (shared) {
        if (!shared->isOpen())
            return;
        database = shared;
        owned = false;
    } else {
        GKScenario* scenario = YXDBConnection::scenarioOf(replication);
        if (!scenario)
            return;
        GKDataBaseInfo info = scenario->getInputData().getDB();
        GKModel* model = replication->getModel();
        // The description the statistics open: a saved project's automatic database is its SQLite file.
        QString refusal;
        if (!GKStatisticsUsableDescription(info, model, refusal)) {
            qDebug("%s", qPrintable(refusal));
            return;
        }
        database = new QSqlDatabase(GKAddDatabase(model, &info, QLatin1String(connectionName)));
        owned = true;
        if (!database->isValid())
            return;
        database->setUserName(info.getUserName());
        database->setPassword(info.getAskPassword(model ? GKGuiWidget(model->getGui()) : nullptr));
        database->setHostName(info.getHostName());
        if (info.getPort() > 0)
            database->setPort(info.getPort());
        const bool sqlite = database->driverName() == QLatin1String("QSQLITE");
        if (sqlite)
            database->setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
        if (!database->open()) {
            removeDatabase(false);
            return;
        }
        if (sqlite)
            QSqlQuery(*database).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
        // The earlier rows are replaced only when the run ends normally.
        database->transaction();
    }

    QSqlQuery query(*database);
    bool ok;
    // The name as created: PostgreSQL keeps an unquoted name in lower case.
    const QStringList tables = database->tables(QSql::Tables);
    const bool folded = database->driverName() == QLatin1String("QPSQL");
    if (tables.contains(QStringLiteral("DETEQUIPVEH"), Qt::CaseSensitive)
        || (folded && tables.contains(QStringLiteral("detequipveh"), Qt::CaseSensitive))) {
        ok = query.prepare(QStringLiteral("DELETE FROM DETEQUIPVEH where did=?"));
        query.bindValue(0, replication->getDBId());
        ok = ok && query.exec();
    } else {
        ok = query.exec(QStringLiteral("CREATE TABLE DETEQUIPVEH (did INTEGER, oid INTEGER, timedet FLOAT, "
                                       "idveh INTEGER, vehtype INTEGER,  idptline INTEGER, speed FLOAT, "
                                       "headway FLOAT )"));
    }
    if (!ok)
        qDebug() << query.lastError().text();
}

bool DBExtraTables::insertTableValues(
    int detector, double time, int vehicle, int vehicleType, int publicLine, double speed, double headway)
{
    if (!database || !database->isOpen() || !replication)
        return false;
    QSqlQuery query(*database);
    const bool ok
        = query.prepare(QStringLiteral("INSERT INTO DETEQUIPVEH(did, oid, timedet, idveh, vehtype, "
                                       "idptline, speed, headway ) values (?, ?, ?, ?, ?, ?, ?, ?)"));
    if (ok) {
        const QVariantList values { replication->getDBId(), detector, time, vehicle, vehicleType, publicLine,
            speed, headway };
        for (int i = 0; i < values.size(); i++)
            query.bindValue(i, values.at(i));
    }
    if (!ok || !query.exec()) {
        qDebug() << query.lastError().text();
        failed = true;
        return false;
    }
    return true;
}

void DBExtraTables::removeDatabase(bool commit)
{
    if (!database)
        return;
    if (owned) {
        if (database->isOpen()) {
            if (commit && !failed)
                database->commit();
            else
                database->rollback();
            database->close();
        }
        delete database;
        QSqlDatabase::removeDatabase(QLatin1String(connectionName));
    }
    database = nullptr;
    owned = false;
}
