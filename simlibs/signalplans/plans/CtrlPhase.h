#pragma once
// One phase of a junction's timing: duration bounds, yellow time, its signal groups and the state
// every signal group of the junction shows while it runs.

#include "simlibs/signalplans/signalplans_export.h"

#include <vector>

class ControlRing;
struct CtrlPhaseInput;

class SIGNALPLANS_EXPORT CtrlPhase
{
public:
    enum PhaseType { Ordinary = 0, Interphase = 1 };

    CtrlPhase();
    CtrlPhase(const CtrlPhaseInput& phase, ControlRing* ring, int barrier);
    CtrlPhase(const CtrlPhase&) = delete;
    CtrlPhase& operator=(const CtrlPhase&) = delete;
    virtual ~CtrlPhase();

    /// Takes the phase's signal groups, states and durations; n is the junction's signal group
    /// count. Fails with -1005 when the phase's junction does not name a node.
    virtual void SetControl(const CtrlPhaseInput& phase, int n);
    virtual double GetCurrentMinDuration() const;
    /// The phase (re)starts at time.
    virtual void ActivatedAt(double time, bool activate);
    virtual void SetAssociatedInterface(int position);
    virtual bool IsActuated() const;
    virtual void Reset();
    virtual bool GetHold() const;
    virtual int GetRecall() const;
    virtual double GetCurrentGap() const;
    virtual double GetGapAllowed() const;
    virtual double GetFirstConflictingCall() const;
    virtual bool IsMaxOut(double time) const;
    virtual double GetTime2MaxOut(double time) const;
    virtual bool IsMaxOutDWellPhase(double time, double maxDwell) const;
    virtual double GetForceOff() const;
    virtual bool IsDefaultInBarrier() const;

    int GetOrderPhase() const { return order; }
    int GetType() const { return type; }
    bool IsAnInterPhase() const { return type == Interphase; }
    int GetIdBarrier() const { return barrier; }
    ControlRing* GetpControlRing() const { return ring; }
    void SetpControlRing(ControlRing* value) { ring = value; }
    int GetNbSignalGroups() const { return static_cast<int>(signalGroups.size()); }
    const unsigned short* GetSignalGroups() const
    {
        return signalGroups.empty() ? nullptr : signalGroups.data();
    }
    double GetMaxDuration() const { return maxDuration; }
    void SetMaxDuration(double value) { maxDuration = value; }
    double GetMinDuration() const { return minDuration; }
    void SetMinDuration(double value) { minDuration = value; }
    double GetDuration() const { return duration; }
    void SetDuration(double value) { duration = value; }
    double GetYellowTimeDuration() const { return yellowTime; }
    void SetYellowTimeDuration(double value) { yellowTime = value; }
    double GetTimeIniPhase() const { return startTime; }
    void SetTimeIniPhase(double value) { startTime = value; }
    /// Minimum, duration and maximum; returns 0.
    int GetDuration(double* minimum, double* planned, double* maximum) const;
    /// -2022 when the index is out of range.
    int GetSignalGroupId(int index) const;
    /// The state of signal group index + 1 in this phase: 1 green, 3 flashing green, 0 red.
    int GetEstadSem(int index) const;
    /// Order, durations, the first count states, start, type and barrier of the other phase.
    void Copy(const CtrlPhase& other, int count);

private:
    int order;
    ControlRing* ring;
    std::vector<unsigned short> signalGroups;
    double maxDuration;
    double minDuration;
    double duration;
    double yellowTime;
    std::vector<unsigned char> states;
    double startTime;
    int type;
    unsigned short barrier;
};
