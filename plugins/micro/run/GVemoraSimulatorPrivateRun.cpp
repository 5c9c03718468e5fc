// The life cycle of one replication run: start, pre-run step, warm-up, steps, cancel and the
// post-run step.
#include "plugins/micro/run/GVemoraSimulatorPrivate.h"

#include "gui/mainwindow/GGui.h"
#include "gui/view2d/G2DView.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKTask.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKScenarioInputData.h"
#include "microkernel/api/QKIApi.h"
#include "microkernel/api/QKIRunServices.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/run/QKIRun.h"
#include "plugins/micro/dialog/GTulvexSimControlDialog.h"
#include "plugins/micro/module/GTulvexModule.h"
#include "simlibs/dynassign/manager/DTAManager.h"

#include <QDebug>

#include <ctime>

namespace {

QString objectLink(const GKObject* object)
{
    return object
        ? QStringLiteral("<A HREF=\"OBJ_REF://%1\">%2</A>").arg(object->getId()).arg(object->getName())
        : QString();
}

int detectionAlarm(void* context, double)
{
    static_cast<GVemoraSimulatorPrivate*>(context)->vemoraDetectionReady();
    return 0;
}

int statisticsAlarm(void* context, double)
{
    static_cast<GVemoraSimulatorPrivate*>(context)->vemoraStatsReady();
    return 0;
}

int routeChoiceAlarm(void* context, double)
{
    static_cast<GVemoraSimulatorPrivate*>(context)->vemoraPathsStatReady();
    return 0;
}

// Changed control junctions reach no run data yet.
void controlJunctionModified(void*, int) { }

void newControlPlanForJunction(void* context, int junction)
{
    static_cast<GVemoraSimulatorPrivate*>(context)->controlPlanChanged(junction);
}

} // namespace

QString GVemoraSimulatorPrivate::runLink() const
{
    const GKExperiment* experiment = replication ? replication->getExperiment() : nullptr;
    return QStringLiteral("experiment: %1 (replication: %2)")
        .arg(objectLink(experiment), objectLink(replication));
}

void GVemoraSimulatorPrivate::setSimulationData(GKModel* model, GKReplication* value, int mode)
{
    if (model)
        GKSystem::getSystem().setActiveModel(model);
    replication = value;
    simulationMode = mode;
    cancelled = false;
    setSimControl(nullptr);
    const GKExperiment* experiment = replication ? replication->getExperiment() : nullptr;
    const GKScenario* scenario = experiment ? experiment->getScenario() : nullptr;
    problemNet = scenario ? scenario->getProblemNet() : nullptr;
    if (model)
        preferencesChanged(model);
    setAssignmentSource();
}

bool GVemoraSimulatorPrivate::startSimulation()
{
    GKModel* model = getModel();
    GKExperiment* experiment = replication ? replication->getExperiment() : nullptr;
    if (!model || !experiment)
        return false;
    const QDateTime now = QDateTime::currentDateTime();
    replication->setInitSimulationTime(now);
    replication->setEndSimulationTime(now);
    replication->setSimulatorName(QStringLiteral("Microscopic Simulator"));
    replication->setSimulatorVersion(
        QStringLiteral("Version %1 (R%2)").arg(QStringLiteral("6.1.1")).arg(4318));
    YXKModel& kernel = *YXKModel::getModel();
    kernel.threadCount = int(experiment->getNbThreadsSim());
    DTAManager& manager = DTAManager::getManager();
    setDTAManager(&manager);
    kernel.assignmentManager = &manager;
    if (!canSimulate()) {
        model->getLog().addWarning(tr("Could not simulate a microscopic simulation for %1.").arg(runLink()));
        return false;
    }
    // O/D vehicles take their paths from an assignment network built from the replication's
    // demand; a demand of traffic states needs none.
    if (DTASimulator::getReplication().demandType == 0)
        manager.setSimulator(this);
    else
        manager.setSimulatorOnly(this);
    readExtensions();
    prepareExtensions();
    // A start that fails once the assignment began must not leave it busy for every later run.
    if (!prepareVemora()) {
        manager.setFinishSimulation();
        GKSystem::getSystem().disableWaitCursor();
        model->reportError(tr("Error: Cannot Simulate"),
            tr("Vemora cannot simulate this replication.\n Run Check and Fix Network from the Tools menu to "
               "detect all the errors."));
        return false;
    }
    if (!preSimulate()) {
        manager.setFinishSimulation();
        return false;
    }
    busy = true;
    autoSaveWasOn = false;
    return true;
}

bool GVemoraSimulatorPrivate::preSimulate()
{
    GKModel* model = getModel();
    if (!initExtensions())
        return false;
    resetViews();
    model->getLog().addInfo(tr("Microscopic simulation ready for %1").arg(runLink()));
    const GKScenario* scenario = replication->getExperiment()->getScenario();
    const GKScenarioInputData& input = scenario->getInputData();
    statisticalInterval = input.getStatisticalInterval();
    detectionInterval = input.getDetectionInterval();
    if (gm)
        gm->resetAttributes(replication);
    QStringList names;
    for (const QString& name : vehicleTypeNames)
        names.append(name);
    if (input.getActivateStatistics() && !statisticalInterval.isNull()) {
        if (gm) {
            gm->createSectionAttributes(model, replication, names);
            gm->createBusStopAttributes(replication);
            gm->createNodeAndTurningAttributes(model, replication, names);
        }
        QKISetAlarmStatisticsCallback(statisticsAlarm, this);
    }
    if (input.getActivateDetection() && !detectionInterval.isNull()) {
        if (gm)
            gm->createDetectorAttributes(model, replication, names);
        QKISetAlarmDetectionCallback(detectionAlarm, this);
    }
    if (input.getActivatePathStat() && !detectionInterval.isNull())
        QKISetAlarmRouteChoiceCallback(routeChoiceAlarm, this);
    ECISetModifyControlJunctionCallback(controlJunctionModified, this);
    ECISetNewControlPlanForControlJunctionCallback(newControlPlanForJunction, this);
    findStepDataColumns();
    simVehicleType = model->getType(QStringLiteral("GKSimVehicle"));
    simPTVehicleType = model->getType(QStringLiteral("GKSimPTVehicle"));
    simIncidentType = model->getType(QStringLiteral("GKSimIncident"));
    trafficLightType = model->getType(QStringLiteral("GKTrafficLight"));
    timePoliciesPresent = false;
    triggerPoliciesPresent = false;
    stepCount = 0;
    VRXConnInitPolicies();
    findVehicleTypes();
    return true;
}

bool GVemoraSimulatorPrivate::simulationTransitoryLoop(GKTask* task, unsigned int& counter)
{
    QKIVehInFastForwardMode(1);
    bool result = true;
    int code = 0;
    while (!cancelled && !QKICheckEndTransitory() && code == 0) {
        const std::clock_t before = std::clock();
        // Both hooks of a warm-up step get the time before it.
        const double time = getCycle() * stepCount;
        preManageExtensions(time);
        code = QKISingleStepSimulation();
        applyQueuedModelChanges();
        if (code != 0) {
            result = false;
        } else {
            QKIEndStepSimulation();
            postManageExtensions(time);
        }
        const std::clock_t after = std::clock();
        ++stepCount;
        bool stop = false;
        const int order = getSimulationOrderFromAPI(nullptr);
        if (simulationMode == 2 && (order == 1 || order == 2)) {
            stop = true;
        } else if (task) {
            ++counter;
            stop = task->stepTask(int(counter), double(after - before) * 1000.0 / CLOCKS_PER_SEC / 1000.0);
        }
        if (stop) {
            qDebug("CC 2");
            stopRun();
            result = false;
        }
    }
    QKIVehInFastForwardMode(0);
    return result;
}

bool GVemoraSimulatorPrivate::simulationStep()
{
    detectionReady = false;
    statisticsReady = false;
    pathStatisticsReady = false;
    if (cancelled)
        return false;
    preManageExtensions(getCycle() * stepCount);
    const int code = QKISingleStepSimulation();
    applyQueuedModelChanges();
    if (code != 0) {
        cancelSimulation();
        return true;
    }
    ++stepCount;
    const bool ready = detectionReady || statisticsReady || pathStatisticsReady;
    const QDateTime midnight(startTime.date(), QTime(0, 0));
    context.setNow(midnight.addMSecs(qint64(QKIGetTimeSta() * 1000.0)));
    QKIEndStepSimulation();
    if (extraStepCallback)
        extraStepCallback(callbackContext);
    const bool interactive = simulationMode == 0;
    bool drawn = false;
    if (interactive && drawVehicles) {
        getCurrentStepVehicles();
        drawn = true;
    } else if (replication && replication->isEnabledVehiclesInBatch()) {
        getCurrentStepVehicles();
    }
    if (triggerPoliciesPresent
        || (interactive && G2DView::qualitySetting >= 5
            && (drawVehicles || ready || editorsNeedingStepData > 0))) {
        moveDataToSectionsEachStep();
        moveDataToDetectorsEachStep();
    }
    if (nodeDataEachStep)
        moveDataToNodesEachStep();
    if (drawn || ready)
        updateViews();
    postManageExtensions(getCycle() * stepCount);
    updateEditors(pathStatisticsReady);
    if (QKICheckEndSimulation()) {
        QKIEndSimulation();
        finishExtensions();
        if (extraFinishCallback)
            extraFinishCallback(callbackContext);
        return false;
    }
    const int order = getSimulationOrderFromAPI(nullptr);
    if (simulationMode == 2 && (order == 1 || order == 2)) {
        qDebug("CC 3");
        cancelSimulation();
        return false;
    }
    return true;
}

void GVemoraSimulatorPrivate::simulationLoop()
{
    while (!cancelled && simulationStep()) { }
}

void GVemoraSimulatorPrivate::continueInteractiveSimulation()
{
    GKModel* model = getModel();
    GGui* gui = model ? model->getGui() : nullptr;
    // A model without a window has nobody to step the run.
    if (simulationMode != 0 || !gui)
        return;
    deleteSimControl();
    auto* dialog = new GTulvexSimControlDialog(gui, Qt::Tool);
    setSimControl(dialog);
    dialog->setSimulator(this);
    getCurrentStepVehicles();
    updateViews();
    if (autoPlay)
        dialog->run();
}

void GVemoraSimulatorPrivate::stopRun()
{
    cancelled = true;
    QKICancelSimulation();
    finishExtensions();
    QKIUnloadExtensionsFromRX();
    QKIActionReset();
    clearQueuedModelChanges();
    removeAllSimVehiclesAndTrafficLights();
}

void GVemoraSimulatorPrivate::cancelSimulation()
{
    stopRun();
}

void GVemoraSimulatorPrivate::postSimulate()
{
    GKSystem& system = GKSystem::getSystem();
    system.enableWaitCursor();
    ECISetModifyControlJunctionCallback(nullptr, nullptr);
    ECISetNewControlPlanForControlJunctionCallback(nullptr, nullptr);
    QKIActionReset();
    endSimViews();
    GKModel* model = getModel();
    if (cancelled) {
        if (model) {
            model->getLog().addWarning(tr("Microscopic simulation cancelled for %1").arg(runLink()));
            model->setSimulatorInObjects(false);
        }
    } else {
        if (model)
            model->getLog().addInfo(tr("Microscopic simulation ended for %1").arg(runLink()));
        replication->setEndSimulationTime(QDateTime::currentDateTime());
        replication->setSimulationStatus(3);
        replication->setStatus(GKObject::eModified);
    }
    if (DTAManager* manager = getDTAManager())
        manager->setFinishSimulation();
    if (model)
        model->getLog().addText(QStringLiteral("<HR>"));
    busy = false;
    system.disableWaitCursor();
}

void GVemoraSimulatorPrivate::restart()
{
    if (simulationMode != 0)
        return;
    restarting = true;
    stepCount = 0;
    QKIBeginSimulation();
    context.setNow(startTime);
    iniSimulation();
    preSimulate();
    restarting = false;
    unsigned int counter = 0;
    simulationTransitoryLoop(nullptr, counter);
}

void GVemoraSimulatorPrivate::finishSimulator()
{
    if (scenarioLoaded)
        QKIUnloadScenarioFromRX();
    else if (!extensionFiles.isEmpty())
        // A run that never built its network still loaded the scenario's API extensions.
        QKIUnloadExtensionsFromRX();
    scenarioLoaded = false;
}
