#pragma once
// One run of an experiment: its id in the result databases and its simulation status.

#include "kernel/core/GKObject.h"
#include "kernel/vrxkernel_export.h"

class GKExperiment;

class VRXKERNEL_EXPORT GKReplication : public GKObject
{
public:
    GKExperiment* getExperiment() const { return experiment; }
    void setExperiment(GKExperiment* value) { experiment = value; }
    /// The data-origin id of the replication's rows in the statistics databases.
    unsigned int getDBId() const { return dbId; }
    void setDBId(unsigned int value) { dbId = value; }
    /// Whether its statistics tables find their objects by external id.
    bool getUseExternalId() const { return useExternalId; }
    void setUseExternalId(bool value) { useExternalId = value; }
    int getSimulationStatus() const { return simulationStatus; }
    void setSimulationStatus(int value) { simulationStatus = value; }

private:
    GKExperiment* experiment = nullptr;
    unsigned int dbId = 0;
    bool useExternalId = false;
    int simulationStatus = 0;
};

extern "C" VRXKERNEL_EXPORT GKObject* GKReplicationFactory(GKModel* model, GKType* type);
