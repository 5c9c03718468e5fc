// Control plans, master control plans and plan changes inside whole projects: the binary file, the XML
// document and the SQL store, and damaged records.
#include "kernel/control/GKControlJunction.h"
#include "kernel/control/GKControlMetering.h"
#include "kernel/control/GKControlPhase.h"
#include "kernel/control/GKControlPlan.h"
#include "kernel/control/GKControlPlanChange.h"
#include "kernel/control/GKMasterControlPlan.h"
#include "kernel/core/GKLog.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/network/GKBusPreemption.h"
#include "kernel/network/GKProblemNet.h"
#include "kernel/scenario/GKPolicy.h"
#include "kernel/scenario/GKStrategy.h"
#include "kernel/storage/GKDBModelStorer.h"
#include "kernel/storage/GKModelStorer.h"
#include "kernel/storage/GKTextStream.h"
#include "kernel/tests/control/ControlTestSupport.h"
#include "kernel/tests/support/PostgresTestServer.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTime>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

class GKControlProjectTest : public ControlModelTest
{
protected:
    void SetUp() override
    {
        ControlModelTest::SetUp();
        ASSERT_TRUE(folder.isValid());
        model->initNewModel();
        model->finishRestore(GKModel::softwareVersion);
        prepare(model);
        node = newNode();
        node->setExternalId(QStringLiteral("N-1"));
        net = adopt<GKProblemNet>("GKProblemNet");
        // A sub-network without points is invalid after a load, and so is a master plan that names it.
        GKPoints area;
        area.append(GKPoint(0, 0, 0));
        area.append(GKPoint(100, 0, 0));
        area.append(GKPoint(100, 100, 0));
        net->setPoints(area);

        plan = dynamic_cast<GKControlPlan*>(model->newObject(QStringLiteral("GKControlPlan")));
        plan->setName(QStringLiteral("Morning & <peak>"));
        plan->setOffset(25200);
        plan->setDataValue(GKControlPlan::weekdayAtt, QVariant(3));
        plan->setDataValue(GKControlPlan::methodologyAtt, QVariant(2));
        auto* green = new GKControlGreenMetering();
        green->setMetering(9001);
        green->setCycle(45.5f);
        green->setYellowTime(3.0f);
        plan->addControlMetering(9001, green);
        plan->addControlMetering(9002, new GKControlFlowAlineaMetering());
        GKControlJunction* junction = plan->createControlJunction(node->getId());
        junction->setControlJunctionType(GKControlJunction::eActuated);
        junction->setCycle(90.0f);
        junction->setOffset(12.5f);
        junction->setStartsAt(4.0f);
        junction->addBarrier(90);
        GKControlPhase* first = junction->createPhase();
        first->setDuration(40.0f);
        first->setMinDuration(10.0f);
        first->setMaxDuration(50.0f);
        first->setRecall(GKControlPhase::eCoordRecall);
        first->addSignal(777, QStringLiteral("1"), false);
        GKControlPhase* second = junction->createPhase();
        second->setFrom(40.0f);
        second->setDuration(50.0f);
        auto* preemption = new GKBusPreemption();
        preemption->addDwellPhase(second);
        preemption->addPTLine(net->getId());
        junction->addBusPreemption(preemption);

        master = dynamic_cast<GKMasterControlPlan*>(model->newObject(QStringLiteral("GKMasterControlPlan")));
        master->setName(QStringLiteral("Weekdays"));
        master->setProblemNet(net);
        GKScheduleMasterControlPlanItem item;
        item.setControlPlan(plan);
        item.setFrom(25200);
        item.setDuration(7200);
        item.setZone(2);
        master->addToSchedule(item);

        change = dynamic_cast<GKControlPlanChange*>(model->newObject(QStringLiteral("GKControlPlanChange")));
        change->setName(QStringLiteral("switch"));
        change->setControlPlan(plan);
        // An action lives in a policy of a strategy.
        auto* strategy = dynamic_cast<GKStrategy*>(model->newObject(QStringLiteral("GKStrategy")));
        auto* policy = dynamic_cast<GKPolicy*>(model->newObject(QStringLiteral("GKPolicy")));
        strategy->addPolicy(policy);
        policy->addChange(change);
    }

    /// The network classes export no factory yet: a reading model makes them through the test's own.
    static void prepare(GKModel* target)
    {
        target->getType(QStringLiteral("GKNode"))->setFactory([](GKModel*, GKType*) -> GKObject* {
            return new GKNode();
        });
        target->getType(QStringLiteral("GKProblemNet"))->setFactory([](GKModel*, GKType*) -> GKObject* {
            return new GKProblemNet();
        });
    }

    GKModel* readerModel()
    {
        readers.emplace_back(createModel());
        GKModel* target = readers.back().get();
        if (target)
            prepare(target);
        return target;
    }

    /// The binary record of an object, written as a project writes it.
    static QByteArray record(GKObject* object, GKModel* source)
    {
        QByteArray data;
        GKDataStream out(&data, QIODevice::WriteOnly);
        ControlModelTest::prepare(out, source);
        object->store(out);
        return data;
    }

    /// Everything a binary project keeps of the control objects came back.
    void expectSameControl(GKModel* copy)
    {
        auto* readPlan = dynamic_cast<GKControlPlan*>(copy->getCatalog().find(plan->getId()));
        ASSERT_NE(readPlan, nullptr);
        EXPECT_EQ(record(readPlan, copy), record(plan, model));
        EXPECT_EQ(readPlan->getName(), plan->getName());
        EXPECT_EQ(readPlan->getDataValueInt(copy->getColumn("GKControlPlan::weekdayAtt")), 3);
        ASSERT_NE(readPlan->getControlJunction(node->getId()), nullptr);
        const GKControlJunction* junction = readPlan->getControlJunction(node->getId());
        ASSERT_EQ(junction->getBusPreemptionList().size(), 1);
        EXPECT_EQ(
            junction->getBusPreemptionList().first()->getDwellPhases().first(), junction->getPhases().at(1));

        auto* readMaster = dynamic_cast<GKMasterControlPlan*>(copy->getCatalog().find(master->getId()));
        ASSERT_NE(readMaster, nullptr);
        EXPECT_EQ(readMaster->getProblemNet(), copy->getCatalog().find(net->getId()));
        ASSERT_EQ(readMaster->getSchedule().size(), 1);
        EXPECT_EQ(readMaster->getSchedule().first().getControlPlan(), readPlan);
        EXPECT_EQ(readMaster->getSchedule().first().getZone(), 2u);
        EXPECT_EQ(readMaster->getPlanForTime(26000, 27000), readPlan);

        auto* readChange = dynamic_cast<GKControlPlanChange*>(copy->getCatalog().find(change->getId()));
        ASSERT_NE(readChange, nullptr);
        EXPECT_EQ(readChange->getControlPlan(), readPlan);
    }

    QTemporaryDir folder;
    std::vector<std::unique_ptr<GKModel>> readers;
    GKNode* node = nullptr;
    GKProblemNet* net = nullptr;
    GKControlPlan* plan = nullptr;
    GKMasterControlPlan* master = nullptr;
    GKControlPlanChange* change = nullptr;
};

TEST_F(GKControlProjectTest, BinaryProjectKeepsEveryControlRecord)
{
    const QString file = folder.filePath(QStringLiteral("control.vrx"));
    GKModelStorer storer;
    storer.setModel(model, {});
    ASSERT_TRUE(storer.store(file, false, QString()));
    GKModel* copy = readerModel();
    GKModelStorer reader;
    reader.setModel(copy, {});
    QString extra;
    EXPECT_EQ(reader.restore(file, extra, true), GKModel::softwareVersion);
    expectSameControl(copy);
}

TEST_F(GKControlProjectTest, SQLStoreKeepsEveryControlRecord)
{
    const QString file = folder.filePath(QStringLiteral("control.sqlite"));
    GKDBModelStorer storer;
    storer.setModel(model);
    ASSERT_TRUE(storer.store(file, false, false, QString()));
    GKModel* copy = readerModel();
    GKDBModelStorer reader;
    reader.setModel(copy);
    QString extra;
    reader.restore(file, extra, true);
    expectSameControl(copy);
}

TEST_F(GKControlProjectTest, XMLDocumentKeepsWhatTheXMLFormsCarry)
{
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        GKTextStream out(&buffer);
        model->writeXML(out);
    }
    GKModel* copy = readerModel();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    GKTextStream in(&buffer);
    in.setModel(copy);
    copy->readXML(in);
    // The XML forms of plans are the object's own: names and attribute values, not the timings.
    auto* readPlan = dynamic_cast<GKControlPlan*>(copy->getCatalog().find(plan->getId()));
    ASSERT_NE(readPlan, nullptr);
    EXPECT_EQ(readPlan->getName(), plan->getName());
    EXPECT_EQ(readPlan->getDataValueInt(copy->getColumn("GKControlPlan::weekdayAtt")), 3);
    EXPECT_EQ(readPlan->getDataValueInt(copy->getColumn("GKControlPlan::methodologyAtt")), 2);
    auto* readMaster = dynamic_cast<GKMasterControlPlan*>(copy->getCatalog().find(master->getId()));
    ASSERT_NE(readMaster, nullptr);
    EXPECT_EQ(readMaster->getName(), QStringLiteral("Weekdays"));
}

TEST_F(GKControlProjectTest, FlippedBytesInControlRecordsNeverCrash)
{
    for (GKObject* object : std::initializer_list<GKObject*> { plan, master, change }) {
        const QByteArray data = record(object, model);
        for (int i = 0; i < data.size(); ++i) {
            for (char mask : { char(0xff), char(0x80), char(0x01) }) {
                QByteArray damaged = data;
                damaged[i] = char(damaged.at(i) ^ mask);
                std::unique_ptr<GKObject> copy(GKSystem::newObject(object->getType(), model, -2, false));
                ASSERT_NE(copy, nullptr);
                GKDataStream in(damaged);
                ControlModelTest::prepare(in, model);
                try {
                    copy->restore(in);
                } catch (int) {
                    // The stream refuses a reference it cannot make: the model's reader drops the object.
                }
                GKDataStream stream;
                stream.setModel(model);
                copy->postRestore(stream);
            }
        }
    }
}

namespace {
PostgresTestServer* controlServer = nullptr;
}

// The same project kept in PostgreSQL with PostGIS, on a throw-away server of the test program's own.
class GKControlProjectPostgresTest : public GKControlProjectTest
{
protected:
    static void SetUpTestSuite()
    {
        controlServer = new PostgresTestServer();
        controlServer->start();
    }

    static void TearDownTestSuite()
    {
        delete controlServer;
        controlServer = nullptr;
    }
};

TEST_F(GKControlProjectPostgresTest, SQLStoreKeepsEveryControlRecord)
{
    if (!controlServer->isRunning())
        GTEST_SKIP() << "PostgreSQL/PostGIS server not available: " << controlServer->failure().toStdString();
    QString error;
    const QString database = controlServer->createDatabase(&error);
    ASSERT_FALSE(database.isEmpty()) << error.toStdString();
    GKDataBaseInfo info = controlServer->connectionInfo(database);
    GKDBModelStorer storer;
    storer.setModel(model);
    ASSERT_TRUE(storer.store(info, false, false, QString()));
    GKModel* copy = readerModel();
    GKDBModelStorer reader;
    reader.setModel(copy);
    QString extra;
    reader.restore(info, extra, true);
    expectSameControl(copy);
}
