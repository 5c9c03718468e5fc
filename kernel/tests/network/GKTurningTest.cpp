#include "kernel/network/GKTurning.h"

#include "kernel/commands/network/GKTurningDelCmd.h"
#include "kernel/commands/shapes/GKBezierCurveDeleteVertexCmd.h"
#include "kernel/demand/GKFunctionCost.h"
#include "kernel/tests/network/NetworkTestSupport.h"

#include <QDomDocument>

#include <memory>

class GKTurningTest : public NetworkModelTest
{
protected:
    void SetUp() override
    {
        NetworkModelTest::SetUp();
        in = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(90, 0, 0) }), 3);
        out = newSection(polyline({ GKPoint(110, 0, 0), GKPoint(200, 0, 0) }), 3);
        node = create<GKNode>("GKNode");
        turning = join(node, in, out);
    }

    /// The turning's record as a writer of that version left it: the current record, cut to the items the
    /// version had.
    QByteArray oldRecord(unsigned int version, const QVector<GKStopLine>& lines)
    {
        QByteArray bytes;
        GKDataStream out(&bytes, QIODevice::WriteOnly);
        prepare(out, { { "GKTurning", version } });
        turning->GKBezierCurve::store(out);
        out.storeReference(node, GKDataStream::eReferencedObject);
        out.storeReference(in, GKDataStream::eReferencedObject);
        out.storeReference(this->out, GKDataStream::eReferencedObject);
        out << qint32(0) << qint32(2) << qint32(1) << qint32(2) << qint32(1) << 33.0f << qint8(0);
        if (version > 1005)
            out << 20.0f << qint8(0);
        if (version == 1001)
            out << lines.first().getPosition();
        if (version > 1001) {
            out << qint32(lines.size());
            for (const GKStopLine& line : lines) {
                out << line.getPosition();
                if (version >= 1005)
                    out << line.getLength();
            }
        }
        if (version >= 1007)
            out << qint8(1);
        return bytes;
    }

    GKSection* in = nullptr;
    GKSection* out = nullptr;
    GKNode* node = nullptr;
    GKTurning* turning = nullptr;
};

TEST_F(GKTurningTest, BandsKeepTheirLowerLaneFirstAndClampIntoTheSections)
{
    turning->setOriginLanes(3, 1);
    EXPECT_EQ(turning->getOriginFromLane(), 1u);
    EXPECT_EQ(turning->getOriginToLane(), 3u);

    const struct
    {
        unsigned int from, to;
        int exitSideLanes; // rightmost lanes of the origin that end before the exit
        unsigned int fromAfter, toAfter;
    } cases[] = { { 2, 4, 0, 2, 2 }, { 3, 4, 1, 1, 1 }, { 0, 2, 0, 0, 2 }, { 1, 1, 3, 1, 1 } };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << "-" << c.to << " side " << c.exitSideLanes);
        for (unsigned int lane = 0; lane < in->getNbLanes(); ++lane)
            in->getLane(lane).setOffsets(0.0f, lane + c.exitSideLanes >= in->getNbLanes() ? 30.0f : 0.0f);
        turning->setOriginLanes(c.from, c.to);
        turning->fixLanes();
        EXPECT_EQ(turning->getOriginFromLane(), c.fromAfter);
        EXPECT_EQ(turning->getOriginToLane(), c.toAfter);
    }
}

TEST_F(GKTurningTest, CanUseAsksTheOriginLanesOfTheBand)
{
    GKVehicleClass* buses = newClass("buses");
    GKLaneType* busOnly = newLaneType({ { buses, GKLaneType::eReservedCompulsory } });
    turning->setOriginLanes(1, 2);
    in->getLane(1).setLaneType(busOnly);
    in->getLane(2).setLaneType(busOnly);
    EXPECT_TRUE(turning->canUse(buses));
    EXPECT_FALSE(turning->canUse(newClass("cars")));
    turning->originFromLane = 2;
    turning->originToLane = 1;
    EXPECT_FALSE(turning->canUse(buses));
}

TEST_F(GKTurningTest, ColumnsAnswerFromTheTurning)
{
    GKColumn* warning = column("GKTurning::warningAtt");
    EXPECT_EQ(warning->getEnumString(3), QStringLiteral("Turn On Red"));
    turning->setDataValue(warning, 3);
    EXPECT_EQ(turning->getWarningIndicator(), GKTurning::eTurnOnRed);
    EXPECT_EQ(turning->getDataValueInt(column("GKTurning::originSectionAtt")), int(in->getId()));
    auto* loose = create<GKTurning>("GKTurning");
    EXPECT_EQ(loose->getDataValueInt(column("GKTurning::nodeAtt")), 0);

    // The automatic yellow-box speed is the origin's; the member keeps what was stored.
    in->setDataValue(column("GKSection::yellowBoxSpeedAtt"), 20.0);
    EXPECT_DOUBLE_EQ(turning->getDataValueDouble(column("GKTurning::yellowBoxSpeedAtt")), 20.0);
    EXPECT_FLOAT_EQ(turning->getYellowBoxSpeed(), 14.4f);
    turning->setYellowBoxSpeed(30.0f);
    EXPECT_FLOAT_EQ(turning->getYellowBoxSpeed(), 14.4f);
    turning->setDataValue(column("GKTurning::yellowBoxAutoSpeedAtt"), 0);
    turning->setDataValue(column("GKTurning::yellowBoxSpeedAtt"), 25.0);
    EXPECT_DOUBLE_EQ(turning->getDataValueDouble(column("GKTurning::yellowBoxSpeedAtt")), 25.0);

    EXPECT_DOUBLE_EQ(turning->getDataValueDouble(column("GKTurning::stopLineDistanceAtt")), 0.0);
    turning->setDataValue(column("GKTurning::stopLineDistanceAtt"), 5.0);
    EXPECT_TRUE(turning->getStopLines().isEmpty());
    turning->addStopLine(GKStopLine(4.0f, 0.0f));
    turning->setDataValue(column("GKTurning::stopLineDistanceAtt"), 6.0);
    EXPECT_FLOAT_EQ(turning->getStopLines().first().getPosition(), 6.0f);
    EXPECT_TRUE(model->getType("GKTurning")
                    ->isColumnBanned(QStringLiteral("GKPolyline::penColorAttr"), GKType::eOnlyThisType));
}

TEST_F(GKTurningTest, DeletionTakesTheTurningOrItsSelectedVertices)
{
    turning->setPoints(
        polyline({ GKPoint(90, 0, 0), GKPoint(95, 1, 0), GKPoint(105, 1, 0), GKPoint(110, 0, 0) }));
    turning->selectedPoint(1, true);
    turning->selectedPoint(2, true);
    std::unique_ptr<GKObjectDelCmd> vertices(turning->getDelCmd());
    EXPECT_NE(dynamic_cast<GKBezierCurveDeleteVertexCmd*>(vertices.get()), nullptr);
    turning->selectedPoint(3, true);
    std::unique_ptr<GKObjectDelCmd> whole(turning->getDelCmd());
    EXPECT_NE(dynamic_cast<GKTurningDelCmd*>(whole.get()), nullptr);
}

TEST_F(GKTurningTest, OlderRecordsCarryTheirStopLinesAndFlags)
{
    turning->setName(QStringLiteral("named"));
    const QVector<GKStopLine> lines { GKStopLine(12.5f, 3.0f), GKStopLine(20.0f, 4.0f) };
    const struct
    {
        unsigned int version;
        int stopLines;
        bool lengths;
        bool yellowBox;
        bool roundabout;
    } cases[] = { { 1001, 1, false, false, false }, { 1004, 2, false, false, false },
        { 1005, 2, true, false, false }, { 1006, 2, true, true, false }, { 1007, 2, true, true, true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        auto* copy = create<GKTurning>("GKTurning");
        GKDataStream in(oldRecord(c.version, lines));
        read(in, copy, { { "GKTurning", c.version } });
        EXPECT_EQ(in.status(), QDataStream::Ok);
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(copy->getNode(), node);
        EXPECT_EQ(copy->getOrigin(), this->in);
        EXPECT_EQ(copy->getOriginToLane(), 2u);
        EXPECT_EQ(copy->getWarningIndicator(), GKTurning::eGiveWay);
        EXPECT_FLOAT_EQ(copy->getSpeed(), 33.0f);
        EXPECT_FALSE(copy->isAutoSpeed());
        ASSERT_EQ(copy->getStopLines().size(), c.stopLines);
        EXPECT_FLOAT_EQ(copy->getStopLines().first().getPosition(), 12.5f);
        EXPECT_FLOAT_EQ(copy->getStopLines().first().getLength(), c.lengths ? 3.0f : 0.0f);
        EXPECT_FLOAT_EQ(copy->getYellowBoxSpeed(), c.yellowBox ? 20.0f : 14.4f);
        EXPECT_EQ(copy->isYellowBoxAutoSpeed(), !c.yellowBox);
        EXPECT_EQ(copy->isInternalRoundaboutTurning(), c.roundabout);
        EXPECT_TRUE(copy->getName().isEmpty());
    }
}

TEST_F(GKTurningTest, RecordKeepsTheEndsAtTheOriginAndTheLoadPutsThemBack)
{
    turning->setSpeed(40.0f);
    turning->setAutoSpeed(false);
    turning->addStopLine(GKStopLine(5.0f, 2.0f));
    turning->setInternalRoundaboutTurning(true);
    const GKPoints before = turning->getPoints();
    const QByteArray bytes = write(turning);
    EXPECT_EQ(turning->getPoints(), before);
    auto* copy = create<GKTurning>("GKTurning");
    GKDataStream in(bytes);
    read(in, copy);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(copy->getPoints().first(), GKPoint(0, 0, 0));
    copy->postRestore(in);
    EXPECT_NEAR(copy->getPoints().first().x, before.first().x, 1e-9);
    EXPECT_NEAR(copy->getPoints().last().x, before.last().x, 1e-9);
    EXPECT_FLOAT_EQ(copy->getSpeed(), 40.0f);
    EXPECT_TRUE(copy->isInternalRoundaboutTurning());
    EXPECT_EQ(copy->getStopLines().size(), 1);
    // Read twice (a copy and paste does so), the stop lines are not doubled.
    GKDataStream again(bytes);
    read(again, copy);
    EXPECT_EQ(copy->getStopLines().size(), 1);
}

TEST_F(GKTurningTest, ValidOnlyWhereItsNodeJoinsItsSections)
{
    GKDataStream stream;
    EXPECT_TRUE(turning->checkForValidity(stream));
    auto* stray = create<GKTurning>("GKTurning");
    stray->setConnection(in, out);
    stray->setNode(create<GKNode>("GKNode"));
    EXPECT_FALSE(stray->checkForValidity(stream));
    stray->setNode(nullptr);
    EXPECT_FALSE(stray->checkForValidity(stream));
    stream.invalidateRestoredObject(node);
    EXPECT_FALSE(turning->checkForValidity(stream));
    EXPECT_EQ(turning->getNode(), nullptr);
}

TEST_F(GKTurningTest, XmlFormLeavesAutomaticSpeedOffUnlessWritten)
{
    turning->setAutoSpeed(false);
    turning->setSpeed(1.0f / 3.0f);
    turning->setOriginLanes(1, 2);
    GKTextStream stream;
    QDomDocument document;
    QDomElement element = writeXML(turning, stream, document);
    EXPECT_TRUE(element.firstChildElement("autoSpeed").isNull());
    GKTextStream reader;
    for (GKObject* object :
        { static_cast<GKObject*>(node), static_cast<GKObject*>(in), static_cast<GKObject*>(out) })
        GKTextStreamTestAccess::addObject(reader, object->getId(), object);
    auto* copy = create<GKTurning>("GKTurning");
    QDomNode body = element;
    copy->restoreXML(reader, body);
    EXPECT_FALSE(copy->isAutoSpeed());
    EXPECT_EQ(copy->getSpeed(), 1.0f / 3.0f);
    EXPECT_EQ(copy->getOriginFromLane(), 1u);
    EXPECT_EQ(copy->getNode(), node);
    EXPECT_EQ(in->getDestination(), node);
}

TEST_F(GKTurningTest, LoadDropsForeignFunctionsAndConnectionsOutsideTheBands)
{
    GKType* type = model->getType("GKTurning");
    GKColumn* entities = type->addColumn(QStringLiteral("GKTurning::TurningEntities"),
        QStringLiteral("Turning Entities"), GKColumn::String, GKColumn::eExternal);
    turning->setOriginLanes(0, 1);
    turning->setDestinationLanes(1, 2);
    turning->setDataValue(entities,
        QStringLiteral("<turningEntities of='0' ot='2' df='1' dt='2'>"
                       "<entity originLane='0' destinationLane='1'/>"
                       "<entity originLane='2' destinationLane='1'/>"
                       "<entity originLane='1' destinationLane='0'/>"
                       "<entity originLane='1' destinationLane='2'/></turningEntities>"));
    auto* vdf = create<GKFunctionCost>("GKFunctionCost");
    auto* cost = create<GKFunctionCost>("GKFunctionCost");
    cost->setFunctionType(GKFunctionCost::eCost);
    turning->setDataValueObject(column("GKTurning::initialFunctionAtt"), vdf);
    turning->setDataValueObject(column("GKTurning::dynamicFunctionAtt"), cost);
    GKDataStream stream;
    turning->postRestore(stream);
    QDomDocument cleaned;
    ASSERT_TRUE(cleaned.setContent(turning->getDataValueString(entities)));
    const QDomElement root = cleaned.documentElement();
    EXPECT_EQ(root.attribute("ot"), QStringLiteral("2"));
    EXPECT_EQ(root.childNodes().count(), 2);
    EXPECT_EQ(turning->getDataValueObject(column("GKTurning::initialFunctionAtt")), nullptr);
    EXPECT_EQ(turning->getDataValueObject(column("GKTurning::dynamicFunctionAtt")), cost);
}

TEST_F(GKTurningTest, StopLinesKeepAMetreApart)
{
    turning->addStopLine(GKStopLine(10.0f, 0.0f));
    turning->addStopLine(GKStopLine(10.9f, 0.0f));
    EXPECT_EQ(turning->getStopLines().size(), 1);
    turning->addStopLine(GKStopLine(11.0f, 0.0f));
    EXPECT_EQ(turning->getStopLines().size(), 2);
    turning->selectStopLine(1);
    turning->selectStopLine(0);
    turning->removeStopLine(GKStopLine(10.3f, 0.0f));
    ASSERT_EQ(turning->getStopLines().size(), 1);
    EXPECT_FLOAT_EQ(turning->getStopLines().first().getPosition(), 11.0f);
    EXPECT_EQ(turning->getSelectedStopLines(), QVector<int> { 1 });
    turning->removeStopLine(GKStopLine(10.4f, 0.0f));
    EXPECT_EQ(turning->getStopLines().size(), 1);

    const unsigned int tick = turning->getTick();
    turning->setStopLinePosition(5, 3.0f);
    EXPECT_EQ(turning->getTick(), tick);
    turning->setStopLineLength(0, 2.0f);
    EXPECT_FLOAT_EQ(turning->getStopLines().first().getLength(), 2.0f);
    turning->removeAllStopLines();
    EXPECT_TRUE(turning->getSelectedStopLines().isEmpty());
}

TEST_F(GKTurningTest, StopLineUnderAPointMatchesBackFromItsPosition)
{
    GKSection* from = newSection(polyline({ GKPoint(-50, 0, 0), GKPoint(0, 0, 0) }), 1, 3.5f);
    GKSection* to = newSection(polyline({ GKPoint(40, 0, 0), GKPoint(90, 0, 0) }), 1, 3.5f);
    GKTurning* straight = join(create<GKNode>("GKNode"), from, to);
    straight->addStopLine(GKStopLine(20.0f, 0.0f));
    const struct
    {
        double x;
        float expected;
    } cases[] = { { 19.2, 20.0f }, { 20.0, 20.0f }, { 19.0, -1.0f }, { 20.1, -1.0f } };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(straight->getStopLineByPoint(GKPoint(c.x, 0.5, 0)), c.expected) << c.x;
}
