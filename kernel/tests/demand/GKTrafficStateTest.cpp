#include "kernel/scenario/GKTrafficState.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/core/GKFolder.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/tests/demand/DemandTestSupport.h"
#include "kernel/tests/network/NetworkTestSupport.h"

#include <memory>

using namespace DemandTestSupport;

// Upstream sections U1 and U2 turn into the main section A at node M; A turns into T1, T2 and T3 at node N.
class GKTrafficStateTest : public NetworkModelTest
{
protected:
    void SetUp() override
    {
        NetworkModelTest::SetUp();
        ensure("GKTrafficDemandItem", "GKObject", 1002);
        ensure("GKTrafficState", "GKTrafficDemandItem", 1001);
        ensure("GKTrafficDemand", "GKObject", 1004);
        for (GKSection** section : { &u1, &u2, &a, &t1, &t2, &t3 })
            *section = straightSection(100, 1);
        auto* m = create<GKNode>("GKNode");
        auto* n = create<GKNode>("GKNode");
        join(m, u1, a);
        join(m, u2, a);
        join(n, a, t1);
        join(n, a, t2);
        join(n, a, t3);
        state = create<GKTrafficState>("GKTrafficState");
    }

    GKSection *u1 = nullptr, *u2 = nullptr, *a = nullptr, *t1 = nullptr, *t2 = nullptr, *t3 = nullptr;
    GKTrafficState* state = nullptr;
};

TEST_F(GKTrafficStateTest, UndefinedValuesReadMinusOne)
{
    EXPECT_EQ(state->getEntranceFlow(a, nullptr), -1);
    EXPECT_EQ(state->getKeepFlowPercentage(a, nullptr), -1);
    EXPECT_EQ(state->getTurningPercentage(a, t1, nullptr), -1);
    EXPECT_EQ(state->getExitFlow(a, t1, nullptr, false), -1);
    state->setTurningPercentage(a, t1, nullptr, 30);
    EXPECT_EQ(state->getTurningPercentage(a, t1, nullptr), 30);
    EXPECT_EQ(state->getExitFlow(a, t1, nullptr, false), -1);
    EXPECT_EQ(state->getEntranceFlow(a, nullptr), -1);
    EXPECT_TRUE(state->usedAsMainSection(a));
    EXPECT_TRUE(state->use(t1));
    EXPECT_FALSE(state->use(t2));
}

TEST_F(GKTrafficStateTest, TotalsAddOnlyDefinedValues)
{
    struct Case
    {
        std::vector<float> values; // towards t1, t2, t3
        float total;
    };
    const Case cases[] = {
        { { 30, -1, 50 }, 80 },
        { { -1, 50 }, 50 },
        { { -1, -1, 50 }, 50 },
        { { 50, -1, -1 }, 50 },
        { { -1, -1 }, -1 },
        { {}, -1 },
        { { 0, 0 }, 0 },
    };
    GKSection* destinations[] = { t1, t2, t3 };
    // Every order of the destinations in the map gives the same totals.
    for (const Case& c : cases) {
        GKTrafficStateItem percentages;
        GKTrafficStateItem exits;
        for (size_t i = 0; i < c.values.size(); ++i) {
            percentages.setTurningPercentage(destinations[i], c.values[i]);
            exits.setExitFlow(destinations[i], c.values[i]);
        }
        EXPECT_EQ(percentages.getTotalTurningPercentage(), c.total);
        EXPECT_EQ(exits.getTotalExitFlow(), c.total);
        GKTrafficStateItem reversed;
        for (size_t i = 0; i < c.values.size(); ++i)
            reversed.setTurningPercentage(destinations[c.values.size() - 1 - i], c.values[i]);
        EXPECT_EQ(reversed.getTotalTurningPercentage(), c.total);
    }
}

TEST_F(GKTrafficStateTest, PercentagesFollowExitFlows)
{
    const float undefined = -1;
    struct Case
    {
        float exits[3];
        float percentages[3];
    };
    const Case cases[] = {
        { { 30, 10, undefined }, { 75, 25, 0 } },
        { { 20, 0, undefined }, { 100, 0, 0 } },
        { { 0, undefined, undefined }, { 100.f / 3, 100.f / 3, 100.f / 3 } },
    };
    GKSection* destinations[] = { t1, t2, t3 };
    for (const Case& c : cases) {
        state->clear();
        for (int i = 0; i < 3; ++i) {
            if (c.exits[i] != undefined)
                state->setExitFlow(a, destinations[i], nullptr, c.exits[i]);
        }
        state->calculateTurnPercentagesFromExitFlows();
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(state->getTurningPercentage(a, destinations[i], nullptr), c.percentages[i], 1e-4)
                << i;
    }

    // Per upstream section when the main section uses its input turnings.
    state->clear();
    state->setUseInputTurnings(a, true);
    state->setExitFlow(a, t1, u1, 12);
    state->setExitFlow(a, t2, u1, 4);
    state->setExitFlow(a, t3, u2, 5);
    state->calculateTurnPercentagesFromExitFlows();
    EXPECT_FLOAT_EQ(state->getTurningPercentage(a, t1, u1), 75);
    EXPECT_FLOAT_EQ(state->getTurningPercentage(a, t2, u1), 25);
    EXPECT_FLOAT_EQ(state->getTurningPercentage(a, t3, u2), 100);
    EXPECT_FLOAT_EQ(state->getTurningPercentage(a, t1, u2), 0);
    EXPECT_EQ(state->getTurningPercentage(a, t1, nullptr), -1);
}

TEST_F(GKTrafficStateTest, ExitFlowIsDerivedFromTheUpstreamItems)
{
    state->setExitFlow(a, t1, u1, 12);
    state->setExitFlow(a, t1, u2, 8);
    EXPECT_FLOAT_EQ(state->getExitFlow(a, t1, nullptr, true), 20);
    EXPECT_EQ(state->getExitFlow(a, t1, nullptr, false), -1);
    state->removeTurningPercentageForSectionToSectionComingFromSection(a, t1, u2);
    EXPECT_EQ(state->getExitFlow(a, t1, nullptr, true), -1);
    // An own value of the item without upstream section wins.
    state->setExitFlow(a, t1, nullptr, 3);
    EXPECT_FLOAT_EQ(state->getExitFlow(a, t1, nullptr, true), 3);
}

TEST_F(GKTrafficStateTest, RemovedSectionLeavesNoTrace)
{
    for (GKSection* removed : { a, u1, t1 }) {
        state->clear();
        state->setEntranceFlow(a, nullptr, 100);
        state->setEntranceFlow(a, u1, 40);
        state->setTurningPercentage(a, t1, u2, 60);
        state->setTurningPercentage(t2, t1, nullptr, 10);
        state->setUseInputTurnings(a, true);
        state->setUseInputTurnings(t1, true);
        state->sectionRemoved(removed);
        EXPECT_FALSE(state->use(removed));
        EXPECT_FALSE(state->useInputTurnings(removed));
    }
    // Only the section's own traces go.
    EXPECT_FLOAT_EQ(state->getEntranceFlow(a, u1), 40);
    EXPECT_TRUE(state->usedAsMainSection(t2));
}

TEST_F(GKTrafficStateTest, StoredStateComesBack)
{
    state->setEntranceFlow(a, nullptr, 900);
    state->setKeepFlowPercentage(a, u1, 35);
    state->setTurningPercentage(a, t1, u1, 60);
    state->setExitFlow(a, t1, u1, 120);
    state->setTurningPercentage(a, t2, nullptr, 40);
    state->setUseInputTurnings(a, true);
    state->setUseInputTurnings(t1, false);
    auto* read = create<GKTrafficState>("GKTrafficState");
    ASSERT_TRUE(recordRoundTrip(state, read, model));
    EXPECT_FLOAT_EQ(read->getEntranceFlow(a, nullptr), 900);
    EXPECT_FLOAT_EQ(read->getKeepFlowPercentage(a, u1), 35);
    EXPECT_FLOAT_EQ(read->getTurningPercentage(a, t1, u1), 60);
    EXPECT_FLOAT_EQ(read->getExitFlow(a, t1, u1, false), 120);
    EXPECT_FLOAT_EQ(read->getTurningPercentage(a, t2, nullptr), 40);
    EXPECT_TRUE(read->useInputTurnings(a));
    EXPECT_EQ(read->getSections().size(), 1);

    // Before 1001 the turnings held no exit flow.
    const QByteArray old = record(model, { { "GKTrafficState", 1000 } }, [&](GKDataStream& out) {
        state->GKTrafficDemandItem::store(out);
        out.storeReference(a, GKDataStream::eReferencedObject);
        out.storeReference(nullptr, GKDataStream::eReferencedObject);
        out << 10.0f << 500.0f;
        out.storeReference(t1, GKDataStream::eReferencedObject);
        out << 70.0f;
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
    });
    GKDataStream in(old);
    prepareModelStream(in, model, { { "GKTrafficState", 1000 } });
    read->restore(in);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    EXPECT_FLOAT_EQ(read->getEntranceFlow(a, nullptr), 500);
    EXPECT_FLOAT_EQ(read->getTurningPercentage(a, t1, nullptr), 70);
    EXPECT_EQ(read->getExitFlow(a, t1, nullptr, false), -1);
    EXPECT_FALSE(read->useInputTurnings(a));
}

TEST_F(GKTrafficStateTest, DeletionTakesTheStateOutOfTheDemandsAndBack)
{
    auto* demand = create<GKTrafficDemand>("GKTrafficDemand");
    GKScheduleDemandItem entry;
    entry.setTrafficDemandItem(state);
    entry.setFrom(7 * 3600);
    entry.setDuration(3600);
    entry.setFactor(QStringLiteral("80"));
    demand->addToSchedule(entry);
    std::unique_ptr<GKObjectDelCmd> command(state->getDelCmd());
    ASSERT_NE(command, nullptr);
    command->doit();
    EXPECT_TRUE(demand->isEmpty());
    EXPECT_EQ(model->getCatalog().find(state->getId()), nullptr);
    command->undoit();
    ASSERT_EQ(demand->getSchedule().size(), 1);
    EXPECT_EQ(demand->getSchedule().first().getTrafficDemandItem(), state);
    EXPECT_EQ(demand->getSchedule().first().getFactor(), "80");
    EXPECT_EQ(model->getCatalog().find(state->getId()), state);
}
