#pragma once
// Control of one ramp metering within a control plan (least form: what plans, heads and events
// call; the metering kinds complete it).

#include "simlibs/signalplans/network/ControlBaseObject.h"

class NetMetering;
class PlaControl;

class SIGNALPLANS_EXPORT CtrlMetering : public ControlBaseObject
{
public:
    CtrlMetering(PlaControl* plan, NetMetering* metering);
    CtrlMetering(const CtrlMetering&) = delete;
    CtrlMetering& operator=(const CtrlMetering&) = delete;
    ~CtrlMetering() override;

    virtual void Init(double time, double timeOfDay, double warmUp, double step) = 0;
    virtual void Reset() = 0;
    virtual void Actualization(double time, double timeOfDay, double warmUp, double step) = 0;
    /// Runs a due metering event.
    virtual void ManageEvent(double time, double step, unsigned char flag) = 0;
    /// When the metering's current state ends.
    virtual double GetNextChangeState() const = 0;

    int GetId() const;
    NetMetering* GetNetMetering() const { return metering; }
    /// The simulator's metering handle, or null.
    void* GetKernelMetering() const;
    bool ControledbyEvents() const { return eventsEnabled; }

protected:
    PlaControl* plan;
    NetMetering* metering;
    bool eventsEnabled = true;
};
