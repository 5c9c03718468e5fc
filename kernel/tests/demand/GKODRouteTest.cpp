#include "kernel/demand/GKODRoute.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/core/GKFolder.h"
#include "kernel/demand/GKODMatrix.h"
#include "kernel/tests/demand/DemandNetworkTest.h"
#include "pathforest/NSPForest.h"
#include "pathforest/NSPTree.h"

#include <memory>

// Sections s1 -> s2 through node n (one turning), s3 apart; origin o feeds s1, destination d takes s2.
class GKODRouteTest : public DemandNetworkTest
{
protected:
    void SetUp() override
    {
        DemandNetworkTest::SetUp();
        s1 = section;
        s2 = newSection(polyline({ GKPoint(110, 0, 0), GKPoint(200, 0, 0) }), 2);
        s3 = newSection(polyline({ GKPoint(300, 0, 0), GKPoint(400, 0, 0) }), 2);
        node = create<GKNode>("GKNode");
        join(node, s1, s2);
        s1->setDestination(node);
        s2->setOrigin(node);
        end = create<GKNode>("GKNode");
        s2->setDestination(end);
        o = newCentroid("o", false, false);
        d = newCentroid("d", false, false);
        link(o, s1, GKObjectConnection::eTo);
        link(d, s2, GKObjectConnection::eFrom);
        configuration->addCentroid(o);
        configuration->addCentroid(d);
    }

    void link(GKCentroid* centroid, GKGeoObject* object, GKObjectConnection::GKObjectConnectionType type)
    {
        auto* connection = create<GKCenConnection>("GKCenConnection");
        connection->setConnectionObject(object);
        connection->setConnectionType(type);
        centroid->addConnection(connection);
    }

    GKODRoute* newRoute(std::initializer_list<GKSection*> sections, GKCentroid* from, GKCentroid* to)
    {
        auto* route = create<GKODRoute>("GKODRoute");
        for (GKSection* item : sections)
            route->add(item);
        route->setCentroids(from, to);
        configuration->addRoute(route);
        return route;
    }

    GKSection* s1 = nullptr;
    GKSection* s2 = nullptr;
    GKSection* s3 = nullptr;
    GKNode* node = nullptr;
    GKNode* end = nullptr;
    GKCentroid* o = nullptr;
    GKCentroid* d = nullptr;
};

TEST_F(GKODRouteTest, EqualityComparesSectionsAndEndsButNotTheConfiguration)
{
    GKODRoute* route = newRoute({ s1, s2 }, o, d);
    GKODRoute other(*route);
    auto* elsewhere = create<GKCentroidConfiguration>("GKCentroidConfiguration");
    other.setCentroidConfiguration(elsewhere);
    EXPECT_TRUE(*route == other);
    other.setCentroids(d, d);
    EXPECT_FALSE(*route == other);
    GKRoute plain;
    plain.add(s1);
    plain.add(s2);
    EXPECT_FALSE(*route == plain);
}

TEST_F(GKODRouteTest, EndCentroidsMustReachTheEndSections)
{
    GKODRoute* route = newRoute({ s1, s2 }, o, d);
    int id = -5;
    int kind = -5;
    EXPECT_TRUE(route->isCorrect(&id, &kind, nullptr));
    EXPECT_TRUE(newRoute({}, o, d)->isCorrect(&id, &kind, nullptr));

    // A destination fed only through the last section's end node is correct.
    GKCentroid* atNode = newCentroid("n", false, false);
    link(atNode, end, GKObjectConnection::eFrom);
    route->setCentroids(o, atNode);
    EXPECT_TRUE(route->isCorrect(&id, &kind, nullptr));

    // Wrong ends: the destination is reported first, then the origin.
    route->setCentroids(d, o);
    EXPECT_FALSE(route->isCorrect(&id, &kind, nullptr));
    EXPECT_EQ(id, int(o->getId()));
    EXPECT_EQ(kind, 1);
    route->setCentroids(d, d);
    EXPECT_FALSE(route->isCorrect(&id, &kind, nullptr));
    EXPECT_EQ(id, int(d->getId()));
    EXPECT_EQ(kind, 0);
    // Null outputs: the answer only.
    EXPECT_FALSE(route->isCorrect(nullptr, nullptr, nullptr));
    // A gap in the sections fails the route check first.
    GKODRoute* gap = newRoute({ s1, s3 }, o, d);
    EXPECT_FALSE(gap->isCorrect(&id, &kind, nullptr));
    EXPECT_EQ(id, int(s3->getId()));
}

TEST_F(GKODRouteTest, RoutesFollowATreeUntilItLeavesTheSections)
{
    NSPForest forest(NSPForest::Dynamic);
    forest.addSection(int(s1->getId()));
    forest.addSection(int(s2->getId()));
    forest.addSection(99999); // not a section of the model
    forest.addConnection(0, 0, 1);
    forest.addConnection(1, 0, 2);
    forest.addConnection(2, 0, 0); // a cycle back to the start
    NSPTree tree(3);
    tree.setNext(0, 0);
    tree.setNext(1, 0);
    tree.setNext(2, 0);

    GKODRoute built(o, s1, d, forest, tree);
    EXPECT_EQ(built.getRoute(), (QVector<GKSection*> { s1, s2 }));
    EXPECT_EQ(built.getCentroidConfiguration(), configuration);
    EXPECT_EQ(built.getOriginCentroid(), o);
    EXPECT_EQ(built.getDestinationCentroid(), d);

    GKODRoute byIds(model, o->getId(), s1->getId(), d->getId(), forest, tree);
    EXPECT_TRUE(byIds == built);
    GKODRoute missing(model, o->getId(), 99999, d->getId(), forest, tree);
    EXPECT_TRUE(missing.getRoute().isEmpty());
    EXPECT_EQ(missing.getOriginCentroid(), nullptr);
    EXPECT_EQ(missing.getCentroidConfiguration(), nullptr);

    // A tree that loops through sections of the model still ends.
    NSPForest loop(NSPForest::Dynamic);
    loop.addSection(int(s1->getId()));
    loop.addSection(int(s2->getId()));
    loop.addConnection(0, 0, 1);
    loop.addConnection(1, 0, 0);
    NSPTree both(2);
    GKODRoute bounded(o, s1, d, loop, both);
    EXPECT_LE(bounded.getRoute().size(), 3);
}

TEST_F(GKODRouteTest, RepairsEndCentroidsFromTheConfiguration)
{
    GKODRoute* route = newRoute({ s1, s2 }, nullptr, nullptr);
    EXPECT_TRUE(route->autoFixCentroids(true));
    EXPECT_EQ(route->getDestinationCentroid(), d);
    EXPECT_TRUE(route->autoFixCentroids(false));
    EXPECT_EQ(route->getOriginCentroid(), o);
    GKODRoute* lonely = newRoute({ s3 }, nullptr, nullptr);
    EXPECT_FALSE(lonely->autoFixCentroids(true));
    EXPECT_FALSE(newRoute({}, nullptr, nullptr)->autoFixCentroids(false));
}

TEST_F(GKODRouteTest, FindRouteNeedsOneMatchingEndAndTheSameSections)
{
    EXPECT_EQ(configuration->findRoute(o, d, { s1, s2 }), nullptr);
    GKODRoute* route = newRoute({ s1, s2 }, o, d);
    EXPECT_EQ(configuration->getRoutes()->getContents(), QList<GKObject*> { route });
    EXPECT_EQ(route->getCentroidConfiguration(), configuration);
    EXPECT_EQ(configuration->findRoute(o, o, { s1, s2 }), route);
    EXPECT_EQ(configuration->findRoute(d, o, { s1, s2 }), nullptr);
    EXPECT_EQ(configuration->findRoute(o, d, { s1 }), nullptr);
    configuration->removeRoute(route);
    EXPECT_TRUE(configuration->getRoutes()->getContents().isEmpty());
    configuration->addRoute(route);
}

TEST_F(GKODRouteTest, StoredRouteAndItsPercentagesComeBackEqual)
{
    GKODRoute* route = newRoute({ s1, s2 }, o, d);
    auto* matrix = create<GKODMatrix>("GKODMatrix");
    configuration->addODMatrix(matrix);
    matrix->setRoutePercentage(route, 37.5f);

    auto* copy = create<GKODRoute>("GKODRoute");
    ASSERT_TRUE(recordRoundTrip(route, copy, model));
    EXPECT_TRUE(*copy == *route);
    EXPECT_EQ(copy->getCentroidConfiguration(), configuration);

    auto* matrixCopy = create<GKODMatrix>("GKODMatrix");
    ASSERT_TRUE(recordRoundTrip(matrix, matrixCopy, model));
    EXPECT_FLOAT_EQ(matrixCopy->getRoutePercentage(route), 37.5f);

    // Finishing the restore files a route its configuration does not hold.
    GKDataStream stream { QByteArray() };
    copy->postRestore(stream);
    EXPECT_TRUE(configuration->getRoutes()->isInside(copy));

    // A centroid leaving the configuration takes the percentages of the routes ending there.
    matrix->centroidRemoved(d);
    EXPECT_FLOAT_EQ(matrix->getRoutePercentage(route), 0.0f);
}

TEST_F(GKODRouteTest, DeletionClearsPercentagesAndUndoPutsThemBack)
{
    GKODRoute* first = newRoute({ s1 }, o, d);
    GKODRoute* route = newRoute({ s1, s2 }, o, d);
    GKODRoute* last = newRoute({ s2 }, o, d);
    auto* used = create<GKODMatrix>("GKODMatrix");
    auto* unused = create<GKODMatrix>("GKODMatrix");
    configuration->addODMatrix(used);
    configuration->addODMatrix(unused);
    used->setRoutePercentage(route, 12.25f);
    unused->setRoutePercentage(first, 3.0f);

    std::unique_ptr<GKObjectDelCmd> command(route->getDelCmd());
    ASSERT_NE(command, nullptr);
    command->doit();
    command->setDone(true);
    EXPECT_FLOAT_EQ(used->getRoutePercentage(route), 0.0f);
    EXPECT_EQ(configuration->getRoutes()->getContents(), (QList<GKObject*> { first, last }));
    EXPECT_EQ(unused->getRoutes().size(), 1);
    command->undoit();
    command->setDone(false);
    EXPECT_FLOAT_EQ(used->getRoutePercentage(route), 12.25f);
    EXPECT_EQ(configuration->getRoutes()->getContents(), (QList<GKObject*> { first, route, last }));
    EXPECT_EQ(route->getCentroidConfiguration(), configuration);
}
