// The section drawer's side-lane outline, its mouse editing with undo, and its view-mode bands.
#include "gui/drawers2d/G2DGKNodeDrawer.h"
#include "gui/drawers2d/G2DGKSectionDrawer.h"
#include "gui/drawers2d/G2DGKTurningDrawer.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/tests/drawers2d/DrawerTestSupport.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/network/GKDetector.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKSectionLane.h"
#include "kernel/network/GKSectionLaneSolid.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scene/GKViewMode.h"
#include "kernel/scene/GKViewModeStyle.h"
#include "kernel/scene/GKViewModeStyleRange.h"

#include <cmath>

namespace {
constexpr double pi = 3.14159265358979323846;
// The taper's half length along the road for 3.5 m lanes.
const double taper = std::cos(pi / 4) * 3.5 * 0.5;
} // namespace

class G2DSectionEditingGLTest : public DrawerGLTest
{
protected:
    GKSection* section(std::initializer_list<GKPoint> points, int lanes) { return addSection(points, lanes); }
    GKSection* straight(int lanes) { return section({ { 0, 0, 0 }, { 100, 0, 0 } }, lanes); }

    /// A mouse event exactly at a world point (not rounded to whole pixels).
    QMouseEvent exactlyAt(QEvent::Type type, const GKPoint& world)
    {
        const GKPoint o = view->screen2World(QPointF(0, 0));
        const GKPoint u = view->screen2World(QPointF(1, 1));
        const QPointF at((world.x - o.x) / (u.x - o.x), (world.y - o.y) / (u.y - o.y));
        return QMouseEvent(type, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    }

    /// Press on the hit, move through the points, release at the last; the drawer sees the view's geometry
    /// as a frame would show it between the moves.
    void drag(G2DGKSectionDrawer& drawer, GDrawerHit* hit, std::initializer_list<GKPoint> to)
    {
        QMouseEvent press = exactlyAt(QEvent::MouseButtonPress, hit->point);
        drawer.mousePressEvent(view.get(), hit, &press);
        GKPoint last = hit->point;
        for (const GKPoint& p : to) {
            QMouseEvent move = exactlyAt(QEvent::MouseMove, p);
            drawer.mouseMoveEvent(view.get(), hit, &move);
            drawer.updateGeometry(updateContext());
            last = p;
        }
        QMouseEvent release = exactlyAt(QEvent::MouseButtonRelease, last);
        drawer.mouseReleaseEvent(view.get(), hit, &release);
    }

    GKCommander& commander() { return model->getCommander(); }
};

TEST_F(G2DSectionEditingGLTest, SideLanesGetATaperAndKeepHullAndLaneLinesAligned)
{
    GKSection* road = straight(3);
    road->getLane(0).setOffsets(0, 30); // an entrance side lane on the left
    road->getLane(2).setOffsets(-20, 0); // an exit side lane on the right
    G2DGKSectionDrawer drawer;
    drawer.setModel(road);
    drawer.updateGeometry(updateContext());
    const GKPoints& hull = drawer.getHull();
    ASSERT_EQ(hull.size(), 12);
    ASSERT_EQ(drawer.getLeftHullCount(), 6);
    // The left taper steps in from the road edge before the side lane's end to lane border 0 after it.
    const GKPoint& a = hull[drawer.getLeftTaperStart()];
    const GKPoint& b = hull[drawer.getLeftTaperEnd()];
    EXPECT_NEAR(a.x, 30 - taper, 1e-4);
    EXPECT_NEAR(a.y, 5.25, 1e-6);
    EXPECT_NEAR(b.x, 30 + taper, 1e-4);
    EXPECT_NEAR(b.y, 1.75, 1e-6);
    // The right taper steps out from the last lane border to the road edge where the exit lane begins.
    const GKPoint& c = hull[drawer.getRightTaperStart()];
    const GKPoint& d = hull[drawer.getRightTaperEnd()];
    EXPECT_NEAR(c.x, 80 - taper, 1e-4);
    EXPECT_NEAR(c.y, -1.75, 1e-6);
    EXPECT_NEAR(d.x, 80 + taper, 1e-4);
    EXPECT_NEAR(d.y, -5.25, 1e-6);
    // Every lane line got the same four points: point i lies where hull point i does along the road.
    for (const GKPoints& lane : drawer.getLines()) {
        ASSERT_EQ(lane.size(), 6);
        for (int i = 0; i < 6; ++i) {
            EXPECT_NEAR(lane[i].x, hull[i].x, 1e-4) << i;
            EXPECT_NEAR(lane[i].x, hull[11 - i].x, 1e-4) << i;
        }
    }
    // The side lane ends where the outline leaves the road edge; the entrance lane is 30 long, plus the
    // taper.
    EXPECT_NEAR(drawer.getLaneHull(0, true, true).getArea(), 3.5 * 30, 1e-3);
    // Handles: the left side lane only closes at its open end, the right one only at its start.
    EXPECT_TRUE(drawer.isLateralHandleShown(0));
    EXPECT_FALSE(drawer.isLateralHandleShown(1));
    EXPECT_FALSE(drawer.isLateralHandleShown(2));
    EXPECT_TRUE(drawer.isLateralHandleShown(3));
    EXPECT_EQ(drawer.getTaperHandles().size(), 2);

    // Lengths are clamped to at least 5 and truncated to one decimal.
    road->getLane(0).setOffsets(0, 3.27f);
    road->getLane(2).setOffsets(-12.38f, 0);
    EXPECT_TRUE(drawer.actLaterals());
    EXPECT_FLOAT_EQ(road->getLane(0).getFinalOffset(), 5.0f);
    EXPECT_FLOAT_EQ(road->getLane(2).getInitialOffset(), -12.3f);
}

TEST_F(G2DSectionEditingGLTest, EachSideWithASideLaneAloneHasATaperToDrag)
{
    struct Case
    {
        const char* what;
        bool left, right;
    };
    const Case cases[]
        = { { "left only", true, false }, { "right only", false, true }, { "both", true, true } };
    view->zoom(500, false);
    for (const Case& c : cases) {
        GKSection* road = straight(3);
        if (c.left)
            road->getLane(0).setOffsets(-40, 0);
        if (c.right)
            road->getLane(2).setOffsets(0, 40);
        road->selected(true);
        G2DGKSectionDrawer drawer;
        drawer.setModel(road);
        drawer.updateGeometry(updateContext());
        G2DDrawContext context = drawContext();
        const QVector<GKPoint> handles = drawer.getTaperHandles();
        EXPECT_EQ(handles.size(), int(c.left) + int(c.right)) << c.what;
        // The middle of each taper: the left one lies at 60, the right one at 40.
        GKPoint leftTaper(60, 3.5, 0);
        GKPoint rightTaper(40, -3.5, 0);
        std::unique_ptr<GDrawerHit> onLeft(drawer.preHit(context, leftTaper));
        std::unique_ptr<GDrawerHit> onRight(drawer.preHit(context, rightTaper));
        if (c.left) {
            ASSERT_NE(onLeft, nullptr) << c.what;
            EXPECT_EQ(onLeft->part, -2) << c.what;
        } else {
            EXPECT_TRUE(!onLeft || onLeft->part != -2) << c.what;
        }
        if (c.right) {
            ASSERT_NE(onRight, nullptr) << c.what;
            EXPECT_EQ(onRight->part, -3) << c.what;
        } else {
            EXPECT_TRUE(!onRight || onRight->part != -3) << c.what;
        }
        // The corner where a side without side lane keeps its zero-length "taper" is the line handle.
        GKPoint corner = drawer.getHull().first();
        std::unique_ptr<GDrawerHit> atCorner(drawer.preHit(context, corner));
        ASSERT_NE(atCorner, nullptr) << c.what;
        EXPECT_EQ(atCorner->part, -4) << c.what;
    }
}

TEST_F(G2DSectionEditingGLTest, LaneWidthDragIsTruncatedClampedAndOneUndoStep)
{
    GKSection* road = straight(2);
    G2DGKSectionDrawer drawer;
    drawer.setModel(road);
    drawer.updateGeometry(updateContext());
    auto widthHit = [&] {
        auto* hit = new G2DSectionDrawerHit(&drawer, GKPoint(50, -3.5, 0), -1);
        hit->hullEdge = 2;
        hit->previousLaneWidth = road->getLaneWidth();
        return std::unique_ptr<G2DSectionDrawerHit>(hit);
    };
    // 1.07 outward on two 3.5 m lanes: 4.035 a lane, truncated to 4.0.
    auto outward = widthHit();
    drag(drawer, outward.get(), { GKPoint(50, -4.57, 0) });
    EXPECT_FLOAT_EQ(road->getLaneWidth(), 4.0f);
    EXPECT_EQ(commander().undoName(), QStringLiteral("Width Lane Change"));
    commander().undoCommand();
    EXPECT_FLOAT_EQ(road->getLaneWidth(), 3.5f);
    EXPECT_TRUE(commander().undoName().isEmpty());

    // Far outside the limit: exactly 20, and the floating value stays where the limit was last accepted.
    drawer.updateGeometry(updateContext());
    auto far = widthHit();
    drag(drawer, far.get(), { GKPoint(50, -35.0, 0), GKPoint(50, -1000, 0) });
    EXPECT_FLOAT_EQ(road->getLaneWidth(), 20.0f);
    EXPECT_NEAR(far->lastPoint.y, -35.0, 1e-6);

    // A press and release without a move still records a step, from the width to itself.
    commander().clear();
    drawer.updateGeometry(updateContext());
    auto click = widthHit();
    drag(drawer, click.get(), {});
    EXPECT_FALSE(commander().undoName().isEmpty());
    commander().undoCommand();
    EXPECT_FLOAT_EQ(road->getLaneWidth(), 20.0f);
}

TEST_F(G2DSectionEditingGLTest, VertexDragKeepsDetectorsOnTheSectionAndUndoesTheirMoves)
{
    GKSection* road = straight(2);
    auto* far = add<GKDetector>("GKDetector");
    far->setSection(road);
    far->setLength(5);
    far->setPosition(80);
    auto* near = add<GKDetector>("GKDetector");
    near->setSection(road);
    near->setLength(5);
    near->setPosition(3);
    road->selected(true);
    G2DGKSectionDrawer drawer;
    drawer.setModel(road);
    drawer.updateGeometry(updateContext());
    // The vertex as the view picks it: a section hit, which keeps what the drag moved along.
    auto endVertex = [&] {
        road->unselectAllPoints();
        G2DDrawContext context = drawContext();
        GKPoint at = road->getPoint(1);
        std::unique_ptr<GDrawerHit> picked(drawer.preHit(context, at));
        EXPECT_NE(dynamic_cast<G2DSectionDrawerHit*>(picked.get()), nullptr);
        EXPECT_EQ(picked ? picked->part : 0, 2);
        return std::unique_ptr<GDrawerHit>(std::move(picked));
    };
    // Two longer: every detector moves two further along.
    auto longer = endVertex();
    drag(drawer, longer.get(), { GKPoint(101, 0, 0), GKPoint(102, 0, 0) });
    EXPECT_NEAR(road->getPoint(1).x, 102.0, 1e-6);
    EXPECT_FLOAT_EQ(far->getPosition(), 82.0f);
    EXPECT_FLOAT_EQ(near->getPosition(), 5.0f);
    // Ten shorter than at first: the near detector would fall off the start and stays at 0.
    auto shorter = endVertex();
    drag(drawer, shorter.get(), { GKPoint(90, 0, 0) });
    EXPECT_FLOAT_EQ(far->getPosition(), 70.0f);
    EXPECT_FLOAT_EQ(near->getPosition(), 0.0f);
    // Both drags moved the same vertex: one step, whose undo puts the detectors back where they were.
    EXPECT_EQ(commander().undoName(), QStringLiteral("Translate Section Point"));
    commander().undoCommand();
    EXPECT_TRUE(commander().undoName().isEmpty());
    EXPECT_NEAR(road->getPoint(1).x, 100.0, 1e-6);
    EXPECT_FLOAT_EQ(far->getPosition(), 80.0f);
    EXPECT_FLOAT_EQ(near->getPosition(), 3.0f);
    commander().doCommand();
    EXPECT_NEAR(road->getPoint(1).x, 90.0, 1e-6);
    EXPECT_FLOAT_EQ(far->getPosition(), 70.0f);
    EXPECT_FLOAT_EQ(near->getPosition(), 0.0f);

    // A release after a vertex press without movement adds nothing.
    commander().clear();
    auto still = endVertex();
    drag(drawer, still.get(), {});
    EXPECT_TRUE(commander().undoName().isEmpty());
}

TEST_F(G2DSectionEditingGLTest, EndLinesTurnWithinSixtyDegreesAndSolidLinesChangeSide)
{
    GKSection* road = straight(2);
    G2DGKSectionDrawer drawer;
    drawer.setModel(road);
    drawer.updateGeometry(updateContext());
    // The left entrance handle dragged far along the road: clamped to pi/3, the sign by the side.
    auto entrance = std::make_unique<G2DSectionDrawerHit>(&drawer, GKPoint(0, 3.5, 0), -4);
    drag(drawer, entrance.get(), { GKPoint(50, 0.5, 0) });
    const double forward = road->getEntranceLineAngle();
    EXPECT_NEAR(std::fabs(forward), pi / 3, 1e-9);
    drawer.updateGeometry(updateContext());
    auto back = std::make_unique<G2DSectionDrawerHit>(&drawer, drawer.getLineHandle(0), -4);
    back->previousLineAngle = forward;
    drag(drawer, back.get(), { GKPoint(-50, 0.5, 0) });
    EXPECT_NEAR(road->getEntranceLineAngle(), -forward, 1e-9);
    EXPECT_EQ(commander().undoName(), QStringLiteral("Entrance Line Angle Change"));
    commander().undoCommand();
    EXPECT_DOUBLE_EQ(road->getEntranceLineAngle(), 0.0);

    // A solid line on border 0 (lane 0 side) dragged into lane 1 changes side without moving.
    GKSectionLaneSolid solid;
    solid.setPosition(20);
    solid.setLength(30);
    road->getLanes()[0].addSolidLine(solid);
    road->increaseTick();
    drawer.updateGeometry(updateContext());
    GKSectionLaneSolid* line = &road->getLanes()[0].getSolidLines()[0];
    auto body = std::make_unique<G2DSectionDrawerHit>(&drawer, GKPoint(30, 0.5, 0), -100);
    body->solidLine = line;
    body->solidPart = 3;
    body->previousSolidPosition = 20;
    body->previousSolidLength = 30;
    drag(drawer, body.get(), { GKPoint(30, -1.5, 0) });
    EXPECT_EQ(int(line->getLineType()), 1);
    EXPECT_DOUBLE_EQ(line->getPosition(), 20.0);
    EXPECT_TRUE(line->isSelected());
    EXPECT_EQ(commander().undoName(), QStringLiteral("Solid Line Change"));
    commander().undoCommand();
    EXPECT_EQ(int(line->getLineType()), 0);
    // Its start cannot be dragged so close to the end that it gets shorter than 1.
    auto start = std::make_unique<G2DSectionDrawerHit>(&drawer, GKPoint(20, 0, 0), -100);
    start->solidLine = line;
    start->solidPart = 1;
    drag(drawer, start.get(), { GKPoint(10, 0, 0), GKPoint(49.5, 0, 0) });
    EXPECT_NEAR(line->getPosition(), 10.0, 1e-6);
    EXPECT_NEAR(line->getLength(), 40.0, 1e-6);
}

TEST_F(G2DSectionEditingGLTest, MarkedSectionsDrawAsBandsJoinedToTheirTurningsInTheGuiThread)
{
    // Two sections joined at a node, registered so that the turning reaches its destination's drawer.
    GKSection* in = section({ { -100, 0, 0 }, { 0, 0, 0 } }, 2);
    GKSection* out = section({ { 20, 0, 0 }, { 120, 0, 0 } }, 2);
    auto* node = add<GKNode>("GKNode");
    auto* turning = add<GKTurning>("GKTurning");
    turning->setOriginLanes(0, 1);
    turning->setDestinationLanes(0, 1);
    turning->setConnection(in, out);
    node->addTurning(turning);
    for (int mark : { 1, 2, 3 })
        in->addMark(mark);
    GKGUISystem& registry = GKGUISystem::getGUISystem();
    auto* drawer = dynamic_cast<G2DGKSectionDrawer*>(registry.get2DDrawer(in->getType(), model, in));
    auto* next = dynamic_cast<G2DGKSectionDrawer*>(registry.get2DDrawer(out->getType(), model, out));
    auto* nodeDrawer = dynamic_cast<G2DGKNodeDrawer*>(registry.get2DDrawer(node->getType(), model, node));
    ASSERT_NE(drawer, nullptr);
    ASSERT_NE(next, nullptr);
    ASSERT_NE(nodeDrawer, nullptr);
    // The registry keeps the drawers; the view's layers give them their objects.
    drawer->setModel(in);
    next->setModel(out);
    nodeDrawer->setModel(node);
    const G2DUpdateGeometryContext update = updateContext();
    drawer->updateGeometry(update);
    next->updateGeometry(update);
    nodeDrawer->updateGeometry(update);
    ASSERT_NE(nodeDrawer->getDrawer(turning), nullptr);
    // Three marks, no mode: three 3 m bands stacked from the left road edge (3.5) to the right.
    const G2DGKSectionDrawer::ContourCache* cache = drawer->getContourCache(view.get());
    ASSERT_NE(cache, nullptr);
    ASSERT_EQ(cache->bands.size(), 3);
    const double edges[4] = { 3.5, 0.5, -2.5, -5.5 };
    for (int i = 0; i < 3; ++i) {
        const GKBBox box(cache->bands[i]);
        EXPECT_NEAR(box.y() + box.height(), edges[i], 1e-6) << i;
        EXPECT_NEAR(box.y(), edges[i + 1], 1e-6) << i;
    }
    // Preparation may run on worker threads: the turnings' quads, which read the destination's drawer,
    // wait for the GUI thread's draw.
    EXPECT_TRUE(cache->turnsPending);
    EXPECT_TRUE(cache->turnBands.isEmpty());
    G2DDrawContext context = drawContext();
    drawer->draw(context);
    EXPECT_EQ(drawer->getLastDrawMode(view.get()), G2DGKSectionDrawer::ContourDraw);
    ASSERT_EQ(cache->turnBands.value(turning).size(), 1);
    const GKPoints& quad = cache->turnBands.value(turning).first().quad;
    ASSERT_EQ(quad.size(), 4);
    // From the end of the bands to the destination's start corners (it shows no bands).
    EXPECT_NEAR(quad[0].y, 3.5, 1e-6);
    EXPECT_NEAR(quad[3].y, -5.5, 1e-6);
    EXPECT_NEAR(quad[1].x, 20, 1e-6);
    EXPECT_NEAR(quad[2].x, 20, 1e-6);
    // The box covers the bands and the quads, not the road.
    const GKBBox box = drawer->getBBox(view.get());
    EXPECT_NEAR(box.y(), -5.5, 1e-6);
    EXPECT_NEAR(box.x() + box.width(), 20, 1e-6);
    // Picking: a band picks the section, the quad its turning, through the node's drawer.
    GKPoint inBand(-50, -4.5, 0);
    std::unique_ptr<GDrawerHit> band(drawer->hit(context, inBand));
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(band->selectionDrawer, nullptr);
    GKPoint inQuad(10, 0, 0);
    std::unique_ptr<GDrawerHit> joined(drawer->hit(context, inQuad));
    ASSERT_NE(joined, nullptr);
    EXPECT_EQ(joined->selectionDrawer, nodeDrawer->getDrawer(turning));
    GKPoint outside(-50, -6, 0);
    EXPECT_EQ(drawer->hit(context, outside), nullptr);
    registry.deleteDrawers(model);
}

TEST_F(G2DSectionEditingGLTest, APenWidthModeGivesBandsThatFollowItsSize)
{
    GKSection* road = straight(2);
    auto* mode
        = dynamic_cast<GKViewMode*>(GKSystem::newObject(QStringLiteral("GKViewMode"), model, -1, true));
    view->setGui(nullptr, model, nullptr);
    view->setMode(mode);
    auto* style = dynamic_cast<GKViewModeStyle*>(
        GKSystem::newObject(QStringLiteral("GKViewModeStyle"), model, -1, true));
    style->setStyleType(GKViewModeStyle::GKViewModeStyleType(G2DDrawer::eStylePenWidth));
    style->setColumn(model->getType(QStringLiteral("GKSection")), GKSection::speedAtt);
    auto* range = new GKViewModeStyleRange();
    range->setSize(4);
    range->setUnits(eGKSizeMeters);
    style->setDefaultRange(range);
    mode->addStyle(style);
    G2DGKSectionDrawer drawer;
    drawer.setModel(road);
    drawer.updateGeometry(updateContext());
    G2DDrawContext context = drawContext();
    drawer.draw(context);
    const G2DGKSectionDrawer::ContourCache* cache = drawer.getContourCache(view.get());
    ASSERT_NE(cache, nullptr);
    ASSERT_EQ(cache->bands.size(), 1);
    EXPECT_NEAR(GKBBox(cache->bands[0]).y(), -0.5, 1e-6);
    // A new size is taken at the next draw; the same size and tick keep the cache.
    const GKPoints* before = &cache->bands[0];
    drawer.draw(context);
    EXPECT_EQ(&drawer.getContourCache(view.get())->bands[0], before);
    range->setSize(6);
    drawer.draw(context);
    EXPECT_NEAR(GKBBox(drawer.getContourCache(view.get())->bands[0]).y(), -2.5, 1e-6);
    view->setMode(nullptr);
}
