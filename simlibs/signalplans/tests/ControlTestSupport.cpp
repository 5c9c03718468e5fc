#include "simlibs/signalplans/tests/ControlTestSupport.h"

#include "simlibs/signalplans/plans/CtrlPlanBuilder.h"
#include "simlibs/signalplans/plans/SetControlPlan.h"

void ControlTest::SetUp()
{
    CtrlError::setOutputFunction(nullptr);
    ci = CInterface::createCInterface();
    fake.install(ci);
    ci->SetChangeSGbyTurning(false);
    ci->SetChangeSGbyEntity(true);
    ci->CISetShowErrors(false);
}

void ControlTest::TearDown()
{
    CInterface::deleteCInterface();
    // Whatever a test scheduled by hand does not outlive it.
    ControlEventList().clear();
    StateChangeEventList().clear();
    ReactionEventList().clear();
    CtrlError::setOutputFunction(nullptr);
}

CtrlNodeInput ControlTest::crossing()
{
    CtrlNodeInput node;
    node.id = 100;
    node.name = QStringLiteral("Crossing");
    node.externalId = QStringLiteral("X1");
    CtrlTurningInput straight = fake.turning(10, 30, 1, 2, 100);
    CtrlTurningInput right = fake.turning(10, 40, 2, 2, 100);
    CtrlTurningInput east = fake.turning(20, 40, 1, 1, 100);
    for (CtrlTurningInput* turning : { &straight, &right, &east })
        turning->signalCount = 1;
    node.turnings = { straight, right, east };
    CtrlSignalInput north;
    north.id = 501;
    north.name = QStringLiteral("North");
    north.turnings = { straight, right };
    CtrlSignalInput eastSignal;
    eastSignal.id = 502;
    eastSignal.name = QStringLiteral("East");
    eastSignal.turnings = { east };
    node.nodeSignals = { north, eastSignal };
    return node;
}

CtrlPhaseInput ControlTest::phase(double duration, std::vector<unsigned int> groups, bool interphase)
{
    CtrlPhaseInput input;
    input.duration = duration;
    input.minDuration = duration;
    input.maxDuration = duration;
    input.interphase = interphase;
    for (unsigned int group : groups)
        input.phaseSignals.append({ group, false });
    return input;
}

CtrlJunctionInput ControlTest::crossingJunction(int kernelType)
{
    CtrlJunctionInput junction;
    junction.nodeId = 100;
    junction.type = kernelType;
    junction.yellowTime = 3;
    junction.redPercentageInYellowTime = 50;
    junction.phases = { phase(30, { 1 }), phase(3, {}, true), phase(27, { 2 }) };
    for (int i = 0; i < junction.phases.size(); ++i)
        junction.phases[i].indexInRing = i;
    return junction;
}

CtrlPlanInput ControlTest::plan(
    const QString& name, double start, const CtrlJunctionInput& junction, double offset)
{
    CtrlPlanInput input;
    input.name = name;
    input.start = start;
    input.duration = 3600;
    input.offset = offset;
    input.junctions.insert(junction.nodeId, junction);
    return input;
}

void ControlTest::load(const std::vector<CtrlPlanInput>& plans)
{
    ASSERT_EQ(ci->CISetNetwork(QStringLiteral("test"), { crossing() }), 0);
    ASSERT_EQ(ci->CIGetCodeError(), 0);
    ci->CICreateSetControlPlan();
    for (const CtrlPlanInput& input : plans)
        BuildControlPlan(ci->getSetControlPlan(), input);
    fake.take(); // set-up calls are not what the tests look at
}

void ControlTest::step(double t, double stepLength)
{
    fake.now = t;
    ci->CIManageControl(t, t, 0, stepLength);
}
