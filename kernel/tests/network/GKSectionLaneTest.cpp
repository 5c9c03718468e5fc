#include "kernel/network/GKSectionLane.h"

#include "kernel/tests/network/NetworkTestSupport.h"

class GKSectionLaneTest : public NetworkModelTest
{
protected:
    /// The lane record as a section of the given version stored it, written by hand.
    QByteArray oldLaneRecord(unsigned int version, GKLaneType* laneType, bool withSolid)
    {
        QByteArray bytes;
        GKDataStream out(&bytes, QIODevice::WriteOnly);
        prepare(out, { { "GKSection", version } });
        out << -5.0f << 0.0f << qint32(1);
        if (version <= 1002)
            out << 7.5f;
        out.storeReference(laneType, GKDataStream::eReferencedObject);
        if (version >= 1002)
            out << qint32(0) << qint32(1);
        out << qint32(withSolid ? 1 : 0);
        if (withSolid)
            out << 10.0 << 20.0 << qint32(3);
        return bytes;
    }

    GKSectionLane readLane(const QByteArray& bytes, unsigned int version)
    {
        GKDataStream in(bytes);
        prepare(in, { { "GKSection", version } });
        GKSectionLane lane;
        lane.restore(in);
        EXPECT_EQ(in.status(), QDataStream::Ok);
        EXPECT_TRUE(in.atEnd());
        return lane;
    }
};

TEST_F(GKSectionLaneTest, OffsetsMakeFullEntryAndExitLanes)
{
    const struct
    {
        float initial;
        float final;
        bool full, entry, exit, enters, leaves;
        double length;
        double lengthAfterSetting8;
    } cases[] = {
        { 0.0f, 0.0f, true, false, false, true, true, 0.0, 0.0 },
        { 0.0f, 5.0f, false, true, false, true, false, 5.0, 8.0 },
        { -5.0f, 0.0f, false, false, true, false, true, 5.0, 8.0 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.initial << " " << c.final);
        GKSectionLane lane;
        lane.setOffsets(c.initial, c.final);
        EXPECT_EQ(lane.isFullLane(), c.full);
        EXPECT_EQ(lane.isAnEntryLateral(), c.entry);
        EXPECT_EQ(lane.isAnExitLateral(), c.exit);
        EXPECT_EQ(lane.canEnterFlow(), c.enters);
        EXPECT_EQ(lane.canExitFlow(), c.leaves);
        EXPECT_DOUBLE_EQ(lane.getLength(), c.length);
        lane.setLength(8.0);
        EXPECT_DOUBLE_EQ(lane.getLength(), c.lengthAfterSetting8);
        // The offset keeps its sign.
        EXPECT_EQ(lane.getInitialOffset() < 0.0f, c.initial < 0.0f);
        EXPECT_EQ(lane.getFinalOffset() > 0.0f, c.final > 0.0f);
    }
    GKSectionLane odd;
    odd.setOffsets(0.0f, 0.1f);
    // The length is the single-precision offset.
    EXPECT_EQ(odd.getLength(), double(0.1f));
}

TEST_F(GKSectionLaneTest, ReservationOnTheEndSegmentsDependsOnTheSegmentCount)
{
    GKVehicleClass* buses = newClass("buses");
    GKSection* oneSegment = straightSection(100, 1);
    GKSection* twoSegments
        = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(50, 0, 0), GKPoint(100, 10, 0) }), 1);
    ASSERT_EQ(twoSegments->getNbSegments(), 2u);

    GKSectionLane plain;
    plain.setReserveFirstSegment(false);
    EXPECT_TRUE(plain.canUse(nullptr));
    EXPECT_FALSE(plain.isReserved());
    EXPECT_FALSE(plain.getReserveFirstSegment(twoSegments));
    EXPECT_FALSE(plain.getReserveLastSegment(twoSegments));

    GKSectionLane reserved;
    reserved.setLaneType(newLaneType({ { buses, GKLaneType::eReservedCompulsory } }));
    reserved.setReserveFirstSegment(false);
    reserved.setReserveLastSegment(false);
    EXPECT_TRUE(reserved.isReserved());
    EXPECT_TRUE(reserved.getReserveFirstSegment(oneSegment));
    EXPECT_TRUE(reserved.getReserveLastSegment(oneSegment));
    EXPECT_FALSE(reserved.getReserveFirstSegment(twoSegments));
    EXPECT_FALSE(reserved.getReserveLastSegment(twoSegments));
    reserved.setReserveLastSegment(true);
    EXPECT_TRUE(reserved.getReserveLastSegment(twoSegments));
    EXPECT_TRUE(reserved.canUse(buses));
    EXPECT_FALSE(reserved.canUse(nullptr));
}

TEST_F(GKSectionLaneTest, RemovingASolidLineTakesOnlyTheFirstExactMatch)
{
    GKSectionLane lane;
    GKSectionLaneSolid solid;
    solid.setPosition(10.0);
    solid.setLength(5.0);
    lane.addSolidLine(solid);
    lane.addSolidLine(solid);
    GKSectionLaneSolid other = solid;
    other.setLength(5.0000001);
    lane.removeSolidLine(other);
    EXPECT_EQ(lane.getSolidLines().size(), 2);
    lane.getSolidLines()[1].selected(true);
    lane.removeSolidLine(solid);
    ASSERT_EQ(lane.getSolidLines().size(), 1);
    EXPECT_TRUE(lane.getSolidLines().at(0).isSelected());
    lane.unselectAllSolidLines();
    EXPECT_FALSE(lane.getSolidLines().at(0).isSelected());
}

TEST_F(GKSectionLaneTest, OldRecordsReadByTheSectionVersion)
{
    GKLaneType* laneType = newLaneType({});
    // 1001: a discarded float and no reserve flags; 1002: both; 1003: the flags only.
    for (unsigned int version : { 1001u, 1002u, 1003u }) {
        SCOPED_TRACE(version);
        const GKSectionLane lane = readLane(oldLaneRecord(version, laneType, true), version);
        EXPECT_FLOAT_EQ(lane.getInitialOffset(), -5.0f);
        EXPECT_EQ(lane.getFlowDirection(), 1);
        EXPECT_EQ(lane.getLaneType(), laneType);
        GKSectionLane probe = lane;
        probe.setLaneType(newLaneType({ { newClass("c"), GKLaneType::eReservedOptional } }));
        GKSection* twoSegments
            = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(50, 0, 0), GKPoint(100, 10, 0) }), 1);
        EXPECT_EQ(probe.getReserveFirstSegment(twoSegments), version < 1002);
        EXPECT_TRUE(probe.getReserveLastSegment(twoSegments));
        ASSERT_EQ(lane.getSolidLines().size(), 1);
        EXPECT_DOUBLE_EQ(lane.getSolidLines().at(0).getPosition(), 10.0);
        EXPECT_DOUBLE_EQ(lane.getSolidLines().at(0).getLength(), 20.0);
        EXPECT_EQ(lane.getSolidLines().at(0).getLineType(), 3);
    }
}

TEST_F(GKSectionLaneTest, CurrentRecordRoundTripsAndADamagedCountReadsNothing)
{
    GKSectionLane lane;
    lane.setOffsets(0.0f, 12.25f);
    lane.setFlowDirection(GKSectionLane::GKSectionLaneFlowDirection(1));
    lane.setLaneType(newLaneType({}));
    lane.setReserveFirstSegment(false);
    GKSectionLaneSolid solid;
    solid.setPosition(1.0 / 3.0);
    solid.setLength(2.5);
    solid.setLineType(GKSectionLaneSolid::GKSectionLaneSolidLineType(2));
    lane.addSolidLine(solid);
    QByteArray bytes;
    {
        GKDataStream out(&bytes, QIODevice::WriteOnly);
        prepare(out);
        lane.store(out);
    }
    const GKSectionLane copy = readLane(bytes, 1009);
    EXPECT_EQ(copy.getFinalOffset(), 12.25f);
    EXPECT_EQ(copy.getFlowDirection(), 1);
    EXPECT_EQ(copy.getLaneType(), lane.getLaneType());
    ASSERT_EQ(copy.getSolidLines().size(), 1);
    EXPECT_EQ(copy.getSolidLines().at(0).getPosition(), 1.0 / 3.0);
    EXPECT_EQ(copy.getSolidLines().at(0).getLineType(), 2);

    // A solid-line count larger than what follows reads no solid line.
    QByteArray damaged = bytes;
    const int countAt = damaged.size() - 24;
    damaged[countAt] = char(0x7f);
    GKDataStream in(damaged);
    prepare(in);
    GKSectionLane read;
    read.restore(in);
    EXPECT_NE(in.status(), QDataStream::Ok);
    EXPECT_TRUE(read.getSolidLines().isEmpty());
}

TEST_F(GKSectionLaneTest, XmlFormWritesSolidsOnlyWhenThereAreSome)
{
    GKLaneType* laneType = newLaneType({});
    GKSectionLane lane;
    lane.setOffsets(-0.1f, 0.0f);
    lane.setLaneType(laneType);
    {
        GKTextStream stream;
        lane.storeXML(stream);
        EXPECT_FALSE(GKTextStreamTestAccess::buffer(stream).contains("solids"));
    }
    GKSectionLaneSolid solid;
    solid.setPosition(0.1);
    solid.setLength(3.0);
    solid.setLineType(GKSectionLaneSolid::GKSectionLaneSolidLineType(1));
    lane.addSolidLine(solid);
    lane.addSolidLine(solid);
    GKTextStream stream;
    lane.storeXML(stream);
    QDomDocument document;
    document.setContent("<lane>" + GKTextStreamTestAccess::buffer(stream) + "</lane>");
    QDomNode node = document.documentElement();

    GKTextStream reader;
    GKTextStreamTestAccess::addObject(reader, laneType->getId(), laneType);
    GKSectionLane copy;
    copy.restoreXML(reader, node);
    // Every digit survives: the single-precision offset reads back exactly.
    EXPECT_EQ(copy.getInitialOffset(), -0.1f);
    EXPECT_EQ(copy.getLaneType(), laneType);
    ASSERT_EQ(copy.getSolidLines().size(), 2);
    EXPECT_EQ(copy.getSolidLines().at(1).getPosition(), 0.1);
    EXPECT_EQ(copy.getSolidLines().at(1).getLineType(), 1);
}
