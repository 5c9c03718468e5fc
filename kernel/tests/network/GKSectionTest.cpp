#include "kernel/network/GKSection.h"

#include "kernel/demand/GKFunctionCost.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKTurning.h"
#include "kernel/tests/network/NetworkTestSupport.h"

#include <QtMath>

class GKSectionTest : public NetworkModelTest
{
protected:
    GKFunctionCost* newFunction(GKFunctionCost::GKFunctionCostType kind)
    {
        auto* function = create<GKFunctionCost>("GKFunctionCost");
        function->setFunctionType(kind);
        return function;
    }
};

TEST_F(GKSectionTest, NewSectionTakesTheDefaultsOfItsColumns)
{
    GKFunctionCost* route = newFunction(GKFunctionCost::eRouteChoice);
    GKFunctionCost* vdf = newFunction(GKFunctionCost::eMacroVDF);
    GKSection* section = create<GKSection>("GKSection");
    const struct
    {
        const char* name;
        double value;
    } doubles[] = { { "GKSection::speedAtt", 50 }, { "GKSection::laneWidthAtt", 3 },
        { "GKSection::capacityAtt", 900 }, { "GKSection::attractivenessAtt", 900 },
        { "GKSection::distanceZone1Att", 15 }, { "GKSection::distanceZone2Att", 5 },
        { "GKSection::distanceOnRampAtt", 5 }, { "GKSection::yellowBoxSpeedAtt", 14.4 },
        { "GKSection::visibilityDistanceAtt", 25 }, { "GKSection::jamDensityAtt", 200 },
        { "GKSection::reactionTimeFactorAtt", 1 }, { "GKSection::localLookaheadAtt", 2 },
        { "GKSection::lookaheadDistanceAtt", 500 }, { "GKSection::rightExtraWidthAtt", 3 },
        { "GKSection::leftExtraWidthAtt", 3 }, { "GKSection::rightParkingSizeAtt", 4 },
        { "GKSection::leftParkingSizeAtt", 4 }, { "GKSection::inherentSpeedAtt", 0 },
        { "GKSection::userDefinedCostAtt", 0 } };
    for (const auto& d : doubles) {
        ASSERT_NE(column(d.name), nullptr) << d.name;
        EXPECT_NEAR(section->getDataValueDouble(column(d.name)), d.value, 1e-6) << d.name;
    }
    EXPECT_EQ(section->getNbLanes(), 0u);
    EXPECT_EQ(section->getRightExtraType(), GKSection::eExtraNone);
    EXPECT_FALSE(section->getDataValueBool(column("GKSection::usecapacityMacroAtt")));
    // The first volume-delay function of the catalog, not the first function.
    EXPECT_NE(route, nullptr);
    EXPECT_EQ(section->getDataValueObject(column("GKSection::vdfAtt")), vdf);
    EXPECT_EQ(section->getCostFunction(), vdf);
    // The pen of polylines is not offered for sections.
    EXPECT_TRUE(model->getType("GKSection")
                    ->isColumnBanned(QStringLiteral("GKPolyline::penColorAttr"), GKType::eOnlyThisType));
    EXPECT_EQ(section->getDataValueInt(column("GKSection::roadTypeAtt")), -1);
    EXPECT_EQ(section->getDataValueInt(column("GKSection::originNodeAtt")), -1);
}

TEST_F(GKSectionTest, LaneCountAndFlowDirection)
{
    GKSection* section = straightSection(100, 3);
    GKColumn* lanes = column("GKSection::nblanesAtt");
    for (int requested : { 0, -4 }) {
        section->setDataValue(lanes, requested);
        EXPECT_EQ(section->getNbLanes(), 1u) << requested;
    }
    section->setDataValue(lanes, 3);
    EXPECT_EQ(section->getDataValueInt(lanes), 3);
    EXPECT_DOUBLE_EQ(section->getWidth(), 3 * 3.5);
    EXPECT_EQ(section->getFlowDirection(), 0);
    section->getLane(2).setFlowDirection(GKSectionLane::GKSectionLaneFlowDirection(1));
    EXPECT_EQ(section->getFlowDirection(), 2);
    section->getLane(0).setOffsets(0.0f, 30.0f);
    EXPECT_EQ(section->getDataValueInt(column("GKSection::nbFullLanesAtt")), 2);
    // Columns that the section derives are not written.
    section->setDataValue(column("GKSection::nbFullLanesAtt"), 7);
    EXPECT_EQ(section->getNbFullLanes(), 2u);
    EXPECT_EQ(create<GKSection>("GKSection")->getFlowDirection(), 0);
}

TEST_F(GKSectionTest, ExtraTypesOutsideTheEnumerationAreIgnored)
{
    GKSection* section = straightSection(100, 1);
    GKColumn* right = column("GKSection::rightExtraTypeAtt");
    EXPECT_EQ(right->getEnumString(2), QStringLiteral("Shoulder"));
    section->setDataValue(right, 1);
    section->setDataValue(right, 3);
    section->setDataValue(right, -1);
    EXPECT_EQ(section->getDataValueInt(right), 1);
}

TEST_F(GKSectionTest, DetailedSpeedsKeepTheLastMatchingEntry)
{
    GKSection* section = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(50, 0, 0), GKPoint(100, 0, 0),
                                        GKPoint(150, 0, 0), GKPoint(200, 0, 0) }),
        2);
    EXPECT_FLOAT_EQ(section->getSpeedDetailed(3, 1), -1.0f);
    section->setSpeedDetailed(-1, -1, 40.0f);
    EXPECT_EQ(section->getAllSpeedDetailed(), nullptr);
    section->setSpeedDetailed(-1, 0, 40.0f);
    section->setSpeedDetailed(3, 1, 30.0f);
    EXPECT_FLOAT_EQ(section->getSpeedDetailed(3, 1), 30.0f);
    EXPECT_FLOAT_EQ(section->getSpeedDetailed(3, 0), 40.0f);
    section->clearSpeedDetailed();
    section->setSpeedDetailed(3, 1, 30.0f);
    section->setSpeedDetailed(3, -1, 40.0f);
    EXPECT_FLOAT_EQ(section->getSpeedDetailed(3, 1), 40.0f);

    GKSection* small = straightSection(100, 1);
    small->setSpeedDetailed(1, 0, 50.0f);
    small->setSpeedDetailed(0, 1, 50.0f);
    small->setSpeedDetailed(0, 0, -2.0f);
    EXPECT_EQ(small->getAllSpeedDetailed(), nullptr);
    EXPECT_FALSE(small->getDataValueBool(column("GKSection::hasDetailedSpeedAtt")));
    small->setSpeedDetailed(0, 0, 50.0f);
    EXPECT_TRUE(small->getDataValueBool(column("GKSection::hasDetailedSpeedAtt")));
    small->setSpeedDetailed(0, 0, -2.0f);
    ASSERT_EQ(small->getAllSpeedDetailed()->size(), 1);
    EXPECT_FLOAT_EQ(small->getSpeedDetailed(0, 0), -2.0f);
}

TEST_F(GKSectionTest, CapacityForAVehicleCountsTheLanesItMayUse)
{
    GKVehicleClass* buses = newClass("buses");
    GKVehicleClass* cars = newClass("cars");
    GKVehicle* car = newVehicle({ cars });
    GKSection* section = straightSection(100, 3);
    section->getLane(2).setOffsets(0.0f, 40.0f);
    section->setCapacity(1800);
    GKLaneType* optional = newLaneType({ { cars, GKLaneType::eReservedOptional } });
    section->getLane(0).setLaneType(optional);
    section->getLane(1).setLaneType(optional);
    EXPECT_DOUBLE_EQ(section->getCapacityForVehicle(nullptr), 1800.0);
    EXPECT_DOUBLE_EQ(section->getCapacityForVehicle(car), 1800.0);
    section->getLane(0).setLaneType(newLaneType({ { cars, GKLaneType::eReservedCompulsory } }));
    EXPECT_DOUBLE_EQ(section->getCapacityForVehicle(car), 900.0);

    EXPECT_TRUE(section->canUse(cars));
    section->getLane(2).setLaneType(optional);
    EXPECT_FALSE(section->canUse(buses));
    EXPECT_FALSE(create<GKSection>("GKSection")->canUse(nullptr));
    EXPECT_EQ(section->getDataValueInt(column("GKSection::numberOfReservedLanes")), 3);
}

TEST_F(GKSectionTest, VolumeDelayFunctionIsTheSectionsOwnOrTheRoadTypes)
{
    GKSection* section = straightSection(2500, 2);
    section->setDataValueObject(column("GKSection::vdfAtt"), nullptr);
    EXPECT_EQ(section->getCostFunction(), nullptr);
    EXPECT_DOUBLE_EQ(section->getVDFValue(100, 1000), 0.0);

    GKFunctionCost* roads = newFunction(GKFunctionCost::eMacroVDF);
    auto* road = create<GKRoadType>("GKRoadType");
    road->setDataValueObject(column("GKRoadType::vdf-Att"), roads);
    section->setRoadType(road, false);
    EXPECT_EQ(section->getCostFunction(), roads);
    GKFunctionCost* own = newFunction(GKFunctionCost::eMacroVDF);
    section->setDataValueObject(column("GKSection::vdfAtt"), own);
    EXPECT_EQ(section->getCostFunction(), own);
}

TEST_F(GKSectionTest, FirstRoadTypeCopiesItsAttributesLaterOnesOnlyTheReference)
{
    auto* road = create<GKRoadType>("GKRoadType");
    road->setDataValue(column("GKRoadType::speedAtt"), 90.0);
    road->setDataValue(column("GKRoadType::laneCapacityAtt"), 1500.0);
    road->setDataValue(column("GKRoadType::laneWidthVarAtt"), 3.75);
    road->setDataValue(column("GKRoadType::lookaheadDistanceAtt"), 650.5);
    road->setDataValue(column("GKRoadType::rightExtraTypeAtt"), 2);
    road->setDataValue(column("GKRoadType::localLookaheadAtt"), 9);
    GKSection* section = straightSection(100, 3);
    section->getLane(0).setOffsets(-20.0f, 0.0f);
    section->setRoadType(road, true);
    EXPECT_EQ(section->getRoadType(), road);
    EXPECT_FLOAT_EQ(section->getSpeed(), 90.0f);
    EXPECT_DOUBLE_EQ(section->getCapacity(), 3000.0);
    EXPECT_DOUBLE_EQ(section->getAttractiveness(), 3000.0);
    EXPECT_FLOAT_EQ(section->getLaneWidth(), 3.75f);
    EXPECT_DOUBLE_EQ(section->getDataValueDouble(column("GKSection::lookaheadDistanceAtt")), 650.5);
    EXPECT_EQ(section->getRightExtraType(), GKSection::eExtraShoulder);
    // The local look-ahead is not copied.
    EXPECT_EQ(section->getDataValueInt(column("GKSection::localLookaheadAtt")), 2);

    auto* other = create<GKRoadType>("GKRoadType");
    other->setDataValue(column("GKRoadType::speedAtt"), 30.0);
    section->setRoadType(other, true);
    EXPECT_EQ(section->getRoadType(), other);
    EXPECT_FLOAT_EQ(section->getSpeed(), 90.0f);
    section->setDataValue(column("GKSection::roadTypeAtt"), road->getId());
    EXPECT_EQ(section->getDataValueObject(column("GKSection::roadTypeAtt")), road);
    section->setDataValue(column("GKSection::roadTypeAtt"), section->getId());
    EXPECT_EQ(section->getRoadType(), nullptr);
}

TEST_F(GKSectionTest, CopyTakesMembersAndExtrasButNotTheInherentSpeed)
{
    GKSection* section = straightSection(100, 2);
    section->setInherentSpeed(33.0);
    section->setEntranceLineAngle(0.25);
    section->setDataValue(column("GKSection::leftExtraTypeAtt"), 1);
    section->setDataValue(column("GKSection::leftParkingAngleAtt"), 45.0);
    section->setSpeedDetailed(0, 1, 20.0f);
    section->getLane(1).setOffsets(0.0f, 10.0f);
    auto* copy = dynamic_cast<GKSection*>(section->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->getId(), section->getId());
    EXPECT_EQ(copy->getNbLanes(), 2u);
    EXPECT_FLOAT_EQ(copy->getLane(1).getFinalOffset(), 10.0f);
    EXPECT_DOUBLE_EQ(copy->getEntranceLineAngle(), 0.25);
    EXPECT_EQ(copy->getLeftExtraType(), GKSection::eExtraParking);
    EXPECT_FLOAT_EQ(copy->getLeftParkingAngle(), 45.0f);
    EXPECT_FLOAT_EQ(copy->getSpeedDetailed(0, 1), 20.0f);
    EXPECT_NE(copy->getAllSpeedDetailed(), section->getAllSpeedDetailed());
    EXPECT_DOUBLE_EQ(copy->getInherentSpeed(), 0.0);
}

TEST_F(GKSectionTest, ChangesTickTheTurningsAtBothEnds)
{
    GKSection* in = straightSection(100, 1);
    GKSection* middle = newSection(polyline({ GKPoint(110, 0, 0), GKPoint(200, 0, 0) }), 1);
    GKSection* out = newSection(polyline({ GKPoint(210, 0, 0), GKPoint(300, 0, 0) }), 1);
    GKSection* beyond = newSection(polyline({ GKPoint(310, 0, 0), GKPoint(400, 0, 0) }), 1);
    GKNode* first = create<GKNode>("GKNode");
    GKNode* second = create<GKNode>("GKNode");
    GKNode* third = create<GKNode>("GKNode");
    auto turning = [this](GKNode* node, GKSection* from, GKSection* to) {
        auto* made = create<GKTurning>("GKTurning");
        made->setConnection(from, to);
        node->addTurning(made);
        return made;
    };
    GKTurning* entering = turning(first, in, middle);
    GKTurning* leaving = turning(second, middle, out);
    GKTurning* further = turning(third, out, beyond);
    EXPECT_EQ(middle->getOrigin(), first);
    EXPECT_EQ(middle->getDestination(), second);
    const unsigned int inTick = in->getTick();
    const unsigned int outTick = out->getTick();
    const unsigned int furtherTick = further->getTick();
    const unsigned int enteringTick = entering->getTick();
    const unsigned int leavingTick = leaving->getTick();
    middle->setExitLineAngle(0.1);
    EXPECT_GT(entering->getTick(), enteringTick);
    EXPECT_GT(leaving->getTick(), leavingTick);
    // The feeding section is ticked; the notification stops there and does not walk on downstream.
    EXPECT_GT(in->getTick(), inTick);
    EXPECT_EQ(out->getTick(), outTick);
    EXPECT_EQ(further->getTick(), furtherTick);

    // Both ends in the same roundabout.
    EXPECT_FALSE(middle->getDataValueBool(column("GKSection::isInsideRondabout")));
    first->setRoundaboutRole(first);
    second->setRoundaboutRole(first);
    EXPECT_TRUE(middle->getDataValueBool(column("GKSection::isInsideRondabout")));
}

TEST_F(GKSectionTest, ValidAfterALoadOnlyWithLanes)
{
    GKSection* section = straightSection(100, 1);
    GKNode* node = create<GKNode>("GKNode");
    section->setOrigin(node);
    GKDataStream stream;
    stream.invalidateRestoredObject(node);
    EXPECT_TRUE(section->checkForValidity(stream));
    EXPECT_EQ(section->getOrigin(), nullptr);
    GKSection* empty = create<GKSection>("GKSection");
    empty->setFromSegment(GKPoint(0, 0, 0), GKPoint(10, 0, 0), GKBezierCurve::eSegment);
    EXPECT_FALSE(empty->checkForValidity(stream));

    // A function of another kind is dropped once the load is done.
    auto* route = create<GKFunctionCost>("GKFunctionCost");
    route->setFunctionType(GKFunctionCost::eRouteChoice);
    section->setDataValueObject(column("GKSection::vdfAtt"), route);
    section->postRestore(stream);
    EXPECT_EQ(section->getDataValueObject(column("GKSection::vdfAtt")), nullptr);
}

TEST_F(GKSectionTest, OutlineCornersRunEntranceRightEntranceLeftExitLeftExitRight)
{
    GKSection* section = straightSection(100, 2, 3.0f);
    GKPoints corners = section->getExtremePoints();
    ASSERT_EQ(corners.size(), 4);
    const GKPoint expected[]
        = { GKPoint(0, -3, 0), GKPoint(0, 3, 0), GKPoint(100, 3, 0), GKPoint(100, -3, 0) };
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners.at(i).x, expected[i].x, 1e-9) << i;
        EXPECT_NEAR(corners.at(i).y, expected[i].y, 1e-9) << i;
    }
    // An exit side lane on the left is absent at the entrance; an entry side lane on the right at the exit.
    section->getLane(0).setOffsets(-30.0f, 0.0f);
    section->getLane(1).setOffsets(0.0f, 30.0f);
    corners = section->getExtremePoints();
    EXPECT_NEAR(corners.at(1).y, 0.0, 1e-9);
    EXPECT_NEAR(corners.at(0).y, -3.0, 1e-9);
    EXPECT_NEAR(corners.at(2).y, 3.0, 1e-9);
    EXPECT_NEAR(corners.at(3).y, 0.0, 1e-9);

    // A turned entrance line: the corners move along the borders.
    GKSection* turned = straightSection(100, 2, 3.0f);
    turned->setEntranceLineAngle(M_PI / 4.0);
    corners = turned->getExtremePoints();
    EXPECT_NEAR(corners.at(0).x, 3.0, 1e-9);
    EXPECT_NEAR(corners.at(1).x, -3.0, 1e-9);

    GKSection* single = create<GKSection>("GKSection");
    single->setPoints(polyline({ GKPoint(0, 0, 0) }));
    EXPECT_TRUE(single->getExtremePoints().isEmpty());
}
