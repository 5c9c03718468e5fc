#include "kernel/demand/GKVehicle.h"
#include "kernel/commands/demand/GKVehicleClassDelCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKFolder.h"
#include "kernel/demand/GKVehicleClass.h"
#include "kernel/tests/support/StreamTestSupport.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <functional>

class GKVehicleTest : public VemoraModelTest
{
protected:
    GKVehicle* newVehicle(const char* name = "car")
    {
        auto* vehicle = dynamic_cast<GKVehicle*>(model->newObject(QStringLiteral("GKVehicle")));
        if (vehicle)
            vehicle->setName(QLatin1String(name));
        return vehicle;
    }

    GKVehicleClass* newClass(const char* name)
    {
        auto* vehicleClass
            = dynamic_cast<GKVehicleClass*>(model->newObject(QStringLiteral("GKVehicleClass")));
        vehicleClass->setName(QLatin1String(name));
        return vehicleClass;
    }

    GKColumn* column(const char* name) { return model->getColumn(QLatin1String(name)); }
    double value(GKVehicle* vehicle, const char* name) { return vehicle->getDataValueDouble(column(name)); }

    /// A record of a "GKVehicle" version, written by body after nothing else; intact tells whether the
    /// record is expected to read whole.
    GKVehicle* readOld(
        unsigned int version, const std::function<void(GKDataStream&)>& body, bool intact = true)
    {
        const QMap<QString, unsigned int> versions { { QStringLiteral("GKVehicle"), version } };
        QByteArray data;
        {
            GKDataStream out(&data, QIODevice::WriteOnly);
            prepareModelStream(out, model, versions);
            body(out);
        }
        GKDataStream in(data);
        prepareModelStream(in, model, versions);
        GKVehicle* read = newVehicle("read");
        read->restore(in);
        EXPECT_EQ(in.status() == QDataStream::Ok, intact);
        if (intact)
            EXPECT_TRUE(in.atEnd());
        return read;
    }

    static void writeTimes(GKDataStream& out, float time, float atStop, float probability)
    {
        out << qint32(1) << time << atStop << probability;
    }
};

TEST_F(GKVehicleTest, ANewVehicleTypeHasTheDefaults)
{
    GKVehicle* vehicle = newVehicle();
    ASSERT_NE(vehicle, nullptr);
    const struct
    {
        const char* name;
        double value;
    } defaults[] = {
        { "GKVehicle::lengthMean", 4 },
        { "GKVehicle::lengthDev", 0 },
        { "GKVehicle::lengthMin", 4 },
        { "GKVehicle::lengthMax", 4 },
        { "GKVehicle::widthMean", 2 },
        { "GKVehicle::maxSpeedMean", 80 },
        { "GKVehicle::normalAccelMax", 4 },
        { "GKVehicle::minimumSafetyDistanceMin", 0 },
        { "GKVehicle::giveWayMean", 30 },
        { "GKVehicle::guidanceMean", 100 },
        { "GKVehicle::maxCapacityAtt", 1 },
        { "GKVehicle::enRouteODRoutesPercentage", 0 },
        { "GKVehicle::sensitivityImprudenceLaneChange", 1 },
    };
    for (const auto& d : defaults)
        EXPECT_EQ(value(vehicle, d.name), d.value) << d.name;
    EXPECT_EQ(vehicle->getDataValueInt(column("GKVehicle::maxCapacityTypeAtt")), 0);
    EXPECT_EQ(GKVehicle::normalDecelMean, column("GKVehicle::normalAccelMean"));
    EXPECT_EQ(column("GKVehicle::minimumSafetyDistanceMin")->getExternalName(),
        QStringLiteral("Minimum Safety Distance. Min"));
    EXPECT_EQ(column("GKVehicle::maxSpeedDev")->getExternalName(), QStringLiteral("Max Desired Speed Dev."));
    EXPECT_EQ(
        column("GKVehicle::maxCapacityTypeAtt")->getEnumString(1), QStringLiteral("Total Number of People"));
    EXPECT_EQ(
        model->getType(QStringLiteral("GKVehicle"))->getColumns(GKType::eOnlyThisType, false).size(), 73);

    ASSERT_EQ(vehicle->getVariableReactionTimes().size(), 1);
    EXPECT_EQ(vehicle->getVariableReactionTimes().first(), GKVehicle::defaultReactionTimes());
    EXPECT_EQ(vehicle->getVariableReactionTimes().first().reactionTimeAtTrafficLight, 1.35f);
    ASSERT_EQ(vehicle->getVariableReactionTimesMeso().size(), 1);
    EXPECT_EQ(vehicle->getVariableReactionTimesMeso().first().reactionTime, 1.2f);
    ASSERT_EQ(vehicle->getShapes2D().size(), 1);
    EXPECT_EQ(vehicle->getShapes2D().first().first, -1.0);
    EXPECT_EQ(vehicle->getShape2D(0), GKMobileAgent::eBox);
    EXPECT_FALSE(vehicle->isArticulated());
    EXPECT_FALSE(vehicle->getIsPTVehicle());

    GKVehicleReactionTimes own;
    own.reactionTime = 2;
    vehicle->setVariableReactionTimes({ own });
    vehicle->init();
    ASSERT_EQ(vehicle->getVariableReactionTimes().size(), 1);
    EXPECT_EQ(vehicle->getVariableReactionTimes().first().reactionTime, 2.0f);
}

TEST_F(GKVehicleTest, ClassesAndPollutantsStayUnique)
{
    GKVehicle* car = newVehicle("car");
    GKVehicle* bus = newVehicle("bus");
    GKVehicleClass* privateClass = newClass("private");
    GKVehicleClass* heavy = newClass("heavy");
    GKVehicleClass* unused = newClass("unused");
    car->addVehicleClass(privateClass);
    car->addVehicleClass(privateClass);
    bus->addVehicleClass(heavy);
    bus->addVehicleClass(privateClass);
    EXPECT_EQ(car->getVehicleClasses().size(), 1);
    EXPECT_EQ(privateClass->getVehiclesInThisClass(), (QVector<GKVehicle*> { car, bus }));
    EXPECT_EQ(heavy->getVehiclesInThisClass(), QVector<GKVehicle*> { bus });
    EXPECT_TRUE(unused->getVehiclesInThisClass().isEmpty());
    car->removeVehicleClass(unused);
    EXPECT_TRUE(car->pertainToVehicleClass(privateClass));

    GKVehiclePollutant nox;
    nox.setName(QStringLiteral("NOx"));
    nox.setIER(1);
    car->addPollutant(nox);
    nox.setIER(2);
    car->addPollutant(nox);
    ASSERT_EQ(car->getPollutants().size(), 1);
    EXPECT_EQ(car->getPollutants().first().getIER(), 2.0f);
    car->renamePollutant(QStringLiteral("NOx"), QStringLiteral("CO2"));
    car->removePollutant(QStringLiteral("NOx"));
    ASSERT_EQ(car->getPollutants().size(), 1);
    EXPECT_EQ(car->getPollutants().first().getName(), QStringLiteral("CO2"));
}

TEST_F(GKVehicleTest, EqualityComparesBehaviourColumnsOnly)
{
    GKVehicle* a = newVehicle("a");
    GKVehicle* b = newVehicle("b");
    a->setDataValue(column("GKVehicle::c1Fuel"), QVariant(0.5));
    GKVehiclePollutant co;
    co.setName(QStringLiteral("CO"));
    a->addPollutant(co);
    a->setArticulated(true);
    a->setDataValue(column("GKVehicle::maxCapacityAtt"), QVariant(40.0));
    EXPECT_TRUE(*a == *b);
    for (const char* name : { "GKVehicle::minimumSafetyDistanceMax",
             "GKVehicle::sensitivityImprudenceLaneChange", "GKVehicle::normalAccelDev" }) {
        GKVehicle* c = newVehicle("c");
        c->setDataValue(column(name), QVariant(0.25));
        EXPECT_FALSE(*a == *c) << name;
    }
    EXPECT_TRUE(*a < *b);
}

TEST_F(GKVehicleTest, CurrentRecordReadsBackWhole)
{
    GKVehicle* car = newVehicle("car");
    GKVehicleClass* heavy = newClass("heavy");
    GKVehicleClass* privateClass = newClass("private");
    car->addVehicleClass(privateClass);
    car->addVehicleClass(heavy);
    car->setArticulated(true);
    car->setAlwaysVertical(true);
    car->addShape2D(1, 7.5, GKMobileAgent::eTruck);
    GKVehicleShape3D shape;
    shape.setFrom(4);
    shape.setTo(12);
    shape.setPercentage(40);
    shape.addPart(QStringLiteral("tractor"));
    shape.addPart(QStringLiteral("trailer"));
    car->addShape3D(shape);
    GKVehicleReactionTimes slow = GKVehicle::defaultReactionTimes();
    slow.reactionTimeAtTrafficLight = 2.5f;
    slow.probability = 0.5f;
    car->setVariableReactionTimes({ slow, GKVehicle::defaultReactionTimes() });
    GKVehiclePollutant nox;
    nox.setName(QStringLiteral("NOx"));
    nox.addRate(GKVehiclePollutantRate(50, 3));
    nox.addSlopeEffectSlope(4);
    car->addPollutant(nox);
    car->setDataValue(column("GKVehicle::widthMean"), QVariant(2.25));

    GKVehicle* read = newVehicle("read");
    ASSERT_TRUE(recordRoundTrip(car, read, model));
    EXPECT_EQ(read->getName(), QStringLiteral("car"));
    EXPECT_TRUE(*read == *car);
    EXPECT_EQ(read->getVehicleClasses(), (QVector<GKVehicleClass*> { privateClass, heavy }));
    EXPECT_TRUE(read->isArticulated());
    EXPECT_TRUE(read->getAlwaysVertical());
    EXPECT_EQ(read->getShapes2D(), car->getShapes2D());
    ASSERT_EQ(read->getShapes3D().size(), 1);
    EXPECT_EQ(read->getShapes3D().first().getPercentage(), 40.0);
    ASSERT_EQ(read->getShapes3D().first().getParts().size(), 2);
    EXPECT_EQ(read->getShapes3D().first().getPart(1).getShapeName(), QStringLiteral("trailer"));
    EXPECT_EQ(read->getVariableReactionTimes(), car->getVariableReactionTimes());
    EXPECT_EQ(read->getVariableReactionTimesMeso(), car->getVariableReactionTimesMeso());
    ASSERT_EQ(read->getPollutants().size(), 1);
    EXPECT_EQ(read->getPollutants().first().getRates().size(), 1);
    EXPECT_EQ(read->getPollutants().first().getSlopeEffects().size(), 1);
}

TEST_F(GKVehicleTest, OlderRecordsRead)
{
    GKVehicle* source = newVehicle("old");
    source->setDataValue(column("GKVehicle::lengthMean"), QVariant(12.0));

    // 1009: three floats per reaction-time record.
    GKVehicle* v1009 = readOld(1009, [&](GKDataStream& out) {
        source->GKMobileAgent::store(out);
        out << qint8(0);
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
        writeTimes(out, 0.8f, 1.4f, 1.0f);
        writeTimes(out, 1.1f, 1.7f, 1.0f);
        out << qint32(0);
    });
    ASSERT_EQ(v1009->getVariableReactionTimes().size(), 1);
    EXPECT_EQ(v1009->getVariableReactionTimes().first().reactionTimeAtTrafficLight, 1.4f);
    EXPECT_EQ(v1009->getVariableReactionTimesMeso().first().reactionTimeAtTrafficLight, 1.7f);

    // 1004: no meso list, no pollutants; the 2D list is counted.
    GKVehicle* v1004 = readOld(1004, [&](GKDataStream& out) {
        source->GKObject::store(out);
        out << qint8(0) << qint32(1) << 3.5 << qint32(GKMobileAgent::eVan) << qint32(0);
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
        writeTimes(out, 0.9f, 1.5f, 1.0f);
    });
    EXPECT_TRUE(v1004->getPollutants().isEmpty());
    EXPECT_EQ(v1004->getShape2D(0), GKMobileAgent::eVan);
    EXPECT_EQ(v1004->getVariableReactionTimes().first().reactionTime, 0.9f);
    EXPECT_EQ(v1004->getVariableReactionTimesMeso().first(), GKVehicle::defaultReactionTimesMeso());

    // 1002: one stored kind; an articulated vehicle gets two halves of its mean length.
    for (const bool isArticulated : { true, false }) {
        GKVehicle* v1002 = readOld(1002, [&](GKDataStream& out) {
            source->GKObject::store(out);
            out << qint8(isArticulated ? 1 : 0) << qint32(GKMobileAgent::eBus) << qint32(0);
            out.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
        });
        EXPECT_EQ(value(v1002, "GKVehicle::lengthMean"), 12.0);
        const QVector<GKMobileAgent::Shape2D> expected = isArticulated
            ? QVector<GKMobileAgent::Shape2D> { { 6.0, GKMobileAgent::eBus }, { 6.0, GKMobileAgent::eBus } }
            : QVector<GKMobileAgent::Shape2D> { { -1.0, GKMobileAgent::eBus } };
        EXPECT_EQ(v1002->getShapes2D(), expected) << isArticulated;
        EXPECT_EQ(v1002->getVariableReactionTimes().first(), GKVehicle::defaultReactionTimes());
    }
}

TEST_F(GKVehicleTest, DamagedCountsStopTheReadWithoutCrashing)
{
    GKVehicle* source = newVehicle("damaged");
    GKVehicle* read = readOld(
        1010,
        [&](GKDataStream& out) {
            source->GKMobileAgent::store(out);
            out << qint8(0);
            out.storeReference(GKDataStream::lastItemMark, GKDataStream::eReferencedObject);
            out << qint32(100000000);
        },
        false);
    EXPECT_EQ(read->getVariableReactionTimes().size(), 1);
}

TEST_F(GKVehicleTest, DeletingAClassTakesItOutOfItsVehicleTypesUntilUndone)
{
    auto* folder = dynamic_cast<GKFolder*>(model->newObject(QStringLiteral("GKFolder")));
    GKVehicle* car = newVehicle("car");
    GKVehicle* bus = newVehicle("bus");
    GKVehicleClass* first = newClass("first");
    GKVehicleClass* shared = newClass("shared");
    folder->append(shared);
    car->addVehicleClass(shared);
    bus->addVehicleClass(first);
    bus->addVehicleClass(shared);
    const unsigned int id = shared->getId();

    GKCommander& commander = model->getCommander();
    commander.addCommand(shared->getDelCmd());
    EXPECT_EQ(model->getCatalog().find(id), nullptr);
    EXPECT_FALSE(folder->isInside(shared));
    EXPECT_TRUE(car->getVehicleClasses().isEmpty());
    EXPECT_EQ(bus->getVehicleClasses(), QVector<GKVehicleClass*> { first });

    commander.undoCommand();
    EXPECT_EQ(model->getCatalog().find(id), shared);
    EXPECT_TRUE(folder->isInside(shared));
    EXPECT_EQ(car->getVehicleClasses(), QVector<GKVehicleClass*> { shared });
    // Back in its place: first came before shared in the bus's list.
    EXPECT_EQ(bus->getVehicleClasses(), (QVector<GKVehicleClass*> { first, shared }));

    commander.doCommand();
    EXPECT_TRUE(car->getVehicleClasses().isEmpty());
    EXPECT_EQ(shared->getVehiclesInThisClass().size(), 0);
}
