// The facade: life cycle, guards, code classes, messages, printing, the unset callbacks, and the
// queries and changes between steps with their codes.
#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/heads/Semafor.h"
#include "simlibs/signalplans/network/CtrlNetwork.h"
#include "simlibs/signalplans/plans/CtrlPlanBuilder.h"
#include "simlibs/signalplans/plans/SetControlPlan.h"
#include "simlibs/signalplans/tests/ControlTestSupport.h"

#include <cstdarg>
#include <cstdio>
#include <limits>

namespace {

std::vector<std::string> printed;

int capture(const char* format, ...)
{
    char buffer[512];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    printed.emplace_back(buffer);
    return length;
}

} // namespace

TEST(CInterfaceLifeTest, SingletonIsCreatedOnceAndDeletedWithoutNetwork)
{
    ASSERT_EQ(CInterface::getCInterface(), nullptr);
    CInterface* ci = CInterface::createCInterface();
    EXPECT_EQ(CInterface::createCInterface(), ci);
    EXPECT_EQ(CInterface::getCInterface(), ci);
    // Values at creation.
    EXPECT_DOUBLE_EQ(ci->getTolerance(), 0.01);
    EXPECT_DOUBLE_EQ(ci->getLongVehSem(), 1.0);
    EXPECT_FALSE(ci->isChangeSGbyTurning());
    EXPECT_FALSE(ci->isChangeSGbyEntity());
    EXPECT_FALSE(ci->getHybridMode());
    EXPECT_EQ(ci->getNetwork(), nullptr);
    EXPECT_EQ(ci->getSetControlPlan(), nullptr);
    // Unset callbacks answer their neutral values.
    double distance = 0;
    EXPECT_EQ(ci->getArc(3), nullptr);
    EXPECT_EQ(ci->getAnguloGiro(1, 2), 0);
    EXPECT_EQ(ci->getSimulatorId(nullptr, 0), -1);
    EXPECT_EQ(ci->getSectionLaneSimulatorId(nullptr, 1), -1);
    EXPECT_EQ(ci->getSectionNbParts(nullptr), -1);
    EXPECT_DOUBLE_EQ(ci->getReactionTimeAtTrafficLight(), 1.0);
    EXPECT_DOUBLE_EQ(ci->getQueuingUpSpeed(), 1.0);
    EXPECT_DOUBLE_EQ(ci->getVehPosition(nullptr), 0.0);
    EXPECT_DOUBLE_EQ(ci->getVehSpeed(nullptr), 0.0);
    EXPECT_EQ(ci->getVehType(nullptr), 0);
    EXPECT_EQ(ci->getNextVeh(nullptr, true, distance), nullptr);
    EXPECT_EQ(ci->setToRed(nullptr, 1, -1.0, 3, 0, nullptr, 1.5, 0), nullptr);
    EXPECT_FALSE(ci->setupRangeLanes(1, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(ci->getCountDetectorActuatedFromDetectorMeasuresManager(4), 0);
    EXPECT_EQ(ci->getEquippedPTLinesDetectorActuatedFromDetectorMeasuresManager(4), nullptr);
    EXPECT_EQ(ci->getSimulationTurning(1, 2, 3), nullptr);

    // Deleting a facade without a network records -1005 during the unload and still destroys it.
    CInterface::deleteCInterface();
    EXPECT_EQ(CInterface::getCInterface(), nullptr);
    CInterface::deleteCInterface(); // nothing left: nothing happens
}

class CInterfaceTest : public ControlTest
{
};

TEST_F(CInterfaceTest, OperationsNeedNetworkThenPlanSet)
{
    EXPECT_EQ(ci->CIInitControl(0, 0, 0, 1, 1), -1005);
    EXPECT_EQ(ci->CIGetCodeError(), -1005);
    EXPECT_EQ(ci->CIGetMessage(), QStringLiteral("ERROR - : No Network defined"));
    EXPECT_EQ(ci->CIManageControl(0, 0, 0, 1), -1005);
    EXPECT_EQ(ci->CIResetControl(), -1005);
    EXPECT_EQ(ci->CIUnLoadControl(), -1005);
    EXPECT_EQ(ci->CIRemoveControlPlan(0), -1005);

    ASSERT_EQ(ci->CISetNetwork(QStringLiteral("net"), { crossing() }), 0);
    EXPECT_EQ(ci->CIGetCodeError(), 0);
    EXPECT_TRUE(ci->CIGetMessage().isEmpty()); // text left behind is not shown after a success
    EXPECT_EQ(ci->CIManageControl(0, 0, 0, 1), -1012);
    EXPECT_EQ(ci->CIGetCodeError(), -1012);
    EXPECT_EQ(ci->CIGetMessage(), QStringLiteral("ERROR - No Control Loaded"));
    EXPECT_EQ(ci->CIInitControl(0, 0, 0, 1, 1), -1012);
    EXPECT_EQ(ci->CIResetControl(), -1012);

    ci->CICreateSetControlPlan();
    // Before the first plan's start nothing applies, which is no error.
    EXPECT_EQ(ci->CIManageControl(0, 0, 0, 1), 0);
    EXPECT_EQ(ci->CIGetCodeError(), 0);
    EXPECT_EQ(ci->CIGetNextEventTime(), std::numeric_limits<double>::max());
    EXPECT_EQ(ci->CIGetNextEventTime(), 1.7976931348623157e308);
    // A reset without a current plan records -1014 and still succeeds as a reset.
    EXPECT_EQ(ci->CIResetControl(), 0);
    EXPECT_EQ(ci->CIGetCodeError(), -1014);
    EXPECT_EQ(ci->CIGetMessage(), QStringLiteral("ERROR - No Control information has been defined "));
    EXPECT_EQ(ci->CIRemoveControlPlan(0), -1014);

    fake.take();
    EXPECT_EQ(ci->CIUnLoadControl(), 0);
    EXPECT_EQ(ci->getSetControlPlan(), nullptr);
    EXPECT_NE(ci->getNetwork(), nullptr); // the network stays
    EXPECT_EQ(fake.take(), Calls { "removeAllDetectors" });
}

TEST_F(CInterfaceTest, CodeClassesAndMessages)
{
    struct Case
    {
        int code;
        int error;
        int warning;
        bool message;
    };
    const Case cases[] = {
        { 0, 0, 0, false },
        { -1000, 0, 0, true },
        { -1001, -1001, 0, true },
        { -1999, -1999, 0, true },
        { -2000, 0, 0, true },
        { -2001, 0, -2001, true },
        { -2018, 0, -2018, true },
        { 5, 0, 0, false },
    };
    for (const Case& test : cases) {
        ci->setError(test.code, QStringLiteral("text"));
        EXPECT_EQ(ci->CIGetCodeError(), test.error) << test.code;
        EXPECT_EQ(ci->CIGetCodeWarning(), test.warning) << test.code;
        EXPECT_EQ(ci->CIGetMessage().isEmpty(), !test.message) << test.code;
    }
    // Reset keeps the text but hides it.
    ci->setError(-2007, QStringLiteral("kept"));
    ci->getErrorStore()->Reset();
    EXPECT_EQ(ci->getErrorStore()->getMessage(), QStringLiteral("kept"));
    EXPECT_TRUE(ci->CIGetMessage().isEmpty());
}

TEST_F(CInterfaceTest, PrintingFollowsShowErrorsButAppendedWarningsAlwaysPrint)
{
    printed.clear();
    CtrlError::setOutputFunction(capture);
    ci->CISetShowErrors(false);
    ci->setError(-2007, QStringLiteral("WARNING - quiet"));
    EXPECT_TRUE(printed.empty());
    ci->appendError(-2018, QStringLiteral("WARNING - appended %s"));
    ci->CISetShowErrors(true);
    ci->setError(-2005, QStringLiteral("WARNING - shown 100%"));
    // The texts reach the printer as data, never as its format.
    EXPECT_EQ(printed, (std::vector<std::string> { "WARNING - appended %s", "WARNING - shown 100%" }));
    // Appending keeps the earlier text.
    ci->setError(-2010, QStringLiteral("first; "));
    ci->appendError(-2018, QStringLiteral("second"));
    EXPECT_EQ(ci->CIGetMessage(), QStringLiteral("first; second"));
    EXPECT_EQ(ci->CIGetCodeWarning(), -2018);
}

TEST_F(CInterfaceTest, FailureSignalIsCaughtByTheFacade)
{
    // A plan set with no plan: removing by index raises -1014, which the facade returns.
    ASSERT_EQ(ci->CISetNetwork(QStringLiteral("net")), 0);
    ci->CICreateSetControlPlan();
    EXPECT_EQ(ci->CIRemoveControlPlan(3), -1014);
    EXPECT_EQ(ci->CIRemoveControlPlan(-1), -1014);
    EXPECT_THROW(CtrlFailure(-1002, QStringLiteral("x")), int);
    EXPECT_EQ(ci->CIGetCodeError(), -1002);
}

TEST_F(CInterfaceTest, QueriesAnswerWithTheirGuardsCodes)
{
    // Without a network every query records -1005 and answers what its type can say of it.
    EXPECT_EQ(ci->CIGetCurrentPhase(100), -1005);
    EXPECT_EQ(ci->CIGetCodeError(), -1005);
    EXPECT_DOUBLE_EQ(ci->CIGetDistanceMetering(7), -1005.0);
    EXPECT_FALSE(ci->CIIsEventsEnabled(100));
    EXPECT_EQ(ci->CIGetCodeError(), -1005);
    EXPECT_TRUE(ci->CIGetJunctionName(100).isEmpty());
    EXPECT_EQ(ci->CIGetActuatedJunction(0, 100), nullptr);
    EXPECT_EQ(ci->CIGetNumberJunctions(), -1005);
    EXPECT_EQ(ci->CIChangeSignalGroupStatebyName(100, QStringLiteral("North"), 1, 0, 0, 0), -1005);

    // The network answers without a plan set; the plans' queries want one.
    ASSERT_EQ(ci->CISetNetwork(QStringLiteral("net"), { crossing() }), 0);
    EXPECT_EQ(ci->CIGetNumberSignalGroups(100), 2);
    EXPECT_EQ(ci->CIGetJunctionName(100), QStringLiteral("Crossing"));
    EXPECT_EQ(ci->CIGetJunctionId(QStringLiteral("X1")), 100);
    EXPECT_EQ(ci->CIGetJunctionId(QStringLiteral("none")), -2007);
    EXPECT_EQ(ci->CIGetJunctionId(0), 100);
    EXPECT_EQ(ci->CIGetJunctionId(1), -2007);
    EXPECT_TRUE(ci->CIGetMessage().isEmpty()); // past the end: no message
    EXPECT_EQ(ci->CIGetNumberJunctions(), -1012);
    EXPECT_EQ(ci->CIGetCurrentPhase(100), -1012);
    // A name the junction has not is answered by the network, before the plan set is asked.
    EXPECT_EQ(ci->CIChangeSignalGroupStatebyName(100, QStringLiteral("West"), 1, 0, 0, 0), -2002);
    EXPECT_EQ(ci->CIGetCurrentStateofSignalGroupbyName(100, QStringLiteral("West")), -2002);
    EXPECT_EQ(ci->CIGetNumberSignalGroups(5), -2007);

    // Plans from 3600 on: at time of day 0 none is current.
    ci->CICreateSetControlPlan();
    BuildControlPlan(ci->getSetControlPlan(), plan(QStringLiteral("day"), 3600, crossingJunction(3)));
    ASSERT_EQ(ci->CIInitControl(0, 0, 0, 1, 1), 0);
    EXPECT_EQ(ci->CIGetNumberJunctions(), 1);
    EXPECT_EQ(ci->CIGetCurrentPhase(100), -1014);
    EXPECT_EQ(ci->CIGetCodeError(), -1014);
    EXPECT_FALSE(ci->CIIsEventsEnabled(100));
    EXPECT_EQ(ci->CIGetCodeError(), 0); // the yes/no queries do not count it
    EXPECT_EQ(ci->CIGetNumberSem(10, 1, 0), 0);
    EXPECT_EQ(ci->CIGetCodeError(), 0);
    EXPECT_EQ(ci->CIGetTypeControlofJunction(1, 100), -1); // one plan: index 1 is past the end
    EXPECT_EQ(ci->CIGetCodeError(), -1014);
    EXPECT_EQ(ci->CIGetNumberCurrentControl(), -1);
    EXPECT_TRUE(ci->CIGetNameCurrentControl().isEmpty());
    EXPECT_EQ(ci->CIGetNumberofControls(), 1);
    EXPECT_DOUBLE_EQ(ci->CIGetIniTimeofControl(0), 3600);
    EXPECT_DOUBLE_EQ(ci->CIGetOffsetofControl(0), 0.0);
    EXPECT_EQ(ci->CIGetNameofControl(0), QStringLiteral("day"));
    EXPECT_EQ(ci->CIGetTypeControlofJunction(0, 100), 2);
    EXPECT_EQ(ci->CIGetTypeControlofJunction(0, 5), -2007);
    EXPECT_DOUBLE_EQ(ci->CIGetYellowTimeofJunction(0, 100), 3);
    EXPECT_DOUBLE_EQ(ci->CIGetOffsetofJunction(0, 5), -2007.0);
}

TEST_F(CInterfaceTest, QueriesAndChangesOnTheCurrentPlan)
{
    load({ plan(QStringLiteral("day"), 0, crossingJunction(3)) });
    ASSERT_EQ(ci->CIInitControl(0, 0, 0, 1, 1), 0);
    EXPECT_EQ(ci->CIGetNumberCurrentControl(), 0);
    EXPECT_EQ(ci->CIGetNameCurrentControl(), QStringLiteral("day"));
    EXPECT_EQ(ci->CIGetCurrentPhase(100), 1);
    EXPECT_EQ(ci->CIGetCurrentNumberPhases(100), 3);
    EXPECT_EQ(ci->CIGetCurrentPhase(999), -2007);
    EXPECT_EQ(ci->CIGetMessage(), QStringLiteral("WARNING - The junction 999 doesn't exist"));
    EXPECT_EQ(ci->CIGetCurrentStateofSignalGroupbyName(100, QStringLiteral("North")), Semafor::Green);
    EXPECT_EQ(ci->CIGetCurrentStateofSignalGroup(100, 2), Semafor::Red);
    // Events on: a state from outside is refused until they are off.
    EXPECT_EQ(ci->CIChangeSignalGroupStatebyName(100, QStringLiteral("East"), 1, 0, 2, 0), -2004);
    EXPECT_EQ(ci->CIDisableEvents(100), 0);
    EXPECT_FALSE(ci->CIIsEventsEnabled(100));
    EXPECT_EQ(ci->CIChangeSignalGroupStatebyName(100, QStringLiteral("East"), 1, 0, 2, 0), 0);
    EXPECT_EQ(ci->CIGetCurrentStateofSignalGroup(100, 2), Semafor::Green);
    EXPECT_EQ(ci->CIChangeDirectPhase(100, 3, 0, 2, 0), 0);
    EXPECT_EQ(ci->CIGetCurrentPhase(100), 3);
    EXPECT_EQ(ci->CIChangeDirectPhase(100, 4, 0, 2, 0), -2005);
    EXPECT_EQ(ci->CIChangeTimingPhase(100, 1, 40, 0), 0);
    double minimum = 0, duration = 0, maximum = 0;
    EXPECT_EQ(ci->CIGetDurationsPhaseofJunction(0, 100, 1, &minimum, &duration, &maximum), 0);
    EXPECT_DOUBLE_EQ(duration, 40);
    EXPECT_EQ(ci->CIEnableEvents(100), 0);
    EXPECT_EQ(ci->CIInitControlJunction(100, 10, 10, 0, 1), 0);
    EXPECT_EQ(ci->CIGetNbSignalGroupsPhaseofJunction(0, 100, 1), 1);
    EXPECT_EQ(ci->CIGetSignalGroupPhaseofJunction(0, 100, 3, 0), 2);
    EXPECT_NE(ci->CIGetPhaseofJunction(0, 100, 2), nullptr);
    EXPECT_EQ(ci->CIGetActuatedPhaseofJunction(0, 100, 1), nullptr); // a fixed junction
    EXPECT_EQ(ci->CIGetActuatedJunction(0, 100), nullptr);
    EXPECT_NE(ci->CIGetRingJunction(0, 100, 0), nullptr);
    EXPECT_EQ(ci->CIGetBusPreemptionNode(0, 100), nullptr);
    EXPECT_FALSE(ci->CIIsBusPreemptionNodeEnabled(100));
    EXPECT_EQ(ci->CIDisableBusPreemptionNode(100), 0);
    EXPECT_EQ(ci->CIEnableBusPreemptionNode(100), 0);

    // Heads of a lane: North on lane 1 of arc 10.
    EXPECT_EQ(ci->CIGetNumberSem(10, 1, 0), 1);
    double position = 0;
    int headState = -1, group = -1;
    EXPECT_EQ(ci->CIGetParametersSem(10, 1, 0, 0, &position, &headState, &group), 0);
    EXPECT_DOUBLE_EQ(position, -1.0);
    EXPECT_EQ(group, 1);
    EXPECT_EQ(ci->CIGetIdSignalGroupofSem(20, 1, 0, 0), 2);
    EXPECT_EQ(ci->CIGetParametersSem(70, 1, 0, 0, &position, &headState, &group), -1);

    // Signal groups and meterings of the network.
    int from = 0, to = 0;
    EXPECT_EQ(ci->CIGetNumberCnxaofSignalGroup(100, 1), 2);
    EXPECT_EQ(ci->CIGetLogicalNameofSignalGroup(100, 2), QStringLiteral("East"));
    EXPECT_EQ(ci->CIGetFromToofCnxasofSignalGroup(100, 1, 1, &from, &to), 0);
    EXPECT_EQ(from, 10);
    EXPECT_EQ(to, 40);
    EXPECT_EQ(ci->CIGetNumberMeterings(), 0);
    EXPECT_EQ(ci->CIGetPropertyMeterings(0, nullptr, nullptr, nullptr, nullptr), -2008);
    EXPECT_EQ(ci->CIGetIdMetering(50), 0);
    EXPECT_EQ(ci->CIGetPlatoonLenghtFlowMetering(3), -1);
}
