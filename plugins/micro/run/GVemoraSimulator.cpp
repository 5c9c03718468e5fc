#include "plugins/micro/run/GVemoraSimulator.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKTask.h"
#include "kernel/scenario/GKExperiment.h"
#include "microkernel/api/QKIApi.h"
#include "microkernel/model/SimulationState.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/run/AMTBlock.h"
#include "microkernel/run/QKIRun.h"
#include "plugins/micro/dialog/GTulvexSimControlDialog.h"
#include "plugins/micro/module/GTulvexModule.h"
#include "plugins/micro/run/GVemoraRunReport.h"
#include "plugins/micro/run/GVemoraSimulatorPrivate.h"
#include "simlibs/dynassign/manager/DTAManager.h"

#include <QDebug>
#include <QElapsedTimer>

#include <cmath>
#include <ctime>
#include <memory>

GTulvexModule* GVemoraSimulator::module = nullptr;

namespace {

QString objectLink(const GKObject* object)
{
    return object
        ? QStringLiteral("<A HREF=\"OBJ_REF://%1\">%2</A>").arg(object->getId()).arg(object->getName())
        : QString();
}

/// Ends a progress task on every path; the system keeps it.
struct TaskEnd
{
    GKTask* task = nullptr;
    ~TaskEnd()
    {
        if (task)
            task->end(GKTask::eKeep);
    }
};

int stateCounter(int (SimulationState::*counter)(int) const)
{
    const SimulationState* state = YXKModel::getModel()->getSimulationState();
    return state ? (state->*counter)(0) : 0;
}

} // namespace

GVemoraSimulator::GVemoraSimulator() = default;

GVemoraSimulator::~GVemoraSimulator()
{
    if (current) {
        if (current->isBusy())
            current->cancelSimulation();
        if (DTAManager* manager = DTAManager::getManagerWithoutCreate())
            manager->setSimulator(nullptr);
        delete current;
        current = nullptr;
    }
    if (model)
        model->setSimulatorInObjects(false);
    model = nullptr;
    beingDestroyed = true;
}

void GVemoraSimulator::addSimulationTask(GKReplication* replication, int mode, const QString& name)
{
    if (current && current->isBusy())
        return;
    tasks.append(GKSimulationTask(replication, GKReplication::GKSimulationMode(mode), name));
}

bool GVemoraSimulator::simulate()
{
    threadMode = false;
    return runTasks();
}

void GVemoraSimulator::run()
{
    threadMode = true;
    runTasks();
}

bool GVemoraSimulator::runTasks()
{
    if (tasks.isEmpty())
        return true;
    // The module may delete this object while a batch run processes events: it waits for us.
    ++depth;
    struct Leave
    {
        int& depth;
        ~Leave() { --depth; }
    } leave { depth };
    GKModel* logModel = model      ? model
        : tasks.last().replication ? tasks.last().replication->getModel()
                                   : nullptr;
    if (!beingDestroyed && isSimulatorAvailable() && logModel)
        logModel->getLog().addText(QStringLiteral("<BR>"));
    int mode = 2;
    if (tasks.size() > 1) {
        int interactive = 0;
        for (const GKSimulationTask& task : tasks)
            if (task.mode == 0 || task.mode == 1) {
                ++interactive;
                if (logModel)
                    logModel->getLog().addError(
                        tr("Error in simulation tasks list. The list contains an interactive task."));
            }
        if (interactive > 0)
            tasks.clear();
    } else {
        mode = tasks.first().mode == 1 ? 0 : int(tasks.first().mode);
        if (mode == 3) {
            // Iterative assignment runs are not built: the task runs once in batch.
            mode = 2;
            tasks.first().mode = GKReplication::eBatch;
        }
    }
    bool result = true;
    while (!beingDestroyed && !tasks.isEmpty() && isSimulatorAvailable()) {
        const GKSimulationTask task = tasks.takeLast();
        result = realSimulate(task);
        while (!beingDestroyed && mode == 2 && current && current->getSimulationOrderFromAPI(nullptr) == 2)
            result = realSimulate(currentTask);
        if (!result)
            break;
    }
    if (mode == 0 || mode == 4)
        return result;
    if (!beingDestroyed)
        deleteThroughModule();
    return result;
}

bool GVemoraSimulator::realSimulate(const GKSimulationTask& task)
{
    AMTResetParallelTicks();
    GVemoraRunReport report;
    QElapsedTimer elapsed;
    elapsed.start();
    const std::clock_t started = std::clock();
    GKSystem& system = GKSystem::getSystem();
    system.enableWaitCursor();
    currentTask = task;
    currentReplication = task.replication;
    if (!currentReplication) {
        system.disableWaitCursor();
        return false;
    }
    GKModel* runModel = currentReplication->getModel();
    if (!model)
        setModel(runModel);
    currentReplication->enableVehiclesInBatch(false);
    const GKExperiment* experiment = currentReplication->getExperiment();
    runModel->getLog().addText(QStringLiteral("<HR>"));
    runModel->getLog().addInfo(tr("Microscopic simulation will start for experiment: %1 (replication: %2)")
                                   .arg(objectLink(experiment), objectLink(currentReplication)));
    getNewSimulator();
    int mode = int(task.mode);
    bool preparationOnly = false;
    current->setAutoPlay(mode == 1);
    if (mode == 1)
        mode = 0;
    if (mode == 4) {
        mode = 2;
        preparationOnly = true;
    }
    current->setSimulationData(runModel, currentReplication, mode);
    // Batch runs say what they did in the system log: a script's run has no window to show it.
    const bool reporting = mode == 2 && !preparationOnly;
    if (!current->startSimulation()) {
        runModel->setDrawInvisibleSections(true);
        system.disableWaitCursor();
        if (reporting)
            GVemoraRunReport::notStarted(currentReplication);
        if (mode == 2 && (!current || current->getSimulationOrderFromAPI(nullptr) != 2)) {
            delete current;
            current = nullptr;
            if (!hybridMode)
                DTAManager::clearManager();
        }
        return false;
    }
    currentReplication->setPathsToReturn(GKReplication::eSimulationPaths);
    runModel->setDrawInvisibleSections(false);
    system.disableWaitCursor();
    const double step = QKIGetSimulationStepTime();
    const double warmUpSteps = step > 0 ? QKIGetDurationTransTime() / step : 0.0;
    const double runSteps = step > 0 ? (QKIGetEndSimTime() - QKIGetIniSimTime()) / step : 0.0;
    if (reporting)
        report.start(currentReplication, QKIGetIniSimTime(), QKIGetEndSimTime(), QKIGetDurationTransTime());
    TaskEnd warmUpTask;
    TaskEnd batchTask;
    // Progress tasks exist only for a model shown in a window.
    if (runModel->getGui()) {
        auto make = [&](const QString& name, double total) {
            GKTask* made = system.createTask(runModel, nullptr);
            made->setName(name);
            made->setTotalSteps(int(total));
            made->setStepsUpdate(std::max(1, int(std::floor(total / 100.0 * 5.0))));
            made->setProcessEvents(!threadMode);
            made->start(nullptr, 250);
            return made;
        };
        if (mode == 2 && !preparationOnly)
            batchTask.task = make(tr("Vemora Simulation. %1").arg(task.name), runSteps + warmUpSteps);
        else if (mode != 2)
            warmUpTask.task = make(tr("Vemora Simulation: Transitory Period"), warmUpSteps);
    }
    stepCounter = 0;
    bool result = current->simulationTransitoryLoop(warmUpTask.task, stepCounter);
    if (!beingDestroyed && current) {
        if (mode == 0) {
            if (current->simulationCancelled())
                current->postSimulate();
            else
                current->continueInteractiveSimulation();
        } else {
            // The run's own clock: a step that cancels the run drops the kernel's.
            auto stepped = [&] {
                if (reporting && current) {
                    const QDateTime midnight(current->getStartTime().date(), QTime(0, 0));
                    report.stepTaken(midnight.msecsTo(current->getSimTime()) / 1000.0);
                }
            };
            bool going = false;
            if (!current->simulationCancelled() && !preparationOnly) {
                going = current->simulationStep();
                stepped();
            }
            double last = 0.0;
            while (!beingDestroyed && current && !current->simulationCancelled() && going) {
                bool stop = false;
                for (GKTask* progress : { warmUpTask.task, batchTask.task })
                    if (progress) {
                        ++stepCounter;
                        stop = progress->stepTask(int(stepCounter), last) || stop;
                    }
                // Events processed by the report may have deleted this object or its run.
                if (beingDestroyed || !current)
                    break;
                const int order = current->getSimulationOrderFromAPI(nullptr);
                if (stop || order == 1 || order == 2) {
                    current->cancelSimulation();
                    result = false;
                    break;
                }
                const std::clock_t before = std::clock();
                going = current->simulationStep();
                last = double(std::clock() - before) / CLOCKS_PER_SEC;
                stepped();
            }
            if (current && current->simulationCancelled())
                result = false;
            if (reporting && !beingDestroyed)
                report.end(!result);
            if (current && !preparationOnly && !beingDestroyed)
                current->postSimulate();
        }
    }
    if (preparationOnly || beingDestroyed)
        return result;
    if (mode != 0 && current && current->simulationCancelled())
        tasks.clear();
    cancelled = current ? current->simulationCancelled() : cancelled;
    if (mode == 2 && !result && (!current || current->getSimulationOrderFromAPI(nullptr) != 2)) {
        if (DTAManager* manager = DTAManager::getManagerWithoutCreate(); manager && !hybridMode)
            manager->setSimulator(nullptr);
        delete current;
        current = nullptr;
        if (!hybridMode)
            DTAManager::clearManager();
    }
    if (mode != 0 && result) {
        const double seconds = elapsed.nsecsElapsed() / 1e9;
        const double parallel = AMTGetParallelTicks() / 1e9;
        qDebug("PAR Parallel Per %.6f Step Per %.6f (%.6f %.6f %.6f)", seconds > 0 ? parallel / seconds : 0.0,
            0.0, parallel, 0.0, seconds);
        const double processor = double(std::clock() - started) / CLOCKS_PER_SEC;
        runModel->getLog().addInfo(tr("Vemora took %1 seconds to simulate replication: %2")
                                       .arg(processor, 0, 'g')
                                       .arg(objectLink(currentReplication)));
        qDebug("Vemora took %.4f seconds to simulate replication: %d (%.4f)", processor,
            int(currentReplication->getId()), seconds > 0 ? 100.0 * parallel / seconds : 0.0);
    }
    return result;
}

void GVemoraSimulator::getNewSimulator()
{
    if (current) {
        if (current->isBusy())
            current->cancelSimulation();
        if (DTAManager* manager = DTAManager::getManagerWithoutCreate())
            manager->setSimulator(nullptr);
        delete current;
        current = nullptr;
        if (!hybridMode)
            DTAManager::clearManager();
    }
    current = new GVemoraSimulatorPrivate();
    current->setOwner(this);
}

void GVemoraSimulator::deleteThroughModule()
{
    if (module)
        module->deleteSimulator();
}

void GVemoraSimulator::cancelSimulation()
{
    if (current)
        current->cancelSimulation();
}

void GVemoraSimulator::cancelSimulationTasks()
{
    tasks.clear();
    if (current && current->isBusy())
        current->cancelSimulation();
}

void GVemoraSimulator::restart()
{
    if (!currentTask.replication || !current)
        return;
    if (DTAManager* manager = DTAManager::getManagerWithoutCreate())
        manager->setFinishSimulation();
    if (current->getSimControl())
        current->deleteSimControl();
    else
        current->cancelSimulation();
    if (GKModel* runModel = currentTask.replication->getModel())
        runModel->getLog().addInfo(tr("Simulation restarted."));
    const GKSimulationTask again = currentTask;
    realSimulate(again);
}

void GVemoraSimulator::postSimulate()
{
    if (current)
        current->postSimulate();
}

bool GVemoraSimulator::simulationStep()
{
    return current ? current->simulationStep() : false;
}

bool GVemoraSimulator::simulationTransitoryLoop(GKTask* task)
{
    return current ? current->simulationTransitoryLoop(task, stepCounter) : false;
}

void GVemoraSimulator::setModel(GKModel* value)
{
    if (model)
        model->setSimulatorInObjects(false);
    model = value;
    if (module)
        module->setCurrentModel(model);
    if (model)
        model->setSimulatorInObjects(true);
}

void GVemoraSimulator::setExtraStepCallback(void (*callback)(void*), void* data)
{
    if (current)
        current->setExtraStepCallback(callback, data);
}

void GVemoraSimulator::setExtraFinishCallback(void (*callback)(void*), void* data)
{
    if (current)
        current->setExtraFinishCallback(callback, data);
}

void GVemoraSimulator::enableEditorRequiresStepData()
{
    if (current)
        current->enableEditorRequiresStepData();
}

void GVemoraSimulator::disableEditorRequiresStepData()
{
    if (current)
        current->disableEditorRequiresStepData();
}

void GVemoraSimulator::iniRGapCalculation()
{
    if (current)
        current->iniRGapCalculation();
}

bool GVemoraSimulator::isSimulatorAvailable() const
{
    return !(current && current->isBusy());
}

bool GVemoraSimulator::isBusy() const
{
    return current && current->isBusy();
}

bool GVemoraSimulator::isRestarting() const
{
    return current && current->isRestarting();
}

QDateTime GVemoraSimulator::getSimTime() const
{
    return current ? current->getSimTime() : QDateTime();
}

QDateTime GVemoraSimulator::getStartTime() const
{
    return current ? current->getStartTime() : QDateTime();
}

QDateTime GVemoraSimulator::getEndTime() const
{
    return current ? current->getEndTime() : QDateTime();
}

double GVemoraSimulator::getAbsoluteSimTime() const
{
    return current ? QKIGetTimeSta() : 0.0;
}

double GVemoraSimulator::getRelativeSimTime() const
{
    return current ? current->getRelativeSimTime() : 0.0;
}

GKVemoraExtension* GVemoraSimulator::getExtension(const QString& internalName) const
{
    return current ? current->getExtension(internalName) : nullptr;
}

int GVemoraSimulator::getVehiclesWaiting() const
{
    return stateCounter(&SimulationState::GetVehWaiting);
}

int GVemoraSimulator::getVehiclesIn() const
{
    return stateCounter(&SimulationState::GetVehIn);
}

int GVemoraSimulator::getVehiclesOut() const
{
    return stateCounter(&SimulationState::GetVehOut);
}

int GVemoraSimulator::getVehiclesLostIn() const
{
    return stateCounter(&SimulationState::GetVehLostIn);
}

int GVemoraSimulator::getVehiclesLostOut() const
{
    return stateCounter(&SimulationState::GetVehLostOut);
}

GTulvexSimControlDialog* GVemoraSimulator::getSimulationControl() const
{
    return current ? current->getSimControl() : nullptr;
}

bool GVemoraSimulator::isPaused() const
{
    const GTulvexSimControlDialog* dialog = getSimulationControl();
    return dialog && dialog->isPaused();
}
