#include "kernel/demand/GKTrafficDemandItem.h"
#include "kernel/core/GKColumn.h"
#include "kernel/demand/GKTrafficDemandItemMethodologyData.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/network/GKProblemNet.h"
#include "kernel/tests/demand/DemandTestSupport.h"
#include "kernel/tests/support/VemoraModelTest.h"

using namespace DemandTestSupport;

class GKTrafficDemandItemTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        VemoraModelTest::SetUp();
        model->getType(QStringLiteral("GKProblemNet"))->setFactory([](GKModel*, GKType*) -> GKObject* {
            return new GKProblemNet();
        });
    }

    // The items go before the model they were made for: their destructor still asks it.
    void TearDown() override
    {
        owned.clear();
        VemoraModelTest::TearDown();
    }

    /// An item of the named type (a plain item standing for a matrix or a state), filed in the catalog.
    GKTrafficDemandItem* newItem(const char* typeName = "GKTrafficDemandItem")
    {
        auto* item = new GKTrafficDemandItem();
        item->setModel(model);
        item->setType(model->getType(QLatin1String(typeName)));
        item->setId(model->getNewId(), model);
        owned.emplace_back(item);
        return item;
    }

    GKVehicle* newVehicle(const char* name)
    {
        auto* vehicle = dynamic_cast<GKVehicle*>(model->newObject(QStringLiteral("GKVehicle")));
        vehicle->setName(QLatin1String(name));
        return vehicle;
    }

    static GKTrafficDemandItemMethodologyData* makeData(const char* kind)
    {
        auto factory = reinterpret_cast<GKTrafficDemandItemMethodologyDataFactory>(
            GKSystem::getSystem().getSymbol(QLatin1String(kind) + "Factory"));
        return factory ? factory() : nullptr;
    }

    std::vector<std::unique_ptr<GKTrafficDemandItem>> owned;
};

TEST_F(GKTrafficDemandItemTest, AutomaticNamesShowKindVehicleAndInterval)
{
    GKVehicle* car = newVehicle("Car");
    struct Case
    {
        const char* type;
        bool withVehicle;
        bool withKind;
        const char* expected;
    };
    const Case cases[] = {
        { "GKODMatrix", true, true, "matrix Car: 07:00 01:00" },
        { "GKODMatrix", false, true, "matrix 07:00 01:00" },
        { "GKTrafficState", true, true, "state Car: 07:00 01:00" },
        { "GKTrafficDemandItem", false, true, "demand 07:00 01:00" },
        { "GKODMatrix", true, false, "Car: 07:00 01:00" },
    };
    for (const Case& c : cases) {
        GKTrafficDemandItem* item = newItem(c.type);
        item->setFrom(QTime(7, 0));
        item->setVehicle(c.withVehicle ? car : nullptr);
        EXPECT_EQ(item->getNameAutomatically(c.withKind), QLatin1String(c.expected)) << c.expected;
    }
    GKTrafficDemandItem* unnamed = newItem("GKODMatrix");
    unnamed->setInterval(QTime(8, 15), GKTimeDuration(0, 30, 0, 0));
    unnamed->setName(QString());
    EXPECT_EQ(unnamed->getName(), "matrix 08:15 00:30");
}

TEST_F(GKTrafficDemandItemTest, IntervalColumnsReadAndWriteTheFields)
{
    GKTrafficDemandItem* item = newItem();
    EXPECT_TRUE(item->getFrom().isNull());
    EXPECT_EQ(item->getDuration(), GKTimeDuration(1, 0, 0, 0));
    ASSERT_NE(GKTrafficDemandItem::fromAtt, nullptr);
    ASSERT_NE(GKTrafficDemandItem::durationAtt, nullptr);
    item->setDataValue(GKTrafficDemandItem::fromAtt, QVariant(QTime(6, 45)));
    item->setDataValue(GKTrafficDemandItem::durationAtt, QVariant(QTime(2, 30, 15)));
    EXPECT_EQ(item->getDataValueTime(GKTrafficDemandItem::fromAtt), QTime(6, 45));
    EXPECT_EQ(item->getDataValueTimeDuration(GKTrafficDemandItem::durationAtt), GKTimeDuration(2, 30, 15, 0));
    EXPECT_EQ(GKTrafficDemandItem::weatherAtt->getEnumString(5), "Snow");
    EXPECT_EQ(GKTrafficDemandItem::methodologyAtt->getEnumString(5), "Assigned");
    EXPECT_FALSE(GKTrafficDemandItem::subnetworkAtt->isEditable());

    GKVehicle* car = newVehicle("Car");
    item->setVehicle(car);
    EXPECT_TRUE(item->equivalent(car, QTime(6, 45), GKTimeDuration(2, 30, 15, 0)));
    EXPECT_FALSE(item->equivalent(nullptr, QTime(6, 45), GKTimeDuration(2, 30, 15, 0)));
}

TEST_F(GKTrafficDemandItemTest, StoredItemComesBackWithItsReferences)
{
    GKTrafficDemandItem* item = newItem();
    GKVehicle* car = newVehicle("Car");
    auto* area = dynamic_cast<GKProblemNet*>(model->newObject(QStringLiteral("GKProblemNet")));
    item->setInterval(QTime(7, 30, 5), GKTimeDuration(0, 45, 0, 0));
    item->setVehicle(car);
    item->setProblemNet(area);
    GKTrafficDemandItem* read = newItem();
    ASSERT_TRUE(recordRoundTrip(item, read, model));
    EXPECT_EQ(read->getFrom(), QTime(7, 30, 5));
    EXPECT_EQ(read->getDuration(), GKTimeDuration(0, 45, 0, 0));
    EXPECT_EQ(read->getVehicle(), car);
    EXPECT_EQ(read->getProblemNet(), area);
    EXPECT_EQ(read->getMethodologyData(), nullptr);

    // References of the wrong class are not kept.
    const QByteArray swapped = record(model, {}, [&](GKDataStream& out) {
        item->GKObject::store(out);
        out << QTime(7, 0) << GKTimeDuration(1, 0, 0, 0);
        out.storeReference(area, GKDataStream::eReferencedObject);
        out.storeReference(car, GKDataStream::eReferencedObject);
        out << qint8(0);
    });
    GKDataStream in(swapped);
    prepareModelStream(in, model);
    read->restore(in);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_EQ(read->getVehicle(), nullptr);
    EXPECT_EQ(read->getProblemNet(), nullptr);
}

TEST_F(GKTrafficDemandItemTest, OlderLayoutsRead)
{
    GKTrafficDemandItem* base = newItem();
    // Version 1000 kept the start as a duration from midnight and had no methodology data.
    const QByteArray v1000 = record(model, { { "GKTrafficDemandItem", 1000 } }, [&](GKDataStream& out) {
        base->GKObject::store(out);
        out << GKTimeDuration(7, 30, 0, 0) << GKTimeDuration(0, 15, 0, 0);
        out.storeReference(nullptr, GKDataStream::eReferencedObject);
        out.storeReference(nullptr, GKDataStream::eReferencedObject);
    });
    const QByteArray v1001 = record(model, { { "GKTrafficDemandItem", 1001 } }, [&](GKDataStream& out) {
        base->GKObject::store(out);
        out << QTime(9, 0) << GKTimeDuration(2, 0, 0, 0);
        out.storeReference(nullptr, GKDataStream::eReferencedObject);
        out.storeReference(nullptr, GKDataStream::eReferencedObject);
    });
    struct Case
    {
        unsigned int version;
        const QByteArray* data;
        QTime from;
        GKTimeDuration duration;
    };
    for (const Case& c : { Case { 1000, &v1000, QTime(7, 30), GKTimeDuration(0, 15, 0, 0) },
             Case { 1001, &v1001, QTime(9, 0), GKTimeDuration(2, 0, 0, 0) } }) {
        GKTrafficDemandItem* read = newItem();
        GKDataStream in(*c.data);
        prepareModelStream(in, model, { { "GKTrafficDemandItem", c.version } });
        read->restore(in);
        EXPECT_EQ(in.status(), QDataStream::Ok) << c.version;
        EXPECT_TRUE(in.atEnd()) << c.version;
        EXPECT_EQ(read->getFrom(), c.from) << c.version;
        EXPECT_EQ(read->getDuration(), c.duration) << c.version;
    }
}

TEST_F(GKTrafficDemandItemTest, MethodologyDataIsMadeOnlyForRegisteredKinds)
{
    ASSERT_TRUE(loadTestPlugin());
    GKTrafficDemandItem* item = newItem();
    item->setName(QStringLiteral("adjusted"));
    item->setMethodologyData(makeData("VemoraTestMethodology"));
    ASSERT_NE(item->getMethodologyData(), nullptr);

    // Stored, restored and stored again gives the same bytes: the data read its own part.
    GKTrafficDemandItem* read = newItem();
    const QByteArray first = writeRecord(item, [&](GKDataStream& out) { prepareModelStream(out, model); });
    ASSERT_TRUE(recordRoundTrip(item, read, model));
    ASSERT_NE(read->getMethodologyData(), nullptr);
    EXPECT_EQ(read->getMethodologyData()->getInternalName(), "VemoraTestMethodology");
    EXPECT_EQ(writeRecord(read, [&](GKDataStream& out) { prepareModelStream(out, model); }), first);

    // A clone of the data, not the same object, is what a copied item gets.
    std::unique_ptr<GKTrafficDemandItemMethodologyData> copy(read->getMethodologyData()->clone());
    EXPECT_EQ(copy->getInternalName(), "VemoraTestMethodology");

    // Names written by the former tool are read under their new kind.
    const QByteArray renamed = record(model, {}, [&](GKDataStream& out) {
        item->GKObject::store(out);
        out << QTime(7, 0) << GKTimeDuration(1, 0, 0, 0);
        out.storeReference(nullptr, GKDataStream::eReferencedObject);
        out.storeReference(nullptr, GKDataStream::eReferencedObject);
        out << qint8(1) << QStringLiteral("VemoraODToolMethodology") << qint32(4);
    });
    GKDataStream in(renamed);
    prepareModelStream(in, model);
    read->restore(in);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    ASSERT_NE(read->getMethodologyData(), nullptr);
    EXPECT_EQ(read->getMethodologyData()->getInternalName(), "VemoraMacroMethodology");

    // An exported factory of a kind no plug-in registered is never called; the restore stops.
    for (const char* kind : { "VemoraUnregisteredMethodology", "NoSuchMethodology" }) {
        item->setMethodologyData(makeData("VemoraTestMethodology"));
        const QByteArray data = writeRecord(item, [&](GKDataStream& out) { prepareModelStream(out, model); });
        QByteArray patched = data;
        // Swap the stored name for the unknown one: the kind's name and its 4-byte payload end the record.
        const QByteArray storedName
            = record(model, {}, [](GKDataStream& out) { out << QStringLiteral("VemoraTestMethodology"); });
        const QByteArray otherName
            = record(model, {}, [&](GKDataStream& out) { out << QString::fromLatin1(kind); });
        patched.replace(patched.lastIndexOf(storedName), storedName.size(), otherName);
        const int errorsBefore = errors(model).size();
        GKDataStream bad(patched);
        prepareModelStream(bad, model);
        read->restore(bad);
        EXPECT_NE(bad.status(), QDataStream::Ok) << kind;
        EXPECT_EQ(read->getMethodologyData(), nullptr) << kind;
        const QStringList logged = errors(model);
        ASSERT_EQ(logged.size(), errorsBefore + 1) << kind;
        EXPECT_TRUE(logged.last().contains(QLatin1String(kind))) << logged.last().toStdString();
    }
}
