// Objects placed on sections, and detectors.
#include "kernel/network/GKDetector.h"

#include "kernel/commands/network/GKDetectorDelCmd.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKSelection.h"
#include "kernel/tests/network/NetworkTestSupport.h"

#include <QtMath>

#include <memory>

namespace {
// A kind of object that always covers every lane present and keeps its length.
class WholeWidthObject : public GKSectionObject
{
public:
    bool allLanes() const override { return true; }
    bool fixedWidth() const override { return true; }
};
} // namespace

class GKSectionObjectTest : public NetworkModelTest
{
protected:
    void SetUp() override
    {
        NetworkModelTest::SetUp();
        GKType* whole
            = model->registerType(QStringLiteral("TestWholeWidthObject"), QStringLiteral("GKSectionObject"));
        whole->setFactory([](GKModel*, GKType*) -> GKObject* { return new WholeWidthObject(); });
        keepObjectsOnModel();
    }

    GKDetector* placedDetector(
        GKSection* section, float position, float length, unsigned int from, unsigned int to)
    {
        auto* detector = create<GKDetector>("GKDetector");
        detector->setSection(section);
        detector->setLength(length);
        detector->setPosition(position);
        detector->setLanes(from, to);
        return detector;
    }
};

TEST_F(GKSectionObjectTest, PositionAndLengthStayOnTheSection)
{
    GKSection* section = straightSection(100, 2);
    GKDetector* detector = placedDetector(section, 0, 10, 0, 0);
    detector->setPosition(-3);
    EXPECT_FLOAT_EQ(detector->getPosition(), 0.0f);
    detector->setPosition(95);
    EXPECT_FLOAT_EQ(detector->getPosition(), 90.0f);
    detector->setLength(150);
    EXPECT_FLOAT_EQ(detector->getPosition(), 0.0f);
    EXPECT_FLOAT_EQ(detector->getLength(), 100.0f);

    auto* loose = create<GKDetector>("GKDetector");
    loose->setLanes(3, 1);
    EXPECT_EQ(loose->getFromLane(), 1u);
    EXPECT_EQ(loose->getToLane(), 3u);
    detector->setLanes(0, 5);
    EXPECT_EQ(detector->getToLane(), 1u);
}

TEST_F(GKSectionObjectTest, SlantedEndsTakeTheOuterLanesCorners)
{
    GKSection* section = straightSection(100, 2, 3.0f);
    section->setEntranceLineAngle(M_PI / 4.0);
    GKDetector* detector = placedDetector(section, 0, 5, 1, 1);
    detector->setPosition(0);
    detector->adjust();
    // The right lane starts tan(45°)·3·(1 − 2) further on... for an angle above 0, behind its to lane.
    EXPECT_NEAR(detector->getPosition(), -std::tan(M_PI / 4.0) * 3.0 * (1.0 - 2.0), 1e-5);
}

TEST_F(GKSectionObjectTest, WholeWidthObjectsCoverTheLanesPresentAtBothEnds)
{
    GKSection* section = straightSection(200, 3, 3.0f);
    section->getLane(2).setOffsets(0.0f, 50.0f);
    auto* whole = create<WholeWidthObject>("TestWholeWidthObject");
    whole->setSection(section);
    whole->setLength(20);
    whole->setPosition(40);
    whole->adjust();
    EXPECT_EQ(whole->getFromLane(), 0u);
    EXPECT_EQ(whole->getToLane(), 1u);
    whole->setPosition(10);
    whole->adjust();
    EXPECT_EQ(whole->getToLane(), 2u);
    whole->setDataValue(column("GKSectionObject::lengthAtt"), 5.0);
    EXPECT_FLOAT_EQ(whole->getLength(), 20.0f);
}

TEST_F(GKSectionObjectTest, ColumnsMoveTheObjectAndNameItsSection)
{
    GKSection* first = straightSection(100, 2);
    GKSection* second = newSection(polyline({ GKPoint(0, 50, 0), GKPoint(60, 50, 0) }), 1);
    GKDetector* detector = placedDetector(first, 20, 10, 0, 1);
    EXPECT_EQ(detector->getDataValueInt(column("GKSectionObject::sectionAtt")), int(first->getId()));
    detector->setDataValue(column("GKSectionObject::posAtt"), 30.0);
    EXPECT_DOUBLE_EQ(detector->getDataValueDouble(column("GKSectionObject::posAtt")), 30.0);
    detector->setDataValue(column("GKSectionObject::sectionAtt"), second->getId());
    EXPECT_EQ(detector->getSection(), second);
    EXPECT_FALSE(first->getTopObjects()->contains(detector));
    EXPECT_TRUE(second->getTopObjects()->contains(detector));
    EXPECT_EQ(detector->getToLane(), 0u);
    // Not a section: nothing changes.
    detector->setDataValue(column("GKSectionObject::sectionAtt"), detector->getId());
    EXPECT_EQ(detector->getSection(), second);
    EXPECT_NEAR(detector->absolutePosition().x, 30.0, 1e-4);
    EXPECT_NEAR(detector->getPositionInLanes(), 30.0, 1e-3);
    EXPECT_NEAR(detector->getLengthInLanes(), 10.0, 1e-3);
    detector->directTranslate(GKPoint(5, 0.5, 0));
    EXPECT_NEAR(detector->getPosition(), 35.0, 1e-4);
    EXPECT_NEAR(detector->translatePosition(GKPoint(500, 0, 0)), 35.0, 1e-4);

    // The area over its lanes moved sideways by its own width and the extra distance: to the right for side
    // 0.
    const QPair<GKPoints, int> right = detector->getHullAtSide(0, 2.0f);
    ASSERT_FALSE(right.first.isEmpty());
    EXPECT_NEAR(right.first.first().x, 35.0, 1e-3);
    EXPECT_NEAR(right.first.first().y, 50.0 + 1.75 - (3.5 + 2.0), 1e-3);
    const QPair<GKPoints, int> left = detector->getHullAtSide(1, 0.0f);
    EXPECT_NEAR(left.first.last().y, 50.0 - 1.75 + 3.5, 1e-3);
}

TEST_F(GKSectionObjectTest, RecordNeedsASectionAndPastedObjectsLandOnAPastedOne)
{
    GKSection* section = straightSection(100, 2);
    GKDetector* detector = placedDetector(section, 20, 10, 1, 1);
    const QByteArray bytes = write(detector);
    auto* copy = create<GKDetector>("GKDetector");
    GKDataStream in(bytes);
    read(in, copy);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(copy->getSection(), section);
    EXPECT_FLOAT_EQ(copy->getPosition(), 20.0f);
    EXPECT_EQ(copy->getFromLane(), 1u);
    EXPECT_TRUE(copy->checkForValidity(in));
    in.invalidateRestoredObject(section);
    EXPECT_FALSE(copy->checkForValidity(in));

    // Without its section the object is dropped from the read.
    auto* orphan = create<GKDetector>("GKDetector");
    QByteArray lonely;
    {
        GKDataStream out(&lonely, QIODevice::WriteOnly);
        prepare(out);
        orphan->store(out);
    }
    GKDataStream plain(lonely);
    auto* lost = create<GKDetector>("GKDetector");
    read(plain, lost);
    EXPECT_TRUE(plain.isAnInvalidRestoredObject(lost->getId()));

    GKSelection selection;
    selection.select(section);
    GKDataStream pasted(lonely);
    pasted.setMode(GKDataStream::eCopyPasteMode);
    pasted.setPasteSelection(selection);
    auto* landed = create<GKDetector>("GKDetector");
    read(pasted, landed);
    EXPECT_EQ(landed->getSection(), section);
    EXPECT_FALSE(pasted.isAnInvalidRestoredObject(landed->getId()));
}

TEST_F(GKSectionObjectTest, XmlFormKeepsLanesAndPlace)
{
    GKSection* section = straightSection(100, 2);
    GKDetector* detector = placedDetector(section, 1.0f / 3.0f, 10, 0, 1);
    GKTextStream stream;
    QDomDocument document;
    QDomElement element = writeXML(detector, stream, document);
    GKTextStream reader;
    GKTextStreamTestAccess::addObject(reader, section->getId(), section);
    auto* copy = create<GKDetector>("GKDetector");
    QDomNode body = element;
    copy->restoreXML(reader, body);
    EXPECT_EQ(copy->getPosition(), 1.0f / 3.0f);
    EXPECT_EQ(copy->getToLane(), 1u);
    EXPECT_EQ(copy->getSection(), section);
}

TEST_F(GKSectionObjectTest, NewDetectorCanDetectEverythingButEquippedVehicles)
{
    auto* detector = create<GKDetector>("GKDetector");
    for (const char* name : { "GKDetector::countAtt", "GKDetector::speedAtt", "GKDetector::presenceAtt",
             "GKDetector::occupancyAtt", "GKDetector::densityAtt", "GKDetector::headwayAtt",
             "GKDetector::gatherStatsAtt" })
        EXPECT_TRUE(detector->getDataValueBool(column(name))) << name;
    EXPECT_FALSE(detector->getDataValueBool(column("GKDetector::equippedAtt")));
    EXPECT_DOUBLE_EQ(detector->getDataValueDouble(column("GKDetector::extendedLengthAtt")), 0.0);
    EXPECT_FALSE(column("GKDetector::numberOfLanesAtt")->isEditable());
    EXPECT_TRUE(model->getType("GKDetector")
                    ->isColumnBanned(QStringLiteral("GKGeoObject::altitudeAtt"), GKType::eOnlyThisType));
}

TEST_F(GKSectionObjectTest, DetectorLanesAndDistanceToTheEnd)
{
    GKSection* section = straightSection(100, 3);
    GKDetector* detector = placedDetector(section, 80, 20, 2, 0);
    EXPECT_EQ(detector->getDataValueInt(column("GKDetector::numberOfLanesAtt")), 3);
    EXPECT_DOUBLE_EQ(detector->getDataValueDouble(column("GKDetector::posFromEndAtt")), 0.0);
    detector->setLength(5);
    detector->setDataValue(column("GKDetector::posFromEndAtt"), 0.0);
    EXPECT_FLOAT_EQ(detector->getPosition(), 95.0f);
    detector->setLanes(1, 1);
    EXPECT_EQ(detector->getDataValueInt(column("GKDetector::numberOfLanesAtt")), 1);
}

TEST_F(GKSectionObjectTest, DeletionComesBackToItsPlaceOnTheSection)
{
    GKSection* section = straightSection(100, 2);
    GKDetector* first = placedDetector(section, 10, 5, 0, 0);
    GKDetector* second = placedDetector(section, 30, 5, 0, 0);
    GKDetector* third = placedDetector(section, 50, 5, 0, 0);
    GKObjectDelCmd* deletion = second->getDelCmd();
    ASSERT_NE(dynamic_cast<GKDetectorDelCmd*>(deletion), nullptr);
    delete model->getCommander().addCommand(deletion);
    EXPECT_EQ(*section->getTopObjects(), (QVector<GKGeoObject*> { first, third }));
    model->getCommander().undoCommand();
    EXPECT_EQ(*section->getTopObjects(), (QVector<GKGeoObject*> { first, second, third }));
    EXPECT_EQ(second->getSection(), section);
}
