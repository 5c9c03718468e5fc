#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKPedestrianCrossing.h"
#include "kernel/tests/network/NetworkTestSupport.h"

class GKNodeJunctionTest : public NetworkModelTest
{
protected:
    void SetUp() override
    {
        NetworkModelTest::SetUp();
        node = create<GKNode>("GKNode");
    }

    GKTurning* turning(
        GKSection* from, GKSection* to, unsigned int a, unsigned int b, unsigned int c, unsigned int d)
    {
        GKTurning* result = join(node, from, to);
        result->setOriginLanes(a, b);
        result->setDestinationLanes(c, d);
        return result;
    }

    /// A section ending at x = 100 and one starting half a metre further on.
    void shortJoin(int lanesIn, int lanesOut)
    {
        in = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(100, 0, 0) }), lanesIn, 3.5f);
        out = newSection(polyline({ GKPoint(100.5, 0, 0), GKPoint(200, 0, 0) }), lanesOut, 3.5f);
    }

    GKNode* node = nullptr;
    GKSection* in = nullptr;
    GKSection* out = nullptr;
};

TEST_F(GKNodeJunctionTest, SharedLanesMakeAnIntersection)
{
    GKSection* west = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(90, 0, 0) }), 4);
    GKSection* east = newSection(polyline({ GKPoint(110, 0, 0), GKPoint(200, 0, 0) }), 2);
    GKSection* north = newSection(polyline({ GKPoint(100, 10, 0), GKPoint(100, 100, 0) }), 2);
    EXPECT_EQ(node->getNodeType(), GKNode::eNodeTypeSeparateLanes);
    GKTurning* through = turning(west, east, 1, 1, 0, 0);
    GKTurning* left = turning(west, north, 2, 2, 0, 0);
    EXPECT_EQ(node->getNodeType(), GKNode::eNodeTypeSeparateLanes);
    left->setOriginLanes(1, 2);
    through->setOriginLanes(2, 3);
    EXPECT_EQ(node->getNodeType(), GKNode::eNodeTypeSharedLanes);

    // Lane use and link counts read the bands on the side asked for.
    EXPECT_TRUE(node->laneUsed(west, 3, true, false));
    EXPECT_FALSE(node->laneUsed(west, 0, true, true));
    EXPECT_FALSE(node->laneUsed(west, 3, false, false));
    EXPECT_FALSE(node->laneUsed(east, 0, true, false));
    EXPECT_TRUE(node->laneUsed(east, 0, false, true));
    EXPECT_EQ(node->getNumberDestinationLinks(west, 2), 2u);
    EXPECT_EQ(node->getNumberDestinationLinks(west, 0), 0u);
    EXPECT_EQ(node->getNumberOriginLinks(north, 0), 1u);
    EXPECT_EQ(node->getNumberOriginLinks(north, 1), 0u);
    EXPECT_EQ(node->getNumberOriginLinks(west, 2), 0u);
}

TEST_F(GKNodeJunctionTest, ShortOneToOneNodesAreJoins)
{
    const struct
    {
        int lanesIn;
        int lanesOut;
        float crossing;
        GKNode::GKNodeSimType expected;
    } cases[] = {
        { 2, 2, 0.0f, GKNode::eNodeSimTypeJoin },
        // Equal turn lanes but a lane more on the way out.
        { 2, 3, 0.0f, GKNode::eNodeSimTypeJunction },
        // The crossing lengthens the movement to 4.5 m, more than two thirds of 3.5 m.
        { 2, 2, 4.0f, GKNode::eNodeSimTypeJunction },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lanesOut + 10 * c.crossing);
        node = create<GKNode>("GKNode");
        shortJoin(c.lanesIn, c.lanesOut);
        turning(in, out, 0, 1, 0, 1);
        if (c.crossing > 0.0f) {
            auto* crossing = create<GKPedestrianCrossing>("GKPedestrianCrossing");
            crossing->setSection(in);
            crossing->setLength(c.crossing);
            crossing->setPosition(99);
            crossing->adjust();
        }
        EXPECT_EQ(node->evaluateNodeSimulationType(false), c.expected);
    }
    EXPECT_EQ(create<GKNode>("GKNode")->evaluateNodeSimulationType(true), GKNode::eNodeSimTypeJoin);
}

TEST_F(GKNodeJunctionTest, TwoWaysInAndOutMakeAJunction)
{
    GKSection* a = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(100, 0, 0) }), 1);
    GKSection* b = newSection(polyline({ GKPoint(0, 1, 0), GKPoint(100, 1, 0) }), 1);
    GKSection* c = newSection(polyline({ GKPoint(100.2, 0, 0), GKPoint(200, 0, 0) }), 1);
    GKSection* d = newSection(polyline({ GKPoint(100.2, 1, 0), GKPoint(200, 1, 0) }), 1);
    join(node, a, c);
    join(node, b, d);
    EXPECT_EQ(node->evaluateNodeSimulationType(false), GKNode::eNodeSimTypeJunction);
}

TEST_F(GKNodeJunctionTest, ALaneConflictOnAJoinCandidateIsReported)
{
    shortJoin(2, 2);
    node->setName(QStringLiteral("<b>merge</b>"));
    // One origin lane feeds both destination lanes: equal lanes, unequal turn lanes.
    turning(in, out, 0, 0, 0, 1);
    const int before = model->getLog().getEntries().size();
    EXPECT_EQ(node->evaluateNodeSimulationType(false), GKNode::eNodeSimTypeJunction);
    EXPECT_EQ(model->getLog().getEntries().size(), before);
    EXPECT_EQ(node->evaluateNodeSimulationType(true), GKNode::eNodeSimTypeJunction);
    ASSERT_EQ(model->getLog().getEntries().size(), before + 1);
    const QString text = model->getLog().getEntries().last()->getText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Node <A HREF=\"OBJ_REF://%1\">").arg(node->getId())))
        << text.toStdString();
    // The name goes into the link escaped.
    EXPECT_TRUE(text.contains(QStringLiteral("&lt;b&gt;merge&lt;/b&gt;"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("Please check if the turnings are correctly defined.")))
        << text.toStdString();
}

TEST_F(GKNodeJunctionTest, RepairGivesTheStraightMovementAllLanesAndTheTurnsTheOuterOnes)
{
    GKSection* west = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(90, 0, 0) }), 3);
    GKSection* east = newSection(polyline({ GKPoint(110, 0, 0), GKPoint(200, 0, 0) }), 3);
    GKSection* north = newSection(polyline({ GKPoint(100, 10, 0), GKPoint(100, 100, 0) }), 2);
    GKSection* south = newSection(polyline({ GKPoint(100, -10, 0), GKPoint(100, -100, 0) }), 2);
    GKTurning* left = turning(west, north, 1, 2, 1, 1);
    GKTurning* through = turning(west, east, 1, 1, 1, 1);
    GKTurning* right = turning(west, south, 0, 0, 0, 0);
    node->fixTurningConflicts({}, {});
    EXPECT_EQ(through->getOriginFromLane(), 0u);
    EXPECT_EQ(through->getOriginToLane(), 2u);
    EXPECT_EQ(through->getDestinationFromLane(), 0u);
    EXPECT_EQ(through->getDestinationToLane(), 2u);
    EXPECT_EQ(left->getOriginFromLane(), 0u);
    EXPECT_EQ(left->getOriginToLane(), 0u);
    EXPECT_EQ(right->getOriginFromLane(), 2u);
    EXPECT_EQ(right->getOriginToLane(), 2u);
    // The turns first take the outer entry lane, then spread over the lanes no turning reaches.
    EXPECT_EQ(left->getDestinationFromLane(), 0u);
    EXPECT_EQ(left->getDestinationToLane(), 1u);
    EXPECT_EQ(right->getDestinationFromLane(), 0u);
    EXPECT_EQ(right->getDestinationToLane(), 1u);
    EXPECT_TRUE(north->getAllEntryLanesBusy());
    EXPECT_TRUE(south->getUnconnectedEntryLanes().first.isEmpty());
}

TEST_F(GKNodeJunctionTest, RepairWithOneTurningGivesItEveryLane)
{
    GKSection* west = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(90, 0, 0) }), 2);
    GKSection* north = newSection(polyline({ GKPoint(100, 10, 0), GKPoint(100, 100, 0) }), 3);
    GKTurning* only = turning(west, north, 1, 1, 2, 2);
    node->fixTurningConflicts({}, {});
    EXPECT_EQ(only->getOriginFromLane(), 0u);
    EXPECT_EQ(only->getOriginToLane(), 1u);
    EXPECT_EQ(only->getDestinationFromLane(), 0u);
    EXPECT_EQ(only->getDestinationToLane(), 2u);
}
