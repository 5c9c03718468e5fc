#pragma once
// A delay metering: each metered lane holds its first queued vehicle for a random delay (normal per
// vehicle type) and then lets exactly that vehicle pass.

#include "simlibs/signalplans/meterings/CtrlMetering.h"

#include <map>
#include <utility>
#include <vector>

class SIGNALPLANS_EXPORT CtrlMetDelay : public CtrlMetering
{
public:
    CtrlMetDelay(PlaControl* plan, NetMetering* metering);
    /// Deletes every head.
    ~CtrlMetDelay() override;

    GITList* SetControl(CtrlNetwork* network, const CtrlMeteringControlInput* control) override;
    /// Every metered lane starts closed by a stop vehicle.
    void Init(double time, double timeOfDay, double warmUp, double step) override;
    void Reset() override;
    /// Holds the first vehicle that queues within reach of each lane's stop line.
    int Actualization(double time, double timeOfDay, double warmUp, double step) override;
    /// The delay of lane flag's vehicle has ended: that vehicle passes.
    void ManageEvent(double time, double step, int flag) override;
    /// Lane from 1; a green lets one vehicle through.
    int ChangeState(int state, double time, double step, int lane) override;
    int GetDistr(double* mean, double* deviation) override;
    int SetDistr(double mean, double deviation, int vehicleType) override;
    /// Lane from 1.
    int GetState(int lane) override;
    /// Lane from 0: the end of its held vehicle's delay; -2003.0 without one.
    double getEndTimeCurrentState(int lane) override;
    double GetIniTimeofState() const override { return -2009.0; }

    double GetAvgDelayTime(int vehicleType) const;
    double GetDevDelayTime(int vehicleType) const;
    int GetNbLanes() const { return static_cast<int>(heads.size()); }
    SemaforMetering* GetHead(int lane) const;
    bool IsReleased(int lane) const { return released[static_cast<size_t>(lane)] != 0; }
    void* GetHeldVehicle(int lane) const { return held[static_cast<size_t>(lane)]; }

private:
    /// The metering's position in lane k's entity.
    double D(int k);
    void RemoveDelayEvent(int k);

    double meanDelay = 0;
    double delayDeviation = 0;
    std::map<int, std::pair<double, double>> delaysByType;
    std::vector<int> released;
    std::vector<void*> held;
    std::vector<SemaforMetering*> heads;
};
