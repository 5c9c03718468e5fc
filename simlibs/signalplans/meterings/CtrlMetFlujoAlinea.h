#pragma once
// A flow metering whose target flow the ALINEA feedback law recomputes every calculation interval
// from the ramp count and the downstream occupancy.

#include "simlibs/signalplans/meterings/CtrlMetFlujo.h"

class SIGNALPLANS_EXPORT CtrlMetFlujoAlinea : public CtrlMetFlujo
{
public:
    CtrlMetFlujoAlinea(PlaControl* plan, NetMetering* metering);

    /// The flow set-up, then the law's parameters; an interval of 0 s or less is refused with a
    /// warning (-2019) and the flow is then never recomputed.
    GITList* SetControl(CtrlNetwork* network, const CtrlMeteringControlInput* control) override;
    /// The flow start; the detectors are registered.
    void Init(double time, double timeOfDay, double warmUp, double step) override;
    /// Detection, the law at each calculation time, then the flow metering's step.
    int Actualization(double time, double timeOfDay, double warmUp, double step) override;
    int GetAlineaPars(double* kr, double* occupancy, double* interval) override;
    /// An interval of 0 s or less is refused (-2019) and nothing changes.
    int SetAlineaPars(double, double, double kr, double occupancy, double interval, bool restart) override;

    /// Ramp vehicles counted and the mean downstream occupancy of this step.
    void Detection();
    /// The law: Kr x (desired occupancy - measured) + the ramp flow of the last interval.
    void FlowOptimization();
    double GetAlineaFlow() const { return alineaFlow; }
    double GetMeasuredOccupancy() const { return measuredOccupancy; }
    int GetRampCount() const { return rampCount; }
    double GetNextCalculationTime() const { return nextCalculation; }

private:
    double kr = 0;
    double desiredOccupancy = 0;
    double calculationInterval = 0;
    int rampCount = 0;
    double measuredOccupancy = 0;
    double nextCalculation = 0;
    double alineaFlow = 0;
};
