#pragma once
// A green-time metering: a fixed cycle of green and red, the yellow at the start of the red.

#include "simlibs/signalplans/meterings/CtrlMetering.h"

class SIGNALPLANS_EXPORT CtrlMetVerde : public CtrlMetering
{
public:
    CtrlMetVerde(PlaControl* plan, NetMetering* metering);
    /// Deletes its head.
    ~CtrlMetVerde() override;

    GITList* SetControl(CtrlNetwork* network, const CtrlMeteringControlInput* control) override;
    /// Places the state the offsets give at this time; a red head stops its lanes at once.
    void Init(double time, double timeOfDay, double warmUp, double step) override;
    void Reset() override;
    /// The end of a state: green to yellow and red, red to green.
    void ManageEvent(double time, double step, int flag) override;
    int ChangeState(int state, double time, double step, int lane) override;
    int GetTime(double* maxGreen, double* green, double* minGreen, double* cycle, double* offset,
        double* yellow) override;
    /// New timings from the next change on; a cycle of 0 or less, or a green outside 0 to the
    /// cycle, is refused (-2017) and changes nothing.
    int SetTime(double, double, double, double, double maxGreen, double green, double minGreen, double cycle,
        double offset, double yellow) override;
    int GetState(int lane) override;
    /// The time of the pending end event; -2003.0 without one.
    double getEndTimeCurrentState(int lane) override;

    int SetRedPercentageInYellowTime(double fraction);
    int SetFlashInGreen(bool value);
    bool GetFlashInGreen() const { return flashInGreen; }
    SemaforMetering* GetHead() const { return head; }

private:
    int GreenState() const;

    double green = 0;
    double minGreen = 0;
    double maxGreen = 0;
    double cycle = 0;
    SemaforMetering* head = nullptr;
    double offset = 0;
    double yellowTime = 0;
    double redPercentage = 0;
    bool flashInGreen = false;
};
