// The pollutant tables of a replication and the pollutant names ("MIPOLLS") that make their stored keys
// readable again.
#include "microkernel/resultsdb/YXDBConnection.h"

#include "kernel/core/GKCatalogVisit.h"
#include "kernel/core/GKGuiWidget.h"
#include "kernel/core/GKKernelUtils.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObject.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKScenarioInputData.h"
#include "kernel/statistics/GKStatisticsDatabaseUtils.h"
#include "kernel/storage/GKDataBaseInfo.h"
#include "microkernel/resultsdb/YXDBResultAttributes.h"

#include <QDebug>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

namespace {

const char* const pollutantsConnection = "YXDBConnection::restorePollutants";

unsigned int experimentId(const GKReplication* replication)
{
    return replication && replication->getExperiment() ? replication->getExperiment()->getId() : 0;
}

/// Runs a statement with its values bound by position; false when it did not run.
bool execute(QSqlQuery& query, const QString& statement, const QVariantList& values)
{
    // PostgreSQL prepares no table creation.
    if (values.isEmpty())
        return query.exec(statement);
    if (!query.prepare(statement))
        return false;
    for (int i = 0; i < values.size(); i++)
        query.bindValue(i, values.at(i));
    return query.exec();
}

/// The pollutant names connection, opened for the description; removed again by the caller.
bool openPollutantsDatabase(QSqlDatabase& database, GKModel* model, GKDataBaseInfo info)
{
    // The description the calculator opens: a reopened project's automatic database is its SQLite file.
    QString refusal;
    if (!GKStatisticsUsableDescription(info, model, refusal)) {
        qDebug("%s", qPrintable(refusal));
        return false;
    }
    database = GKAddDatabase(model, &info, QLatin1String(pollutantsConnection));
    if (!database.isValid())
        return false;
    database.setUserName(info.getUserName());
    database.setPassword(info.getAskPassword(model ? GKGuiWidget(model->getGui()) : nullptr));
    database.setHostName(info.getHostName());
    if (info.getPort() > 0)
        database.setPort(info.getPort());
    if (database.driverName() == QLatin1String("QSQLITE"))
        database.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=5000"));
    return database.open();
}

} // namespace

void YXDBConnection::createPollutantTable(GKReplication* value, const QString& typeName, int centroidDirection,
    const QString& table, PollutionAttributes& attributes)
{
    GKScenario* scenario = YXDBConnection::scenarioOf(value);
    if (!scenario || !activateStatistics || !(keepHistoryStatistics || storeStatistics)
        || !scenario->getInputData().getPollutionEmission())
        return;
    const GKScenarioInputData& data = scenario->getInputData();
    GKModel* model = value->getModel();
    GKType* type = model->getType(typeName);

    std::vector<GKObject*> objects;
    if (typeName == QLatin1String("GKReplication")) {
        objects.push_back(value);
    } else {
        GKForEachObjectOfType(model, typeName, [&](GKObject* object) {
            bool counted = false;
            if (centroidDirection > 0) {
                auto* centroid = dynamic_cast<GKCentroid*>(object);
                counted = centroid && considerCentroid(data, centroid)
                    && (centroidDirection == 1 ? centroid->isOrigin() : centroid->isDestination());
            } else if (auto* section = dynamic_cast<GKSection*>(object)) {
                counted = considerSection(data, section);
            } else if (auto* turning = dynamic_cast<GKTurning*>(object)) {
                counted = turning->getOrigin() && turning->getDestination()
                    && considerSection(data, turning->getOrigin()) && considerSection(data, turning->getDestination());
            } else {
                counted = data.usesStatStream(object) || data.isPTLineInStatistics(object);
            }
            if (counted)
                objects.push_back(object);
        });
    }
    if (objects.empty())
        return;

    attributes.typeId = declareResultsTable(
        type, statisticsGroup, table, static_cast<unsigned int>(objects.size()), false, false, 1);
    // One row per pollutant of an object in an interval.
    calculator.setComplexStore(attributes.typeId);
    calculator.setMultiKeyTSCallback(attributes.typeId, &YXDBConnection::storePollutantValue, this);
    const std::pair<int, const char*> carriers[]
        = { { YXDBResultAttributes::ePollutantKey, "npollutant_K" }, { YXDBResultAttributes::ePollutantAmount, "vpollutant" } };
    for (const auto& carrier : carriers) {
        DeclaredAttribute unbound;
        DeclaredAttribute& bound = size_t(carrier.first) < attributes.attributes.size()
            ? attributes.attributes[size_t(carrier.first)]
            : unbound;
        bound.id = calculator.declareAttribute(attributes.typeId,
            QVector<GKColumn*>(bound.columns.begin(), bound.columns.end()), bound.description,
            QLatin1String(carrier.second), QVariant::Double, GKSQLStatisticalCalculator::eGivenValueAggregation,
            GKColumn::eNoConversion);
    }
    for (GKObject* object : objects) {
        const unsigned int position = calculator.declareObject(attributes.typeId, object->getId());
        if (auto* turning = dynamic_cast<GKTurning*>(object))
            turningPollutionPositions[{ turning->getOrigin()->getId(), turning->getDestination()->getId() }]
                = int(position);
    }
}

void YXDBConnection::storePollutants(GKReplication* value)
{
    QSqlDatabase& database = calculator.getOpenDatabase();
    if (!value || !database.isOpen())
        return;
    QSqlQuery query(database);
    // Each statement may fail on its own without ending the run's transaction (PostgreSQL ends it at a
    // failed statement): a savepoint keeps what came before.
    const auto attempt = [&](const QString& statement, const QVariantList& values) {
        query.exec(QStringLiteral("SAVEPOINT pollutants"));
        const bool done = execute(query, statement, values);
        query.exec(done ? QStringLiteral("RELEASE SAVEPOINT pollutants")
                        : QStringLiteral("ROLLBACK TO SAVEPOINT pollutants"));
        return done;
    };
    // PostgreSQL keeps an unquoted name in lower case.
    if (!database.tables(QSql::Tables).contains(QStringLiteral("MIPOLLS"), Qt::CaseInsensitive))
        attempt(QStringLiteral("CREATE TABLE MIPOLLS (DID INTEGER, ID INTEGER, NAME VARCHAR(32) )"), {});
    const unsigned int experiment = experimentId(value);
    attempt(GKDBGetDeleteFrom(value->getModel()) + QStringLiteral(" MIPOLLS WHERE DID = ?"), { experiment });
    for (const auto& entry : pollutantNames)
        if (!attempt(QStringLiteral("INSERT INTO MIPOLLS (DID, ID, NAME ) VALUES ( ?, ?, ? )"),
                { experiment, entry.first, entry.second }))
            qDebug("CHUNG");
}

void YXDBConnection::restorePollutants(GKReplication* value, const GKDataBaseInfo& description)
{
    if (!value)
        return;
    {
        QSqlDatabase database;
        if (openPollutantsDatabase(database, value->getModel(), description)) {
            QSqlQuery query(database);
            query.setForwardOnly(true);
            if (execute(query, QStringLiteral("SELECT ID, NAME FROM MIPOLLS WHERE DID = ?"), { experimentId(value) })) {
                while (query.next()) {
                    bool read = false;
                    const int key = query.value(0).toInt(&read);
                    // A key is a position: a damaged one names no pollutant.
                    if (!read || key < 0)
                        continue;
                    const QString name = query.value(1).toString();
                    const auto byKey = pollutantNames.find(unsigned(key));
                    if (byKey != pollutantNames.end())
                        pollutantPositions.erase(byKey->second);
                    const auto byName = pollutantPositions.find(name);
                    if (byName != pollutantPositions.end())
                        pollutantNames.erase(byName->second);
                    pollutantNames[unsigned(key)] = name;
                    pollutantPositions[name] = unsigned(key);
                }
            }
            query.finish();
            database.close();
        }
    }
    QSqlDatabase::removeDatabase(QLatin1String(pollutantsConnection));
}
