#include "kernel/network/GKNodeConflict.h"

#include "kernel/core/GKLog.h"
#include "kernel/core/GKLogEntry.h"
#include "kernel/core/GKType.h"
#include "kernel/network/GKEntityBuilder.h"
#include "kernel/network/GKTurningEntity.h"
#include "kernel/tests/network/NetworkTestSupport.h"

#include <QDomDocument>

#include <cmath>

class GKNodeConflictTest : public NetworkModelTest
{
protected:
    /// A one-lane cross at (100, 0): west to east along y = 0, south to north along x = 100.
    void SetUp() override
    {
        NetworkModelTest::SetUp();
        conflictsColumn = model->getType("GKNode")->addColumn(QStringLiteral("GKNode::NodeConflicts"),
            QStringLiteral("Node Conflicts"), GKColumn::String, GKColumn::eExternal, false);
        west = newSection(polyline({ GKPoint(0, 0, 0), GKPoint(90, 0, 0) }), 1);
        east = newSection(polyline({ GKPoint(110, 0, 0), GKPoint(200, 0, 0) }), 1);
        south = newSection(polyline({ GKPoint(100, -100, 0), GKPoint(100, -10, 0) }), 1);
        north = newSection(polyline({ GKPoint(100, 10, 0), GKPoint(100, 100, 0) }), 1);
        node = create<GKNode>("GKNode");
        across = join(node, west, east);
        up = join(node, south, north);
    }

    void TearDown() override
    {
        dropEntities();
        NetworkModelTest::TearDown();
    }

    void buildEntities()
    {
        dropEntities();
        entities[across] = { new GKTurningEntity(across, 0, 0) };
        entities[up] = { new GKTurningEntity(up, 0, 0) };
    }

    void dropEntities()
    {
        for (const QList<GKTurningEntity*>& list : entities)
            qDeleteAll(list);
        entities.clear();
    }

    int warnings() const
    {
        int count = 0;
        for (const GKLogEntry* entry : model->getLog().getEntries())
            count += entry->getText().contains(QStringLiteral("stored intersection point")) ? 1 : 0;
        return count;
    }

    GKColumn* conflictsColumn = nullptr;
    GKSection* west = nullptr;
    GKSection* east = nullptr;
    GKSection* south = nullptr;
    GKSection* north = nullptr;
    GKNode* node = nullptr;
    GKTurning* across = nullptr;
    GKTurning* up = nullptr;
    QMap<GKTurning*, QList<GKTurningEntity*>> entities;
};

TEST_F(GKNodeConflictTest, CrossingMovementsConflictOnceOverEachOthersBand)
{
    buildEntities();
    const QList<GKNodeConflict> conflicts = GKEntityBuilder().getConflicts(node, entities);
    ASSERT_EQ(conflicts.size(), 1);
    const GKNodeConflict& conflict = conflicts.first();
    EXPECT_EQ(conflict.getEntity1(), entities[across].first());
    EXPECT_NEAR(conflict.getIntersection().x, 100.0, 1e-9);
    EXPECT_NEAR(conflict.getIntersection().y, 0.0, 1e-9);
    EXPECT_NEAR(conflict.getAngle(), M_PI / 2.0, 1e-9);
    // Square bands: each stretch reaches the other's band edge, 0.45 of a 3.5 m lane to both sides.
    const double half = double(0.45f * 3.5f);
    EXPECT_NEAR(conflict.getDist11(), -half, 1e-6);
    EXPECT_NEAR(conflict.getDist12(), half, 1e-6);
    EXPECT_NEAR(conflict.getDist21(), -half, 1e-6);
    EXPECT_NEAR(conflict.getDist22(), half, 1e-6);
    EXPECT_NEAR(conflict.getXIni1(), 10.0 - half, 1e-6);
    EXPECT_NEAR(conflict.getXEnd2(), 10.0 + half, 1e-6);

    // The other order of the turnings lists the same pair once, the other entity first.
    node->removeTurning(across);
    node->addTurning(across);
    const QList<GKNodeConflict> reordered = GKEntityBuilder().getConflicts(node, entities);
    ASSERT_EQ(reordered.size(), 1);
    EXPECT_EQ(reordered.first().getEntity1(), entities[up].first());
    EXPECT_TRUE(reordered.first() == conflict);

    // Absolute ends stay on the entity.
    GKNodeConflict edited = conflict;
    edited.setXIni1(-5.0);
    edited.setXEnd1(100.0);
    EXPECT_DOUBLE_EQ(edited.getXIni1(), 0.0);
    EXPECT_DOUBLE_EQ(edited.getXEnd1(), entities[across].first()->getXEnd());

    EXPECT_TRUE(GKEntityBuilder().getConflicts(entities[across].first(), entities[across]).isEmpty());
    EXPECT_EQ(GKEntityBuilder().getConflicts(entities[across].first(), entities[up]).size(), 1);
}

TEST_F(GKNodeConflictTest, StoredStretchesFollowTheNodeUnlessItsShapeChanged)
{
    buildEntities();
    GKNodeConflict edited = GKEntityBuilder().getConflicts(node, entities).first();
    edited.setXIni1(6.0);
    QDomDocument document(QStringLiteral("nodeConflicts"));
    QDomElement root = document.createElement(QStringLiteral("nodeConflicts"));
    document.appendChild(root);
    root.appendChild(document.createElement(QStringLiteral("turnings")));
    QDomElement list = document.createElement(QStringLiteral("conflicts"));
    root.appendChild(list);
    edited.store(document, list);
    node->setDataValue(conflictsColumn, QVariant(document.toString(1)));

    EXPECT_NEAR(GKEntityBuilder().getConflicts(node, entities).first().getXIni1(), 6.0, 1e-6);
    EXPECT_EQ(warnings(), 0);

    // The whole cross moved: the stored stretch still applies, without a warning.
    for (GKSection* section : { west, east, south, north })
        section->translate(GKPoint(5, 5, 0));
    buildEntities();
    const QList<GKNodeConflict> moved = GKEntityBuilder().getConflicts(node, entities);
    ASSERT_EQ(moved.size(), 1);
    EXPECT_NEAR(moved.first().getIntersection().x, 105.0, 1e-9);
    EXPECT_NEAR(moved.first().getXIni1(), 6.0, 1e-6);
    EXPECT_EQ(warnings(), 0);

    // One arm moved: the crossing moves other than the node, which is reported.
    north->translate(GKPoint(3, 0, 0));
    buildEntities();
    EXPECT_EQ(GKEntityBuilder().getConflicts(node, entities).size(), 1);
    EXPECT_EQ(warnings(), 1);
}
