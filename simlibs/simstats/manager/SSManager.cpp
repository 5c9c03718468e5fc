#include "simlibs/simstats/manager/SSManager.h"
#include "simlibs/simstats/network/SSModelObjects.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKDetector.h"
#include "kernel/network/GKSection.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"

#include <QCoreApplication>

namespace {

const QStringList tripNames = { "nbveh", "spd1", "spdh", "ttime", "dtime", "travel", "traveltime" };

} // namespace

SSManager::AttributeGroup::AttributeGroup(const QStringList& attributeNames)
    : names(attributeNames)
    , entries(attributeNames.size())
{
}

SSManager::StatisticAttribute* SSManager::AttributeGroup::find(const QString& name)
{
    const int index = names.indexOf(name);
    return index < 0 ? nullptr : &entries[index];
}

SSManager::SSManager()
    : sectionAttributes({ "flow", "count", "density", "speed", "spdh", "ttime1", "flow_capacity", "qmean",
        "dtime1", "qvmean", "qvmax" })
    , turnAttributes({ "flow" })
    , systemAttributes({ "flow", "ttime1", "speed", "spdh", "density", "dtime1", "qmean", "qvmean", "qvmax",
          "vIn", "vOut", "vWait" })
    , detectorAttributes({ "count", "speed", "density", "flow_capacity" })
    , originAttributes(tripNames)
    , destinationAttributes(tripNames)
    , streamAttributes({ "flow", "speed", "spdh", "ttime", "dtime", "travel", "traveltime" })
    , laneAttributes({ "lane", "flow", "density", "qmean", "qmax" })
    , odPairAttributes(tripNames)
    , ptLineAttributes({ "nbveh", "speed", "spdh", "ttime", "dtime", "travel", "traveltime" })
    , seed(0)
{
    initNull();
}

SSManager::SSManager(GKReplication* value)
    : SSManager()
{
    setReplication(value);
}

SSManager::~SSManager() = default;

void SSManager::initNull()
{
    model = nullptr;
    replication = nullptr;
    dueMode = false;
    storeStatistics = activateStatistics = keepHistoryStatistics = false;
    activatePastCosts = keepPastCostsInMemory = false;
    storeDetection = keepHistoryDetection = false;
    perVehicleType = pastCostsPerVehicleType = false;
    gatherSections = gatherTurns = gatherSystem = gatherDetectors = false;
    gatherOrigins = gatherDestinations = gatherStreams = gatherSectionLanes = false;
    gatherTrajectories = gatherODPairs = gatherPTLines = false;
    saveSectionCost = hybridEnabled = false;
    statisticsIntervalIndex = detectionIntervalIndex = 0;
    databaseClosed = true;
    storeEnabled = true;
    systemPosition = -1;
    replicationId = 0;
}

GKScenarioInputData* SSManager::inputData() const
{
    GKScenario* scenario = SSScenarioOf(replication);
    return scenario ? &scenario->getInputData() : nullptr;
}

void SSManager::setReplication(GKReplication* value)
{
    initNull();
    GKScenario* scenario = SSScenarioOf(value);
    GKTrafficDemand* demand = scenario ? scenario->getDemand() : nullptr;
    if (!demand)
        return;
    replication = value;
    model = value->getModel();
    calculator.setModel(model);
    const GKScenarioInputData& in = scenario->getInputData();
    databaseInfo = in.getDB();
    calculator.setDatabase(databaseInfo);
    perVehicleType = in.getVehTypeStatistics();
    vehicleTypes.clear();
    if (perVehicleType) {
        for (GKObject* agent : demand->getUsedVehicles()) {
            if (dynamic_cast<GKVehicle*>(agent))
                vehicleTypes.append(agent);
        }
    }
    statisticsInterval = in.getStatisticalInterval();
    detectionInterval = in.getDetectionInterval();
    initialDateTime = QDateTime(scenario->getDate(), demand->initialTime());
    demandDuration = demand->duration();
    GKExperiment* experiment = value->getExperiment();
    dueMode = experiment && experiment->getEngineMode() == 0;
}

void SSManager::initStats(QHash<unsigned int, unsigned int>& sectionPositions)
{
    GKScenarioInputData* in = inputData();
    if (!replication || !model || !in)
        return;
    activateStatistics = in->getActivateStatistics();
    storeStatistics = in->storeStatisticsEnabled() && activateStatistics && storeEnabled;
    keepHistoryStatistics = in->getKeepHistoryStat() && activateStatistics;
    gatherDetectors = in->getActivateDetection();
    storeDetection = in->storeDetectionEnabled() && gatherDetectors && storeEnabled;
    keepHistoryDetection = in->getKeepHistoryDet() && gatherDetectors;
    // Interval values divide by the interval and its count divides the demand by it.
    if (activateStatistics && statisticsInterval.toSeconds() <= 0) {
        model->getLog().addError(QCoreApplication::translate("SSManager",
            "The statistics interval of replication %1 is not positive: no statistics are gathered.")
                                     .arg(replication->getId()));
        activateStatistics = storeStatistics = keepHistoryStatistics = false;
    }
    if (gatherDetectors && detectionInterval.toSeconds() <= 0) {
        model->getLog().addError(QCoreApplication::translate("SSManager",
            "The detection interval of replication %1 is not positive: no detector measures are gathered.")
                                     .arg(replication->getId()));
        gatherDetectors = storeDetection = keepHistoryDetection = false;
    }

    const bool keep = storeStatistics || keepHistoryStatistics;
    gatherSections = in->getSectionsStatistics() && keep;
    gatherTurns = in->getTurnsStatistics() && keep;
    gatherSystem = in->getSystemStatistics() && keep;
    gatherODPairs
        = in->getMatrixStatistics() && keep && in->getPairsStatistics() != GKScenarioInputData::eNone;
    gatherOrigins
        = in->getMatrixStatistics() && keep && in->getOriginStatistics() != GKScenarioInputData::eNone;
    gatherDestinations
        = in->getMatrixStatistics() && keep && in->getDestinationStatistics() != GKScenarioInputData::eNone;
    gatherPTLines = in->getPTStatistics() && keep;
    gatherStreams = in->getStreamsStatistics() && keep;
    gatherSectionLanes = in->getSectionLanesStatistics() && keep;

    calculator.setStartDate(initialDateTime);
    calculator.setDuration(demandDuration);
    calculator.setDataOriginId(replication->getDBId());
    calculator.enableAggregationForDisgregatedValues(perVehicleType);
    replicationId = replication->getId();

    gatherTrajectories = in->getTrajectoriesStatistics();
    if (gatherTrajectories) {
        trajectoryConditions = in->getTrajectoryListStatistics();
        gatherTrajectories = !trajectoryConditions.isEmpty();
    }
    if (!activateStatistics && !gatherDetectors)
        return;
    configureTimeSeries(replication);
    network.build(replication, perVehicleType, gatherSectionLanes, this);
    configureAttributes(replication, sectionPositions);
}

bool SSManager::considerSection(GKSection* section, GKColumn* behaviourModelColumn) const
{
    GKScenarioInputData* in = inputData();
    if (!section || !in)
        return false;
    if (!gatherSections) {
        if (!gatherDetectors || !section->getTopObjects())
            return false;
        for (GKGeoObject* top : *section->getTopObjects()) {
            auto* detector = dynamic_cast<GKDetector*>(top);
            if (detector && detector->getDataValueBool(GKDetector::gatherStatsAtt))
                return true;
        }
        return false;
    }
    const bool taken = in->getAllSectStatistics() || (in->getEntrancesStatistics() && !section->getOrigin())
        || (in->getExitsStatistics() && !section->getDestination()) || in->isSectionInStatistics(section);
    if (!taken)
        return false;
    if (hybridEnabled && behaviourModelColumn)
        return section->getDataValueInt(behaviourModelColumn) == 1;
    return true;
}

bool SSManager::considerODPair(
    GKCentroid* origin, GKCentroid* destination, const QSet<QPair<int, int>>& pairs) const
{
    if (pairs.isEmpty() || !origin || !destination)
        return false;
    const int o = int(origin->getId());
    const int d = int(destination->getId());
    if (!pairs.contains(qMakePair(o, d)) && !pairs.contains(qMakePair(o, -1))
        && !pairs.contains(qMakePair(-1, d)))
        return false;
    const GKScenario* scenario = SSScenarioOf(replication);
    const GKTrafficDemand* demand = scenario ? scenario->getDemand() : nullptr;
    return demand && demand->getTrips(origin, destination, nullptr, replication->getExperiment()) > 0;
}

void SSManager::startGathering()
{
    if (!storeStatistics && !(activatePastCosts && saveSectionCost))
        return;
    storeStatistics = calculator.openDB();
    databaseClosed = false;
}

void SSManager::finishGathering()
{
    if (!storeStatistics && !(activatePastCosts && saveSectionCost))
        return;
    if (databaseClosed)
        return;
    calculator.closeDB();
    databaseClosed = true;
}

void SSManager::finishIteration()
{
    calculator.deleteValues();
    network.resetData();
    statisticsIntervalIndex = 0;
    detectionIntervalIndex = 0;
}

void SSManager::resetTransitory(double time)
{
    if (gatherSections)
        network.resetTimeLinks(time, true);
    network.resetTimeReplication(time, true);
}

void SSManager::finishStatisticsInterval(float time, bool last)
{
    if (!keepHistoryStatistics && !storeStatistics) {
        ++statisticsIntervalIndex;
        return;
    }
    preFinishStatisticalInterval(time);
    network.resetTimeLinks(double(time), false);
    network.resetTimeReplication(double(time), false);
    calculator.closeInterval(0);
    if (last)
        calculator.closeAggregatedInterval(0);
    calculateAggreationStatisticalInterval(last);
    ++statisticsIntervalIndex;
}

void SSManager::finishDetectorInterval(float time, bool last)
{
    if (!keepHistoryDetection && !storeDetection) {
        ++detectionIntervalIndex;
        return;
    }
    network.resetTimeDetectors(double(time), false);
    calculator.closeInterval(2);
    if (last)
        calculator.closeAggregatedInterval(2);
    ++detectionIntervalIndex;
}

void SSManager::finishStatisticsDetectorInterval(float time, bool last)
{
    const bool statistics = keepHistoryStatistics || storeStatistics;
    const bool detection = keepHistoryDetection || storeDetection;
    if (statistics) {
        preFinishStatisticalInterval(time);
        network.resetTimeLinks(double(time), false);
        network.resetTimeReplication(double(time), false);
    }
    if (detection)
        network.resetTimeDetectors(double(time), false);
    calculator.closeInterval(0);
    calculator.closeInterval(2);
    if (last && statistics)
        calculator.closeAggregatedInterval(0);
    if (last && detection)
        calculator.closeAggregatedInterval(2);
    if (statistics)
        calculateAggreationStatisticalInterval(last);
    ++statisticsIntervalIndex;
    ++detectionIntervalIndex;
}

void SSManager::restoreSimulationData()
{
    if (!replication)
        return;
    if (!calculator.openDB())
        return;
    if (calculator.restoreData()) {
        replication->setSimulationStatus(3);
        replication->setStatus(GKObject::eModified);
    }
    calculator.closeDB();
}

void SSManager::calculateAverage(const QVector<QPair<unsigned int, unsigned int>>& replications)
{
    if (!replication || !calculator.openDB())
        return;
    calculator.computeReplicationsMean(
        replication->getId(), replication->getExternalId(), replication->getDBId(), replications);
    calculator.closeDB();
}
