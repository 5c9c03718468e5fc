#include "kernel/network/GKNode.h"

#include "kernel/commands/network/GKNodeDelCmd.h"
#include "kernel/core/GKCommander.h"
#include "kernel/tests/network/NetworkTestSupport.h"

#include <memory>

class GKNodeTest : public NetworkModelTest
{
protected:
    /// A crossing at (100, 0): west and south arms lead in, east and north arms lead out.
    void SetUp() override
    {
        NetworkModelTest::SetUp();
        west = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(90, 0, 0) }), 2);
        east = newSection(polyline({ GKPoint(110, 0, 0), GKPoint(200, 0, 0) }), 2);
        north = newSection(polyline({ GKPoint(100, 10, 0), GKPoint(100, 100, 0) }), 1);
        south = newSection(polyline({ GKPoint(100, -100, 0), GKPoint(100, -10, 0) }), 1);
        node = create<GKNode>("GKNode");
    }

    GKSection* west = nullptr;
    GKSection* east = nullptr;
    GKSection* north = nullptr;
    GKSection* south = nullptr;
    GKNode* node = nullptr;
};

TEST_F(GKNodeTest, TurningsJoinTheirSectionsAtTheNode)
{
    GKTurning* through = join(node, west, east);
    GKTurning* left = join(node, west, north);
    EXPECT_EQ(through->getNode(), node);
    EXPECT_EQ(west->getDestination(), node);
    EXPECT_EQ(east->getOrigin(), node);
    node->addTurning(through);
    EXPECT_EQ(node->getTurnings().size(), 2);
    EXPECT_EQ(node->getTurning(west, north), left);
    EXPECT_TRUE(node->existTurning(west, east));
    EXPECT_FALSE(node->existTurning(east, west));
    EXPECT_EQ(node->getFromTurnings(west), (QVector<GKTurning*> { through, left }));
    EXPECT_EQ(node->getEntranceSections(), QVector<GKSection*> { west });
    EXPECT_EQ(node->getExitSections(), (QVector<GKSection*> { east, north }));
    EXPECT_TRUE(node->neededSection(west));
    EXPECT_FALSE(node->neededSection(east));
    // An automatic speed follows the geometry as the turning joins.
    EXPECT_GT(through->getSpeed(), 0.0f);

    // The last turning leaving a section takes the node away from that section's end; one of two does not.
    EXPECT_TRUE(node->removeTurning(left));
    EXPECT_EQ(north->getOrigin(), nullptr);
    EXPECT_EQ(west->getDestination(), node);
    EXPECT_FALSE(node->removeTurning(left));
    EXPECT_TRUE(node->removeTurning(through));
    EXPECT_EQ(west->getDestination(), nullptr);
}

TEST_F(GKNodeTest, TurningsLeavingASectionOrderFromLeftToRight)
{
    GKTurning* right = join(node, west, south);
    south->setFromPoints(polyline({ GKPoint(100, -10, 0), GKPoint(100, -100, 0) }), GKBezierCurve::eSegment);
    right->setConnection(west, south);
    GKTurning* through = join(node, west, east);
    GKTurning* left = join(node, west, north);
    EXPECT_EQ(
        node->getFromTurningsOrderedFromLeftToRight(west), (QVector<GKTurning*> { left, through, right }));
    EXPECT_EQ(
        node->getFromTurningsOrderedFromRightToLeft(west), (QVector<GKTurning*> { right, through, left }));
}

TEST_F(GKNodeTest, PositionIsTheMeanOfTheJoinedEnds)
{
    join(node, west, east);
    join(node, south, north);
    node->updatePosition();
    EXPECT_NEAR(node->getPosition().x, (90 + 110 + 100 + 100) / 4.0, 1e-12);
    EXPECT_NEAR(node->getPosition().y, 0.0, 1e-12);
    const GKBBox box = node->getBBox();
    EXPECT_NEAR(box.width(), 20.0, 1e-12);
    EXPECT_NEAR(box.height(), 20.0, 1e-12);

    // A section without points adds nothing but still counts in the divisor.
    GKNode* lone = create<GKNode>("GKNode");
    GKSection* empty = create<GKSection>("GKSection");
    auto* turning = create<GKTurning>("GKTurning");
    turning->setOrigin(empty);
    turning->setDestination(east);
    lone->addTurning(turning);
    lone->updatePosition();
    EXPECT_NEAR(lone->getPosition().x, 110 / 2.0, 1e-12);
}

TEST_F(GKNodeTest, MovingWaitsForEverySectionToBeSelected)
{
    GKTurning* turning = join(node, west, east);
    const GKPoints before = turning->getPoints();
    west->selected(true);
    node->translate(GKPoint(5, 5, 0));
    EXPECT_EQ(turning->getPoints(), before);
    east->selected(true);
    node->translate(GKPoint(5, 5, 0));
    EXPECT_NEAR(turning->getPoints().first().x, before.first().x + 5, 1e-12);

    GKNode* bare = create<GKNode>("GKNode");
    bare->translate(GKPoint(1, 2, 0));
    EXPECT_NEAR(bare->getPosition().y, 2.0, 1e-12);
}

TEST_F(GKNodeTest, DeletionIsRefusedWhileATurningIsSelected)
{
    GKTurning* turning = join(node, west, east);
    turning->selected(true);
    EXPECT_EQ(node->getDelCmd(), nullptr);
    // Deselecting the node deselects its turnings.
    node->selected(true);
    node->selected(false);
    EXPECT_FALSE(turning->isSelected());
    std::unique_ptr<GKObjectDelCmd> deletion(node->getDelCmd());
    EXPECT_NE(dynamic_cast<GKNodeDelCmd*>(deletion.get()), nullptr);
}

TEST_F(GKNodeTest, YellowBoxColumnIsTheNodesOwn)
{
    GKColumn* yellow = column("GKNode::yellowBoxAtt");
    ASSERT_NE(yellow, nullptr);
    node->setDataValue(yellow, true);
    EXPECT_TRUE(node->isYellowBox());
    EXPECT_TRUE(node->getDataValueBool(yellow));
    EXPECT_TRUE(model->getType("GKNode")->isColumnBanned(
        QStringLiteral("GKGeoObject::altitudeAtt"), GKType::eOnlyThisType));
}

TEST_F(GKNodeTest, RecordRoundTripsAndOlderVersionsLackTheirLaterFields)
{
    GKTurning* through = join(node, west, east);
    GKTurning* left = join(node, west, north);
    node->setYellowBox(true);
    node->setDetailLevel(eMesoscopicLevel);
    node->setNodeSimulationType(GKNode::eNodeSimTypeJoin);
    node->setRoundaboutRole(node);
    node->setPriority(left, through, true);
    node->setUserDefinedPriorities(true);
    for (unsigned int version : { 1000u, 1001u, 1002u }) {
        SCOPED_TRACE(version);
        QByteArray bytes;
        {
            GKDataStream out(&bytes, QIODevice::WriteOnly);
            prepare(out);
            node->store(out);
        }
        if (version < 1002)
            bytes.chop(4 + 4); // the roundabout-role reference
        if (version < 1001) {
            // Take the simulation type out: it follows the detail level.
            GKDataStream probe(bytes);
            prepare(probe);
            auto* scratch = create<GKNode>("GKNode");
            scratch->GKDPoint::restore(probe);
            probe.restoreReference();
            probe.restoreReference();
            probe.restoreReference();
            bytes.remove(int(probe.device()->pos()) + 1 + 1 + 4, 4);
        }
        auto* copy = create<GKNode>("GKNode");
        GKDataStream in(bytes);
        read(in, copy, { { "GKNode", version } });
        EXPECT_EQ(in.status(), QDataStream::Ok);
        EXPECT_TRUE(in.atEnd());
        EXPECT_EQ(copy->getTurnings(), (QVector<GKTurning*> { through, left }));
        EXPECT_TRUE(copy->isYellowBox());
        EXPECT_TRUE(copy->userDefinedPriorities());
        EXPECT_EQ(copy->getDetailLevel(), eMesoscopicLevel);
        EXPECT_EQ(copy->getNodeSimulationType(),
            version >= 1001 ? GKNode::eNodeSimTypeJoin : GKNode::eNodeSimTypeNotSet);
        EXPECT_EQ(copy->getRoundaboutRole(), version >= 1002 ? node : nullptr);
        EXPECT_TRUE(copy->hasPriority(left, through));
        EXPECT_FALSE(copy->hasPriority(through, left));
    }
}

TEST_F(GKNodeTest, RestoreKeepsATurningOnceAndANodeWithoutTurningsIsInvalid)
{
    GKTurning* through = join(node, west, east);
    const auto record = [this](const QVector<GKObject*>& listed) {
        QByteArray bytes;
        GKDataStream out(&bytes, QIODevice::WriteOnly);
        prepare(out);
        node->GKDPoint::store(out);
        for (GKObject* object : listed)
            out.storeReference(object, GKDataStream::eOwnedObject);
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
        out << qint8(0) << qint8(0) << qint32(0) << qint32(0);
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
        out.storeReference(GKDataStream::lastItemMark, GKDataStream::eOwnedObject);
        out.storeReference(nullptr, GKDataStream::eOwnedObject);
        return bytes;
    };
    auto* copy = create<GKNode>("GKNode");
    GKDataStream in(record({ through, west, through }));
    read(in, copy);
    EXPECT_EQ(copy->getTurnings(), QVector<GKTurning*> { through });
    EXPECT_TRUE(in.atEnd());
    EXPECT_FALSE(in.isAnInvalidRestoredObject(copy->getId()));

    auto* empty = create<GKNode>("GKNode");
    GKDataStream none(record({ west }));
    read(none, empty);
    EXPECT_TRUE(none.isAnInvalidRestoredObject(empty->getId()));
    EXPECT_FALSE(empty->checkForValidity(none));

    // A turning the load found invalid leaves the node.
    GKDataStream checks;
    checks.invalidateRestoredObject(through);
    EXPECT_FALSE(copy->checkForValidity(checks));
    EXPECT_TRUE(copy->getTurnings().isEmpty());
}

TEST_F(GKNodeTest, RepeatedMovementsAreDeletedAfterALoadForGood)
{
    model->getCreateRootFolder();
    GKTurning* first = join(node, west, east);
    GKTurning* second = create<GKTurning>("GKTurning");
    second->setConnection(west, east);
    node->addTurningFromRestore(second);
    // Taken now: the repeated movement is deleted.
    const unsigned int secondId = second->getId();
    GKTurning* other = join(node, west, north);
    GKDataStream stream;
    node->postRestore(stream);
    EXPECT_EQ(node->getTurnings(), (QVector<GKTurning*> { first, other }));
    EXPECT_EQ(model->getCatalog().find(secondId), nullptr);
    EXPECT_TRUE(model->getCommander().undoName().isEmpty());
    EXPECT_EQ(west->getDestination(), node);
}

TEST_F(GKNodeTest, XmlFormKeepsTurningsOnceAndPriorities)
{
    GKTurning* through = join(node, west, east);
    GKTurning* left = join(node, west, north);
    node->setYellowBox(true);
    node->setPriority(left, through, true);
    node->setDetailLevel(eMacroscopicLevel);
    GKTextStream stream;
    QDomDocument document;
    QDomElement element = writeXML(node, stream, document);
    // A damaged document names a turning twice and a section among the turnings.
    QDomElement turns = element.firstChildElement("turns");
    ASSERT_FALSE(turns.isNull());
    QDomElement again = document.createElement("turn");
    again.setAttribute("id", through->getId());
    turns.appendChild(again);
    QDomElement wrong = document.createElement("turn");
    wrong.setAttribute("id", west->getId());
    turns.appendChild(wrong);

    GKTextStream reader;
    for (GKObject* object :
        { static_cast<GKObject*>(through), static_cast<GKObject*>(left), static_cast<GKObject*>(west) })
        GKTextStreamTestAccess::addObject(reader, object->getId(), object);
    auto* copy = create<GKNode>("GKNode");
    QDomNode node2 = element;
    copy->restoreXML(reader, node2);
    EXPECT_EQ(copy->getTurnings(), (QVector<GKTurning*> { through, left }));
    EXPECT_TRUE(copy->isYellowBox());
    EXPECT_FALSE(copy->userDefinedPriorities());
    EXPECT_EQ(copy->getDetailLevel(), eMacroscopicLevel);
    EXPECT_TRUE(copy->hasPriority(left, through));
}
