// Event lists: time order, equal times in order of addition, removal, and the per-step run of the
// three lists with their due times.
#include "simlibs/signalplans/events/ControlEvents.h"
#include "simlibs/signalplans/heads/CtrlReaccio.h"
#include "simlibs/signalplans/heads/Semafor.h"
#include "simlibs/signalplans/plans/PlaControl.h"
#include "simlibs/signalplans/plans/SetControlPlan.h"
#include "simlibs/signalplans/tests/ControlTestSupport.h"

#include <limits>

namespace {

class Counted : public ControlBaseEvent
{
public:
    Counted(double time, int* deletions)
        : ControlBaseEvent(time)
        , deletions(deletions)
    {
    }
    ~Counted() override { ++*deletions; }

private:
    int* deletions;
};

// A head whose lanes are given directly, as a metering head holds its own.
class LaneHead : public SemaforMetering
{
public:
    LaneHead()
        : SemaforMetering(1, 1)
    {
        AddEntity(10, 1, -1.0);
    }
};

} // namespace

TEST(CtrlEventListTest, OrderRemovalAndDeletion)
{
    int deletions = 0;
    CtrlEventList list;
    EXPECT_FALSE(list.hasEvents());
    EXPECT_EQ(list.first(), nullptr);
    EXPECT_EQ(list.pop_first(), nullptr);
    list.deleteAll(); // empty: nothing

    auto* late = new Counted(20, &deletions);
    auto* a = new Counted(10, &deletions);
    auto* b = new Counted(10, &deletions);
    auto* c = new Counted(10, &deletions);
    list.add(late);
    list.add(a);
    list.add(b);
    list.add(c);
    EXPECT_EQ(list.first(), a); // of equal times, the first added
    EXPECT_TRUE(list.removeEvent(b));
    EXPECT_FALSE(list.removeEvent(b)); // no longer there: nothing changes
    Counted outside(10, &deletions);
    EXPECT_FALSE(list.removeEvent(&outside));
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(list.pop_first(), a);
    EXPECT_EQ(list.pop_first(), c);
    list.add(b);
    list.add(a);
    EXPECT_EQ(list.pop_first(), b); // re-added in this order
    EXPECT_EQ(list.pop_first(), a);
    list.add(a);
    list.add(b);
    list.add(c);
    list.deleteAll(); // the late event was still there
    EXPECT_FALSE(list.hasEvents());
    EXPECT_EQ(deletions, 4);
    auto* kept = new Counted(1, &deletions);
    list.add(kept);
    list.print();
    list.clear(); // emptied without deleting
    EXPECT_EQ(deletions, 4);
    delete kept;
}

class ControlEventsTest : public ControlTest
{
};

TEST_F(ControlEventsTest, DueTimesOfTheThreeLists)
{
    EXPECT_EQ(NextControlEventTime(), std::numeric_limits<double>::max());
    LaneHead head;
    head.SetState(Semafor::Yellow);
    CreateStateChangeEvent(10.5, &head, Semafor::Red);
    AddReaccio(10.5, &head, 0, 0);
    EXPECT_DOUBLE_EQ(NextControlEventTime(), 10.5);
    EXPECT_DOUBLE_EQ(ci->CIGetNextEventTime(), 10.5);

    fake.now = 10;
    RunDueControlEvents(10, 1); // reactions and state changes wait for their own time
    EXPECT_EQ(head.GetState(), Semafor::Yellow);
    EXPECT_TRUE(fake.take().empty());
    EXPECT_NE(head.GetEventReaccioPending(), nullptr);

    fake.now = 11;
    RunDueControlEvents(11, 1);
    EXPECT_EQ(fake.take(), Calls { "red 10.1 [pos -1 type 1 flag 0 len 1.5]" });
    EXPECT_EQ(head.GetState(), Semafor::Red);
    EXPECT_EQ(head.GetEventReaccioPending(), nullptr);
    EXPECT_EQ(head.GetEventCanviEstatPending(), nullptr);
    EXPECT_EQ(NextControlEventTime(), std::numeric_limits<double>::max());
    head.Reset();
    fake.take();
}

TEST_F(ControlEventsTest, StateChangesOnlyEndAYellow)
{
    struct Case
    {
        int current;
        int target;
        int after;
    };
    const Case cases[] = {
        { Semafor::Green, Semafor::Red, Semafor::Green },
        { Semafor::Yellow, Semafor::Red, Semafor::Red },
        { Semafor::FlashingYellow, Semafor::FlashingRed, Semafor::FlashingRed },
        { Semafor::Yellow, Semafor::Green, Semafor::Yellow },
        { Semafor::Red, Semafor::Red, Semafor::Red },
    };
    for (const Case& test : cases) {
        LaneHead head;
        head.SetState(test.current);
        CreateStateChangeEvent(5, &head, static_cast<unsigned char>(test.target));
        EXPECT_NE(head.GetEventCanviEstatPending(), nullptr);
        RunDueControlEvents(5, 0);
        EXPECT_EQ(head.GetState(), test.after) << test.current << " to " << test.target;
        EXPECT_EQ(head.GetEventCanviEstatPending(), nullptr);
        EXPECT_FALSE(StateChangeEventList().hasEvents());
    }
    // Deleting a pending change clears the head's reference.
    LaneHead head;
    CreateStateChangeEvent(5, &head, 0);
    DeleteAllStateChangeEvents();
    EXPECT_EQ(head.GetEventCanviEstatPending(), nullptr);
    fake.take();
}

TEST_F(ControlEventsTest, PhaseEndSearchesAndTheHalfStepRule)
{
    load({ plan(QStringLiteral("fixed"), 0, crossingJunction()) });
    ASSERT_EQ(ci->CIInitControl(0, 0, 0, 1, 1), 0);
    fake.take();
    // The first phase ends at 30: with step 1 it runs in the step of 29.5 but not of 29.49.
    step(29.49);
    EXPECT_DOUBLE_EQ(ci->CIGetNextEventTime(), 30);
    step(29.5);
    // The phase ended: its yellow stops traffic at 30 + 3 x 0.5 and turns red at 33.
    EXPECT_DOUBLE_EQ(ci->CIGetNextEventTime(), 31.5);
    EXPECT_TRUE(fake.take().empty());
    // The yellow's reaction at 31.5 waits for a step whose time reaches it.
    step(31.49);
    EXPECT_TRUE(fake.take().empty());
    step(31.5);
    EXPECT_EQ(fake.take().size(), 4u);
}

TEST_F(ControlEventsTest, EventsScheduledByAnExecutionRunInTheSameStep)
{
    // An interphase of 0.3 s: the end of phase 1 at 30 starts it, and its own end at 30.3 is due
    // within the same half step, so phase 3 starts at 30.3 in the step of 30.
    CtrlJunctionInput junction = crossingJunction();
    junction.phases[1].duration = 0.3;
    load({ plan(QStringLiteral("short"), 0, junction) });
    ASSERT_EQ(ci->CIInitControl(0, 0, 0, 1, 1), 0);
    step(30);
    EXPECT_EQ(ci->getSetControlPlan()->GetCurrentPhase(100), 3);
    Controlevent* end = nullptr;
    FindPhaseEndEvent(end, ci->getSetControlPlan()->GetCurrentPlan()->GetPhaseofJunction(100, 3));
    ASSERT_NE(end, nullptr);
    EXPECT_DOUBLE_EQ(end->GetTCambio(), 57.3);
}
