// Micro parts: where sections are cut, the maps of segments, points, positions and lanes to parts,
// and the kernel ids of the parts.
#include "MicroConnectionTest.h"

#include "kernel/demand/GKVehicleClass.h"
#include "kernel/network/GKDetector.h"
#include "kernel/network/GKLaneType.h"
#include "kernel/network/GKProblemNet.h"
#include "kernel/network/GKSectionLane.h"
#include "microkernel/input/QKATurning.h"

namespace {

class ConnectionPartsTest : public MicroConnectionTest
{
protected:
    /// Reserves a lane for a class on the segments the flags say.
    void reserve(GKSection* section, int lane, bool first, bool last)
    {
        if (!reservedFor) {
            vehicleClass = create<GKVehicleClass>("GKVehicleClass");
            reservedFor = create<GKLaneType>("GKLaneType");
            reservedFor->setTypeForVehicle(vehicleClass, GKLaneType::eReservedCompulsory);
        }
        GKSectionLane& modelLane = section->getLanes()[lane];
        modelLane.setLaneType(reservedFor);
        modelLane.setReserveFirstSegment(first);
        modelLane.setReserveLastSegment(last);
    }

    GKVehicleClass* vehicleClass = nullptr;
    GKLaneType* reservedFor = nullptr;
};

} // namespace

TEST_F(ConnectionPartsTest, SectionsAreCutWhereLanesOrSpeedsChange)
{
    // Segments of 100, 50 and 50 m along x (one of 200 m for the one-segment case).
    struct Case
    {
        const char* name;
        int segments;
        bool reserved;
        bool reserveFirst;
        bool reserveLast;
        bool detailedSpeeds;
        QVector<int> firstSegments;
        QVector<double> lengths;
    };
    const Case cases[] = {
        { "one segment stays one part", 1, true, false, false, true, { 0 }, { 200 } },
        { "reserved from the second segment", 3, true, false, true, false, { 0, 1 }, { 100, 100 } },
        { "reserved up to the last segment", 3, true, true, false, false, { 0, 2 }, { 150, 50 } },
        { "reserved over the middle", 3, true, false, false, false, { 0, 1, 2 }, { 100, 50, 50 } },
        { "middle of two segments", 2, true, false, false, false, { 0 }, { 150 } },
        { "reserved throughout", 3, true, true, true, false, { 0 }, { 200 } },
        { "detailed speeds", 3, false, true, true, true, { 0, 1, 2 }, { 100, 50, 50 } },
    };
    GVemoraConnection connection(nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GKSection* made = c.segments == 1 ? section({ GKPoint(0, 0, 0), GKPoint(200, 0, 0) }, 2)
            : c.segments == 2
            ? section({ GKPoint(0, 0, 0), GKPoint(100, 0, 0), GKPoint(150, 0, 0) }, 2)
            : section({ GKPoint(0, 0, 0), GKPoint(100, 0, 0), GKPoint(150, 0, 0), GKPoint(200, 0, 0) }, 2);
        if (c.reserved)
            reserve(made, 1, c.reserveFirst, c.reserveLast);
        if (c.detailedSpeeds)
            made->setSpeedDetailed(0, -1, 30.0f);
        connection.calculateSectionPolylineWithoutPedestrianCrossings(made);
        ASSERT_EQ(connection.getNbMicroParts(made), c.firstSegments.size());
        for (int i = 0; i < c.firstSegments.size(); ++i) {
            EXPECT_EQ(connection.getFirstSegmentForMicroSection(i, made), c.firstSegments[i]);
            EXPECT_NEAR(connection.getPartLength(made, i), c.lengths[i], 1e-6);
        }
        const int last = c.segments - 1;
        EXPECT_EQ(connection.getLastSegmentForMicroSection(c.firstSegments.size() - 1, made), last);
        // A segment belongs to the last part that starts at or before it.
        for (int segment = 0; segment < c.segments; ++segment) {
            int expected = 0;
            for (int i = 0; i < c.firstSegments.size(); ++i)
                if (c.firstSegments[i] <= segment)
                    expected = i;
            EXPECT_EQ(connection.getMicroSectionPartForGKSectionSegment(segment, made), expected) << segment;
        }
    }
}

TEST_F(ConnectionPartsTest, PositionsAndLanesOfParts)
{
    GKSection* made
        = section({ GKPoint(0, 0, 0), GKPoint(100, 0, 0), GKPoint(150, 0, 0), GKPoint(200, 0, 0) }, 3);
    reserve(made, 2, false, true);
    GVemoraConnection connection(nullptr);
    connection.calculateSectionPolylineWithoutPedestrianCrossings(made);
    ASSERT_EQ(connection.getNbMicroParts(made), 2);

    struct Position
    {
        double position;
        int askedPart;
        int part;
        double inPart;
    };
    const Position positions[] = {
        { 100.0, 0, 0, 100.0 }, // the end of part 0 still belongs to it
        { 100.0, 1, 0, 0.0 }, // asked about a later part: its start
        { 150.0, 1, 1, 50.0 }, { 150.0, 0, 1, 100.0 }, // asked about an earlier part: that part's length
        { 250.0, 0, 1, 250.0 }, // beyond the last part: the last part, the position itself
    };
    for (const Position& p : positions) {
        double inPart = -1.0;
        EXPECT_EQ(connection.getSectionPointPos(made, p.position, p.askedPart, inPart), p.part) << p.position;
        EXPECT_NEAR(inPart, p.inPart, 1e-9) << p.position;
    }
    EXPECT_NEAR(connection.getLengthToMicroSectionPartForGKSectionSegment(2, made), 100.0, 1e-6);

    // Three full lanes: model lanes 0, 1, 2 are kernel lanes 3, 2, 1; an index past the lanes gives 1.
    const int kernelLanes[][2] = { { 0, 3 }, { 1, 2 }, { 2, 1 }, { 5, 1 } };
    for (const auto& lane : kernelLanes)
        EXPECT_EQ(connection.getSectionLaneTulvexId(made, lane[0], 0), lane[1]) << lane[0];

    // A section the connection never cut answers the missing values.
    GKSection* other = section({ GKPoint(0, 10, 0), GKPoint(50, 10, 0) }, 1);
    EXPECT_EQ(connection.getNbMicroParts(other), 0);
    EXPECT_EQ(connection.getPartLength(other, 0), 0.0);
    EXPECT_EQ(connection.getMicroSectionPartForGKSectionSegment(0, other), 0);
}

TEST_F(ConnectionPartsTest, SegmentQueriesOfTheKernel)
{
    GKSection* made
        = section({ GKPoint(0, 0, 0), GKPoint(100, 0, 0), GKPoint(150, 0, 0), GKPoint(200, 0, 0) }, 2);
    reserve(made, 1, false, true);
    GKSection* plain = section({ GKPoint(0, 20, 0), GKPoint(100, 20, 0), GKPoint(200, 20, 0) }, 2);
    GKNode* notASection = node();
    run = std::make_unique<GVemoraSimulatorPrivate>();
    run->buildNetwork(replication);
    GVemoraConnection& connection = *run->getConnection();
    ASSERT_EQ(connection.getNbMicroParts(made), 2);
    ASSERT_EQ(connection.getNbMicroParts(plain), 1);

    const int id = int(made->getId());
    // Segment 1 opens part 1: it starts at that part's first polyline segment.
    EXPECT_EQ(connection.getFirstVemoraSegmentForGKSectionSegment(id, 1), 0);
    EXPECT_EQ(connection.getVemoraSectionIdFromGKSectionGKSegment(id, 0), int(run->getVemoraId(made, 0)));
    EXPECT_EQ(connection.getVemoraSectionIdFromGKSectionGKSegment(id, 2), id);
    // An uncut section: every segment is in part 0 under the section's own id.
    const int plainId = int(plain->getId());
    EXPECT_EQ(connection.getVemoraSectionIdFromGKSectionGKSegment(plainId, 1), plainId);
    EXPECT_EQ(connection.getFirstVemoraSegmentForGKSectionSegment(plainId, 1), 1);
    EXPECT_EQ(connection.getLastVemoraSegmentForGKSectionSegment(plainId, 0), 0);
    // Anything that is not a section answers 0.
    const int nodeId = int(notASection->getId());
    EXPECT_EQ(connection.getVemoraSectionIdFromGKSectionGKSegment(nodeId, 0), 0);
    EXPECT_EQ(connection.getFirstVemoraSegmentForGKSectionSegment(nodeId, 0), 0);
    EXPECT_EQ(connection.getLastVemoraSegmentForGKSectionSegment(nodeId, 0), 0);
    int untouched[4] = { -7, -7, -7, -7 };
    connection.readSectionEntities(nodeId, 0, &untouched[0], &untouched[1], &untouched[2], &untouched[3]);
    for (int value : untouched)
        EXPECT_EQ(value, -7);
}

TEST_F(ConnectionPartsTest, CutSectionsGetFreshIdsAboveTheLargest)
{
    // Sections 1012 and 1030 cut into three and two parts; 1040 is the largest simulated section id.
    auto sectionWithId = [this](unsigned int id, int segments) {
        auto* made = dynamic_cast<GKSection*>(
            GKSystem::newObject(QStringLiteral("GKSection"), model, int(id), true));
        GKPoints points;
        for (int i = 0; i <= segments; ++i)
            points.append(GKPoint(50.0 * i, id, 0));
        made->setFromPoints(points, GKBezierCurve::eSegment);
        made->setDataValue(model->getColumn(QStringLiteral("GKSection::nblanesAtt")), 2);
        made->setLaneWidth(3.5f);
        model->getGeoModel().add(layer, made);
        return made;
    };
    GKSection* twelve = sectionWithId(1012, 3);
    GKSection* thirty = sectionWithId(1030, 3);
    GKSection* forty = sectionWithId(1040, 1);
    ASSERT_TRUE(twelve && thirty && forty);
    reserve(twelve, 1, false, false);
    reserve(thirty, 1, false, true);
    run = std::make_unique<GVemoraSimulatorPrivate>();
    run->buildNetwork(replication);
    const unsigned int expected[][3] = { { 1041, 1042, 1012 }, { 1043, 1030, 0 } };
    for (int part = 0; part < 3; ++part)
        EXPECT_EQ(run->getVemoraId(twelve, part), expected[0][part]) << part;
    for (int part = 0; part < 2; ++part)
        EXPECT_EQ(run->getVemoraId(thirty, part), expected[1][part]) << part;
    EXPECT_EQ(run->getVemoraId(forty, 0), 1040u);
    EXPECT_EQ(run->getVemoraId(twelve, -1), 1012u);
    EXPECT_EQ(run->getSectionOfVemoraId(1042), twelve);
}

TEST_F(ConnectionPartsTest, DetectorsAreHeldByThePartOfTheirPosition)
{
    // Parts of 100 m each; a detector at the end of part 0 still belongs to it.
    GKSection* made
        = section({ GKPoint(0, 0, 0), GKPoint(100, 0, 0), GKPoint(150, 0, 0), GKPoint(200, 0, 0) }, 2);
    reserve(made, 1, false, true);
    run = std::make_unique<GVemoraSimulatorPrivate>();
    run->buildNetwork(replication);
    GVemoraConnection& connection = *run->getConnection();
    ASSERT_EQ(connection.getNbMicroParts(made), 2);
    struct Case
    {
        float position;
        int part;
        double inPart;
    };
    const Case cases[] = { { 100.0f, 0, 100.0 }, { 150.0f, 1, 50.0 } };
    for (const Case& c : cases) {
        auto* detector = create<GKDetector>("GKDetector");
        detector->setSection(made);
        detector->setPosition(c.position);
        detector->setLength(4.0f);
        detector->setLanes(0, 1);
        const QKADetector* record = connection.createQKADetectorFromGKDetector(detector);
        ASSERT_NE(record, nullptr);
        EXPECT_EQ(record->section, int(run->getVemoraId(made, c.part))) << c.position;
        EXPECT_NEAR(record->position, c.inPart, 1e-6) << c.position;
        EXPECT_EQ(record->id, int(detector->getId()));
        EXPECT_EQ(record->fromLane, 2); // model lane 0 of two
        EXPECT_EQ(record->toLane, 1);
    }
    // Outside the simulated area a detector gets no record.
    auto* net = create<GKProblemNet>("GKProblemNet");
    ASSERT_NE(net, nullptr);
    scenario->setProblemNet(net);
    run = std::make_unique<GVemoraSimulatorPrivate>();
    run->buildNetwork(replication);
    auto* detector = create<GKDetector>("GKDetector");
    detector->setSection(made);
    detector->setPosition(10.0f);
    EXPECT_FALSE(run->isOn(made));
    EXPECT_EQ(run->getConnection()->createQKADetectorFromGKDetector(detector), nullptr);
}
