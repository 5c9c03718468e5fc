#include "kernel/statistics/GKSQLAverageCalculator.h"
#include "kernel/core/GKGuiWidget.h"

#include "kernel/core/GKKernelUtils.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKTask.h"
#include "kernel/statistics/GKStatisticsDatabaseUtils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace {
QString tr(const char* text)
{
    return QCoreApplication::translate("GKSQLAverageCalculator", text);
}

// Ids and dids are compared as numbers where they are numbers.
QVariant typedValue(const QString& text)
{
    bool isNumber = false;
    const qlonglong number = text.toLongLong(&isNumber);
    return isNumber ? QVariant(number) : QVariant(text);
}
} // namespace

GKSQLAverageCalculator::GKSQLAverageCalculator(GKModel* owner)
    : model(owner)
    , connection(nullptr)
    , missingValue(-1.0)
    , noDataValue(-1.0)
    , taskSteps(0)
{
}

GKSQLAverageCalculator::~GKSQLAverageCalculator()
{
    close();
}

void GKSQLAverageCalculator::setResultValue(
    const QString& id, const QString& externalId, const QString& whereValue)
{
    resultId = id;
    resultExternalId = externalId;
    resultWhereValue = whereValue;
}

void GKSQLAverageCalculator::addWhereValue(const QString& replicationKey, const QString& whereValue)
{
    replicationKeys.append(replicationKey);
    whereValues.append(whereValue);
}

void GKSQLAverageCalculator::addField(
    const QString& name, QVariant::Type type, GKSQLAverageCalculatorType kind, const QString& relatedField)
{
    Field field;
    field.name = name;
    field.type = type;
    field.kind = kind;
    if (kind == eDeviation)
        field.relatedName = relatedField;
    fields.append(field);
}

bool GKSQLAverageCalculator::open()
{
    close();
    do {
        connectionName
            = QStringLiteral("GKSQLAverageCalculator_%1").arg(QRandomGenerator::global()->generate());
    } while (QSqlDatabase::contains(connectionName));

    QString refusal;
    if (!GKStatisticsUsableDescription(database, model, refusal)) {
        lastError = refusal;
        qDebug("GKSQLAverageCalculator::open fails: %s", refusal.toLocal8Bit().constData());
        return false;
    }
    connection = new QSqlDatabase(GKAddDatabase(model, &database, connectionName));
    if (!connection->isValid()) {
        lastError = tr("The database cannot be opened.");
        qDebug("GKSQLAverageCalculator::open fails. Invalid db.");
        return false;
    }
    connection->setUserName(database.getUserName());
    connection->setHostName(database.getHostName());
    QWidget* gui = model ? GKGuiWidget(model->getGui()) : nullptr;
    connection->setPassword(model ? database.getAskPassword(gui) : database.getPassword());
    if (!connection->open()) {
        lastError = GKStatisticsHidePassword(connection->lastError().text(), database.getPassword());
        qDebug("GKSQLAverageCalculator::open fails: %s", lastError.toLocal8Bit().constData());
        return false;
    }
    return true;
}

QSqlDatabase& GKSQLAverageCalculator::getOpenDatabase()
{
    static QSqlDatabase none;
    return connection ? *connection : none;
}

void GKSQLAverageCalculator::close()
{
    if (!connection)
        return;
    connection->close();
    delete connection;
    connection = nullptr;
    QSqlDatabase::removeDatabase(connectionName);
}

void GKSQLAverageCalculator::clear()
{
    replicationKeys.clear();
    whereValues.clear();
    fields.clear();
    rowsByKey.clear();
    sumsByKey.clear();
}

bool GKSQLAverageCalculator::advance(GKTask* task)
{
    return task && task->stepTask(++taskSteps, -1.0);
}

QString GKSQLAverageCalculator::quoted(const QString& identifier) const
{
    if (connection && connection->driver())
        return connection->driver()->escapeIdentifier(identifier, QSqlDriver::TableName);
    return QLatin1Char('"') + identifier + QLatin1Char('"');
}

bool GKSQLAverageCalculator::namesValid()
{
    QStringList names { tableName, whereField };
    for (const Field& field : fields)
        names.append(field.name);
    for (const QString& name : names) {
        if (!GKStatisticsIsIdentifier(name)) {
            lastError = tr("\"%1\" is not a valid table or column name.").arg(name.left(128));
            return false;
        }
    }
    return true;
}

int GKSQLAverageCalculator::getRelatedColumn(const QString& name) const
{
    for (int i = 0; i < fields.size(); i++) {
        if (fields.at(i).name == name)
            return i;
    }
    return -1;
}

bool GKSQLAverageCalculator::calculate(GKTask* task)
{
    lastError.clear();
    taskSteps = task ? task->getStepsDone() : 0;
    if (!connection || !connection->isValid() || !connection->isOpen()) {
        lastError = tr("The database is not open.");
        return false;
    }
    if (!namesValid())
        return false;
    if (fields.isEmpty()) {
        lastError = tr("No column of the table %1 is declared.").arg(tableName);
        return false;
    }

    // Every replication is read before the old average is touched: a replication that is missing
    // leaves the old average as it was.
    if (!readTables(task))
        return false;
    if (task && task->wasCancelled()) {
        lastError = tr("The calculation was cancelled.");
        return false;
    }
    calculateMean(task);
    if (task && task->wasCancelled()) {
        lastError = tr("The calculation was cancelled.");
        return false;
    }

    if (!connection->transaction()) {
        lastError = connection->lastError().text();
        return false;
    }
    bool replaced = clearMeanTable(task) && !(task && task->wasCancelled()) && storeMean(task);
    if (replaced && !connection->commit()) {
        lastError = connection->lastError().text();
        replaced = false;
    }
    if (!replaced) {
        connection->rollback();
        if (lastError.isEmpty())
            lastError = tr("The calculation was cancelled.");
    }
    return replaced;
}

bool GKSQLAverageCalculator::clearMeanTable(GKTask* task)
{
    const QString statement = GKDBGetDeleteFrom(model)
        + QStringLiteral(" %1 WHERE %2=?").arg(quoted(tableName), quoted(whereField));
    QSqlQuery query(*connection);
    bool done = query.prepare(statement);
    if (done) {
        query.bindValue(0, typedValue(resultWhereValue));
        done = query.exec();
    }
    if (!done) {
        lastError = query.lastError().text();
        qDebug("%s -> %s", statement.toLocal8Bit().constData(), lastError.toLocal8Bit().constData());
    }
    advance(task);
    return done;
}

bool GKSQLAverageCalculator::readTables(GKTask* task)
{
    const QString statement
        = QStringLiteral("SELECT * FROM %1 WHERE %2=?").arg(quoted(tableName), quoted(whereField));
    for (int i = 0; i < whereValues.size(); i++) {
        QSqlQuery query(*connection);
        query.setForwardOnly(true);
        bool selected = query.prepare(statement);
        if (selected) {
            query.bindValue(0, typedValue(whereValues.at(i)));
            selected = query.exec();
        }
        if (!selected) {
            lastError = query.lastError().text();
            qDebug("%s -> %s", statement.toLocal8Bit().constData(), lastError.toLocal8Bit().constData());
            return false;
        }
        const QString replicationKey = i < replicationKeys.size() ? replicationKeys.at(i) : QString();
        int rows = 0;
        while (query.next()) {
            rows++;
            const QSqlRecord record = query.record();
            QVector<QVariant> row(fields.size());
            QString key;
            // The external id that follows a replaced replication id belongs to the same row.
            bool replaceExternalId = false;
            for (int j = 0; j < fields.size(); j++) {
                const QVariant value = j < record.count() ? query.value(j) : QVariant();
                const Field& field = fields.at(j);
                if (field.kind != eKey) {
                    row[j] = value;
                    continue;
                }
                const QString upperName = field.name.toUpper();
                if (value.toString() == replicationKey && upperName.contains(QLatin1String("OID"))) {
                    key = resultId + QLatin1Char(' ');
                    row[j] = resultId;
                    replaceExternalId = true;
                } else if (replaceExternalId && upperName.contains(QLatin1String("EID"))) {
                    key = resultExternalId + QLatin1Char(' ');
                    row[j] = resultExternalId;
                } else {
                    key += value.toString() + QLatin1Char(' ');
                    row[j] = value;
                }
            }
            rowsByKey[key].append(row);
        }
        if (rows == 0) {
            lastError
                = tr("The replication %1 has no rows in the table %2.").arg(whereValues.at(i), tableName);
            return false;
        }
        if (advance(task)) {
            lastError = tr("The calculation was cancelled.");
            return false;
        }
    }
    return true;
}

void GKSQLAverageCalculator::calculateMean(GKTask* task)
{
    for (auto group = rowsByKey.constBegin(); group != rowsByKey.constEnd(); ++group) {
        QVector<Accumulator>& sums = sumsByKey[group.key()];
        sums.resize(fields.size());
        for (const QVector<QVariant>& row : group.value()) {
            for (int j = 0; j < fields.size() && j < row.size(); j++) {
                const QVariant& value = row.at(j);
                if (fields.at(j).kind == eMean) {
                    if (!value.isNull() && value.toDouble() != missingValue) {
                        sums[j].sum += value.toDouble();
                        sums[j].count++;
                    }
                } else {
                    sums[j].value = value;
                }
            }
        }
        for (const QVector<QVariant>& row : group.value()) {
            for (int j = 0; j < fields.size(); j++) {
                if (fields.at(j).kind != eDeviation)
                    continue;
                const int related = getRelatedColumn(fields.at(j).relatedName);
                if (related == -1 || related >= row.size() || row.at(related).isNull())
                    continue;
                const double x = row.at(related).toDouble();
                if (x == missingValue || sums.at(related).count == 0)
                    continue;
                const double mean = sums.at(related).sum / sums.at(related).count;
                sums[j].count++;
                sums[j].sum += (x - mean) * (x - mean);
            }
        }
        for (int j = 0; j < fields.size(); j++) {
            if (fields.at(j).kind == eDeviation)
                sums[j].sum = sums.at(j).count < 2 ? 0.0 : std::sqrt(sums.at(j).sum / (sums.at(j).count - 1));
        }
    }
    advance(task);
}

bool GKSQLAverageCalculator::storeMean(GKTask* task)
{
    QStringList names;
    QStringList marks;
    for (const Field& field : fields) {
        names.append(quoted(field.name));
        marks.append(QStringLiteral("?"));
    }
    const QString statement = GKDBGetInsertInto(model) + QLatin1Char(' ') + quoted(tableName)
        + QLatin1String(" ( ") + names.join(QLatin1String(", ")) + QLatin1String(") VALUES ( ")
        + marks.join(QLatin1String(", ")) + QLatin1String(")");
    QSqlQuery query(*connection);
    if (!query.prepare(statement)) {
        lastError = query.lastError().text();
        qDebug("%s -> %s", statement.toLocal8Bit().constData(), lastError.toLocal8Bit().constData());
        advance(task);
        return false;
    }

    bool stored = true;
    for (auto group = sumsByKey.constBegin(); group != sumsByKey.constEnd(); ++group) {
        const QVector<Accumulator>& sums = group.value();
        QString written = resultWhereValue;
        query.bindValue(0, typedValue(resultWhereValue));
        for (int j = 1; j < fields.size(); j++) {
            const Accumulator& sum = sums.at(j);
            QVariant value;
            switch (fields.at(j).kind) {
            case eNotAveraged:
                value = QVariant(fields.at(j).type);
                break;
            case eMean:
                value = sum.count > 0 ? sum.sum / sum.count : noDataValue;
                break;
            case eDeviation:
                value = sum.count > 0 ? sum.sum : noDataValue;
                break;
            default:
                value = sum.value;
                break;
            }
            query.bindValue(j, value);
            if (fields.at(j).kind == eMean || fields.at(j).kind == eDeviation)
                written += sum.count > 0 ? QStringLiteral(", %1").arg(value.toDouble(), 0, 'g', 6)
                                         : QStringLiteral(", NULL");
            else
                written += QStringLiteral(", ") + value.toString();
        }
        if (!query.exec()) {
            stored = false;
            lastError = query.lastError().text();
            qDebug("%s (%s) -> %s (%i)", statement.toLocal8Bit().constData(),
                written.toLocal8Bit().constData(), lastError.toLocal8Bit().constData(), int(fields.size()));
        }
    }
    advance(task);
    return stored;
}
