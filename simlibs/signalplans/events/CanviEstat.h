#pragma once
// The delayed state change of a signal head (yellow to red); it is the head's pending change
// until it fires or is deleted.

#include "simlibs/signalplans/events/ControlBaseEvent.h"

class Semafor;

class SIGNALPLANS_EXPORT CanviEstat : public ControlBaseEvent
{
public:
    CanviEstat(double time, Semafor* head, unsigned char state)
        : ControlBaseEvent(time)
        , semafor(head)
        , state(state)
    {
    }
    CanviEstat(const CanviEstat&) = delete;
    CanviEstat& operator=(const CanviEstat&) = delete;
    /// Clears the head's pending change.
    ~CanviEstat() override;

    Semafor* GetSemafor() const { return semafor; }
    unsigned char GetState() const { return state; }

private:
    Semafor* semafor;
    unsigned char state;
};
