// Where turnings lie, how they are curved, their estimated speed and the geometry derived from them.
#include "kernel/network/GKTurning.h"

#include "kernel/tests/network/NetworkTestSupport.h"

#include <QtMath>

#include <limits>

class GKTurningGeometryTest : public NetworkModelTest
{
protected:
    GKTurning* between(GKSection* from, GKSection* to) { return join(create<GKNode>("GKNode"), from, to); }
};

TEST_F(GKTurningGeometryTest, EndsSitInTheMiddleOfTheBands)
{
    GKSection* in = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(100, 0, 0) }), 3, 3.0f);
    GKSection* out = newSection(polyline({ GKPoint(120, 0, 0), GKPoint(200, 0, 0) }), 2, 3.0f);
    GKTurning* turning = between(in, out);
    turning->setOriginLanes(1, 2);
    turning->setDestinationLanes(0, 0);
    turning->updatePath(false);
    // Lanes 1 and 2 of three 3 m lanes: from the centre line to 4.5 m on the right.
    EXPECT_NEAR(turning->getPoints().first().x, 100.0, 1e-9);
    EXPECT_NEAR(turning->getPoints().first().y, -1.5, 1e-9);
    EXPECT_NEAR(turning->getPoints().last().x, 120.0, 1e-9);
    EXPECT_NEAR(turning->getPoints().last().y, 1.5, 1e-9);

    const GKSegment segment = turning->getSegment(2, 2, 1, 1);
    EXPECT_NEAR(segment.start.y, -3.0, 1e-9);
    EXPECT_NEAR(segment.end.y, -1.5, 1e-9);
    const GKPoints straight = turning->getPolygon();
    ASSERT_EQ(straight.size(), 4);
    EXPECT_NEAR(straight.at(0).y, 1.5, 1e-9);
    EXPECT_NEAR(straight.at(3).y, -4.5, 1e-9);

    // A stop line beyond a shortened turning goes.
    turning->addStopLine(GKStopLine(30.0f, 0.0f));
    turning->addStopLine(GKStopLine(10.0f, 0.0f));
    turning->updatePath(false);
    EXPECT_EQ(turning->getStopLines().size(), 1);
}

TEST_F(GKTurningGeometryTest, ClosestLanesAcrossTheNode)
{
    GKSection* in = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(100, 0, 0) }), 3, 3.0f);
    GKSection* out = newSection(polyline({ GKPoint(120, -3, 0), GKPoint(200, -3, 0) }), 2, 3.0f);
    GKTurning* turning = between(in, out);
    double distance = 0.0;
    EXPECT_EQ(turning->getClosestOriginLane(0, &distance), 1u);
    EXPECT_NEAR(distance, std::hypot(20.0, 1.5), 1e-9);
    // Origin lane 2 is as far from both destination lanes: the first one wins.
    EXPECT_EQ(turning->getClosestDestinationLane(2, &distance), 0u);
    EXPECT_EQ(turning->getClosestDestinationLane(0, &distance), 0u);
    EXPECT_NEAR(distance, std::hypot(20.0, 4.5), 1e-9);
    turning->originFromLane = 2;
    turning->originToLane = 1;
    EXPECT_EQ(turning->getClosestOriginLane(0, &distance), 0u);
    EXPECT_EQ(distance, std::numeric_limits<double>::max());
}

TEST_F(GKTurningGeometryTest, CurvingFollowsTheSectionsOrStaysStraightWhenShort)
{
    GKSection* in = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(100, 0, 0) }), 1, 3.5f);
    GKSection* close = newSection(polyline({ GKPoint(101, 0, 0), GKPoint(200, 0, 0) }), 1, 3.5f);
    GKTurning* shortOne = between(in, close);
    shortOne->curve();
    EXPECT_EQ(shortOne->nbPoints(), 2u);
    EXPECT_EQ(shortOne->getSegments(), QVector<GKBezierCurve::GKBezierCurveType> { GKBezierCurve::eSegment });

    // Parallel tangents: the arms are a third of the chord.
    GKSection* ahead = newSection(polyline({ GKPoint(130, 0, 0), GKPoint(200, 0, 0) }), 1, 3.5f);
    GKTurning* straight = between(in, ahead);
    straight->curve();
    ASSERT_EQ(straight->nbPoints(), 4u);
    EXPECT_NEAR(straight->getPoint(1).x, 100 + float(0.333) * 30.0, 1e-4);
    EXPECT_NEAR(straight->getPoint(2).x, 130 - float(0.333) * 30.0, 1e-4);

    // A right angle: g = 0.0185·(π/2)^2.5 + 0.333.
    GKSection* up = newSection(polyline({ GKPoint(120, 20, 0), GKPoint(120, 100, 0) }), 1, 3.5f);
    GKTurning* left = between(in, up);
    left->curve();
    const double d = std::hypot(20.0, 20.0);
    const double g = double(float(0.0185 * std::pow(M_PI / 2.0, 2.5) + 0.333));
    EXPECT_NEAR(left->getPoint(1).x, 100 + g * d, 1e-4);
    EXPECT_NEAR(left->getPoint(2).y, 20 - g * d, 1e-4);
    EXPECT_EQ(left->getSegments(), QVector<GKBezierCurve::GKBezierCurveType> { GKBezierCurve::eCubic });
}

TEST_F(GKTurningGeometryTest, SpeedByAngleCurve)
{
    const struct
    {
        float angle, length, maximum, expected;
    } cases[] = { { 10, 0, 50, 50 }, { 16, 0, 200, 87.5f }, { 120, 0, 50, 9 }, { 100, 40, 50, 13 },
        { 31, 0, 200, 42.5f } };
    for (const auto& c : cases)
        EXPECT_NEAR(GKTurning::evaluateMaxSpeed(c.angle, c.length, c.maximum), c.expected, 1e-4) << c.angle;
    EXPECT_FLOAT_EQ(GKTurning::evaluateMaxSpeedCurved(10.0f, 100.0f), std::sqrt(10.0f * 0.2f * 127.0f));
}

TEST_F(GKTurningGeometryTest, EstimatedSpeedOfShortAndLongMovements)
{
    GKSection* in = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(100, 0, 0) }), 2, 3.5f);
    in->setSpeed(60.0f);
    // Straight on, 30 m: angle 0, the mean speed bounded by the length bonus only.
    GKSection* ahead = newSection(polyline({ GKPoint(130, 0, 0), GKPoint(200, 0, 0) }), 2, 3.5f);
    ahead->setSpeed(40.0f);
    GKTurning* through = between(in, ahead);
    EXPECT_NEAR(through->calculateSpeed(), 50.0f, 1e-4);
    // A turning shorter than 5 m judges by the angle between the sections, without the length bonus: a right
    // angle (90°) gives the curve value between 62° and 100°.
    GKSection* up = newSection(polyline({ GKPoint(101, 1, 0), GKPoint(101, 100, 0) }), 2, 3.5f);
    up->setSpeed(60.0f);
    GKTurning* tight = between(in, up);
    tight->setPoints(polyline({ GKPoint(100, 0, 0), GKPoint(101, 1, 0) }));
    tight->setSegments({ GKBezierCurve::eSegment });
    const float curveValue = 15.0f + (9.0f - 15.0f) * (90.0f - 62.0f) / (100.0f - 62.0f);
    EXPECT_NEAR(tight->calculateTurningSpeed(), curveValue, 1e-3);
    auto* loose = create<GKTurning>("GKTurning");
    EXPECT_FLOAT_EQ(loose->calculateSpeed(), -1.0f);
}

TEST_F(GKTurningGeometryTest, BridgeAngleOfAnOffsetBand)
{
    GKSection* in = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(100, 0, 0) }), 2, 3.0f);
    GKSection* up = newSection(polyline({ GKPoint(120, 20, 0), GKPoint(120, 100, 0) }), 1, 3.0f);
    GKTurning* left = between(in, up);
    left->setOriginLanes(0, 0);
    left->updatePath(false);
    // The band's line runs on to the exit line; the turning leaves at 45° to the left of it.
    const double expected = qRadiansToDegrees(std::atan2(20.0 - 1.5, 20.0));
    EXPECT_NEAR(left->calcAngleBridge(), expected, 1e-3);
    EXPECT_NEAR(left->calcAngleSections(), 90.0, 1e-3);
}

TEST_F(GKTurningGeometryTest, OrderOfTurningsSharingASection)
{
    GKSection* in = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(100, 0, 0) }), 2, 3.0f);
    GKSection* up = newSection(polyline({ GKPoint(110, 10, 0), GKPoint(110, 100, 0) }), 1, 3.0f);
    GKSection* ahead = newSection(polyline({ GKPoint(120, 0, 0), GKPoint(200, 0, 0) }), 1, 3.0f);
    GKSection* other = newSection(polyline({ GKPoint(0, 50, 0), GKPoint(100, 50, 0) }), 1, 3.0f);
    GKNode* node = create<GKNode>("GKNode");
    GKTurning* left = join(node, in, up);
    GKTurning* through = join(node, in, ahead);
    GKTurning* elsewhere = join(create<GKNode>("GKNode"), other, ahead);
    EXPECT_TRUE(left->isOnLeftFrom(through));
    EXPECT_FALSE(through->isOnLeftFrom(left));
    EXPECT_FALSE(left->isOnLeftFrom(elsewhere));
    EXPECT_TRUE(left->isOnRightFrom(elsewhere));
    EXPECT_FALSE(through->isOnLeftTo(left));
    EXPECT_TRUE(through->isOnRightTo(left));
}

TEST_F(GKTurningGeometryTest, LaneConnectionLinesAndBorders)
{
    GKSection* in = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(100, 0, 0) }), 2, 3.0f);
    GKSection* ahead = newSection(polyline({ GKPoint(120, 0, 0), GKPoint(200, 0, 0) }), 2, 3.0f);
    GKTurning* through = between(in, ahead);
    through->curve();
    const GKPoints lane1 = through->getEntityPoints(1, 1);
    ASSERT_GE(lane1.size(), 2);
    EXPECT_NEAR(lane1.first().x, 100.0, 1e-9);
    EXPECT_NEAR(lane1.first().y, -1.5, 1e-9);
    EXPECT_NEAR(lane1.last().x, 120.0, 1e-9);
    EXPECT_NEAR(lane1.last().y, -1.5, 1e-9);
    // Along a straight movement the connection line of a lane stays on that lane.
    for (const GKPoint& point : lane1)
        EXPECT_NEAR(point.y, -1.5, 1e-6);
    const GKPoints ring = through->getSurroundingPolygon();
    ASSERT_GE(ring.size(), 4);
    EXPECT_NEAR(ring.first().y, -3.0, 1e-9);
    const GKPoints outline = through->getPolygon();
    EXPECT_EQ(outline.size() % 2, 0);
}
