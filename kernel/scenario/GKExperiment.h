#pragma once
// An experiment of a dynamic scenario: the warm-up, the engine that runs its replications, and the folder
// that holds its replications and averages.

#include "kernel/scenario/GKGenericExperiment.h"
#include "kernel/scenario/GKTimeDuration.h"
#include "kernel/vrxkernel_export.h"

class GKObject;
class GKReplication;
class GKScenario;

class VRXKERNEL_EXPORT GKExperiment : public GKGenericExperiment
{
public:
    /// Replications may be dropped or pasted onto an experiment.
    bool canDecode(const QMimeData* data) const override;
    GKObjectDelCmd* getDelCmd() override;

    /// The dynamic scenario, or null when the experiment belongs to another kind of scenario.
    GKScenario* getScenario() const;

    const GKTimeDuration& getWarmupTime() const { return warmupTime; }
    void setWarmupTime(const GKTimeDuration& value) { warmupTime = value; }
    /// 0 runs user equilibrium; other values run other engines.
    int getEngineMode() const { return engineMode; }
    void setEngineMode(int value) { engineMode = value; }

    /// Makes this the replication's experiment and files it in the experiment's folder.
    void addReplication(GKReplication* replication);
    void removeReplication(GKReplication* replication);
    /// The folder of replications and averages, made on first use.
    GKFolder* getReplications();
    /// Replications and averages (GKExperimentResult) in the folder; 0 without one.
    int getNbReplications() const;
    int getNbResults() const;

private:
    GKTimeDuration warmupTime;
    int engineMode = 0;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKExperimentFactory(GKModel* model, GKType* type);
