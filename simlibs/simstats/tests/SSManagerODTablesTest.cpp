// The O/D pair and centroid tables: which pairs and centroids of the demand's configurations become
// rows, and the values that the trips of the vehicles leave in them and in the demand's series.
#include "StatsTestSupport.h"

#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/demand/GKODMatrix.h"
#include "kernel/network/GKCenConnection.h"
#include "kernel/network/GKCentroid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <utility>

class SSManagerODTablesTest : public SimStatsTest
{
protected:
    void SetUp() override
    {
        SimStatsTest::SetUp();
        a = centroid("A", GKObjectConnection::eTo, entrance);
        b = centroid("B", GKObjectConnection::eTo, entrance);
        x = centroid("X", GKObjectConnection::eFrom, exit);
        y = centroid("Y", GKObjectConnection::eFrom, exit);
        // The car's matrices instead of the traffic states: trips A to X 10, A to Y none, B to X 5, B to Y 3;
        // a second configuration holds A to X again.
        demand->removeSchedule();
        scheduleMatrix(
            configuration({ a, b, x, y }), { { a, x, 10 }, { a, y, 0 }, { b, x, 5 }, { b, y, 3 } });
        scheduleMatrix(configuration({ a, x }), { { a, x, 2 } });
        input().setMatrixStatistics(true);
    }

    GKCentroid* centroid(
        const char* name, GKObjectConnection::GKObjectConnectionType side, GKSection* section)
    {
        auto* result = create<GKCentroid>("GKCentroid");
        result->setName(QLatin1String(name));
        auto* connection = create<GKCenConnection>("GKCenConnection");
        connection->setConnectionObject(section);
        connection->setConnectionType(side);
        result->addConnection(connection);
        return result;
    }

    GKCentroidConfiguration* configuration(const QVector<GKCentroid*>& centroids)
    {
        auto* result = create<GKCentroidConfiguration>("GKCentroidConfiguration");
        for (GKCentroid* c : centroids)
            result->addCentroid(c);
        return result;
    }

    struct Trips
    {
        GKCentroid* origin;
        GKCentroid* destination;
        double trips;
    };

    void scheduleMatrix(GKCentroidConfiguration* owner, const QVector<Trips>& trips)
    {
        auto* matrix = create<GKODMatrix>("GKODMatrix");
        owner->addODMatrix(matrix);
        matrix->setVehicle(car);
        for (const Trips& t : trips)
            matrix->setTrips(t.origin, t.destination, t.trips);
        SimStatsTest::schedule(matrix);
    }

    /// The (origin, destination) keys of the pair rows of one interval, as ids. A spare slot of a pair met
    /// twice holds no pair (ids 0) and is left out.
    std::set<std::pair<unsigned int, unsigned int>> pairRows(int interval)
    {
        std::set<std::pair<unsigned int, unsigned int>> keys;
        for (const QVariantList& row :
            rows(QString("SELECT oid, oid_2 FROM MEODPSTA WHERE did = 7 AND sid = 0 AND ent = %1")
                     .arg(interval))) {
            if (row[0].toUInt() != 0)
                keys.insert({ row[0].toUInt(), row[1].toUInt() });
        }
        return keys;
    }

    static std::pair<unsigned int, unsigned int> key(GKCentroid* origin, GKCentroid* destination)
    {
        return { origin->getId(), destination->getId() };
    }

    int objectSlots(const char* table)
    {
        const auto meta
            = rows(QString("SELECT nbo FROM META_INFO WHERE did = 7 AND tname = '%1'").arg(table));
        return meta.isEmpty() ? -1 : meta[0][0].toInt();
    }

    GKCentroid* a = nullptr;
    GKCentroid* b = nullptr;
    GKCentroid* x = nullptr;
    GKCentroid* y = nullptr;
};

TEST_F(SSManagerODTablesTest, EveryPairAndCentroidOfTheConfigurationsIsARowTheTripsFill)
{
    input().setPairsStatistics(GKScenarioInputData::eAll);
    input().setOriginStatistics(GKScenarioInputData::eAll);
    input().setDestinationStatistics(GKScenarioInputData::eAll);
    auto manager = started();
    SSManagerTestAccess access(*manager);
    // (origin, destination, travel time, speed m/s, delay, distance)
    manager->newVehicleODPair(a->getId(), x->getId(), 100.0, 10.0, 20.0, 1000.0, 0);
    manager->newVehicleODPair(a->getId(), x->getId(), 140.0, 20.0, 40.0, 2800.0, 0);
    manager->newVehicleODPair(b->getId(), x->getId(), 60.0, 10.0, 0.0, 600.0, 0);
    manager->newVehicleODPair(b->getId(), y->getId(), 80.0, 5.0, 10.0, 400.0, 0);
    // Ids the tables do not hold change nothing: unknown centroids, a pair the wrong way round.
    manager->newVehicleODPair(99999, 99998, 10.0, 1.0, 0.0, 10.0, 0);
    manager->newVehicleODPair(x->getId(), a->getId(), 10.0, 1.0, 0.0, 10.0, 0);
    manager->finishStatisticsInterval(900.0f, false);
    manager->finishStatisticsInterval(1800.0f, true);
    manager->finishGathering();

    // Four pairs; A to X met twice takes two slots but one row.
    EXPECT_EQ(objectSlots("MEODPSTA"), 5);
    EXPECT_EQ(pairRows(1),
        (std::set<std::pair<unsigned int, unsigned int>> { key(a, x), key(a, y), key(b, x), key(b, y) }));
    const auto ax
        = rows(QString("SELECT nbveh, ttime, ttime_D, dtime, traveltime, spd1 FROM MEODPSTA WHERE did = 7 "
                       "AND sid = 0 AND ent = 1 AND oid = %1 AND oid_2 = %2")
                   .arg(a->getId())
                   .arg(x->getId()));
    ASSERT_EQ(ax.size(), 1);
    EXPECT_EQ(ax[0][0].toInt(), 2);
    EXPECT_NEAR(ax[0][1].toDouble(), 120.0, 1e-9);
    EXPECT_NEAR(ax[0][2].toDouble(), std::sqrt(800.0), 1e-6);
    EXPECT_NEAR(ax[0][3].toDouble(), 30.0, 1e-9);
    EXPECT_NEAR(ax[0][4].toDouble(), 240.0, 1e-9);
    // 36 and 72 km/h.
    EXPECT_NEAR(ax[0][5].toDouble(), 54.0, 1e-6);

    // Centroids: A and B as origins, X and Y as destinations, counted over all their pairs.
    const auto counts = [&](const char* table) {
        std::map<unsigned int, int> result;
        for (const QVariantList& row :
            rows(QString("SELECT oid, nbveh FROM %1 WHERE did = 7 AND sid = 0 AND ent = 1").arg(table)))
            result[row[0].toUInt()] = row[1].toInt();
        return result;
    };
    EXPECT_EQ(counts("MECENT_O"), (std::map<unsigned int, int> { { a->getId(), 2 }, { b->getId(), 2 } }));
    EXPECT_EQ(counts("MECENT_D"), (std::map<unsigned int, int> { { x->getId(), 3 }, { y->getId(), 1 } }));

    // The pair's values live in the demand's series, one column per pair.
    GKColumn* base = access.odPairs()[SSManager::eTNumber].columns.value(0);
    ASSERT_NE(base, nullptr);
    GKColumn* axColumn = access.multiColumn(base, { a->getId(), x->getId() });
    ASSERT_NE(axColumn, nullptr);
    EXPECT_DOUBLE_EQ(intervalValue(demand, axColumn, 0), 2.0);
    ASSERT_NE(series(demand, axColumn), nullptr);
    EXPECT_EQ(series(demand, axColumn)->getMultiObjects(), QVector<unsigned int>({ a->getId(), x->getId() }));
}

TEST_F(SSManagerODTablesTest, ListedPairsNeedTripsAndAnyStandsForEveryCentroid)
{
    input().setPairsStatistics(GKScenarioInputData::eListed);
    // A with any destination: only A to X has trips. Any origin with Y: only B to Y has.
    GKPairStat fromA;
    fromA.origin = a;
    input().addPairListStatistics(fromA);
    GKPairStat toY;
    toY.destination = y;
    input().addPairListStatistics(toY);
    auto manager = started();
    manager->newVehicleODPair(a->getId(), y->getId(), 100.0, 10.0, 20.0, 1000.0, 0);
    manager->finishStatisticsInterval(900.0f, false);
    manager->finishStatisticsInterval(1800.0f, true);
    manager->finishGathering();
    EXPECT_EQ(objectSlots("MEODPSTA"), 3);
    EXPECT_EQ(pairRows(1), (std::set<std::pair<unsigned int, unsigned int>> { key(a, x), key(b, y) }));
}
