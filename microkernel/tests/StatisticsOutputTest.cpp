// Interval and end-of-run statistics output: rows of the statistics tables and values of the
// results database for the system and sections of a small road. Expected values are derived by
// hand from two known traversals of section 1 (200 m in 10 s and in 20 s, delays 2 and 12 s, one
// stop of 5 s) and one network trip (600 m in 60 s) in a 60 s interval.

#include "OdbcTestDatabase.h"
#include "StatisticsTest.h"

#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/statistics/GKSQLStatisticalCalculator.h"
#include "microkernel/api/QKIApi.h"
#include "microkernel/behaviour/veh.h"
#include "microkernel/demand/centroide.h"
#include "microkernel/network/YXKCnxa.h"
#include "microkernel/network/YXKSection.h"
#include "microkernel/network/enti.h"
#include "microkernel/resultsdb/YXDBConnection.h"
#include "microkernel/statistics/EstadManager.h"
#include "microkernel/statistics/StatisticsGathering.h"
#include "microkernel/statistics/StatisticsOutput.h"
#include "microkernel/statistics/StatisticsRecords.h"
#include "microkernel/statistics/StatisticsStorers.h"
#include "microkernel/statistics/VehicleCounts.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

/// A run whose statistics end one interval after they start.
class OutputClock : public StatisticsClock
{
public:
    OutputClock()
        : StatisticsClock(true, 25200.0)
    {
    }
    double GetEndTimeSta() const override { return 25260.0; }
};

class StatisticsOutputTest : public StatisticsTest
{
protected:
    void SetUp() override
    {
        StatisticsTest::SetUp();
        buildRoad(net);
        ASSERT_EQ(net.build(), 0);
        model().simulationStep = 1.0;
        model().vehicleTypeCount = 2;
        std::strcpy(model().startTimeText, "07:00:00");
        clock = new OutputClock;
        clock->SetStationary(true);
        model().setSimulationState(clock);
        EstadManager& m = *model().GetEstadManager();
        m.SetEstadGlobal(true);
        m.SetEstSys(true);
        m.SetEstSections(true);
        m.SetEstCnxas(true);
        m.SetGatherAllSections(true);
        m.SetAllVehTypes(true);
        m.SetEstadWithDev(true);
        m.SetPrintOut(true);
        m.SetcEstadTime(QStringLiteral("00:01:00"));
        m.Init4Simul(25200.0, 0.0);
        ASSERT_EQ(InitStatisticsRecords(model()), 0);

        gk = dynamic_cast<GKModel*>(GKSystem::newObject(QStringLiteral("GKModel"), nullptr, -1, false));
        ASSERT_NE(gk, nullptr);
        if (!gk->getType())
            gk->setType(gk->getType(QStringLiteral("GKModel")));
        auto* scenario = create<GKScenario>("GKScenario");
        auto* experiment = create<GKExperiment>("GKExperiment");
        replication = create<GKReplication>("GKReplication");
        ASSERT_TRUE(scenario && experiment && replication);
        experiment->setScenario(scenario);
        replication->setExperiment(experiment);
        // Statistics are not activated in the scenario: the tables below are the test's own, and
        // the values of an interval stay in the calculator to be read.
        scenario->getInputData().setActivateStatistics(false);
        scenario->getInputData().setActivateDetection(false);
        VRXConnSetReplication(replication);
        model().outputConnection = YXDBConnection::createOutputConnection();
        ASSERT_TRUE(YXDBConnection::isOutputConnectionEnabled(model().outputConnection));
        openTables();
        declareTables();
    }

    void TearDown() override
    {
        QKIOutputDBDisable(false);
        VRXConnSetReplication(nullptr);
        database.reset();
        if (reader.isValid()) {
            reader.close();
            reader = QSqlDatabase();
            QSqlDatabase::removeDatabase("StatisticsOutputTest");
        }
        delete gk;
        StatisticsTest::TearDown();
    }

    template <class T> T* create(const char* typeName)
    {
        return dynamic_cast<T*>(GKSystem::newObject(QString::fromLatin1(typeName), gk, -1, true));
    }

    void openTables()
    {
        reader = QSqlDatabase::addDatabase("QSQLITE", "StatisticsOutputTest");
        reader.setDatabaseName(folder.path() + "/tables.sqlite");
        ASSERT_TRUE(reader.open());
        const QString measures
            = "spd1 REAL, spd2 REAL, hspd1 REAL, hspd2 REAL, ttime1 REAL, ttime2 REAL, "
              "dtime1 REAL, dtime2 REAL, stime1 REAL, stime2 REAL, nstops REAL, travel REAL, "
              "traveltime REAL, fuelc REAL";
        ASSERT_TRUE(QSqlQuery(reader).exec("CREATE TABLE SysSta (rid INTEGER, tfrom INTEGER, tto INTEGER, "
                                           "ctype INTEGER, flow INTEGER, density REAL, "
            + measures + ")"));
        ASSERT_TRUE(
            QSqlQuery(reader).exec("CREATE TABLE SectSta (rid INTEGER, sectid INTEGER, tfrom INTEGER, "
                                   "tto INTEGER, ctype INTEGER, flow INTEGER, density REAL, "
                + measures + ", qmean REAL, qmax REAL, externalId CHAR(33))"));
        database = std::make_unique<OdbcTestDatabase>(reader.databaseName());
        ASSERT_TRUE(database->ready) << "the SQLite ODBC driver is missing";
        model().outputConnection->attachOldFormatDatabase(&database->record);
    }

    unsigned int declare(const char* typeName, const char* table,
        std::initializer_list<const char*> attributes, std::initializer_list<unsigned int> objects)
    {
        GKSQLStatisticalCalculator& calculator = model().outputConnection->getCalculator();
        const unsigned int type = calculator.declareType(gk->getType(QString::fromLatin1(typeName)), 0,
            QString::fromLatin1(table), false, unsigned(objects.size()), 2, GKTimeDuration(0, 1, 0, 0), 0, 0,
            false);
        for (unsigned int slot : { 0u, 1u, 2u })
            calculator.declareDisgregatedObject(type, slot, slot == 0 ? 0 : 100 + slot);
        for (const char* name : attributes)
            calculator.declareAttribute(type, QVector<GKColumn*> {}, nullptr, QString::fromLatin1(name),
                QVariant::Double, GKSQLStatisticalCalculator::eGivenAggregation, GKColumn::eNoConversion);
        for (unsigned int id : objects)
            calculator.declareObject(type, id);
        return type;
    }

    void declareTables()
    {
        system = declare("GKReplication", "MISYS",
            { "density", "flow", "ttime", "stime", "dtime", "speed", "spdh", "travel", "traveltime", "nstops",
                "vIn", "vOut", "qvmean", "qvmax" },
            { replication->getId() });
        // Section 3 is not declared: it gets neither rows nor values.
        sections = declare("GKSection", "MISECT",
            { "density", "flow", "ttime", "stime", "dtime", "speed", "spdh", "qmean", "qmax", "travel",
                "traveltime", "nstops" },
            { 1, 2 });
    }

    /// The value and deviation of an attribute of a declared table.
    std::pair<double, double> value(
        unsigned int type, unsigned int object, const char* attribute, unsigned int slot)
    {
        GKSQLStatisticalCalculator& calculator = model().outputConnection->getCalculator();
        const int position = calculator.getArrayPositionForObject(type, object);
        const int id = calculator.findAttribute(type, QString::fromLatin1(attribute));
        EXPECT_GE(position, 0);
        EXPECT_GE(id, 0) << attribute;
        double v = 0.0;
        double d = 0.0;
        calculator.getIntervalValueByPos(type, unsigned(position), unsigned(id), v, d, slot);
        return { v, d };
    }

    QVector<QVariantList> rows(const QString& statement)
    {
        QVector<QVariantList> result;
        QSqlQuery query(reader);
        EXPECT_TRUE(query.exec(statement)) << statement.toStdString();
        while (query.next()) {
            QVariantList row;
            for (int i = 0; i < query.record().count(); ++i)
                row.append(query.value(i));
            result.append(row);
        }
        return result;
    }

    StatisticsRecords& records() { return *model().GetStatisticsRecords(); }
    enti* lane(int section) { return model().GetSection(section)->GetEntity(1); }

    /// Two vehicles of type 2 stand on section 1 and one on section 2 for the whole interval,
    /// one of section 1 queued for its second half; two traversals of section 1 and one network
    /// trip are recorded.
    void gatherOneInterval()
    {
        veh vehicle {};
        vehicle.type = 2;
        ActualizarConte(model(), nullptr, lane(1), &vehicle);
        ActualizarConte(model(), nullptr, lane(1), &vehicle);
        ActualizarConte(model(), nullptr, lane(2), &vehicle);
        ActualizarConteSis(model(), +1, &vehicle);
        clock->SetTime(30.0);
        AddStoppedVehicle(model(), &vehicle, lane(1), true);
        clock->SetTime(60.0);
        YXKCnxa* turning = model().GetSection(1)->Obtenir_Cnxa_segons_des(2);
        EstadLists& lists = records().turnings.at(turning);
        // The slot the kernel gives the vehicle: its type's only when per-type records exist.
        const int slot = VehicleStatisticsSlot(model(), &vehicle);
        for (estad* record : { lists.partial.tail, lists.run.tail }) {
            AddTraversal(*record, slot, { 10.0, 2.0, 200.0, 0.0, 0.0, false }, true);
            AddTraversal(*record, slot, { 20.0, 12.0, 200.0, 5.0, 1.0, false }, true);
        }
        for (estad* record : { records().systemEstad.partial.tail, records().systemEstad.run.tail })
            AddTraversal(*record, slot, { 60.0, 12.0, 600.0, 5.0, 1.0, true }, true);
        UpdateStatisticsToTime(model(), 25260.0, false);
    }

    NetworkBuilder net;
    OutputClock* clock = nullptr;
    GKModel* gk = nullptr;
    GKReplication* replication = nullptr;
    QTemporaryDir folder;
    QSqlDatabase reader;
    std::unique_ptr<OdbcTestDatabase> database;
    unsigned int system = 0;
    unsigned int sections = 0;
};

} // namespace

TEST(StatisticsOutputFormulas, DeviationAndFlowFollowTheirDefinitions)
{
    struct Deviation
    {
        double squares, sum;
        int count;
        double expected;
    };
    for (const Deviation& c : { Deviation { 500.0, 30.0, 2, std::sqrt(50.0) },
             Deviation { 25.0, 5.0, 1, 0.0 }, Deviation { 0.0, 0.0, 0, 0.0 }, Deviation { 3.0, 3.0, 3, 0.0 },
             // Rounding that leaves a tiny negative variance reads as its absolute value.
             Deviation { 2.9999999999, 3.0, 3, std::sqrt(0.5e-10) } })
        EXPECT_NEAR(StatDeviation(c.squares, c.sum, c.count), c.expected, 1e-9)
            << c.squares << " " << c.count;

    struct Flow
    {
        int count;
        double from, to;
        int expected;
    };
    for (const Flow& c : { Flow { 2, 25200, 25260, 120 }, Flow { 1, 0, 1440, 3 } /* 2.5 veh/h */,
             Flow { -1, 0, 1440, -3 } /* −2.5 */, Flow { 1, 0, 1600, 2 } /* 2.25 */, Flow { 0, 0, 60, 0 },
             // No time elapsed: no flow rather than a division by zero.
             Flow { 3, 60, 60, 0 }, Flow { 3, -1, -1, 0 } })
        EXPECT_EQ(FlowPerHour(c.count, c.from, c.to), c.expected) << c.count << " " << c.to;
}

TEST_F(StatisticsOutputTest, AnIntervalWritesSystemAndSectionRowsAndValues)
{
    gatherOneInterval();
    ASSERT_EQ(WriteIntervalStatistics(model(), 25260.0), 0);
    const int rid = int(replication->getId());

    // Section 1, all vehicles: 2 vehicles in 60 s; times 10 and 20 s; speeds 20 and 10 m/s.
    const QVector<QVariantList> section1 = rows(
        "SELECT rid, tfrom, tto, ctype, flow, spd1, spd2, hspd1, hspd2, ttime1, ttime2, dtime1, dtime2, "
        "stime1, "
        "stime2, nstops, travel, traveltime, qmean, qmax FROM SectSta WHERE sectid = 1 ORDER BY ctype");
    ASSERT_EQ(section1.size(), 3) << "all vehicles and two vehicle types";
    const QVariantList& all = section1[0];
    EXPECT_EQ(all[0].toInt(), rid);
    EXPECT_EQ(all[1].toInt(), 25200);
    EXPECT_EQ(all[2].toInt(), 25260);
    EXPECT_EQ(all[4].toInt(), 120);
    const double expected[] = { 54.0, std::sqrt(50.0) * 3.6, 48.0, std::sqrt(288.0), 15.0, std::sqrt(50.0),
        7.0, std::sqrt(50.0), 2.5, std::sqrt(12.5), 0.5, 0.4, 30.0, 0.5, 1.0 };
    for (int i = 0; i < 15; ++i)
        EXPECT_NEAR(all[5 + i].toDouble(), expected[i], 1e-4) << "column " << 5 + i;
    // Type 1 had no vehicles: no flow, and every mean and deviation unknown.
    const QVariantList& none = section1[1];
    EXPECT_EQ(none[4].toInt(), 0);
    for (int i = 5; i <= 15; ++i)
        EXPECT_EQ(none[i].toDouble(), -1.0) << "column " << i;
    EXPECT_EQ(none[17].toDouble(), -1.0) << "the section's travel time without vehicles";
    EXPECT_EQ(section1[2][4].toInt(), 120) << "both vehicles were of type 2";
    EXPECT_TRUE(rows("SELECT * FROM SectSta WHERE sectid = 3").isEmpty()) << "undeclared section";

    // The same values reach the results database, with their deviations.
    EXPECT_EQ(value(sections, 1, "flow", 0).first, 120.0);
    EXPECT_NEAR(value(sections, 1, "speed", 0).first, 54.0, 1e-9);
    EXPECT_NEAR(value(sections, 1, "speed", 0).second, std::sqrt(50.0) * 3.6, 1e-9);
    EXPECT_NEAR(value(sections, 1, "spdh", 0).second, std::sqrt(288.0), 1e-9);
    EXPECT_EQ(value(sections, 1, "flow", 1), std::make_pair(-1.0, -1.0));
    EXPECT_EQ(value(sections, 1, "ttime", 1), std::make_pair(-1.0, -1.0));
    EXPECT_EQ(value(sections, 1, "speed", 1), std::make_pair(-1.0, -1.0)) << "nothing on it either";
    EXPECT_NEAR(value(sections, 1, "qmean", 0).first, 0.5, 1e-9);
    EXPECT_EQ(value(sections, 1, "qmax", 0).first, 1.0);
    // Density: 2 vehicles over the section's lane and its turning's junction lane.
    const YXKSection* first = model().GetSection(1);
    double length = first->Get_Long_Carrils_Arc();
    for (void* e = first->GetCnxa(0)->entities.head; e; e = NextElem(e))
        length += static_cast<enti*>(e)->endPos - static_cast<enti*>(e)->startPos;
    EXPECT_GT(length, 200.0);
    EXPECT_NEAR(value(sections, 1, "density", 0).first, 2000.0 / length, 1e-9);
    // Section 2: no traversal, but a vehicle stands on it: it moves at 0, not at an unknown speed.
    EXPECT_EQ(value(sections, 2, "speed", 0), std::make_pair(0.0, 0.0));
    EXPECT_EQ(value(sections, 2, "spdh", 0), std::make_pair(0.0, 0.0));
    EXPECT_EQ(value(sections, 2, "flow", 0).first, -1.0);

    // System, per kilometre: 100 s/km travel, 20 s/km delay; 10 m/s; 1 vehicle over 600 m of lanes.
    const QVector<QVariantList> sys
        = rows("SELECT tfrom, tto, ctype, flow, density, spd1, hspd1, hspd2, ttime1, ttime2, dtime1, nstops, "
               "travel, traveltime FROM SysSta ORDER BY ctype");
    ASSERT_EQ(sys.size(), 3);
    EXPECT_EQ(sys[0][3].toInt(), 60);
    const double perKm[] = { 1000.0 / 600.0, 36.0, 36.0, 0.0, 100.0, 0.0, 20.0, 1.0 / 0.6, 0.6, 60.0 };
    for (int i = 0; i < 10; ++i)
        EXPECT_NEAR(sys[0][4 + i].toDouble(), perKm[i], 1e-4) << "column " << 4 + i;
    EXPECT_NEAR(value(system, replication->getId(), "density", 0).first, 1000.0 / 600.0, 1e-9);
    EXPECT_EQ(value(system, replication->getId(), "vIn", 0).first, 1.0);
    EXPECT_EQ(value(system, replication->getId(), "vIn", 2).first, 1.0);
    EXPECT_EQ(value(system, replication->getId(), "ttime", 0), std::make_pair(100.0, 0.0));
    EXPECT_EQ(value(system, replication->getId(), "flow", 1), std::make_pair(-1.0, -1.0));
}

TEST_F(StatisticsOutputTest, TheRunRowsSpanFromTheStartOfTheDay)
{
    gatherOneInterval();
    ASSERT_EQ(WriteRunStatistics(model()), 0);
    const QVector<QVariantList> section1
        = rows("SELECT tfrom, tto, flow, ttime1 FROM SectSta WHERE sectid = 1 AND ctype = 0");
    ASSERT_EQ(section1.size(), 1);
    EXPECT_EQ(section1[0], (QVariantList { 25200, 25260, 120, 15.0 }));
    const QVector<QVariantList> sys = rows("SELECT tfrom, tto, flow FROM SysSta WHERE ctype = 0");
    ASSERT_EQ(sys.size(), 1);
    EXPECT_EQ(sys[0], (QVariantList { 25200, 25260, 60 }));
}

TEST_F(StatisticsOutputTest, PerTypeOffWritesOneRowPerObject)
{
    model().GetEstadManager()->SetAllVehTypes(false);
    ASSERT_EQ(InitStatisticsRecords(model()), 0);
    gatherOneInterval();
    ASSERT_EQ(WriteIntervalStatistics(model(), 25260.0), 0);
    EXPECT_EQ(rows("SELECT ctype FROM SectSta WHERE sectid = 1"), (QVector<QVariantList> { { 0 } }));
    EXPECT_EQ(rows("SELECT flow FROM SysSta"), (QVector<QVariantList> { { 60 } }));
}

TEST_F(StatisticsOutputTest, WithoutAnEnabledOutputConnectionNothingIsWritten)
{
    gatherOneInterval();
    YXDBConnection* connection = model().outputConnection;
    model().outputConnection = nullptr;
    EXPECT_EQ(WriteIntervalStatistics(model(), 25260.0), 0);
    EXPECT_EQ(WriteRunStatistics(model()), 0);
    model().outputConnection = connection;
    EXPECT_EQ(connection->Get("SysSta"), nullptr) << "no storer was even made";
    EXPECT_TRUE(rows("SELECT * FROM SysSta").isEmpty());
}

TEST_F(StatisticsOutputTest, AnEntranceThatIsAlsoSelectedIsWrittenTwice)
{
    EstadManager& m = *model().GetEstadManager();
    m.SetGatherAllSections(false);
    m.SetGatherInSections(true);
    m.AddGatherSelSection(model().GetSection(1));
    ASSERT_EQ(InitStatisticsRecords(model()), 0);
    gatherOneInterval();
    ASSERT_EQ(WriteIntervalStatistics(model(), 25260.0), 0);
    EXPECT_EQ(rows("SELECT sectid, flow FROM SectSta WHERE ctype = 0"),
        (QVector<QVariantList> { { 1, 120 }, { 1, 120 } }))
        << "section 1 is the entrance and the selected section; sections 2 and 3 are neither";
}

TEST_F(StatisticsOutputTest, CentroidsSumTheirPairsAndAnOriginWithoutTripsGetsTheEmptyDefaults)
{
    // Origins 100 (one pair, to 200) and 101 (no pair); destination 200.
    for (int id : { 100, 101, 200 }) {
        auto c = std::make_unique<centroide>();
        c->id = id;
        c->position = id == 200 ? 2 : id - 100;
        c->externalId = QStringLiteral("C%1").arg(id);
        c->destinations.resize(3);
        (id == 200 ? c->exits : c->entrances).emplace_back();
        model().centroids[id] = std::move(c);
    }
    model().centroids[100]->destinations[2].destination = model().centroids[200].get();
    model().odDemandName = QStringLiteral("demand");
    EstadManager& m = *model().GetEstadManager();
    m.SetEstOD(true);
    m.SetEstOrig(true);
    m.SetAllOrig(true);
    m.SetEstDest(true);
    m.SetAllDest(true);
    ASSERT_EQ(InitStatisticsRecords(model()), 0);
    ASSERT_TRUE(QSqlQuery(reader).exec(
        "CREATE TABLE CentSta (rid INTEGER, idcent INTEGER, centype INTEGER, tfrom INTEGER, tto INTEGER, "
        "ctype INTEGER, nbveh INTEGER, spd1 REAL, spd2 REAL, hspd1 REAL, hspd2 REAL, ttime1 REAL, ttime2 "
        "REAL, "
        "dtime1 REAL, dtime2 REAL, stime1 REAL, stime2 REAL, nstops REAL, travel REAL, traveltime REAL, "
        "fuelc REAL, vlost INTEGER, externalId CHAR(32))"));
    const std::initializer_list<const char*> attributes = { "nbveh", "speed", "spdh", "ttime", "dtime",
        "stime", "nstops", "travel", "traveltime", "fuelc", "vlost", "qvmean", "qvmax" };
    const unsigned int origins = declare("GKCentroid", "MICENT_O", attributes, { 100, 101 });
    const unsigned int destinations = declare("GKCentroid", "MICENT_D", attributes, { 200 });

    // One trip of type 2 from 100 to 200: 1000 m in 120 s, 20 s of delay; one vehicle lost.
    gatherOneInterval();
    estad* pair = GetEstadAtTime(
        records().odPairs.at(&model().centroids[100]->destinations[2]).estads.partial, 25260.0);
    ASSERT_NE(pair, nullptr);
    AddTraversal(*pair, 2, { 120.0, 20.0, 1000.0, 10.0, 1.0, false }, true);
    pair->vehLost[0] = pair->vehLost[2] = 1;
    ASSERT_EQ(WriteIntervalStatistics(model(), 25260.0), 0);

    const QVector<QVariantList> all = rows("SELECT idcent, centype, tfrom, tto, nbveh, spd1, ttime1, dtime1, "
                                           "nstops, travel, vlost, externalId FROM CentSta WHERE ctype = 0 "
                                           "ORDER BY centype, idcent");
    ASSERT_EQ(all.size(), 3);
    const QVariantList trip { 25200, 25260, 1, 30.0, 120.0, 20.0, 1.0, 1.0, 1 };
    EXPECT_EQ(all[0].mid(0, 2), (QVariantList { 100, 0 }));
    EXPECT_EQ(all[0].mid(2, 9), trip);
    EXPECT_EQ(all[0][11].toString(), "C100");
    // No gathered pair: no start, no vehicles, every mean and the lost count unknown.
    EXPECT_EQ(all[1], (QVariantList { 101, 0, -1, 25260, 0, -1.0, -1.0, -1.0, -1.0, 0.0, -1, "C101" }));
    EXPECT_EQ(all[2].mid(0, 2), (QVariantList { 200, 1 }));
    EXPECT_EQ(all[2].mid(2, 9), trip) << "the destination sums the pairs that end at it";

    EXPECT_EQ(value(origins, 100, "nbveh", 0).first, 1.0);
    EXPECT_EQ(value(origins, 100, "ttime", 2), std::make_pair(120.0, 0.0));
    EXPECT_EQ(value(origins, 101, "nbveh", 0), std::make_pair(-1.0, -1.0));
    EXPECT_EQ(value(origins, 101, "nstops", 0).first, -1.0);
    EXPECT_EQ(value(destinations, 200, "vlost", 0).first, 1.0);
    EXPECT_NEAR(value(destinations, 200, "speed", 0).first, 30.0, 1e-9);
}

TEST_F(StatisticsOutputTest, AStreamWritesTheTripsThatDroveItWhole)
{
    model().streamManager.AddStream(7, { 1, 2 });
    model().GetEstadManager()->SetEstStreams(true);
    ASSERT_EQ(InitStatisticsRecords(model()), 0);
    ASSERT_TRUE(QSqlQuery(reader).exec(
        "CREATE TABLE StrmSta (rid INTEGER, id INTEGER, tfrom INTEGER, tto INTEGER, ctype INTEGER, flow "
        "INTEGER, "
        "spd1 REAL, spd2 REAL, hspd1 REAL, hspd2 REAL, ttime1 REAL, ttime2 REAL, dtime1 REAL, dtime2 REAL, "
        "stime1 REAL, stime2 REAL, nstops REAL, travel REAL, traveltime REAL, fuelc REAL)"));
    const unsigned int streams = declare("GKStatStream", "MISTREAM",
        { "flow", "ttime", "stime", "dtime", "speed", "spdh", "nstops", "travel", "traveltime" }, { 7 });

    // One vehicle of type 2 enters section 1 at 0 s and leaves section 2 at 40 s, 400 m on.
    veh vehicle {};
    vehicle.idVeh = 5;
    vehicle.type = 2;
    model().streamManager.UpdateStreamsVehInfAtEntrance(&vehicle, 1);
    clock->SetTime(39.0);
    vehicle.totalDistance = 400.0;
    model().streamManager.UpdateStreamsVehInfAtExit(&vehicle, 2, 3, nullptr);
    clock->SetTime(60.0);
    UpdateStatisticsToTime(model(), 25260.0, false);
    ASSERT_EQ(WriteIntervalStatistics(model(), 25260.0), 0);

    EXPECT_EQ(rows("SELECT id, tfrom, tto, ctype, flow, spd1, ttime1, dtime1, nstops, travel, traveltime "
                   "FROM StrmSta ORDER BY ctype"),
        (QVector<QVariantList> { { 7, 25200, 25260, 0, 60, 36.0, 40.0, 40.0, 0.0, 0.4, 40.0 },
            { 7, 25200, 25260, 1, 0, -1.0, -1.0, -1.0, -1.0, 0.0, 0.0 },
            { 7, 25200, 25260, 2, 60, 36.0, 40.0, 40.0, 0.0, 0.4, 40.0 } }));
    EXPECT_EQ(value(streams, 7, "flow", 0).first, 60.0);
    EXPECT_EQ(value(streams, 7, "ttime", 0), std::make_pair(40.0, 0.0));
    EXPECT_EQ(value(streams, 7, "nstops", 1).first, -1.0);
    EXPECT_EQ(value(streams, 7, "travel", 1).first, 0.0);
}

TEST_F(StatisticsOutputTest, PollutantsGiveOneRowPerPollutantAndTheSectionTableDecidesForSections)
{
    model().vehicleTypes.resize(3);
    model().vehicleTypes[0].pollutants.resize(2);
    model().vehicleTypes[0].pollutants[0].name = QStringLiteral("CO2");
    model().vehicleTypes[0].pollutants[1].name = QStringLiteral("NOx");
    model().pollutionSwitches[0] = 1;
    model().pollutionSwitches[1] = 1;
    for (const char* table : { "SysPoll (rid INTEGER, tfrom INTEGER, tto INTEGER, ctype INTEGER, ",
             "SectPoll (rid INTEGER, sectid INTEGER, tfrom INTEGER, tto INTEGER, ctype INTEGER, " })
        ASSERT_TRUE(QSqlQuery(reader).exec(
            QStringLiteral("CREATE TABLE %1npollutant CHAR(33), vpollutant REAL)").arg(table)));
    const unsigned int systemPollutants
        = declare("GKReplication", "MISYSPO", { "npollutant_K", "vpollutant" }, { replication->getId() });
    declare("GKSection", "MISECTPO", { "npollutant_K", "vpollutant" }, { 1 });
    gatherOneInterval();
    // Amounts as the emission model accumulates them (the output divides by 1000).
    records().systemEstad.partial.tail->pollutants = { { 1500.0, 0.0, 1500.0 }, { 200.0, 0.0, 200.0 } };
    records().systemEstad.partial.tail->fuel = { 3000.0, 0.0, 3000.0 };
    ASSERT_EQ(WriteIntervalStatistics(model(), 25260.0), 0);

    EXPECT_EQ(rows("SELECT ctype, npollutant, vpollutant FROM SysPoll ORDER BY rowid"),
        (QVector<QVariantList> { { 0, "CO2", 1.5 }, { 0, "NOx", 0.2 }, { 1, "CO2", 0.0 }, { 1, "NOx", 0.0 },
            { 2, "CO2", 1.5 }, { 2, "NOx", 0.2 } }));
    EXPECT_EQ(rows("SELECT fuelc FROM SysSta WHERE ctype = 0"), (QVector<QVariantList> { { 3.0 } }));
    EXPECT_EQ(rows("SELECT DISTINCT sectid FROM SectPoll"), (QVector<QVariantList> { { 1 } }))
        << "section 2 is not in the section pollutant table";
    // Each amount follows the key of its pollutant; the last pair stays in the interval's cell.
    EXPECT_EQ(value(systemPollutants, replication->getId(), "npollutant_K", 0).first,
        double(model().outputConnection->getPollutionPos("NOx")));
    EXPECT_NEAR(value(systemPollutants, replication->getId(), "vpollutant", 2).first, 0.2, 1e-12);
}
