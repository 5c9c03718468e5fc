#pragma once
// Base of the extension object a simulator creates for one run from its registered description.

#include "kernel/vrxkernel_export.h"

#include <QString>

class GKReplication;
class GKSQLStatisticalCalculator;
class GKSimulatorExtensionDescription;

class VRXKERNEL_EXPORT GKSimulatorExtension
{
public:
    GKSimulatorExtension() = default;
    virtual ~GKSimulatorExtension() = default;

    virtual bool isAborted() const { return false; }
    /// An extension that writes statistics prepares them here.
    virtual void initStatistics(GKSQLStatisticalCalculator* calculator) { }

    const GKSimulatorExtensionDescription* getDescription() const { return description; }
    void setDescription(const GKSimulatorExtensionDescription* value) { description = value; }
    GKReplication* getReplication() const { return replication; }
    void setReplication(GKReplication* value) { replication = value; }
    void* getSimulator() const { return simulator; }
    void setSimulator(void* value) { simulator = value; }
    const QString& getParameters() const { return parameters; }
    void setParameters(const QString& value) { parameters = value; }

private:
    // None of them owned.
    const GKSimulatorExtensionDescription* description = nullptr;
    GKReplication* replication = nullptr;
    void* simulator = nullptr;
    QString parameters;
};
