// Reading stored statistics back into the model, and averaging the tables of several replications.
#include "kernel/statistics/GKSQLStatisticalCalculator.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKTask.h"
#include "kernel/core/GKType.h"
#include "kernel/scenario/GKTSDescription.h"
#include "kernel/statistics/GKSQLAverageCalculator.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>

#include <limits>

namespace {
// Bounds of what stored metadata and rows may ask for; beyond them a row is taken as damaged.
constexpr unsigned int maxStoredKeys = 64;
constexpr unsigned int maxStoredSlots = 65536;
constexpr unsigned int maxStoredObjects = 16777215;
constexpr unsigned int maxStoredIntervals = 1000000;
}

// ---------------------------------------------------------------------------
// Metadata

void GKSQLStatisticalCalculator::restoreMetaData()
{
    for (GKSQLStatisticalType& type : types)
        type.restored = false;
    if (!connection)
        return;

    QSqlQuery query(*connection);
    query.setForwardOnly(true);
    if (executeQuery(query,
            QStringLiteral("SELECT tname, tyname, nbo, souse, sob, eiduse, sinterval, nbkeys FROM META_INFO "
                           "WHERE did = ?"),
            { dataOriginId })) {
        while (query.next()) {
            const QString tableName = query.value(0).toString();
            const unsigned int objectCount = query.value(2).toUInt();
            const unsigned int slotCount = query.value(4).toUInt();
            const unsigned int keyCount = query.value(7).toUInt();
            if (objectCount > maxStoredObjects || slotCount > maxStoredSlots || keyCount > maxStoredKeys) {
                qDebug("GKSQLStatisticalCalculator::restoreMetaData : table %s out of range",
                       tableName.toLocal8Bit().constData());
                continue;
            }
            GKType* objectType = model ? model->getType(query.value(1).toString()) : nullptr;
            const GKTimeDuration typeInterval = GKTimeDuration().addMSecs(query.value(6).toLongLong());
            interval = typeInterval;
            GKSQLStatisticalType* target = nullptr;
            for (GKSQLStatisticalType& type : types) {
                if (type.name == tableName) {
                    target = &type;
                    break;
                }
            }
            if (!target) {
                GKSQLStatisticalType added;
                added.index = unsigned(types.size());
                added.name = tableName;
                types.append(added);
                target = &types.last();
            }
            target->objectType = objectType;
            target->objectCount = objectCount;
            target->usesSubObjects = query.value(3).toInt() != 0;
            target->slotCount = slotCount;
            target->usesExternalIds = query.value(5).toInt() != 0;
            target->interval = typeInterval;
            target->keyCount = qMax(1u, keyCount);
            target->restored = true;
        }
    }

    if (executeQuery(query,
            QStringLiteral("SELECT tname, colname, coltype, aggtype FROM META_COLS WHERE did = ?"),
            { dataOriginId })) {
        while (query.next()) {
            const QString tableName = query.value(0).toString();
            const QString columnName = query.value(1).toString();
            const int storedType = query.value(2).toInt();
            const int storedAggregation = query.value(3).toInt();
            // A damaged row names no type or aggregation this reader knows: the column keeps what it has.
            if (storedType < 0 || storedAggregation < eTotalAggregation
                || storedAggregation > eInverseMeanAggregation) {
                qDebug("GKSQLStatisticalCalculator::restoreData: invalid column description %s.%s",
                    qPrintable(tableName), qPrintable(columnName));
                continue;
            }
            const auto valueType = QVariant::Type(storedType);
            const auto aggregation = AggregationType(storedAggregation);
            for (GKSQLStatisticalType& type : types) {
                if (type.name != tableName)
                    continue;
                bool found = false;
                for (GKSQLStatisticalAttr& attribute : type.attributes) {
                    if (attribute.name == columnName) {
                        attribute.valueType = valueType;
                        attribute.aggregationType = aggregation;
                        found = true;
                    }
                }
                if (!found) {
                    GKSQLStatisticalAttr attribute;
                    attribute.index = unsigned(type.attributes.size());
                    attribute.name = columnName;
                    attribute.valueType = valueType;
                    attribute.aggregationType = aggregation;
                    type.attributes.append(attribute);
                }
            }
        }
    }

    if (executeQuery(query, QStringLiteral("SELECT twhen, from_time, duration FROM SIM_INFO WHERE did = ?"),
            { dataOriginId })) {
        while (query.next()) {
            const QDate day = QDate::fromString(query.value(0).toString(), Qt::ISODate);
            startDate = QDateTime(day, QTime(0, 0)).addSecs(query.value(1).toLongLong());
            duration = GKTimeDuration().addSecs(query.value(2).toLongLong());
        }
    }

    for (int r = 0; r < types.size(); r++) {
        if (executeQuery(query,
                QStringLiteral("SELECT pos, oid FROM META_SUB_INFO WHERE did = ? and tname= ?"),
                { dataOriginId, types.at(r).name })) {
            while (query.next()) {
                bool positionRead = false;
                const int position = query.value(0).toInt(&positionRead);
                // A slot is an index: a stored position out of all reason is not followed.
                if (positionRead && position >= 0 && unsigned(position) < maxStoredSlots)
                    declareDisgregatedObject(unsigned(r), unsigned(position), query.value(1).toUInt());
            }
        }
    }

    for (GKSQLStatisticalType& type : types) {
        for (GKSQLStatisticalAttr& attribute : type.attributes) {
            if (!attribute.description)
                continue;
            attribute.description->setFromTime(startDate.addSecs(type.interval.toSeconds()));
            attribute.description->setToTime(startDate.addSecs(duration.toSeconds()));
            attribute.description->setIntervalTime(type.interval);
        }
    }
}

// ---------------------------------------------------------------------------
// Data

bool GKSQLStatisticalCalculator::restoreData()
{
    const QStringList tables = getTablesNames();
    GKTask* task = GKSystem::getSystem().createTask(model, nullptr);
    task->setName(tr("Restoring Data"));
    task->setTotalSteps(types.size());
    task->setStepsUpdate(0);
    task->start(nullptr, 250);

    bool result = false;
    if (types.isEmpty()) {
        const QString message = tr("Nothing to restore from the database. Have you declared any table?");
        (model ? model->getLog() : GKSystem::getSystem().getLog()).addError(message);
    } else {
        int steps = 0;
        for (GKSQLStatisticalType& type : types) {
            if (task->wasCancelled())
                break;
            if (hasTable(tables, type.name) && restoreTable(type)) {
                task->stepTask(++steps, -1.0);
                result = true;
            }
        }
        emit dataRestored();
    }
    task->end(GKTask::eDiscard);
    return result;
}

bool GKSQLStatisticalCalculator::restoreTable(GKSQLStatisticalType& type)
{
    if (!connection || !checkNames(type))
        return false;
    QVector<GKSQLStatisticalAttr*> selected;
    QString statement = QStringLiteral("SELECT oid");
    for (unsigned int key = 2; key <= type.keyCount; key++)
        statement += QStringLiteral(", oid_%1").arg(key);
    statement += QLatin1String(", eid");
    for (unsigned int key = 2; key <= type.keyCount; key++)
        statement += QStringLiteral(", eid_%1").arg(key);
    statement += QLatin1String(", sid, ent");
    for (GKSQLStatisticalAttr& attribute : type.attributes) {
        if (attribute.columns.isEmpty())
            continue;
        selected.append(&attribute);
        statement += QStringLiteral(", %1").arg(quoted(attribute.name));
        if (hasDeviationColumn(attribute.aggregationType))
            statement += QStringLiteral(", %1").arg(quoted(attribute.name + QLatin1String("_D")));
    }
    statement += QStringLiteral(" FROM %1 WHERE did = ?").arg(quoted(type.name));

    QSqlQuery query(*connection);
    query.setForwardOnly(true);
    if (!executeQuery(query, statement, { dataOriginId })) {
        qDebug("GKSQLStatisticalCalculator::restoreTable Fails");
        return false;
    }

    const int keys = int(type.keyCount);
    bool handedOn = false;
    while (query.next()) {
        QVector<GKObject*> objects;
        for (int j = 0; j < keys; j++) {
            const QString externalId = query.value(keys + j).toString();
            GKObject* object = nullptr;
            if (model) {
                if (type.usesExternalIds && !externalId.isEmpty())
                    object = model->getCatalog().findObjectByExternalId(externalId, nullptr);
                else
                    object = model->getCatalog().find(query.value(j).toUInt());
            }
            if (object)
                objects.append(object);
        }
        if (objects.isEmpty()) {
            qDebug("NO OBJECT %i", query.value(0).toInt());
            continue;
        }
        const unsigned int sid = query.value(2 * keys).toUInt();
        const unsigned int entry = query.value(2 * keys + 1).toUInt();
        if (entry > maxStoredIntervals) {
            qDebug("GKSQLStatisticalCalculator::restoreTable : interval %u out of range", entry);
            continue;
        }

        int column = 2 * keys + 2;
        for (GKSQLStatisticalAttr* attribute : selected) {
            const QVariant stored = query.value(column++);
            const bool isNull = stored.isNull();
            double value = isNull ? nullValue(*attribute) : stored.toDouble();
            double deviation = 0.0;
            if (hasDeviationColumn(attribute->aggregationType)) {
                const QVariant storedDeviation = query.value(column++);
                deviation = storedDeviation.isNull() ? 0.0 : storedDeviation.toDouble();
            }
            if (sid >= unsigned(attribute->columns.size()))
                continue;
            GKColumn* target = attribute->columns.at(int(sid));
            if (!target)
                continue;
            if (!type.multiKeyCallback) {
                if (objects.size() != 1)
                    continue;
                GKObject* object = objects.first();
                const GKNetworkUnits units
                    = object->getModel() ? object->getModel()->getNetworkUnits() : GKMetricUnits;
                value = target->getValueFromGui(units, value);
                if (useTS) {
                    deviation = target->getValueFromGui(units, deviation);
                    if (entry != 0)
                        object->setDataValueInTS(
                            target, int(entry - 1), value, deviation, attribute->description, 0);
                    else if (!isNull)
                        object->setAggregatedValueInTS(target, value, deviation, attribute->description);
                } else {
                    object->setDataValueDouble(target, value);
                }
                handedOn = true;
            } else if (useTS && entry != 0) {
                type.multiKeyCallback(type.callbackData, objects, target, int(entry - 1), value, deviation,
                    attribute->description, 0);
                handedOn = true;
            }
        }
    }
    return handedOn;
}

// ---------------------------------------------------------------------------
// Averages of replications

int GKSQLStatisticalCalculator::computeReplicationsMean(unsigned int resultId, QString resultExternalId,
    unsigned int resultDid, const QVector<QPair<unsigned int, unsigned int>>& replications)
{
    lastError.clear();
    GKTask* task = GKSystem::getSystem().createTask(model, nullptr);
    task->setName(tr("Calculating the Average"));
    task->setTotalSteps(types.size() * (replications.size() + 3));
    task->setStepsUpdate(0);
    task->start(nullptr, 250);

    int failures = 0;
    const QStringList tables = getTablesNames();
    for (const GKSQLStatisticalType& type : types) {
        if (task->wasCancelled()) {
            lastError = tr("The average was cancelled.");
            failures++;
            break;
        }
        if (!checkNames(type)) {
            failures++;
            continue;
        }
        if (!hasTable(tables, type.name)) {
            lastError
                = tr("The table %1 is not in the database: its average cannot be calculated.").arg(type.name);
            failures++;
            continue;
        }

        GKSQLAverageCalculator average(model);
        average.setDatabase(database);
        average.setTableName(type.name);
        average.setWhereField(QStringLiteral("did"));
        average.setResultValue(QString::number(resultId), resultExternalId, QString::number(resultDid));
        for (const auto& replication : replications)
            average.addWhereValue(QString::number(replication.first), QString::number(replication.second));

        // The fields follow the stored table's own columns, which may predate the declarations.
        const QSqlRecord record = connection ? connection->record(type.name) : QSqlRecord();
        QStringList names;
        for (int i = 0; i < record.count(); i++)
            names.append(record.fieldName(i));
        for (int i = 0; i < record.count(); i++) {
            const QString name = names.at(i);
            const QString lower = name.toLower();
            const QVariant::Type valueType = record.field(i).type();
            if (lower == QLatin1String("did")) {
                average.addField(name, valueType, GKSQLAverageCalculator::eCopied, QString());
            } else if (lower == QLatin1String("sid") || lower == QLatin1String("ent")
                || lower == QLatin1String("oid") || lower == QLatin1String("eid")
                || lower.startsWith(QLatin1String("oid_")) || lower.startsWith(QLatin1String("eid_"))) {
                average.addField(name, valueType, GKSQLAverageCalculator::eKey, QString());
            } else if (name.endsWith(QLatin1String("_D")) && names.contains(name.left(name.size() - 2))) {
                average.addField(
                    name, valueType, GKSQLAverageCalculator::eDeviation, name.left(name.size() - 2));
            } else {
                average.addField(name, valueType, GKSQLAverageCalculator::eMean, QString());
            }
        }

        bool averaged = false;
        if (average.open()) {
            averaged = average.calculate(task);
            if (!averaged)
                lastError = tr("The average of the table %1 was not calculated: %2")
                                .arg(type.name, average.getLastError());
            average.close();
        } else {
            lastError = tr("The average of the table %1 was not calculated: the database cannot be opened.")
                            .arg(type.name);
        }
        if (!averaged)
            failures++;
    }
    task->end(GKTask::eDiscard);
    return failures;
}
