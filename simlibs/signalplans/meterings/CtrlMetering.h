#pragma once
// Control of one ramp metering within a control plan: its arc with the lane entities, the state's
// start and end, whether its own timing (its control events) drives it, and the operations every
// kind answers; the parameters of another kind are refused (-2009).

#include "simlibs/signalplans/network/ControlBaseObject.h"

#include <QString>

#include <map>
#include <memory>
#include <vector>

class CtrlArc;
class CtrlNetwork;
class GITList;
class NetMetering;
class PlaControl;
class SemaforMetering;
struct CtrlMeteringControlInput;

class SIGNALPLANS_EXPORT CtrlMetering : public ControlBaseObject
{
public:
    /// Builds the metering's arc and the metering's position within each lane entity.
    CtrlMetering(PlaControl* plan, NetMetering* metering);
    CtrlMetering(const CtrlMetering&) = delete;
    CtrlMetering& operator=(const CtrlMetering&) = delete;
    ~CtrlMetering() override;

    /// Takes the plan's control of the metering (null: none) and makes the heads; returns the new
    /// lane entities, or null for a metering that stays uncontrolled.
    virtual GITList* SetControl(CtrlNetwork* network, const CtrlMeteringControlInput* control) = 0;
    /// Runs a due metering event: the end of a state, or of a held vehicle's delay (flag: its lane).
    virtual void ManageEvent(double time, double step, int flag) = 0;
    virtual void Init(double time, double timeOfDay, double warmUp, double step) = 0;
    virtual void Reset() = 0;
    virtual int Actualization(double time, double timeOfDay, double warmUp, double step);
    // Parameters of one kind each; the others refuse with -2009.
    virtual int GetTime(double* maxGreen, double* green, double* minGreen, double* cycle, double* offset,
        double* yellow);
    virtual int GetFlow(double* maxFlow, double* flow, double* minFlow);
    virtual int GetAlineaPars(double* kr, double* occupancy, double* interval);
    virtual int GetDistr(double* mean, double* deviation);
    virtual int SetTime(double, double, double, double, double maxGreen, double green, double minGreen,
        double cycle, double offset, double yellow);
    /// time and step at which the change applies, then the flows; restart starts a green now.
    virtual int SetFlow(double time, double step, double maxFlow, double flow, double minFlow, bool restart);
    virtual int SetAlineaPars(double, double, double kr, double occupancy, double interval, bool restart);
    virtual int SetDistr(double mean, double deviation, int vehicleType);
    virtual int ChangeState(int state, double time, double step, int lane) = 0;
    virtual bool ControledbyEvents() const { return eventsEnabled; }
    /// Removes the pending kind-1 and kind-2 events; the cycle stops where it is.
    virtual int DisableEvents();
    virtual int EnableEvents();
    virtual int GetState(int lane) = 0;
    virtual double getEndTimeCurrentState(int lane) = 0;
    virtual double GetIniTimeofState() const { return startState; }

    int GetId() const { return id; }
    NetMetering* GetNetMetering() const { return metering; }
    const QString& GetName() const;
    double GetDistance() const;
    double GetLength4VehSem() const;
    int GetPlatoonLength() const;
    /// The simulator's metering handle, or null.
    void* GetKernelMetering() const;
    /// The arc id, -1 without arc.
    int GetIdArcPertains() const;
    int getIdArc() const { return GetIdArcPertains(); }
    int GetTypeControl() const { return controlType; }
    /// The metering's position within the entity; an index not yet stored gets 0.
    double GetDistanceInEntity(int entity);
    /// Truncated toward zero to whole seconds.
    void SetPlanOffset(double value);
    double GetPlanOffset() const { return planOffset; }
    /// When the current state ends: the time of the metering's next control event.
    double GetNextChangeState() const { return endState; }

protected:
    /// Records -2011 for this metering and returns it.
    int UncontrolledOrFixed() const;
    /// Records -2009 and returns it.
    static int WrongKind();
    /// The entities the metering stands on, moving a metering that lies just outside one inside it.
    std::vector<int> MeteredEntities();
    /// One lane entity per metered lane for the head of each lane; the list of new entities.
    GITList* EntitiesFor(const std::vector<int>& metered, const std::vector<SemaforMetering*>& headOfLane) const;
    /// A head with one entity per metered lane.
    SemaforMetering* NewHead(const std::vector<int>& metered, int type);
    /// The events that end this metering's states leave the list.
    void RemoveStateEvents();
    /// Schedules the end of the current state, at least one step after the previous end.
    void ScheduleEnd(int type, double previousEnd, double step);

    int id;
    PlaControl* plan;
    NetMetering* metering;
    std::unique_ptr<CtrlArc> arc;
    std::map<int, double> distances;
    signed char controlType = -1;
    double endState = 0;
    double startState = 0;
    bool eventsEnabled = true;
    double planOffset = 0;
};
