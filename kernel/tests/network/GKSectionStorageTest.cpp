// The section's records in the binary and XML project streams.
#include "kernel/network/GKSection.h"

#include "kernel/tests/network/NetworkTestSupport.h"

class GKSectionStorageTest : public NetworkModelTest
{
protected:
    /// A section with every member away from its default.
    GKSection* richSection()
    {
        GKSection* section
            = newSection(polyline({ GKPoint(0, 0, 1), GKPoint(60, 5, 2), GKPoint(120, 0, 3) }), 3, 3.25f);
        section->setName(QStringLiteral("rich"));
        auto* road = create<GKRoadType>("GKRoadType");
        section->setRoadType(road, false);
        section->getLane(0).setOffsets(-40.0f, 0.0f);
        section->getLane(2).setLaneType(newLaneType({ { newClass("bus"), GKLaneType::eReservedOptional } }));
        GKSectionLaneSolid solid;
        solid.setPosition(12.5);
        solid.setLength(30.0);
        section->getLane(1).addSolidLine(solid);
        section->setSpeed(72.5f);
        section->setDetailLevel(eMesoscopicLevel);
        section->setEntranceLineAngle(0.2);
        section->setExitLineAngle(-0.3);
        section->setSpeedDetailed(1, 2, 40.0f);
        section->setSpeedDetailed(-1, 0, 60.0f);
        section->setAutoIntermediateHeight(false);
        section->setInherentSpeed(44.0);
        section->setDataValue(column("GKSection::rightExtraTypeAtt"), 1);
        section->setDataValue(column("GKSection::rightExtraWidthAtt"), 2.5);
        section->setDataValue(column("GKSection::rightParkingSizeAtt"), 5.5);
        section->setDataValue(column("GKSection::rightParkingAngleAtt"), 60.0);
        section->setDataValue(column("GKSection::leftExtraTypeAtt"), 2);
        section->setDataValue(column("GKSection::leftExtraWidthAtt"), 1.75);
        section->setCapacity(2100.0);
        section->setAttractiveness(1700.0);
        return section;
    }

    static void expectSameSection(const GKSection* copy, const GKSection* original)
    {
        EXPECT_EQ(copy->getPoints(), original->getPoints());
        EXPECT_EQ(copy->getRoadType(), original->getRoadType());
        EXPECT_EQ(copy->getLaneWidth(), original->getLaneWidth());
        ASSERT_EQ(copy->getNbLanes(), original->getNbLanes());
        for (unsigned int i = 0; i < original->getNbLanes(); ++i) {
            EXPECT_EQ(copy->getLane(i).getInitialOffset(), original->getLane(i).getInitialOffset());
            EXPECT_EQ(copy->getLane(i).getLaneType(), original->getLane(i).getLaneType());
            EXPECT_EQ(copy->getLane(i).getSolidLines().size(), original->getLane(i).getSolidLines().size());
        }
        EXPECT_EQ(copy->getSpeed(), original->getSpeed());
        EXPECT_EQ(copy->getDetailLevel(), original->getDetailLevel());
        EXPECT_EQ(copy->getEntranceLineAngle(), original->getEntranceLineAngle());
        EXPECT_EQ(copy->getExitLineAngle(), original->getExitLineAngle());
    }
};

TEST_F(GKSectionStorageTest, BinaryRecordKeepsEveryMember)
{
    GKSection* section = richSection();
    const QByteArray bytes = write(section);
    auto* copy = create<GKSection>("GKSection");
    GKDataStream in(bytes);
    read(in, copy);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    expectSameSection(copy, section);
    EXPECT_FLOAT_EQ(copy->getSpeedDetailed(1, 2), 40.0f);
    EXPECT_FLOAT_EQ(copy->getSpeedDetailed(0, 0), 60.0f);
    EXPECT_FALSE(copy->getAutoIntermediateHeight());
    EXPECT_DOUBLE_EQ(copy->getInherentSpeed(), 44.0);
    EXPECT_EQ(copy->getRightExtraType(), GKSection::eExtraParking);
    EXPECT_FLOAT_EQ(copy->getRightParkingSize(), 5.5f);
    EXPECT_FLOAT_EQ(copy->getRightParkingAngle(), 60.0f);
    EXPECT_EQ(copy->getLeftExtraType(), GKSection::eExtraShoulder);
    EXPECT_FLOAT_EQ(copy->getLeftExtraWidth(), 1.75f);
    EXPECT_FLOAT_EQ(copy->getLeftParkingSize(), 0.0f);
    EXPECT_DOUBLE_EQ(copy->getCapacity(), 2100.0);
    EXPECT_DOUBLE_EQ(copy->getAttractiveness(), 1700.0);
    // Writing the copy gives the same bytes.
    copy->setName(section->getName());
    EXPECT_EQ(write(copy), bytes);
}

namespace {
// What an older writer put after the Bézier-curve part.
struct OldTail
{
    unsigned int version;
    qint8 rightType;
    qint32 detailedCount;
};
} // namespace

TEST_F(GKSectionStorageTest, OlderRecordsReadWhatTheirVersionCarries)
{
    GKSection* section = straightSection(100, 1);
    section->setCapacity(1234.0);
    section->setAttractiveness(99.0);
    GKRoadType* fallback = create<GKRoadType>("GKRoadType");
    for (const OldTail& tail : { OldTail { 1002, 0, 0 }, OldTail { 1008, 2, 2 }, OldTail { 1008, 1, 0 },
             OldTail { 1008, 0, 0 }, OldTail { 1009, 0, 0 } }) {
        SCOPED_TRACE(testing::Message() << tail.version << " type " << int(tail.rightType));
        QByteArray bytes;
        {
            GKDataStream out(&bytes, QIODevice::WriteOnly);
            prepare(out, { { "GKSection", tail.version } });
            section->GKBezierCurve::store(out);
            out.storeReference(nullptr, GKDataStream::eReferencedObject);
            out << 3.5f << qint32(1);
            // A full lane without lane type, solid lines or reserve flags to speak of.
            out << 0.0f << 0.0f << qint32(0);
            if (tail.version <= 1002)
                out << 0.0f;
            out.storeReference(nullptr, GKDataStream::eReferencedObject);
            if (tail.version >= 1002)
                out << qint32(1) << qint32(1);
            out << qint32(0);
            if (tail.version >= 1003)
                out << 66.0f;
            else
                out << 66.0;
            out << qint32(0) << 0.0 << 0.0;
            if (tail.version >= 1003) {
                out << tail.detailedCount;
                // Segment indices beyond the section's one segment.
                for (int i = 0; i < tail.detailedCount; ++i)
                    out << qint32(5 + i) << qint32(0) << 30.0f;
                out << qint8(1) << 12.0;
            }
            if (tail.version >= 1008) {
                out << tail.rightType << qint8(0);
                if (tail.rightType != 0)
                    out << 2.0f;
                if (tail.rightType == 1)
                    out << 4.0f << 30.0f;
            }
        }
        auto* copy = create<GKSection>("GKSection");
        copy->setAutoIntermediateHeight(true);
        GKDataStream in(bytes);
        read(in, copy, { { "GKSection", tail.version } });
        EXPECT_EQ(in.status(), QDataStream::Ok);
        // Exactly the bytes of the layout were read.
        EXPECT_TRUE(in.atEnd());
        EXPECT_FLOAT_EQ(copy->getSpeed(), 66.0f);
        // Without a road type the model's default road type stands in.
        EXPECT_EQ(copy->getRoadType(), fallback);
        EXPECT_EQ(copy->getRightExtraType(), GKSection::GKSectionExtraType(tail.rightType));
        EXPECT_DOUBLE_EQ(copy->getInherentSpeed(), tail.version >= 1006 ? 12.0 : 0.0);
        EXPECT_TRUE(copy->getAutoIntermediateHeight());
        // An absent attractiveness is the capacity.
        EXPECT_DOUBLE_EQ(copy->getAttractiveness(), tail.version <= 1008 ? 1234.0 : 99.0);
        if (tail.detailedCount > 0) {
            ASSERT_NE(copy->getAllSpeedDetailed(), nullptr);
            EXPECT_TRUE(copy->getAllSpeedDetailed()->isEmpty());
            EXPECT_FALSE(copy->getDataValueBool(column("GKSection::hasDetailedSpeedAtt")));
        }
    }
}

TEST_F(GKSectionStorageTest, DamagedLaneCountReadsNoLanes)
{
    GKSection* section = straightSection(100, 2);
    QByteArray bytes = write(section);
    auto* copy = create<GKSection>("GKSection");
    // The lane count follows the road-type reference (4 bytes for none) and the lane width.
    GKDataStream probe(bytes);
    prepare(probe);
    auto* scratch = create<GKSection>("GKSection");
    scratch->GKBezierCurve::restore(probe);
    const qint64 countAt = probe.device()->pos() + 4 + 4;
    bytes[int(countAt)] = char(0x40);
    GKDataStream in(bytes);
    read(in, copy);
    EXPECT_NE(in.status(), QDataStream::Ok);
    EXPECT_EQ(copy->getNbLanes(), 0u);
    EXPECT_FALSE(copy->checkForValidity(in));
}

TEST_F(GKSectionStorageTest, XmlFormCarriesLanesButNotTheBinaryOnlyMembers)
{
    GKSection* section = richSection();
    GKTextStream stream;
    QDomDocument document;
    QDomElement element = writeXML(section, stream, document);
    EXPECT_EQ(element.firstChildElement("lanes").childNodes().count(), 3);

    GKTextStream reader;
    for (GKObject* object : { static_cast<GKObject*>(section->getRoadType()),
             static_cast<GKObject*>(section->getLane(2).getLaneType()) })
        GKTextStreamTestAccess::addObject(reader, object->getId(), object);
    auto* copy = create<GKSection>("GKSection");
    QDomNode node = element;
    copy->restoreXML(reader, node);
    expectSameSection(copy, section);
    // Detailed speeds, heights, inherent speed and extras are left as a new section has them.
    EXPECT_EQ(copy->getAllSpeedDetailed(), nullptr);
    EXPECT_TRUE(copy->getAutoIntermediateHeight());
    EXPECT_DOUBLE_EQ(copy->getInherentSpeed(), 0.0);
    EXPECT_EQ(copy->getRightExtraType(), GKSection::eExtraNone);

    // A road type the document does not know stays null in the XML form.
    GKTextStream unknown;
    auto* orphan = create<GKSection>("GKSection");
    QDomNode again = element;
    orphan->restoreXML(unknown, again);
    EXPECT_EQ(orphan->getRoadType(), nullptr);
    EXPECT_EQ(orphan->getNbLanes(), 3u);
}
