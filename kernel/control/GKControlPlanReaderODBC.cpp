#include "kernel/control/GKControlPlanReaderODBC.h"

#include "kernel/control/GKControlJunction.h"
#include "kernel/control/GKControlPlanSignal.h"
#include "kernel/control/GKControlSupport.h"
#include "kernel/core/GKKernelUtils.h"
#include "kernel/core/GKLog.h"
#include "kernel/statistics/GKStatisticsDatabaseUtils.h"

#include <QAtomicInt>
#include <QDebug>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <cstdio>
#include <ctime>

namespace {
// Every connection of the process gets a name of its own.
QAtomicInt connectionCounter;

QString uniqueConnectionName()
{
    return QStringLiteral("GKControlPlanReaderODBC_%1").arg(connectionCounter.fetchAndAddOrdered(1));
}

// Opens for as long as it lives; the named connection is gone once it is destroyed.
class ScopedConnectionName
{
public:
    explicit ScopedConnectionName(const QString& name)
        : name(name)
    {
    }
    ~ScopedConnectionName()
    {
        if (QSqlDatabase::contains(name))
            QSqlDatabase::removeDatabase(name);
    }
    ScopedConnectionName(const ScopedConnectionName&) = delete;
    ScopedConnectionName& operator=(const ScopedConnectionName&) = delete;

private:
    QString name;
};

const char* const selectStatement = "SELECT CRUCE, NUMGRUPO, INICIOVERDE, DURACIONVERDE, CICLO, DESFASE "
                                    "FROM PLANESCRUCES WHERE FECHA = ?";
const char* const insertStatement = "INSERT INTO PLANESCRUCES (FECHA, CRUCE, NUMGRUPO, INICIOVERDE, "
                                    "DURACIONVERDE, CICLO, DESFASE ) VALUES ( ?, ?, ?, ?, ?, ?, ? )";
} // namespace

GKControlPlanReaderODBC::GKControlPlanReaderODBC()
    : plan(nullptr)
    , idInDB(0)
    , readCount(0)
{
}

GKControlPlanReaderODBC::~GKControlPlanReaderODBC() = default;

QString GKControlPlanReaderODBC::planKey() const
{
    if (idInDB >= 1)
        return QString::number(idInDB);
    if (!plan)
        return QString();
    if (getMode() != GKControlPlan::eInternalIds)
        return plan->getExternalId();
    return QString::number(plan->getId());
}

QString GKControlPlanReaderODBC::databaseNameForLog() const
{
    return GKStatisticsHidePassword(
        dbInfo.getDatabaseName(plan ? plan->getModel() : nullptr), dbInfo.getPassword());
}

void GKControlPlanReaderODBC::logConnectionFailure() const
{
    plan->getModel()->getLog().addError(
        tr("Connection to the database %1 failed for Control Plan %2:%3.")
            .arg(databaseNameForLog(), QString::number(plan->getId()), plan->getName()));
}

bool GKControlPlanReaderODBC::connect()
{
    QSqlDatabase database = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connectionName);
    if (!database.isValid())
        return false;
    database.setDatabaseName(dbInfo.getDatabaseName(plan->getModel()));
    database.setUserName(dbInfo.getUserName());
    database.setPassword(dbInfo.getPassword());
    if (database.open())
        return true;
    const QString error = GKStatisticsHidePassword(database.lastError().text(), dbInfo.getPassword());
    qDebug("ERROR: %s", error.toLocal8Bit().constData());
    return false;
}

bool GKControlPlanReaderODBC::read(GKControlPlan* target)
{
    if (!target || !target->getModel())
        return false;
    plan = target;
    readCount = 0;
    connectionName = uniqueConnectionName();
    ScopedConnectionName named(connectionName);
    GKLog& log = plan->getModel()->getLog();
    if (!connect()) {
        logConnectionFailure();
        return false;
    }
    query();
    QSqlDatabase::database(connectionName, false).close();
    if (readCount <= 0) {
        log.addWarning(tr("No info read for the Control Plan %1:%2 from the database: %3")
                           .arg(QString::number(plan->getId()), plan->getName(), databaseNameForLog()));
    } else {
        log.addInfo(tr("Control Plan %1:%2 read from the database: %3")
                        .arg(QString::number(plan->getId()), plan->getName(), databaseNameForLog()));
    }
    return true;
}

void GKControlPlanReaderODBC::query()
{
    QSqlDatabase database = QSqlDatabase::database(connectionName, false);
    QSqlQuery rows(database);
    rows.setForwardOnly(true);
    if (!rows.prepare(QLatin1String(selectStatement))) {
        qDebug("GKControlPlanReaderODBC::query SQL Error: <%s>",
            GKStatisticsHidePassword(rows.lastError().text(), dbInfo.getPassword())
                .toLocal8Bit()
                .constData());
    } else {
        rows.addBindValue(planKey());
        if (!rows.exec()) {
            qDebug("GKControlPlanReaderODBC::query SQL Error: <%s>",
                GKStatisticsHidePassword(rows.lastError().text(), dbInfo.getPassword())
                    .toLocal8Bit()
                    .constData());
        }
    }

    GKModel* model = plan->getModel();
    GKType* nodeType = model->getType(QStringLiteral("GKNode"));
    // By node id, so that the nodes are applied in a fixed order.
    std::map<unsigned int, std::pair<GKNode*, GKControlPlanReaderODBC_ControlData>> buffers;
    GKNode* current = nullptr;
    QString currentCrossing;
    while (rows.isActive() && rows.next()) {
        const QString crossing = rows.value(0).toString();
        const QString group = rows.value(1).toString();
        if (!current || crossing != currentCrossing) {
            currentCrossing = crossing;
            current = nodeType
                ? dynamic_cast<GKNode*>(model->getCatalog().findObjectByExternalId(crossing, nodeType))
                : nullptr;
            if (!current)
                continue;
            ++readCount;
            if (!plan->getControlJunction(current->getId()))
                plan->createControlJunction(current->getId());
        }
        GKControlPlanSignal* signal = getSignalByName(current, group);
        if (!signal)
            continue;
        auto& buffer = buffers[current->getId()];
        buffer.first = current;
        buffer.second.signalTimes.append(GKControlPlanSignalStartDuration(
            signal, float(rows.value(2).toInt()), float(rows.value(3).toInt())));
        buffer.second.cycle = rows.value(4).toInt();
        buffer.second.offset = rows.value(5).toInt();
    }

    int applied = 0;
    for (auto& entry : buffers) {
        GKNode* node = entry.second.first;
        const GKControlPlanReaderODBC_ControlData& data = entry.second.second;
        if (!checkPlanForNode(node, data)) {
            qDebug("Error: in node with EID %s, not all the signals where in the database.",
                node->getExternalId().toLocal8Bit().constData());
            continue;
        }
        GKControlJunction* junction = plan->createControlJunction(node->getId());
        junction->setControlJunctionType(GKControlJunction::eFixed);
        junction->setCycle(float(data.cycle));
        junction->setOffset(float(data.offset));
        junction->setPhasesFromSignals(data.signalTimes);
        const QList<GKControlPlanSignal*> unused = junction->getNotUsedSignals();
        if (!unused.isEmpty()) {
            std::printf("Signals sin usar en Nodo %s: ", node->getExternalId().toLocal8Bit().constData());
            for (const GKControlPlanSignal* signal : unused)
                std::printf("%s ", signal->getName().toLocal8Bit().constData());
            std::printf("\n");
        }
        ++applied;
    }
    std::printf("NODES READED %i\n", applied);
    std::fflush(stdout);
}

bool GKControlPlanReaderODBC::checkPlanForNode(
    const GKNode* node, const GKControlPlanReaderODBC_ControlData& data) const
{
    for (GKControlPlanSignal* signal : node->getSignals()) {
        bool found = false;
        for (const GKControlPlanSignalStartDuration& time : data.signalTimes)
            found = found || time.getControlPlanSignal() == signal;
        if (!found)
            return false;
    }
    return true;
}

GKControlPlanSignal* GKControlPlanReaderODBC::getSignalByName(const GKNode* node, const QString& name) const
{
    for (GKControlPlanSignal* signal : node->getSignals()) {
        if (signal && signal->getName() == name)
            return signal;
    }
    return nullptr;
}

bool GKControlPlanReaderODBC::write(GKControlPlan* target)
{
    const std::clock_t started = std::clock();
    if (!target || !target->getModel())
        return false;
    plan = target;
    connectionName = uniqueConnectionName();
    ScopedConnectionName named(connectionName);
    GKLog& log = plan->getModel()->getLog();
    bool written = false;
    if (!connect()) {
        logConnectionFailure();
    } else {
        QSqlDatabase database = QSqlDatabase::database(connectionName, false);
        // The old rows go and the new ones come together, or nothing changes.
        QString error;
        written = database.transaction() && insert(error) && database.commit();
        if (!written) {
            if (error.isEmpty())
                error = GKStatisticsHidePassword(database.lastError().text(), dbInfo.getPassword());
            database.rollback();
            log.addError(
                tr("Control Plan %1:%2 could not be written to the database %3: %4")
                    .arg(QString::number(plan->getId()), plan->getName(), databaseNameForLog(), error));
        }
        database.close();
    }
    qDebug(
        "GKControlPlanReaderODBC::write took %.4f seconds", double(std::clock() - started) / CLOCKS_PER_SEC);
    return written;
}

bool GKControlPlanReaderODBC::insert(QString& error)
{
    const QString key = planKey();
    qDebug("Storing %s", key.toLocal8Bit().constData());
    QSqlDatabase database = QSqlDatabase::database(connectionName, false);
    const auto failed = [this, &error](const QSqlQuery& statement) {
        error = GKStatisticsHidePassword(statement.lastError().text(), dbInfo.getPassword());
        qDebug("GKControlPlanReaderODBC::insert SQL Error: <%s>", error.toLocal8Bit().constData());
        return false;
    };

    QSqlQuery removal(database);
    if (!removal.prepare(
            GKDBGetDeleteFrom(plan->getModel()) + QStringLiteral(" PLANESCRUCES WHERE FECHA = ?")))
        return failed(removal);
    removal.addBindValue(key);
    if (!removal.exec())
        return failed(removal);

    QSqlQuery rows(database);
    if (!rows.prepare(QLatin1String(insertStatement)))
        return failed(rows);
    const GKCatalog& catalog = plan->getModel()->getCatalog();
    GKType* nodeType = plan->getModel()->getType(QStringLiteral("GKNode"));
    if (!nodeType)
        return true;
    for (const GKCatalog::ObjectMap* nodes : catalog.getUsedSubTypesFromType(nodeType)) {
        for (GKObject* object : *nodes) {
            GKControlJunction* junction = plan->getControlJunction(object->getId());
            if (!junction || junction->getControlJunctionType() != GKControlJunction::eFixed)
                continue;
            const QString crossing = getMode() != GKControlPlan::eInternalIds
                ? object->getExternalId()
                : QString::number(object->getId());
            for (const GKControlPlanSignalStartDuration& time : junction->getSignalsStartDuration()) {
                bool isNumber = false;
                const int group = time.getControlPlanSignal()->getName().toInt(&isNumber);
                rows.bindValue(0, key);
                rows.bindValue(1, crossing);
                rows.bindValue(2, isNumber ? group : 0);
                rows.bindValue(3, double(time.getStart()));
                rows.bindValue(4, double(time.getDuration()));
                rows.bindValue(5, double(junction->getCycle()));
                rows.bindValue(6, double(junction->getOffset()));
                if (!rows.exec())
                    return failed(rows);
            }
        }
    }
    return true;
}
