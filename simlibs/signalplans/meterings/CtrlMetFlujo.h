#pragma once
// A flow metering: a cycle sized so that one platoon per lane passes per cycle at the target flow;
// the green ends early once the platoon has passed.

#include "simlibs/signalplans/meterings/CtrlMetering.h"

class SIGNALPLANS_EXPORT CtrlMetFlujo : public CtrlMetering
{
public:
    CtrlMetFlujo(PlaControl* plan, NetMetering* metering);
    /// Deletes its head.
    ~CtrlMetFlujo() override;

    GITList* SetControl(CtrlNetwork* network, const CtrlMeteringControlInput* control) override;
    /// Cycle and green from the flow; the head starts red.
    void Init(double time, double timeOfDay, double warmUp, double step) override;
    void Reset() override;
    /// Counts the vehicles crossing during a green and ends it once the platoon has passed.
    int Actualization(double time, double timeOfDay, double warmUp, double step) override;
    void ManageEvent(double time, double step, int flag) override;
    int ChangeState(int state, double time, double step, int lane) override;
    int GetFlow(double* maxFlow, double* flow, double* minFlow) override;
    int SetFlow(double time, double step, double maxFlow, double flow, double minFlow, bool restart) override;
    int GetState(int lane) override;
    double getEndTimeCurrentState(int lane) override;

    /// The green that lets a platoon through: (2 x platoon + 1) x reaction.
    static double fCalculTVerdFlowMet(double platoon, double reaction) { return (2 * platoon + 1) * reaction; }
    double GetCycle() const { return cycle; }
    double GetGreen() const { return green; }
    SemaforMetering* GetHead() const { return head; }

protected:
    /// Cycle and green for the flow with a green per vehicle of reaction; a green longer than the
    /// cycle lengthens the cycle when lengthen, else the green is cut to the cycle.
    void SizeCycle(double reaction, bool lengthen);
    /// The flow capped at the maximum, then raised to the minimum.
    double Limited(double value) const;

    double flow = 0;
    double minFlow = 0;
    double maxFlow = 0;
    double cycle = 0;
    double green = 0;
    SemaforMetering* head = nullptr;
    unsigned char crossed = 0;
};
