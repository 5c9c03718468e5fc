#pragma once
// The entry of every microscopic simulation of a model: keeps the simulation tasks, runs them one
// after the other in the calling thread with a fresh run object each, steps batch runs and
// answers questions about the current run.

#include "kernel/scenario/GKReplication.h"
#include "plugins/micro/vemoramicro_export.h"

#include <QDateTime>
#include <QPointer>
#include <QThread>
#include <QVector>

class GKDetectorSpectrogram;
class GKModel;
class GKTask;
class GKVemoraExtension;
class GTulvexModule;
class GTulvexSimControlDialog;
class GVemoraSimulatorPrivate;

class VEMORAMICRO_EXPORT GVemoraSimulator : public QThread
{
    Q_OBJECT
public:
    /// The plug-in's module; its constructor sets it.
    static GTulvexModule* module;

    GVemoraSimulator();
    ~GVemoraSimulator() override;

    void addSimulationTask(GKReplication* replication, int mode, const QString& name);
    bool simulate();
    void cancelSimulation();
    void cancelSimulationTasks();
    void restart();
    void postSimulate();
    bool simulationStep();
    bool simulationTransitoryLoop(GKTask* task);

    void setModel(GKModel* model);
    GKModel* getModel() const { return model; }
    void setHybridMode(bool value) { hybridMode = value; }
    bool getHybridMode() const { return hybridMode; }
    void setSpaceTimeDiagram(GKDetectorSpectrogram* value) { spaceTimeDiagram = value; }
    GKDetectorSpectrogram* getSpaceTimeDiagram() const { return spaceTimeDiagram; }
    void initSpaceTimeDiagram() { }
    void storeOutput(const QString& path) { outputPath = path; }
    void setExtraStepCallback(void (*callback)(void*), void* data);
    void setExtraFinishCallback(void (*callback)(void*), void* data);
    void enableEditorRequiresStepData();
    void disableEditorRequiresStepData();
    void iniRGapCalculation();
    double getRGapValue() const { return current ? 0.0 : -1.0; }

    GVemoraSimulatorPrivate* getSimulator() const { return current; }
    bool isSimulatorAvailable() const;
    bool isBusy() const;
    bool isRestarting() const;
    bool isPaused() const;
    bool simulationCancelled() const { return cancelled; }
    const GKSimulationTask& getCurrentTask() const { return currentTask; }
    GKReplication* getCurrentReplication() const { return currentReplication; }
    GTulvexSimControlDialog* getSimulationControl() const;
    QDateTime getSimTime() const;
    QDateTime getStartTime() const;
    QDateTime getEndTime() const;
    double getAbsoluteSimTime() const;
    double getRelativeSimTime() const;
    GKVemoraExtension* getExtension(const QString& internalName) const;
    int getVehiclesWaiting() const;
    int getVehiclesIn() const;
    int getVehiclesOut() const;
    int getVehiclesLostIn() const;
    int getVehiclesLostOut() const;

    /// True while `simulate` runs: the object must then be deleted later, not at once.
    bool isInsideRun() const { return depth > 0; }
    /// Marks the object as going away; loops of a run in progress stop at their next test.
    void markDestroyed() { beingDestroyed = true; }

protected:
    void run() override;

private:
    bool runTasks();
    bool realSimulate(const GKSimulationTask& task);
    void getNewSimulator();
    /// Asks the module to delete this simulator (deferred while a run is on the stack).
    void deleteThroughModule();

    GKModel* model = nullptr;
    GVemoraSimulatorPrivate* current = nullptr;
    bool threadMode = false;
    unsigned int stepCounter = 0;
    GKReplication* currentReplication = nullptr;
    bool hybridMode = false;
    bool beingDestroyed = false;
    QVector<GKSimulationTask> tasks;
    GKSimulationTask currentTask;
    bool cancelled = false;
    QString outputPath;
    GKDetectorSpectrogram* spaceTimeDiagram = nullptr;
    int depth = 0;
};
