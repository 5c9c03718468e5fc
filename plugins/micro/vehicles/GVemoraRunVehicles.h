#pragma once
// The vehicle side of a microscopic run: mirrors the kernel's vehicles as simulated-vehicle objects
// and moves each step's section and node values into the model. The run object derives from it and
// supplies the run's model, replication, times, identifier maps and the controls that the
// simulation control dialog drives.

#include "kernel/geometry/GKPoint.h"
#include "kernel/scenario/GKReplication.h"
#include "plugins/micro/vemoramicro_export.h"

#include <QDateTime>
#include <QHash>
#include <QPointer>
#include <QVector>

#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

class GKColumn;
class GKContext;
class GKGeoObject;
class GKLayer;
class GKMobileAgent;
class GKModel;
class GKNode;
class GKSection;
class GKSimVehicle;
class GKTSDescription;
class GKType;
class GTulvexSimControlDialog;
class YXKSection;

class VEMORAMICRO_EXPORT GVemoraRunVehicles
{
public:
    GVemoraRunVehicles();
    virtual ~GVemoraRunVehicles();
    GVemoraRunVehicles(const GVemoraRunVehicles&) = delete;
    GVemoraRunVehicles& operator=(const GVemoraRunVehicles&) = delete;

    // What the run supplies.
    virtual GKModel* getModel() const = 0;
    virtual GKReplication* getReplication() const = 0;
    virtual GKReplication::GKSimulationMode getSimulationMode() const = 0;
    /// The simulation's current date and time.
    virtual QDateTime getSimTime() const = 0;
    /// The run's start date and time.
    virtual QDateTime getStartTime() const = 0;
    /// False for null; true without a sub-network; else whether the object is simulated.
    virtual bool isOn(const GKGeoObject* object) const = 0;
    /// The model vehicle type of a kernel vehicle-type position, or null.
    virtual GKMobileAgent* getVehicleTypeFromVemoraType(int type) const = 0;
    /// The model section recorded for a kernel section id, or null.
    virtual const GKSection* getSectionOfVemoraId(unsigned int id) const = 0;
    /// The model node of that id, or null.
    virtual GKNode* findNode(unsigned int id) = 0;
    /// The lane to give a model vehicle for a kernel lane of a kernel part of the section.
    virtual int getCorrectTulvexLane(YXKSection* part, GKSection* section, int lane) = 0;
    /// Turning angle to turn-area code of a kernel section, or null.
    virtual std::map<int, int>* getTurnArea(YXKSection* part) = 0;

    // What the control dialog drives.
    /// One kernel step; false when the run cannot go on (it has ended).
    virtual bool simulationStep() = 0;
    /// Step duration times steps taken, s.
    virtual double getRelativeSimTime() const = 0;
    virtual void resumeSimulation() = 0;
    virtual void pauseSimulation() = 0;
    virtual void cancelSimulation() = 0;
    virtual void postSimulate() = 0;
    virtual void setDrawVehicles(bool value) = 0;
    /// The order the API extensions gave in the last step (0 none) and its value.
    virtual int getSimulationOrderFromAPI(double* value) = 0;
    virtual void executeVirtualStepExtensions(double time) = 0;
    /// The run's owner restarts it; the control dialog is deleted later.
    virtual void restart() = 0;
    /// The control dialog is gone.
    virtual void simControlDeleted() = 0;
    /// The context whose "now" is the simulation's current date and time.
    virtual GKContext& getSimulationContext() = 0;

    // Vehicle time-series descriptions, shared by every vehicle of the run and brought up to the
    // current simulation time on each request.
    GKTSDescription* getVehicleDistanceTSDescription();
    GKTSDescription* getVehicleSpeedTSDescription();
    GKTSDescription* getVehicleAccelerationTSDescription();

    /// Queues a change of model objects asked for on a kernel worker thread; runs on the model's
    /// thread in `applyQueuedModelChanges`.
    void queueModelChange(std::function<void()> change);
    /// Runs the queued changes in the order they came; the step calls it right after the kernel
    /// step and before anything reads the model objects.
    void applyQueuedModelChanges();

    // Mirroring. The two hooks may come from the kernel's worker threads: there they only queue
    // their work on the run's model-change queue.
    /// The vehicle-created hook and the step update for a vehicle without mirror.
    void vemoraVehicleCreated(GKGeoObject* where, void* vehicle);
    /// The vehicle-removed hook.
    void vemoraVehicleDeleted(void* vehicle);
    /// The mirror of a kernel vehicle, or null.
    GKSimVehicle* getMirror(const void* vehicle) const;
    int getNbMirrors() const { return int(mirrors.size()); }
    /// Mirrors, signals and metering states of the run are removed from the model.
    void removeAllSimVehiclesAndTrafficLights();

    void setSimControl(GTulvexSimControlDialog* dialog);
    GTulvexSimControlDialog* getSimControl() const;
    /// Tells the control dialog the run is gone and deletes it later: it may be inside one of its
    /// own slots.
    void deleteSimControl();

    // Per-step data into the model.
    /// Finds the dynamic columns of sections, nodes and detectors in the model (preparation).
    void findStepDataColumns();
    void moveDataToDetectorsEachStep();
    void moveDataToNodesEachStep();
    void moveDataToSectionsEachStep();
    /// Brings every mirror up to the kernel's state.
    void getCurrentStepVehicles();
    /// Views follow the run context (preparation).
    void resetViews();
    /// Views show the simulation time; animated runs repaint them.
    void updateViews();
    /// Views follow the run context, repainted (end of the run).
    void endSimViews();
    void updateEditors(bool);
    /// Animated runs only: vehicles and views brought to the kernel's current time.
    void forceDrawCars();

protected:
    /// Told of every vehicle the created hook reports, mirrored or not, with the vehicle mutex held.
    virtual void vehicleEntered(void* vehicle) { }
    /// Told of every vehicle the removed hook reports, before its mirror goes, with the mutex held.
    virtual void vehicleLeaving(void* vehicle) { }
    /// Set the kernel's created hook, and the removed one, to this run unless one is set.
    void installCreatedHook();
    void installRemovedHooks();
    /// Drops every queued change (a cancelled run).
    void clearQueuedModelChanges();
    void deleteVehicle(GKSimVehicle* mirror, bool removeFromLayer);
    void getCurrentStepVehiclesInSection(YXKSection* section);
    void getCurrentStepVehiclesInJunction(void* node);
    void updateVehiclefromVemora(
        YXKSection* section, GKGeoObject* place, void* vehicle, std::map<int, int>* turnAreas);
    void updateVehiclePositions(GKSimVehicle* mirror, YXKSection* section, GKGeoObject* place, void* vehicle,
        const std::vector<GKPoint>& front, const std::vector<GKPoint>& back);
    GKLayer* getTopLayerForNode(GKGeoObject* place);

private:
    struct QueuedChange
    {
        std::function<void()> change;
        /// The kernel vehicle a queued mirror creation is for, else null.
        const void* creationOf = nullptr;
        /// The mirror a queued deletion is for, else null.
        GKSimVehicle* deletionOf = nullptr;
    };

    bool onModelThread() const;
    GKTSDescription* vehicleDescription(GKTSDescription*& kept, const char* name, int aggregation,
        const QString& typeName, double minimum, double maximum);
    /// The mirror of a vehicle, made on the model's thread; null when none is to be made.
    GKSimVehicle* makeMirror(GKGeoObject* where, void* vehicle);
    /// The control dialog forgets a deleted vehicle.
    void vehicleDeletedInControl(GKSimVehicle* mirror);
    /// Makes the mirror, or queues it on a worker thread; the vehicle mutex is held.
    void mirrorVehicle(GKGeoObject* where, void* vehicle);

    GKTSDescription* distanceDescription = nullptr;
    GKTSDescription* speedDescription = nullptr;
    GKTSDescription* accelerationDescription = nullptr;

    /// The thread that made the run: the one that owns the model.
    std::thread::id ownerThread;
    /// Recursive: extensions told of a vehicle under it may ask for mirrors or remove vehicles.
    mutable std::recursive_mutex vehicleMutex;
    std::unordered_map<const void*, GKSimVehicle*> mirrors;
    /// Guarded by `vehicleMutex`.
    std::vector<QueuedChange> queuedChanges;
    QHash<GKGeoObject*, GKLayer*> topLayers;
    std::vector<GKPoint> frontPositions;
    std::vector<GKPoint> backPositions;
    /// Cleared by Qt when the dialog goes.
    QPointer<QObject> simControl;

    GKColumn* detectorPresenceAtt = nullptr;
    GKColumn* detectorSpeedAtt = nullptr;
    GKColumn* nodeLostAtt = nullptr;
    GKColumn* sectionDensityAtt = nullptr;
    GKColumn* sectionQueueAtt = nullptr;
    GKColumn* sectionMaxQueueAtt = nullptr;
};
