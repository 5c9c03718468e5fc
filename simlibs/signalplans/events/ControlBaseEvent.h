#pragma once
// A timed event of signal control; the event lists order events by their time.

#include "simlibs/signalplans/signalplans_export.h"

class SIGNALPLANS_EXPORT ControlBaseEvent
{
public:
    ControlBaseEvent()
        : tCambio(0.0)
    {
    }
    explicit ControlBaseEvent(double time)
        : tCambio(time)
    {
    }
    ControlBaseEvent(const ControlBaseEvent&) = default;
    ControlBaseEvent& operator=(const ControlBaseEvent&) = default;
    virtual ~ControlBaseEvent();

    /// Seconds on the simulator's clock.
    double GetTCambio() const { return tCambio; }
    /// Only for an event that is in no list: the lists find events by their time.
    void SetTCambio(double time) { tCambio = time; }

private:
    double tCambio;
};
