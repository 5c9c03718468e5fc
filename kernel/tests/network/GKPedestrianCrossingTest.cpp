#include "kernel/network/GKPedestrianCrossing.h"

#include "kernel/commands/network/GKPedestrianCrossingDelCmd.h"
#include "kernel/control/GKControlPlanSignal.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKCommander.h"
#include "kernel/tests/network/NetworkTestSupport.h"

#include <memory>

class GKPedestrianCrossingTest : public NetworkModelTest
{
protected:
    GKPedestrianCrossing* crossingOn(GKSection* section, float position, float length)
    {
        auto* crossing = create<GKPedestrianCrossing>("GKPedestrianCrossing");
        crossing->setSection(section);
        crossing->setLength(length);
        crossing->setPosition(position);
        crossing->adjust();
        return crossing;
    }
};

TEST_F(GKPedestrianCrossingTest, CrossingsSnapToTheNearerEnd)
{
    GKSection* section = straightSection(100, 2);
    auto* crossing = create<GKPedestrianCrossing>("GKPedestrianCrossing");
    crossing->setSection(section);
    crossing->setLength(5);
    const struct
    {
        float position;
        float adjusted;
    } cases[] = { { 60, 95 }, { 40, 0 }, { 200, 95 }, { -3, 0 } };
    for (const auto& c : cases) {
        crossing->setPosition(c.position);
        crossing->adjust();
        EXPECT_FLOAT_EQ(crossing->getPosition(), c.adjusted) << c.position;
    }
    crossing->setPosition(200);
    EXPECT_FLOAT_EQ(crossing->getPosition(), 95.0f);
    crossing->setLength(150);
    EXPECT_FLOAT_EQ(crossing->getPosition(), 0.0f);
    EXPECT_EQ(crossing->getToLane(), 1u);
    EXPECT_TRUE(crossing->getConsiderAsYellowBox());
    EXPECT_FALSE(GKPedestrianCrossing().getConsiderAsYellowBox());
}

TEST_F(GKPedestrianCrossingTest, NodeAndCoveredTurningsAtEachEnd)
{
    GKSection* in = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(100, 0, 0) }), 2, 3.0f);
    GKSection* out = newSection(polyline({ GKPoint(110, 0, 0), GKPoint(200, 0, 0) }), 2, 3.0f);
    GKSection* across = newSection(polyline({ GKPoint(104, -30, 0), GKPoint(104, -10, 0) }), 1, 3.0f);
    GKNode* node = create<GKNode>("GKNode");
    GKTurning* through = join(node, in, out);
    GKTurning* turn = join(node, across, in);
    Q_UNUSED(turn);
    GKPedestrianCrossing* atEnd = crossingOn(in, 99, 4);
    EXPECT_TRUE(atEnd->isAtTheEnd());
    EXPECT_EQ(atEnd->getNode(), node);
    // The crossing's own section's turnings are never covered.
    EXPECT_TRUE(atEnd->getTurningsOnTop().isEmpty());
    GKPedestrianCrossing* atStart = crossingOn(out, 0, 4);
    EXPECT_TRUE(atStart->isAtTheBeginning());
    EXPECT_EQ(atStart->getNode(), node);
    Q_UNUSED(through);
    auto* loose = create<GKPedestrianCrossing>("GKPedestrianCrossing");
    EXPECT_EQ(loose->getNode(), nullptr);
    EXPECT_TRUE(loose->getTurningsOnTop().isEmpty());
    EXPECT_TRUE(loose->getWaitingArea(2, 0, true).isEmpty());
}

TEST_F(GKPedestrianCrossingTest, AreaAndWaitingStrips)
{
    GKSection* section = straightSection(100, 2, 3.0f);
    GKPedestrianCrossing* crossing = crossingOn(section, 99, 4);
    const QPair<GKPoints, int> area = crossing->getPolygon(0.5);
    ASSERT_EQ(area.first.size(), 4);
    EXPECT_EQ(area.second, 2);
    EXPECT_NEAR(area.first.at(0).x, 96.5, 1e-9);
    EXPECT_NEAR(area.first.at(1).x, 99.5, 1e-9);
    EXPECT_NEAR(area.first.at(0).y, 3.0, 1e-9);
    EXPECT_NEAR(area.first.at(2).y, -3.0, 1e-9);
    // The strip on the left border, two metres deep beyond it.
    const GKPoints left = crossing->getWaitingArea(2.0f, 1, false);
    ASSERT_EQ(left.size(), 4);
    EXPECT_NEAR(left.at(2).y, 5.0, 1e-9);
    EXPECT_NEAR(left.at(3).y, 5.0, 1e-9);
    const GKPoints right = crossing->getWaitingArea(2.0f, 0, false);
    EXPECT_NEAR(right.at(3).y, -5.0, 1e-9);
}

TEST_F(GKPedestrianCrossingTest, OverlappingCrossingsLendTheirStripOnce)
{
    // Two arms meeting at a node, each with a crossing at the node whose strips overlap the other crossing.
    GKSection* in = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(100, 0, 0) }), 2, 3.0f);
    GKSection* out = newSection(polyline({ GKPoint(100, 0, 0), GKPoint(200, 0, 0) }), 2, 3.0f);
    GKNode* node = create<GKNode>("GKNode");
    join(node, in, out);
    GKPedestrianCrossing* first = crossingOn(in, 99, 4);
    GKPedestrianCrossing* second = crossingOn(out, 0, 4);
    // Each strip runs into the other crossing; following the overlap ends after one step.
    const GKPoints strip = first->getWaitingArea(10.0f, 0, true);
    EXPECT_FALSE(strip.isEmpty());
    EXPECT_FALSE(second->getWaitingArea(10.0f, 1, true).isEmpty());
}

TEST_F(GKPedestrianCrossingTest, RecordVersionsAndColumns)
{
    GKSection* section = straightSection(100, 2);
    GKPedestrianCrossing* crossing = crossingOn(section, 99, 4);
    crossing->setDataValue(column("GKPedestrianCrossing::safetyMarginAtt"), 2.5);
    crossing->setDataValue(column("GKPedestrianCrossing::safetyMarginBackAtt"), 1.5);
    crossing->setDataValue(
        column("GKPedestrianCrossing::directionModifiersAtt"), QStringList { "north", "south" });
    bool owned = false;
    QVariant* modifiers
        = crossing->getDataValue(column("GKPedestrianCrossing::directionModifiersAtt"), &owned);
    ASSERT_TRUE(owned);
    EXPECT_EQ(modifiers->toStringList(), (QStringList { "north", "south" }));
    delete modifiers;
    EXPECT_FALSE(column("GKPedestrianCrossing::directionModifiersAtt")->isEditable());
    EXPECT_DOUBLE_EQ(crossing->getDataValueDouble(column("GKPedestrianCrossing::safetyMarginBackAtt")), 1.5);

    for (unsigned int version : { 1000u, 1001u, 1002u, 1003u }) {
        SCOPED_TRACE(version);
        QByteArray bytes;
        {
            GKDataStream out(&bytes, QIODevice::WriteOnly);
            prepare(out, { { "GKPedestrianCrossing", version } });
            crossing->GKSectionObject::store(out);
            if (version > 1000)
                out << crossing->getSafetyMarginFront();
            if (version > 1002)
                out << crossing->getSafetyMarginBack();
            if (version > 1001)
                out << qint32(2) << QStringLiteral("north") << QStringLiteral("south");
        }
        auto* copy = create<GKPedestrianCrossing>("GKPedestrianCrossing");
        GKDataStream in(bytes);
        read(in, copy, { { "GKPedestrianCrossing", version } });
        EXPECT_TRUE(in.atEnd());
        EXPECT_FLOAT_EQ(copy->getSafetyMarginFront(), version > 1000 ? 2.5f : 3.0f);
        EXPECT_FLOAT_EQ(copy->getSafetyMarginBack(), version > 1002 ? 1.5f : 3.0f);
        EXPECT_EQ(copy->getDirectionModifiers().size(), version > 1001 ? 2 : 0);
    }
    std::unique_ptr<GKObjectDelCmd> deletion(crossing->getDelCmd());
    EXPECT_NE(dynamic_cast<GKPedestrianCrossingDelCmd*>(deletion.get()), nullptr);
}

TEST_F(GKPedestrianCrossingTest, SectionsSetTheirCrossingsApart)
{
    model->getCreateRootFolder();
    GKSection* section = straightSection(100, 2, 3.0f);
    GKPedestrianCrossing* start = crossingOn(section, 0, 4);
    GKPedestrianCrossing* end = crossingOn(section, 99, 5);
    GKPedestrianCrossing* extra = crossingOn(section, 99, 3);
    EXPECT_EQ(section->getPedestrianCrossingAtBeginning(), start);
    EXPECT_EQ(section->getPedestrianCrossingAtEnd(), extra);
    // A second crossing at the end found after a load is deleted.
    GKDataStream stream;
    section->postRestore(stream);
    EXPECT_EQ(model->getCatalog().find(extra->getId()), nullptr);
    EXPECT_EQ(section->getPedestrianCrossingAtEnd(), end);

    GKPoints trimmed;
    section->calculatePolylineWithoutPedestrianCrossings(trimmed);
    EXPECT_NEAR(trimmed.first().x, 4.0, 1e-9);
    EXPECT_NEAR(trimmed.last().x, 95.0, 1e-9);
    EXPECT_NEAR(section->getLaneLengthWithoutPedestrianCrossings(0), 91.0, 1e-9);
    const GKPoints corners = section->getExtremePointsLanesPedestrianCrossingAtBeginning(0, 1);
    EXPECT_NEAR(corners.at(0).x, 4.0, 1e-9);
    EXPECT_NEAR(corners.at(2).x, 100.0, 1e-9);
    const GKPoints hull = section->getHullWithoutLateralsWithoutPedestrianCrossings(false);
    EXPECT_NEAR(hull.first().x, 4.0, 1e-9);
    const QPair<GKPoints, int> lastStretch
        = section->getSubAreaRotatedAtExitWithoutPedestrianCrossing(10, 0, 1);
    EXPECT_NEAR(lastStretch.first.at(1).x, 95.0, 1e-9);
}

TEST_F(GKPedestrianCrossingTest, SignalGroupsLoseADeletedCrossingUntilUndo)
{
    GKSection* in = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(100, 0, 0) }), 2, 3.0f);
    GKSection* out = newSection(polyline({ GKPoint(110, 0, 0), GKPoint(200, 0, 0) }), 2, 3.0f);
    GKNode* node = create<GKNode>("GKNode");
    join(node, in, out);
    GKPedestrianCrossing* crossing = crossingOn(out, 0, 4);
    GKPedestrianCrossing* other = crossingOn(in, 99, 4);
    // The node owns its signal groups.
    auto* signal = new GKControlPlanSignal();
    node->addSignal(signal);
    EXPECT_FALSE(crossing->isSignalized());
    signal->addPedestrianCrossing(crossing);
    EXPECT_TRUE(crossing->isSignalized());
    EXPECT_FALSE(other->isSignalized());
    EXPECT_FALSE(create<GKPedestrianCrossing>("GKPedestrianCrossing")->isSignalized());

    const unsigned int id = crossing->getId();
    delete model->getCommander().addCommand(crossing->getDelCmd());
    EXPECT_EQ(model->getCatalog().find(id), nullptr);
    EXPECT_TRUE(signal->getPedestrianCrossings().isEmpty());
    EXPECT_EQ(out->getPedestrianCrossingAtBeginning(), nullptr);
    model->getCommander().undoCommand();
    EXPECT_EQ(model->getCatalog().find(id), crossing);
    EXPECT_TRUE(signal->usedPedestrianCrossing(crossing));
    EXPECT_EQ(out->getPedestrianCrossingAtBeginning(), crossing);
}
