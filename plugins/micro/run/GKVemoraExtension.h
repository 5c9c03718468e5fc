#pragma once
// Base of the simulation extensions that other plug-ins add to microscopic runs: the run creates
// them from their registered descriptions and calls them at fixed points of every run. Derived
// classes in other plug-ins rely on the order of the virtual operations and on their arguments.

#include "kernel/scenario/GKSimulatorExtension.h"
#include "plugins/micro/vemoramicro_export.h"

class VEMORAMICRO_EXPORT GKVemoraExtension : public GKSimulatorExtension
{
public:
    enum VehicleInterest { eVehicleEntering = 0, eVehicleLeaving = 1, eVehicleEachStep = 2 };
    enum OutputInterest { eDetectionOutput = 0, eStatisticsOutput = 1, ePathStatisticsOutput = 2 };

    GKVemoraExtension() = default;
    GKVemoraExtension(const GKVemoraExtension&) = default;
    GKVemoraExtension& operator=(const GKVemoraExtension&) = default;
    ~GKVemoraExtension() override = default;

    // Keep this order: it is the slot order derived extensions are built against.
    /// Never called by a run.
    virtual void load() { }
    /// At the start of every run.
    virtual void init() { }
    /// Before every kernel step, warm-up included; time in seconds since the warm-up began.
    virtual void preManage(double time) { }
    /// After every kernel step, warm-up included.
    virtual void postManage(double time) { }
    /// For every drawn sub-step of an animated run.
    virtual void postManageVirtual(double time) { }
    /// Once, when the run ends, is cancelled or its warm-up is stopped.
    virtual void finish() { }
    virtual void pause() { }
    virtual void resume() { }
    /// Asked once when the run reads the extension.
    virtual bool interestedInVehicles(VehicleInterest interest) { return false; }
    virtual bool interestedInOutput(OutputInterest interest) { return false; }
    virtual bool interestedInControlPlanChanges() { return false; }
    virtual bool interestedInVirtualStep() { return false; }
    virtual void intersectionControlPlanChanged(int junction) { }
    /// `vehicle` is the kernel's vehicle record.
    virtual void newVehicle(void* vehicle) { }
    virtual void removeVehicle(void* vehicle) { }
    /// Setting `remove` asks the run to take the vehicle out of the network after the pass.
    virtual void processVehicle(void* vehicle, bool& remove) { }

    /// Note the order: cycle, initial time of day, warm-up.
    void setTimes(double cycle, double initialTime, double warmUp);
    double getCycle() const { return cycle; }
    /// The time of day (s since midnight) of a run time given to the hooks.
    double currentTime(double time) const { return initialTime + time - warmUp; }
    bool isTransitory(double time) const { return time <= warmUp; }

    /// True only inside the post-step hook of a step that closed such an interval.
    bool isDetectionAvailable() const { return detectionAvailable; }
    bool isStatsAvailable() const { return statsAvailable; }
    bool isPathStatsAvailable() const { return pathStatsAvailable; }
    void setDetectionAvailable(bool value) { detectionAvailable = value; }
    void setStatsAvailable(bool value) { statsAvailable = value; }
    void setPathStatsAvailable(bool value) { pathStatsAvailable = value; }

private:
    double initialTime = 0.0;
    double cycle = 0.0;
    double warmUp = 0.0;
    bool detectionAvailable = false;
    bool statsAvailable = false;
    bool pathStatsAvailable = false;
};

extern "C" {
/// The address of an exported symbol of any library the system loaded, or null; lets extension
/// code reach functions of other libraries by name.
VEMORAMICRO_EXPORT void* GKVemoraExtensionGetSymbol(const char* name);
}
