// The base ring: phase sequence, the initial phase from the offsets, barrier crossing and copies.
#include "simlibs/signalplans/junctions/ControlRing.h"
#include "simlibs/signalplans/input/CtrlInput.h"
#include "simlibs/signalplans/plans/CtrlPhase.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A ring of plain phases with these durations (and barriers, 1 when not given).
void fill(ControlRing& ring, const std::vector<double>& durations, const std::vector<int>& barriers = {})
{
    for (size_t p = 0; p < durations.size(); ++p) {
        CtrlPhaseInput input;
        input.indexInRing = static_cast<int>(p);
        input.duration = durations[p];
        auto* phase = new CtrlPhase(input, &ring, p < barriers.size() ? barriers[p] : 1);
        phase->SetControl(input, 0);
        ring.AddPhase(phase, static_cast<int>(p));
    }
}

} // namespace

TEST(ControlRingTest, InitialPhaseFromTheOffsets)
{
    ControlRing ring(1);
    fill(ring, { 30, 5, 25 });
    EXPECT_DOUBLE_EQ(ring.GetTotalDuration(), 60);
    struct Case
    {
        double x; // offset - time of day + warm-up
        int start;
        int position;
        double elapsed;
    };
    const Case cases[] = {
        { -70, 0, 0, 10 },
        { 20, 0, 2, 5 },
        { 130, 0, 2, 15 },
        { 0.0005, 0, 0, 0 },
        { -0.0005, 1, 1, 0 },
        { 60, 0, 0, 0 },
        { -30, 0, 1, 0 },
        { 3, 1, 0, 27 },
    };
    for (const Case& test : cases) {
        int position = -1;
        double elapsed = -1;
        // The same x from offset, time of day and warm-up.
        ring.GetInitialPhaseAndTime(position, elapsed, test.start, test.x + 100, 0, 150, 50, 1);
        EXPECT_EQ(position, test.position) << test.x;
        EXPECT_NEAR(elapsed, test.elapsed, 1e-9) << test.x;
        EXPECT_LT(elapsed, ring.GetPhase(position)->GetDuration()) << test.x;
    }

    ControlRing single(1);
    fill(single, { 40 });
    int position = -1;
    double elapsed = -1;
    single.GetInitialPhaseAndTime(position, elapsed, 0, 17, 0, 0, 0, 1);
    EXPECT_EQ(position, 0);
    EXPECT_DOUBLE_EQ(elapsed, 0);

    // A cycle of no length cannot be walked: the start phase, just begun.
    ControlRing empty(1);
    fill(empty, { 0, 0 });
    empty.GetInitialPhaseAndTime(position, elapsed, 1, 17, 0, 0, 0, 1);
    EXPECT_EQ(position, 1);
    EXPECT_DOUBLE_EQ(elapsed, 0);
}

TEST(ControlRingTest, SequenceAndForcedPhase)
{
    ControlRing ring(1);
    fill(ring, { 10, 0, 0, 5 });
    EXPECT_EQ(ring.NextIndexPhase(3), 0);
    EXPECT_EQ(ring.PreviousIndexPhase(0), 3);
    EXPECT_EQ(ring.NextIndexPhaseNonZeroDuration(), 3); // phases of duration 0 are skipped
    ring.SetIndexCurrentPhase(3);
    EXPECT_EQ(ring.NextIndexPhaseNonZeroDuration(), 0);
    EXPECT_EQ(ring.GetNextCurrentPhase(), ring.GetPhase(0));
    EXPECT_EQ(ring.GetPreviousCurrentPhase(), ring.GetPhase(2));

    ControlRing lone(1);
    fill(lone, { 10, 0, 0 });
    EXPECT_EQ(lone.NextIndexPhaseNonZeroDuration(), 0); // nothing else lasts: the current one

    ring.SetIndexForcedPhase(3); // the current one: refused
    EXPECT_EQ(ring.GetIndexForcedPhase(), -1);
    ring.SetIndexForcedPhase(1);
    EXPECT_EQ(ring.GetIndexForcedPhase(), 1);
    EXPECT_EQ(ring.GetPhase(4), nullptr);
    EXPECT_EQ(ring.GetPhase(-1), nullptr);

    // Base answers of the actuated operations.
    EXPECT_EQ(ring.GetIdNextPhaseWithCall(), -1);
    EXPECT_DOUBLE_EQ(ring.GetCycleDuration(), -1.0);
    EXPECT_DOUBLE_EQ(ring.GetCurrentTimeInCycle(), -1.0);
    EXPECT_FALSE(ring.IsRestInRedActive());
    EXPECT_FALSE(ring.IsCoordinated());

    // A request for a dwell phase outside the ring changes nothing.
    ring.StarPriorityRequest(5, 4, 1, 2, 0);
    ring.StarPriorityRequest(5, -1, 1, 2, 0);
    EXPECT_FALSE(ring.GetPTPriorityRequest());
}

TEST(ControlRingTest, CrossingTheBarrier)
{
    ControlRing ring(1);
    fill(ring, { 10, 10, 10, 10 }, { 1, 1, 2, 2 });
    struct Case
    {
        int current;
        int barrier;
        bool finished;
        int next;
        int nextBarrier;
        bool cross;
    };
    const Case cases[] = {
        { 0, 1, false, 2, 2, false }, // not finished
        { -1, 1, true, 1, 1, false }, // resting: the next phase's barrier decides
        { -1, 1, true, 2, 2, true }, { -1, 1, true, -1, -1, true }, { 0, 1, true, -1, 1, true },
        { 0, 1, true, 2, 2, true }, { 0, 1, true, 1, 1, false }, // the next follows directly
        { 3, 2, true, 1, 1, true }, // a different barrier
        { 1, 1, true, 0, 1, true }, // the walk from 1 to 0 passes phases of barrier 2
    };
    for (const Case& test : cases)
        EXPECT_EQ(
            ring.NeedCrossBarrier(test.current, test.barrier, test.finished, test.next, test.nextBarrier),
            test.cross)
            << test.current << " to " << test.next;
}

TEST(ControlRingTest, CopyMatchesThePhaseCount)
{
    ControlRing source(1);
    fill(source, { 30, 3, 27 });
    source.SetIndexCurrentPhase(2);
    source.GetPhase(2)->ActivatedAt(33, true);
    source.SetSemaforConsidered(0, true); // nothing: no heads were set up

    ControlRing longer(2);
    fill(longer, { 1, 1, 1, 1, 1 });
    longer.Copy(source, 0);
    EXPECT_EQ(longer.GetId(), 2); // its own number stays
    ASSERT_EQ(longer.GetNbPhases(), 3);
    EXPECT_DOUBLE_EQ(longer.GetPhase(2)->GetDuration(), 27);
    EXPECT_DOUBLE_EQ(longer.GetPhase(2)->GetTimeIniPhase(), 33);
    EXPECT_EQ(longer.GetIndexCurrentPhase(), 2);

    ControlRing shorter(3);
    fill(shorter, { 1 });
    shorter.Copy(source, 0);
    ASSERT_EQ(shorter.GetNbPhases(), 3);
    EXPECT_EQ(shorter.GetPhase(1)->GetpControlRing(), &shorter); // plain phases of this ring
    EXPECT_DOUBLE_EQ(shorter.GetPhase(1)->GetDuration(), 3);
    EXPECT_DOUBLE_EQ(shorter.GetTotalDuration(), 60);
}
