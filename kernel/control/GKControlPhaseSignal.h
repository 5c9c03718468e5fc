#pragma once
// One signal group that is green in a phase: the group's id, a copy of its name and whether it flashes.

#include "kernel/vrxkernel_export.h"

#include <QString>

class VRXKERNEL_EXPORT GKControlPhaseSignal
{
public:
    GKControlPhaseSignal()
        : signal(0)
        , flashing(false)
    {
    }
    GKControlPhaseSignal(unsigned int signal, const QString& name, bool flashing)
        : signal(signal)
        , name(name)
        , flashing(flashing)
    {
    }

    /// The id of a signal group of the junction's node.
    unsigned int getSignal() const { return signal; }
    void setSignal(unsigned int value) { signal = value; }
    const QString& getSignalName() const { return name; }
    void setSignalName(const QString& value) { name = value; }
    bool isFlashing() const { return flashing; }
    void setFlashing(bool value) { flashing = value; }

private:
    unsigned int signal;
    QString name;
    bool flashing;
};
