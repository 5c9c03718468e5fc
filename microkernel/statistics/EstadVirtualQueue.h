#pragma once
// Waiting-vehicle statistics of one virtual entrance queue (of a section, of the system or of
// an O/D pair): one record per statistics interval, the last one current, and one for the run.

#include "microkernel/yxkernel_export.h"

#include <memory>
#include <vector>

/// One period of a virtual queue; every array has one entry per vehicle-type slot.
struct YXKERNEL_EXPORT VirtualQueueSta
{
    VirtualQueueSta(int nSlots, double t);

    double endTime = 0.0;
    double startTime = 0.0;
    std::vector<double> lastTime;
    std::vector<int> nVehs;
    /// Vehicles waiting integrated over time, veh·s.
    std::vector<double> vehTime;
    std::vector<int> maxVehs;
};

class YXKERNEL_EXPORT EstadVirtualQueue
{
public:
    void initEstad(int nSlots, double t, bool global, bool partial);
    /// +1 a vehicle joins the queue, −1 one leaves.
    void ModifyVehs(bool partial, int delta, double t, bool perType, int slot);
    /// Brings the current period (without reset) and the run record (with `reset`) up to t.
    void UpdateVQSta(bool partial, double end, double t, bool reset, int nSlots);
    void getLengthQVirtualGlobal(int slot, double& mean, int& max) const;
    void getLengthQVirtualParcial(double t, int slot, double& mean, int& max) const;
    /// Drops the oldest period record.
    void RemoveFirstParcial();
    int GetNbParcial() const { return static_cast<int>(periods.size()); }

private:
    int getIndexEstadParcial(double t) const;

    std::vector<std::unique_ptr<VirtualQueueSta>> periods;
    std::unique_ptr<VirtualQueueSta> run;
};
