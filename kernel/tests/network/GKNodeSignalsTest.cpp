// Signal groups of a node and the give-way relations between its turnings.
#include "kernel/control/GKControlPlanSignal.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKPedestrianCrossing.h"
#include "kernel/network/GKTurning.h"
#include "kernel/storage/GKStrayObjects.h"
#include "kernel/tests/control/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// Tells the test when the node deletes it.
class WatchedSignal : public GKControlPlanSignal
{
public:
    explicit WatchedSignal(bool* deleted)
        : deleted(deleted)
    {
    }
    ~WatchedSignal() override { *deleted = true; }

private:
    bool* deleted;
};

// Opens the node's clean-up of the relations of a removed turning.
class NodeAccess : public GKNode
{
public:
    static void dropRelationsOf(GKNode& node, const GKTurning* turning)
    {
        (node.*(&NodeAccess::removePriorities))(turning);
    }
};
} // namespace

class GKNodeSignalsTest : public ControlModelTest
{
protected:
    void SetUp() override
    {
        ControlModelTest::SetUp();
        GKSection* north = newSection();
        GKSection* south = newSection();
        GKSection* east = newSection();
        straight = newTurning(north, south);
        left = newTurning(north, east);
        right = newTurning(south, east);
        node = newNode({ straight, left, right });
    }

    GKTurning* straight = nullptr;
    GKTurning* left = nullptr;
    GKTurning* right = nullptr;
    GKNode* node = nullptr;
};

TEST_F(GKNodeSignalsTest, SignalsAreFoundByIdAndPositionCountsFromOne)
{
    GKControlPlanSignal* first = newSignal(node, "1", { straight });
    GKControlPlanSignal* second = newSignal(node, "2", { left, straight });
    GKControlPlanSignal* third = newSignal(node, "3", { right });

    EXPECT_EQ(node->getSignalPos(third->getId()), 3u);
    EXPECT_EQ(node->getSignalPos(first->getId()), 1u);
    EXPECT_EQ(node->getSignalPos(third->getId() + 100), 0u);
    EXPECT_EQ(node->getSignal(second->getId()), second);
    EXPECT_EQ(node->getSignal(third->getId() + 100), nullptr);
    EXPECT_EQ(node->getFirstSignal(straight), first);
    EXPECT_EQ(node->getFirstSignal(right), third);
    EXPECT_EQ(node->getNumberSignals(straight), 2);
    EXPECT_EQ(node->getNumberSignals(left), 1);
    EXPECT_TRUE(node->usesSignal(second));

    node->removeSignal(first);
    EXPECT_FALSE(node->usesSignal(first));
    EXPECT_EQ(node->getSignalPos(third->getId()), 2u);
    EXPECT_EQ(node->getFirstSignal(straight), second);
    // Taken out, not destroyed: the caller owns it again.
    EXPECT_EQ(first->getNode(), node);
    delete first;
}

TEST_F(GKNodeSignalsTest, EmptyListAnswersNothing)
{
    EXPECT_EQ(node->getSignalPos(1), 0u);
    EXPECT_EQ(node->getSignal(1), nullptr);
    EXPECT_EQ(node->getFirstSignal(straight), nullptr);
    EXPECT_EQ(node->getNumberSignals(straight), 0);
    node->addSignal(nullptr);
    EXPECT_TRUE(node->getSignals().isEmpty());
}

TEST_F(GKNodeSignalsTest, RepeatedSignalIsKeptOnceButStillBound)
{
    GKNode* other = newNode();
    GKControlPlanSignal* signal = newSignal(node, "1");
    other->addSignal(signal);
    other->addSignal(signal);
    // Both nodes list it now: the second add re-binds the group although the list refuses the repeat.
    EXPECT_EQ(other->getSignals().size(), 1);
    EXPECT_EQ(signal->getNode(), other);
    other->removeSignal(signal);
    node->addSignal(signal);
    EXPECT_EQ(node->getSignals().size(), 1);
    EXPECT_EQ(signal->getNode(), node);
}

TEST_F(GKNodeSignalsTest, SignalsUsingACrossingInListOrder)
{
    auto* crossing = adopt<GKPedestrianCrossing>("GKPedestrianCrossing");
    auto* elsewhere = adopt<GKPedestrianCrossing>("GKPedestrianCrossing");
    GKControlPlanSignal* a = newSignal(node, "1");
    newSignal(node, "2");
    GKControlPlanSignal* c = newSignal(node, "3");
    c->addPedestrianCrossing(crossing);
    a->addPedestrianCrossing(crossing);
    a->addPedestrianCrossing(crossing);
    EXPECT_EQ(a->getPedestrianCrossings().size(), 1);
    EXPECT_EQ(node->getSignalsUsingPedestrianCrossing(crossing), (QVector<GKControlPlanSignal*> { a, c }));
    EXPECT_TRUE(node->getSignalsUsingPedestrianCrossing(elsewhere).isEmpty());
}

TEST_F(GKNodeSignalsTest, NodeDeletesItsSignals)
{
    bool deleted = false;
    auto* signal = new WatchedSignal(&deleted);
    GKNode* owner = new GKNode();
    owner->addSignal(signal);
    delete owner;
    EXPECT_TRUE(deleted);
}

// Signal groups live outside the catalog, made by the stream for the first reference to their id. A
// damaged file naming one group in two nodes' lists must not give it two owners (each node deletes its
// groups), and a group no node lists stays with the model, which frees it when it closes.
TEST_F(GKNodeSignalsTest, ASignalGroupReadHasOneOwner)
{
    newSignal(node, "1");
    const QByteArray record = writeRecord(node, [&](GKDataStream& out) { prepare(out, model); });
    GKDataStream in(record + record);
    prepare(in, model);
    GKNode* first = newNode();
    GKNode* second = newNode();
    first->restore(in);
    second->restore(in);
    ASSERT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    ASSERT_EQ(first->getSignals().size(), 1);
    GKControlPlanSignal* read = first->getSignals().first();
    EXPECT_NE(read, node->getSignals().first());
    EXPECT_EQ(read->getNode(), first);
    EXPECT_TRUE(second->getSignals().isEmpty());
    EXPECT_FALSE(GKStrayObjects::isStray(model, read));

    // Read alone, a group is the model's until a reader takes it as its owner; one that drops it then
    // leaves it to that owner.
    QByteArray reference;
    {
        GKDataStream out(&reference, QIODevice::WriteOnly);
        prepare(out, model);
        out.storeReference(node->getSignals().first(), GKDataStream::eOwnedObject);
    }
    GKDataStream again(reference);
    prepare(again, model);
    GKObject* alone = again.restoreReference();
    ASSERT_NE(alone, nullptr);
    EXPECT_TRUE(GKStrayObjects::isStray(model, alone));
    std::unique_ptr<GKObject> owned(alone);
    EXPECT_TRUE(GKStrayObjects::adopt(again, alone));
    EXPECT_FALSE(GKStrayObjects::isStray(model, alone));
    again.discardReference(alone);
    EXPECT_FALSE(GKStrayObjects::adopt(again, alone));
    EXPECT_EQ(again.getRestoredObjects().value(alone->getId()), alone);
}

TEST_F(GKNodeSignalsTest, PrioritiesAreDirectedAndOnlyAdded)
{
    node->setPriority(left, straight, true);
    EXPECT_TRUE(node->hasPriority(left, straight));
    EXPECT_FALSE(node->hasPriority(straight, left));

    node->setPriority(left, straight, false);
    EXPECT_TRUE(node->hasPriority(left, straight));
    node->setPriority(right, left, false);
    EXPECT_FALSE(node->hasPriority(right, left));
    EXPECT_EQ(node->getAllPriorities().size(), 1u);

    node->setPriority(nullptr, straight, true);
    node->setPriority(left, nullptr, true);
    EXPECT_EQ(node->getAllPriorities().size(), 1u);

    node->discardAllPriorities();
    EXPECT_FALSE(node->hasPriority(left, straight));
    EXPECT_TRUE(node->getAllPriorities().empty());

    EXPECT_FALSE(node->userDefinedPriorities());
    node->setUserDefinedPriorities(true);
    EXPECT_TRUE(node->userDefinedPriorities());
}

TEST_F(GKNodeSignalsTest, RelationsIterateInTurningIdOrder)
{
    // Entered out of order; the map walks them by the ids of the first, then of the second turning.
    node->setPriority(right, straight, true);
    node->setPriority(left, right, true);
    node->setPriority(straight, right, true);
    node->setPriority(straight, left, true);
    QVector<QPair<unsigned int, unsigned int>> order;
    for (const auto& entry : node->getAllPriorities())
        order.append({ entry.first.first->getId(), entry.first.second->getId() });
    const QVector<QPair<unsigned int, unsigned int>> expected
        = { { straight->getId(), left->getId() }, { straight->getId(), right->getId() },
              { left->getId(), right->getId() }, { right->getId(), straight->getId() } };
    EXPECT_EQ(order, expected);
}

TEST_F(GKNodeSignalsTest, RemovedTurningTakesItsRelationsAlong)
{
    node->setPriority(left, straight, true);
    node->setPriority(straight, right, true);
    node->setPriority(right, left, true);
    // The turning is the second member of the first relation and the first of the second.
    NodeAccess::dropRelationsOf(*node, straight);
    EXPECT_FALSE(node->hasPriority(left, straight));
    EXPECT_FALSE(node->hasPriority(straight, right));
    EXPECT_TRUE(node->hasPriority(right, left));
    EXPECT_EQ(node->getAllPriorities().size(), 1u);
}
