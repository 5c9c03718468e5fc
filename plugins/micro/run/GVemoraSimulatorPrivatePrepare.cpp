// Kernel preparation of a replication: network, calendar times, behavioural parameters, random
// seed, demand, statistics and detection records, and the kernel's initialisation.
#include "plugins/micro/run/GVemoraSimulatorPrivate.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKObjectConnection.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKType.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/demand/GKODMatrix.h"
#include "kernel/demand/GKScheduleDemandItem.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/demand/GKTrafficDemandItem.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/network/GKCenConnection.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKRoute.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKStatStream.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKScenarioInputData.h"
#include "microkernel/api/QKIApi.h"
#include "microkernel/api/QKIKernelServices.h"
#include "microkernel/api/YXExtension.h"
#include "microkernel/input/QKIBuildNetwork.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/run/AssignmentLink.h"
#include "microkernel/run/QKIRun.h"
#include "plugins/micro/connection/GVemoraConnection.h"
#include "plugins/micro/run/GVemoraSimulator.h"
#include "simlibs/dynassign/manager/DTAManager.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

#include <cstdlib>
#include <cstring>
#include <ctime>

namespace {

QString link(const GKObject* object)
{
    return QStringLiteral("<A HREF=\"OBJ_REF://%1\">%2</A>").arg(object->getId()).arg(object->getName());
}

/// Copies Latin-1 text into a fixed record field, cut and terminated.
template <size_t N> void copyText(char (&field)[N], const QString& text)
{
    const QByteArray bytes = text.toLatin1();
    std::strncpy(field, bytes.constData(), N - 1);
    field[N - 1] = '\0';
}

/// A column the experiment type may lack; a missing one reads as 0.
GKColumn* namedColumn(const GKExperiment* experiment, const char* name)
{
    const GKType* type = experiment->getType();
    return type ? type->getColumn(QLatin1String(name), GKType::eOnlyThisType) : nullptr;
}

double namedDouble(const GKExperiment* experiment, const char* name)
{
    const GKColumn* column = namedColumn(experiment, name);
    return column ? experiment->getDataValueDouble(column) : 0.0;
}

bool namedBool(const GKExperiment* experiment, const char* name)
{
    const GKColumn* column = namedColumn(experiment, name);
    return column && experiment->getDataValueBool(column);
}

/// A calloc'd id array the kernel frees; null for an empty list.
int* kernelIdArray(const QVector<int>& ids)
{
    if (ids.isEmpty())
        return nullptr;
    auto* array = static_cast<int*>(std::calloc(size_t(ids.size()), sizeof(int)));
    if (array)
        std::copy(ids.begin(), ids.end(), array);
    return array;
}

ParamModel modelParameters(const GKExperiment* e)
{
    ParamModel p {};
    p.simStep = e->getDataValueDouble(GKExperiment::simStepAtt);
    p.reactionAtStop = e->getDataValueDouble(GKExperiment::reactionAtStopAtt);
    p.reactionAtTrafficLight = e->getDataValueDouble(GKExperiment::reactionAtTrafficLightAtt);
    p.queueUpSpeed = e->getDataValueDouble(GKExperiment::queueUpSpeedAtt);
    p.queueLeavingSpeed = e->getDataValueDouble(GKExperiment::queueLeavingSeepAtt);
    p.applyTwoLanes = e->getDataValueBool(GKExperiment::applyTwoLanesAtt) ? 1 : 0;
    p.nbVehicles = e->getDataValueInt(GKExperiment::nbVehiclesAtt);
    p.maxDistance = e->getDataValueDouble(GKExperiment::maxDistanceAtt);
    p.maxSpeedDiff = e->getDataValueDouble(GKExperiment::maxSpeedDiffAtt);
    p.maxSpeedDiffRamp = e->getDataValueDouble(GKExperiment::maxSpeedDiffRampAtt);
    // Versions beyond the three known ones keep the first model.
    const int version = e->getDataValueInt(GKExperiment::carFollowingVersionAtt);
    p.carFollowingModel = version == 1 ? 42 : version == 2 ? 60 : 41;
    p.considerMinHeadway = e->getDataValueBool(GKExperiment::carFollowingConsiderMinHeadwayAtt) ? 1 : 0;
    p.newUpdateAlgorithm = !namedBool(e, "GKExperiment::UseNEWUPDATE") ? 0
        : namedBool(e, "GKExperiment::UseNEWUPDATEConstant")           ? 1
                                                                       : 2;
    p.stateAsReactionTime = 1;
    p.ignoreOverlapping = namedBool(e, "GKExperiment::IgnoreOverlaping") ? 1 : 0;
    p.overtakeRatio = e->getDataValueDouble(GKExperiment::overtakeAtt) / 100.0;
    p.recoverRatio = e->getDataValueDouble(GKExperiment::recoverAtt) / 100.0;
    p.onRampModel = e->getDataValueInt(GKExperiment::onrampModelAtt);
    const int lookAhead = e->getDataValueInt(GKExperiment::turnInLookAheadAtt);
    p.turnsInLookAhead = lookAhead < 1 ? 2 : lookAhead;
    p.useTargetLaneModel = namedBool(e, "GKExperiment::UseTargetLaneModel") ? 1 : 0;
    if (p.useTargetLaneModel) {
        p.nosingMinLevel1 = namedDouble(e, "GKExperiment::NosingMinLevel1");
        p.nosingMinLevel2 = namedDouble(e, "GKExperiment::NosingMinLevel2");
    }
    return p;
}

void reportParameters(const GKScenarioInputData& input, ParamReport& p)
{
    p = ParamReport {};
    if (!input.getActivateStatistics()) {
        copyText(p.interval, QStringLiteral("00:00:00"));
        p.noPrintOut = 1;
        return;
    }
    p.active = 1;
    copyText(p.interval, input.getStatisticalInterval().toString(false));
    p.system = input.getSystemStatistics() ? 1 : 0;
    p.sections = input.getSectionsStatistics() ? 1 : 0;
    p.lanes = p.sections && input.getSectionLanesStatistics() ? 1 : 0;
    p.turnings = input.getTurnsStatistics() ? 1 : 0;
    p.transytPre = input.getTransytStatistics() ? 1 : 0;
    p.flush = 1;
    p.allSections = input.getAllSectStatistics() ? 1 : 0;
    if (!p.allSections) {
        p.entranceSections = input.getEntrancesStatistics() ? 1 : 0;
        p.exitSections = input.getExitsStatistics() ? 1 : 0;
        QVector<int> ids;
        for (const GKSection* section : input.getSectListStatistics())
            if (section)
                ids.append(int(section->getId()));
        if (!ids.isEmpty()) {
            p.hasSectionList = 1;
            p.nbSections = ids.size();
            p.sectionIds = kernelIdArray(ids);
        }
    }
    p.polySectionLevel = 1;
    p.vehicleTypes = input.getVehTypeStatistics() ? 1 : 0;
    p.deviation = input.getDeviationStatistics() ? 1 : 0;
}

ParamODReport odParameters(const GKScenarioInputData& input)
{
    ParamODReport p {};
    if (!input.getActivateStatistics() || !input.getMatrixStatistics())
        return p;
    p.odStatistics = 1;
    auto fill = [](int kind, const QVector<GKCentroid*>& list, unsigned char& on, unsigned char& all,
                    QList<int>& ids) {
        on = kind != 0 ? 1 : 0;
        all = kind == 2 ? 1 : 0;
        if (on && !all)
            for (const GKCentroid* centroid : list)
                if (centroid)
                    ids.append(int(centroid->getId()));
    };
    fill(int(input.getOriginStatistics()), input.getOriginList(), p.origins, p.allOrigins, p.originIds);
    fill(int(input.getDestinationStatistics()), input.getDestinationList(), p.destinations, p.allDestinations,
        p.destinationIds);
    const int pairs = int(input.getPairsStatistics());
    p.pairs = pairs != 0 ? 1 : 0;
    p.allPairs = pairs == 2 ? 1 : 0;
    if (p.pairs && p.allPairs) {
        p.pairIds.append(qMakePair(-1, -1));
    } else if (p.pairs) {
        for (const GKPairStat& pair : input.getPairListStatistics())
            if (pair.origin || pair.destination)
                p.pairIds.append(qMakePair(pair.origin ? int(pair.origin->getId()) : -1,
                    pair.destination ? int(pair.destination->getId()) : -1));
    }
    return p;
}

ParamPTReport ptParameters(const GKScenarioInputData& input)
{
    ParamPTReport p {};
    if (!input.getActivateStatistics() || !input.getPTStatistics())
        return p;
    p.ptStatistics = 1;
    QVector<int> ids;
    for (const GKObject* object : input.getPTLinesStatistics())
        if (const auto* line = dynamic_cast<const GKRoute*>(object);
            line && line->isCorrect(nullptr, nullptr, nullptr))
            ids.append(int(line->getId()));
    p.nbLines = ids.size();
    p.lineIds = kernelIdArray(ids);
    p.vehicleTypes = input.getVehTypeStatistics() ? 1 : 0;
    p.deviation = input.getDeviationStatistics() ? 1 : 0;
    p.flush = 1;
    return p;
}

/// The demand's centroids with their section connectors, and its O/D schedule by centroid ids.
void fillAssignmentDemand(GKTrafficDemand& demand, const GKExperiment* experiment, DTANetworkSource& source)
{
    QSet<unsigned int> seen;
    for (GKCentroidConfiguration* configuration : demand.getCentroidConfigurations()) {
        if (!configuration)
            continue;
        for (GKCentroid* centroid : configuration->getCentroids()) {
            if (!centroid || !centroid->isActive() || seen.contains(centroid->getId()))
                continue;
            seen.insert(centroid->getId());
            DTACentroidSource made;
            made.id = centroid->getId();
            made.name = centroid->getName();
            made.origin = centroid->isOrigin();
            made.destination = centroid->isDestination();
            made.considerPercentages = int(centroid->getConsPercentages());
            made.useBestEntrance = centroid->getUseBestEntrance();
            made.arrivalType = experiment ? int(experiment->getArrivalType(centroid)) : 6;
            if (QVector<GKObjectConnection*>* connections = centroid->getConnections()) {
                centroid->recalculatePercentages();
                for (GKObjectConnection* connection : *connections) {
                    auto* link = dynamic_cast<GKCenConnection*>(connection);
                    const auto* section
                        = link ? dynamic_cast<const GKSection*>(link->getConnectionObject()) : nullptr;
                    if (!section)
                        continue;
                    (link->getConnectionType() == GKObjectConnection::eTo ? made.entrances : made.exits)
                        .append(qMakePair(section->getId(), double(link->getPercentage())));
                }
            }
            source.centroids.append(made);
        }
    }
    for (const GKScheduleDemandItem& entry : demand.getSchedule()) {
        GKTrafficDemandItem* demandItem = entry.getTrafficDemandItem();
        if (!demandItem)
            continue;
        DTADemandItemSource item;
        item.vehicle = dynamic_cast<GKVehicle*>(demandItem->getVehicle());
        item.from = entry.getFrom();
        item.duration = entry.getDuration();
        item.factor = entry.getFactor();
        auto* matrix = dynamic_cast<GKODMatrix*>(demandItem);
        GKCentroidConfiguration* configuration = matrix ? matrix->getCentroidConfiguration() : nullptr;
        // Traffic states give the item and its times, no trips.
        if (!configuration) {
            source.schedule.append(item);
            continue;
        }
        item.matrix = matrix;
        matrix->descompress();
        for (GKCentroid* origin : configuration->getCentroids())
            for (GKCentroid* destination : configuration->getCentroids()) {
                const double trips = origin && destination ? matrix->getTrips(origin, destination) : 0.0;
                if (trips > 0.0)
                    item.trips.insert(qMakePair(origin->getId(), destination->getId()), trips);
            }
        matrix->compress();
        source.schedule.append(item);
    }
}

} // namespace

bool GVemoraSimulatorPrivate::prepareVemora()
{
    GKModel* model = getModel();
    GKExperiment* experiment = replication ? replication->getExperiment() : nullptr;
    GKScenario* scenario = experiment ? experiment->getScenario() : nullptr;
    if (!model || !scenario)
        return false;
    GKTrafficDemand* demand = scenario->getDemand();
    VRXConnSetReplication(replication);
    if (DTAManager* manager = getDTAManager())
        manager->setSimulatorOnly(this);
    if (demand) {
        const QTime initial = demand->initialTime();
        // A scenario without a date still runs at the demand's time of day, on today's date.
        const QDate date = scenario->getDate().isValid() ? scenario->getDate() : QDate::currentDate();
        startTime = QDateTime(date, initial.isValid() ? initial : QTime(0, 0));
        demandDuration = demand->duration();
        endTime = startTime.addSecs(demandDuration.toSeconds());
    }
    context.setTime(startTime, endTime, startTime, 0);
    // Without a demand there is nothing to simulate: the kernel would run an empty network.
    if (!demand) {
        model->getLog().addError(tr("Error: Cannot Simulate: No traffic demand has been associated with the "
                                    "scenario %1.")
                                     .arg(link(scenario)));
        return false;
    }
    if (!demand->isValid(true))
        return false;
    if (buildNetwork(replication) != 0)
        return false;
    scenarioLoaded = true;

    ParamRunTime times {};
    copyText(times.date, startTime.date().toString(QStringLiteral("dd/MM/yyyy")));
    copyText(times.startTime, startTime.time().toString(Qt::TextDate));
    times.endTime = QTime(0, 0).secsTo(startTime.time()) + double(demandDuration.toSeconds());
    copyText(times.warmUp, experiment->getWarmupTime().toString(false));
    QKIParamRunTime(&times);

    const ParamModel parameters = modelParameters(experiment);
    if (parameters.useTargetLaneModel)
        qDebug(
            "The target-lane model's lane-changing and gap parameters are kept by the kernel as they are.");
    QKIParamModel(&parameters);

    ParamRandom random {};
    random.seed = int(replication->getRandomSeed());
    random.idReplication = int(replication->getDBId());
    QKIParamRandom(&random);
    QKISetODMatrixOptions(0, 0, int(experiment->getArrivalType()));
    // A demand the kernel refuses (its schedule reported) stops the run.
    if (connection->setTulvexDemand(scenario, nullptr) != 0)
        return false;
    const GKScenarioInputData& input = scenario->getInputData();
    QKICheckEnvModels(input.getFuelConsumption(), input.getPollutionEmission());
    handOverParameters(scenario);
    if (iniSimulation() != 0) {
        QKIUnloadScenarioFromRX();
        scenarioLoaded = false;
        return false;
    }
    return true;
}

void GVemoraSimulatorPrivate::handOverParameters(GKScenario* scenario)
{
    const GKScenarioInputData& input = scenario->getInputData();
    ParamReport report;
    reportParameters(input, report);
    QKIParamReport(&report);
    std::free(report.sectionIds);
    const ParamODReport od = odParameters(input);
    QKIParamODReport(&od);
    ParamPTReport pt = ptParameters(input);
    QKIParamPTReport(&pt);
    std::free(pt.lineIds);
    if (input.getStreamsStatistics()) {
        GKModel* model = getModel();
        QVector<int> ids;
        for (const GKStatStream* stream : input.getStatStreams()) {
            if (!stream || stream->getRoute().isEmpty())
                continue;
            ids.clear();
            for (const GKSection* section : stream->getRoute())
                if (section && (!restricted || isOn(section)))
                    ids.append(int(section->getId()));
            if (ids.size() == stream->getRoute().size())
                QKIParamReportAddStream(int(stream->getId()), ids);
            else if (warnings && model)
                model->getLog().addWarning(
                    tr("Statistical Stream %1 Discarded: some or all of its sections are out "
                       "of the sub-network.")
                        .arg(link(stream)));
        }
    }
    ParamDetection detection {};
    const bool on = input.getActivateDetection();
    copyText(
        detection.interval, on ? input.getDetectionInterval().toString(false) : QStringLiteral("00:00:00"));
    detection.storeDetection = on ? 1 : 0;
    detection.keepLastIntervalOnly = on ? 1 : 0;
    const GKExperiment* experiment = replication->getExperiment();
    detection.cycle = input.isCycleDetectionAsSimulationStep()
        ? experiment->getDataValueDouble(GKExperiment::simStepAtt)
        : double(input.getCycleDetection());
    QKIParamDetection(&detection);
}

int GVemoraSimulatorPrivate::iniSimulation()
{
    YXKModel& kernel = *YXKModel::getModel();
    // The kernel reports entering and leaving vehicles only to a run whose extensions want them.
    kernel.vehicleCreatedCallback = nullptr;
    kernel.vehicleCreatedContext = nullptr;
    kernel.vehicleDeletedCallback = nullptr;
    kernel.vehicleDeletedContext = nullptr;
    const RegisterFunctions* registry = RegisterFunctions::getRegisterFunctions();
    if (!interested[eEnteringList].empty() || (registry && registry->anyEnterVehicle()))
        installCreatedHook();
    if (!interested[eLeavingList].empty() || (registry && registry->anyFinishVehicle()))
        installRemovedHooks();
    kernel.vehicleSwapCallback = nullptr;
    vehicleTypeNames.clear();
    if (simulationMode != 3)
        initOneShotDTASimulation();
    kernel.setHybridMode(owner && owner->getHybridMode());
    const int result = QKIIniSimulation();
    if (result == 0) {
        vehicleTypeNames.insert(0, QStringLiteral("all"));
        const int types = kernel.vehicleTypeCount;
        if (types > 1)
            for (int i = 1; i <= types; ++i)
                vehicleTypeNames.insert(i, kernel.GetNameVehType(i));
    }
    QKIVehDisableGraphicalInf();
    if (simulationMode != 0)
        return result;
    GKModel* model = getModel();
    if (!model)
        return result;
    bool ok = false;
    const int lights
        = model->getPreferences().getValue(QStringLiteral("DYNAMIC::Simulation::Lights")).toInt(&ok, 10);
    if (!ok || lights <= 0)
        return result;
    QKIVehEnableGraphicalInf(false);
    SetBrakeLightDeceleration(model->getPreferences()
                                  .getValue(QStringLiteral("DYNAMIC::Simulation::brakeLightDeceleration"))
                                  .toDouble());
    return result;
}

void GVemoraSimulatorPrivate::initOneShotDTASimulation()
{
    // An assignment network without sections has no paths to give: O/D vehicles then stay out.
    DTAManager* manager = getDTAManager();
    if (!manager || manager->getNetwork().getSections().empty()
        || manager->getNetwork().getVehicles().empty())
        return;
    DTASimulator::initOneShotDTASimulation();
}

void GVemoraSimulatorPrivate::configureDTAObjects()
{
    if (DTAManager* manager = getDTAManager())
        LinkAssignmentNetwork(*YXKModel::getModel(), manager->getNetwork());
}

void GVemoraSimulatorPrivate::setAssignmentSource()
{
    DTANetworkSource source;
    GKExperiment* experiment = replication ? replication->getExperiment() : nullptr;
    GKScenario* scenario = experiment ? experiment->getScenario() : nullptr;
    GKTrafficDemand* demand = scenario ? scenario->getDemand() : nullptr;
    source.model = getModel();
    source.replication = replication;
    source.replicationId = replication ? replication->getId() : 0;
    source.randomSeed = replication ? int(replication->getRandomSeed()) : 1;
    source.hasDemand = demand != nullptr;
    if (experiment) {
        source.warmUp = unsigned(std::max<qint64>(0, experiment->getWarmupTime().toSeconds()));
        source.defaultArrivalType = int(experiment->getArrivalType());
    }
    if (demand) {
        source.demandType = demand->getDemandType() == GKTrafficDemand::eODMatrix ? 0 : 1;
        const QTime initial = demand->initialTime();
        source.initialTime = initial.isValid() ? unsigned(QTime(0, 0).secsTo(initial)) : 0u;
        source.factor = demand->getFactor();
        fillAssignmentDemand(*demand, experiment, source);
    }
    setReplication(source);
}
