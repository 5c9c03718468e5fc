#pragma once
// Undoable deletions of experiments, replications and averages: each leaves the lists that hold it and comes
// back to the same place on undo.

#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKExperimentResult;
class GKReplication;
class GKScenario;

class VRXKERNEL_EXPORT GKReplicationDelCmd : public GKObjectDelCmd
{
public:
    GKReplicationDelCmd();
    ~GKReplicationDelCmd() override;

    /// Records the averages that combine the replication.
    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;
    void doit() override;
    void undoit() override;

private:
    struct Average
    {
        GKExperimentResult* result;
        QVector<GKReplication*> replications;
        int status;
    };
    QVector<GKExperimentResult*> results;
    QVector<Average> before;
};

/// An average leaves its experiment's folder; the generic steps put it back in its place.
class VRXKERNEL_EXPORT GKExperimentResultDelCmd : public GKObjectDelCmd
{
public:
    GKExperimentResultDelCmd();
    ~GKExperimentResultDelCmd() override;
};

/// An experiment leaves its scenario's folder and comes back to the same place.
class VRXKERNEL_EXPORT GKExperimentDelCmd : public GKObjectDelCmd
{
public:
    GKExperimentDelCmd();
    ~GKExperimentDelCmd() override;

    bool init(GKObject* object) override;
    using GKObjectDelCmd::init;
    void undoit() override;

private:
    GKScenario* scenario = nullptr;
};
