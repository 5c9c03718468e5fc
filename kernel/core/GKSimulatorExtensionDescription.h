#pragma once
// Description of a simulation extension that a plug-in registers with the system.

#include "kernel/vrxkernel_export.h"

#include <QString>

class VRXKERNEL_EXPORT GKSimulatorExtensionDescription
{
public:
    GKSimulatorExtensionDescription() = default;
    explicit GKSimulatorExtensionDescription(const QString& name) : name(name) {}
    virtual ~GKSimulatorExtensionDescription() = default;

    /// The extension's internal name, compared exactly by the system's look-up.
    const QString& getName() const { return name; }
    void setName(const QString& value) { name = value; }

private:
    QString name;
};
