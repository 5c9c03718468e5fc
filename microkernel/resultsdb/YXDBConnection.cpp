#include "microkernel/resultsdb/YXDBConnection.h"

#include "kernel/control/GKMasterControlPlan.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/network/GKSection.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKScenarioInputData.h"
#include "microkernel/api/QKIApi.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/model/vehmodal.h"
#include "microkernel/resultsdb/DBExtraTables.h"
#include "microkernel/resultsdb/YXDBStorer.h"

#include <QDebug>
#include <QSqlDatabase>

namespace {

QString objectLink(const GKObject* object)
{
    const QString id = QString::number(object ? object->getId() : 0);
    return QStringLiteral("<A HREF=\"OBJ_REF://%1\">%2</A>").arg(id, id);
}

// The last calculator group of the kernel: extensions declare theirs above it.
constexpr unsigned int lastKernelGroup = 99;

} // namespace

YXDBConnection::YXDBConnection()
{
    sizeAttributeRecords();
    connect(&calculator, &GKSQLStatisticalCalculator::allIntervalsClosed, this,
        &YXDBConnection::allIntervalsClosed);
}

YXDBConnection::~YXDBConnection()
{
    // Anything not committed by a normal end is dropped with the connection.
    extraTables.reset();
    calculator.closeDB();
}

void YXDBConnection::Add(const char* name, YXDBStorer* writer)
{
    if (!name || !writer)
        return;
    auto& slot = storers[name];
    if (!slot)
        slot.reset(writer);
}

YXDBStorer* YXDBConnection::Get(const char* name) const
{
    if (!name)
        return nullptr;
    const auto found = storers.find(name);
    return found == storers.end() ? nullptr : found->second.get();
}

GKScenario* YXDBConnection::scenarioOf(const GKReplication* replication)
{
    GKExperiment* experiment = replication ? replication->getExperiment() : nullptr;
    return experiment ? experiment->getScenario() : nullptr;
}

bool YXDBConnection::considerSection(const GKScenarioInputData& data, const GKSection* section)
{
    if (!section)
        return false;
    return data.getAllSectStatistics() || (data.getEntrancesStatistics() && !section->getOrigin())
        || (data.getExitsStatistics() && !section->getDestination()) || data.isSectionInStatistics(section);
}

bool YXDBConnection::considerNode(const GKScenarioInputData&, const GKNode*)
{
    return true;
}

void YXDBConnection::setupSQLStats(GKReplication* value, const std::vector<int>& vehicleTypeIds)
{
    replication = value;
    GKScenario* scenario = YXDBConnection::scenarioOf(replication);
    if (!replication || !scenario) {
        qDebug("YXDBConnection::setupSQLStats NO REPLICATION");
        return;
    }
    if (setUp)
        return;
    setUp = true;
    const GKScenarioInputData& data = scenario->getInputData();
    activateStatistics = data.getActivateStatistics();
    storeStatistics = data.storeStatisticsEnabled() && activateStatistics;
    keepHistoryStatistics = activateStatistics && data.getKeepHistoryStat();
    sectionStatistics = activateStatistics && data.getSectionsStatistics();
    turningStatistics = activateStatistics && data.getTurnsStatistics();
    systemStatistics = activateStatistics && data.getSystemStatistics();
    laneStatistics = activateStatistics && data.getSectionLanesStatistics();
    odPairStatistics = data.getMatrixStatistics() && data.getPairsStatistics() != 0;
    activateDetection = data.getActivateDetection();
    storeDetection = data.storeDetectionEnabled() && activateDetection;
    keepHistoryDetection = activateDetection && data.getKeepHistoryDet();
    detectorTables = activateDetection;
    GKDataBaseInfo database = data.getDB();

    GKModel* model = replication->getModel();
    vehicleTypes.clear();
    for (int id : vehicleTypeIds)
        if (auto* vehicle = dynamic_cast<GKVehicle*>(model->getCatalog().find(unsigned(id))))
            vehicleTypes.push_back(vehicle);

    if (GKTrafficDemand* demand = scenario->getDemand()) {
        startTime = QDateTime(scenario->getDate(), demand->initialTime());
        runDuration = demand->duration();
        runDurationSeconds = runDuration.toSeconds();
    } else if (auto* plan = dynamic_cast<GKMasterControlPlan*>(scenario->getMasterControlPlan())) {
        startTime = QDateTime(scenario->getDate(), plan->initialTime());
        runDuration = plan->duration();
        runDurationSeconds = runDuration.toSeconds();
    } else {
        // A real data set carries no intervals here, so it cannot place the period either.
        const QString id = QString::number(scenario->getId());
        model->getLog().addWarning(
            QStringLiteral("Unable to set the initial and duration times for DB data. "
                           "Check out the Scenario <A HREF=\"OBJ_REF://%1\">%2</A> definition")
                .arg(id, id));
    }

    disaggregatedAggregation = true;
    statisticalInterval = data.getStatisticalInterval();
    statisticalIntervalSeconds = statisticalInterval.toSeconds();
    detectionInterval = data.getDetectionInterval();
    detectionIntervalSeconds = detectionInterval.toSeconds();

    calculator.setModel(model);
    calculator.setDatabase(database);
    calculator.setStartDate(startTime);
    calculator.setDuration(runDuration);
    calculator.setDataOriginId(replication->getDBId());
    calculator.enableAggregationForDisgregatedValues(disaggregatedAggregation);
    // A run's rows replace the earlier ones only when the run ends normally.
    calculator.setSingleTransaction(true);

    configureTimeSeries(replication);
    configureAttributes(replication);
}


void YXDBConnection::startGathering()
{
    if (!(activateStatistics && storeStatistics) && !(activateDetection && storeDetection)) {
        // Detections still go to their table, on a connection of their own.
        if (detectorTables) {
            extraTables = std::make_unique<DBExtraTables>();
            extraTables->createDatabaseAndTables(replication);
        }
        gatheringClosed = false;
        return;
    }
    if (!calculator.openDB()) {
        storeStatistics = false;
        storeDetection = false;
    }
    if (detectorTables) {
        // On the calculator's connection, inside its transaction: one writer per database.
        extraTables = std::make_unique<DBExtraTables>();
        QSqlDatabase& open = calculator.getOpenDatabase();
        extraTables->createDatabaseAndTables(replication, open.isOpen() ? &open : nullptr);
    }
    gatheringClosed = false;
    checkWrites();
}

void YXDBConnection::addIntervalValue(unsigned int type, unsigned int objectId, unsigned int attribute,
    double value, double deviation, unsigned int subObject)
{
    calculator.addIntervalValue(type, objectId, attribute, value, deviation, subObject);
}

void YXDBConnection::addIntervalValueByPos(unsigned int type, unsigned int position, unsigned int attribute,
    double value, double deviation, unsigned int subObject)
{
    calculator.addIntervalValueByPos(type, position, attribute, value, deviation, subObject);
}

int YXDBConnection::getArrayPositionForObject(unsigned int type, unsigned int objectId) const
{
    return calculator.getArrayPositionForObject(type, objectId);
}

int YXDBConnection::getArrayPositionForObject(unsigned int type, const QVector<unsigned int>& objectIds) const
{
    return calculator.getArrayPositionForObject(type, objectIds);
}

namespace {
int positionIn(
    const std::map<std::pair<unsigned int, unsigned int>, int>& positions, unsigned int a, unsigned int b)
{
    const auto found = positions.find({ a, b });
    return found == positions.end() ? -1 : found->second;
}
} // namespace

int YXDBConnection::getTurningPosition(unsigned int fromSection, unsigned int toSection) const
{
    return positionIn(turningPositions, fromSection, toSection);
}

int YXDBConnection::getTurningPollPosition(unsigned int fromSection, unsigned int toSection) const
{
    return positionIn(turningPollutionPositions, fromSection, toSection);
}

int YXDBConnection::getODPairPosition(unsigned int origin, unsigned int destination) const
{
    return positionIn(odPairPositions, origin, destination);
}

unsigned int YXDBConnection::getPollutionPos(const QString& name)
{
    const auto found = pollutantPositions.find(name);
    if (found != pollutantPositions.end())
        return found->second;
    // After the last key known: restored keys need not run from 0 without gaps.
    const unsigned int position = pollutantNames.empty() ? 0 : pollutantNames.rbegin()->first + 1;
    pollutantPositions[name] = position;
    pollutantNames[position] = name;
    return position;
}

QString YXDBConnection::getPollutionByKey(unsigned int position) const
{
    const auto found = pollutantNames.find(position);
    return found == pollutantNames.end() ? QString() : found->second;
}

void YXDBConnection::finishInterval(float, bool)
{
    if (!activateStatistics || !(keepHistoryStatistics || storeStatistics))
        return;
    calculator.closeInterval(statisticsGroup);
    checkWrites();
}

void YXDBConnection::finishIntervalDetection(float, bool)
{
    if (!activateDetection || !(keepHistoryDetection || storeDetection))
        return;
    calculator.closeInterval(detectionGroup);
    checkWrites();
}

void YXDBConnection::finishAggregationInterval()
{
    if (activateStatistics && (keepHistoryStatistics || storeStatistics))
        calculator.closeAggregatedInterval(statisticsGroup);
    finishAggregationIntervalDetection();
    calculator.closeAggregatedIntervalGreaterThan(lastKernelGroup);
    checkWrites();
}

void YXDBConnection::finishAggregationIntervalDetection()
{
    if (activateDetection && (keepHistoryDetection || storeDetection))
        calculator.closeAggregatedInterval(detectionGroup);
    checkWrites();
}

void YXDBConnection::checkWrites()
{
    if (calculator.hasFailedWrite() || (extraTables && extraTables->hasFailed()))
        stopStoring(QStringLiteral("a write to the results database failed"));
}

void YXDBConnection::stopStoring(const QString& reason)
{
    if (!storeStatistics && !storeDetection && !extraTables)
        return;
    const bool wasOpen = calculator.getOpenDatabase().isOpen() || (extraTables && extraTables->isOpen());
    if (extraTables)
        extraTables->removeDatabase(false);
    extraTables.reset();
    calculator.closeDB();
    storeStatistics = false;
    storeDetection = false;
    if (wasOpen && replication && replication->getModel())
        replication->getModel()->getLog().addError(
            tr("The results of replication %1 are not stored (%2); the database keeps its earlier results.")
                .arg(objectLink(replication), reason));
}

void YXDBConnection::finishGathering(bool commit)
{
    if (!gatheringClosed) {
        gatheringClosed = true;
        checkWrites();
        if (!commit) {
            stopStoring(QStringLiteral("the run did not end normally"));
        } else {
            if (extraTables)
                extraTables->removeDatabase(true);
            if (storeStatistics)
                storePollutants(replication);
            if (!calculator.commitWrites() || (extraTables && extraTables->hasFailed()))
                stopStoring(QStringLiteral("a write to the results database failed"));
            calculator.closeDB();
        }
    }
    if (extraTables) {
        extraTables->removeDatabase(false);
        extraTables.reset();
    }
}

void YXDBConnection::Close(bool markDone)
{
    finishGathering(markDone);
    storers.clear();
    // No old-format results database is ever attached, so there is no replication to mark done.
    oldFormatDatabase = nullptr;
    replicationId = -1;
}

void YXDBConnection::allIntervalsClosed() { }

YXDBConnection* YXDBConnection::createOutputConnection()
{
    auto* connection = new YXDBConnection;
    GKReplication* running = VRXConnGetReplication();
    connection->replicationId = running ? int(running->getId()) : -1;
    connection->oldFormatDatabase = nullptr;
    std::vector<int> types;
    const YXKModel& model = *YXKModel::getModel();
    for (int i = 1; i <= model.vehicleTypeCount && i < int(model.vehicleTypes.size()); i++)
        if (model.vehicleTypes[size_t(i)].id > 0)
            types.push_back(model.vehicleTypes[size_t(i)].id);
    connection->setupSQLStats(running, types);
    connection->startGathering();
    return connection;
}

bool YXDBConnection::isOutputConnectionEnabled(const YXDBConnection* connection)
{
    return connection && connection->replicationId != -1;
}

void YXDBConnection::closeOutputConnection(YXDBConnection* connection, int markDone)
{
    if (connection)
        connection->Close(markDone != 0);
}
