// Signal groups: their lists, copies and binary record.
#include "kernel/control/GKControlPlanSignal.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/network/GKPedestrianCrossing.h"
#include "kernel/tests/control/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

class GKControlPlanSignalTest : public ControlModelTest
{
protected:
    void SetUp() override
    {
        ControlModelTest::SetUp();
        GKSection* a = newSection();
        GKSection* b = newSection();
        first = newTurning(a, b);
        second = newTurning(b, a);
        crossing = adopt<GKPedestrianCrossing>("GKPedestrianCrossing");
        node = newNode({ first, second });
        signal = newSignal(node, "7", { first, second });
        signal->addPedestrianCrossing(crossing);
    }

    GKTurning* first = nullptr;
    GKTurning* second = nullptr;
    GKPedestrianCrossing* crossing = nullptr;
    GKNode* node = nullptr;
    GKControlPlanSignal* signal = nullptr;
};

TEST_F(GKControlPlanSignalTest, ListsHoldEachObjectOnce)
{
    signal->addTurning(first);
    signal->addTurning(nullptr);
    EXPECT_EQ(signal->getTurnings(), (QVector<GKTurning*> { first, second }));
    signal->removeTurning(first);
    EXPECT_FALSE(signal->usedTurning(first));
    EXPECT_TRUE(signal->usedTurning(second));
    signal->removeAllTurnings();
    EXPECT_TRUE(signal->getTurnings().isEmpty());

    EXPECT_TRUE(signal->usedPedestrianCrossing(crossing));
    signal->removePedestrianCrossing(crossing);
    EXPECT_FALSE(signal->usedPedestrianCrossing(crossing));
    signal->addPedestrianCrossing(crossing);
    signal->removeAllPedestrianCrossings();
    EXPECT_TRUE(signal->getPedestrianCrossings().isEmpty());
}

TEST_F(GKControlPlanSignalTest, SignalsStayOutOfTheCatalog)
{
    auto* made = dynamic_cast<GKControlPlanSignal*>(model->newObject(QStringLiteral("GKControlPlanSignal")));
    ASSERT_NE(made, nullptr);
    std::unique_ptr<GKControlPlanSignal> owned(made);
    EXPECT_NE(made->getId(), 0u);
    EXPECT_EQ(model->getCatalog().find(made->getId()), nullptr);
    EXPECT_EQ(made->getNode(), nullptr);
    EXPECT_TRUE(made->getTurnings().isEmpty());
}

TEST_F(GKControlPlanSignalTest, CloneKeepsNameNodeAndLists)
{
    std::unique_ptr<GKObject> copy(signal->clone());
    auto* clone = dynamic_cast<GKControlPlanSignal*>(copy.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone->getId(), signal->getId());
    EXPECT_EQ(clone->getName(), QStringLiteral("7"));
    EXPECT_EQ(clone->getNode(), node);
    EXPECT_EQ(clone->getTurnings(), signal->getTurnings());
    EXPECT_EQ(clone->getPedestrianCrossings(), signal->getPedestrianCrossings());
    // The node lists only the groups added to it.
    EXPECT_FALSE(node->usesSignal(clone));
}

TEST_F(GKControlPlanSignalTest, DeleteCommandIsThePlainOne)
{
    std::unique_ptr<GKObjectDelCmd> command(signal->getDelCmd());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getObject(), signal);
}

TEST_F(GKControlPlanSignalTest, RecordRoundTripsTurningsAndCrossings)
{
    const QByteArray data = written([this](GKDataStream& out) { signal->store(out); });
    GKControlPlanSignal copy;
    EXPECT_EQ(read(data, [&copy](GKDataStream& in) { copy.restore(in); }), QDataStream::Ok);
    EXPECT_EQ(copy.getName(), QStringLiteral("7"));
    EXPECT_EQ(copy.getTurnings(), signal->getTurnings());
    EXPECT_EQ(copy.getPedestrianCrossings(), (QVector<GKPedestrianCrossing*> { crossing }));
    // The node is the owner's business: the record does not carry it.
    EXPECT_EQ(copy.getNode(), nullptr);
}

TEST_F(GKControlPlanSignalTest, FirstLayoutHasNoCrossings)
{
    GKControlPlanSignal old;
    old.setName("old");
    old.addTurning(first);
    QByteArray data = written([&old](GKDataStream& out) {
        old.GKObject::store(out);
        out.storeReference(old.getTurnings().first(), GKDataStream::eReferencedObject);
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
    });
    GKControlPlanSignal copy;
    EXPECT_EQ(
        read(data, [&copy](GKDataStream& in) { copy.restore(in); }, { { "GKControlPlanSignal", 1000 } }),
        QDataStream::Ok);
    EXPECT_EQ(copy.getTurnings(), (QVector<GKTurning*> { first }));
    EXPECT_TRUE(copy.getPedestrianCrossings().isEmpty());
}

TEST_F(GKControlPlanSignalTest, ReferencesOfOtherKindsAreSkipped)
{
    // A crossing in the turning list and a turning in the crossing list: neither is taken.
    QByteArray data = written([this](GKDataStream& out) {
        signal->GKObject::store(out);
        out.storeReference(crossing, GKDataStream::eReferencedObject);
        out.storeReference(first, GKDataStream::eReferencedObject);
        out.storeReference(nullptr, GKDataStream::eReferencedObject);
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
        out.storeReference(second, GKDataStream::eReferencedObject);
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
    });
    GKControlPlanSignal copy;
    EXPECT_EQ(read(data, [&copy](GKDataStream& in) { copy.restore(in); }), QDataStream::Ok);
    EXPECT_EQ(copy.getTurnings(), (QVector<GKTurning*> { first }));
    EXPECT_TRUE(copy.getPedestrianCrossings().isEmpty());
}

TEST_F(GKControlPlanSignalTest, TruncatedRecordEndsTheReadWithoutLooping)
{
    QByteArray data = written([this](GKDataStream& out) { signal->store(out); });
    for (int cut = 0; cut < data.size(); ++cut) {
        GKControlPlanSignal copy;
        EXPECT_NE(read(data.left(cut), [&copy](GKDataStream& in) { copy.restore(in); }), QDataStream::Ok)
            << cut;
    }
}
