// The run: clock, warm-up and end, restart order, parameters, messages, streams and threads.
#include "KernelTestSupport.h"

#include "microkernel/model/SimulationState.h"
#include "microkernel/run/KernelMessages.h"
#include "microkernel/run/KernelThreads.h"
#include "microkernel/run/QKIParams.h"
#include "microkernel/run/QKIRun.h"
#include "microkernel/run/YXKRandomStreams.h"
#include "microkernel/run/YXKTimeText.h"
#include "microkernel/statistics/EstadManager.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class RunLoopTest : public KernelTest
{
protected:
    void configure(double step, const char* start, double end, const char* warmUp)
    {
        ParamModel parameters {};
        parameters.carFollowingModel = 41;
        parameters.simStep = step;
        parameters.turnsInLookAhead = 5;
        QKIParamModel(&parameters);
        ParamRunTime times {};
        std::strncpy(times.startTime, start, sizeof times.startTime);
        std::strncpy(times.warmUp, warmUp, sizeof times.warmUp);
        times.endTime = end;
        QKIParamRunTime(&times);
    }
};

} // namespace

TEST(YXKTimeTextTest, ParsesOnlyBoundedTimeTexts)
{
    struct Case
    {
        const char* text;
        bool valid;
        int seconds;
    };
    const Case cases[] = { { "07:00:00", true, 25200 }, { "00:15:00", true, 900 },
        { "99:59:59", true, 359999 }, { "7:00:00", false, 0 }, { "07:60:00", false, 0 },
        { "07:00:60", false, 0 }, { "07-00-00", false, 0 }, { "07:00:00x", false, 0 }, { "", false, 0 },
        { "0a:00:00", false, 0 } };
    for (const Case& c : cases) {
        int seconds = -1;
        EXPECT_EQ(YXKTimeText::parse(c.text, 16, seconds), c.valid) << c.text;
        EXPECT_EQ(seconds, c.valid ? c.seconds : -1) << c.text;
    }
    int seconds = 0;
    EXPECT_FALSE(YXKTimeText::parse(nullptr, 16, seconds));
    // A full buffer without terminator is read within its bounds only.
    const char full[8] = { '0', '1', ':', '0', '2', ':', '0', '3' };
    EXPECT_TRUE(YXKTimeText::parse(full, sizeof full, seconds));
    EXPECT_EQ(seconds, 3723);
    EXPECT_EQ(YXKTimeText::format(3725.4), "01:02:05");
    EXPECT_EQ(YXKTimeText::format(45), "00:00:45");
    char buffer[4];
    YXKTimeText::copy(buffer, sizeof buffer, full, sizeof full);
    EXPECT_STREQ(buffer, "01:");
}

TEST_F(RunLoopTest, ClockWarmUpAndEnd)
{
    configure(0.75, "07:00:00", 28800, "00:15:00");
    ASSERT_EQ(QKIIniSimulation(), 0);
    EXPECT_EQ(QKICheckIsStationary(), 0);
    for (int i = 1; i <= 6000; ++i) {
        ASSERT_EQ(QKISingleStepSimulation(), 0) << i;
        if (i <= 1200) {
            ASSERT_EQ(QKIGetTimeSta(), 25200.0) << i;
            ASSERT_EQ(QKICheckIsStationary(), i == 1200 ? 1 : 0) << i;
        }
    }
    EXPECT_EQ(QKISimStateGetTime(), 4500.0);
    EXPECT_EQ(QKIGetTimeSta(), 28800.0);
    EXPECT_EQ(QKICheckEndSimulation(), 1);
    EXPECT_EQ(QKISingleStepSimulation(), 1);
    // The ended run does not advance its clock.
    EXPECT_EQ(QKISimStateGetTime(), 4500.0);
}

TEST_F(RunLoopTest, ZeroWarmUpAndTruncatedSteps)
{
    configure(0.3333, "00:00:00", 3600, "00:00:00");
    ASSERT_EQ(QKIIniSimulation(), 0);
    EXPECT_EQ(QKICheckIsStationary(), 1);
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(QKIStepSimulation(), 0);
    // 333 ms a step: the clock drifts below 3 × 0.3333 s.
    EXPECT_EQ(QKISimStateGetTime(), 0.999);
    EXPECT_EQ(QKIGetTimeSta(), 0.999);

    // A warm-up shorter than the step is over at once too.
    configure(2.0, "00:00:00", 3600, "00:00:01");
    ASSERT_EQ(QKIIniSimulation(), 0);
    EXPECT_EQ(QKICheckIsStationary(), 1);
}

TEST_F(RunLoopTest, BadTimesFailWith1047)
{
    struct Case
    {
        const char* start;
        double end;
        const char* warmUp;
    };
    const Case cases[] = { { "08:00:00", 25200, "00:00:00" }, { "7:00", 28800, "00:15:00" },
        { "07:00:00", 28800, "00:15" } };
    for (const Case& c : cases) {
        printed().clear();
        configure(1.0, c.start, c.end, c.warmUp);
        EXPECT_EQ(QKIIniSimulation(), 1047) << c.start << " " << c.warmUp;
        EXPECT_EQ(model().getSimulationState(), nullptr);
        EXPECT_EQ(printed(), "ERROR - Invalid Initial or End Time Simulation\n ");
    }
    // Without a state the queries give their defaults and no step runs.
    EXPECT_EQ(QKICheckEndSimulation(), 1);
    EXPECT_EQ(QKICheckEndTransitory(), 1);
    EXPECT_EQ(QKICheckIsStationary(), 0);
    EXPECT_EQ(QKISimStateGetTime(), 0.0);
    EXPECT_EQ(QKIGetTimeSta(), 0.0);
    EXPECT_EQ(QKISingleStepSimulation(), 1);
}

TEST_F(RunLoopTest, RestartNeedsANewInitialisation)
{
    configure(1.0, "07:00:00", 28800, "00:00:00");
    ASSERT_EQ(QKIIniSimulation(), 0);
    ASSERT_EQ(QKISingleStepSimulation(), 0);
    printed().clear();
    QKIBeginSimulation();
    EXPECT_EQ(QKISingleStepSimulation(), 1);
    EXPECT_NE(printed().find("WARNING - "), std::string::npos);
    ASSERT_EQ(QKIIniSimulation(), 0);
    EXPECT_EQ(QKISimStateGetTime(), 0.0);
    EXPECT_EQ(QKISingleStepSimulation(), 0);
    EXPECT_EQ(QKISimStateGetTime(), 1.0);
    EXPECT_EQ(QKICancelSimulation(), 0);
    EXPECT_EQ(model().getSimulationState(), nullptr);
}

TEST(YXKTraversalTest, SweepsAlternateAndWrap)
{
    YXKTraversal traversal;
    traversal.Reset();
    std::vector<int> visited;
    auto collect = [&visited](int i) { visited.push_back(i); };
    traversal.Walk(0, 4, traversal.junctionStart, collect);
    traversal.Walk(4, 3, traversal.sectionStart, collect);
    EXPECT_EQ(visited, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6 }));
    traversal.Flip(4, 3);
    visited.clear();
    traversal.Walk(0, 4, traversal.junctionStart, collect);
    traversal.Walk(4, 3, traversal.sectionStart, collect);
    EXPECT_EQ(visited, (std::vector<int> { 3, 2, 1, 0, 6, 5, 4 }));
    traversal.Flip(4, 3);
    EXPECT_EQ(traversal.direction, 1);
    EXPECT_EQ(traversal.junctionStart, 0);
    // A start inside the group wraps around its end.
    visited.clear();
    traversal.Walk(0, 4, 2, collect);
    EXPECT_EQ(visited, (std::vector<int> { 2, 3, 0, 1 }));
    visited.clear();
    traversal.Walk(0, 0, 0, collect);
    EXPECT_TRUE(visited.empty());
}

TEST_F(RunLoopTest, ParametersAndExtensions)
{
    ParamModel parameters {};
    parameters.carFollowingModel = 41;
    parameters.turnsInLookAhead = 1;
    QKIParamModel(&parameters);
    EXPECT_EQ(model().lookAheadTurnings, 2);
    EXPECT_FALSE(model().lookAheadEnabled);
    parameters.turnsInLookAhead = 3;
    QKIParamModel(&parameters);
    EXPECT_EQ(model().lookAheadTurnings, 3);
    EXPECT_TRUE(model().lookAheadEnabled);

    // Statistics on with a selection of unknown sections, then off again.
    ParamReport report {};
    report.active = 1;
    std::strcpy(report.interval, "00:05:00");
    report.nbSections = 2;
    report.sectionIds = static_cast<int*>(std::calloc(2, sizeof(int)));
    report.sectionIds[0] = 11;
    report.sectionIds[1] = 12;
    QKIParamReport(&report);
    EXPECT_EQ(report.sectionIds, nullptr);
    EstadManager& statistics = *model().GetEstadManager();
    EXPECT_TRUE(statistics.IsGatheringEst());
    EXPECT_EQ(statistics.GetEstadTime(), 300.0);
    EXPECT_TRUE(statistics.selectedSections.empty());
    EXPECT_NE(
        printed().find("WARNING - File DefEstad: The section 12 is not defined in the current network\n"),
        std::string::npos);
    report.active = 0;
    QKIParamReport(&report);
    EXPECT_FALSE(statistics.IsGatheringEst());
    EXPECT_EQ(statistics.intervalText, QStringLiteral("00:00:00"));

    ParamRandom random { 1, 7 };
    QKIParamRandom(&random);
    EXPECT_EQ(QKIGetIdReplication(), 7);

    printed().clear();
    const char* paths[] = { "a.PY", "b.txt", "c.so", "noSuffix" };
    QKIExtensionsScenario extensions { 4, paths };
    EXPECT_EQ(QKILoadExtensionsScenario(&extensions), 0);
    EXPECT_EQ(printed(),
        "WARNING - File a.PY not found or Wrong Syntaxis\n"
        "WARNING - 'a.PY' is not a valid extension\n"
        "WARNING - 'b.txt' is not a DLL or PY file\n"
        "ERROR - Vemora API c.so not found.\n"
        "WARNING - 'c.so' is not a valid extension\n"
        "WARNING - 'noSuffix' is not a DLL or PY file\n");
    EXPECT_EQ(QKITextSetText(1, "x"), -1);
}

TEST_F(RunLoopTest, KernelMessages)
{
    EXPECT_EQ(PrintKernelMessage(0), 0);
    EXPECT_TRUE(printed().empty());
    EXPECT_EQ(PrintKernelMessage(2001), 2001);
    EXPECT_EQ(printed(), "WARNING - Simulation Run Time has been changed\n\n");
    printed().clear();
    EXPECT_EQ(PrintKernelMessage(1030, 12), 1030);
    EXPECT_EQ(printed(), "ERROR - No theoretical feasible lane exists for this section '12'\n ");
    EXPECT_EQ(
        CurrentKernelMessage(), QStringLiteral("No theoretical feasible lane exists for this section '12'"));
    printed().clear();
    // Without a text of its own a code keeps the current text; 2000 still prints as an error.
    PrintKernelMessage(2000);
    EXPECT_EQ(printed().rfind("ERROR - ", 0), 0u);
    EXPECT_EQ(
        CurrentKernelMessage(), QStringLiteral("No theoretical feasible lane exists for this section '12'"));
    printed().clear();
    PrintKernelMessage(506);
    EXPECT_EQ(printed(), "ERROR - Allocating memory\n ");
    EXPECT_STREQ(KernelMessageFormat(1029), KernelMessageFormat(1028));
    EXPECT_EQ(KernelMessageFormat(1035), nullptr);

    printed().clear();
    const std::string longText(5000, 'x');
    PrintFormattedKernelWarning("%s", longText.c_str());
    EXPECT_EQ(printed().size(), std::string("WARNING - \n").size() + 4096);
}

TEST_F(RunLoopTest, SeedsDeriveFromTheModelStream)
{
    // From seed 1 the generator gives 24112, then 24112 × 26143 = 630360016; u = (4924687 + 1) /
    // 2^24, so the run seed is floor(1 + 99998 u) = 29353.
    model().randomSeed = 1;
    InitSimulationRandomSeeds(model());
    EXPECT_EQ(model().runSeed, 29353);
    EXPECT_EQ(model().randomSeed, 630360016);
    InitSimulationRandomSeeds(model());
    EXPECT_NE(model().runSeed, 29353);

    int children[3] = { 0, 0, 0 };
    const std::vector<int*> streams = { &children[0], &children[1], &children[2] };
    model().randomSeed = 1;
    AssignChildSeeds(model(), streams);
    EXPECT_EQ(model().randomSeed, 1);
    EXPECT_EQ(children[0], 29353);
    EXPECT_NE(children[1], children[0]);
    model().SetConstantAssignmentSeed(true);
    AssignChildSeeds(model(), streams);
    EXPECT_EQ(children[0], 1);
    EXPECT_EQ(children[2], 1);
}

TEST(KernelThreadsTest, SemaphoreCountsAndThreadsStart)
{
    KernelSemaphore semaphore;
    CreateKernelSemaphore(semaphore, "VEMORA_Micro_semMain", 3);
    EXPECT_EQ(semaphore.Label(), "VEMORA_Micro_semMain");
    EXPECT_TRUE(semaphore.TryWait());
    EXPECT_TRUE(semaphore.TryWait());
    EXPECT_TRUE(semaphore.TryWait());
    EXPECT_FALSE(semaphore.TryWait());
    std::thread worker = StartKernelThread(
        [](void* argument) { static_cast<KernelSemaphore*>(argument)->Post(); }, &semaphore);
    semaphore.Wait();
    worker.join();
    EXPECT_FALSE(semaphore.TryWait());
}
