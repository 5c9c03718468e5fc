#pragma once
// A junction's public-transport priority: its pre-emption definitions and, step by step, which
// request is served, the reserve period after each served request and whether a young request
// inhibits the other calls. The junction's control hands the served request to its rings.

#include "simlibs/signalplans/junctions/BusPreemption.h"

#include <QVector>

#include <vector>

class ControlNode;

class SIGNALPLANS_EXPORT BusPreemptionNode
{
public:
    BusPreemptionNode() = default;
    BusPreemptionNode(const BusPreemptionNode&) = delete;
    BusPreemptionNode& operator=(const BusPreemptionNode&) = delete;
    virtual ~BusPreemptionNode();

    /// One pre-emption per definition, in the junction's order.
    void SetControl(const CtrlJunctionInput& junction, const QVector<CtrlBusPreemptionInput>& definitions);
    void Init() { ResetDetection(); }
    /// Nothing served, no reserve period, no bus counted.
    void ResetDetection();
    /// One step: counts the buses, goes on with the served request or chooses a new one.
    void Detection(double time, double step, ControlNode* node);
    /// A request is served and it is not the previous step's.
    bool HihaNewPriorityRequest(double time) const;
    /// The request served in the previous step has ended.
    bool IsFinishPriorityRequest(double time) const;
    /// The ring's dwell position of the served request; -1 when none is served.
    int GetIndexDWellPhaseofPriorityRequest(int ring) const;
    double GetMinDwellGreenTimeofPriorityRequest() const;
    double GetMaxDwellGreenTimeofPriorityRequest() const;
    int GetTypeofPriorityRequest() const;
    /// Starts the reserve period of the served (or, with previous, the previous step's) request.
    void FinishPriorityRequest(double time, bool previous);
    /// Every ring's dwell phase reached its maximum: the reserve period starts and the request is
    /// forgotten.
    void FinishPriorityRequestbyMaxOUT(double time);
    double GetTime2EndReservedTime(double time) const;
    /// The pre-emptions with a pending request, outside the reserve period.
    void GetIndexAllPriorityRequest(std::vector<int>& out, double time) const;
    bool HiHaInhibitActuations() const { return inhibitActuations; }
    int GetCurrentPriorityServed() const { return currentPriorityServed; }
    int GetNbBusPreemption() const { return static_cast<int>(busPreemptions.size()); }
    BusPreemption& GetBusPreemption(int index) { return busPreemptions[static_cast<size_t>(index)]; }
    /// Takes over the state of the same junction's node in the previous plan.
    virtual void Copy(const BusPreemptionNode& source, int rings);

private:
    void FindFirstPriorityRequest(double time, ControlNode* node);
    void UpdateInhibitActautions(double time);
    const BusPreemption* Served() const;

    std::vector<BusPreemption> busPreemptions;
    int currentPriorityServed = -1;
    double endReservedTime = 0;
    int previousPriorityServed = -1;
    bool inhibitActuations = false;
};
