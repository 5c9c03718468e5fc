#include "kernel/network/GKTurningEntity.h"

#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKType.h"
#include "kernel/network/GKEntityBuilder.h"
#include "kernel/network/GKNodeConflict.h"
#include "kernel/network/GKPedestrianCrossing.h"
#include "kernel/tests/network/NetworkTestSupport.h"

#include <QDomDocument>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {
typedef QList<std::pair<unsigned int, unsigned int>> Pairs;

Pairs pairsOf(const QList<GKTurningEntity*>& list)
{
    Pairs result;
    for (const GKTurningEntity* entity : list)
        result.append({ entity->getOriginLane(), entity->getDestinationLane() });
    return result;
}
} // namespace

class GKTurningEntityTest : public NetworkModelTest
{
protected:
    void SetUp() override
    {
        NetworkModelTest::SetUp();
        node = create<GKNode>("GKNode");
        // The simulator plug-in declares the two stored forms; the tests stand in for it.
        entitiesColumn
            = model->getType("GKTurning")
                  ->addColumn(QStringLiteral("GKTurning::TurningEntities"),
                      QStringLiteral("Turning Entities"), GKColumn::String, GKColumn::eExternal, false);
        conflictsColumn = model->getType("GKNode")->addColumn(QStringLiteral("GKNode::NodeConflicts"),
            QStringLiteral("Node Conflicts"), GKColumn::String, GKColumn::eExternal, false);
    }

    void TearDown() override
    {
        qDeleteAll(owned);
        NetworkModelTest::TearDown();
    }

    /// West ends at x = 90, east starts at x = 110, both along y = 0.
    GKTurning* straight(int lanesIn, int lanesOut)
    {
        west = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(90, 0, 0) }), lanesIn, 3.5f);
        east = newSection(polyline({ GKPoint(110, 0, 0), GKPoint(200, 0, 0) }), lanesOut, 3.5f);
        return join(node, west, east);
    }

    QList<GKTurningEntity*> connections(GKTurning* turning, bool save, int values)
    {
        const QList<GKTurningEntity*> list = GKEntityBuilder().getConnectionEntities(turning, save, values);
        owned += list;
        return list;
    }

    GKNode* node = nullptr;
    GKSection* west = nullptr;
    GKSection* east = nullptr;
    GKColumn* entitiesColumn = nullptr;
    GKColumn* conflictsColumn = nullptr;
    QList<GKTurningEntity*> owned;
};

TEST_F(GKTurningEntityTest, AStraightConnectionRunsBetweenTheLaneMiddles)
{
    GKTurning* turning = straight(2, 2);
    const GKTurningEntity entity(turning, 0, 1);
    ASSERT_EQ(entity.getPoints().size(), 2);
    EXPECT_NEAR(entity.getPoints().first().x, 90.0, 1e-9);
    EXPECT_NEAR(entity.getPoints().first().y, 1.75, 1e-9);
    EXPECT_NEAR(entity.getPoints().last().x, 110.0, 1e-9);
    EXPECT_NEAR(entity.getPoints().last().y, -1.75, 1e-9);
    EXPECT_NEAR(entity.getXEnd(), std::sqrt(400.0 + 3.5 * 3.5), 1e-9);
    EXPECT_DOUBLE_EQ(entity.getXIni(), 0.0);
    EXPECT_NEAR(entity.getWidth(), 3.5, 1e-6);
    EXPECT_EQ(entity.getType(), GKSimEntity::eTurningEntity);

    // Equality looks at the turning and the lanes only.
    GKTurningEntity copy;
    copy = entity;
    EXPECT_TRUE(copy == entity);
    EXPECT_FALSE(GKTurningEntity(turning, 1, 1) == entity);

    // Two connections of the turning that swap sides cross in the middle; none crosses itself.
    const GKTurningEntity other(turning, 1, 0);
    GKPoint crossing;
    EXPECT_FALSE(entity.hasConflictWith(&entity, &crossing));
    ASSERT_TRUE(entity.hasConflictWith(&other, &crossing));
    EXPECT_NEAR(crossing.x, 100.0, 1e-9);
    EXPECT_NEAR(crossing.y, 0.0, 1e-9);
    const GKTurningEntity parallel(turning, 1, 1);
    EXPECT_FALSE(GKTurningEntity(turning, 0, 0).hasConflictWith(&parallel, &crossing));
}

TEST_F(GKTurningEntityTest, CloseEndsTurnAnSCurveAlongTheChord)
{
    west = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(90, 0, 0) }), 2, 3.5f);
    east = newSection(polyline({ GKPoint(91, 3, 0), GKPoint(200, 3, 0) }), 2, 3.5f);
    GKTurning* turning = join(node, west, east);
    // Control arms on both sides of the chord, inflection at t = 0.5.
    const GKPoint p0(90, 0, 0);
    const GKPoint p3(91, 3, 0);
    turning->setPoints(polyline({ p0, GKPoint(91, 0, 0), GKPoint(90, 3, 0), p3 }));
    turning->setSegments({ GKBezierCurve::eCubic });

    const GKTurningEntity entity(turning, 0, 0);
    const GKPoint po(90, 1.75, 0);
    const GKPoint pd(91, 4.75, 0);
    GKBezierCurve expected;
    expected.setPoints(polyline({ po, po + (p3 - p0) * 0.33, pd + (p0 - p3) * 0.33, pd }));
    expected.setSegments({ GKBezierCurve::eCubic });
    GKPoints sampled;
    expected.calculatePolyline(sampled);
    ASSERT_EQ(entity.getPoints().size(), sampled.size());
    for (int i = 0; i < sampled.size(); ++i) {
        EXPECT_NEAR(entity.getPoints().at(i).x, sampled.at(i).x, 1e-9) << i;
        EXPECT_NEAR(entity.getPoints().at(i).y, sampled.at(i).y, 1e-9) << i;
    }
}

TEST_F(GKTurningEntityTest, CrossingsAndSignsGiveTheWaitingRecords)
{
    GKTurning* turning = straight(2, 2);
    auto* crossing = create<GKPedestrianCrossing>("GKPedestrianCrossing");
    crossing->setSection(west);
    crossing->setLength(4);
    crossing->setPosition(80);
    crossing->adjust();
    crossing->setConsiderAsYellowBox(false);
    turning->setWarningIndicator(GKTurning::eGiveWay);

    GKTurningEntity entity(turning, 0, 0);
    EXPECT_NEAR(entity.getOriginCrossingLength(), 4.0, 1e-9);
    EXPECT_NEAR(entity.getPoints().first().x, 86.0, 1e-9);
    EXPECT_NEAR(entity.getXEnd(), 24.0, 1e-9);
    QList<GKNodeConflict> none;
    entity.calcStopLinesInformation(none);
    ASSERT_EQ(entity.getGiveWayInfo().size(), 2);
    const GKTurningGiveWayInf& first = entity.getGiveWayInfo().at(0);
    EXPECT_EQ(first.kind, GKTurningGiveWayInf::ePedestrianCrossing);
    EXPECT_DOUBLE_EQ(first.position, 0.0);
    EXPECT_DOUBLE_EQ(first.crossingLength, 4.0);
    EXPECT_FALSE(first.yellowBox);
    const GKTurningGiveWayInf& sign = entity.getGiveWayInfo().at(1);
    EXPECT_EQ(sign.kind, GKTurningGiveWayInf::eGiveWay);
    EXPECT_NEAR(sign.position, 4.0, 1e-9);
    EXPECT_DOUBLE_EQ(sign.length, 0.0);

    // A stop line halfway along a turn-on-red turning: a stop record sized back to the start of the curve.
    turning->setWarningIndicator(GKTurning::eTurnOnRed);
    turning->addStopLine(GKStopLine(10.0f, 0.0f));
    entity.iniPoints();
    EXPECT_TRUE(entity.getGiveWayInfo().isEmpty());
    entity.calcStopLinesInformation(none);
    ASSERT_EQ(entity.getGiveWayInfo().size(), 2);
    EXPECT_EQ(entity.getGiveWayInfo().at(1).kind, GKTurningGiveWayInf::eStop);
    EXPECT_NEAR(entity.getGiveWayInfo().at(1).position, 14.0, 1e-9);
    EXPECT_NEAR(entity.getGiveWayInfo().at(1).length, 14.0, 1e-9);
}

TEST_F(GKTurningEntityTest, RuleSetsDistributeTheLanes)
{
    const struct
    {
        int lanesIn;
        int lanesOut;
        const char* rule;
        Pairs expected;
    } cases[] = {
        // No preference: at most two connections per lane, worked from the right.
        { 2, 2, nullptr, { { 1, 1 }, { 0, 0 } } },
        { 2, 2, "1", { { 0, 0 }, { 1, 1 } } },
        { 3, 1, nullptr, { { 2, 0 }, { 1, 0 }, { 0, 0 } } },
        { 3, 1, "1", { { 2, 0 }, { 1, 0 }, { 0, 0 } } },
        // Two lanes into five: two each, the middle lane left out.
        { 2, 5, nullptr, { { 0, 0 }, { 0, 1 }, { 1, 3 }, { 1, 4 } } },
        // Every needed connection, the lanes sharing from the right.
        { 2, 3, "1", { { 1, 2 }, { 0, 1 }, { 0, 0 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 to %2 rule %3")
                         .arg(c.lanesIn)
                         .arg(c.lanesOut)
                         .arg(QLatin1String(c.rule ? c.rule : "default"))
                         .toStdString());
        node = create<GKNode>("GKNode");
        model->getPreferences().setValue(
            QStringLiteral("DYNAMIC::Simulation::NumberOfConnections"), QLatin1String(c.rule ? c.rule : ""));
        GKTurning* turning = straight(c.lanesIn, c.lanesOut);
        Pairs found = pairsOf(connections(turning, false, GKEntityBuilder::eCalculatedValues));
        // Which end of the bands the spread-out case starts from depends on the turn's direction.
        if (c.lanesOut == 5)
            std::sort(found.begin(), found.end());
        EXPECT_EQ(found, c.expected);
    }
}

TEST_F(GKTurningEntityTest, StoredConnectionsHoldWhileTheBandsStay)
{
    model->getPreferences().setValue(
        QStringLiteral("DYNAMIC::Simulation::NumberOfConnections"), QStringLiteral("1"));
    GKTurning* turning = straight(2, 2);
    connections(turning, true, GKEntityBuilder::eCalculatedValues);
    QDomDocument saved;
    ASSERT_TRUE(saved.setContent(turning->getDataValueString(entitiesColumn)));
    EXPECT_EQ(saved.documentElement().attribute("dt"), QStringLiteral("1"));
    EXPECT_EQ(saved.documentElement().elementsByTagName("turningEntity").size(), 2);

    // The user's edit: one repeated pair and one lane the section does not have.
    turning->setDataValue(entitiesColumn,
        QStringLiteral("<!DOCTYPE turningEntities><turningEntities of=\"0\" ot=\"1\" df=\"0\" dt=\"1\">"
                       "<turningEntity originLane=\"0\" destinationLane=\"1\"/>"
                       "<turningEntity originLane=\"0\" destinationLane=\"1\"/>"
                       "<turningEntity originLane=\"1\" destinationLane=\"7\"/>"
                       "</turningEntities>"));
    EXPECT_EQ(pairsOf(connections(turning, false, GKEntityBuilder::eStoredValues)), (Pairs { { 0, 1 } }));
    EXPECT_EQ(connections(turning, false, GKEntityBuilder::eCalculatedValues).size(), 2);

    // Narrowed bands make the list stale: the node forgets this turning's stored conflicts.
    node->setDataValue(conflictsColumn,
        QStringLiteral(
            "<!DOCTYPE nodeConflicts><nodeConflicts><turnings><turning id=\"%1\"/><turning id=\"999\"/>"
            "</turnings><conflicts/></nodeConflicts>")
            .arg(turning->getId()));
    turning->setOriginLanes(0, 0);
    turning->setDestinationLanes(0, 0);
    EXPECT_EQ(pairsOf(connections(turning, false, GKEntityBuilder::eStoredValues)), (Pairs { { 0, 0 } }));
    QDomDocument conflicts;
    ASSERT_TRUE(conflicts.setContent(node->getDataValueString(conflictsColumn)));
    const QDomNodeList left = conflicts.documentElement().firstChildElement().childNodes();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.at(0).toElement().attribute("id"), QStringLiteral("999"));
}
