#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/demand/GKODMatrix.h"
#include "kernel/demand/GKODRoute.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/scenario/GKDestinationChange.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/tests/commands/CommandTestSupport.h"

class GKCentroidDelCmdTest : public CommandModelTest
{
protected:
    void SetUp() override
    {
        CommandModelTest::SetUp();
        configuration = create<GKCentroidConfiguration>("GKCentroidConfiguration");
        for (GKCentroid** centroid : { &a, &b, &c }) {
            *centroid = placed<GKCentroid>("GKCentroid");
            configuration->addCentroid(*centroid);
        }
        matrix = create<GKODMatrix>("GKODMatrix");
        configuration->addODMatrix(matrix);
        model->getCommander().addCommand(nullptr);
    }

    GKCentroidConfiguration* configuration = nullptr;
    GKCentroid* a = nullptr;
    GKCentroid* b = nullptr;
    GKCentroid* c = nullptr;
    GKODMatrix* matrix = nullptr;
};

TEST_F(GKCentroidDelCmdTest, UndoGivesBackTripsRoutesAndStatistics)
{
    matrix->setTrips(a, b, 12.5);
    matrix->setTrips(b, b, 3);
    matrix->setTrips(b, c, 7);
    matrix->setTrips(c, a, 1);
    matrix->setICSPPercentage(a, b, 40);
    auto* loop = create<GKODRoute>("GKODRoute");
    loop->setCentroids(b, b);
    auto* out = create<GKODRoute>("GKODRoute");
    out->setCentroids(b, c);
    configuration->addRoute(loop);
    configuration->addRoute(out);
    matrix->setRoutePercentage(out, 25);
    auto* scenario = create<GKScenario>("GKScenario");
    GKScenarioInputData& in = scenario->getInputData();
    in.addOriginToList(b);
    in.addDestinationToList(b);
    in.setStoreAllPairsPathStat(false);
    in.addPairForPathStat(b->getId(), c->getId());
    in.addPairForPathStat(a->getId(), c->getId());

    auto* rerouting = create<GKDestinationChange>("GKDestinationChange");
    rerouting->setOrigin(b);
    rerouting->setDestination(c);
    rerouting->setNewDestination(b);

    deleteObjects({ b });
    EXPECT_EQ(rerouting->getOrigin(), nullptr);
    EXPECT_EQ(rerouting->getDestination(), c);
    EXPECT_EQ(rerouting->getNewDestination(), nullptr);
    EXPECT_EQ(configuration->getCentroids(), (QVector<GKCentroid*> { a, c }));
    EXPECT_EQ(loop->getOriginCentroid(), nullptr);
    EXPECT_EQ(loop->getDestinationCentroid(), nullptr);
    EXPECT_EQ(out->getOriginCentroid(), nullptr);
    EXPECT_EQ(out->getDestinationCentroid(), c);
    EXPECT_FLOAT_EQ(matrix->getRoutePercentage(out), 0);
    EXPECT_FALSE(in.isCentroidInOriginStatistics(b) || in.isCentroidInDestinationStatistics(b));
    EXPECT_EQ(in.getPairsForPathStat().size(), 1);
    EXPECT_DOUBLE_EQ(matrix->getTrips(c, a), 1);

    model->getCommander().undoCommand();
    EXPECT_TRUE(configuration->getCentroids().contains(b));
    EXPECT_EQ(rerouting->getOrigin(), b);
    EXPECT_EQ(rerouting->getNewDestination(), b);
    EXPECT_DOUBLE_EQ(matrix->getTrips(a, b), 12.5);
    EXPECT_DOUBLE_EQ(matrix->getTrips(b, b), 3);
    EXPECT_DOUBLE_EQ(matrix->getTrips(b, c), 7);
    EXPECT_DOUBLE_EQ(matrix->getTrips(c, a), 1);
    EXPECT_FLOAT_EQ(matrix->getICSPPercentage(a, b), 40);
    EXPECT_EQ(loop->getOriginCentroid(), b);
    EXPECT_EQ(loop->getDestinationCentroid(), b);
    EXPECT_EQ(out->getOriginCentroid(), b);
    EXPECT_FLOAT_EQ(matrix->getRoutePercentage(out), 25);
    EXPECT_TRUE(in.isCentroidInOriginStatistics(b) && in.isCentroidInDestinationStatistics(b));
    EXPECT_EQ(in.getPairsForPathStat().size(), 2);

    // Redo takes the same values out again.
    model->getCommander().doCommand();
    EXPECT_FALSE(configuration->getCentroids().contains(b));
    EXPECT_EQ(out->getOriginCentroid(), nullptr);
}
