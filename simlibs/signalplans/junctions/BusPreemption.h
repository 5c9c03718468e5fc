#pragma once
// One bus pre-emption definition of a junction: the lines that may ask for priority, the detectors
// where their buses ask for it and where the request ends, one dwell phase per ring, the dwell
// greens and the delay, inhibit and reserve times; it counts the buses between the detectors.

#include "simlibs/signalplans/signalplans_export.h"

#include <vector>

struct CtrlBusPreemptionInput;
struct CtrlJunctionInput;

class SIGNALPLANS_EXPORT BusPreemption
{
public:
    BusPreemption() = default;
    BusPreemption(const BusPreemption&) = default;
    BusPreemption& operator=(const BusPreemption&) = default;
    virtual ~BusPreemption();

    /// Takes the definition; the detectors are registered with the simulator's detector measures.
    void SetControl(const CtrlJunctionInput& junction, const CtrlBusPreemptionInput& definition);
    /// Counts the buses of the lines seen at the request and end detectors in this step.
    void Detection(double time, double step);
    void ResetDetection();
    void UpdateFirstRequest(double time);
    void ResetFirstRequest() { firstRequest = -1; }
    bool HasRequest() const { return firstRequest >= 0; }
    double GetTimeFromFirstRequest(double time) const { return time - firstRequest; }
    /// A pending request whose delay has passed.
    bool IsDelayOut(double time) const;
    double GetTime2EndDelay(double time) const;
    /// A pending request younger than the inhibit time.
    bool IsInhibit(double time) const;
    /// The first rings entries of the source's dwell table, then every other member.
    virtual void Copy(const BusPreemption& source, int rings);

    const std::vector<int>& GetDwellPhases() const { return dwellPhases; }
    /// The ring's dwell position, -1 when it has none.
    int GetIndexDWellPhase(int ring) const;
    const std::vector<int>& GetPTLines() const { return ptLines; }
    const std::vector<int>& GetDetPriorityRequest() const { return detPriorityRequest; }
    const std::vector<int>& GetDetPriorityEnd() const { return detPriorityEnd; }
    double GetDelayTime() const { return delayTime; }
    double GetInhibitTime() const { return inhibitTime; }
    double GetMinDwellGreenTime() const { return minDwellGreenTime; }
    double GetMaxDwellGreenTime() const { return maxDwellGreenTime; }
    double GetReserveTime() const { return reserveTime; }
    int GetType() const { return type; }
    int GetNbRequests() const { return nbRequests; }
    double GetFirstRequest() const { return firstRequest; }

private:
    /// Buses of the lines among the equipped vehicles the detectors report in this step.
    int CountBuses(const std::vector<int>& detectors) const;

    std::vector<int> dwellPhases;
    std::vector<int> ptLines;
    std::vector<int> detPriorityRequest;
    std::vector<int> detPriorityEnd;
    double delayTime = 0;
    double inhibitTime = 0;
    double minDwellGreenTime = 0;
    double maxDwellGreenTime = 0;
    double reserveTime = 0;
    int type = 0;
    int nbRequests = 0;
    double firstRequest = -1;
};
