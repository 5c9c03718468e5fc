// Signal heads and reactions: what reaches the simulator for shared and unshared lanes, per lane
// or per turning, when changes follow each other before their reactions ran; head order on a
// lane; the control library's random stream.
#include "simlibs/signalplans/heads/Semafor.h"
#include "simlibs/signalplans/events/ControlEvents.h"
#include "simlibs/signalplans/heads/ControlEntitat.h"
#include "simlibs/signalplans/heads/CtrlReaccio.h"
#include "simlibs/signalplans/heads/CtrlSeed.h"
#include "simlibs/signalplans/meterings/CtrlMetVerde.h"
#include "simlibs/signalplans/network/CtrlNetwork.h"
#include "simlibs/signalplans/network/CtrlNode.h"
#include "simlibs/signalplans/network/NetMetering.h"
#include "simlibs/signalplans/tests/ControlTestSupport.h"

#include <memory>

class SemaforTest : public ControlTest
{
protected:
    // Heads of every signal group of a junction built from one node.
    std::vector<std::unique_ptr<SemaforSignalGroup>> headsOf(const CtrlNodeInput& node)
    {
        EXPECT_EQ(ci->CISetNetwork(QStringLiteral("net"), { node }), 0);
        CtrlNode* junction = ci->getNetwork()->GetNode(node.id);
        std::vector<std::unique_ptr<SemaforSignalGroup>> heads;
        for (int i = 0; i < junction->GetNbSignalsGroup(); ++i) {
            CtrlSignalGroup* group = junction->GetSignalGroup(i);
            heads.emplace_back(new SemaforSignalGroup(junction, group->GetNbEntities(), group));
        }
        fake.take();
        return heads;
    }

    // Two signals that both stop lane 1 of arc 10.
    CtrlNodeInput sharedLaneNode()
    {
        CtrlNodeInput node;
        node.id = 200;
        CtrlTurningInput a = fake.turning(10, 30, 1, 1, 200);
        CtrlTurningInput b = fake.turning(10, 40, 1, 2, 200);
        a.signalCount = b.signalCount = 1;
        node.turnings = { a, b };
        CtrlSignalInput first;
        first.id = 1;
        first.turnings = { a };
        CtrlSignalInput second;
        second.id = 2;
        second.turnings = { b };
        node.nodeSignals = { first, second };
        return node;
    }

    void run(double t)
    {
        fake.now = t;
        RunDueControlEvents(t, 0);
    }
};

TEST_F(SemaforTest, SharedLanesStopAndReleaseOnlyTheirOwnTurnings)
{
    auto heads = headsOf(sharedLaneNode());
    ProgramReaccio(heads[0].get(), 0, 1, 5, 0);
    ProgramReaccio(heads[1].get(), 0, 1, 5, 0);
    run(5);
    EXPECT_EQ(fake.take(),
        (Calls { "red 10.1 to 30", "redRTOR 10>30", "red 10.1 to 40", "red 10.2", "redRTOR 10>40" }));
    EXPECT_EQ(fake.standingStops(), 3);
    ProgramReaccio(heads[0].get(), 1, 0, 6, 0);
    run(6);
    EXPECT_EQ(fake.take(), (Calls { "green 10.1 to 30", "greenRTOR 10>30" }));
    ProgramReaccio(heads[1].get(), 1, 0, 7, 0);
    run(7);
    EXPECT_EQ(fake.take(), (Calls { "green 10.1 to 40", "green 10.2", "greenRTOR 10>40" }));
}

TEST_F(SemaforTest, ProgrammingWhileAReactionIsPending)
{
    auto heads = headsOf(crossing());
    SemaforSignalGroup* north = heads[0].get();

    // A red after a red with nothing pending: nothing is queued.
    ProgramReaccio(north, 0, 0, 1, 0);
    EXPECT_EQ(north->GetEventReaccioPending(), nullptr);
    EXPECT_FALSE(ReactionEventList().hasEvents());

    // A green while a red is pending: the red runs at once, then the green waits for its time and
    // holds the stop vehicles meanwhile.
    ProgramReaccio(north, 0, 1, 10, 0);
    ProgramReaccio(north, 1, 0, 12, 0);
    EXPECT_EQ(fake.take(), (Calls { "red 10.1", "red 10.2", "redRTOR 10>30", "redRTOR 10>40" }));
    EXPECT_EQ(north->GetVehicleSemafor(0), nullptr);
    EXPECT_EQ(fake.standingStops(), 2);
    run(11.9);
    EXPECT_TRUE(fake.take().empty());
    run(12);
    EXPECT_EQ(fake.take(), (Calls { "green 10.1", "green 10.2", "greenRTOR 10>30", "greenRTOR 10>40" }));
    EXPECT_EQ(fake.standingStops(), 0);

    // A red replacing a pending red: the first never runs.
    ProgramReaccio(north, 0, 1, 20, 0);
    ProgramReaccio(north, 0, 0, 25, 0);
    run(24);
    EXPECT_TRUE(fake.take().empty());
    run(25);
    EXPECT_EQ(fake.take().size(), 4u);

    // A green deleted before it ran still releases the vehicles it took.
    ProgramReaccio(north, 1, 0, 30, 0);
    ClearReaccions();
    EXPECT_EQ(north->GetEventReaccioPending(), nullptr);
    EXPECT_EQ(fake.take(), (Calls { "green 10.1", "green 10.2", "greenRTOR 10>30", "greenRTOR 10>40" }));
    EXPECT_EQ(fake.standingStops(), 0);
}

TEST_F(SemaforTest, PerTurningHandling)
{
    ci->SetChangeSGbyTurning(true);
    auto heads = headsOf(crossing());
    SemaforSignalGroup* north = heads[0].get();
    ProgramReaccio(north, 0, 1, 1, 0);
    run(1);
    EXPECT_EQ(fake.take(), (Calls { "redTurn 10>30", "redTurn 10>40" }));
    ProgramReaccio(north, 1, 0, 2, 0);
    run(2);
    EXPECT_EQ(
        fake.take(), (Calls { "greenTurn 10>30", "greenRTOR 10>30", "greenTurn 10>40", "greenRTOR 10>40" }));
    // A green per turning replaced before it ran still opens the turnings.
    ProgramReaccio(north, 1, 0, 5, 0);
    ProgramReaccio(north, 0, 0, 6, 0);
    EXPECT_EQ(
        fake.take(), (Calls { "greenTurn 10>30", "greenRTOR 10>30", "greenTurn 10>40", "greenRTOR 10>40" }));
    ClearReaccions(); // cleared first: deleted unrun without a word
    EXPECT_TRUE(fake.take().empty());
    // A reset opens the turnings.
    north->SetState(Semafor::Red);
    north->Reset();
    EXPECT_EQ(north->GetState(), Semafor::Red);
    EXPECT_EQ(
        fake.take(), (Calls { "greenTurn 10>30", "greenRTOR 10>30", "greenTurn 10>40", "greenRTOR 10>40" }));
}

TEST_F(SemaforTest, HybridRunsChooseByTheGroupMode)
{
    ci->setHybridMode(true);
    CtrlNodeInput node = crossing();
    node.behaviourMode = 1;
    auto heads = headsOf(node);
    ProgramReaccio(heads[1].get(), 0, 1, 1, 0);
    run(1);
    EXPECT_EQ(fake.take(), Calls { "redTurn 20>40" });
}

TEST_F(SemaforTest, ResetReleasesAndClears)
{
    auto heads = headsOf(crossing());
    SemaforSignalGroup* east = heads[1].get();
    ProgramReaccio(east, 0, 1, 1, 0);
    run(1);
    east->SetState(Semafor::Yellow);
    CreateStateChangeEvent(9, east, 0);
    fake.take();
    east->Reset();
    EXPECT_EQ(fake.take(), (Calls { "green 20.1", "greenRTOR 20>40" }));
    EXPECT_EQ(east->GetState(), Semafor::Red);
    EXPECT_EQ(east->GetEventCanviEstatPending(), nullptr);
    EXPECT_TRUE(StateChangeEventList().hasEvents()); // the lists are left to their owner
    StateChangeEventList().deleteAll();
}

TEST_F(SemaforTest, HeadsOfALaneInStopOrder)
{
    CtrlNodeInput node = sharedLaneNode();
    fake.setAngle(10, 30, 30);
    fake.setAngle(10, 40, 90);
    auto heads = headsOf(node);
    SemaforMetering green(1, Semafor::GreenTimeMetering);
    SemaforMetering delay(1, Semafor::DelayMetering);
    ControlEntitat lane(10, 1);
    lane.AddNewSem(heads[0].get());
    lane.AddNewSem(&delay);
    lane.AddNewSem(heads[1].get());
    lane.AddNewSem(&green);
    lane.SortSemafor();
    ASSERT_EQ(lane.GetNbSemafors(), 4);
    EXPECT_EQ(lane.GetSemafor(0), &green);
    EXPECT_EQ(lane.GetSemafor(1), heads[1].get()); // smallest angle 90 before 30
    EXPECT_EQ(lane.GetSemafor(2), heads[0].get());
    EXPECT_EQ(lane.GetSemafor(3), &delay);
    EXPECT_EQ(lane.GetSemafor(4), nullptr);
    EXPECT_EQ(lane.GetSemafor(-1), nullptr);
}

TEST_F(SemaforTest, PositionsOfHeadsOnTheirLanes)
{
    auto heads = headsOf(crossing());
    EXPECT_DOUBLE_EQ(heads[0]->GetDistanceofEntity(10, 1), -1.0);
    EXPECT_DOUBLE_EQ(heads[0]->GetLength(0), 1.5);

    CtrlMeteringInput input;
    input.id = 4;
    ci->getNetwork()->addMetering(input, 50, 75.0);
    CtrlMetVerde control(nullptr, ci->getNetwork()->GetMetering(4));
    SemaforMetering head(2, Semafor::GreenTimeMetering);
    head.AddEntity(50, 1, 74.0);
    head.AddEntity(50, 2, 74.0);
    head.AddEntity(50, 3, 74.0); // no place left: ignored
    EXPECT_DOUBLE_EQ(head.GetDistanceofEntity(50, 1), -1.0); // no metering control yet
    head.SetCtrlMetering(&control);
    EXPECT_DOUBLE_EQ(head.GetDistanceofEntity(50, 2), 75.0);
    EXPECT_DOUBLE_EQ(head.GetDistanceofEntity(50, 3), -1.0);
    EXPECT_DOUBLE_EQ(head.GetDistance(0), 74.0);
}

TEST(CtrlSeedTest, StreamFromSeedOneAndItsNormal)
{
    CtrlSeed seed(1);
    EXPECT_DOUBLE_EQ(seed.URand(), 0.2935342788696289);
    EXPECT_EQ(seed.GetState(), 630360016);
    EXPECT_DOUBLE_EQ(seed.URand(), 0.7213258743286133);
    EXPECT_EQ(seed.GetInitialSeed(), 1);

    // Deviation 0: the mean at the first draw, after drawing a pair.
    CtrlSeed zero(1);
    EXPECT_DOUBLE_EQ(zero.Normal(4, 0), 4);
    CtrlSeed twice(1);
    twice.URand();
    twice.URand();
    EXPECT_EQ(zero.GetState(), twice.GetState());

    // A negative deviation has no band to land in: the mean, without drawing.
    CtrlSeed negative(1);
    EXPECT_DOUBLE_EQ(negative.Normal(4, -1), 4);
    EXPECT_EQ(negative.GetState(), 1);

    // Seed 0 would stick: it is mapped and the stream draws.
    CtrlSeed stuck(0);
    const double u = stuck.URand();
    EXPECT_GT(u, 0);
    EXPECT_NE(stuck.GetState(), 0);

    // A draw within two deviations.
    CtrlSeed normal(7);
    for (int i = 0; i < 100; ++i) {
        const double x = normal.Normal(10, 2);
        EXPECT_GE(x, 6);
        EXPECT_LE(x, 14);
    }
}
