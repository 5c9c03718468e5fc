// The facade: life cycle, guards, code classes, messages, printing and the unset callbacks.
#include "simlibs/signalplans/facade/CtrlReport.h"
#include "simlibs/signalplans/network/CtrlNetwork.h"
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
