// Lane layout and outline geometry of sections.
#include "kernel/network/GKSection.h"

#include "kernel/core/GKPreferencesValues.h"
#include "kernel/tests/network/NetworkTestSupport.h"

#include <QtMath>

class GKSectionLayoutTest : public NetworkModelTest
{
protected:
    static void expectPoint(const GKPoint& actual, double x, double y, const char* what)
    {
        EXPECT_NEAR(actual.x, x, 1e-9) << what;
        EXPECT_NEAR(actual.y, y, 1e-9) << what;
    }
};

TEST_F(GKSectionLayoutTest, LaneCentreLinesLieAWholeLaneApart)
{
    GKSection* section = straightSection(100, 3, 3.5f);
    for (const auto& lane : { std::make_pair(0, 3.5), std::make_pair(1, 0.0), std::make_pair(2, -3.5) }) {
        GKPoints polyline;
        section->calculateLanePolyline(polyline, lane.first);
        ASSERT_GE(polyline.size(), 2);
        EXPECT_NEAR(polyline.first().y, lane.second, 1e-9) << lane.first;
        EXPECT_NEAR(polyline.last().y, lane.second, 1e-9) << lane.first;
    }
    EXPECT_NEAR(section->getLaneLength(0), 100.0, 1e-9);
    // A turned entrance line moves each lane's first point onto it.
    section->setEntranceLineAngle(M_PI / 4.0);
    GKPoints left;
    section->calculateLanePolyline(left, 0);
    expectPoint(left.first(), -3.5, 3.5, "turned entrance");
}

TEST_F(GKSectionLayoutTest, BorderSideLanesComeAndGoAlongTheSection)
{
    GKSection* section = straightSection(200, 4);
    section->getLane(3).setOffsets(0.0f, 50.0f);
    EXPECT_EQ(section->getLanesAtPos(20), qMakePair(0, 3));
    EXPECT_EQ(section->getLanesAtPos(100), qMakePair(0, 2));
    EXPECT_EQ(section->getNbLanesAtPos(100), 3);
    EXPECT_TRUE(section->existLaneAtPos(3, 50));
    EXPECT_FALSE(section->existLaneAtPos(3, 50.5f));
    EXPECT_FALSE(section->existLaneAtPos(4, 10));
    EXPECT_EQ(section->getLastSegmentNbLanes(), 4);
    section->getLane(0).setOffsets(-30.0f, 0.0f);
    EXPECT_EQ(section->getLanesAtPos(100), qMakePair(1, 2));
    EXPECT_EQ(section->getLanesAtPos(180), qMakePair(0, 2));
    EXPECT_DOUBLE_EQ(section->getLanesLength(), 2 * 200.0 + 30.0 + 50.0);

    GKSection* bent = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(100, 0, 0), GKPoint(200, 0, 0) }), 3);
    bent->getLane(2).setOffsets(0.0f, 60.0f);
    EXPECT_EQ(bent->getLastSegmentNbLanes(), 2);
    EXPECT_EQ(bent->getLanesAtSegment(0), qMakePair(0, 2));
    // The side lane has ended before the second segment.
    EXPECT_EQ(bent->getLanesAtSegment(1), qMakePair(0, 1));
}

TEST_F(GKSectionLayoutTest, EntryAndExitLanesAndReservedPositions)
{
    GKSection* section = straightSection(100, 3);
    section->getLane(0).setOffsets(-20.0f, 0.0f);
    EXPECT_EQ(section->getEntryLanes(), qMakePair(1, 2));
    EXPECT_EQ(section->getExitLanes(), qMakePair(0, 2));
    EXPECT_EQ(create<GKSection>("GKSection")->getEntryLanes(), qMakePair(-1, -1));

    section->getLane(2).setLaneType(newLaneType({ { newClass("bus"), GKLaneType::eReservedOptional } }));
    EXPECT_EQ(section->getLanePositions(false, true), (QVector<int> { 0, 1 }));
    EXPECT_EQ(section->getLanePositions(false, false), (QVector<int> { 1 }));
    EXPECT_EQ(section->getLanePositions(true, true), (QVector<int> { 2 }));
    EXPECT_EQ(section->getLanePositionsAtOrigin(false, true), (QVector<int> { 1, 0 }));
    EXPECT_EQ(section->getLanePositionsAtEnd(true, false), (QVector<int> { 2 }));
}

TEST_F(GKSectionLayoutTest, CornersOfBandsSegmentsAndLanes)
{
    GKSection* section = straightSection(100, 4, 3.0f);
    const GKPoints band = section->getExtremePointsLanes(1, 2);
    ASSERT_EQ(band.size(), 4);
    expectPoint(band.at(0), 0, -3, "entrance right");
    expectPoint(band.at(1), 0, 3, "entrance left");
    expectPoint(band.at(2), 100, 3, "exit left");
    expectPoint(band.at(3), 100, -3, "exit right");

    const GKPoints whole = section->getExtremePoints();
    const GKPoints lane1 = section->getExtremeLanePoints(1, whole);
    expectPoint(lane1.at(0), 0, 0, "lane 1 entrance right");
    expectPoint(lane1.at(1), 0, 3, "lane 1 entrance left");
    expectPoint(lane1.at(3), 100, 0, "lane 1 exit right");

    // Without the side lane on the right, the carriageway shrinks on that side only.
    section->getLane(3).setOffsets(0.0f, 40.0f);
    const GKPoints without = section->getExtremePointsNOLaterals(section->getPoints(), 0);
    expectPoint(without.at(0), 0, -3, "no laterals right");
    expectPoint(without.at(1), 0, 6, "no laterals left");
    const GKPoints with = section->getExtremePointsWithLaterals(section->getPoints(), 0);
    expectPoint(with.at(0), 0, -6, "with laterals right");

    expectPoint(section->getExtremePointAtPos(80, true), 80, -3, "right edge past the side lane");
    expectPoint(section->getExtremePointAtPos(20, true), 20, -6, "right edge beside the side lane");
    expectPoint(section->getExtremePointAtPos(500, false), 100, 6, "left edge beyond the end");
}

TEST_F(GKSectionLayoutTest, HullFollowsBothBordersWithMitredCorners)
{
    GKSection* section
        = newSection(polyline({ GKPoint(0, 0, 1), GKPoint(100, 0, 2), GKPoint(100, 100, 3) }), 2, 2.0f);
    const GKPoints hull = section->getHullWithoutLaterals();
    ASSERT_EQ(hull.size(), 6);
    expectPoint(hull.at(0), 0, 2, "left start");
    expectPoint(hull.at(1), 98, 2, "left mitre");
    expectPoint(hull.at(2), 98, 100, "left end");
    expectPoint(hull.at(3), 102, 100, "right end");
    expectPoint(hull.at(4), 102, -2, "right mitre");
    expectPoint(hull.at(5), 0, -2, "right start");
    EXPECT_DOUBLE_EQ(hull.at(1).z, 2.0);
}

TEST_F(GKSectionLayoutTest, SubAreasKeepTheirLengthAndTheLanesPresent)
{
    GKSection* section = straightSection(200, 3, 3.0f);
    section->getLane(0).setOffsets(0.0f, 120.0f);
    const QPair<GKPoints, int> moved = section->getSubArea(150, 250, 0, 9, true);
    ASSERT_EQ(moved.second, 2);
    expectPoint(moved.first.at(0), 100, 4.5, "window start, lane 0 still there");
    expectPoint(moved.first.at(1), 200, 4.5, "window end");
    expectPoint(moved.first.at(2), 200, -4.5, "right border back");
    const QPair<GKPoints, int> late = section->getSubArea(150, 180, 0, 9, false);
    // Lane 0 has ended at 150: the band starts at lane 1.
    expectPoint(late.first.at(0), 150, 1.5, "band clipped to the lanes present");

    GKSection* shortOne = straightSection(80, 1, 3.0f);
    const QPair<GKPoints, int> whole = shortOne->getSubArea(150, 250, 0, 0, true);
    expectPoint(whole.first.at(0), 0, 1.5, "whole short section");
    expectPoint(whole.first.at(1), 80, 1.5, "whole short section end");

    const QPair<GKPoints, int> lane = section->getSubAreaForLane(2, 10, 20);
    expectPoint(lane.first.at(0), 10, -1.5, "lane area left");
    expectPoint(lane.first.at(3), 10, -4.5, "lane area right");

    const QPair<GKPoints, int> entrance = section->getSubAreaRotatedAtEntrance(10, 30, 1, 2);
    ASSERT_EQ(entrance.first.size(), 4);
    expectPoint(entrance.first.at(0), 10, 1.5, "entrance area");
    expectPoint(entrance.first.at(2), 30, -4.5, "entrance area far right");
    const QPair<GKPoints, int> exit = section->getSubAreaRotatedAtExit(30.0, 1, 2);
    expectPoint(exit.first.at(0), 170, 1.5, "exit area");
    expectPoint(exit.first.at(2), 200, -4.5, "exit area right at the end");
}

TEST_F(GKSectionLayoutTest, HeightsSlopesHeadingsAndBox)
{
    GKSection* section
        = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(30, 40, 5), GKPoint(60, 80, 50) }), 2, 3.0f);
    section->recalculateAltitudes();
    EXPECT_NEAR(section->getPoint(1).z, 25.0, 1e-9);
    EXPECT_NEAR(section->getHeightAtDistance(25.0), 12.5, 1e-4);
    EXPECT_NEAR(section->getHeightAtPoint2D(GKPoint(30, 40, 0), section->getPoints()), 25.0, 1e-4);
    EXPECT_NEAR(section->getZRotationAtDistance(10, true), qRadiansToDegrees(std::atan2(40.0, 30.0)), 1e-9);
    EXPECT_NEAR(
        section->getYRotationAtDistance(10, false), std::asin(25.0 / std::sqrt(2500.0 + 625.0)), 1e-6);
    EXPECT_NEAR(section->getEntranceAngle(), std::atan2(40.0, 30.0), 1e-12);

    GKSection* east = straightSection(50, 2, 3.0f);
    const GKBBox box = east->getBBox();
    EXPECT_NEAR(box.y(), -3.0, 1e-9);
    EXPECT_NEAR(box.height(), 6.0, 1e-9);
    EXPECT_NEAR(box.x() + box.width(), 50.0, 1e-9);
    EXPECT_GT(east->getZRotationAtDistance(10, false), -1e-12);
}

TEST_F(GKSectionLayoutTest, CompassOrientationOfTheEnds)
{
    model->getPreferences().setValue(QStringLiteral("GKModel::Location::NorthAngle"), QStringLiteral("90"));
    const struct
    {
        GKPoint to;
        GKSection::GKSectionOrientation expected;
    } cases[] = { { GKPoint(0, 10, 0), GKSection::eNorth }, { GKPoint(-10, 0, 0), GKSection::eWest },
        { GKPoint(0, -10, 0), GKSection::eSouth }, { GKPoint(10, 0, 0), GKSection::eEast } };
    for (const auto& c : cases) {
        GKSection* section = newSection(polyline({ GKPoint(0, 0, 0), c.to }), 1);
        EXPECT_EQ(section->getSectionEntranceOrientation(), c.expected) << c.to.x << " " << c.to.y;
        EXPECT_EQ(section->getSectionExitOrientation(), c.expected);
    }
}
