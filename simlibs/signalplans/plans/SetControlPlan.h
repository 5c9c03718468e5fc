#pragma once
// The control plans of a run over the day: which plan is current at each step, switching from one
// to the next, and routing the facade's calls to the current plan or to a plan by position.

#include "simlibs/signalplans/signalplans_export.h"

#include <QString>
#include <QVector>

class ActuatedControlNode;
class BusPreemptionNode;
class ControlRing;
class CtrlActuatedPhase;
class CtrlPhase;
class CtrlNetwork;
class GITList;
class PlaControl;

class SIGNALPLANS_EXPORT SetControlPlan
{
public:
    explicit SetControlPlan(CtrlNetwork* network);
    SetControlPlan(const SetControlPlan&) = delete;
    SetControlPlan& operator=(const SetControlPlan&) = delete;
    /// Empties the three event lists, then deletes every plan.
    ~SetControlPlan();

    /// False when a plan already starts exactly then.
    bool ValidNewIniTime(double start) const;
    int GetNumberPlans() const;
    /// The plan in force at that time of day: the last one that has started; null before the first.
    PlaControl* GetCurrentControlPlan(double timeOfDay) const;
    void InitSetControl(double time, double timeOfDay, double warmUp, double step);
    /// Switches plans when the time of day asks for it (restarted receives the junctions of the new
    /// plan that start afresh), runs the current plan and the due events. -1 when no plan applies.
    int ManageControl(double time, double timeOfDay, double warmUp, double step, QVector<int>& restarted);
    void ResetControl();
    int RemoveExternalControlPlan(int planIndex);
    /// Appends the plan and keeps the list in start order; the set owns it from then on.
    void AddControlPlan(PlaControl* plan);

    GITList* GetPlans() const { return plans; }
    CtrlNetwork* GetNetwork() const { return network; }
    PlaControl* GetCurrentPlan() const { return current; }

    int GetNumberCurrentControlPlan() const;
    QString GetNameCurrentControl() const;
    double GetIniTimeofControl(int planIndex) const;
    double GetOffsetofControl(int planIndex) const;
    QString GetNameofControl(int planIndex) const;

    // Routed to the current plan: -1014 and the failure signal without one.
    int GetCurrentPhase(int junctionId);
    int GetCurrentNumberPhases(int junctionId);
    int GetCurrentStateofSignalGroup(int junctionId, int signalGroup);
    int DisableEvents(int junctionId);
    int EnableEvents(int junctionId);
    bool IsEventsEnabled(int junctionId);
    int DisableBusPreemptionNode(int junctionId);
    int EnableBusPreemptionNode(int junctionId);
    bool IsBusPreemptionNodeEnabled(int junctionId);
    int InitControlJunction(int junctionId, double time, double timeOfDay, double warmUp, double step);
    int ChangeDirectPhase(int junctionId, int phase, double time, double second);
    int ChangeDirectPhaseWithInterphaseTransition(int junctionId, int phase, double time, double second);
    int ChangeTimingPhase(int junctionId, int phase, double duration);
    int ChangeSignalGroupState(
        int junctionId, int signalGroup, int state, double time, double second, double holdYellow);
    /// 0 without a current plan, and nothing recorded.
    int GetNumberSem(int arcId, int lane) const;
    double GetPositionSem(int arcId, int lane, int k) const;
    int GetStateSem(int arcId, int lane, int k) const;
    int GetIdSignalGroupofSem(int arcId, int lane, int k) const;
    int GetParametersSem(int arcId, int lane, int k, double* position, int* state, int* signalGroup) const;
    int DisableEventsMetering(int meteringId);
    int EnableEventsMetering(int meteringId);
    int ChangeStateMetering(int meteringId, int state, double time, double step, int lane);
    int GetCurrentStateMetering(int meteringId, int lane);
    double GetStartingTimeCurrentStateMetering(int meteringId);
    double GetEndTimeCurrentStateMetering(int meteringId, int lane);

    // Routed to the plan at planIndex: -1014 and the failure signal without one.
    int GetTypeControlofJunction(int planIndex, int junctionId);
    int GetNbPhasesofJunction(int planIndex, int junctionId);
    double GetOffsetofJunction(int planIndex, int junctionId);
    double GetYellowTimeofJunction(int planIndex, int junctionId);
    int GetDurationsPhaseofJunction(
        int planIndex, int junctionId, int phase, double* minimum, double* duration, double* maximum);
    int GetYellowTimePhaseofJunction(int planIndex, int junctionId, int phase, double* yellow);
    CtrlPhase* GetPhaseofJunction(int planIndex, int junctionId, int phase);
    CtrlActuatedPhase* GetActuatedPhaseofJunction(int planIndex, int junctionId, int phase);
    ActuatedControlNode* GetActuatedJunction(int planIndex, int junctionId);
    BusPreemptionNode* GetBusPreemptionNode(int planIndex, int junctionId);
    int GetNbRingsJunction(int planIndex, int junctionId);
    int GetNbBarriersJunction(int planIndex, int junctionId);
    ControlRing* GetRingJunction(int planIndex, int junctionId, int ring);
    int GetNbSignalGroupsPhaseofJunction(int planIndex, int junctionId, int phase);
    int GetSignalGroupPhaseofJunction(int planIndex, int junctionId, int phase, int index);
    int GetTypeControlofMetering(int planIndex, int meteringId);
    int GetTimeofMetVerde(int planIndex, int meteringId, double* maxGreen, double* green, double* minGreen,
        double* cycle, double* offset, double* yellow);
    int GetFlowofMetFlow(int planIndex, int meteringId, double* maxFlow, double* flow, double* minFlow);
    int GetParsofMetFlowAlinea(
        int planIndex, int meteringId, double* p1, double* p2, double* p3, double* p4, double* p5, double* p6);
    int GetDistrofMetDelay(int planIndex, int meteringId, double* mean, double* deviation);
    int ChangeTimeofMetVerde(int planIndex, int meteringId, double t1, double t2, double t3, double t4,
        double maxGreen, double green, double minGreen, double cycle, double offset, double yellow);
    int ChangeFlowofMetFlow(
        int planIndex, int meteringId, double time, double step, double maxFlow, double flow, double minFlow);
    int ChangeParsofMetFlowAlinea(int planIndex, int meteringId, double a, double b, double c, double d,
        double e, double f, double g, double h);
    int ChangeDistrofMetDelay(int planIndex, int meteringId, double mean, double deviation, int vehicleType);

private:
    /// The current plan, or -1014 and the failure signal.
    PlaControl* Current() const;
    /// The current plan for the yes/no queries, which record -1014's text with code 0.
    PlaControl* CurrentForQuestion() const;
    /// The plan at that position, or -1014 and the failure signal.
    PlaControl* PlanAt(int planIndex) const;

    GITList* plans;
    CtrlNetwork* network;
    PlaControl* current;
};
