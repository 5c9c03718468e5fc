#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/demand/GKTrafficDemandItem.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/network/GKProblemNet.h"
#include "kernel/scenario/GKGenericExperiment.h"
#include "kernel/scenario/GKGenericScenario.h"
#include "kernel/scenario/GKTrafficState.h"
#include "kernel/tests/demand/DemandTestSupport.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <functional>
#include <memory>

using namespace DemandTestSupport;

class GKTrafficDemandTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        VemoraModelTest::SetUp();
        demand = create<GKTrafficDemand>("GKTrafficDemand");
    }

    template <typename T> T* create(const char* typeName)
    {
        return dynamic_cast<T*>(model->newObject(QLatin1String(typeName)));
    }

    GKVehicle* newVehicle(const char* name)
    {
        auto* vehicle = create<GKVehicle>("GKVehicle");
        vehicle->setName(QLatin1String(name));
        return vehicle;
    }

    /// A traffic state for the vehicle, scheduled from hh:mm for the minutes given.
    GKScheduleDemandItem schedule(
        GKVehicle* vehicle, int hour, int minute, int minutes, const char* factor = "100")
    {
        auto* state = create<GKTrafficState>("GKTrafficState");
        state->setVehicle(vehicle);
        GKScheduleDemandItem entry;
        entry.setTrafficDemandItem(state);
        entry.setFrom((unsigned int)(hour * 3600 + minute * 60));
        entry.setDuration((unsigned int)(minutes * 60));
        entry.setFactor(QLatin1String(factor));
        demand->addToSchedule(entry);
        return entry;
    }

    GKTrafficDemand* demand = nullptr;
};

TEST_F(GKTrafficDemandTest, EmptyDemand)
{
    EXPECT_TRUE(demand->isEmpty());
    EXPECT_EQ(demand->initialTime(), QTime(0, 0, 0));
    EXPECT_EQ(demand->duration(), GKTimeDuration());
    EXPECT_EQ(demand->getDemandType(), GKTrafficDemand::eODMatrix);
    EXPECT_TRUE(demand->isValid(true));
    EXPECT_EQ(demand->getFactor(), "100");
    EXPECT_TRUE(errors(model).isEmpty());
}

TEST_F(GKTrafficDemandTest, FactorsArePercentagesOrVariables)
{
    auto* scenario = create<GKGenericScenario>("GKGenericScenario");
    auto* experiment = create<GKGenericExperiment>("GKGenericExperiment");
    experiment->setScenario(scenario);
    scenario->setValueForVariable(QStringLiteral("$peak"), QStringLiteral("150"));
    experiment->setValueForVariable(QStringLiteral("$text"), QStringLiteral("many"));
    struct Case
    {
        const char* text;
        bool withExperiment;
        float factor;
    };
    const Case cases[] = {
        { "50", false, 0.5f },
        { "200", true, 2.0f },
        { "$peak", true, 1.5f },
        { "$peak", false, 1.0f },
        { "$missing", true, 1.0f },
        { "$text", true, 0.0f },
    };
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(
            GKTrafficDemand::factorValue(QLatin1String(c.text), c.withExperiment ? experiment : nullptr),
            c.factor)
            << c.text;
    }
}

TEST_F(GKTrafficDemandTest, ScheduleSpanAndType)
{
    GKVehicle* car = newVehicle("car");
    schedule(car, 8, 0, 60);
    schedule(car, 7, 0, 30);
    ASSERT_EQ(demand->getSchedule().size(), 2);
    EXPECT_EQ(demand->getSchedule().first().getFrom(), 7u * 3600);
    EXPECT_EQ(demand->getSchedule().first().fromString(), "07:00:00");
    EXPECT_EQ(demand->initialTime(), QTime(7, 0));
    EXPECT_EQ(demand->duration(), GKTimeDuration(2, 0, 0, 0));
    EXPECT_EQ(demand->getDemandType(), GKTrafficDemand::eTrafficState);
    EXPECT_EQ(demand->getUsedVehicles(), QVector<GKMobileAgent*> { car });

    demand->setFrom(QTime(6, 30));
    EXPECT_EQ(demand->getSchedule()[0].getFrom(), 6u * 3600 + 1800);
    EXPECT_EQ(demand->getSchedule()[1].getFrom(), 7u * 3600 + 1800);
    demand->setDuration(GKTimeDuration(3, 0, 0, 0));
    EXPECT_EQ(demand->duration(), GKTimeDuration(2, 0, 0, 0));
    // 06:30 + 1:15 = 07:45 cuts the second entry (07:30-08:30) to 15 minutes.
    demand->setDuration(GKTimeDuration(1, 15, 0, 0));
    ASSERT_EQ(demand->getSchedule().size(), 2);
    EXPECT_EQ(demand->getSchedule()[1].getDuration(), 15u * 60);
    // An entry that starts after the new end goes.
    demand->setDuration(GKTimeDuration(0, 20, 0, 0));
    ASSERT_EQ(demand->getSchedule().size(), 1);
    EXPECT_EQ(demand->getSchedule()[0].getDuration(), 20u * 60);
}

TEST_F(GKTrafficDemandTest, ColumnsReadAndMoveTheSchedule)
{
    GKVehicle* car = newVehicle("car");
    schedule(car, 7, 0, 60);
    schedule(car, 8, 0, 60);
    EXPECT_EQ(demand->getDataValueTime(GKTrafficDemand::fromAtt), QTime(7, 0));
    EXPECT_EQ(demand->getDataValueTimeDuration(GKTrafficDemand::durationAtt), GKTimeDuration(2, 0, 0, 0));
    demand->setDataValue(GKTrafficDemand::fromAtt, QVariant(QTime(9, 0)));
    EXPECT_EQ(demand->initialTime(), QTime(9, 0));
    EXPECT_EQ(demand->getSchedule()[1].getFrom(), 10u * 3600);
    demand->setDataValue(GKTrafficDemand::durationAtt, QVariant(QTime(1, 30)));
    EXPECT_EQ(demand->duration(), GKTimeDuration(1, 30, 0, 0));
    demand->setDataValue(GKTrafficDemand::factorAtt, QVariant(QStringLiteral("$growth")));
    EXPECT_EQ(demand->getDataValueString(GKTrafficDemand::factorAtt), "$growth");
    EXPECT_EQ(demand->getDataValueInt(GKTrafficDemand::subnetworkAtt), 0);
}

TEST_F(GKTrafficDemandTest, VehicleScheduleGetsItsGaps)
{
    GKVehicle* car = newVehicle("car");
    GKVehicle* truck = newVehicle("truck");
    schedule(truck, 7, 0, 60);
    schedule(car, 7, 30, 30);
    const QVector<GKScheduleDemandItem> entries = demand->getSchedule(car);
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[0].getTrafficDemandItem(), nullptr);
    EXPECT_EQ(entries[0].getFrom(), 7u * 3600);
    EXPECT_EQ(entries[0].getDuration(), 30u * 60);
    EXPECT_EQ(entries[0].getFactor(), "100");
    EXPECT_NE(entries[1].getTrafficDemandItem(), nullptr);
    EXPECT_EQ(entries[1].getFrom(), 7u * 3600 + 1800);
}

TEST_F(GKTrafficDemandTest, ValidityFindsOverlapsAndVoids)
{
    GKVehicle* car = newVehicle("car");
    GKVehicle* truck = newVehicle("truck");
    // The same times for two vehicles do not overlap.
    schedule(car, 7, 0, 60);
    schedule(truck, 7, 0, 60);
    EXPECT_FALSE(demand->overlappedItems());
    EXPECT_TRUE(demand->isValid(true));

    // Same vehicle, 07:00-08:00 and 07:30-08:30.
    schedule(car, 7, 30, 60);
    EXPECT_TRUE(demand->overlappedItems());
    demand->removeSchedule();

    // Same span, 1.5 h against 2 h.
    schedule(car, 7, 0, 60);
    schedule(car, 8, 30, 30);
    schedule(truck, 7, 0, 120);
    EXPECT_FALSE(demand->overlappedItems());
    EXPECT_FALSE(demand->isValid(false));
    EXPECT_TRUE(errors(model).isEmpty());
    demand->setName(QStringLiteral("weekday"));
    EXPECT_FALSE(demand->isValid(true));
    const QStringList logged = errors(model);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged[0],
        QStringLiteral("Traffic demand <A HREF=\"OBJ_REF://%1\">%2</A> contains voids.")
            .arg(demand->getId())
            .arg(demand->getExtendedId()));
}

TEST_F(GKTrafficDemandTest, StoredDemandComesBack)
{
    GKVehicle* car = newVehicle("car");
    model->getType(QStringLiteral("GKProblemNet"))->setFactory([](GKModel*, GKType*) -> GKObject* {
        return new GKProblemNet();
    });
    auto* area = create<GKProblemNet>("GKProblemNet");
    demand->setProblemNet(area);
    demand->setFactor(QStringLiteral("$growth"));
    const GKScheduleDemandItem first = schedule(car, 7, 0, 45, "90");
    schedule(car, 8, 0, 30, "$peak");
    auto* read = create<GKTrafficDemand>("GKTrafficDemand");
    ASSERT_TRUE(recordRoundTrip(demand, read, model));
    EXPECT_EQ(read->getProblemNet(), area);
    EXPECT_EQ(read->getFactor(), "$growth");
    ASSERT_EQ(read->getSchedule().size(), 2);
    EXPECT_TRUE(read->getSchedule()[0] == first);
    EXPECT_EQ(read->getSchedule()[0].getFactor(), "90");
    EXPECT_EQ(read->getSchedule()[1].getFactor(), "$peak");

    // Older layouts of one entry (07:15 for 30 minutes); before 1004 there is no global factor.
    struct Case
    {
        unsigned int version;
        std::function<void(GKDataStream&)> times;
    };
    const Case cases[] = {
        { 1000,
            [](GKDataStream& out) { out << GKTimeDuration(7, 15, 0, 0) << GKTimeDuration(0, 30, 0, 0); } },
        { 1001, [](GKDataStream& out) { out << QTime(7, 15) << GKTimeDuration(0, 30, 0, 0); } },
        { 1002, [](GKDataStream& out) { out << qint32(7 * 3600 + 900) << GKTimeDuration(0, 30, 0, 0); } },
        { 1003, [](GKDataStream& out) { out << qint32(7 * 3600 + 900) << qint32(1800); } },
    };
    GKTrafficDemandItem* item = first.getTrafficDemandItem();
    for (const Case& c : cases) {
        const QByteArray data = record(model, { { "GKTrafficDemand", c.version } }, [&](GKDataStream& out) {
            demand->GKObject::store(out);
            out.storeReference(nullptr, GKDataStream::eReferencedObject);
            out.storeReference(item, GKDataStream::eReferencedObject);
            c.times(out);
            out << QStringLiteral("75");
            // An entry whose item is gone is read and dropped.
            out.storeReference(nullptr, GKDataStream::eReferencedObject);
            c.times(out);
            out << QStringLiteral("100");
            out.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
        });
        GKDataStream in(data);
        prepareModelStream(in, model, { { "GKTrafficDemand", c.version } });
        read->restore(in);
        EXPECT_EQ(in.status(), QDataStream::Ok) << c.version;
        EXPECT_EQ(read->getFactor(), "100") << c.version;
        ASSERT_EQ(read->getSchedule().size(), 1) << c.version;
        EXPECT_EQ(read->getSchedule()[0].getFrom(), 7u * 3600 + 900) << c.version;
        EXPECT_EQ(read->getSchedule()[0].getDuration(), 1800u) << c.version;
        EXPECT_EQ(read->getSchedule()[0].getFactor(), "75") << c.version;
    }
}

TEST_F(GKTrafficDemandTest, DeletionUnsetsTheScenariosDemand)
{
    auto* scenario = create<GKGenericScenario>("GKGenericScenario");
    auto* other = create<GKGenericScenario>("GKGenericScenario");
    scenario->setDemand(demand);
    std::unique_ptr<GKObjectDelCmd> command(demand->getDelCmd());
    ASSERT_NE(command, nullptr);
    command->doit();
    EXPECT_EQ(scenario->getDemand(), nullptr);
    EXPECT_EQ(other->getDemand(), nullptr);
    command->undoit();
    EXPECT_EQ(scenario->getDemand(), demand);
    EXPECT_EQ(other->getDemand(), nullptr);
}
