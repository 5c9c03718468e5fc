// The statistics calculator's connection and tables: opening, preparing the tables of a run and writing rows.
#include "kernel/core/GKGuiWidget.h"
#include "kernel/statistics/GKSQLStatisticalCalculator.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKKernelUtils.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/statistics/GKSQLStatisticalCalculatorValues.h"
#include "kernel/statistics/GKStatisticsDatabaseUtils.h"

#include <QAtomicInt>
#include <QDebug>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

#include <cmath>

namespace {
QVariant nullDouble()
{
    return QVariant(QVariant::Double);
}

QAtomicInt connectionCounter;
} // namespace

bool GKSQLStatisticalCalculator::hasDeviationColumn(AggregationType type)
{
    return type == eMeanAggregation || type == eGivenAggregation || type == eInverseMeanAggregation;
}

// ---------------------------------------------------------------------------
// Connection

void GKSQLStatisticalCalculator::setDatabase(const GKDataBaseInfo& value)
{
    database = value;
}

bool GKSQLStatisticalCalculator::openDB()
{
    closeDB();
    QString refusal;
    if (!GKStatisticsUsableDescription(database, model, refusal)) {
        reportError(refusal);
        return false;
    }

    connectionName
        = QStringLiteral("GKSQLStatisticalCalculator_%1").arg(connectionCounter.fetchAndAddOrdered(1));
    connection = new QSqlDatabase(GKAddDatabase(model, &database, connectionName));
    if (!connection->isValid()) {
        reportError(
            tr("The statistics database %1 cannot be opened with the driver %2.")
                .arg(GKStatisticsHidePassword(database.getDatabaseName(model), database.getPassword()),
                    database.getDriverName()));
        return false;
    }
    connection->setUserName(database.getUserName());
    connection->setHostName(database.getHostName());
    if (database.getPort() > 0)
        connection->setPort(database.getPort());
    QWidget* gui = model ? GKGuiWidget(model->getGui()) : nullptr;
    connection->setPassword(model ? database.getAskPassword(gui) : database.getPassword());
    const bool sqlite = connection->driverName() == QLatin1String("QSQLITE");
    // Readers of other replications wait for a writer's lock instead of failing at once.
    if (sqlite)
        connection->setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    if (!connection->open()) {
        reportSQLError(connection->lastError(), QString());
        return false;
    }
    // With a write-ahead log a long run's transaction never blocks readers.
    if (sqlite)
        QSqlQuery(*connection).exec(QStringLiteral("PRAGMA journal_mode=WAL"));
    failedWrite = false;
    if (singleTransaction && !odbcMode) {
        transactionOpen = connection->transaction();
        if (!transactionOpen) {
            reportSQLError(connection->lastError(), QString());
            return false;
        }
    }
    // ODBC mode writes its rows through its own handles; the tables are still prepared and read here.
    if (odbcMode && !openODBC())
        return false;
    return dbUsable();
}

bool GKSQLStatisticalCalculator::commitWrites()
{
    if (!transactionOpen || !connection)
        return !failedWrite;
    transactionOpen = false;
    if (failedWrite) {
        connection->rollback();
        return false;
    }
    if (!connection->commit()) {
        reportSQLError(connection->lastError(), QString());
        failedWrite = true;
        connection->rollback();
        return false;
    }
    return true;
}

void GKSQLStatisticalCalculator::rollbackWrites()
{
    if (transactionOpen && connection)
        connection->rollback();
    transactionOpen = false;
}

void GKSQLStatisticalCalculator::closeDB()
{
    if (odbcConnection || odbcEnvironment)
        closeODBC();
    if (!connection)
        return;
    // Writes never committed are dropped, not left to the driver's close.
    rollbackWrites();
    connection->close();
    delete connection;
    connection = nullptr;
    QSqlDatabase::removeDatabase(connectionName);
}

QSqlDatabase& GKSQLStatisticalCalculator::getOpenDatabase()
{
    static QSqlDatabase none;
    return connection ? *connection : none;
}

bool GKSQLStatisticalCalculator::dbUsable() const
{
    if (!connection || !connection->isValid() || !connection->isOpen())
        return false;
    return !odbcMode || (odbcConnection && odbcEnvironment);
}

// ---------------------------------------------------------------------------
// Statements and errors

void GKSQLStatisticalCalculator::reportError(const QString& text)
{
    GKLog& log = model ? model->getLog() : GKSystem::getSystem().getLog();
    log.addError(text);
    lastError = text;
    qDebug("%s", text.toLocal8Bit().constData());
}

bool GKSQLStatisticalCalculator::reportSQLError(const QSqlError& error, QString statement)
{
    if (error.type() == QSqlError::NoError)
        return true;
    if (transactionOpen)
        failedWrite = true;
    QString message
        = tr("Database error: %1").arg(GKStatisticsHidePassword(error.text(), database.getPassword()));
    if (!statement.isEmpty())
        message += QStringLiteral(" (%1)").arg(statement);
    reportError(message);
    return false;
}

bool GKSQLStatisticalCalculator::executeQuery(QSqlQuery& query, const QString& statement)
{
    const bool executed = query.exec(statement);
    if (!executed)
        reportSQLError(query.lastError(), statement);
    return executed;
}

bool GKSQLStatisticalCalculator::executeQuery(
    QSqlQuery& query, const QString& statement, const QVariantList& values)
{
    if (!query.prepare(statement)) {
        reportSQLError(query.lastError(), statement);
        return false;
    }
    for (int i = 0; i < values.size(); i++)
        query.bindValue(i, values.at(i));
    const bool executed = query.exec();
    if (!executed)
        reportSQLError(query.lastError(), statement);
    return executed;
}

bool GKSQLStatisticalCalculator::namesValid(const GKSQLStatisticalType& type, QString* invalid) const
{
    QStringList names { type.name };
    for (const GKSQLStatisticalAttr& attribute : type.attributes) {
        names.append(attribute.name);
        if (hasDeviationColumn(attribute.aggregationType))
            names.append(attribute.name + QLatin1String("_D"));
    }
    for (const QString& name : names) {
        if (!GKStatisticsIsIdentifier(name)) {
            if (invalid)
                *invalid = name;
            return false;
        }
    }
    return true;
}

bool GKSQLStatisticalCalculator::checkNames(const GKSQLStatisticalType& type)
{
    QString invalid;
    if (namesValid(type, &invalid))
        return true;
    reportError(
        tr("The statistics table %1 is not written or read: \"%2\" is not a valid table or column name.")
            .arg(type.name.left(128), invalid.left(128)));
    return false;
}

QString GKSQLStatisticalCalculator::quoted(const QString& identifier) const
{
    if (connection && connection->driver())
        return connection->driver()->escapeIdentifier(identifier, QSqlDriver::TableName);
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

bool GKSQLStatisticalCalculator::hasTable(const QStringList& tables, const QString& name) const
{
    // The statistics databases compare table names without case.
    return tables.contains(name, Qt::CaseInsensitive);
}

QStringList GKSQLStatisticalCalculator::getTablesNames()
{
    if (odbcConnection && odbcEnvironment)
        return getTablesNamesODBC();
    if (!connection)
        return {};
    return connection->tables(QSql::Tables);
}

// ---------------------------------------------------------------------------
// Tables of a run

bool GKSQLStatisticalCalculator::createTables()
{
    if (!connection)
        return false;
    const QString deleteFrom = GKDBGetDeleteFrom(model);
    const QString insertInto = GKDBGetInsertInto(model);
    QStringList tables = getTablesNames();
    QSqlQuery query(*connection);
    bool created = false;

    auto createOrEmpty = [&](const QString& table, const QString& creation) {
        if (!hasTable(tables, table)) {
            if (executeQuery(query, creation)) {
                tables.append(table);
                created = true;
            }
        } else {
            executeQuery(
                query, deleteFrom + QStringLiteral(" %1 WHERE did = ?").arg(table), { dataOriginId });
        }
    };

    createOrEmpty(QStringLiteral("SIM_INFO"),
        QStringLiteral("CREATE TABLE SIM_INFO ( did INTEGER, twhen VARCHAR(10), from_time INTEGER, "
                       "duration INTEGER )"));
    // A run without a valid start starts at 0: an invalid time has no seconds of the day.
    const QTime startTime = startDate.time();
    executeQuery(query,
        insertInto + QStringLiteral(" SIM_INFO (did, twhen, from_time, duration) values (?, ?, ?, ?)"),
        { dataOriginId, startDate.date().toString(Qt::ISODate),
            startTime.isValid() ? GKTimeToSeconds(startTime) : 0u, GKTimeToSeconds(duration) });
    createOrEmpty(QStringLiteral("META_INFO"),
        QStringLiteral("CREATE TABLE META_INFO ( did INTEGER, tname VARCHAR(128), tyname VARCHAR(128), "
                       "nbo INTEGER, souse INTEGER, sob INTEGER, eiduse INTEGER, sinterval INTEGER, "
                       "nbkeys INTEGER )"));
    createOrEmpty(QStringLiteral("META_SUB_INFO"),
        QStringLiteral("CREATE TABLE META_SUB_INFO ( did INTEGER, tname VARCHAR(128), pos INTEGER, "
                       "oid INTEGER, oname VARCHAR(128) )"));
    createOrEmpty(QStringLiteral("META_COLS"),
        QStringLiteral("CREATE TABLE META_COLS ( did INTEGER, tname VARCHAR(128), colname VARCHAR(128), "
                       "coltype INTEGER, aggtype INTEGER )"));

    for (const GKSQLStatisticalType& type : types) {
        if (!checkNames(type))
            continue;
        for (const char* meta : { "META_INFO", "META_SUB_INFO", "META_COLS" })
            executeQuery(query,
                deleteFrom + QStringLiteral(" %1 WHERE tname = ? AND did = ?").arg(QLatin1String(meta)),
                { type.name, dataOriginId });

        if (hasTable(tables, type.name)) {
            executeQuery(query, deleteFrom + QStringLiteral(" %1 WHERE did = ?").arg(quoted(type.name)),
                { dataOriginId });
        } else {
            QString creation
                = QStringLiteral("CREATE TABLE %1 ( did INTEGER, oid INTEGER").arg(quoted(type.name));
            for (unsigned int key = 2; key <= type.keyCount; key++)
                creation += QStringLiteral(", oid_%1 INTEGER").arg(key);
            creation += QLatin1String(", eid VARCHAR(128)");
            for (unsigned int key = 2; key <= type.keyCount; key++)
                creation += QStringLiteral(", eid_%1 VARCHAR(128)").arg(key);
            creation += QLatin1String(", sid INTEGER, ent INTEGER");
            for (const GKSQLStatisticalAttr& attribute : type.attributes) {
                creation += QStringLiteral(", %1 FLOAT").arg(quoted(attribute.name));
                if (hasDeviationColumn(attribute.aggregationType))
                    creation
                        += QStringLiteral(", %1 FLOAT").arg(quoted(attribute.name + QLatin1String("_D")));
            }
            creation += QLatin1String(" )");
            if (executeQuery(query, creation)) {
                tables.append(type.name);
                created = true;
            }
        }

        executeQuery(query,
            insertInto
                + QStringLiteral(" META_INFO ( did, tname, tyname, nbo, souse, sob, eiduse, sinterval, "
                                 "nbkeys ) values ( ?, ?, ?, ?, ?, ?, ?, ?, ? )"),
            { dataOriginId, type.name, type.objectType ? type.objectType->getName() : QString(),
                type.objectCount, type.usesSubObjects ? 1 : 0, type.slotCount, type.usesExternalIds ? 1 : 0,
                type.interval.toMilliseconds(), type.keyCount });
        for (int slot = 0; slot < type.subObjects.size(); slot++) {
            const unsigned int id = type.subObjects.at(slot);
            GKObject* object = model ? model->getCatalog().find(id) : nullptr;
            executeQuery(query,
                insertInto
                    + QStringLiteral(" META_SUB_INFO ( did, tname, pos, oid, oname ) values "
                                     "( ?, ?, ?, ?, ? )"),
                { dataOriginId, type.name, slot, id,
                    object ? object->getName() : QString(QLatin1String("")) });
        }
        for (const GKSQLStatisticalAttr& attribute : type.attributes)
            executeQuery(query,
                insertInto
                    + QStringLiteral(" META_COLS ( did, tname, colname, coltype, aggtype ) values "
                                     "( ?, ?, ?, ?, ? )"),
                { dataOriginId, type.name, attribute.name, int(attribute.valueType),
                    int(attribute.aggregationType) });
    }
    return created;
}

QString GKSQLStatisticalCalculator::insertStatement(const GKSQLStatisticalType& type) const
{
    QString columns = QStringLiteral(" %1 ( did, oid").arg(quoted(type.name));
    int placeholders = 2;
    for (unsigned int key = 2; key <= type.keyCount; key++, placeholders++)
        columns += QStringLiteral(", oid_%1").arg(key);
    columns += QLatin1String(", eid");
    placeholders++;
    for (unsigned int key = 2; key <= type.keyCount; key++, placeholders++)
        columns += QStringLiteral(", eid_%1").arg(key);
    columns += QLatin1String(", sid, ent");
    placeholders += 2;
    for (const GKSQLStatisticalAttr& attribute : type.attributes) {
        columns += QStringLiteral(", %1").arg(quoted(attribute.name));
        placeholders++;
        if (hasDeviationColumn(attribute.aggregationType)) {
            columns += QStringLiteral(", %1").arg(quoted(attribute.name + QLatin1String("_D")));
            placeholders++;
        }
    }
    QStringList marks;
    for (int i = 0; i < placeholders; i++)
        marks.append(QStringLiteral("?"));
    return GKDBGetInsertInto(model) + columns
        + QStringLiteral(" ) VALUES ( %1 )").arg(marks.join(QLatin1String(", ")));
}

void GKSQLStatisticalCalculator::storeValues(unsigned int group)
{
    if (tablesPending) {
        createTables();
        tablesPending = false;
    }
    beginStoreValueForTypes();
    for (int t = 0; t < types.size() && t < valueStores.size(); t++) {
        if (!inGroup(types.at(t), group))
            continue;
        if (odbcMode)
            storeValuesForTypeODBC(unsigned(t), types.at(t).currentInterval, valueStores.at(t));
        else
            storeValuesForType(unsigned(t), types.at(t).currentInterval, valueStores.at(t));
    }
    endStoreValueForTypes();
}

void GKSQLStatisticalCalculator::beginStoreValueForTypes()
{
    if (!odbcMode && connection && !transactionOpen)
        connection->transaction();
}

void GKSQLStatisticalCalculator::endStoreValueForTypes()
{
    if (!odbcMode && connection && !transactionOpen && !connection->commit())
        reportSQLError(connection->lastError(), QString());
}

GKNetworkUnits GKSQLStatisticalCalculator::unitsOfPosition(
    const GKSQLStatisticalType& type, unsigned int position) const
{
    // A position without a model object is shown in the units of the calculator's model.
    if (position < unsigned(type.objectsByPosition.size())) {
        for (GKObject* object : type.objectsByPosition.at(int(position))) {
            if (object && object->getModel())
                return object->getModel()->getNetworkUnits();
        }
    }
    return model ? model->getNetworkUnits() : GKMetricUnits;
}

void GKSQLStatisticalCalculator::storeValuesForType(
    unsigned int t, unsigned int intervalIndex, GKSQLStatisticalCalculatorValues* values)
{
    if (!connection || !values || t >= unsigned(types.size()))
        return;
    GKSQLStatisticalType& type = types[int(t)];
    if (!namesValid(type, nullptr))
        return;

    const QString statement = insertStatement(type);
    QSqlQuery query(*connection);
    if (!query.prepare(statement)) {
        reportSQLError(query.lastError(), statement);
        return;
    }
    const unsigned int firstSlot = type.slotCount == 2 && compactSingleDisgregatedValues ? 1 : 0;
    const unsigned int entry = intervalIndex == aggregatedInsertStep ? 0 : intervalIndex + 1;
    for (unsigned int s = firstSlot; s < type.slotCount; s++) {
        for (unsigned int p = 0; p < type.objectCount; p++) {
            const QVector<unsigned int> ids = getObjectIdFromPos(t, p);
            const QVector<QString> externalIds = getObjectEIdFromPos(t, p);
            const GKNetworkUnits units = unitsOfPosition(type, p);
            const unsigned int keys = values->keyCount(p);
            for (unsigned int k = 0; k < keys; k++) {
                int column = 0;
                query.bindValue(column++, dataOriginId);
                // Key columns of a position declared with fewer ids hold 0, "no object".
                for (unsigned int key = 0; key < type.keyCount; key++)
                    query.bindValue(column++, key < unsigned(ids.size()) ? ids.at(int(key)) : 0u);
                for (unsigned int key = 0; key < type.keyCount; key++)
                    query.bindValue(column++,
                        key < unsigned(externalIds.size()) ? externalIds.at(int(key))
                                                           : QString(QLatin1String("")));
                query.bindValue(column++, s);
                query.bindValue(column++, entry);
                for (GKSQLStatisticalAttr& attribute : type.attributes) {
                    const unsigned int a = attribute.index;
                    const double count = values->getCellCount(p, a, s, int(k));
                    const double value = values->getCellValue(p, a, s, int(k));
                    const bool known = count > 0 && !std::isnan(value);
                    query.bindValue(
                        column++, known ? QVariant(getValueToGui(attribute, units, value)) : nullDouble());
                    if (hasDeviationColumn(attribute.aggregationType)) {
                        const double deviation = values->getCellDeviation(p, a, s, int(k));
                        query.bindValue(column++,
                            known && !std::isnan(deviation)
                                ? QVariant(getValueToGui(attribute, units, deviation))
                                : nullDouble());
                    }
                }
                if (!query.exec())
                    reportSQLError(query.lastError(), statement);
            }
        }
    }
}

double GKSQLStatisticalCalculator::getValueToGui(
    GKSQLStatisticalAttr& attribute, const GKNetworkUnits& units, double value)
{
    GKColumn::GKColumnConversion conversion = attribute.conversion;
    if (!attribute.columns.isEmpty() && attribute.columns.first()) {
        const GKColumn::GKColumnConversion columnConversion = attribute.columns.first()->getConversion();
        if (columnConversion != attribute.conversion)
            qDebug("Attribute and column has different conversion value.");
        conversion = columnConversion;
    }
    if (units == GKMetricUnits)
        return value;
    switch (conversion) {
    case GKColumn::eLengthConversion:
    case GKColumn::eAccelerationConversion:
    case GKColumn::eSpeedMSConversion:
        return GKSystem::accelerationModelToGui(units, value);
    case GKColumn::eSpeedConversion:
        return GKSystem::speedModelToGui(units, value);
    case GKColumn::eWeightConversion:
        return value * 2.2;
    case GKColumn::eDensityConversion:
    case GKColumn::eDensityPerVehConversion:
        return GKSystem::densityModelToGui(units, value);
    case GKColumn::eDistanceConversion:
        return GKSystem::unpreciseDistanceModelToGui(units, value);
    case GKColumn::eSecondsPerDistanceConversion:
        return GKSystem::travelTimeDistanceModelToGui(units, value);
    default:
        return value;
    }
}
