#pragma once
// One run of an experiment: its seed, its id in the result databases, its status and time span, the
// simulator that made it and the path forest of a dynamic-assignment run. Also the average of several runs
// and the record by which simulators queue a run.

#include "kernel/core/GKObject.h"
#include "kernel/scenario/GKGenericExperiment.h"
#include "kernel/vrxkernel_export.h"

#include <QDateTime>
#include <QString>
#include <QVector>

#include <memory>

class GKExperiment;
class NSPForest;

class VRXKERNEL_EXPORT GKReplication : public GKObject
{
public:
    /// Which paths the path views show: the replication's own forest, or those of the run in progress.
    enum PathsToReturn { eReplicationPaths = 0, eSimulationPaths = 1 };
    /// How a simulator runs a task; the kernel does not interpret it.
    enum GKSimulationMode { eAnimated = 0, eAnimatedQuickStart = 1, eBatch = 2, eBatchIterative = 3 };

    GKReplication();
    GKReplication(const GKReplication&) = delete;
    GKReplication& operator=(const GKReplication&) = delete;
    ~GKReplication() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    bool checkForValidity(GKDataStream& stream) override;
    void setDataValue(const GKColumn* column, const QVariant& value) override;
    int getDataValueInt(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    const QString& getDataValueString(
        const GKColumn* column, const GKContext& context = GKContext::anyContext) const override;
    GKObjectDelCmd* getDelCmd() override;
    /// A replication without a database id takes its new object id as one.
    void setId(unsigned int value, GKModel* model = nullptr) override;

    GKExperiment* getExperiment() const { return experiment; }
    void setExperiment(GKExperiment* value) { experiment = value; }
    /// The data-origin id of the replication's rows in the statistics databases.
    unsigned int getDBId() const { return dbId; }
    void setDBId(unsigned int value) { dbId = value; }
    unsigned int getRandomSeed() const { return randomSeed; }
    void setRandomSeed(unsigned int value) { randomSeed = value; }
    /// Whether its statistics tables find their objects by external id.
    bool getUseExternalId() const { return useExternalId; }
    void setUseExternalId(bool value) { useExternalId = value; }
    int getSimulationStatus() const { return simulationStatus; }
    void setSimulationStatus(int value) { simulationStatus = value; }
    bool isEnabledVehiclesInBatch() const { return vehiclesInBatch; }
    void enableVehiclesInBatch(bool value) { vehiclesInBatch = value; }

    NSPForest* getPathsForest() const { return forest.get(); }
    /// Takes the forest (or none) in place of the current one; the views then show its paths.
    void setPathsForest(NSPForest* value);
    /// Reads the forest of the last dynamic-assignment run from the file beside the scenario's paths file.
    void restorePathsForest();
    /// The file restorePathsForest reads, or empty when the scenario names no paths file.
    QString pathsForestFileName() const;
    PathsToReturn getPathsToReturn() const { return pathsToReturn; }
    void setPathsToReturn(PathsToReturn value) { pathsToReturn = value; }

    const QDateTime& getInitSimulationTime() const { return initTime; }
    void setInitSimulationTime(const QDateTime& value) { initTime = value; }
    const QDateTime& getEndSimulationTime() const { return endTime; }
    void setEndSimulationTime(const QDateTime& value) { endTime = value; }
    const QString& getSimulatorName() const { return simulatorName; }
    void setSimulatorName(const QString& value) { simulatorName = value; }
    const QString& getSimulatorVersion() const { return simulatorVersion; }
    void setSimulatorVersion(const QString& value) { simulatorVersion = value; }

    static GKColumn* dbIdAtt;
    static GKColumn* randomSeedAtt;
    static GKColumn* simulatorNameAtt;
    static GKColumn* simulatorVersionAtt;
    static GKColumn* initSimulationTimeAtt;
    static GKColumn* endSimulationTimeAtt;

private:
    GKExperiment* experiment;
    unsigned int dbId;
    unsigned int randomSeed;
    int simulationStatus;
    bool useExternalId;
    bool vehiclesInBatch;
    std::unique_ptr<NSPForest> forest;
    PathsToReturn pathsToReturn;
    QDateTime initTime;
    QDateTime endTime;
    QString simulatorName;
    QString simulatorVersion;
    // The text the time columns answer by reference.
    mutable QString timeText;
};

/// The average of a chosen set of replications of one experiment.
class VRXKERNEL_EXPORT GKExperimentResult : public GKReplication
{
public:
    GKExperimentResult();
    ~GKExperimentResult() override;

    void store(GKDataStream& stream) override;
    void restore(GKDataStream& stream) override;
    GKObjectDelCmd* getDelCmd() override;

    const QVector<GKReplication*>& getReplications() const { return replications; }
    bool isUsed(const GKReplication* replication) const;
    /// The first combined replication that was simulated (status 1 or 3); null when none was.
    GKReplication* getAnySimulatedReplication() const;
    void addReplication(GKReplication* replication);
    void removeReplication(GKReplication* replication);
    void removeReplications() { replications.clear(); }
    /// Every combined replication and the average itself become not simulated.
    void resetReplications();

private:
    QVector<GKReplication*> replications;
};

/// A replication queued to be run in a mode.
class VRXKERNEL_EXPORT GKSimulationTask
{
public:
    GKSimulationTask() = default;
    /// Without a name the task takes the replication's extended id.
    GKSimulationTask(GKReplication* replication, GKReplication::GKSimulationMode mode, const QString& name);

    GKReplication* replication = nullptr;
    GKReplication::GKSimulationMode mode = GKReplication::eAnimated;
    QString name;
};

extern "C" VRXKERNEL_EXPORT void GKReplicationInitType(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKReplicationFactory(GKModel* model, GKType* type);
extern "C" VRXKERNEL_EXPORT GKObject* GKExperimentResultFactory(GKModel* model, GKType* type);
