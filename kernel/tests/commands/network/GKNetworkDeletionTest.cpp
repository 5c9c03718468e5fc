#include "kernel/commands/network/GKNodeDelCmd.h"
#include "kernel/commands/network/GKNodeNewCmd.h"
#include "kernel/commands/network/GKSectionDelCmd.h"
#include "kernel/commands/network/GKTurningDelCmd.h"
#include "kernel/commands/network/GKTurningNewCmd.h"
#include "kernel/control/GKControlJunction.h"
#include "kernel/control/GKControlPlan.h"
#include "kernel/control/GKControlPlanSignal.h"
#include "kernel/core/GKSystem.h"
#include "kernel/tests/commands/CommandTestSupport.h"

// A node N joining section a to sections b and c, with a signal and junctions in two control plans.
class GKNetworkDeletionTest : public CommandModelTest
{
protected:
    void SetUp() override
    {
        CommandModelTest::SetUp();
        a = section({ GKPoint(0, 0, 0), GKPoint(100, 0, 0) });
        b = section({ GKPoint(110, 0, 0), GKPoint(200, 0, 0) });
        c = section({ GKPoint(110, 5, 0), GKPoint(110, 100, 0) });
        ab = connect(a, b);
        ac = connect(a, c);
        node = ab->getNode();
        ASSERT_NE(node, nullptr);
        ASSERT_EQ(ac->getNode(), node);
        node->setPriority(ab, ac, true);
        for (int i = 0; i < 2; ++i) {
            auto* plan = create<GKControlPlan>("GKControlPlan");
            plan->createControlJunction(node->getId());
            plans << plan;
        }
        signal = newSignal({ ab, ac });
        model->getCommander().addCommand(nullptr);
    }

    GKControlPlanSignal* newSignal(std::initializer_list<GKTurning*> turnings)
    {
        auto* made = dynamic_cast<GKControlPlanSignal*>(
            GKSystem::newObject(QStringLiteral("GKControlPlanSignal"), model, -1, false));
        for (GKTurning* turning : turnings)
            made->addTurning(turning);
        node->addSignal(made);
        return made;
    }

    GKSection* a = nullptr;
    GKSection* b = nullptr;
    GKSection* c = nullptr;
    GKTurning* ab = nullptr;
    GKTurning* ac = nullptr;
    GKNode* node = nullptr;
    QVector<GKControlPlan*> plans;
    GKControlPlanSignal* signal = nullptr;
};

TEST_F(GKNetworkDeletionTest, NewNodeAndNewTurningUndoToTheSameObjects)
{
    GKNodeNewCmd* command = nullptr;
    expectUndoRedo([&] {
        command = new GKNodeNewCmd();
        command->setPosition(GKPoint(5, 6, 7));
        run(command);
    });
    GKNode* made = command->createdObject();
    EXPECT_EQ(made->getLayer(), layer);
    EXPECT_EQ(made->getPosition(), GKPoint(5, 6, 7));

    // Two free sections and no node selected: the turning gets a node of its own.
    GKSection* d = section({ GKPoint(0, 50, 0), GKPoint(50, 50, 0) });
    GKSection* e = section({ GKPoint(60, 50, 0), GKPoint(100, 50, 0) });
    GKTurning* de = nullptr;
    expectUndoRedo([&] { de = connect(d, e); });
    ASSERT_NE(de->getNode(), nullptr);
    EXPECT_NE(de->getNode(), made);
    EXPECT_EQ(d->getDestination(), de->getNode());
    model->getCommander().undoCommand();
    EXPECT_EQ(d->getDestination(), nullptr);
    model->getCommander().doCommand();

    // With exactly one node selected the turning goes there.
    GKSection* f = section({ GKPoint(0, 80, 0), GKPoint(50, 80, 0) });
    GKSection* g = section({ GKPoint(60, 80, 0), GKPoint(100, 80, 0) });
    model->getGeoModel().getSelection().select(made);
    EXPECT_EQ(connect(f, g)->getNode(), made);
}

TEST_F(GKNetworkDeletionTest, NewTurningRefusals)
{
    auto* again = new GKTurningNewCmd();
    again->setTurning(a, b);
    EXPECT_EQ(refusal(again), QStringLiteral("Cannot create a turning: a turning already exists."));
    GKSection* d = section({ GKPoint(300, 0, 0), GKPoint(400, 0, 0) });
    GKSection* e = section({ GKPoint(410, 0, 0), GKPoint(500, 0, 0) });
    connect(d, e);
    auto* across = new GKTurningNewCmd();
    across->setTurning(a, e);
    EXPECT_EQ(refusal(across), QStringLiteral("Cannot create a turning: sections are in different nodes."));
}

TEST_F(GKNetworkDeletionTest, ATurningLeavesEverySignalAndItsPrioritiesUntilUndo)
{
    GKControlPlanSignal* second = newSignal({ ac });
    model->getCommander().addCommand(nullptr);
    expectUndoRedo([&] { deleteSelection({ ac }); });
    EXPECT_FALSE(alive(ac));
    EXPECT_TRUE(alive(node));
    EXPECT_EQ(signal->getTurnings(), (QVector<GKTurning*> { ab }));
    EXPECT_TRUE(second->getTurnings().isEmpty());
    EXPECT_FALSE(node->hasPriority(ab, ac));
    EXPECT_EQ(c->getOrigin(), nullptr);
    model->getCommander().undoCommand();
    EXPECT_EQ(signal->getTurnings(), (QVector<GKTurning*> { ab, ac }));
    EXPECT_EQ(second->getTurnings(), (QVector<GKTurning*> { ac }));
    EXPECT_TRUE(node->hasPriority(ab, ac));
    EXPECT_EQ(c->getOrigin(), node);
}

TEST_F(GKNetworkDeletionTest, DeletingANodeTakesItsTurningsSignalsAndJunctions)
{
    QVector<GKControlJunction*> junctions;
    for (GKControlPlan* plan : plans)
        junctions << plan->getControlJunction(node->getId());
    expectUndoRedo([&] { deleteSelection({ node }); });
    EXPECT_FALSE(alive(node));
    EXPECT_FALSE(alive(ab));
    EXPECT_FALSE(alive(ac));
    EXPECT_TRUE(alive(a));
    EXPECT_EQ(a->getDestination(), nullptr);
    EXPECT_TRUE(node->getSignals().isEmpty());
    for (GKControlPlan* plan : plans)
        EXPECT_EQ(plan->getControlJunction(node->getId()), nullptr);
    model->getCommander().undoCommand();
    EXPECT_EQ(node->getTurnings(), (QVector<GKTurning*> { ab, ac }));
    EXPECT_EQ(node->getSignals(), (QVector<GKControlPlanSignal*> { signal }));
    for (int i = 0; i < plans.size(); ++i)
        EXPECT_EQ(plans[i]->getControlJunction(node->getId()), junctions[i]);
    EXPECT_EQ(a->getDestination(), node);
    // Forgetting the done deletion frees the node, its turnings, signal and junctions once (sanitizers).
    model->getCommander().doCommand();
    model->getCommander().addCommand(nullptr);
}

TEST_F(GKNetworkDeletionTest, TheLastTurningTakesItsNodeAlong)
{
    deleteSelection({ ab });
    model->getCommander().addCommand(nullptr);
    expectUndoRedo([&] { deleteSelection({ ac }); });
    EXPECT_FALSE(alive(node));
    EXPECT_EQ(plans[0]->getControlJunction(node->getId()), nullptr);
    model->getCommander().undoCommand();
    EXPECT_NE(plans[0]->getControlJunction(node->getId()), nullptr);
    EXPECT_EQ(node->getTurnings(), (QVector<GKTurning*> { ac }));
}

TEST_F(GKNetworkDeletionTest, ASectionTakesItsNodeOrOnlyItsTurnings)
{
    // a is in every turning of N: N goes whole. b only in one: N stays without that turning.
    expectUndoRedo([&] { deleteSelection({ b }); });
    EXPECT_TRUE(alive(node));
    EXPECT_FALSE(alive(ab));
    EXPECT_TRUE(alive(ac));
    model->getCommander().undoCommand();

    expectUndoRedo([&] { deleteSelection({ a }); });
    EXPECT_FALSE(alive(node));
    EXPECT_FALSE(alive(ab));
    EXPECT_FALSE(alive(ac));
    EXPECT_EQ(b->getOrigin(), nullptr);
    model->getCommander().undoCommand();
    EXPECT_EQ(b->getOrigin(), node);
}

TEST_F(GKNetworkDeletionTest, OverlappingSelectionsRemoveAndRestoreEachObjectOnce)
{
    // Every case is one "Delete Selection"; the sanitizers check that nothing is freed twice or left to the
    // model.
    struct Case
    {
        const char* name;
        std::function<std::vector<GKGeoObject*>()> select;
    };
    const Case cases[] = {
        { "section with one of its turnings",
            [&] {
                return std::vector<GKGeoObject*> { ab, b };
            } },
        { "section with its node's turning",
            [&] {
                return std::vector<GKGeoObject*> { a, ac };
            } },
        { "turning with selected points and its section",
            [&] {
                ab->selectedPoint(1, true);
                return std::vector<GKGeoObject*> { ab, b };
            } },
        { "node with a selected turning",
            [&] {
                return std::vector<GKGeoObject*> { node, ab };
            } },
        { "two sections of one node",
            [&] {
                return std::vector<GKGeoObject*> { b, c, a };
            } },
    };
    for (const Case& item : cases) {
        SCOPED_TRACE(item.name);
        const std::string before = digest();
        expectUndoRedo([&] {
            GKSelection& selection = model->getGeoModel().getSelection();
            for (GKGeoObject* object : item.select())
                selection.select(object);
            selection.remove();
        });
        model->getCommander().undoCommand();
        EXPECT_EQ(digest(), before);
        ab->unselectAllPoints();
    }
    // Forgetting a done step with every overlap frees each object once.
    deleteSelection({ ab, a, node, b, c });
    EXPECT_FALSE(alive(node));
    model->getCommander().addCommand(nullptr);
}
