#pragma once
// A control event: the end of a fixed-time phase (type 3) or a timed change of a ramp metering
// (types 1, 2 and 4).

#include "simlibs/signalplans/events/ControlBaseEvent.h"

class SIGNALPLANS_EXPORT Controlevent : public ControlBaseEvent
{
public:
    enum { MeteringGreenEnd = 1, MeteringFlowEnd = 2, PhaseEnd = 3, MeteringDelayEnd = 4 };

    Controlevent(double time, int type, void* target, unsigned char flag = 0)
        : ControlBaseEvent(time)
        , type(type)
        , target(target)
        , flag(flag)
    {
    }
    ~Controlevent() override;

    int GetType() const { return type; }
    /// The `CtrlPhase` of a phase end, the `CtrlMetering` otherwise.
    void* GetTarget() const { return target; }
    unsigned char GetFlag() const { return flag; }

private:
    int type;
    void* target;
    unsigned char flag;
};
