#pragma once
// One timing plan of the whole controlled network for one period of the run: its junction and
// metering controls and the controlled lanes that tie their heads to the network.

#include "simlibs/signalplans/network/ControlBaseObject.h"

#include <QString>
#include <QVector>

#include <map>

class ActuatedControlNode;
class ControlEntitat;
class ControlNode;
class ControlRing;
class CtrlActuatedPhase;
class CtrlMetering;
class CtrlNetwork;
class CtrlPhase;
class BusPreemptionNode;

class SIGNALPLANS_EXPORT PlaControl : public ControlBaseObject
{
public:
    typedef std::map<int, ControlEntitat*> Entities;

    PlaControl(CtrlNetwork* network, const QString& name, double start, double end, bool external);
    PlaControl(const PlaControl&) = delete;
    PlaControl& operator=(const PlaControl&) = delete;
    /// Deletes the junction controls, metering controls and controlled entities.
    ~PlaControl() override;

    /// Stores the control under its junction id; false (and nothing stored) when the id has one.
    bool AddControlNode(ControlNode* control);
    ControlNode* GetControlNode(int junctionId) const;
    const std::map<int, ControlNode*>& GetControlNodes() const { return junctions; }
    /// Stores the metering control under its id; false when the id has one.
    bool AddControlMetering(int meteringId, CtrlMetering* control);
    const std::map<int, CtrlMetering*>& GetControlMeterings() const { return meterings; }
    /// The entities by key arc id x 100 + lane; the plan builder inserts into it.
    Entities& getControlEntitats() { return entities; }
    ControlEntitat* GetControlEntiBridge(int key) const;

    CtrlNetwork* GetNetwork() const { return network; }
    const QString& GetName() const { return name; }
    double GetIniTime() const { return start; }
    double GetEndTime() const { return end; }
    bool IsExternal() const { return external; }

    void InitPla(double time, double timeOfDay, double warmUp, double step);
    void ResetPla();
    int ManageControl(double time, double timeOfDay, double warmUp, double step);
    int InitControlJunction(int junctionId, double time, double timeOfDay, double warmUp, double step);
    /// For each junction, in ascending id: an external one that continues from the last interval
    /// takes over the previous plan's state of it; every other id is appended to restarted.
    void CopyExternalJunctions(PlaControl* previous, QVector<int>& restarted);

    // Per junction; an unknown id records -2007 and gives the value named.
    int GetCurrentPhase(int junctionId);
    int GetStateofSignalGroup(int junctionId, int signalGroup);
    int DisableEvents(int junctionId);
    int EnableEvents(int junctionId);
    bool IsEventsEnabled(int junctionId);
    int DisableBusPreemptionNode(int junctionId);
    int EnableBusPreemptionNode(int junctionId);
    bool IsBusPreemptionNodeEnabled(int junctionId);
    int ChangeDirectPhase(int junctionId, int phase, double time, double second);
    int ChangeDirectPhaseWithInterphaseTransition(int junctionId, int phase, double time, double second);
    int ChangeTimingPhase(int junctionId, int phase, double duration);
    int ChangeSignalGroupState(
        int junctionId, int signalGroup, int state, double time, double second, double holdYellow);
    int GetTypeControl(int junctionId);
    int GetNbPhases(int junctionId);
    double GetOffset(int junctionId);
    double GetYellowTime(int junctionId);
    int GetDurationsPhase(int junctionId, int phase, double* minimum, double* duration, double* maximum);
    int GetYellowTimePhase(int junctionId, int phase, double* yellow);
    CtrlActuatedPhase* GetActuatedPhaseofJunction(int junctionId, int phase);
    ActuatedControlNode* GetActuatedJunction(int junctionId);
    int GetNbRingsJunction(int junctionId);
    int GetNbBarriersJunction(int junctionId);
    BusPreemptionNode* GetBusPreemptionNode(int junctionId);
    ControlRing* GetRingJunction(int junctionId, int ring);
    CtrlPhase* GetPhaseofJunction(int junctionId, int phase);
    int GetNbSignalGroupsPhase(int junctionId, int phase);
    int GetSignalGroupPhase(int junctionId, int phase, int index);

    // Per metering; an unknown id records -2008 and gives -2008 (-2008.0 for the two times).
    CtrlMetering* GetControlMetering(int meteringId) const;
    int GetTimeofMetVerde(int meteringId, double* maxGreen, double* green, double* minGreen, double* cycle,
        double* offset, double* yellow);
    int GetFlowofMetFlow(int meteringId, double* maxFlow, double* flow, double* minFlow);
    /// The flows, then the ALINEA parameters, whose result is returned.
    int GetParsofMetAlinea(int meteringId, double* p1, double* p2, double* p3, double* p4, double* p5, double* p6);
    int GetDistrofMetDelay(int meteringId, double* mean, double* deviation);
    int GetTypeControlMet(int meteringId);
    int DisableEventsMetering(int meteringId);
    int EnableEventsMetering(int meteringId);
    int ChangeStateMetering(int meteringId, int state, double time, double step, int lane);
    int GetStateMetering(int meteringId, int lane);
    double GetStartingTimeCurrentStateMetering(int meteringId);
    double GetEndTimeCurrentStateMetering(int meteringId, int lane);
    int ChangeTimeofMetVerde(int meteringId, double t1, double t2, double t3, double t4, double maxGreen,
        double green, double minGreen, double cycle, double offset, double yellow);
    int ChangeFlowofMetFlow(int meteringId, double time, double step, double maxFlow, double flow, double minFlow);
    /// The ALINEA parameters (f, g, h), then the flows (a to e), whose result is returned; a refused
    /// calculation interval changes neither.
    int ChangeParsofMetFlowAlinea(
        int meteringId, double a, double b, double c, double d, double e, double f, double g, double h);
    int ChangeDistrofMetDelay(int meteringId, double mean, double deviation, int vehicleType);

    // Signal heads of a lane: k is a head of the lane's entity; neutral values without an entity.
    int GetNumberSem(int arcId, int lane) const;
    double GetPositionSem(int arcId, int lane, int k) const;
    int GetStateSem(int arcId, int lane, int k) const;
    int GetIdSignalGroupofSem(int arcId, int lane, int k) const;
    int GetParametersSem(int arcId, int lane, int k, double* position, int* state, int* signalGroup) const;

private:
    /// The control of the junction, or null after recording -2007.
    ControlNode* Junction(int junctionId) const;
    /// The control of the metering, or null after recording -2008.
    CtrlMetering* Metering(int meteringId) const;
    /// call(control) for the junction's control; absent (after recording -2007) without one.
    template <class Absent, class Call>
    auto Route(int junctionId, Absent absent, Call call) const
        -> decltype(call(static_cast<ControlNode*>(nullptr)))
    {
        using Result = decltype(call(static_cast<ControlNode*>(nullptr)));
        ControlNode* control = Junction(junctionId);
        return control ? call(control) : static_cast<Result>(absent);
    }
    /// call(control) for the metering's control; -2008 (after recording it) without one.
    template <class Call>
    auto RouteMetering(int meteringId, Call call) const -> decltype(call(static_cast<CtrlMetering*>(nullptr)))
    {
        using Result = decltype(call(static_cast<CtrlMetering*>(nullptr)));
        CtrlMetering* control = Metering(meteringId);
        return control ? call(control) : static_cast<Result>(-2008);
    }

    CtrlNetwork* network;
    QString name;
    double start;
    double end;
    std::map<int, ControlNode*> junctions;
    Entities entities;
    bool external;
    std::map<int, CtrlMetering*> meterings;
};

/// qsort order of two plan list entries by start time.
SIGNALPLANS_EXPORT int OrderControlPlanbyTime(const void* a, const void* b);
