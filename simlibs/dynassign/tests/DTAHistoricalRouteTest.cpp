// O/D routes of the model's matrices in a one-shot run: read per destination and origin, followed
// section by section, and drawn by their percentages for the vehicles the engine generates.
#include "simlibs/dynassign/centroids/DTAHistoricalRoute.h"
#include "kernel/demand/GKODMatrix.h"
#include "kernel/demand/GKODRoute.h"
#include "kernel/network/GKCenConnection.h"
#include "kernel/network/GKCentroid.h"
#include "simlibs/dynassign/DTARandom.h"
#include "simlibs/dynassign/tests/DTATestSimulator.h"

#include <limits>
#include <memory>

class DTAHistoricalRouteTest : public DTAFixtureTest
{
protected:
    void SetUp() override
    {
        DTAFixtureTest::SetUp();
        o = create<GKCentroid>("GKCentroid");
        z = create<GKCentroid>("GKCentroid");
        link(o, a, GKObjectConnection::eTo);
        link(z, d, GKObjectConnection::eFrom);
        matrix = create<GKODMatrix>("GKODMatrix");
        // Made in this order, so the routes' ids follow it.
        viaC = route("via C", { a, c, d }, 30.0f);
        viaB = route("via B", { a, b, d }, 50.0f);
        unused = route("unused", { a, b, d }, 0.0f);
    }

    void link(GKCentroid* centroid, GKGeoObject* object, GKObjectConnection::GKObjectConnectionType type)
    {
        auto* connection = create<GKCenConnection>("GKCenConnection");
        connection->setConnectionObject(object);
        connection->setConnectionType(type);
        centroid->addConnection(connection);
    }

    GKODRoute* route(const char* name, std::initializer_list<GKSection*> sections, float percentage)
    {
        auto* made = create<GKODRoute>("GKODRoute");
        made->setName(QLatin1String(name));
        for (GKSection* section : sections)
            made->add(section);
        made->setCentroids(o, z);
        matrix->setRoutePercentage(made, percentage);
        return made;
    }

    /// O sends 36 vehicles to Z in one hour, all of them allowed to take the O/D routes.
    DTANetworkSource routeSource() const
    {
        DTANetworkSource result;
        result.model = model;
        result.initialTime = 8 * 3600;
        result.randomSeed = 5;
        DTACentroidSource origin;
        origin.id = o->getId();
        origin.origin = true;
        origin.entrances = { { a->getId(), 100.0 } };
        DTACentroidSource destination;
        destination.id = z->getId();
        destination.destination = true;
        destination.exits = { { d->getId(), 100.0 } };
        result.centroids = { origin, destination };
        DTADemandItemSource item;
        item.vehicle = car;
        item.from = 8 * 3600;
        item.duration = 3600;
        item.trips[qMakePair(o->getId(), z->getId())] = 36.0;
        item.matrix = matrix;
        result.schedule = { item };
        result.vehiclePercentages[car] = { 100.0, 0.0, 0.0, 0.0, 0.0 };
        return result;
    }

    std::unique_ptr<TestDTASimulator> start()
    {
        auto simulator = std::make_unique<TestDTASimulator>();
        DTAManager& manager = DTAManager::getManager();
        simulator->setDTAManager(&manager);
        simulator->setReplication(routeSource());
        DTADescription& description = manager.getDescription();
        description.cycleTime = 600;
        description.routeChoiceType = 0;
        description.configure();
        manager.setSimulator(simulator.get());
        simulator->headways[{ o->getId(), z->getId() }] = 100.0;
        simulator->initOneShotDTASimulation();
        return simulator;
    }

    DTACentroid* origin() const
    {
        return DTAManager::getManager().getNetwork().getOriginCentroid(o->getId());
    }
    DTACentroid* destination() const
    {
        return DTAManager::getManager().getNetwork().getDestCentroid(z->getId());
    }
    DTASection* section(GKSection* s) const
    {
        return DTAManager::getManager().getNetwork().getSection(s->getId());
    }
    DTAHistoricalRoute* historical(GKODRoute* odRoute) const
    {
        return dynamic_cast<DTAHistoricalRoute*>(
            destination()->getHistoricalRoute(origin(), static_cast<int>(odRoute->getId())));
    }

    GKCentroid* o = nullptr;
    GKCentroid* z = nullptr;
    GKODMatrix* matrix = nullptr;
    GKODRoute* viaC = nullptr;
    GKODRoute* viaB = nullptr;
    GKODRoute* unused = nullptr;
};

TEST_F(DTAHistoricalRouteTest, RoutesAreReadWithTheirPercentagesAndDrawnInIdOrder)
{
    auto simulator = start();
    ASSERT_TRUE(destination()->hasHistoricalRoutesDefined(origin()));
    ASSERT_NE(historical(viaC), nullptr);
    ASSERT_NE(historical(viaB), nullptr);
    // A route with 0 % is not read at all.
    EXPECT_EQ(historical(unused), nullptr);
    EXPECT_DOUBLE_EQ(historical(viaC)->getPercentage(0, 0), 0.3);
    EXPECT_DOUBLE_EQ(historical(viaB)->getPercentage(0, 0), 0.5);
    EXPECT_EQ(historical(viaC)->getDestination(), destination());
    EXPECT_EQ(historical(viaC)->getName(), QStringLiteral("via C"));

    // (draw, chosen route or none, answer)
    const struct
    {
        double draw;
        GKODRoute* chosen;
        int answer;
    } cases[] = {
        { 0.1, viaC, 0 }, { 0.3, viaC, 0 }, // the cumulative share of the first route chooses it
        { 0.6, viaB, 0 }, { 0.8, viaB, 0 }, { 0.9, nullptr, -1 }, // nothing left to the initial trees
    };
    for (const auto& row : cases) {
        DTAPath* chosen = reinterpret_cast<DTAPath*>(1);
        EXPECT_EQ(destination()->getHistoricalRoutesContainer().choiceHistoricaRoute(
                      origin(), 0, 0, row.draw, &chosen),
            row.answer)
            << row.draw;
        EXPECT_EQ(chosen, row.chosen ? historical(row.chosen) : nullptr) << row.draw;
    }
    // An origin without routes chooses nothing and answers 0.
    DTAPath* none = nullptr;
    EXPECT_EQ(
        destination()->getHistoricalRoutesContainer().choiceHistoricaRoute(destination(), 0, 0, 0.1, &none),
        0);
    EXPECT_EQ(none, nullptr);
}

TEST_F(DTAHistoricalRouteTest, ARouteIsFollowedSectionBySection)
{
    auto simulator = start();
    DTAHistoricalRoute* route = historical(viaC);
    ASSERT_NE(route, nullptr);
    ASSERT_TRUE(route->isCorrect());
    EXPECT_EQ(route->getEntranceSection(), section(a));
    EXPECT_EQ(route->getExitSection(), section(d));
    // A's turnings are to B (0) and to C (1).
    EXPECT_EQ(route->getNextIndexCnxa(0, section(a), 0), 1);
    EXPECT_EQ(route->getNextSectionPointer(0, section(a), 0), section(c));
    EXPECT_EQ(route->getNextCnxaPointer(0, section(c), 0)->getDestination(), section(d));
    EXPECT_EQ(route->getNextSectionId(0, section(c), 0), static_cast<int>(d->getId()));
    EXPECT_EQ(route->getNextSectionId(0, section(d), 0), -1);
    EXPECT_EQ(route->getNextIndexCnxa(0, section(d), 0), -1);
    EXPECT_EQ(route->getNextSectionId(0, section(b), 0), -3);
    EXPECT_EQ(route->getNextIndexCnxa(0, section(b), 0), -3);
    // A starting position past the section: it is not on the rest of the route.
    EXPECT_EQ(route->getNextSectionId(0, section(a), 1), -3);
    EXPECT_TRUE(route->checkCentroidDestinationReached(0, section(d)));
    EXPECT_FALSE(route->checkCentroidDestinationReached(0, section(c)));
    EXPECT_TRUE(route->checkVehicleFeasiblePath(0, section(a), 0));
    EXPECT_FALSE(route->checkVehicleFeasiblePath(0, section(b), 0));

    // Lengths and free-flow costs by hand; leaving through D costs its 10 s.
    EXPECT_NEAR(route->getRealDistanceFromSection(0, section(a), 0),
        a->length3D(0) + ac->length3D(0) + c->length3D(0) + cd->length3D(0) + d->length3D(0), 1e-6);
    EXPECT_NEAR(
        route->getCostFromSection(0, section(a), 0, -1), freeFlow(a, ac) + freeFlow(c, cd) + 10.0, 1e-3);
    const double largest = std::numeric_limits<double>::max();
    EXPECT_EQ(route->getCostFromSection(0, section(b), 0, -1), largest);
    EXPECT_EQ(route->getRealDistanceFromSection(0, section(b), 0), largest);
    // The run keeps no travel times: every answer is 0. Kept, a section off the route has none.
    EXPECT_FALSE(route->getAllowTravelTime());
    EXPECT_EQ(route->getTravelTimeFromSection(0, section(b), 0, -1), 0.0);
    route->setAllowTravelTime(true);
    EXPECT_EQ(route->getTravelTimeFromSection(0, section(b), 0, -1), largest);
    EXPECT_EQ(route->getTravelTimeFromSection(0, section(a), 0, -1), 0.0);
    EXPECT_EQ(route->copy(), nullptr);
}

TEST_F(DTAHistoricalRouteTest, VehiclesFollowTheRoutesTheirDrawsChoose)
{
    auto simulator = start();
    while (simulator->getTime() < 1200.0)
        simulator->simulateStepOneShot();
    // Five numbers per vehicle: r1, r3 from the destination stream, r2, r4, r5 from the origin's. r4 is
    // below the O/D-route share of 1, so r3 draws among the routes: up to 0.3 via C, up to 0.8 via B,
    // else the assignment's own tree.
    int originSeed = 11;
    int destinationSeed = 17;
    ASSERT_EQ(simulator->decisions.size(), 12u);
    bool sawC = false, sawB = false, sawTree = false;
    for (const TestDTASimulator::Decision& decision : simulator->decisions) {
        randomUniform(&destinationSeed);
        randomUniform(&originSeed);
        const double r3 = randomUniform(&destinationSeed);
        randomUniform(&originSeed);
        randomUniform(&originSeed);
        const QString expected = r3 <= 0.3 ? QStringLiteral("via C")
            : r3 <= 0.8                    ? QStringLiteral("via B")
                                           : QStringLiteral("08:00:00 (1)");
        EXPECT_EQ(decision.path, expected) << decision.time << " r3 " << r3;
        EXPECT_EQ(decision.entrance, a->getId());
        sawC = sawC || expected == QStringLiteral("via C");
        sawB = sawB || expected == QStringLiteral("via B");
        sawTree = sawTree || expected == QStringLiteral("08:00:00 (1)");
    }
    EXPECT_TRUE(sawC && sawB) << "the draws reach both routes";
    // Trips take under a minute: every vehicle has left and handed its route back.
    EXPECT_EQ(historical(viaC)->getNbVehicles(), 0u);
    EXPECT_EQ(historical(viaB)->getNbVehicles(), 0u);
    (void)sawTree;
}
