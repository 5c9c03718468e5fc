// Message signs: the shown message built from the active ones or the default, the columns and the record.
#include "kernel/network/GKVMS.h"
#include "kernel/scenario/GKScenarioChange.h"
#include "kernel/tests/network/NetworkTestSupport.h"

class GKVMSTest : public NetworkModelTest
{
protected:
    void SetUp() override
    {
        NetworkModelTest::SetUp();
        sign = create<GKVMS>("GKVMS");
        ASSERT_NE(sign, nullptr);
        sign->setSection(straightSection(200.0, 3));
        for (GKScenarioChange*& change : changes) {
            change = create<GKScenarioChange>("GKSpeedChange");
            ASSERT_NE(change, nullptr);
        }
    }

    const GKScenarioChange* change(int index) const { return changes[index]; }

    GKVMS* sign = nullptr;
    GKScenarioChange* changes[2] = { nullptr, nullptr };
};

TEST_F(GKVMSTest, ShownMessageFollowsActivations)
{
    EXPECT_EQ(sign->getDataValueInt(column("GKVMS::typeAtt")), int(GKVMS::eGantrySign));
    sign->setDefaultMessage(QStringLiteral("Drive safely"));
    EXPECT_EQ(sign->getCurrentMessage(), QStringLiteral("Drive safely"));
    sign->activateMessage(change(0), QStringLiteral("T1"));
    sign->activateMessage(change(1), QStringLiteral("T2"));
    EXPECT_EQ(sign->getCurrentMessage(), QStringLiteral("T1\nT2"));
    sign->deactivateMessage(change(0));
    EXPECT_EQ(sign->getCurrentMessage(), QStringLiteral("T2"));
    sign->activateMessage(change(0), QStringLiteral("T1"));
    EXPECT_EQ(sign->getCurrentMessage(), QStringLiteral("T2\nT1"));
    // An empty text only takes the change's message away.
    sign->activateMessage(change(1), QString());
    EXPECT_EQ(sign->getCurrentMessage(), QStringLiteral("T1"));
    sign->removeMessages();
    EXPECT_EQ(sign->getCurrentMessage(), QStringLiteral("Drive safely"));
}

TEST_F(GKVMSTest, MessageColumnHoldsUntilTheNextRebuild)
{
    sign->setDefaultMessage(QStringLiteral("default"));
    GKColumn* message = column("GKVMS::currentMessageAtt");
    EXPECT_FALSE(message->isEditable());
    const unsigned int before = sign->getTick();
    sign->setDataValue(message, QStringLiteral("typed"));
    EXPECT_GT(sign->getTick(), before);
    EXPECT_EQ(sign->getDataValueString(message), QStringLiteral("typed"));
    sign->setDataValue(nullptr, QStringLiteral("ignored"));
    EXPECT_EQ(sign->getCurrentMessage(), QStringLiteral("typed"));
    sign->deactivateMessage(change(0));
    EXPECT_EQ(sign->getDataValueString(message), QStringLiteral("default"));
    EXPECT_EQ(sign->getDataValueString(column("GKVMS::defaultMessageAtt")), QStringLiteral("default"));
}

TEST_F(GKVMSTest, CoversEveryLaneAndCarriesNoAltitude)
{
    EXPECT_FALSE(sign->manyLanes());
    EXPECT_TRUE(sign->allLanes());
    EXPECT_TRUE(sign->fixedWidth());
    EXPECT_TRUE(
        model->getType("GKVMS")->isColumnBanned(column("GKGeoObject::altitudeAtt"), GKType::eOnlyThisType));
}

TEST_F(GKVMSTest, RecordReadBackShowsTheDefaultMessage)
{
    sign->setDataValue(column("GKVMS::typeAtt"), int(GKVMS::eBoomPole));
    sign->setDefaultMessage(QStringLiteral("Queue ahead"));
    sign->activateMessage(change(0), QStringLiteral("run time only"));
    auto* copy = create<GKVMS>("GKVMS");
    ASSERT_TRUE(recordRoundTrip(sign, copy, model));
    EXPECT_EQ(copy->getCurrentMessage(), QStringLiteral("Queue ahead"));
    EXPECT_EQ(copy->getDataValueInt(column("GKVMS::typeAtt")), int(GKVMS::eBoomPole));
}

TEST_F(GKVMSTest, ScenarioChangesShowAndTakeOffTheirTexts)
{
    sign->setDefaultMessage(QStringLiteral("default"));
    changes[0]->setMessage(sign, QStringLiteral("Lane closed"));
    changes[1]->setMessage(sign, QStringLiteral("Slow down"));
    changes[0]->activateMessagesInVMS();
    changes[1]->activateMessagesInVMS();
    EXPECT_EQ(sign->getCurrentMessage(), QStringLiteral("Lane closed\nSlow down"));
    changes[0]->deactivateMessagesInVMS();
    EXPECT_EQ(sign->getCurrentMessage(), QStringLiteral("Slow down"));
    changes[1]->deactivateMessagesInVMS();
    EXPECT_EQ(sign->getCurrentMessage(), QStringLiteral("default"));
}
