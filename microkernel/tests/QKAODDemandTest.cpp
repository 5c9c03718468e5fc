// The O/D demand records: slices, centroids with their connections, destination tables and trips.
#include "KernelTestSupport.h"
#include "NetworkBuilder.h"

#include "microkernel/demand/centroide.h"
#include "microkernel/input/QKAODDemand.h"
#include "microkernel/network/YXKSection.h"

namespace {

centroide* newCentroid(int id)
{
    auto* c = new centroide;
    c->id = id;
    return c;
}

QKACenConnection connection(int kind, int object, double percentage, int direction = 0)
{
    QKACenConnection c;
    c.objectKind = kind;
    c.object = object;
    c.percentage = percentage;
    c.direction = direction;
    return c;
}

} // namespace

TEST_F(KernelTest, ANodeConnectionSharesItsPercentageAmongTheSectionsNotReachedDirectly)
{
    NetworkBuilder net;
    net.section(1, 0, 0, 200, 0, 1, 50, 0, 10);
    net.section(2, 210, 0, 410, 0, 1, 50, 10, 0);
    net.section(3, 205, 10, 205, 210, 1, 50, 10, 0);
    net.section(4, 205, -10, 205, -210, 1, 50, 10, 0);
    for (int out : { 2, 3, 4 })
        net.turning(10, 1, out, 1, 1, 1, 1);
    net.node(10);
    ASSERT_EQ(net.build(), 0);
    QKAODDemand demand;
    centroide* c = newCentroid(100);
    ASSERT_EQ(demand.addCentroid(c), 0);
    demand.addCenConnections(c,
        { connection(QKACenConnection::eSection, 2, 40.0), connection(QKACenConnection::eNode, 10, 60.0) },
        0);
    ASSERT_EQ(c->entrances.size(), 3u);
    EXPECT_EQ(c->entrances[0].section, model().GetSection(2));
    EXPECT_EQ(c->entrances[0].percentage, 40.0);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_NE(c->entrances[i].section, model().GetSection(2));
        EXPECT_EQ(c->entrances[i].percentage, 30.0);
    }
    // A connection to a section the network does not hold is left out, with a warning.
    printed().clear();
    demand.addCenConnections(c, { connection(QKACenConnection::eSection, 77, 100.0) }, 0);
    EXPECT_TRUE(c->entrances.empty());
    EXPECT_NE(printed().find("section '77' is ignored"), std::string::npos);
    demand.addCenConnections(c,
        { connection(QKACenConnection::eSection, 2, 40.0), connection(QKACenConnection::eNode, 10, 60.0) },
        0);
    // As a destination the node stands for its entrance.
    demand.addCenConnections(c, { connection(QKACenConnection::eNode, 10, 100.0, 1) }, 1);
    ASSERT_EQ(c->exits.size(), 1u);
    EXPECT_EQ(c->exits[0].section, model().GetSection(1));
    EXPECT_TRUE(c->entrances.size() == 3u);
}

TEST_F(KernelTest, CentroidsGetTablesSeedsAndTrips)
{
    QKAODDemand demand;
    printed().clear();
    demand.finishAddingCentroids();
    EXPECT_EQ(printed(), "Can't Load O-D matrix: No centroids defined for this network\n");
    EXPECT_EQ(demand.addCentroid(nullptr), 1002);

    model().randomSeed = 4321;
    centroide* origin = newCentroid(5);
    centroide* low = newCentroid(3);
    centroide* high = newCentroid(9);
    for (centroide* c : { origin, low, high })
        ASSERT_EQ(demand.addCentroid(c), 0);
    demand.finishAddingCentroids();
    EXPECT_EQ(low->position, 0);
    EXPECT_EQ(origin->position, 1);
    EXPECT_EQ(high->position, 2);
    EXPECT_EQ(origin->destinations.size(), 3u);
    EXPECT_EQ(model().randomSeed, 4321);
    for (centroide* c : { origin, low, high }) {
        EXPECT_GE(c->seed, 1);
        EXPECT_LE(c->seed, 99999);
    }
    model().SetConstantAssignmentSeed(true);
    InitCentroidSeeds(model());
    EXPECT_EQ(high->seed, 4321);

    demand.setNbVehiclesNOPT(2);
    demand.setDestination(origin, 2, high);
    ASSERT_EQ(demand.iniTrips(origin, 2, 2), 0);
    EXPECT_EQ(demand.iniTrips(origin, 7, 2), 1);
    demand.setTrips(origin, 2, 1, 2, 4.5);
    demand.setTrips(origin, 2, 1, 1, 1.0);
    ASSERT_EQ(demand.iniTrips(origin, 2, 2), 0);
    const Destination& pair = origin->destinations[2];
    EXPECT_EQ(pair.destination, high);
    EXPECT_TRUE(pair.trips[0].empty());
    EXPECT_EQ(pair.trips[1], (std::vector<double> { 5.5, 1.0, 4.5 }));

    // Completion: a pair whose origin has entrances and whose destination has exits gets its
    // destination even without trips.
    origin->entrances.push_back({});
    low->exits.push_back({});
    demand.completeData(QStringLiteral("matrix"));
    EXPECT_EQ(origin->destinations[0].destination, low);
    EXPECT_EQ(origin->destinations[2].destination, high);
    EXPECT_EQ(low->destinations[1].destination, nullptr);
    EXPECT_EQ(model().odDemandName, QStringLiteral("matrix"));
}
