#pragma once
// The control of one junction within one control plan: its timing data, one signal head per signal
// group, bus priority and whether the plan's timing or an outside controller drives it. The one
// interface through which plans, plan set and facade reach every junction, whatever its kind.

#include "simlibs/signalplans/signalplans_export.h"

#include <vector>

class BusPreemptionNode;
class ControlRing;
class CtrlActuatedPhase;
class CtrlNode;
class CtrlPhase;
class GITList;
class PlaControl;
class Semafor;
struct CtrlJunctionInput;

class SIGNALPLANS_EXPORT ControlNode
{
public:
    ControlNode(CtrlNode* node, PlaControl* plan);
    ControlNode(const ControlNode&) = delete;
    ControlNode& operator=(const ControlNode&) = delete;
    /// Deletes the heads and the bus pre-emption node.
    virtual ~ControlNode();

    /// Takes the junction's timing, makes the heads and returns the new lane entities (null for
    /// an uncontrolled junction).
    virtual GITList* SetControl(const CtrlJunctionInput* junction);
    virtual void Init(double time, double timeOfDay, double warmUp, double step) = 0;
    virtual void Manage(double time, double timeOfDay, double warmUp, double step) = 0;
    /// Resets every head.
    virtual void Reset();
    virtual bool IsEventsEnabled() const;
    virtual int GetCurrentPhase() = 0;
    virtual int DisableEvents();
    virtual int EnableEvents();
    virtual bool IsBusPreemptionEnabled() const;
    virtual int DisableBusPreemption();
    virtual int EnableBusPreemption();
    virtual int ChangeDirectPhase(int phase, double time, double second) = 0;
    virtual int ChangeDirectPhaseWithInterphaseTransition(int phase, double time, double second) = 0;
    virtual int ChangeTimingPhase(int phase, double duration, double shift) = 0;
    /// Sets one head from outside while the plan's events are off.
    virtual int ChangeSignalGroupState(
        int signalGroup, int state, double time, double second, double holdYellow);
    virtual int GetTypeControl() const;
    virtual bool ControledbyEvents() const;
    virtual int GetNbPhases() const = 0;
    virtual int GetDurationsofPhase(int phase, double* minimum, double* duration, double* maximum) = 0;
    virtual int GetYellowTimeofPhase(int phase, double* yellow) = 0;
    virtual CtrlActuatedPhase* GetActuatedPhase(int phase) = 0;
    virtual CtrlPhase* GetPhase(int phase) = 0;
    virtual int GetNbSignalGroupsPhase(int phase) = 0;
    virtual int GetSignalGroup(int phase, int index) = 0;
    virtual const unsigned short* GetSignalGroups(int phase) = 0;
    virtual bool IsActuated() const = 0;
    virtual int GetNbRings() const = 0;
    virtual int GetNbBarriers() const = 0;
    virtual ControlRing* GetRing(int index) = 0;
    virtual BusPreemptionNode* GetBusPreemptionNode() const;
    /// Takes over the running state of the same junction's control in the previous plan.
    virtual void Copy(ControlNode* source);

    int GetIdNode() const;
    CtrlNode* GetCtrlNode() const { return node; }
    PlaControl* GetPlan() const { return plan; }
    int GetControlType() const { return controlType; }
    int GetNumberSems() const { return static_cast<int>(heads.size()); }
    int GetNbSignalGroups() const;
    std::vector<Semafor*>& GetSemafors() { return heads; }
    const std::vector<Semafor*>& GetSemafors() const { return heads; }
    int GetStateofSignalGroup(int signalGroup) const;
    double GetOffset() const { return offset; }
    double GetYellowTimeNode() const { return yellowTime; }
    /// The share of the yellow time during which traffic treats the head as red, as a fraction.
    double GetRedPercentageInYellowTime() const { return redPercentage; }
    double GetPlanOffset() const { return planOffset; }
    /// Truncated toward zero to whole seconds.
    void SetPlanOffset(double value);
    bool ContinuesFromLastInterval() const { return continuesFromLastInterval; }
    void setToContinueFromLastInterval(bool value) { continuesFromLastInterval = value; }

protected:
    /// Records -2010 for this junction and returns it.
    int UncontrolledOrFixed() const;
    /// Records -2005 for the phase of this junction and returns it.
    int UnknownPhase(int phase) const;
    bool ValidSignalGroup(int signalGroup) const
    {
        return signalGroup >= 1 && signalGroup <= GetNumberSems();
    }
    /// Records -2002 for the signal group of this junction and returns it.
    int UnknownSignalGroup(int signalGroup) const;

    PlaControl* plan;
    CtrlNode* node;
    int controlType;
    double offset;
    double yellowTime;
    double redPercentage;
    double planOffset;
    bool eventsEnabled;
    std::vector<Semafor*> heads;
    BusPreemptionNode* busPreemptionNode;
    bool busPreemptionEnabled;
    bool continuesFromLastInterval;
};
