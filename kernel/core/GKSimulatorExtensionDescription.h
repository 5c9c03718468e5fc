#pragma once
// Description of one kind of simulation extension that a plug-in registers with the system: its names,
// version and default parameters; it creates the extension objects of a run.

#include "kernel/vrxkernel_export.h"

#include <QString>

class GGui;
class GKScenarioInputData;
class GKSimulatorExtension;

class VRXKERNEL_EXPORT GKSimulatorExtensionDescription
{
public:
    GKSimulatorExtensionDescription() = default;
    virtual ~GKSimulatorExtensionDescription() = default;

    virtual const QString& getDefaultParameters() const { return defaultParameters; }
    /// A new extension for one run, owned by the caller; none at this level.
    virtual GKSimulatorExtension* createExtension() const { return nullptr; }
    /// The parameter text after the user edited it; empty at this level.
    virtual QString editParameters(GGui* gui, const QString& parameters) const { return QString(); }
    /// An internal kind is not offered to the user: its own rule enables it.
    virtual bool isInternal() const { return false; }
    /// The rule of an internal kind: whether the scenario's settings call for it.
    virtual bool isActivated(const GKScenarioInputData* data) const { return false; }

    /// The key scenarios list and the system's look-up compares exactly.
    const QString& getInternalName() const { return internalName; }
    void setInternalName(const QString& value) { internalName = value; }
    /// The name shown to the user.
    const QString& getName() const { return name; }
    void setName(const QString& value) { name = value; }
    const QString& getVersion() const { return version; }
    void setVersion(const QString& value) { version = value; }
    void setDefaultParameters(const QString& value) { defaultParameters = value; }

private:
    QString internalName;
    QString name;
    QString version;
    QString defaultParameters;
};

/// The exported symbol of that name in the program or any loaded library, or null; lets extension code
/// find functions of other libraries.
extern "C" VRXKERNEL_EXPORT void* GKSimulatorExtensionGetSymbol(const char* name);
