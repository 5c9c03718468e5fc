#pragma once
// A junction whose phases follow each other with fixed durations, and every junction an outside
// controller drives: one ring holds all its phases and runs the cycle on phase-end events.

#include "simlibs/signalplans/junctions/ControlNode.h"
#include "simlibs/signalplans/junctions/ControlRing.h"

class SIGNALPLANS_EXPORT FixedControlNode : public ControlNode
{
public:
    FixedControlNode(CtrlNode* node, PlaControl* plan);
    ~FixedControlNode() override;

    GITList* SetControl(const CtrlJunctionInput* junction) override;
    void Init(double time, double timeOfDay, double warmUp, double step) override;
    void Manage(double time, double timeOfDay, double warmUp, double step) override;
    int GetCurrentPhase() override;
    int DisableEvents() override;
    int ChangeDirectPhase(int phase, double time, double second) override;
    int ChangeDirectPhaseWithInterphaseTransition(int phase, double time, double second) override;
    int ChangeTimingPhase(int phase, double duration, double shift) override;
    int GetNbPhases() const override;
    int GetDurationsofPhase(int phase, double* minimum, double* duration, double* maximum) override;
    int GetYellowTimeofPhase(int phase, double* yellow) override;
    CtrlActuatedPhase* GetActuatedPhase(int phase) override;
    CtrlPhase* GetPhase(int phase) override;
    int GetNbSignalGroupsPhase(int phase) override;
    int GetSignalGroup(int phase, int index) override;
    const unsigned short* GetSignalGroups(int phase) override;
    bool IsActuated() const override;
    int GetNbRings() const override;
    int GetNbBarriers() const override;
    ControlRing* GetRing(int index) override;
    void Copy(ControlNode* source) override;

private:
    bool ValidPhase(int phase) const { return phase >= 1 && phase <= GetNbPhases(); }
    /// The code that refuses a direct change to the phase (type first, then phase); 0 when none.
    int DirectChangeRefused(int phase) const;

    ControlRing ring;
};
