#pragma once
// The run object of one microscopic simulation of a replication: prepares the kernel (network,
// times, parameters, demand, statistics), warms it up, steps it and finishes it; keeps the kernel
// ids of every section part, the cut polylines of the sections and the set of simulated objects,
// and answers the assignment kernel as its simulator. Its vehicle side mirrors the kernel's
// vehicles into the model and feeds the control dialog of animated runs.

#include "kernel/core/GKContext.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/scenario/GKTimeDuration.h"
#include "plugins/micro/vehicles/GVemoraRunVehicles.h"
#include "plugins/micro/vemoramicro_export.h"
#include "simlibs/dynassign/simulator/DTASimulator.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QSet>
#include <QStringList>
#include <QVector>

#include <map>
#include <memory>
#include <vector>

class GKBezierCurve;
class GKGeoObject;
class GKMobileAgent;
class GKModel;
class GKNode;
class GKProblemNet;
class GKReplication;
class GKScenario;
class GKSection;
class GKTask;
class GKType;
class GKVemoraExtension;
class GTulvexModule;
class GVemoraConnection;
class GVemoraSimulator;
class YXKSection;

class VEMORAMICRO_EXPORT GVemoraSimulatorPrivate : public QObject,
                                                   public DTASimulator,
                                                   public GVemoraRunVehicles
{
    Q_OBJECT
public:
    /// The plug-in's module, null when the plug-in object is absent.
    static GTulvexModule* gm;

    GVemoraSimulatorPrivate();
    ~GVemoraSimulatorPrivate() override;

    // Life cycle of the run.
    void setOwner(GVemoraSimulator* value) { owner = value; }
    GVemoraSimulator* getOwner() const { return owner; }
    /// Mode 0 or 1 interactive, 2 batch, 3 batch iterative.
    void setSimulationData(GKModel* model, GKReplication* replication, int mode);
    bool startSimulation();
    bool simulationTransitoryLoop(GKTask* task, unsigned int& counter);
    bool simulationStep() override;
    void simulationLoop();
    void continueInteractiveSimulation();
    void postSimulate() override;
    void cancelSimulation() override;
    void pauseSimulation() override { pauseExtensions(); }
    void resumeSimulation() override { resumeExtensions(); }
    void restart() override;
    void finishSimulator();

    /// Builds the kernel network of the replication and hands it times, parameters, demand and
    /// statistics: true when the kernel is ready for the first step.
    bool prepareVemora();
    /// Registers the vehicle hooks and initialises the kernel's run; the kernel's result (0 ready).
    int iniSimulation();
    /// The network part of the preparation: a new connection bound to the replication, its
    /// callbacks, the kernel's build and its world box; the build's result (0 success).
    int buildNetwork(GKReplication* replication);
    /// Destroys the connection and forgets the kernel sections.
    void endRun();

    // Run state.
    GKModel* getModel() const override;
    GKReplication* getReplication() const override { return replication; }
    void getSimulationMode(int& mode) const { mode = simulationMode; }
    GKReplication::GKSimulationMode getSimulationMode() const override
    {
        return GKReplication::GKSimulationMode(simulationMode);
    }
    bool isBusy() const { return busy; }
    bool isRestarting() const { return restarting; }
    bool simulationCancelled() const { return cancelled; }
    bool isScenarioLoaded() const { return scenarioLoaded; }
    void simControlDeleted() override { setSimControl(nullptr); }
    GVemoraConnection* getConnection() const { return connection.get(); }
    GVemoraConnection* getVemoraConnection() const { return connection.get(); }
    /// The order an API extension gave in the last step's post-step hook (0 none); the parameter
    /// is stored when the pointer is given.
    int getSimulationOrderFromAPI(double* parameter) override;
    void executeVirtualStepExtensions(double time) override;
    GKContext& getSimulationContext() override { return context; }
    int getStepCount() const { return stepCount; }

    // Settings.
    void setDrawVehicles(bool value) override;
    bool getDrawVehicles() const { return drawVehicles; }
    void setAutoPlay(bool value) { autoPlay = value; }
    bool getAutoPlay() const { return autoPlay; }
    void enableCAM(bool value);
    void enableEditorRequiresStepData() { ++editorsNeedingStepData; }
    void disableEditorRequiresStepData()
    {
        if (editorsNeedingStepData > 0)
            --editorsNeedingStepData;
    }
    int getEditorsRequiringStepData() const { return editorsNeedingStepData; }
    bool preciseAnimation() const { return precise; }
    bool showWarnings() const { return warnings; }
    void setShowWarnings(bool value) { warnings = value; }
    bool simpleDrawing() const { return simple; }
    QColor incidentsColour() const { return incidentsColor; }
    void iniRGapCalculation() { rgap = true; }
    virtual void preferencesChanged(GKModel* model);

    // Times.
    QDateTime getStartTime() const override { return startTime; }
    const QDateTime& getEndTime() const { return endTime; }
    QDateTime getSimTime() const override { return context.getNow(); }
    double getInitialSimTime() const;
    double getAbsoluteSimTime() const;
    double getCycle() const;
    double getRelativeSimTime() const override;

    // Ready notifications and callbacks.
    void vemoraDetectionReady() { detectionReady = true; }
    void vemoraStatsReady() { statisticsReady = true; }
    void vemoraPathsStatReady() { pathStatisticsReady = true; }
    using ExternalEventFunction = bool (*)(void*, void*);
    using WarmUpEventFunction = bool (*)(void*, bool);
    void setGAActivateExternalEvent(ExternalEventFunction f) { activateExternal = f; }
    void setGADeactivateExternalEvent(ExternalEventFunction f) { deactivateExternal = f; }
    void setGAOnwarmupExternalEvent(WarmUpEventFunction f) { onWarmUpExternal = f; }
    void setGACheckErrorsExternalEvent(ExternalEventFunction f) { checkErrorsExternal = f; }
    void setInterChangeHybridVehiclesCallback(void (*callback)(void*, void*));
    void setExtraStepCallback(void (*callback)(void*), void* data)
    {
        extraStepCallback = callback;
        callbackContext = data;
    }
    void setExtraFinishCallback(void (*callback)(void*), void* data)
    {
        extraFinishCallback = callback;
        callbackContext = data;
    }

    // Simulation extensions and the scenario's API extension files.
    /// Creates the scenario's extensions from the registered descriptions.
    void readExtensions();
    /// Hands the scenario's active API extension files, found and canonical, to the kernel.
    void prepareExtensions();
    /// Initialises the extensions in order; false when one aborts (the later ones are not).
    bool initExtensions();
    void preManageExtensions(double time);
    void postManageExtensions(double time);
    /// Offers every vehicle of the network to the extension; those it asks to remove go after.
    void reportVehicles(GKVemoraExtension* extension);
    void pauseExtensions();
    void resumeExtensions();
    void finishExtensions();
    void deleteExtensions();
    /// Forgets the extension without finishing or deleting it: the caller owns it again.
    void removeExtension(GKVemoraExtension* extension);
    /// The first extension of that internal name, or null.
    GKVemoraExtension* getExtension(const QString& internalName) const;
    const std::vector<GKVemoraExtension*>& getExtensions() const { return extensions; }
    /// The files handed to the kernel, canonical.
    const QStringList& getExtensionFiles() const { return extensionFiles; }
    /// The kernel's control interface gave a control junction a new control plan.
    void controlPlanChanged(int junction);

    // Assignment kernel's simulator.
    void configureDTAObjects() override;
    void initOneShotDTASimulation() override;
    void configureIteration(int) override { }
    void postIter() override { }
    void simulateStepOneShot() override { }
    double getTime() const override;
    bool isStationary() const override;
    double getTimeSta() const override;
    bool canFinishNetworkLoadingDTA() const override;
    void dynamicalRouteChange() override;
    int getNumberVehicles() const override;
    /// Waiting, inside, out, lost inside, lost out for a vehicle type index (0 all); -1 each
    /// without a kernel simulation state.
    void getNumberVehicles(int type, int* waiting, int* inside, int* out, int* lostIn, int* lostOut) const;
    void getVehicleName(int index, QString& name) const;
    void deactiveOutputs();
    void activeOutputs();
    bool slowOutputsActive() const;
    /// Key 0 "all", keys 1..n the kernel's vehicle-type names (more than one type only).
    const QMap<int, QString>& getVehicleTypeNames() const { return vehicleTypeNames; }

    // Model and kernel identifiers.
    /// False for null; true without a sub-network; else whether the object is simulated.
    bool isOn(const GKGeoObject* object) const override;
    /// The objects of the scenario's sub-network; from then on only they are simulated.
    void setSimulatedObjects(const QSet<GKGeoObject*>& objects);
    void setVemoraId(const GKSection* section, unsigned int part, unsigned int id);
    /// A negative part means the last one; the section's own id for an uncut section or a part
    /// outside the recorded ones.
    unsigned int getVemoraId(const GKSection* section, int part) const;
    /// The section's (kernel id, kernel section) pairs in part order; null when none was recorded.
    const QVector<QPair<unsigned int, YXKSection*>>* getVemoraIds(const GKSection* section) const;
    /// The model section that a kernel id was recorded for, or null.
    const GKSection* getSectionOfVemoraId(unsigned int id) const override;
    /// The model node of that id, or null.
    GKNode* findNode(unsigned int id) override;
    /// The kernel lane unchanged, or one more when the kernel part lacks the model section's
    /// rightmost side lane.
    int getCorrectTulvexLane(YXKSection* part, GKSection* section, int lane) override;
    /// No turn areas are built for a run yet.
    std::map<int, int>* getTurnArea(YXKSection*) override { return nullptr; }
    /// The model vehicle type of a kernel vehicle-type position (1..n), or null.
    GKMobileAgent* getVehicleTypeFromVemoraType(int type) const override;
    void clearVemoraIds();
    /// The kernel section of every recorded id, from the kernel model.
    void buildYXKSectionMaps();
    /// The cached polyline of the curve, computed on a miss.
    const GKPoints& calculatePolyline(const GKBezierCurve* curve);
    void setPolyline(const GKBezierCurve* curve, const GKPoints& polyline);

public slots:
    void modeChanged() { }

protected:
    void vehicleEntered(void* vehicle) override;
    void vehicleLeaving(void* vehicle) override;

private:
    /// Interest lists of the extensions, in the order the run asks about them.
    enum ExtensionList {
        eEnteringList,
        eLeavingList,
        eEachStepList,
        eDetectionList,
        eStatisticsList,
        ePathStatisticsList,
        eControlPlanList,
        eVirtualStepList,
        eListCount
    };
    /// Sets or clears the availability flags of the interval kinds that closed in this step.
    void setOutputsAvailable(bool value);
    /// Starts from the kernel's order after a post-step hook when it holds one.
    void readSimulationOrder();

    bool preSimulate();
    /// Cancel without the post-run step: kernel, API extensions, actions and incidents.
    void stopRun();
    /// The model agent of every kernel vehicle type, by kernel position (0 unused).
    void findVehicleTypes();
    /// The assignment kernel's view of the replication: centroids, schedule and times.
    void setAssignmentSource();
    void handOverParameters(GKScenario* scenario);
    QString runLink() const;

    GVemoraSimulator* owner = nullptr;
    GKReplication* replication = nullptr;
    GKProblemNet* problemNet = nullptr;
    int stepCount = 0;
    GKContext context;
    QDateTime startTime;
    QDateTime endTime;
    GKTimeDuration demandDuration;
    bool cancelled = false;
    bool busy = false;
    bool restarting = false;
    bool scenarioLoaded = false;
    int simulationMode = 0;
    bool autoPlay = false;
    GKTimeDuration statisticalInterval;
    GKTimeDuration detectionInterval;
    bool nodeDataEachStep = false;
    bool precise = true;
    bool warnings = true;
    bool simple = false;
    QColor incidentsColor = Qt::red;
    bool timePoliciesPresent = false;
    bool triggerPoliciesPresent = false;
    bool rgap = false;
    bool autoSaveWasOn = false;
    bool detectionReady = false;
    bool statisticsReady = false;
    bool pathStatisticsReady = false;
    bool drawVehicles = true;
    GKType* simVehicleType = nullptr;
    GKType* simPTVehicleType = nullptr;
    GKType* simIncidentType = nullptr;
    GKType* trafficLightType = nullptr;
    int editorsNeedingStepData = 0;
    QVector<GKMobileAgent*> vehicleAgents;
    ExternalEventFunction activateExternal = nullptr;
    ExternalEventFunction deactivateExternal = nullptr;
    WarmUpEventFunction onWarmUpExternal = nullptr;
    ExternalEventFunction checkErrorsExternal = nullptr;
    void (*extraStepCallback)(void*) = nullptr;
    void (*extraFinishCallback)(void*) = nullptr;
    void* callbackContext = nullptr;
    QMap<int, QString> vehicleTypeNames;
    int apiOrder = 0;
    int apiOrderParameter = 0;
    /// Owned, in reading order.
    std::vector<GKVemoraExtension*> extensions;
    std::vector<GKVemoraExtension*> interested[eListCount];
    QStringList extensionFiles;

    std::unique_ptr<GVemoraConnection> connection;
    bool restricted = false;
    QSet<const GKGeoObject*> simulated;
    QHash<const GKSection*, QVector<QPair<unsigned int, YXKSection*>>> kernelIds;
    std::map<unsigned int, const GKSection*> sectionOfKernelId;
    QHash<const GKBezierCurve*, GKPoints> polylines;
};
