#pragma once
// An actuated junction of a control plan: one ring per ring of the junction (coordinated rings when
// a phase is coordinated), the barriers the rings cross together, bus priority handed to the rings,
// and the rings' statuses merged into one state per head — green kept across a phase change when
// the next phase shows it too, and the yellow of heads that go from green to red.

#include "simlibs/signalplans/junctions/ControlNode.h"
#include "simlibs/signalplans/junctions/CtrlBarrier.h"

#include <vector>

class ControlActuatedRing;

class SIGNALPLANS_EXPORT ActuatedControlNode : public ControlNode
{
public:
    /// One ring's answer in one step.
    struct RingStatus
    {
        int current = 0;
        int next = 0;
        int nextBarrier = 0;
        bool crossBarrier = false;
        bool finished = false;
        double excess = 0;
    };

    ActuatedControlNode(CtrlNode* node, PlaControl* plan);
    /// Deletes the rings, which delete their phases.
    ~ActuatedControlNode() override;

    /// Builds rings, phases and locators from the junction.
    GITList* SetControl(const CtrlJunctionInput* junction) override;
    /// Starts the rings and the head states; heads not green are stopped at once.
    void Init(double time, double timeOfDay, double warmUp, double step) override;
    /// One control step: bus priority, calls, ring statuses, barriers, heads.
    void Manage(double time, double timeOfDay, double warmUp, double step) override;
    /// The heads, then every ring.
    void Reset() override;
    /// Ring 1's phase, times 10 plus each further ring's phase.
    int GetCurrentPhase() override;
    int DisableEvents() override;
    int ChangeDirectPhase(int phase, double time, double second) override;
    int ChangeDirectPhaseWithInterphaseTransition(int phase, double time, double second) override;
    int ChangeTimingPhase(int phase, double duration, double shift) override;
    int GetNbPhases() const override { return static_cast<int>(locators.size()); }
    int GetDurationsofPhase(int phase, double* minimum, double* duration, double* maximum) override;
    int GetYellowTimeofPhase(int phase, double* yellow) override;
    /// Null for an interphase; null and -2005 for a phase the junction has not.
    CtrlActuatedPhase* GetActuatedPhase(int phase) override;
    CtrlPhase* GetPhase(int phase) override;
    int GetNbSignalGroupsPhase(int phase) override;
    int GetSignalGroup(int phase, int index) override;
    const unsigned short* GetSignalGroups(int phase) override;
    bool IsActuated() const override { return true; }
    int GetNbRings() const override { return static_cast<int>(rings.size()); }
    int GetNbBarriers() const override { return nbBarriers; }
    ControlRing* GetRing(int index) override;

    ControlActuatedRing* GetActuatedRing(int index) const;
    int GetIdCurrentBarrier() const { return idCurrentBarrier; }
    bool GetRestInRed() const { return restInRed; }
    bool IsCoordinated() const { return coordinated; }
    bool IsSingleEntry() const { return singleEntry; }
    bool Has2BeConsideredFutureState() const { return has2BeConsideredFutureState; }
    /// Ring index and position of the phase (from 1); the phase must exist.
    int GetIndexRing(int phase) const;
    int GetPositionInRing(int phase) const;
    /// The barrier after b, cyclically.
    int NextBarrier(int barrier) const;
    /// Which of two barriers comes first after the current one; -1 stands for none.
    int GetNextBarrier(int current, int a, int b) const;
    /// Trace of the junction and its rings through the output hook.
    void PrintOutStatus(double time);

private:
    bool ValidPhase(int phase) const { return phase >= 1 && phase <= GetNbPhases(); }
    /// The phase object of a valid phase number, null for a slot its ring lacks.
    CtrlPhase* PhaseObject(int phase) const;
    /// The phase object of a phase number, or null after recording -2005.
    CtrlPhase* CheckedPhase(int phase) const;
    /// The ring of the phase for a change, or the refusal: type first unless phaseFirst.
    int ChangeRefused(int phase, bool phaseFirst) const;

    void InitStatusSemafors();
    void GetStatusSemaforsFromAllRings(std::vector<unsigned char>& states) const;
    void CrossBarriers(std::vector<RingStatus>& status, bool& interphaseFirst);
    void CalculateNewFutureState(const std::vector<RingStatus>& status);
    void ApplyFuturStatusSemafors(std::vector<unsigned char>& states, const std::vector<unsigned char>& future) const;
    void ResetEstatSem();
    void SetStatusSemafors(const std::vector<unsigned char>& states, double time, double step);

    std::vector<LocalitzadorPhase> locators;
    std::vector<ControlActuatedRing*> rings;
    std::vector<unsigned char> statusSemafors;
    std::vector<unsigned char> futurStatusSemafors;
    bool has2BeConsideredFutureState = false;
    bool coordinated = false;
    bool restInRed = false;
    unsigned char nbBarriers = 1;
    bool singleEntry = false;
    short idCurrentBarrier = 0;
};
