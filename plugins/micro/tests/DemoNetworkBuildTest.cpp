// The sample project's crossroads built into the micro kernel through the plug-in: sections, lanes,
// the junction with its turnings, the world box and, with an O/D demand, the kernel centroids.
#include "DemoProjectTest.h"

#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSystem.h"
#include "kernel/demand/GKCentroidConfiguration.h"
#include "kernel/demand/GKODMatrix.h"
#include "kernel/demand/GKScheduleDemandItem.h"
#include "kernel/demand/GKTrafficDemand.h"
#include "kernel/demand/GKVehicle.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scenario/GKExperiment.h"
#include "kernel/scenario/GKReplication.h"
#include "kernel/scenario/GKScenario.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/tests/support/VemoraTestEnvironment.h"
#include "microkernel/input/QKASection.h"
#include "microkernel/input/QKATurning.h"
#include "microkernel/model/YXKModel.h"
#include "microkernel/network/YXKJunction.h"
#include "microkernel/network/YXKSection.h"
#include "plugins/micro/connection/GVemoraConnection.h"
#include "plugins/micro/run/GVemoraSimulatorPrivate.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>

namespace {

using DemoNetworkBuildTest = DemoProjectTest;

} // namespace

TEST_F(DemoNetworkBuildTest, CrossroadsReachesTheKernel)
{
    ASSERT_EQ(run->buildNetwork(replication), 0);
    const YXKModel& kernel = *YXKModel::getModel();
    GVemoraConnection& connection = *run->getConnection();

    // Eight straight arms of 180 m, each one micro part under its own id.
    ASSERT_EQ(kernel.sections.size(), 8u);
    const int lanes[4] = { 3, 2, 3, 2 };
    for (int i = 0; i < 4; ++i)
        for (GKSection* section : { inbound[i], outbound[i] }) {
            SCOPED_TRACE(section->getName().toStdString());
            EXPECT_EQ(connection.getNbMicroParts(section), 1);
            EXPECT_EQ(run->getVemoraId(section, 0), section->getId());
            const YXKSection* built = kernel.GetSection(int(section->getId()));
            ASSERT_NE(built, nullptr);
            EXPECT_EQ(built->GetNbLanes(), lanes[i]);
            const QKASection* record = connection.findQKASection(section, 0);
            ASSERT_NE(record, nullptr);
            EXPECT_NEAR(record->geometry.lengthA, 180.0, 1e-6);
            EXPECT_NEAR(record->geometry.lengthB, 180.0, 1e-6);
            EXPECT_NEAR(record->geometry.width, 3.5 * lanes[i], 1e-6);
            EXPECT_EQ(record->geometry.slopeDirection, 1);
            EXPECT_DOUBLE_EQ(record->geometry.slope, 0.0);
            ASSERT_EQ(int(record->lanes.size()), lanes[i]);
            // Kernel lanes count from the model's last lane.
            for (int k = 0; k < lanes[i]; ++k)
                EXPECT_EQ(record->lanes[size_t(k)].lane, lanes[i] - k);
        }
    // Inbound sections end at the crossroads, outbound ones start there; no node at the far ends.
    const QKASection* eastIn = connection.findQKASection(inbound[0], 0);
    EXPECT_EQ(eastIn->originNode, 0);
    EXPECT_NE(eastIn->destinationNode, 0);
    EXPECT_EQ(connection.findQKASection(outbound[0], 0)->originNode, eastIn->destinationNode);

    // One junction: four entrances, four exits, twelve turnings (three leave each inbound arm).
    ASSERT_EQ(kernel.GetNodes().size(), 1u);
    const nodo& junction = *kernel.GetNodes().begin()->second;
    EXPECT_EQ(junction.incoming.size(), 4u);
    EXPECT_EQ(junction.outgoing.size(), 4u);
    int turnings = 0;
    for (int i = 0; i < 4; ++i) {
        std::vector<QKATurning*> leaving;
        connection.readQKATurnings(int(inbound[i]->getId()), 0, leaving, true);
        EXPECT_EQ(leaving.size(), 3u);
        EXPECT_EQ(kernel.GetSection(int(inbound[i]->getId()))->GetNbCnxas(), 3);
        turnings += int(leaving.size());
    }
    EXPECT_EQ(turnings, 12);
    // East in (3 lanes) to North out (2 lanes): model lanes 0 … 2 and 0 … 1 in kernel numbers.
    std::vector<QKATurning*> entering;
    connection.readQKATurnings(int(outbound[1]->getId()), 0, entering, false);
    const QKATurning* eastToNorth = nullptr;
    for (const QKATurning* record : entering)
        if (record->origin == int(inbound[0]->getId()))
            eastToNorth = record;
    ASSERT_NE(eastToNorth, nullptr);
    EXPECT_EQ(eastToNorth->originFromLane, 1);
    EXPECT_EQ(eastToNorth->originToLane, 3);
    EXPECT_EQ(eastToNorth->destinationFromLane, 1);
    EXPECT_EQ(eastToNorth->destinationToLane, 2);
    EXPECT_EQ(eastToNorth->destination, int(outbound[1]->getId()));

    // The arms' ends span ±195 m; the world box adds 10 m on every side.
    double box[6];
    kernel.GetWorldCoordinates(&box[0], &box[1], &box[2], &box[3], &box[4], &box[5]);
    EXPECT_NEAR(box[0], -205.0, 1e-6);
    EXPECT_NEAR(box[1], -205.0, 1e-6);
    EXPECT_NEAR(box[3], 205.0, 1e-6);
    EXPECT_NEAR(box[4], 205.0, 1e-6);
}

TEST_F(DemoNetworkBuildTest, OriginDestinationDemandMakesTheKernelCentroids)
{
    addDemand();
    run->setSimulationData(model, replication, 2);
    ASSERT_TRUE(run->prepareVemora());
    const YXKModel& kernel = *YXKModel::getModel();
    ASSERT_EQ(kernel.centroids.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(zones[i]->getName().toStdString());
        auto found = kernel.centroids.find(int(zones[i]->getId()));
        ASSERT_NE(found, kernel.centroids.end());
        const centroide& zone = *found->second;
        // Trips leave on the arm's inbound section and arrive on its outbound one.
        ASSERT_EQ(zone.entrances.size(), 1u);
        ASSERT_EQ(zone.exits.size(), 1u);
        EXPECT_EQ(zone.entrances[0].section->id, int(inbound[i]->getId()));
        EXPECT_EQ(zone.exits[0].section->id, int(outbound[i]->getId()));
    }
    // One slice from 08:00 of an hour; the east zone sends its 100 trips to the west zone.
    const std::vector<double>* toWest = tripsEastToWest();
    ASSERT_NE(toWest, nullptr);
    ASSERT_GE(toWest->size(), 2u);
    EXPECT_NEAR((*toWest)[0], 100.0, 1e-9);
    EXPECT_NEAR((*toWest)[1], 100.0, 1e-9);
}

TEST_F(DemoNetworkBuildTest, CrossingTurningsWithSignsGiveWayByTheRoadSide)
{
    ASSERT_EQ(run->buildNetwork(replication), 0);
    GVemoraConnection& connection = *run->getConnection();
    GKNode* crossroads = inbound[0]->getDestination();
    ASSERT_NE(crossroads, nullptr);
    // South to north crosses east to west; both carry a give-way sign.
    GKTurning* northbound = crossroads->getTurning(inbound[3], outbound[1]);
    GKTurning* westbound = crossroads->getTurning(inbound[0], outbound[2]);
    ASSERT_TRUE(northbound && westbound);
    northbound->setWarningIndicator(GKTurning::eGiveWay);
    westbound->setWarningIndicator(GKTurning::eGiveWay);
    const std::pair<int, int> westboundPair(int(inbound[0]->getId()), int(outbound[2]->getId()));
    const std::pair<int, int> northboundPair(int(inbound[3]->getId()), int(outbound[1]->getId()));
    auto listed = [&](GKTurning* turning, const std::pair<int, int>& other) {
        QKATurning record(turning);
        connection.turningPrioritiesCallback(record);
        return std::count(record.prioritaryTurnings.begin(), record.prioritaryTurnings.end(), other) > 0;
    };
    // Seen from the northbound turning the westbound one ends on its left (cross product ≥ 0).
    struct Case
    {
        const char* roadSide;
        bool northboundYields;
        bool westboundYields;
    };
    const Case cases[] = { { "0", true, false }, { "1", false, true }, { "2", false, false } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.roadSide);
        model->getPreferences().setValue(
            QStringLiteral("GKModel::Location::RoadSide"), QLatin1String(c.roadSide));
        EXPECT_EQ(listed(northbound, westboundPair), c.northboundYields);
        EXPECT_EQ(listed(westbound, northboundPair), c.westboundYields);
    }
    // A turning without sign is always given way to.
    westbound->setWarningIndicator(GKTurning::eNone);
    EXPECT_TRUE(listed(northbound, westboundPair));
}

TEST_F(DemoNetworkBuildTest, TheSamplesOwnReplicationIsReadyToRun)
{
    auto* sample = named<GKReplication>("GKReplication", QStringLiteral("Replication 1"));
    ASSERT_NE(sample, nullptr);
    GKExperiment* micro = sample->getExperiment();
    ASSERT_NE(micro, nullptr);
    EXPECT_EQ(micro->getSimulatorEngine(), GKExperiment::eMicro);
    EXPECT_EQ(micro->getEngineMode(), int(GKExperiment::eDTA));
    auto* peak = dynamic_cast<GKScenario*>(micro->getScenario());
    ASSERT_NE(peak, nullptr);
    const GKScenarioInputData& output = peak->getInputData();
    EXPECT_TRUE(output.getActivateStatistics());
    EXPECT_EQ(output.getStatisticalInterval().toSeconds(), 600);
    for (bool kept : { output.getSystemStatistics(), output.getSectionsStatistics(),
             output.getTurnsStatistics(), output.getSectionLanesStatistics(), output.getVehTypeStatistics(),
             output.getDeviationStatistics(), output.getActivateDetection() })
        EXPECT_TRUE(kept);

    // Its O/D demand reaches the kernel: an hour from 08:00, 300 trips east to west.
    run->setSimulationData(model, sample, 2);
    ASSERT_TRUE(run->prepareVemora());
    ASSERT_EQ(YXKModel::getModel()->centroids.size(), 4u);
    const std::vector<double>* toWest = tripsEastToWest();
    ASSERT_NE(toWest, nullptr);
    ASSERT_FALSE(toWest->empty());
    EXPECT_NEAR((*toWest)[0], 300.0, 1e-9);
}
