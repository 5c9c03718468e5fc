#pragma once
// Fixture of the control library's tests: a fresh facade with the fake simulator installed, and
// the small crossing most tests run.

#include "simlibs/signalplans/events/ControlEvents.h"
#include "simlibs/signalplans/facade/CInterface.h"
#include "simlibs/signalplans/input/CtrlInput.h"
#include "simlibs/signalplans/tests/FakeSimulator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

typedef std::vector<std::string> Calls;

class ControlTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Junction 100 "Crossing" (external id "X1"): arc 10 enters with lanes 1-2 towards arcs 30
    /// (lanes 1-2) and 40 (lane 2); arc 20 enters with lane 1 towards arc 40. Signal 501 "North"
    /// takes both turnings from arc 10, signal 502 "East" the one from arc 20.
    CtrlNodeInput crossing();
    /// Its fixed plan: phase 1 of 30 s with "North" green, an interphase of 3 s, phase 3 of 27 s with
    /// "East" green; yellow 3 s, half of it treated as red. kernelType 2 is fixed, 3 external.
    CtrlJunctionInput crossingJunction(int kernelType = 2);
    CtrlPhaseInput phase(double duration, std::vector<unsigned int> groups, bool interphase = false);
    /// A plan of the crossing's junction starting at that time of day.
    CtrlPlanInput plan(
        const QString& name, double start, const CtrlJunctionInput& junction, double offset = 0);
    /// Sets the crossing network, creates the plan set and builds the plans.
    void load(const std::vector<CtrlPlanInput>& plans);
    /// One control step at time t (time of day = t, no warm-up, step 1) with the fake clock at t.
    void step(double t, double stepLength = 1.0);

    FakeSimulator fake;
    CInterface* ci = nullptr;
};
