#include "kernel/network/GKSection.h"

#include "kernel/tests/network/NetworkTestSupport.h"

class GKSectionEditsTest : public NetworkModelTest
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

    static QVector<int> segmentsOf(const GKSection* section)
    {
        QVector<int> result;
        if (section->getAllSpeedDetailed()) {
            for (const GKSectionSpeedDetailed& entry : *section->getAllSpeedDetailed())
                result.append(entry.segment);
        }
        return result;
    }

    GKNode* node = nullptr;
};

TEST_F(GKSectionEditsTest, DetailedSpeedsFollowTheirSegments)
{
    GKSection* first = newSection(
        polyline({ GKPoint(0, 0, 0), GKPoint(10, 0, 0), GKPoint(20, 0, 0), GKPoint(30, 0, 0) }), 1);
    GKSection* second = newSection(polyline({ GKPoint(40, 0, 0), GKPoint(50, 0, 0), GKPoint(60, 5, 0) }), 1);
    second->setSpeedDetailed(0, 0, 40.0f);
    second->setSpeedDetailed(1, 0, 30.0f);
    // Three segments of the other, the joint segment, then this section's own.
    second->join(first, true);
    EXPECT_EQ(segmentsOf(second), (QVector<int> { 4, 5 }));
    EXPECT_FLOAT_EQ(second->getSpeedDetailed(5, 0), 30.0f);

    GKSection* bent = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(10, 0, 0), GKPoint(20, 5, 0) }), 1);
    bent->setSpeedDetailed(0, 0, 40.0f);
    bent->setSpeedDetailed(1, 0, 30.0f);
    // Both segments around the removed point changed.
    bent->removePoint(1);
    EXPECT_TRUE(segmentsOf(bent).isEmpty());

    GKSection* longer = newSection(
        polyline({ GKPoint(0, 0, 0), GKPoint(10, 0, 0), GKPoint(20, 5, 0), GKPoint(30, 0, 0) }), 1);
    longer->setSpeedDetailed(1, 0, 40.0f);
    longer->setSpeedDetailed(2, 0, 30.0f);
    longer->removePoints(1, true);
    EXPECT_EQ(segmentsOf(longer), (QVector<int> { 0, 1 }));
    longer->removePoints(1, false);
    EXPECT_EQ(segmentsOf(longer), QVector<int> { 0 });
}

TEST_F(GKSectionEditsTest, LanesAreAddedRemovedAndReversedInPlace)
{
    GKSection* section = straightSection(100, 2);
    GKSectionLane side;
    side.setOffsets(0.0f, 20.0f);
    section->addLane(side, 0);
    ASSERT_EQ(section->getNbLanes(), 3u);
    EXPECT_TRUE(section->getLane(0).isAnEntryLateral());
    section->changeDirection();
    EXPECT_TRUE(section->getLane(0).isFullLane());
    EXPECT_TRUE(section->getLane(1).isFullLane());
    EXPECT_TRUE(section->getLane(2).isAnEntryLateral());
    EXPECT_NEAR(section->getPoint(0).x, 100.0, 1e-12);

    GKSectionLane exit;
    exit.setOffsets(-15.0f, 0.0f);
    section->addLane(exit, 1);
    EXPECT_TRUE(section->getLane(1).isAnExitLateral());
    section->addLane(exit, 9);
    EXPECT_TRUE(section->getLane(4).isAnExitLateral());
    section->removeLane(7);
    EXPECT_EQ(section->getNbLanes(), 5u);
    section->removeLane(1);
    section->removeLastLane();
    EXPECT_EQ(section->getNbLanes(), 3u);
    EXPECT_TRUE(section->getLane(2).isAnEntryLateral());
}

TEST_F(GKSectionEditsTest, FreeLanesAtTheEntranceAndTheirFilling)
{
    GKSection* left = newSection(polyline({ GKPoint(0, 20, 0), GKPoint(90, 20, 0) }), 1);
    GKSection* right = newSection(polyline({ GKPoint(0, -20, 0), GKPoint(90, -20, 0) }), 1);
    GKSection* wide = newSection(polyline({ GKPoint(110, 0, 0), GKPoint(200, 0, 0) }), 4);
    EXPECT_EQ(wide->getNonBusyEntryLanes(), qMakePair(-1, -1));
    EXPECT_TRUE(wide->getAllEntryLanesBusy());
    GKTurning* toLeftLane = turning(left, wide, 0, 0, 0, 0);
    GKTurning* toRightLane = turning(right, wide, 0, 0, 3, 3);
    EXPECT_FALSE(wide->getAllEntryLanesBusy());
    EXPECT_EQ(wide->getNonBusyEntryLanes(), qMakePair(1, 2));
    const QPair<QVector<unsigned int>, unsigned int> unconnected = wide->getUnconnectedEntryLanes();
    EXPECT_EQ(unconnected.first, (QVector<unsigned int> { 1, 2 }));
    EXPECT_EQ(unconnected.second, 4u);

    wide->fillEntranceLaneGaps();
    EXPECT_EQ(toLeftLane->getDestinationFromLane(), 0u);
    EXPECT_EQ(toLeftLane->getDestinationToLane(), 2u);
    EXPECT_EQ(toRightLane->getDestinationFromLane(), 1u);
    EXPECT_EQ(toRightLane->getDestinationToLane(), 3u);
    EXPECT_TRUE(wide->getAllEntryLanesBusy());
    EXPECT_EQ(wide->getNonBusyEntryLanes(), qMakePair(-1, 3));

    // An entry side lane lets no flow out at the exit: it counts as busy there and is never unconnected.
    GKSection* narrowing = newSection(polyline({ GKPoint(0, -40, 0), GKPoint(90, -40, 0) }), 2);
    GKSectionLane side;
    side.setOffsets(0.0f, 30.0f);
    narrowing->addLane(side, -1);
    EXPECT_EQ(narrowing->getUnconnectedExitLanes().first, (QVector<unsigned int> { 0, 1 }));
    EXPECT_EQ(narrowing->getUnconnectedExitLanes().second, 2u);
    turning(narrowing, wide, 0, 0, 0, 0);
    EXPECT_EQ(narrowing->getNonBusyExitLanes(), qMakePair(1, 1));
    EXPECT_EQ(narrowing->getUnconnectedExitLanes().first, QVector<unsigned int> { 1 });
    EXPECT_TRUE(narrowing->isConnected(wide));
    EXPECT_FALSE(wide->isConnected(narrowing));
}

TEST_F(GKSectionEditsTest, StraightOnAndWidestTurnings)
{
    GKSection* west = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(90, 0, 0) }), 3);
    GKSection* east = newSection(polyline({ GKPoint(110, 2, 0), GKPoint(200, 2, 0) }), 2);
    GKSection* eastWide = newSection(polyline({ GKPoint(110, -2, 0), GKPoint(200, -30, 0) }), 3);
    GKSection* north = newSection(polyline({ GKPoint(100, 10, 0), GKPoint(100, 100, 0) }), 3);
    GKTurning* toEast = turning(west, east, 0, 1, 0, 1);
    GKTurning* toEastWide = turning(west, eastWide, 1, 2, 0, 2);
    GKTurning* toNorth = turning(west, north, 0, 0, 0, 2);
    // Both eastern arms run within 45 degrees; the one with as many entry lanes as west has exit lanes wins.
    EXPECT_EQ(west->getStraightOnTurningTo(), toEastWide);
    EXPECT_EQ(west->getStraightOnTurningTo({ toEast, toNorth }), toEast);
    // Nothing within 45 degrees: every candidate counts, by lanes first.
    EXPECT_EQ(west->getStraightOnTurningTo({ toNorth }), toNorth);
    EXPECT_EQ(west->getStraightOnTurningTo({}), nullptr);
    EXPECT_EQ(east->getStraightOnTurningTo(), nullptr);
    EXPECT_EQ(north->getStraightOnTurningFrom(), toNorth);

    QVector<GKTurning*> widest { toNorth };
    west->getWidestTurnsAtExit(widest);
    EXPECT_EQ(widest, (QVector<GKTurning*> { toEast, toEastWide }));
    north->getWidestTurnsAtEntry(widest);
    EXPECT_EQ(widest, QVector<GKTurning*> { toNorth });
    east->getWidestTurnsAtExit(widest);
    EXPECT_TRUE(widest.isEmpty());
}

TEST_F(GKSectionEditsTest, MovingASectionRedrawsTheTurningsAtItsEnds)
{
    GKSection* west = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(90, 0, 0) }), 1);
    GKSection* east = newSection(polyline({ GKPoint(110, 0, 0), GKPoint(200, 0, 0) }), 1);
    GKTurning* through = turning(west, east, 0, 0, 0, 0);
    const double before = through->getPoint(0).y;
    west->translate(GKPoint(0, 5, 0));
    EXPECT_NEAR(through->getPoint(0).y - before, 5.0, 1e-9);
    EXPECT_NEAR(through->getPoints().last().y, east->getPoint(0).y, 1e-9);
}
