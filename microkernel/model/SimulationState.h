#pragma once
// The clock of a running simulation, in whole milliseconds, with the system's vehicle counters.
// The kinds that decide when a run ends derive from it.

#include "microkernel/model/SysVehState.h"
#include "microkernel/yxkernel_export.h"

#include <cstdint>

class YXKERNEL_EXPORT SimulationState
{
public:
    SimulationState(double statisticsStart, int nbVehicleTypes);
    SimulationState(const SimulationState&) = delete;
    SimulationState& operator=(const SimulationState&) = delete;
    virtual ~SimulationState() = default;

    virtual void SetNewVehTypes(int n) { counters.SetNewVehTypes(n); }
    virtual double GetTime() const { return time; }
    virtual bool CheckFinalSimulation() = 0;
    virtual bool CheckFinalTransitory() = 0;
    virtual double GetEndTimeSta() const { return 0.0; }
    virtual void SetEndTimeSta(double) { }
    virtual double GetTimeTrans() const { return 0.0; }

    /// Seconds, truncated to whole milliseconds.
    void SetTime(double seconds);
    void IncreaseTime(double step);
    /// The sum is taken as unsigned milliseconds.
    double GetTimeSta() const
    {
        return (static_cast<std::uint32_t>(statisticsBase) + static_cast<std::uint32_t>(statisticsIncrement))
            / 1000.0;
    }
    void SetIncTimeSta(double seconds) { statisticsIncrement = static_cast<std::int32_t>(seconds * 1000.0); }
    void IncreaseTimeSta(double seconds)
    {
        statisticsIncrement += static_cast<std::int32_t>(seconds * 1000.0);
    }
    bool IsStationary() const { return stationary; }
    void SetStationary(bool value) { stationary = value; }

    void IncreaseVehIn(int t, int count) { counters.IncreaseVehIn(t, count); }
    void DecreaseVehIn(int t) { counters.DecreaseVehIn(t); }
    void IncreaseVehOut(int t) { counters.IncreaseVehOut(t); }
    void IncreaseVehLostOut(int t) { counters.IncreaseVehLostOut(t); }
    void IncreaseVehLostIn(int t) { counters.IncreaseVehLostIn(t); }
    void DecreaseVehLostIn(int t) { counters.DecreaseVehLostIn(t); }
    void IncreaseVehWaiting(int t, int count) { counters.IncreaseVehWaiting(t, count); }
    void DecreaseVehWaiting(int t) { counters.DecreaseVehWaiting(t); }
    int GetVehIn(int t) const { return counters.GetVehIn(t); }
    int GetVehOut(int t) const { return counters.GetVehOut(t); }
    int GetVehLostIn(int t) const { return counters.GetVehLostIn(t); }
    int GetVehLostOut(int t) const { return counters.GetVehLostOut(t); }
    int GetVehWaiting(int t) const { return counters.GetVehWaiting(t); }
    int GetVehGenerated(int t) const { return counters.GetVehIn(t) + counters.GetVehOut(t); }
    void EndTransitory() { counters.EndTransitory(); }

private:
    SysVehState counters;
    std::uint32_t clock = 0;
    std::int32_t statisticsBase = 0;
    std::int32_t statisticsIncrement = 0;
    bool stationary = false;
    double time = 0.0;
};
