// Control plans: records by node and metering, names and initial time, binary forms by version, repair after
// a load, copies, the plan-change action and the creation and deletion commands.
#include "kernel/control/GKControlPlan.h"
#include "kernel/commands/control/GKControlPlanDelCmd.h"
#include "kernel/commands/control/GKControlPlanNewCmd.h"
#include "kernel/control/GKControlJunction.h"
#include "kernel/control/GKControlMetering.h"
#include "kernel/control/GKControlPhase.h"
#include "kernel/control/GKControlPlanChange.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKFolder.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/tests/control/ControlTestSupport.h"

#include <QTime>

#include <gtest/gtest.h>

#include <memory>

namespace {
// Tells the test when its owner deletes it.
class WatchedMetering : public GKControlMetering
{
public:
    explicit WatchedMetering(bool* deleted)
        : deleted(deleted)
    {
    }
    ~WatchedMetering() override { *deleted = true; }

private:
    bool* deleted;
};

int warnings(const GKLog& log)
{
    int count = 0;
    for (const GKLogEntry* entry : log.getEntries())
        count += entry->getType() == GKLogEntry::eWarning ? 1 : 0;
    return count;
}
} // namespace

class GKControlPlanTest : public ControlModelTest
{
protected:
    void SetUp() override
    {
        ControlModelTest::SetUp();
        plan = newPlan();
        ASSERT_NE(plan, nullptr);
    }

    GKControlPlan* newPlan()
    {
        return dynamic_cast<GKControlPlan*>(model->newObject(QStringLiteral("GKControlPlan")));
    }

    /// A plan read from bytes under the given type versions.
    std::unique_ptr<GKControlPlan> readPlan(
        const QByteArray& data, const QMap<QString, unsigned int>& versions = {})
    {
        std::unique_ptr<GKControlPlan> copy(new GKControlPlan());
        copy->setModel(model);
        copy->setType(model->getType("GKControlPlan"));
        status = read(
            data, [&copy](GKDataStream& in) { copy->restore(in); }, versions);
        return copy;
    }

    /// A plan record of an older layout, whose metering list is written by meterings.
    QByteArray oldPlan(unsigned int version, unsigned int meteringVersion,
        const std::function<void(GKDataStream&)>& meteringList)
    {
        const QMap<QString, unsigned int> versions
            = { { "GKControlPlan", version }, { "GKMetering", meteringVersion } };
        return written(
            [&](GKDataStream& out) {
                plan->GKObject::store(out);
                if (version > 1005)
                    out << qint32(1) << qint32(1) << qint8(0) << QStringLiteral("12")
                        << QStringLiteral("extra");
                meteringList(out);
                out << qint32(0) << qint32(0) << qint32(3600);
                if (version < 1009)
                    out << qint32(-5);
            },
            versions);
    }

    GKControlPlan* plan = nullptr;
    QDataStream::Status status = QDataStream::Ok;
};

TEST_F(GKControlPlanTest, NewPlanHoldsItsDefaultsAndColumns)
{
    EXPECT_EQ(plan->getOffset(), 0);
    EXPECT_EQ(plan->getStoreType(), GKControlPlan::eStoreInProject);
    EXPECT_EQ(plan->getStoreId(), GKControlPlan::eInternalIds);
    EXPECT_TRUE(plan->getEnableStore());
    EXPECT_TRUE(plan->getLocation().isEmpty());
    GKType* type = model->getType("GKControlPlan");
    struct Column
    {
        const char* name;
        const char* user;
        int texts;
        const char* last;
    };
    const Column columns[] = { { "GKControlPlan::weekdayAtt", "Week day", 8, "Sunday" },
        { "GKControlPlan::seasonAtt", "Season", 5, "Winter" },
        { "GKControlPlan::weatherAtt", "Weather", 7, "Fog" },
        { "GKControlPlan::eventAtt", "Event", 4, "Sports" },
        { "GKControlPlan::methodologyAtt", "Methodology", 3, "Optimized" } };
    for (const Column& c : columns) {
        GKColumn* column = type->getColumn(c.name, GKType::eOnlyThisType);
        ASSERT_NE(column, nullptr) << c.name;
        EXPECT_EQ(column->getExternalName(), QString(c.user));
        EXPECT_EQ(column->getColumnType(), GKColumn::Enum);
        EXPECT_EQ(column->getStoreType(), GKColumn::eExternal);
        EXPECT_EQ(column->getEnumString(0), QStringLiteral("Not set"));
        EXPECT_EQ(column->getEnumString(c.texts - 1), QString(c.last));
        EXPECT_EQ(plan->getDataValueInt(column), 0);
    }
    GKColumn* initial = type->getColumn("GKControlPlan::offsetAtt", GKType::eOnlyThisType);
    ASSERT_NE(initial, nullptr);
    EXPECT_EQ(initial->getColumnType(), GKColumn::TimeDuration);
    EXPECT_EQ(initial->getStoreType(), GKColumn::eInternal);
}

TEST_F(GKControlPlanTest, InitialTimeAndAutomaticName)
{
    GKColumn* initial = model->getColumn("GKControlPlan::offsetAtt");
    plan->setStatus(GKObject::eSaved);
    plan->setDataValue(initial, QVariant(QTime(1, 30, 15)));
    EXPECT_EQ(plan->getOffset(), 5415);
    EXPECT_EQ(plan->getStatus(), GKObject::eModified);
    EXPECT_EQ(plan->getDataValueTimeDuration(initial).toSeconds(), 5415);
    EXPECT_EQ(plan->getNameAutomatically(), QStringLiteral("Control Plan 01:30:15"));

    plan->setOffset(90000);
    plan->setName(QString());
    EXPECT_EQ(plan->getName(), QStringLiteral("Control Plan 01:00:00"));
    plan->setName(QStringLiteral("Morning"));
    EXPECT_EQ(plan->getName(), QStringLiteral("Morning"));
}

TEST_F(GKControlPlanTest, RecordsByNodeAndMetering)
{
    GKControlJunction* created = plan->createControlJunction(31);
    EXPECT_EQ(plan->createControlJunction(31), created);
    EXPECT_EQ(created->getNode(), 31u);
    EXPECT_EQ(created->getControlPlan(), plan);
    EXPECT_TRUE(created->getSingleEntry());

    // A junction filed over another is replaced without being deleted: the caller keeps it.
    auto* replacement = new GKControlJunction();
    plan->addControlJunction(31, replacement);
    EXPECT_EQ(plan->getControlJunction(31), replacement);
    EXPECT_EQ(replacement->getNode(), 31u);
    EXPECT_EQ(replacement->getControlPlan(), plan);
    delete created;
    plan->removeControlJunction(31);
    EXPECT_EQ(plan->getControlJunction(31), nullptr);
    delete replacement;

    bool firstDeleted = false;
    plan->addControlMetering(8, new WatchedMetering(&firstDeleted));
    plan->addControlMetering(8, new GKControlGreenMetering());
    EXPECT_TRUE(firstDeleted);
    EXPECT_NE(dynamic_cast<GKControlGreenMetering*>(plan->getControlMetering(8)), nullptr);
    EXPECT_EQ(plan->getControlMetering(9), nullptr);

    bool kept = false;
    auto* watched = new WatchedMetering(&kept);
    plan->addControlMetering(10, watched);
    GKControlMetering* green = plan->getControlMetering(8);
    plan->clearControlMeterings(eDontDeleteObjects);
    EXPECT_FALSE(kept);
    EXPECT_TRUE(plan->getControlMeterings().isEmpty());
    delete watched;
    delete green;
    plan->createControlJunction(4);
    plan->clearControlJunctions(eDeleteObjects);
    EXPECT_TRUE(plan->getControlJunctions().isEmpty());
}

TEST_F(GKControlPlanTest, RecordRoundTripsEveryKindAndJunction)
{
    plan->setName(QStringLiteral("Evening"));
    plan->setStoreType(GKControlPlan::eStoreExternal);
    plan->setStoreId(GKControlPlan::eExternalIds);
    plan->setEnableStore(false);
    plan->setLocation(QStringLiteral("42"));
    plan->setExtraLocationData(QStringLiteral("zone B"));
    plan->setOffset(61200);
    auto* green = new GKControlGreenMetering();
    green->setMetering(20);
    green->setCycle(40.0f);
    plan->addControlMetering(20, green);
    auto* alinea = new GKControlFlowAlineaMetering();
    alinea->setMetering(21);
    alinea->setKrRegulatorParameter(60.0f);
    plan->addControlMetering(21, alinea);
    plan->addControlMetering(22, new GKControlFlowMetering());
    plan->addControlMetering(23, new GKControlDelayMetering());
    plan->addControlMetering(24, new GKControlMetering());
    GKControlJunction* junction = plan->createControlJunction(30);
    junction->setCycle(90.0f);
    junction->setControlJunctionType(GKControlJunction::eFixed);
    GKControlPhase* phase = junction->createPhase();
    phase->setDuration(40.0f);
    phase->setMaxDuration(40.0f);
    plan->createControlJunction(31)->setCycle(60.0f);

    const QByteArray data = written([this](GKDataStream& out) { plan->store(out); });
    std::unique_ptr<GKControlPlan> copy = readPlan(data);
    EXPECT_EQ(status, QDataStream::Ok);
    EXPECT_EQ(copy->getName(), QStringLiteral("Evening"));
    EXPECT_EQ(copy->getStoreType(), GKControlPlan::eStoreExternal);
    EXPECT_EQ(copy->getStoreId(), GKControlPlan::eExternalIds);
    EXPECT_FALSE(copy->getEnableStore());
    EXPECT_EQ(copy->getLocation(), QStringLiteral("42"));
    EXPECT_EQ(copy->getExtraLocationData(), QStringLiteral("zone B"));
    EXPECT_EQ(copy->getOffset(), 61200);
    EXPECT_EQ(typeid(*copy->getControlMetering(20)), typeid(GKControlGreenMetering));
    EXPECT_EQ(typeid(*copy->getControlMetering(21)), typeid(GKControlFlowAlineaMetering));
    EXPECT_EQ(typeid(*copy->getControlMetering(22)), typeid(GKControlFlowMetering));
    EXPECT_EQ(typeid(*copy->getControlMetering(23)), typeid(GKControlDelayMetering));
    EXPECT_EQ(typeid(*copy->getControlMetering(24)), typeid(GKControlMetering));
    ASSERT_EQ(copy->getControlJunctions().size(), 2);
    EXPECT_EQ(copy->getControlJunction(30)->getControlPlan(), copy.get());
    EXPECT_EQ(copy->getControlJunction(30)->getPhases().size(), 1);
    EXPECT_EQ(written([&copy](GKDataStream& out) { copy->store(out); }), data);
}

TEST_F(GKControlPlanTest, AlineaIsWrittenWithItsOwnKind)
{
    plan->addControlMetering(21, new GKControlFlowAlineaMetering());
    const QByteArray data = written([this](GKDataStream& out) { plan->store(out); });
    QByteArray alone;
    {
        const QByteArray head = written([this](GKDataStream& out) {
            plan->GKObject::store(out);
            out << qint32(0) << qint32(0) << qint8(1) << QString() << QString();
            out.storeId(21);
        });
        alone = data.mid(head.size(), 4);
    }
    EXPECT_EQ(alone, QByteArray("\0\0\0\x05", 4));
}

TEST_F(GKControlPlanTest, StorageSettingsAndTrailerFollowThePlanVersion)
{
    const auto noMeterings = [](GKDataStream&) {};
    std::unique_ptr<GKControlPlan> at1005
        = readPlan(oldPlan(1005, 1001, noMeterings), { { "GKControlPlan", 1005 } });
    EXPECT_EQ(status, QDataStream::Ok);
    EXPECT_EQ(at1005->getStoreType(), GKControlPlan::eStoreInProject);
    EXPECT_EQ(at1005->getStoreId(), GKControlPlan::eInternalIds);
    EXPECT_TRUE(at1005->getEnableStore());
    EXPECT_TRUE(at1005->getLocation().isEmpty());
    EXPECT_TRUE(at1005->getExtraLocationData().isEmpty());
    EXPECT_EQ(at1005->getOffset(), 3600);

    std::unique_ptr<GKControlPlan> at1006
        = readPlan(oldPlan(1006, 1001, noMeterings), { { "GKControlPlan", 1006 } });
    EXPECT_EQ(at1006->getStoreType(), GKControlPlan::eStoreExternal);
    EXPECT_EQ(at1006->getStoreId(), GKControlPlan::eExternalIds);
    EXPECT_FALSE(at1006->getEnableStore());
    EXPECT_EQ(at1006->getLocation(), QStringLiteral("12"));
    EXPECT_EQ(at1006->getExtraLocationData(), QStringLiteral("extra"));

    // 1008 has one more int32 after the offset; 1009 has none: both read to their end.
    for (unsigned int version : { 1008u, 1009u }) {
        const QByteArray data = oldPlan(version, 1001, noMeterings);
        GKControlPlan copy;
        GKDataStream in(data);
        prepare(in, model, { { "GKControlPlan", version } });
        copy.restore(in);
        EXPECT_EQ(in.status(), QDataStream::Ok) << version;
        EXPECT_TRUE(in.atEnd()) << version;
        EXPECT_EQ(copy.getOffset(), 3600) << version;
    }
}

TEST_F(GKControlPlanTest, MeteringKindsFollowThePlanAndMeteringVersions)
{
    // A green and a flow record as every layout writes their fields.
    const auto green = [](GKDataStream& out, unsigned int version) {
        out.storeId(5);
        out << qint32(2) << 60.0f << 1.0f << 2.0f << 3.0f << 4.0f;
        if (version > 1001)
            out << 5.0f;
        if (version > 1009)
            out << qint32(50) << qint8(0);
    };
    const auto plain = [](GKDataStream& out) {
        out.storeId(6);
        out << qint32(1);
    };

    // 1000: no kinds at all.
    std::unique_ptr<GKControlPlan> first = readPlan(oldPlan(1000, 1000,
                                                        [&](GKDataStream& out) {
                                                            out.storeId(6);
                                                            plain(out);
                                                        }),
        { { "GKControlPlan", 1000 }, { "GKMetering", 1000 } });
    EXPECT_EQ(status, QDataStream::Ok);
    ASSERT_NE(first->getControlMetering(6), nullptr);
    EXPECT_EQ(typeid(*first->getControlMetering(6)), typeid(GKControlMetering));

    // With the first metering layout kinds 4 and 5 are plain records; kind 1 is still a green one.
    std::unique_ptr<GKControlPlan> early = readPlan(oldPlan(1004, 1000,
                                                        [&](GKDataStream& out) {
                                                            out.storeId(5);
                                                            out << qint32(1);
                                                            green(out, 1004);
                                                            out.storeId(6);
                                                            out << qint32(5);
                                                            plain(out);
                                                            out.storeId(7);
                                                            out << qint32(4);
                                                            plain(out);
                                                        }),
        { { "GKControlPlan", 1004 }, { "GKMetering", 1000 } });
    EXPECT_EQ(status, QDataStream::Ok);
    EXPECT_EQ(typeid(*early->getControlMetering(5)), typeid(GKControlGreenMetering));
    EXPECT_FLOAT_EQ(
        dynamic_cast<GKControlGreenMetering*>(early->getControlMetering(5))->getYellowTime(), 5.0f);
    EXPECT_EQ(typeid(*early->getControlMetering(6)), typeid(GKControlMetering));
    EXPECT_EQ(typeid(*early->getControlMetering(7)), typeid(GKControlMetering));

    // A kind no writer produces reads as a plain record and the rest of the plan still comes.
    std::unique_ptr<GKControlPlan> odd = readPlan(oldPlan(1012, 1001,
                                                      [&](GKDataStream& out) {
                                                          out.storeId(6);
                                                          out << qint32(9);
                                                          plain(out);
                                                      }),
        { { "GKControlPlan", 1012 }, { "GKMetering", 1001 } });
    EXPECT_EQ(status, QDataStream::Ok);
    EXPECT_EQ(typeid(*odd->getControlMetering(6)), typeid(GKControlMetering));
    EXPECT_EQ(odd->getOffset(), 3600);
}

TEST_F(GKControlPlanTest, MeteringOrJunctionUnderIdZeroIsNotWritten)
{
    plan->addControlMetering(0, new GKControlDelayMetering());
    plan->addControlMetering(3, new GKControlDelayMetering());
    plan->createControlJunction(0);
    plan->createControlJunction(4);
    plan->setOffset(77);
    std::unique_ptr<GKControlPlan> copy = readPlan(written([this](GKDataStream& out) { plan->store(out); }));
    EXPECT_EQ(status, QDataStream::Ok);
    EXPECT_EQ(copy->getControlMeterings().keys(), (QList<unsigned int> { 3 }));
    EXPECT_EQ(copy->getControlJunctions().keys(), (QList<unsigned int> { 4 }));
    EXPECT_EQ(copy->getOffset(), 77);
}

TEST_F(GKControlPlanTest, PostRestoreKeepsJunctionsOfNodesAndRekeysByExternalId)
{
    GKNode* byId = newNode();
    GKNode* byExternal = newNode();
    byExternal->setExternalId(QStringLiteral("880001"));
    GKNode* taken = newNode();
    taken->setExternalId(QStringLiteral("880002"));

    plan->createControlJunction(byId->getId());
    plan->createControlJunction(880001);
    plan->createControlJunction(880002)->setCycle(11.0f);
    plan->createControlJunction(taken->getId())->setCycle(22.0f);
    plan->createControlJunction(990000);
    plan->addControlJunction(990001, nullptr);
    plan->addControlMetering(555, new GKControlMetering());

    GKDataStream stream;
    stream.setModel(model);
    plan->postRestore(stream);

    const GKControlPlan::ControlJunctions& junctions = plan->getControlJunctions();
    EXPECT_EQ(junctions.keys(), (QList<unsigned int> { byId->getId(), byExternal->getId(), taken->getId() }));
    EXPECT_EQ(plan->getControlJunction(byExternal->getId())->getNode(), byExternal->getId());
    // The node that already had a record keeps it; the one found by external id is dropped, with a warning.
    EXPECT_FLOAT_EQ(plan->getControlJunction(taken->getId())->getCycle(), 22.0f);
    EXPECT_EQ(warnings(model->getLog()), 1);
    // A metering that is gone keeps its record.
    EXPECT_NE(plan->getControlMetering(555), nullptr);
}

TEST_F(GKControlPlanTest, CloneCopiesRecordsButNotTheExternalSettings)
{
    plan->setStoreType(GKControlPlan::eStoreExternal);
    plan->setLocation(QStringLiteral("5"));
    plan->setEnableStore(false);
    plan->setOffset(300);
    plan->setDataValue(GKControlPlan::weatherAtt, QVariant(4));
    plan->addControlMetering(9, new GKControlDelayMetering());
    plan->createControlJunction(12)->createPhase()->setDuration(20.0f);

    std::unique_ptr<GKObject> copied(plan->clone());
    auto* clone = dynamic_cast<GKControlPlan*>(copied.get());
    ASSERT_NE(clone, nullptr);
    model->getCatalog().remove(clone);
    EXPECT_NE(clone->getId(), plan->getId());
    EXPECT_EQ(clone->getOffset(), 300);
    EXPECT_EQ(clone->getDataValueInt(GKControlPlan::weatherAtt), 4);
    EXPECT_EQ(clone->getStoreType(), GKControlPlan::eStoreInProject);
    EXPECT_TRUE(clone->getLocation().isEmpty());
    EXPECT_TRUE(clone->getEnableStore());
    ASSERT_NE(clone->getControlMetering(9), nullptr);
    EXPECT_NE(clone->getControlMetering(9), plan->getControlMetering(9));
    EXPECT_EQ(typeid(*clone->getControlMetering(9)), typeid(GKControlDelayMetering));
    GKControlJunction* junction = clone->getControlJunction(12);
    ASSERT_NE(junction, nullptr);
    EXPECT_NE(junction, plan->getControlJunction(12));
    EXPECT_EQ(junction->getControlPlan(), clone);
    EXPECT_EQ(junction->getNode(), 12u);
    ASSERT_EQ(junction->getPhases().size(), 1);
    EXPECT_EQ(
        junction->getPhases().first()->getId(), plan->getControlJunction(12)->getPhases().first()->getId());
}

TEST_F(GKControlPlanTest, PlanChangeNamesItsPlan)
{
    auto* change
        = dynamic_cast<GKControlPlanChange*>(model->newObject(QStringLiteral("GKControlPlanChange")));
    ASSERT_NE(change, nullptr);
    EXPECT_EQ(change->getControlPlan(), nullptr);
    change->setControlPlan(plan);
    GKControlPlanChange copy(*change);
    EXPECT_EQ(copy.getControlPlan(), plan);

    const QByteArray data = written([change](GKDataStream& out) { change->store(out); });
    GKControlPlanChange restored;
    read(data, [&restored](GKDataStream& in) { restored.restore(in); });
    EXPECT_EQ(restored.getControlPlan(), plan);

    // A reference to anything else reads as no plan.
    GKNode* node = newNode();
    const QByteArray other = written([node, change](GKDataStream& out) {
        change->GKScenarioChange::store(out);
        out.storeReference(node, GKDataStream::eReferencedObject);
    });
    GKControlPlanChange wrong;
    wrong.setControlPlan(plan);
    read(other, [&wrong](GKDataStream& in) { wrong.restore(in); });
    EXPECT_EQ(wrong.getControlPlan(), nullptr);
}

TEST_F(GKControlPlanTest, NewAndDeleteCommandsFileThePlan)
{
    auto* command = dynamic_cast<GKControlPlanNewCmd*>(GKControlPlanNewCmdFactory(model, nullptr));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->getName(), QStringLiteral("New Control Plan"));
    model->getCommander().addCommand(command);
    GKControlPlan* created = command->getControlPlan();
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->getName(), QStringLiteral("Control Plan 00:00:00"));
    EXPECT_EQ(model->getCatalog().find(created->getId()), created);
    GKFolder* folder
        = model->getRootFolder() ? model->getRootFolder()->findFolder("GKModel::controlPlans") : nullptr;
    ASSERT_NE(folder, nullptr);
    EXPECT_TRUE(folder->isInside(created));

    model->getCommander().addCommand(created->getDelCmd());
    EXPECT_EQ(model->getCatalog().find(created->getId()), nullptr);
    EXPECT_FALSE(folder->isInside(created));
    model->getCommander().undoCommand();
    EXPECT_EQ(model->getCatalog().find(created->getId()), created);
    EXPECT_TRUE(folder->isInside(created));
    model->getCommander().undoCommand();
    EXPECT_EQ(model->getCatalog().find(created->getId()), nullptr);
    EXPECT_FALSE(folder->isInside(created));
}
