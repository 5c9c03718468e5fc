// Master control plans: the plan and junction in force over time, change instants, schedule edits through the
// columns, binary records by version and the commands.
#include "kernel/control/GKMasterControlPlan.h"
#include "kernel/commands/control/GKMasterControlPlanDelCmd.h"
#include "kernel/commands/control/GKMasterControlPlanNewCmd.h"
#include "kernel/control/GKControlJunction.h"
#include "kernel/control/GKControlPlan.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKFolder.h"
#include "kernel/network/GKProblemNet.h"
#include "kernel/tests/control/ControlTestSupport.h"

#include <QTime>

#include <gtest/gtest.h>

#include <memory>

class GKMasterControlPlanTest : public ControlModelTest
{
protected:
    void SetUp() override
    {
        ControlModelTest::SetUp();
        master = dynamic_cast<GKMasterControlPlan*>(model->newObject(QStringLiteral("GKMasterControlPlan")));
        ASSERT_NE(master, nullptr);
        morning = newPlan("morning");
        noon = newPlan("noon");
    }

    GKControlPlan* newPlan(const QString& name)
    {
        auto* plan = dynamic_cast<GKControlPlan*>(model->newObject(QStringLiteral("GKControlPlan")));
        plan->setName(name);
        return plan;
    }

    static GKScheduleMasterControlPlanItem item(
        GKControlPlan* plan, unsigned int from, unsigned int duration, unsigned int zone = 1)
    {
        GKScheduleMasterControlPlanItem made;
        made.setControlPlan(plan);
        made.setFrom(from);
        made.setDuration(duration);
        made.setZone(zone);
        return made;
    }

    static QVector<QPair<unsigned int, unsigned int>> spans(
        const QList<GKScheduleMasterControlPlanItem>& items)
    {
        QVector<QPair<unsigned int, unsigned int>> result;
        for (const GKScheduleMasterControlPlanItem& i : items)
            result.append({ i.getFrom(), i.getDuration() });
        return result;
    }

    GKMasterControlPlan* master = nullptr;
    GKControlPlan* morning = nullptr;
    GKControlPlan* noon = nullptr;
};

TEST_F(GKMasterControlPlanTest, ItemFieldsAndEquality)
{
    GKScheduleMasterControlPlanItem fresh;
    EXPECT_EQ(fresh.getZone(), 1u);
    EXPECT_EQ(fresh.getFrom(), 0u);
    EXPECT_EQ(fresh.getControlPlan(), nullptr);
    GKScheduleMasterControlPlanItem a = item(morning, 25200, 7200, 3);
    a.setZone(2001);
    EXPECT_EQ(a.getZone(), 3u);
    a.setZone(2000);
    EXPECT_EQ(a.getZone(), 2000u);
    EXPECT_EQ(a.fromString(), QStringLiteral("07:00:00"));
    EXPECT_TRUE(a == item(morning, 25200, 7200, 5));
    EXPECT_FALSE(a == item(noon, 25200, 7200));
    EXPECT_FALSE(a == item(morning, 25201, 7200));
    EXPECT_FALSE(a == item(morning, 25200, 7201));
}

TEST_F(GKMasterControlPlanTest, PlanInForceOverAnInterval)
{
    master->addToSchedule(item(morning, 25200, 7200));
    struct Case
    {
        unsigned int t1;
        unsigned int t2;
        GKControlPlan* plan;
    };
    const Case cases[] = { { 25200, 32400, morning }, { 25200, 32401, nullptr }, { 25199, 26000, nullptr },
        { 86400 + 25200, 86400 + 27000, morning }, { 2 * 86400 + 32400, 2 * 86400 + 32400, morning } };
    for (const Case& c : cases)
        EXPECT_EQ(master->getPlanForTime(c.t1, c.t2), c.plan) << c.t1 << " " << c.t2;

    // An extra item over the same time wins; one without a plan is passed over.
    master->addToExtraSchedule(item(noon, 25200, 7200));
    master->addToExtraSchedule(item(nullptr, 25200, 7200));
    EXPECT_EQ(master->getPlanForTime(25200, 32400), noon);
    master->removeFromExtraSchedule(item(noon, 25200, 7200));
    EXPECT_EQ(master->getPlanForTime(25200, 32400), morning);
    EXPECT_EQ(master->getItemsByControlPlan(morning).size(), 1);
    EXPECT_TRUE(master->getItemsByControlPlan(noon).isEmpty());
}

TEST_F(GKMasterControlPlanTest, JunctionInForceSkipsUnspecifiedOnes)
{
    morning->createControlJunction(50)->setControlJunctionType(GKControlJunction::eFixed);
    noon->createControlJunction(50);
    master->addToSchedule(item(morning, 25200, 7200));
    master->addToSchedule(item(noon, 28800, 3600));
    unsigned int start = 7;
    EXPECT_EQ(
        master->getControlJunction(50, 86400 + 29000, 86400 + 30000, start), morning->getControlJunction(50));
    EXPECT_EQ(start, 86400u + 25200u);
    noon->getControlJunction(50)->setControlJunctionType(GKControlJunction::eActuated);
    EXPECT_EQ(master->getControlJunction(50, 29000, 30000, start), noon->getControlJunction(50));
    EXPECT_EQ(start, 28800u);
    start = 7;
    EXPECT_EQ(master->getControlJunction(51, 29000, 30000, start), nullptr);
    EXPECT_EQ(start, 7u);
}

TEST_F(GKMasterControlPlanTest, ChangeInstantsOverSeveralDays)
{
    master->addToSchedule(item(morning, 25200, 7200));
    EXPECT_EQ(master->times(0, 36000), (QVector<unsigned int> { 0, 25200, 32400, 36000 }));
    EXPECT_EQ(master->times(30000, 86400 + 30000),
        (QVector<unsigned int> { 30000, 32400, 86400 + 25200, 86400 + 30000 }));
    master->addToExtraSchedule(item(noon, 43200, 600));
    EXPECT_EQ(master->times(40000, 50000), (QVector<unsigned int> { 40000, 43200, 43800, 50000 }));
}

TEST_F(GKMasterControlPlanTest, EmptyPlanStartsAtMidnightForNoTime)
{
    EXPECT_TRUE(master->isEmpty());
    EXPECT_EQ(master->initialTime(), QTime(0, 0));
    EXPECT_EQ(master->duration().toSeconds(), 0);
    EXPECT_EQ(master->getPlanForTime(0, 10), nullptr);
    master->addToExtraSchedule(item(noon, 100, 10));
    EXPECT_TRUE(master->isEmpty());
}

TEST_F(GKMasterControlPlanTest, ColumnsShiftAndCutTheSchedule)
{
    master->addToSchedule(item(morning, 7 * 3600, 3600));
    master->addToSchedule(item(noon, 8 * 3600, 3600));
    master->addToExtraSchedule(item(noon, 12 * 3600, 3600));
    EXPECT_EQ(master->getDataValueTime(GKMasterControlPlan::fromAtt), QTime(7, 0));
    EXPECT_EQ(master->getDataValueTimeDuration(GKMasterControlPlan::durationAtt).toSeconds(), 7200);

    master->setStatus(GKObject::eSaved);
    master->setDataValue(GKMasterControlPlan::fromAtt, QVariant(QTime(6, 30)));
    EXPECT_EQ(master->getStatus(), GKObject::eModified);
    EXPECT_EQ(spans(master->getSchedule()),
        (QVector<QPair<unsigned int, unsigned int>> { { 23400, 3600 }, { 27000, 3600 } }));
    EXPECT_EQ(master->getExtraSchedule().first().getFrom(), 12u * 3600u);

    master->setDataValue(GKMasterControlPlan::fromAtt, QVariant(QTime(7, 0)));
    master->setDataValue(GKMasterControlPlan::durationAtt, QVariant(QTime(3, 0)));
    EXPECT_EQ(spans(master->getSchedule()),
        (QVector<QPair<unsigned int, unsigned int>> { { 25200, 3600 }, { 28800, 3600 } }));
    master->setDataValue(GKMasterControlPlan::durationAtt, QVariant(QTime(1, 0)));
    EXPECT_EQ(spans(master->getSchedule()),
        (QVector<QPair<unsigned int, unsigned int>> { { 25200, 3600 }, { 28800, 0 } }));
    master->setDataValue(GKMasterControlPlan::durationAtt, QVariant(QTime(0, 30)));
    EXPECT_EQ(spans(master->getSchedule()), (QVector<QPair<unsigned int, unsigned int>> { { 25200, 1800 } }));
}

TEST_F(GKMasterControlPlanTest, SubNetworkColumnAnswersTheId)
{
    GKColumn* column = model->getColumn("GKMasterControlPlan::subnetworkAtt");
    ASSERT_NE(column, nullptr);
    EXPECT_FALSE(column->isEditable());
    EXPECT_EQ(column->getObjectType(), model->getType("GKProblemNet"));
    EXPECT_EQ(master->getDataValueInt(column), 0);
    auto* net = adopt<GKProblemNet>("GKProblemNet");
    master->setProblemNet(net);
    EXPECT_EQ(master->getDataValueInt(column), int(net->getId()));
}

TEST_F(GKMasterControlPlanTest, RecordRoundTripsTheMainSchedule)
{
    auto* net = adopt<GKProblemNet>("GKProblemNet");
    master->setProblemNet(net);
    master->addToSchedule(item(morning, 25200, 7200, 2));
    master->addToSchedule(item(noon, 43200, 1800, 4));
    master->addToExtraSchedule(item(noon, 100, 10));
    const QByteArray data = written([this](GKDataStream& out) { master->store(out); });
    GKMasterControlPlan copy;
    EXPECT_EQ(read(data, [&copy](GKDataStream& in) { copy.restore(in); }), QDataStream::Ok);
    EXPECT_EQ(copy.getProblemNet(), net);
    ASSERT_EQ(copy.getSchedule().size(), 2);
    EXPECT_EQ(copy.getSchedule().at(0).getControlPlan(), morning);
    EXPECT_EQ(copy.getSchedule().at(1).getZone(), 4u);
    EXPECT_EQ(spans(copy.getSchedule()), spans(master->getSchedule()));
    EXPECT_TRUE(copy.getExtraSchedule().isEmpty());
}

TEST_F(GKMasterControlPlanTest, ItemLayoutsFollowTheVersion)
{
    for (unsigned int version : { 1000u, 1001u, 1002u, 1003u, 1004u }) {
        const QByteArray data = written(
            [&](GKDataStream& out) {
                master->GKObject::store(out);
                out.storeReference(nullptr, GKDataStream::eReferencedObject);
                // An item without a plan is read past and dropped.
                for (GKControlPlan* plan : { morning, static_cast<GKControlPlan*>(nullptr) }) {
                    out.storeReference(plan, GKDataStream::eReferencedObject);
                    if (version == 1000)
                        out << GKTimeDuration(7, 0, 0, 0) << GKTimeDuration(2, 0, 0, 0);
                    if (version == 1001)
                        out << QTime(7, 0) << GKTimeDuration(2, 0, 0, 0);
                    if (version == 1002)
                        out << qint32(-9) << QTime(7, 0) << GKTimeDuration(2, 0, 0, 0);
                    if (version >= 1003)
                        out << qint32(25200) << GKTimeDuration(2, 0, 0, 0);
                    if (version > 1003)
                        out << qint32(6);
                }
                out.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
            },
            { { "GKMasterControlPlan", version } });
        GKMasterControlPlan copy;
        GKDataStream in(data);
        prepare(in, model, { { "GKMasterControlPlan", version } });
        copy.restore(in);
        EXPECT_EQ(in.status(), QDataStream::Ok) << version;
        EXPECT_TRUE(in.atEnd()) << version;
        ASSERT_EQ(copy.getSchedule().size(), 1) << version;
        EXPECT_EQ(copy.getSchedule().first().getFrom(), 25200u) << version;
        EXPECT_EQ(copy.getSchedule().first().getDuration(), 7200u) << version;
        EXPECT_EQ(copy.getSchedule().first().getZone(), version > 1003 ? 6u : 1u) << version;
    }
}

TEST_F(GKMasterControlPlanTest, InvalidSubNetworkMakesThePlanInvalid)
{
    auto* net = adopt<GKProblemNet>("GKProblemNet");
    master->setProblemNet(net);
    GKDataStream stream;
    stream.setModel(model);
    EXPECT_TRUE(master->checkForValidity(stream));
    stream.invalidateRestoredObject(net);
    EXPECT_FALSE(master->checkForValidity(stream));
}

TEST_F(GKMasterControlPlanTest, TruncatedRecordEndsTheRead)
{
    master->addToSchedule(item(morning, 25200, 7200, 2));
    const QByteArray data = written([this](GKDataStream& out) { master->store(out); });
    for (int cut = 0; cut < data.size(); ++cut) {
        GKMasterControlPlan copy;
        EXPECT_NE(read(data.left(cut), [&copy](GKDataStream& in) { copy.restore(in); }), QDataStream::Ok)
            << cut;
    }
}

TEST_F(GKMasterControlPlanTest, NewAndDeleteCommands)
{
    GKCommand* command = GKMasterControlPlanNewCmdFactory(model, nullptr);
    auto* creation = dynamic_cast<GKMasterControlPlanNewCmd*>(command);
    ASSERT_NE(creation, nullptr);
    model->getCommander().addCommand(command);
    auto* created = dynamic_cast<GKMasterControlPlan*>(creation->createdObject());
    ASSERT_NE(created, nullptr);
    GKFolder* folder = model->getRootFolder()->findFolder("GKModel::masterControlPlans");
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(folder->isInside(created));
    model->getCommander().addCommand(created->getDelCmd());
    EXPECT_EQ(model->getCatalog().find(created->getId()), nullptr);
    EXPECT_FALSE(folder->isInside(created));
    model->getCommander().undoCommand();
    EXPECT_TRUE(folder->isInside(created));
}
