#include "simlibs/dynassign/simulator/DTASimulator.h"

#include "kernel/control/GKMasterControlPlan.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSystem.h"
#include "kernel/demand/GKFunctionCost.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "simlibs/dynassign/events/DTAEventList.h"
#include "simlibs/dynassign/manager/DTAManager.h"
#include "simlibs/dynassign/network/DTANetwork.h"
#include "simlibs/dynassign/network/DTASection.h"
#include "simlibs/dynassign/network/DTATurning.h"
#include "simlibs/dynassign/statistics/DTAStatistics.h"
#include "simlibs/simstats/network/SSModelObjects.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <limits>

namespace {

std::atomic<bool> debugDumps { false };

QString tr(const char* text)
{
    return QCoreApplication::translate("DTASimulator", text);
}

QString objectLink(unsigned int id, const QString& name)
{
    return QStringLiteral("<A HREF=\"OBJ_REF://%1\">%2</A>")
        .arg(id)
        .arg(name.isEmpty() ? QString::number(id) : name);
}

} // namespace

DTASimulator::DTASimulator()
    : eventManager(std::make_unique<DTAEventList>())
{
}

DTASimulator::~DTASimulator() = default;

void DTASimulator::setDebugDumps(bool value)
{
    debugDumps = value;
}

void DTASimulator::setReplication(const DTANetworkSource& source)
{
    replication = source;
    absInitialTime = source.initialTime;
    warmUpPeriod = source.warmUp;
    unsigned int end = source.initialTime;
    for (const DTADemandItemSource& item : source.schedule)
        end = std::max(end, item.from + item.duration);
    durationSimulation = (end - source.initialTime) + warmUpPeriod;
}

QTime DTASimulator::getInitialTime() const
{
    return QTime(0, 0).addSecs(static_cast<int>(absInitialTime));
}

bool DTASimulator::canSimulate() const
{
    GKModel* model = replication.model;
    auto error = [model](const QString& heading, const QString& message) {
        GKSystem::getSystem().disableWaitCursor();
        if (model)
            model->getLog().addError(heading + QStringLiteral(": ") + message);
    };
    const QString cannot = tr("Error: Cannot Simulate");
    if (!dtaManager || dtaManager->getIsSimulating()) {
        error(tr("Error: Vemora simulator busy"),
            tr("Vemora is currently simulating a network. Wait until it completes the current simulation "
               "before "
               "starting a new one."));
        return false;
    }
    if (!replication.hasDemand) {
        error(cannot,
            tr("No traffic demand has been associated with the scenario %1.").arg(objectLink(0, QString())));
        return false;
    }
    bool result = true;
    bool overlapped = false;
    for (int i = 0; i < replication.schedule.size() && !overlapped; ++i) {
        for (int j = i + 1; j < replication.schedule.size(); ++j) {
            const DTADemandItemSource& a = replication.schedule[i];
            const DTADemandItemSource& b = replication.schedule[j];
            if (a.vehicle == b.vehicle && a.from < b.from + b.duration && b.from < a.from + a.duration) {
                overlapped = true;
                break;
            }
        }
    }
    if (overlapped) {
        error(
            cannot, tr("Traffic demand %1 contains overlapped demand items.").arg(objectLink(0, QString())));
        result = false;
    } else {
        int withVehicle = 0;
        for (const DTADemandItemSource& item : replication.schedule)
            withVehicle += item.vehicle ? 1 : 0;
        if (replication.schedule.isEmpty()) {
            error(cannot, tr("Traffic demand %1contains no data.").arg(objectLink(0, QString())));
            result = false;
        } else if (withVehicle != replication.schedule.size()) {
            error(cannot,
                tr("Erroneous data in traffic demand %1. (No vehicle assigned?)")
                    .arg(objectLink(0, QString())));
            result = false;
        }
    }
    GKExperiment* experiment = replication.replication ? replication.replication->getExperiment() : nullptr;
    if (replication.demandType != 0 && experiment
        && experiment->getSimulatorEngine() == GKExperiment::eMeso) {
        error(cannot, tr("Traffic demand %1 is defined with states.").arg(objectLink(0, QString())));
        return false;
    }
    if (!result)
        return false;
    warnOutsideMasterControlPlan();
    auto link = [](const GKObject* object) { return objectLink(object->getId(), object->getExtendedId()); };
    auto wronglyDefined = [](GKFunctionCost* function) {
        int position = -1;
        return function->parserFunction(QString(), position) != GKFunctionExpress::eParsed;
    };
    if (experiment && experiment->getDataValueInt(GKExperiment::routeChoiceTypeAtt) == 6) {
        auto* function
            = dynamic_cast<GKFunctionCost*>(experiment->getDataValueObject(GKExperiment::userFunctionAtt));
        if (!function) {
            error(cannot, tr("No Route Choice Function assigned in the Experiment %1").arg(link(experiment)));
            return false;
        }
        if (wronglyDefined(function)) {
            error(cannot, tr("Function %1 is wrongly defined").arg(link(function)));
            return false;
        }
    }
    // Each cost function is parsed once; the turning that shows the first fault is the last visited.
    QSet<GKFunctionCost*> parsed;
    SSForEachObject(model, "GKTurning", [&](GKObject* turning) {
        if (!result)
            return;
        for (const GKColumn* column : { GKTurning::initialFunctionAtt, GKTurning::dynamicFunctionAtt }) {
            auto* function = dynamic_cast<GKFunctionCost*>(turning->getDataValueObject(column));
            if (!function || parsed.contains(function))
                continue;
            if (wronglyDefined(function)) {
                error(cannot, tr("Function %1 is wrongly defined").arg(link(function)));
                result = false;
            } else {
                parsed.insert(function);
            }
        }
    });
    if (result && experiment && experiment->getEngineMode() == GKExperiment::eDUE
        && experiment->getStoppingCriteriaIterations() <= 0) {
        error(cannot, tr("Number of iterations must be greater than 0."));
        result = false;
    }
    return result;
}

void DTASimulator::warnOutsideMasterControlPlan() const
{
    GKModel* model = replication.model;
    const GKScenario* scenario = SSScenarioOf(replication.replication);
    const auto* plan
        = scenario ? dynamic_cast<const GKMasterControlPlan*>(scenario->getMasterControlPlan()) : nullptr;
    if (!model || !plan)
        return;
    qint64 demandEnd = replication.initialTime;
    for (const DTADemandItemSource& item : replication.schedule)
        demandEnd = std::max<qint64>(demandEnd, qint64(item.from) + item.duration);
    const qint64 demandDuration = demandEnd - replication.initialTime;
    const qint64 planStart = QTime(0, 0).secsTo(plan->initialTime());
    const qint64 planDuration = plan->duration().toSeconds();
    if (qint64(replication.initialTime) >= planStart && demandEnd <= planStart + planDuration)
        return;
    if (model->getPreferences()
            .getValue(QStringLiteral("DYNAMIC::Simulation::showSimulationWarnings"))
            .toInt()
        <= 0)
        return;
    const QLocale locale = QLocale::system();
    model->getLog().addWarning(
        tr("Some times of the demand are not included in the master control plan. Demand: %1 Duration %2, "
           "master control plan: %3 Duration %4. No Control information will be used for the times not "
           "defined.")
            .arg(locale.toString(QTime(0, 0).addSecs(static_cast<int>(replication.initialTime))))
            .arg(GKTimeDuration(0, 0, 0, 0).addSecs(demandDuration).toString())
            .arg(locale.toString(plan->initialTime()))
            .arg(plan->duration().toString()));
}

void DTASimulator::initOneShotDTASimulation()
{
    qDebug("DTASimulator::initOneShotDTASimulation");
    iterationInfo.clear();
    oneShot = 1;
    configureDTAObjects();
    dtaManager->setIsIterativeProcess(false);
    dtaManager->initOD(1, true);
}

void DTASimulator::initIterativeDTASimulation(unsigned int maxIterations, double rgap)
{
    qDebug("DTASimulator::initIterativeDTASimulation");
    DTAManager::clearManager();
    dtaManager->setIsIterativeProcess(true);
    dtaManager->getDescription().configure(
        replication.replication ? replication.replication->getExperiment() : nullptr);
    dtaManager->setSimulator(this);
    iterationInfo.clear();
    rgapThreshold = rgap;
    oneShot = 0;
    maxNumIterations = maxIterations;
}

void DTASimulator::initIterDTA(unsigned int iteration, bool repeat, bool last)
{
    currentIteration = iteration;
    dtaManager->initOD(iteration, last);
    if (!repeat)
        iterationInfo.push_back(DTAIterationTask());
}

void DTASimulator::setTimes(double dnl, double msa, double sp, double rgap)
{
    if (currentIteration == 0 || currentIteration > iterationInfo.size())
        return;
    DTAIterationTask& task = iterationInfo[currentIteration - 1];
    task.dnlTime = dnl;
    task.msaTime = msa;
    task.spTime = sp;
    task.rgapTime = rgap;
}

bool DTASimulator::canFinishIterativeDTA(unsigned int iteration) const
{
    if (iteration > maxNumIterations)
        return true;
    if (iteration <= 2)
        return false;
    const double gap
        = dtaManager ? dtaManager->getMaxRGAP(iteration - 1) : std::numeric_limits<double>::max();
    qDebug("RGAP  MAX = %f", gap);
    return gap < rgapThreshold;
}

DTASimulator::DTAIterationTask DTASimulator::getMeanIterationInfo(double* total) const
{
    DTAIterationTask mean;
    const unsigned int n
        = std::min<unsigned int>(currentIteration, static_cast<unsigned int>(iterationInfo.size()));
    double sum = 0.0;
    unsigned int waiting = 0, inside = 0, gone = 0;
    for (unsigned int i = 0; i < n; ++i) {
        const DTAIterationTask& task = iterationInfo[i];
        mean.dnlTime += task.dnlTime;
        mean.spTime += task.spTime;
        mean.msaTime += task.msaTime;
        mean.rgapTime += task.rgapTime;
        waiting += static_cast<unsigned int>(task.vehiclesWaitingOut);
        inside += static_cast<unsigned int>(task.vehiclesInside);
        gone += static_cast<unsigned int>(task.vehiclesGoneOut);
        sum += task.dnlTime + task.spTime + task.msaTime + task.rgapTime;
    }
    if (total)
        *total = sum;
    // No recorded iteration gives a zero record rather than a division by zero.
    if (n == 0)
        return mean;
    mean.dnlTime /= n;
    mean.spTime /= n;
    mean.msaTime /= n;
    mean.rgapTime /= n;
    mean.vehiclesWaitingOut = static_cast<int>(waiting / n);
    mean.vehiclesInside = static_cast<int>(inside / n);
    mean.vehiclesGoneOut = static_cast<int>(gone / n);
    return mean;
}

void DTASimulator::setFCalculateMeanWaitingTime(MeanWaitingTimeFunction function, void* data)
{
    fCalculateMeanWaitingTime = function;
    meanWaitingTimeData = data;
}

double DTASimulator::noFlowTime(void* sectionPointer, void* turningPointer, int type) const
{
    if (!fCalculateMeanWaitingTime)
        return 0.0;
    const double estimate
        = fCalculateMeanWaitingTime(meanWaitingTimeData, sectionPointer, turningPointer, type, false);
    if (estimate >= 0)
        return estimate;
    auto* section = static_cast<DTASection*>(sectionPointer);
    DTAStatistics* stats = dtaManager ? dtaManager->getStats() : nullptr;
    if (!section || !stats || !turningPointer)
        return -1.0;
    if (type >= 0 && section->hasReservedLanes()) {
        const double second
            = fCalculateMeanWaitingTime(meanWaitingTimeData, sectionPointer, turningPointer, type, true);
        if (second >= 0)
            return second;
    }
    // The least travel time among the section's turnings that had flow.
    double best = -1.0;
    const float now = static_cast<float>(getTime());
    for (DTATurning* turning : section->getTurnings()) {
        if (stats->getFlowT(now, section, turning, type) <= 0)
            continue;
        const double time = stats->getTravelTimeT(section, turning, type);
        if (best < 0 || time < best)
            best = time;
    }
    return best;
}

double DTASimulator::getTravelTimeSectionNoFlowNoVT(void* section) const
{
    return noFlowTime(section, nullptr, -1);
}

double DTASimulator::getTravelTimeSectionNoFlowVT(void* section, int vehicleTypeIndex) const
{
    return noFlowTime(section, nullptr, vehicleTypeIndex);
}

double DTASimulator::getTravelTimeTurningNoFlowNoVT(void* section, void* turning) const
{
    return noFlowTime(section, turning, -1);
}

double DTASimulator::getTravelTimeTurningNoFlowVT(void* section, void* turning, int vehicleTypeIndex) const
{
    return noFlowTime(section, turning, vehicleTypeIndex);
}

void DTASimulator::startWriteInLog(const QString& title)
{
    GKModel* model = replication.model;
    if (!model)
        return;
    const QFileInfo document(model->getDocumentFileName());
    logFile = document.absolutePath() + QDir::separator() + document.completeBaseName() + QStringLiteral(" ")
        + QString::number(replication.replicationId) + QStringLiteral("_DUE.log");
    QFile file(logFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&file);
    out << "Network name: " << document.fileName() << "\n";
    out << "Result Id: " << replication.replicationId << "\n";
    out << title << "\n";
    out << "Started at: " << QDateTime::currentDateTime().toString()
        << ". Memory at this moment: " << DTAManager::getProcessMemory() << "\n";
}

void DTASimulator::writeInLog(const QString& text)
{
    if (logFile.isEmpty())
        return;
    QFile file(logFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    QTextStream out(&file);
    out << QDateTime::currentDateTime().toString() << " Iteration: " << currentIteration
        << " Memory: " << DTAManager::getProcessMemory() << " :: " << text << "\n";
}

void DTASimulator::finishWriteInLog()
{
    writeInLog(QStringLiteral("All simulation finished!"));
    logFile.clear();
}

void DTASimulator::printRGap() const
{
    if (!debugDumps || !dtaManager)
        return;
    QFile file(QDir::temp().filePath(QStringLiteral("rgap.txt")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return;
    QTextStream out(&file);
    for (const std::vector<double>& row : dtaManager->getRGAP()) {
        for (double value : row)
            out << QString::asprintf("\t%f", value);
        out << "\n";
    }
}
