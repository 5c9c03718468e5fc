#pragma once
// Undoable creation of a number of replications of an experiment, with an optional new average that
// combines them; redo brings back the very same objects.

#include "kernel/core/GKCommand.h"
#include "kernel/vrxkernel_export.h"

#include <QCoreApplication>
#include <QVector>

class GKExperiment;
class GKExperimentResult;
class GKReplication;

class VRXKERNEL_EXPORT GKReplicationNewCmd : public GKCommand
{
    Q_DECLARE_TR_FUNCTIONS(GKReplicationNewCmd)
public:
    GKReplicationNewCmd();
    /// Deletes the replications (and an own average) while the creation is not done.
    ~GKReplicationNewCmd() override;

    void doit() override;
    void undoit() override;

    void setExperiment(GKExperiment* value) { experiment = value; }
    /// count replications; createResult makes a new average; firstId numbers the database ids when
    /// useGivenIds is set, otherwise each replication's database id is its object id.
    void setData(int count, bool createResult, bool useExternalId, bool useGivenIds, int firstId);
    /// An existing average that receives the replications; never created, removed or deleted here.
    void setResult(GKExperimentResult* value);
    void setAddToResult(bool value) { addToResult = value; }
    /// The first replication made, or null before the first run.
    GKReplication* createdObject() const { return replications.value(0, nullptr); }
    const QVector<GKReplication*>& getReplications() const { return replications; }
    GKExperimentResult* getResult() const { return result; }

private:
    GKExperiment* experiment;
    GKExperimentResult* result;
    QVector<GKReplication*> replications;
    int count;
    bool createResult;
    bool addToResult;
    bool useExternalId;
    bool useGivenIds;
    int firstId;
    bool ownsResult;
};
