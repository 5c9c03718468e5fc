// O/D sources: trips rounded to whole vehicles, one source per type for every pair with trips,
// and the container that hands out the sources due in a step.
#include "KernelTestSupport.h"

#include "microkernel/demand/SourceContainer.h"
#include "microkernel/demand/VehicleGeneration.h"
#include "microkernel/demand/centroide.h"

#include <limits>
#include <list>

TEST_F(KernelTest, FractionalTripsAreRoundedByADraw)
{
    int threes = 0;
    for (int seed = 1; seed <= 1000; ++seed) {
        Destination pair;
        pair.trips = { { 2.5, 2.5 } };
        int stream = seed;
        RoundFractionalTrips(pair, 1, &stream);
        EXPECT_TRUE(pair.trips[0][1] == 2.0 || pair.trips[0][1] == 3.0) << seed;
        EXPECT_EQ(pair.trips[0][0], 2.5) << "the slice total stays";
        threes += pair.trips[0][1] == 3.0 ? 1 : 0;
    }
    // About half, within four standard deviations of 500.
    EXPECT_NEAR(threes, 500, 64);

    // Whole numbers draw nothing.
    Destination whole;
    whole.trips = { { 7, 3, 4 }, { 0, 0, 0 } };
    int stream = 99;
    RoundFractionalTrips(whole, 2, &stream);
    EXPECT_EQ(stream, 99);
    EXPECT_EQ(whole.trips[0][1], 3.0);
    EXPECT_TRUE(HasTrips(whole, 2));
    EXPECT_FALSE(HasTrips(Destination { nullptr, { { 0, 0, 0 } } }, 2));
}

TEST_F(KernelTest, SourcesForEveryTypeOfEachPairWithTrips)
{
    auto make = [&](int id) {
        auto record = std::make_unique<centroide>();
        record->id = id;
        centroide* kept = record.get();
        model().centroids[id] = std::move(record);
        return kept;
    };
    centroide* a = make(1);
    centroide* b = make(2);
    centroide* c = make(3);
    model().vehicleTypeCount = 2;
    model().randomSeed = 5;
    // a sends trips of type 2 only to b, none to c; b sends nothing; c has no table.
    a->destinations = { { nullptr, {} }, { b, { { 4, 0, 4 } } }, { c, { { 0, 0, 0 } } } };
    b->destinations = { { a, { { 0, 0, 0 } } }, { nullptr, {} }, { c, {} } };
    ASSERT_EQ(BuildSources(model()), 0);
    EXPECT_EQ(model().randomSeed, 5);
    ASSERT_EQ(model().sources.size(), 2u);
    std::list<source*> all;
    model().sourceContainer.RemoveAllSources(all);
    ASSERT_EQ(all.size(), 2u);
    int type = 1;
    for (const source* item : all) {
        EXPECT_EQ(item->origin, a);
        EXPECT_EQ(item->destination, b);
        EXPECT_EQ(item->vehicleType, type++);
        EXPECT_EQ(item->nextTime, std::numeric_limits<double>::max());
    }
    EXPECT_TRUE(model().sourceContainer.IsEmpty());
}

TEST_F(KernelTest, TheContainerHandsOutDueSourcesInOrder)
{
    source early { nullptr, nullptr, 10.0 };
    source first { nullptr, nullptr, 20.0 };
    source second { nullptr, nullptr, 20.0 };
    source late { nullptr, nullptr, 20.8 };
    source waiting { nullptr, nullptr, 500.0, 2, 3.0 };
    SourceContainer container;
    for (source* item : { &late, &first, &second, &waiting })
        container.AddSource(item);
    std::list<source*> due;
    // A step of 0.75 s at t = 20: the pending one first, then the timed ones within the step, in
    // the order in which they were added.
    container.RemoveValidSource2Generate(due, 20.0, 0.75);
    EXPECT_EQ(due, (std::list<source*> { &waiting, &first, &second }));
    // The pending source comes back every step until its vehicles have entered.
    container.AddSource(due);
    container.RemoveValidSource2Generate(due, 100.0, 0.75);
    EXPECT_EQ(due, (std::list<source*> { &waiting }));
    waiting.pendingASAP = 0;
    container.AddSource(&waiting);
    // A key outside the step ends the pass, even with later keys inside it.
    container.AddSource(&early);
    container.RemoveValidSource2Generate(due, 20.0, 0.75);
    EXPECT_TRUE(due.empty());
    EXPECT_EQ(container.RemoveFirstSource(), &early);
    container.RemoveAllSources(due);
    EXPECT_EQ(due, (std::list<source*> { &first, &second, &late, &waiting }));
    EXPECT_EQ(container.RemoveFirstSource(), nullptr);
}
