// Result columns of a replication on the model's types: names, units, aliases, gates, derived
// columns for lanes, O/D pairs and pollutants, and the centroid results tables.

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/demand/GKODMatrix.h"
#include "kernel/demand/GKScheduleDemandItem.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/network/GKCenConnection.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKSection.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/scenario/GKTSDescription.h"
#include "kernel/scenario/GKTimeSerie.h"
#include "kernel/tests/support/VemoraModelTest.h"
#include "microkernel/resultsdb/YXDBConnection.h"

#include <gtest/gtest.h>

#include <memory>

/// What the tests read of a connection's records and declarations.
class YXDBConnectionTestAccess
{
public:
    explicit YXDBConnectionTestAccess(YXDBConnection& c)
        : connection(c)
    {
    }
    YXDBConnection::TypeAttributes& lanes() { return connection.laneAttributes; }
    YXDBConnection::TypeAttributes& sections() { return connection.sectionAttributes; }
    YXDBConnection::CentroidAttributes& centroids(bool origin)
    {
        return origin ? connection.originCentroidAttributes : connection.destinationCentroidAttributes;
    }
    YXDBConnection::PollutionAttributes& pollution(int kind) { return connection.pollutionAttributes[kind]; }
    int declarations() const { return connection.columnDeclarations.size(); }
    const GKResultColumns::Declaration* declaration(const GKColumn* column) const
    {
        return connection.columnDeclarations.find(column);
    }
    /// The centroid table, declared here unless the set-up declared it.
    unsigned int centroidsTable(bool origin)
    {
        YXDBConnection::CentroidAttributes& record = centroids(origin);
        if (record.typeId == YXDBConnection::undeclaredType)
            connection.createCentroidsTable(connection.replication, origin, record);
        return record.typeId;
    }

private:
    YXDBConnection& connection;
};

namespace {

using A = YXDBResultAttributes;

class ResultColumnsTest : public VemoraModelTest
{
protected:
    void SetUp() override
    {
        VemoraModelTest::SetUp();
        scenario = create<GKScenario>("GKScenario");
        experiment = create<GKExperiment>("GKExperiment");
        ASSERT_TRUE(scenario && experiment);
        experiment->setName("Exp");
        experiment->setScenario(scenario);
        scenario->setDate(QDate(2026, 3, 5));
        configuration = model->getActiveCentroidConfiguration(true);
        // One hour of demand from 08:00 places the run's period.
        car = vehicle("Car");
        matrix = create<GKODMatrix>("GKODMatrix");
        auto* demand = create<GKTrafficDemand>("GKTrafficDemand");
        ASSERT_TRUE(matrix && demand && configuration);
        matrix->setCentroidConfiguration(configuration);
        matrix->setVehicle(car);
        GKScheduleDemandItem entry;
        entry.setTrafficDemandItem(matrix);
        entry.setFrom(8 * 3600);
        entry.setDuration(3600);
        demand->addToSchedule(entry);
        scenario->setDemand(demand);
        GKScenarioInputData& data = scenario->getInputData();
        data.setActivateStatistics(true);
        data.setKeepHistoryStat(true);
        data.setSectionsStatistics(true);
        data.setStatisticalInterval(GKTimeDuration(0, 15, 0, 0));
        data.setDetectionInterval(GKTimeDuration(0, 5, 0, 0));
        replication = newReplication("Rep");
    }

    template <class T> T* create(const char* typeName)
    {
        return dynamic_cast<T*>(GKSystem::newObject(QString::fromLatin1(typeName), model, -1, true));
    }

    GKVehicle* vehicle(const char* name)
    {
        auto* made = create<GKVehicle>("GKVehicle");
        made->setName(QLatin1String(name));
        return made;
    }

    GKReplication* newReplication(const char* name)
    {
        auto* made = create<GKReplication>("GKReplication");
        made->setName(QLatin1String(name));
        made->setExperiment(experiment);
        return made;
    }

    std::unique_ptr<YXDBConnection> setUpRun(GKReplication* run, const std::vector<GKVehicle*>& types)
    {
        std::vector<int> ids;
        for (GKVehicle* type : types)
            ids.push_back(int(type->getId()));
        auto connection = std::make_unique<YXDBConnection>();
        connection->setupSQLStats(run, ids);
        return connection;
    }

    GKColumn* result(
        const char* type, const char* attribute, GKReplication* run, const char* key = "all") const
    {
        return model->getColumn(QStringLiteral("DYNAMIC::DTA_%1_%2_%3_%4")
                                    .arg(QLatin1String(type), QLatin1String(attribute))
                                    .arg(run->getId())
                                    .arg(QLatin1String(key)));
    }

    GKColumn* alias(const char* type, const char* attribute, const char* key = "all") const
    {
        return model->getColumn(QStringLiteral("DYNAMIC::SRC_%1_%2_%3")
                                    .arg(QLatin1String(type), QLatin1String(attribute), QLatin1String(key)));
    }

    /// A centroid of the configuration, connected to a section as an origin, a destination or both.
    GKCentroid* centroid(bool origin, bool destination, GKCentroidConfiguration* into = nullptr,
        const char* typeName = "GKCentroid")
    {
        auto* made = create<GKCentroid>(typeName);
        (into ? into : configuration)->addCentroid(made);
        if (!section)
            section = create<GKSection>("GKSection");
        const auto connect = [&](GKObjectConnection::GKObjectConnectionType type) {
            auto* connection = create<GKCenConnection>("GKCenConnection");
            connection->setConnectionObject(section);
            connection->setConnectionType(type);
            made->addConnection(connection);
        };
        if (origin)
            connect(GKObjectConnection::eTo);
        if (destination)
            connect(GKObjectConnection::eFrom);
        return made;
    }

    GKScenario* scenario = nullptr;
    GKExperiment* experiment = nullptr;
    GKReplication* replication = nullptr;
    GKCentroidConfiguration* configuration = nullptr;
    GKODMatrix* matrix = nullptr;
    GKVehicle* car = nullptr;
    GKSection* section = nullptr;
};

} // namespace

TEST_F(ResultColumnsTest, ASectionColumnIsNamedDescribedAndAliasedForOneVehicleType)
{
    scenario->getInputData().setVehTypeStatistics(true);
    auto connection = setUpRun(replication, { car });
    GKColumn* all = result("GKSection", "section flow", replication);
    GKColumn* cars = result("GKSection", "section flow", replication, "Car");
    ASSERT_TRUE(all && cars);
    EXPECT_EQ(all->getColumnType(), GKColumn::TimeSerie);
    EXPECT_EQ(all->getStoreType(), GKColumn::eTemporal);
    EXPECT_TRUE(all->isDynamic());
    EXPECT_EQ(all->getExternalName(), "Flow DTA Exp (Rep)");
    EXPECT_EQ(cars->getExternalName(), "Flow DTA Exp (Rep) Car");
    EXPECT_EQ(all->getOriginator(), replication);
    EXPECT_EQ(all->getConversion(), GKColumn::eNoConversion);
    EXPECT_EQ(all->getConversionName(GKMetricUnits), "veh/h");
    EXPECT_EQ(all->getContentName(), QStringList({ "Flow", "all" }));
    EXPECT_EQ(cars->getContentName(), QStringList({ "Flow", "Car" }));
    EXPECT_EQ(all->getContentNameDescription(), QStringList({ "Variable", "Vehicle Type" }));
    // One vehicle type: the total shows that type's series, and so does the replication-free alias.
    EXPECT_EQ(all->getRealColumn(), cars);
    GKColumn* shared = alias("GKSection", "section flow");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->getStoreType(), GKColumn::eExternal);
    EXPECT_EQ(shared->getExternalName(), "Flow SRC");
    EXPECT_EQ(alias("GKSection", "section flow", "Car")->getExternalName(), "Flow SRC Car");
    EXPECT_EQ(shared->getRealColumn(), cars);
    EXPECT_EQ(shared->getOriginator(), replication);

    // Speeds and densities carry their conversion, shown in the model's unit system.
    GKColumn* speed = result("GKSection", "section speed", replication);
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->getConversion(), GKColumn::eSpeedConversion);
    EXPECT_EQ(speed->getConversionName(GKEnglishUnits), "mph");
    EXPECT_EQ(
        result("GKSection", "section density", replication)->getConversionName(GKEnglishUnits), "veh/mi");

    // The series run from one interval after the start to the end of the demand.
    YXDBConnectionTestAccess access(*connection);
    GKTSDescription* flow = access.sections().attributes[A::eSectionFlow].description;
    ASSERT_NE(flow, nullptr);
    EXPECT_EQ(flow->getUniqueName(), "section flow");
    EXPECT_EQ(flow->getFromTime(), QDateTime(QDate(2026, 3, 5), QTime(8, 15)));
    EXPECT_EQ(flow->getToTime(), QDateTime(QDate(2026, 3, 5), QTime(9, 0)));
    EXPECT_EQ(flow->getAggregationType(), GKTSDescription::eStoredAggregation);
    EXPECT_EQ(flow->getTypeName(), "Flow");
    EXPECT_EQ(flow->getNullValue(), -1.0);
    const YXDBConnection::DeclaredAttribute& density = access.sections().attributes[A::eSectionDensity];
    ASSERT_EQ(density.columns.size(), 2u);
    EXPECT_EQ(density.columns[0], result("GKSection", "section density", replication));
    EXPECT_EQ(density.description->getMinimum(), 0.0);
    EXPECT_EQ(density.description->getMaximum(), 200.0);
}

TEST_F(ResultColumnsTest, EachGroupOfColumnsFollowsItsScenarioSettings)
{
    struct Case
    {
        const char* name;
        bool history, sections, turnings, lanes, detection, pollution;
        const char* type;
        const char* attribute;
        bool declared;
    } cases[] = {
        { "no history", false, true, true, true, false, false, "GKSection", "section flow", false },
        { "no history: no replication", false, true, true, true, false, false, "GKReplication",
            "replication flow", false },
        { "replication without system", true, false, false, false, false, false, "GKReplication",
            "replication flow", true },
        { "sections off", true, false, false, false, false, false, "GKSection", "section flow", false },
        { "turnings off: no turning", true, true, false, false, false, false, "GKTurning", "turning flow",
            false },
        { "turnings off: no level of service", true, true, false, false, false, false, "GKNode", "node los",
            false },
        { "turnings", true, true, true, false, false, false, "GKTurning", "turning flow", true },
        { "level of service", true, true, true, false, false, false, "GKNode", "node los", true },
        { "lanes off", true, true, false, false, false, false, "GKSection", "section lane density", false },
        { "lanes", true, true, false, true, false, false, "GKSection", "section lane density", true },
        { "detection off", true, true, false, false, false, false, "GKDetector", "detector count", false },
        { "detection", false, false, false, false, true, false, "GKDetector", "detector count", true },
        { "centroids", true, false, false, false, false, false, "GKCentroid", "centroid origin nbveh", true },
        { "O/D pairs on the demand", true, false, false, false, false, false, "GKTrafficDemand",
            "odPair nbveh", true },
        { "public lines", true, false, false, false, false, false, "GKPublicLine", "public line nbveh",
            true },
        { "streams", true, false, false, false, false, false, "GKStatStream", "stream flow", true },
        { "pollution off", true, true, false, false, false, false, "GKSection", "Section vpollutant", false },
        { "pollution", true, true, false, false, false, true, "GKCentroid", "centroid destination vpollutant",
            true },
    };
    for (const Case& c : cases) {
        GKScenarioInputData& data = scenario->getInputData();
        data.setKeepHistoryStat(c.history);
        data.setSectionsStatistics(c.sections);
        data.setTurnsStatistics(c.turnings);
        data.setSectionLanesStatistics(c.lanes);
        data.setActivateDetection(c.detection);
        data.setKeepHistoryDet(c.detection);
        data.setPollutionEmission(c.pollution);
        GKReplication* run = newReplication(c.name);
        auto connection = setUpRun(run, {});
        EXPECT_EQ(result(c.type, c.attribute, run) != nullptr, c.declared) << c.name;
    }
}

TEST_F(ResultColumnsTest, LaneColumnsAreKeptOutOfStylesAndDescribeOneLaneKey)
{
    scenario->getInputData().setSectionLanesStatistics(true);
    auto connection = setUpRun(replication, {});
    YXDBConnectionTestAccess access(*connection);
    for (const YXDBConnection::DeclaredAttribute& lane : access.lanes().attributes) {
        ASSERT_EQ(lane.columns.size(), 1u);
        EXPECT_FALSE(lane.columns[0]->getUsableInStyle()) << lane.columns[0]->getName().toStdString();
        EXPECT_EQ(lane.description->getNumberOfObjects(), 1);
        EXPECT_FALSE(lane.description->areObjectsGKObjects());
    }
    GKColumn* number = access.lanes().attributes[A::eLaneNumber].columns[0];
    EXPECT_EQ(number->getConversionName(GKMetricUnits), "lane");
    EXPECT_EQ(number->getConversionNameTranslated(GKMetricUnits), "Lane");
    EXPECT_TRUE(result("GKSection", "section flow", replication)->getUsableInStyle());
}

TEST_F(ResultColumnsTest, ReplicationsGetTheirOwnColumnsAndTheAliasFollowsTheLastOne)
{
    GKVehicle* truck = vehicle("Truck");
    GKReplication* second = newReplication("Second");
    auto first = setUpRun(replication, { car, truck });
    GKColumn* firstFlow = result("GKTurning", "turning flow", replication);
    GKColumn* firstAll = result("GKSection", "section flow", replication);
    ASSERT_NE(firstAll, nullptr);
    // Two vehicle types: the total is a series of its own.
    EXPECT_EQ(firstAll->getRealColumn(), nullptr);
    EXPECT_EQ(firstFlow, nullptr) << "turning statistics are off";

    auto other = setUpRun(second, { car, truck });
    GKColumn* secondAll = result("GKSection", "section flow", second);
    ASSERT_TRUE(secondAll && secondAll != firstAll);
    GKColumn* shared = alias("GKSection", "section flow");
    EXPECT_EQ(shared->getRealColumn(), secondAll);
    EXPECT_EQ(shared->getOriginator(), second);

    // Set up again, a replication gets its columns back and the alias turns to it.
    auto again = setUpRun(replication, { car, truck });
    EXPECT_EQ(result("GKSection", "section flow", replication), firstAll);
    EXPECT_EQ(shared->getRealColumn(), firstAll);

    // Declaring a column again renews its declaration instead of adding one.
    YXDBConnectionTestAccess access(*again);
    const int declared = access.declarations();
    EXPECT_EQ(again->addColumn(model->getType("GKSection"), replication, "section flow", "Flow", "all",
                  GKColumn::eNoConversion, "veh/h", "veh/h"),
        firstAll);
    EXPECT_EQ(access.declarations(), declared);
}

TEST_F(ResultColumnsTest, DerivedColumnsTakeTheKeysOrThePollutantIntoTheirNames)
{
    scenario->getInputData().setSectionLanesStatistics(true);
    scenario->getInputData().setPollutionEmission(true);
    scenario->getInputData().setVehTypeStatistics(true);
    auto connection = setUpRun(replication, { car });
    YXDBConnectionTestAccess access(*connection);

    GKColumn* density = access.lanes().attributes[A::eLaneDensity].columns[0];
    GKColumn* lane3 = connection->addMultiColumnFromColumn(density, { 3, 7 });
    ASSERT_NE(lane3, nullptr);
    EXPECT_EQ(lane3->getName(),
        QStringLiteral("DYNAMIC::DTA_GKSection_%1_3_7_%2_all")
            .arg(density->getName())
            .arg(replication->getId()));
    EXPECT_FALSE(lane3->getUsableInStyle());
    EXPECT_EQ(lane3->getExternalName(), "Density by Lane DTA Exp (Rep)");
    EXPECT_EQ(connection->addMultiColumnFromColumn(density, { 3, 7 }), lane3);
    EXPECT_NE(connection->addMultiColumnFromColumn(density, { 3 }), lane3);
    // A model column of the derived name is taken as it is.
    GKColumn* existing
        = model->getType("GKSection")
              ->addColumn(density->getName() + "_4", "Kept", GKColumn::TimeSerie, GKColumn::eTemporal, true);
    EXPECT_EQ(connection->addMultiColumnFromColumn(density, { 4 }), existing);
    // Columns this connection did not declare derive nothing.
    GKColumn* lanes = model->getColumn("GKSection::nblanesAtt");
    ASSERT_NE(lanes, nullptr);
    EXPECT_EQ(connection->addMultiColumnFromColumn(lanes, { 1 }), nullptr);
    EXPECT_EQ(connection->addPollutantColumnFromColumn(lanes, "NOx"), nullptr);

    YXDBConnection::PollutionAttributes& origins = access.pollution(A::ePollutionOriginCentroids);
    YXDBConnection::PollutionAttributes& destinations = access.pollution(A::ePollutionDestinationCentroids);
    ASSERT_EQ(origins.attributes[A::ePollutantAmount].columns.size(), 2u);
    GKColumn* carrier = origins.attributes[A::ePollutantAmount].columns[0];
    EXPECT_EQ(carrier, result("GKCentroid", "centroid origin vpollutant", replication));
    EXPECT_EQ(carrier->getExternalName(), "Pollutant (Origin) DTA Exp (Rep)");
    EXPECT_EQ(carrier->getRealColumn(), origins.attributes[A::ePollutantAmount].columns[1]);
    GKColumn* nox = connection->addPollutantColumnFromColumn(carrier, "NOx");
    GKColumn* co = connection->addPollutantColumnFromColumn(carrier, "CO");
    ASSERT_TRUE(nox && co && nox != co);
    EXPECT_EQ(connection->addPollutantColumnFromColumn(carrier, "NOx"), nox);
    EXPECT_EQ(nox->getName(),
        QStringLiteral("DYNAMIC::DTA_GKCentroid_%1 NOx_%2_all")
            .arg(carrier->getName())
            .arg(replication->getId()));
    EXPECT_EQ(nox->getExternalName(), "NOx Pollutant (Origin) DTA Exp (Rep)");
    EXPECT_EQ(access.declaration(nox)->description, "NOx Pollutant (Origin)");
    EXPECT_TRUE(nox->getUsableInStyle());
    EXPECT_EQ(nox->getRealColumn(), nullptr);

    // Origins and destinations: their own carriers, one description for both.
    EXPECT_NE(destinations.attributes[A::ePollutantAmount].columns[0], carrier);
    EXPECT_EQ(destinations.attributes[A::ePollutantKey].description,
        origins.attributes[A::ePollutantKey].description);
    EXPECT_EQ(origins.attributes[A::ePollutantKey].description->getUniqueName(), "GKCentroid npollutant_K");
    EXPECT_EQ(origins.attributes[A::ePollutantKey].description->getNullValue(), -1.0);
    GKColumn* sectionCarrier
        = access.pollution(A::ePollutionSections).attributes[A::ePollutantKey].columns[0];
    EXPECT_EQ(sectionCarrier->getExternalName(), "Name DTA Exp (Rep)");
}

TEST_F(ResultColumnsTest, CentroidTablesHoldTheSelectedCentroidsOfTheDemand)
{
    GKCentroid* both = centroid(true, true);
    GKCentroid* origin = centroid(true, false);
    GKCentroid* destination = centroid(false, true);
    // A configuration no matrix of the demand uses.
    auto* unused = create<GKCentroidConfiguration>("GKCentroidConfiguration");
    ASSERT_NE(unused, nullptr);
    GKCentroid* elsewhere = centroid(true, true, unused);
    // The pedestrian coupling's centroids never have statistics.
    GKType* legion = model->registerType("LegionCentroid", "GKCentroid");
    legion->setFactory(model->getType("GKCentroid")->getFactory());
    GKCentroid* pedestrian = centroid(true, true, nullptr, "LegionCentroid");
    ASSERT_TRUE(pedestrian && pedestrian->isA("LegionCentroid"));

    GKScenarioInputData& data = scenario->getInputData();
    data.setOriginStatistics(GKScenarioInputData::eAll);
    data.setDestinationStatistics(GKScenarioInputData::eNone);
    data.setStoreStatistics(true);
    auto connection = setUpRun(replication, { car });
    YXDBConnectionTestAccess access(*connection);
    GKSQLStatisticalCalculator& calculator = connection->getCalculator();
    const unsigned int origins = access.centroidsTable(true);
    const unsigned int destinations = access.centroidsTable(false);
    ASSERT_NE(origins, YXDBConnection::undeclaredType);
    ASSERT_NE(destinations, YXDBConnection::undeclaredType);
    EXPECT_NE(origins, destinations);

    const struct
    {
        GKCentroid* centroid;
        int origins, destinations;
    } expected[] = { { both, 0, 0 }, { origin, 1, -1 }, { destination, -1, -1 }, { elsewhere, -1, -1 },
        { pedestrian, -1, -1 } };
    for (const auto& e : expected) {
        EXPECT_EQ(calculator.getArrayPositionForObject(origins, e.centroid->getId()), e.origins)
            << e.centroid->getId();
        EXPECT_EQ(calculator.getArrayPositionForObject(destinations, e.centroid->getId()), e.destinations)
            << e.centroid->getId();
    }
    EXPECT_EQ(calculator.getSubObjects("MICENT_O"), QVector<unsigned int>({ 0, car->getId() }));

    // Columns bound to the tables: the virtual queues are one pair of columns for both directions.
    const auto& originQueue = access.centroids(true).attributes[A::eTripMeanVirtualQueue].columns;
    EXPECT_EQ(originQueue, access.centroids(false).attributes[A::eTripMeanVirtualQueue].columns);
    EXPECT_NE(access.centroids(true).attributes[A::eTripVehicles].columns,
        access.centroids(false).attributes[A::eTripVehicles].columns);
    EXPECT_EQ(access.centroids(true).attributes[A::eTripVehicles].columns[0]->getExternalName(),
        "Vehicles (Origin) DTA Exp (Rep)");
}

TEST_F(ResultColumnsTest, StoredCentroidStatisticsWithoutHistoryDeclareTablesButNoColumns)
{
    centroid(true, true);
    GKScenarioInputData& data = scenario->getInputData();
    data.setOriginStatistics(GKScenarioInputData::eAll);
    data.setKeepHistoryStat(false);
    data.setStoreStatistics(true);
    auto connection = setUpRun(replication, {});
    YXDBConnectionTestAccess access(*connection);
    EXPECT_NE(access.centroidsTable(true), YXDBConnection::undeclaredType);
    EXPECT_NE(access.centroidsTable(false), YXDBConnection::undeclaredType);
    EXPECT_TRUE(access.centroids(true).attributes[A::eTripVehicles].columns.empty());
    EXPECT_EQ(result("GKCentroid", "centroid origin nbveh", replication), nullptr);

    // No centroid selected: no table.
    data.setOriginStatistics(GKScenarioInputData::eNone);
    auto none = setUpRun(newReplication("None"), {});
    EXPECT_EQ(YXDBConnectionTestAccess(*none).centroidsTable(true), YXDBConnection::undeclaredType);
}

TEST_F(ResultColumnsTest, IntervalAndRunValuesReachTheSeriesOfEachVehicleKey)
{
    // Bound as the results tables bind them; no section of the scenario's own selection, so that
    // this test's table is the only one that fills the columns.
    GKScenarioInputData& data = scenario->getInputData();
    data.setAllSectStatistics(false);
    data.setEntrancesStatistics(false);
    data.setExitsStatistics(false);
    data.setStoreStatistics(false);
    GKVehicle* truck = vehicle("Truck");
    auto* measured = create<GKSection>("GKSection");
    auto connection = setUpRun(replication, { car, truck });
    YXDBConnectionTestAccess access(*connection);
    GKSQLStatisticalCalculator& calculator = connection->getCalculator();
    const YXDBConnection::DeclaredAttribute& flow = access.sections().attributes[A::eSectionFlow];
    const YXDBConnection::DeclaredAttribute& speed = access.sections().attributes[A::eSectionSpeed];
    ASSERT_EQ(flow.columns.size(), 3u);
    const unsigned int table = calculator.declareType(
        model->getType("GKSection"), 0, "SECTIONRUN", false, 1, 2, GKTimeDuration(0, 15, 0, 0), 4, 0, true);
    calculator.declareDisgregatedObject(table, 0, 0);
    calculator.declareDisgregatedObject(table, 1, car->getId());
    calculator.declareDisgregatedObject(table, 2, truck->getId());
    const unsigned int flowId = calculator.declareAttribute(table,
        QVector<GKColumn*>(flow.columns.begin(), flow.columns.end()), flow.description, "flow",
        QVariant::Double, GKSQLStatisticalCalculator::eGivenValueAggregation, GKColumn::eNoConversion);
    const unsigned int speedId = calculator.declareAttribute(table,
        QVector<GKColumn*>(speed.columns.begin(), speed.columns.end()), speed.description, "speed",
        QVariant::Double, GKSQLStatisticalCalculator::eGivenAggregation, GKColumn::eSpeedConversion);
    calculator.declareObject(table, measured->getId());
    connection->startGathering();

    // Two intervals: total, cars and trucks; then the whole run.
    const double flows[2][3] = { { 120, 80, 40 }, { 100, 100, 0 } };
    for (const auto& interval : flows) {
        for (unsigned int slot = 0; slot < 3; ++slot)
            connection->addIntervalValue(table, measured->getId(), flowId, interval[slot], -1.0, slot);
        connection->addIntervalValue(table, measured->getId(), speedId, 48.5, 3.25, 0);
        connection->finishInterval(0.0f, false);
    }
    connection->addIntervalValue(table, measured->getId(), flowId, 110, -1.0, 0);
    connection->finishAggregationInterval();

    const struct
    {
        const char* key;
        double first, second;
    } expected[] = { { "all", 120, 100 }, { "Car", 80, 100 }, { "Truck", 40, 0 } };
    for (const auto& e : expected) {
        GKTimeSerie* series
            = measured->getDataValueTS(result("GKSection", "section flow", replication, e.key));
        ASSERT_NE(series, nullptr) << e.key;
        ASSERT_EQ(series->size(), 2) << e.key;
        EXPECT_EQ(series->getValue(0u), e.first) << e.key;
        EXPECT_EQ(series->getValue(1u), e.second) << e.key;
    }
    GKTimeSerie* total = measured->getDataValueTS(result("GKSection", "section flow", replication));
    EXPECT_EQ(total->getAggregatedValue(), 110.0);
    // The replication-free alias reads the same series.
    EXPECT_EQ(measured->getDataValueTS(alias("GKSection", "section flow")), total);
    GKTimeSerie* speeds = measured->getDataValueTS(result("GKSection", "section speed", replication));
    ASSERT_NE(speeds, nullptr);
    EXPECT_EQ(speeds->getValue(1u), 48.5);
    EXPECT_EQ(speeds->getDeviation(1u), 3.25);
    connection->Close(true);
}

TEST_F(ResultColumnsTest, WithoutPerTypeStatisticsTheTotalOfOneVehicleTypeKeepsItsOwnSeries)
{
    // Only the total is gathered: aliased to the type's column, the type's empty slot would
    // overwrite the total at every interval.
    scenario->getInputData().setVehTypeStatistics(false);
    auto connection = setUpRun(replication, { car });
    GKColumn* all = result("GKSection", "section flow", replication);
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->getRealColumn(), nullptr);
    EXPECT_EQ(alias("GKSection", "section flow")->getRealColumn(), all);

    auto* measured = create<GKSection>("GKSection");
    YXDBConnectionTestAccess access(*connection);
    const YXDBConnection::DeclaredAttribute& flow = access.sections().attributes[A::eSectionFlow];
    GKSQLStatisticalCalculator& calculator = connection->getCalculator();
    const unsigned int table = calculator.declareType(
        model->getType("GKSection"), 0, "SECTIONTOTAL", false, 1, 1, GKTimeDuration(0, 15, 0, 0), 4, 0, true);
    calculator.declareDisgregatedObject(table, 0, 0);
    calculator.declareDisgregatedObject(table, 1, car->getId());
    const unsigned int flowId = calculator.declareAttribute(table,
        QVector<GKColumn*>(flow.columns.begin(), flow.columns.end()), flow.description, "flow",
        QVariant::Double, GKSQLStatisticalCalculator::eGivenValueAggregation, GKColumn::eNoConversion);
    calculator.declareObject(table, measured->getId());
    connection->addIntervalValue(table, measured->getId(), flowId, 228.0, -1.0, 0);
    connection->finishInterval(0.0f, false);
    GKTimeSerie* total = measured->getDataValueTS(all);
    ASSERT_NE(total, nullptr);
    EXPECT_EQ(total->getValue(0u), 228.0);
}
