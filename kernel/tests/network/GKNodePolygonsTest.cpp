#include "kernel/network/GKNode.h"

#include "kernel/network/GKPedestrianCrossing.h"
#include "kernel/tests/network/NetworkTestSupport.h"

#include <algorithm>
#include <cmath>

namespace {
/// Whether the polygon holds a point at (x, y).
bool holds(const GKPoints& polygon, double x, double y)
{
    return std::any_of(polygon.begin(), polygon.end(),
        [x, y](const GKPoint& p) { return std::fabs(p.x - x) < 1e-9 && std::fabs(p.y - y) < 1e-9; });
}
} // namespace

class GKNodePolygonsTest : public NetworkModelTest
{
protected:
    void SetUp() override
    {
        NetworkModelTest::SetUp();
        node = create<GKNode>("GKNode");
        west = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(90, 0, 0) }), 1);
        east = newSection(polyline({ GKPoint(110, 0, 0), GKPoint(200, 0, 0) }), 1);
        north = newSection(polyline({ GKPoint(100, 10, 0), GKPoint(100, 100, 0) }), 1);
    }

    GKNode* node = nullptr;
    GKSection* west = nullptr;
    GKSection* east = nullptr;
    GKSection* north = nullptr;
};

TEST_F(GKNodePolygonsTest, OneMovementGivesTheQuadrilateralOfItsEnds)
{
    join(node, west, east);
    const GKPoints outline = node->getPolygon();
    ASSERT_EQ(outline.size(), 4);
    EXPECT_NEAR(outline.at(0).x, 90.0, 1e-9);
    EXPECT_NEAR(outline.at(0).y, 1.75, 1e-9);
    EXPECT_NEAR(outline.at(3).x, 110.0, 1e-9);
    EXPECT_NEAR(outline.at(3).y, 1.75, 1e-9);

    const QVector<GKPoints> polygons = node->getMinimalPolygons(false);
    ASSERT_EQ(polygons.size(), 1);
    ASSERT_EQ(polygons.first().size(), 4);
    for (const auto& corner : { std::make_pair(90.0, 1.75), std::make_pair(90.0, -1.75),
             std::make_pair(110.0, 1.75), std::make_pair(110.0, -1.75) })
        EXPECT_TRUE(holds(polygons.first(), corner.first, corner.second))
            << corner.first << " " << corner.second;
}

TEST_F(GKNodePolygonsTest, MovementsSharingAnEdgeMakeOnePolygon)
{
    join(node, west, east);
    join(node, west, north);
    EXPECT_EQ(node->getPolygon().size(), node->getPolygon().getConvexHull().size());
    const QVector<GKPoints> polygons = node->getMinimalPolygons(false);
    ASSERT_EQ(polygons.size(), 1);
    // The shared exit edge counts once: three edges, six points.
    EXPECT_EQ(polygons.first().size(), 6);

    // Side by side lanes: the two exit edges touch and become one edge over both lanes.
    GKSection* wide = newSection(polyline({ GKPoint(0, -50, 0), GKPoint(90, -50, 0) }), 2);
    GKSection* wideOut = newSection(polyline({ GKPoint(110, -50, 0), GKPoint(200, -50, 0) }), 2);
    GKNode* other = create<GKNode>("GKNode");
    GKTurning* left = join(other, wide, wideOut);
    left->setOriginLanes(0, 0);
    left->setDestinationLanes(0, 0);
    GKTurning* right = join(other, wide, wideOut);
    right->setOriginLanes(1, 1);
    right->setDestinationLanes(1, 1);
    const QVector<GKPoints> lanes = other->getMinimalPolygons(true);
    ASSERT_EQ(lanes.size(), 1);
    ASSERT_EQ(lanes.first().size(), 4);
    EXPECT_TRUE(holds(lanes.first(), 90.0, -46.5));
    EXPECT_TRUE(holds(lanes.first(), 90.0, -53.5));
    EXPECT_TRUE(holds(lanes.first(), 110.0, -46.5));
    EXPECT_TRUE(holds(lanes.first(), 110.0, -53.5));
}

TEST_F(GKNodePolygonsTest, RoadsNotDrawnAndCrossedMovementsLeaveNoArea)
{
    join(node, west, east);
    auto* hidden = create<GKRoadType>("GKRoadType");
    hidden->setDataValue(column("GKRoadType::drawAtt"), 3);
    west->setRoadType(hidden, false);
    east->setRoadType(hidden, false);
    EXPECT_TRUE(node->getMinimalPolygons(false).isEmpty());
    EXPECT_EQ(node->getMinimalPolygons(true).size(), 1);

    // A crossing at the end of an arm reaching into the node lies over the through movement.
    west->setRoadType(nullptr, false);
    GKSection* south = newSection(polyline({ GKPoint(100, -50, 0), GKPoint(100, -1, 0) }), 1);
    join(node, south, east);
    auto* crossing = create<GKPedestrianCrossing>("GKPedestrianCrossing");
    crossing->setSection(south);
    crossing->setLength(4);
    crossing->setPosition(40);
    crossing->adjust();
    ASSERT_TRUE(crossing->isAtTheEnd());
    const QVector<GKPoints> polygons = node->getMinimalPolygons(true);
    ASSERT_EQ(polygons.size(), 1);
    EXPECT_FALSE(holds(polygons.first(), 90.0, 1.75));
    EXPECT_TRUE(holds(polygons.first(), 110.0, 1.75));
}
