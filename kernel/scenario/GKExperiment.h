#pragma once
// An experiment of a dynamic scenario: the warm-up and the engine that runs its replications.

#include "kernel/scenario/GKGenericExperiment.h"
#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/vrxkernel_export.h"

class GKScenario;

class VRXKERNEL_EXPORT GKExperiment : public GKGenericExperiment
{
public:
    /// The dynamic scenario, or null when the experiment belongs to another kind of scenario.
    GKScenario* getScenario() const;

    const GKTimeDuration& getWarmupTime() const { return warmupTime; }
    void setWarmupTime(const GKTimeDuration& value) { warmupTime = value; }
    /// 0 runs user equilibrium; other values run other engines.
    int getEngineMode() const { return engineMode; }
    void setEngineMode(int value) { engineMode = value; }

private:
    GKTimeDuration warmupTime;
    int engineMode = 0;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKExperimentFactory(GKModel* model, GKType* type);
