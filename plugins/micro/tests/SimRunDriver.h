#pragma once
// A run as the simulated vehicles and the control dialog see it: a model, a replication, a mode,
// a clock that a step advances, and counters of the controls called.

#include "kernel/core/GKContext.h"
#include "kernel/scenario/GKReplication.h"
#include "microkernel/model/SimulationState.h"
#include "plugins/micro/vehicles/GVemoraRunVehicles.h"

#include <QDateTime>

#include <functional>
#include <map>
#include <utility>

class TestState : public SimulationState
{
public:
    TestState()
        : SimulationState(0.0, 1)
    {
    }
    bool CheckFinalSimulation() override { return false; }
    bool CheckFinalTransitory() override { return true; }
};

/// The run as the mirroring sees it: a model, a replication, a mode and a start time.
class RunDriver : public GVemoraRunVehicles
{
public:
    GKModel* getModel() const override { return model; }
    GKReplication* getReplication() const override { return replication; }
    GKReplication::GKSimulationMode getSimulationMode() const override { return mode; }
    QDateTime getSimTime() const override { return simTime; }
    QDateTime getStartTime() const override { return start; }
    bool isOn(const GKGeoObject* object) const override { return object != nullptr; }
    GKMobileAgent* getVehicleTypeFromVemoraType(int) const override { return nullptr; }
    const GKSection* getSectionOfVemoraId(unsigned int id) const override
    {
        return id == kernelId ? section : nullptr;
    }
    GKNode* findNode(unsigned int) override { return nullptr; }
    int getCorrectTulvexLane(YXKSection*, GKSection*, int lane) override { return lane; }
    std::map<int, int>* getTurnArea(YXKSection*) override { return nullptr; }
    using GVemoraRunVehicles::getTopLayerForNode;
    using GVemoraRunVehicles::updateVehiclefromVemora;

    /// Steps the clock by one step of `step` seconds until `steps` were taken.
    bool simulationStep() override
    {
        if (stepsTaken >= steps)
            return false;
        ++stepsTaken;
        simTime = simTime.addMSecs(qint64(step * 1000.0));
        return true;
    }
    double getRelativeSimTime() const override { return stepsTaken * step; }
    void resumeSimulation() override { ++resumed; }
    void pauseSimulation() override { ++paused; }
    void cancelSimulation() override { ++cancelled; }
    void postSimulate() override { ++posted; }
    void setDrawVehicles(bool value) override { drawVehicles = value; }
    int getSimulationOrderFromAPI(double* value) override
    {
        const auto found = orders.find(stepsTaken);
        if (found == orders.end())
            return 0;
        if (value)
            *value = found->second.second;
        return found->second.first;
    }
    void executeVirtualStepExtensions(double) override { }
    void restart() override
    {
        ++restarts;
        if (onRestart)
            onRestart();
    }
    void simControlDeleted() override { ++controlGone; }
    GKContext& getSimulationContext() override { return context; }

    GKModel* model = nullptr;
    GKReplication* replication = nullptr;
    GKReplication::GKSimulationMode mode = GKReplication::eAnimated;
    QDateTime simTime;
    QDateTime start { QDate(2026, 3, 2), QTime(0, 0) };
    unsigned int kernelId = 0;
    const GKSection* section = nullptr;

    double step = 1.0;
    int steps = 10;
    int stepsTaken = 0;
    int resumed = 0;
    int paused = 0;
    int cancelled = 0;
    int posted = 0;
    int restarts = 0;
    int controlGone = 0;
    GKContext context;
    bool drawVehicles = true;
    /// API order (and its value) seen after a given number of steps.
    std::map<int, std::pair<int, double>> orders;
    std::function<void()> onRestart;
};
