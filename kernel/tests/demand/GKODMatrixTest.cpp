#include "kernel/demand/GKODMatrix.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/core/GKFolder.h"
#include "kernel/demand/GKODMatrixValues.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/tests/demand/DemandNetworkTest.h"

#include <functional>
#include <memory>

using namespace DemandTestSupport;

class GKODMatrixTest : public DemandNetworkTest
{
protected:
    void SetUp() override
    {
        DemandNetworkTest::SetUp();
        a = newCentroid("a", true, true);
        b = newCentroid("b", true, true);
        c = newCentroid("c", false, true);
        for (GKCentroid* centroid : { a, b, c })
            configuration->addCentroid(centroid);
        matrix = newMatrix();
    }

    GKODMatrix* newMatrix()
    {
        auto* created = create<GKODMatrix>("GKODMatrix");
        configuration->addODMatrix(created);
        return created;
    }

    GKCentroid *a = nullptr, *b = nullptr, *c = nullptr;
    GKODMatrix* matrix = nullptr;
};

TEST_F(GKODMatrixTest, TripsByCentroidAndByIndex)
{
    EXPECT_EQ(matrix->getCentroidConfiguration(), configuration);
    EXPECT_TRUE(configuration->getODMatrices()->isInside(matrix));
    matrix->setTrips(a, b, 10);
    matrix->setTrips(a, c, 5);
    matrix->setTrips(c, a, 7);
    matrix->setTrips(b, a, -2);
    EXPECT_DOUBLE_EQ(matrix->getTrips(a, b), 10);
    EXPECT_DOUBLE_EQ(matrix->getTrips(0u, 2u), 5);
    EXPECT_EQ(matrix->indexOfCentroid(c), 2);
    EXPECT_DOUBLE_EQ(matrix->getTripsByOrigin(a), 15);
    // c is only a destination: its row does not count as an origin's.
    EXPECT_DOUBLE_EQ(matrix->getTripsByOrigin(c), 0);
    EXPECT_DOUBLE_EQ(matrix->getTripsByDestination(a), 7);
    EXPECT_DOUBLE_EQ(matrix->getTotalTrips(), 22);
    matrix->compress();
    EXPECT_DOUBLE_EQ(matrix->getTotalTrips(), 22);
    EXPECT_DOUBLE_EQ(matrix->getTrips(b, a), 0);

    matrix->multiply(2);
    EXPECT_DOUBLE_EQ(matrix->getTrips(a, b), 20);

    GKODMatrix* other = newMatrix();
    other->setTrips(a, b, 30);
    GKODMatrix* mixed = newMatrix();
    mixed->lerp(matrix, other, 0.25);
    EXPECT_DOUBLE_EQ(mixed->getTrips(a, b), 0.75 * 20 + 0.25 * 30);
    EXPECT_DOUBLE_EQ(mixed->getTrips(a, c), 0.75 * 10);
}

TEST_F(GKODMatrixTest, WithoutConfigurationEverythingIsZero)
{
    auto* lone = create<GKODMatrix>("GKODMatrix");
    lone->setTrips(a, b, 4);
    EXPECT_EQ(lone->getValues(), nullptr);
    EXPECT_DOUBLE_EQ(lone->getTrips(a, b), 0);
    EXPECT_DOUBLE_EQ(lone->getTotalTrips(), 0);
    EXPECT_EQ(lone->getDataValueInt(GKTrafficDemandItem::weatherAtt), 0);
}

TEST_F(GKODMatrixTest, CentroidsJoiningAndLeavingKeepTheCells)
{
    matrix->setTrips(a, b, 1);
    matrix->setTrips(b, c, 2);
    matrix->setTrips(c, a, 3);
    matrix->setICSPPercentage(b, a, 40);
    matrix->setICSPPercentage(a, b, 60);
    GKCentroid* d = newCentroid("d", true, false);
    configuration->addCentroid(d);
    EXPECT_EQ(matrix->indexOfCentroid(d), 3);
    matrix->setTrips(d, c, 9);
    configuration->removeCentroid(b);
    EXPECT_EQ(matrix->indexOfCentroid(b), -1);
    EXPECT_EQ(matrix->indexOfCentroid(c), 1);
    EXPECT_DOUBLE_EQ(matrix->getTrips(c, a), 3);
    EXPECT_DOUBLE_EQ(matrix->getTrips(d, c), 9);
    EXPECT_EQ(matrix->getValues()->getSize(), 3u);
    EXPECT_EQ(matrix->getICSPPercentages().size(), 0);
    configuration->addCentroid(b);
    EXPECT_DOUBLE_EQ(matrix->getTrips(b, c), 0);
}

TEST_F(GKODMatrixTest, ZeroPercentagesAreNotKept)
{
    matrix->setICSPPercentage(a, b, 30);
    matrix->setICSPPercentage(a, c, 20);
    matrix->setICSPPercentage(a, b, 0);
    EXPECT_FLOAT_EQ(matrix->getICSPPercentage(a, b), 0);
    EXPECT_EQ(matrix->getICSPPercentages().value(a).size(), 1);
    matrix->setICSPPercentage(a, c, 0);
    EXPECT_TRUE(matrix->getICSPPercentages().isEmpty());
}

TEST_F(GKODMatrixTest, AllZeroMatrixReadBackStillTakesTrips)
{
    matrix->setInterval(QTime(7, 0), GKTimeDuration(1, 0, 0, 0));
    // As after a project load: compressed, with no positive cell.
    matrix->compress();
    auto* read = create<GKODMatrix>("GKODMatrix");
    ASSERT_TRUE(recordRoundTrip(matrix, read, model));
    GKDataStream finishing;
    read->postRestore(finishing);
    EXPECT_EQ(read->getCentroidConfiguration(), configuration);
    EXPECT_EQ(read->getValues()->getSize(), 0u);
    // The storage read back empty does not fit the configuration: an edit makes one that does.
    read->setTrips(a, c, 6);
    EXPECT_DOUBLE_EQ(read->getTrips(a, c), 6);
    EXPECT_EQ(read->getValues()->getSize(), 3u);
}

TEST_F(GKODMatrixTest, StoredMatrixComesBack)
{
    matrix->setTrips(a, b, 10.5);
    matrix->setTrips(c, c, 2);
    matrix->setICSPPercentage(a, b, 25);
    matrix->setStoreId(GKODMatrix::eName);
    matrix->setEnableStore(false);
    matrix->compress();
    auto* read = create<GKODMatrix>("GKODMatrix");
    ASSERT_TRUE(recordRoundTrip(matrix, read, model));
    GKDataStream finishing;
    read->postRestore(finishing);
    EXPECT_DOUBLE_EQ(read->getTrips(a, b), 10.5);
    EXPECT_DOUBLE_EQ(read->getTrips(c, c), 2);
    EXPECT_FLOAT_EQ(read->getICSPPercentage(a, b), 25);
    EXPECT_EQ(read->getStoreId(), GKODMatrix::eName);
    EXPECT_FALSE(read->getEnableStore());
    EXPECT_TRUE(read->getValues()->isCompressed());
}

TEST_F(GKODMatrixTest, OlderTripLayoutsRead)
{
    // Trips a→b 4, c→a 1.5 in each older layout.
    struct Case
    {
        unsigned int version;
        std::function<void(GKDataStream&)> trips;
    };
    const Case cases[] = {
        { 1004,
            [](GKDataStream& out) {
                out << qint32(3);
                for (float v : { 0.f, 4.f, 0.f, 0.f, 0.f, 0.f, 1.5f, 0.f, 0.f })
                    out << v;
            } },
        { 1005,
            [](GKDataStream& out) {
                out << qint32(3) << qint32(2) << qint16(1) << qint16(1) << 4.0f << qint16(0) << qint16(1)
                    << qint16(0) << 1.5f;
            } },
        { 1006,
            [](GKDataStream& out) {
                out << qint32(3) << qint32(2) << qint32(1) << qint32(1) << 4.0f << qint32(0) << qint32(1)
                    << qint32(0) << 1.5f;
            } },
        { 1007,
            [](GKDataStream& out) {
                out << qint32(3) << qint32(2) << qint32(1) << qint32(1) << 4.0 << qint32(0) << qint32(1)
                    << qint32(0) << 1.5;
            } },
    };
    for (const Case& layout : cases) {
        const QMap<QString, unsigned int> versions = { { "GKODMatrix", layout.version } };
        const QByteArray data = record(model, versions, [&](GKDataStream& out) {
            matrix->GKTrafficDemandItem::store(out);
            out.storeReference(configuration, GKDataStream::eReferencedObject);
            out << qint32(0) << qint32(0) << qint8(1) << QString() << QString();
            layout.trips(out);
            out << qint32(0) << qint32(0);
        });
        auto* read = create<GKODMatrix>("GKODMatrix");
        GKDataStream in(data);
        prepareModelStream(in, model, versions);
        read->restore(in);
        EXPECT_EQ(in.status(), QDataStream::Ok) << layout.version;
        EXPECT_TRUE(in.atEnd()) << layout.version;
        GKDataStream finishing;
        read->postRestore(finishing);
        EXPECT_DOUBLE_EQ(read->getTrips(a, b), 4) << layout.version;
        EXPECT_DOUBLE_EQ(read->getTrips(c, a), 1.5) << layout.version;
        EXPECT_DOUBLE_EQ(read->getTotalTrips(), 5.5) << layout.version;
    }
}

TEST_F(GKODMatrixTest, DamagedCompressedRowsAreRefused)
{
    struct Case
    {
        const char* what;
        std::function<void(GKDataStream&)> trips;
    };
    const Case cases[] = {
        { "rows beyond the cell count",
            [](GKDataStream& out) {
                out << qint32(3) << qint32(1) << qint32(2) << qint32(0) << 1.0 << qint32(1) << 1.0
                    << qint32(0) << qint32(0);
            } },
        { "a destination of n",
            [](GKDataStream& out) {
                out << qint32(3) << qint32(1) << qint32(1) << qint32(3) << 1.0 << qint32(0) << qint32(0);
            } },
        { "more cells than bytes", [](GKDataStream& out) { out << qint32(3) << qint32(100000); } },
    };
    for (const Case& c : cases) {
        const QByteArray data = record(model, { { "GKODMatrix", 1007 } }, [&](GKDataStream& out) {
            matrix->GKTrafficDemandItem::store(out);
            out.storeReference(configuration, GKDataStream::eReferencedObject);
            out << qint32(0) << qint32(0) << qint8(1) << QString() << QString();
            c.trips(out);
        });
        const int before = errors(model).size();
        auto* read = create<GKODMatrix>("GKODMatrix");
        GKDataStream in(data);
        prepareModelStream(in, model, { { "GKODMatrix", 1007 } });
        read->restore(in);
        EXPECT_NE(in.status(), QDataStream::Ok) << c.what;
        EXPECT_EQ(read->getValues(), nullptr) << c.what;
        EXPECT_EQ(errors(model).size(), before + 1) << c.what;
    }
}

TEST_F(GKODMatrixTest, OldLocationsGiveTheStoreKind)
{
    struct Case
    {
        const char* location;
        GKODMatrix::GKODMatrixStoreType type;
        GKODMatrix::GKODMatrixStoreId id;
        const char* place;
    };
    const Case cases[] = {
        { "", GKODMatrix::eInternal, GKODMatrix::eId, "" },
        { "NAME ASCII://user:secret@/data/am.txt", GKODMatrix::eASCII, GKODMatrix::eName, "/data/am.txt" },
        { "EID ODBC://u:p@x@42", GKODMatrix::eODBC, GKODMatrix::eExternalId, "42" },
        { "ID INTERNAL", GKODMatrix::eInternal, GKODMatrix::eId, "" },
    };
    for (const Case& c : cases) {
        const QByteArray data = record(model, { { "GKODMatrix", 1003 } }, [&](GKDataStream& out) {
            matrix->GKTrafficDemandItem::store(out);
            out.storeReference(configuration, GKDataStream::eReferencedObject);
            out << qint8(1) << QString::fromLatin1(c.location) << QString();
            if (c.type == GKODMatrix::eInternal)
                out << qint32(0);
            out << qint32(0) << qint32(0);
        });
        auto* read = create<GKODMatrix>("GKODMatrix");
        GKDataStream in(data);
        prepareModelStream(in, model, { { "GKODMatrix", 1003 } });
        read->restore(in);
        EXPECT_EQ(in.status(), QDataStream::Ok) << c.location;
        EXPECT_TRUE(in.atEnd()) << c.location;
        EXPECT_EQ(read->getStoreType(), c.type) << c.location;
        EXPECT_EQ(read->getStoreId(), c.id) << c.location;
        EXPECT_EQ(read->getLocation(), QLatin1String(c.place)) << c.location;
    }
}

TEST_F(GKODMatrixTest, DeletionTakesTheMatrixOutOfItsConfigurationAndDemands)
{
    auto* demand = create<GKTrafficDemand>("GKTrafficDemand");
    GKScheduleDemandItem entry;
    entry.setTrafficDemandItem(matrix);
    entry.setDuration(3600);
    demand->addToSchedule(entry);
    std::unique_ptr<GKObjectDelCmd> command(matrix->getDelCmd());
    ASSERT_NE(command, nullptr);
    command->doit();
    EXPECT_FALSE(configuration->getODMatrices()->isInside(matrix));
    EXPECT_TRUE(demand->isEmpty());
    command->undoit();
    EXPECT_TRUE(configuration->getODMatrices()->isInside(matrix));
    EXPECT_EQ(configuration->getODMatrices()->getContents().count(matrix), 1);
    EXPECT_EQ(demand->getSchedule().size(), 1);
}

TEST_F(GKODMatrixTest, DemandTripsApplyBothFactors)
{
    auto* demand = create<GKTrafficDemand>("GKTrafficDemand");
    demand->setFactor(QStringLiteral("50"));
    matrix->setTrips(a, b, 10);
    matrix->setTrips(a, c, 4);
    matrix->setTrips(b, c, -3);
    GKScheduleDemandItem entry;
    entry.setTrafficDemandItem(matrix);
    entry.setDuration(3600);
    entry.setFactor(QStringLiteral("200"));
    demand->addToSchedule(entry);
    EXPECT_FLOAT_EQ(demand->getTrips(a, b, nullptr, nullptr), 10);
    EXPECT_FLOAT_EQ(demand->getTripsByOrigin(a, nullptr, nullptr), 14);
    EXPECT_FLOAT_EQ(demand->getTripsByDestination(c, nullptr, nullptr), 4);
    EXPECT_FLOAT_EQ(demand->getTotalTrips(nullptr, nullptr), 14);
    EXPECT_EQ(demand->getCentroidConfigurations(), QVector<GKCentroidConfiguration*> { configuration });
    // Only the entries of the vehicle asked for count.
    auto* car = create<GKVehicle>("GKVehicle");
    EXPECT_FLOAT_EQ(demand->getTotalTrips(car, nullptr), 0);
}
