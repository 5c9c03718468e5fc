#include "kernel/commands/network/GKSectionCutCmd.h"
#include "kernel/commands/network/GKTurningNewCmd.h"
#include "kernel/commands/shapes/GKCutMultipleCmd.h"
#include "kernel/network/GKCenConnection.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKDetector.h"
#include "kernel/network/GKStatStream.h"
#include "kernel/scenario/GKTrafficState.h"
#include "kernel/tests/commands/CommandTestSupport.h"

// A straight section of 100 m along the x axis, cut by lines drawn across it.
class GKSectionCutCmdTest : public CommandModelTest
{
protected:
    GKDetector* detector(GKSection* on, float position)
    {
        auto* result = placed<GKDetector>("GKDetector");
        result->setSection(on);
        result->setLength(0.0f);
        result->setPosition(position);
        return result;
    }

    /// Cuts the section with a line across it at x, as "Cut Selection"; returns the section's cut.
    GKSectionCutCmd* cutAt(GKSection* cut, double x, bool withNode)
    {
        auto* step = new GKCutMultipleCmd();
        auto* command
            = dynamic_cast<GKSectionCutCmd*>(cut->getCutCmd(GKPoint(x, -20, 0), GKPoint(x, 20, 0), withNode));
        EXPECT_NE(command, nullptr);
        step->add(command);
        run(step);
        return command;
    }
};

TEST_F(GKSectionCutCmdTest, TheNewSectionTakesTheFarEndObjectsAndSolidLines)
{
    GKSection* road = section({ GKPoint(0, 0, 0), GKPoint(100, 0, 0) });
    road->setExitLineAngle(0.2);
    GKDetector* atCut = detector(road, 40);
    GKDetector* beyond = detector(road, 60);
    struct
    {
        double position;
        double length;
    } solids[] = { { 30, 20 }, { 60, 20 }, { 10, 10 } };
    for (const auto& line : solids) {
        GKSectionLaneSolid solid;
        solid.setPosition(line.position);
        solid.setLength(line.length);
        road->getLane(0).addSolidLine(solid);
    }
    model->getCommander().addCommand(nullptr);

    GKSectionCutCmd* command = nullptr;
    expectUndoRedo([&] { command = cutAt(road, 40, false); });
    GKSection* downstream = command->getNewSection();
    ASSERT_NE(downstream, nullptr);
    EXPECT_NEAR(command->getCutPosition(), 40.0, 1e-4);
    EXPECT_NEAR(road->length2D(), 40.0, 1e-3);
    EXPECT_NEAR(downstream->length2D(), 60.0, 1e-3);
    EXPECT_EQ(downstream->getType(), road->getType());
    EXPECT_EQ(downstream->getNbLanes(), 2u);
    EXPECT_EQ(downstream->getLayer(), layer);
    EXPECT_DOUBLE_EQ(road->getExitLineAngle(), 0.0);
    EXPECT_DOUBLE_EQ(downstream->getExitLineAngle(), 0.2);

    // The detector at exactly the cut stays; the one beyond moves with its position from the cut.
    EXPECT_EQ(atCut->getSection(), road);
    EXPECT_EQ(beyond->getSection(), downstream);
    EXPECT_FLOAT_EQ(beyond->getPosition(), 20.0f);

    const auto lines = [](const GKSectionLane& lane) {
        std::vector<std::pair<double, double>> result;
        for (const GKSectionLaneSolid& solid : lane.getSolidLines())
            result.emplace_back(solid.getPosition(), solid.getLength());
        return result;
    };
    using Lines = std::vector<std::pair<double, double>>;
    EXPECT_EQ(lines(road->getLane(0)), (Lines { { 30, 10 }, { 10, 10 } }));
    EXPECT_EQ(lines(downstream->getLane(0)), (Lines { { 0, 10 }, { 20, 20 } }));

    // Without a node the parts are unconnected.
    EXPECT_EQ(road->getDestination(), nullptr);
    EXPECT_EQ(downstream->getOrigin(), nullptr);

    // Undo and redo move the very same section (the digests compare ids).
    model->getCommander().undoCommand();
    EXPECT_FALSE(alive(downstream));
    EXPECT_EQ(beyond->getSection(), road);
    EXPECT_FLOAT_EQ(beyond->getPosition(), 60.0f);
    model->getCommander().doCommand();
    EXPECT_EQ(command->getNewSection(), downstream);
    EXPECT_TRUE(alive(downstream));
}

TEST_F(GKSectionCutCmdTest, ANodeJoinsThePartsAndTheOldEndMoves)
{
    GKSection* road = section({ GKPoint(0, 0, 0), GKPoint(100, 0, 0) });
    GKSection* next = section({ GKPoint(110, 0, 0), GKPoint(200, 0, 0) });
    GKSection* before = section({ GKPoint(-100, 0, 0), GKPoint(-10, 0, 0) });
    GKTurning* out = connect(road, next);
    GKNode* end = out->getNode();
    auto* route = create<GKStatStream>("GKStatStream");
    ASSERT_NE(route, nullptr);
    route->setRoute({ before, road, next });

    auto* centroid = placed<GKCentroid>("GKCentroid");
    auto* connection = create<GKCenConnection>("GKCenConnection");
    connection->setConnectionObject(road);
    connection->setConnectionType(GKObjectConnection::eFrom);
    centroid->addConnection(connection);
    model->getCommander().addCommand(nullptr);

    GKSectionCutCmd* command = nullptr;
    expectUndoRedo([&] { command = cutAt(road, 40, true); });
    GKSection* downstream = command->getNewSection();
    GKNode* joint = command->getConnectionNode();
    ASSERT_NE(joint, nullptr);
    ASSERT_EQ(joint->getTurnings().size(), 1);
    GKTurning* link = joint->getTurnings().first();
    EXPECT_EQ(link->getOrigin(), road);
    EXPECT_EQ(link->getDestination(), downstream);
    EXPECT_EQ(link->getOriginFromLane(), 0u);
    EXPECT_EQ(link->getOriginToLane(), 1u);
    EXPECT_EQ(link->getDestinationToLane(), 1u);
    EXPECT_EQ(road->getDestination(), joint);
    EXPECT_EQ(downstream->getOrigin(), joint);
    EXPECT_EQ(downstream->getDestination(), end);
    EXPECT_EQ(out->getOrigin(), downstream);
    EXPECT_EQ(route->getRoute(), (QVector<GKSection*> { before, road, downstream, next }));
    EXPECT_EQ(connection->getConnectionObject(), downstream);

    // The centroid now hears of the new section's deletion: nothing is left pointing at it.
    deleteObjects({ downstream });
    EXPECT_EQ(centroid->objectConnectionType(downstream), GKCentroid::eNotConnected);
    model->getCommander().undoCommand();
    EXPECT_EQ(connection->getConnectionObject(), downstream);

    model->getCommander().undoCommand();
    EXPECT_EQ(route->getRoute(), (QVector<GKSection*> { before, road, next }));
    EXPECT_EQ(out->getOrigin(), road);
    EXPECT_EQ(road->getDestination(), end);
    EXPECT_EQ(connection->getConnectionObject(), road);
    EXPECT_FALSE(alive(joint));
    model->getCommander().doCommand();
    EXPECT_EQ(command->getConnectionNode(), joint);
    EXPECT_TRUE(alive(link));
    // Forgetting the undone cut frees the new section, the node and its turning once (sanitizers).
    model->getCommander().undoCommand();
    model->getCommander().addCommand(nullptr);
    EXPECT_EQ(road->getDestination(), end);
}

TEST_F(GKSectionCutCmdTest, LateralsAcrossAndBeforeTheCut)
{
    // Lane 0 an entrance lateral of 70 m, lane 1 full, lane 2 an exit lateral over the last 30 m.
    GKSection* road = section({ GKPoint(0, 0, 0), GKPoint(100, 0, 0) }, 3);
    road->getLane(0).setOffsets(0.0f, 70.0f);
    road->getLane(2).setOffsets(-30.0f, 0.0f);
    model->getCommander().addCommand(nullptr);

    GKSectionCutCmd* command = nullptr;
    expectUndoRedo([&] { command = cutAt(road, 40, false); });
    GKSection* downstream = command->getNewSection();
    ASSERT_EQ(road->getNbLanes(), 2u);
    EXPECT_TRUE(road->getLane(0).isFullLane());
    EXPECT_TRUE(road->getLane(1).isFullLane());
    // The rightmost lane went: the centre line moves half a lane to the left.
    EXPECT_NEAR(road->getPoint(0).y, 1.75, 1e-6);
    EXPECT_NEAR(road->getPoint(1).y, 1.75, 1e-6);
    EXPECT_NEAR(road->getPoint(1).x, 40.0, 1e-4);

    ASSERT_EQ(downstream->getNbLanes(), 3u);
    EXPECT_FLOAT_EQ(downstream->getLane(0).getInitialOffset(), 0.0f);
    EXPECT_NEAR(downstream->getLane(0).getFinalOffset(), 30.0f, 1e-4);
    EXPECT_TRUE(downstream->getLane(1).isFullLane());
    EXPECT_FLOAT_EQ(downstream->getLane(2).getInitialOffset(), -30.0f);
    EXPECT_NEAR(downstream->getPoint(0).y, 0.0, 1e-9);
}

TEST_F(GKSectionCutCmdTest, ALoopGetsOneTurningThatRedoReuses)
{
    // The section leaves and enters the same node through the other section.
    GKSection* road = section({ GKPoint(0, 0, 0), GKPoint(100, 0, 0) });
    GKSection* back = section({ GKPoint(100, 10, 0), GKPoint(0, 10, 0) });
    GKTurning* out = connect(road, back);
    GKNode* node = out->getNode();
    model->getGeoModel().getSelection().select(node);
    connect(back, road);
    model->getGeoModel().getSelection().clear();
    ASSERT_EQ(road->getOrigin(), node);
    ASSERT_EQ(road->getDestination(), node);
    model->getCommander().addCommand(nullptr);

    GKSectionCutCmd* command = nullptr;
    expectUndoRedo([&] { command = cutAt(road, 50, true); });
    GKSection* downstream = command->getNewSection();
    GKTurning* loop = node->getTurning(road, downstream);
    ASSERT_NE(loop, nullptr);
    EXPECT_EQ(command->getConnectionNode(), nullptr);
    EXPECT_EQ(downstream->getOrigin(), node);
    EXPECT_EQ(downstream->getDestination(), node);
    EXPECT_EQ(out->getOrigin(), downstream);
    EXPECT_EQ(node->getTurnings().size(), 3);

    model->getCommander().undoCommand();
    EXPECT_EQ(node->getTurning(road, downstream), nullptr);
    EXPECT_FALSE(alive(loop));
    EXPECT_EQ(road->getDestination(), node);
    model->getCommander().doCommand();
    EXPECT_EQ(node->getTurning(road, downstream), loop);
    EXPECT_TRUE(alive(loop));
    model->getCommander().undoCommand();
    model->getCommander().addCommand(nullptr);
    EXPECT_EQ(node->getTurnings().size(), 2);
}

TEST_F(GKSectionCutCmdTest, TrafficStatesFeedTheNewSectionWhole)
{
    GKSection* road = section({ GKPoint(0, 0, 0), GKPoint(100, 0, 0) });
    GKSection* left = section({ GKPoint(-100, -50, 0), GKPoint(-10, -5, 0) });
    GKSection* right = section({ GKPoint(-100, 50, 0), GKPoint(-10, 5, 0) });
    GKSection* ahead = section({ GKPoint(110, 0, 0), GKPoint(200, 0, 0) });
    GKSection* aside = section({ GKPoint(110, 5, 0), GKPoint(110, 100, 0) });
    GKSection* after = section({ GKPoint(210, 0, 0), GKPoint(300, 0, 0) });
    auto* state = create<GKTrafficState>("GKTrafficState");
    state->setEntranceFlow(road, nullptr, 500.0f);
    // Both feeders send 30 % ahead; to the side only the left one gives a share, the right one a flow.
    state->setTurningPercentage(road, ahead, left, 30.0f);
    state->setExitFlow(road, ahead, left, 60.0f);
    state->setTurningPercentage(road, aside, left, 70.0f);
    state->setExitFlow(road, aside, left, 140.0f);
    state->setTurningPercentage(road, ahead, right, 30.0f);
    state->setExitFlow(road, ahead, right, 30.0f);
    state->setTurningPercentage(road, aside, right, 50.0f);
    state->setExitFlow(road, aside, right, -1.0f);
    // Vehicles coming from the section further on now come from the new section.
    state->setTurningPercentage(ahead, after, road, 100.0f);
    model->getCommander().addCommand(nullptr);

    GKSectionCutCmd* command = nullptr;
    expectUndoRedo([&] { command = cutAt(road, 40, false); });
    GKSection* downstream = command->getNewSection();

    EXPECT_FLOAT_EQ(state->getEntranceFlow(road, nullptr), 500.0f);
    EXPECT_FLOAT_EQ(state->getTurningPercentage(road, downstream, left), 100.0f);
    EXPECT_FLOAT_EQ(state->getTurningPercentage(road, ahead, left), -1.0f);
    EXPECT_FLOAT_EQ(state->getExitFlow(road, downstream, left, false), 200.0f);
    EXPECT_FLOAT_EQ(state->getExitFlow(road, downstream, right, false), 30.0f);
    // Equal shares stay that share; differing ones are undefined; undefined flows add nothing.
    EXPECT_FLOAT_EQ(state->getTurningPercentage(downstream, ahead, nullptr), 30.0f);
    EXPECT_FLOAT_EQ(state->getExitFlow(downstream, ahead, nullptr, false), 90.0f);
    EXPECT_FLOAT_EQ(state->getTurningPercentage(downstream, aside, nullptr), -1.0f);
    EXPECT_FLOAT_EQ(state->getExitFlow(downstream, aside, nullptr, false), 140.0f);
    EXPECT_FLOAT_EQ(state->getTurningPercentage(ahead, after, downstream), 100.0f);
    EXPECT_FLOAT_EQ(state->getTurningPercentage(ahead, after, road), -1.0f);

    model->getCommander().undoCommand();
    EXPECT_FALSE(state->use(downstream));
    EXPECT_FLOAT_EQ(state->getTurningPercentage(road, ahead, left), 30.0f);
}

TEST_F(GKSectionCutCmdTest, LinesThatMissTheSectionGiveNoCut)
{
    GKSection* road = section({ GKPoint(0, 0, 0), GKPoint(100, 0, 0) });
    EXPECT_EQ(road->getCutCmd(GKPoint(0, 20, 0), GKPoint(100, 20, 0), true), nullptr);
    EXPECT_EQ(road->getCutCmd(GKPoint(150, -20, 0), GKPoint(150, 20, 0), true), nullptr);
}
