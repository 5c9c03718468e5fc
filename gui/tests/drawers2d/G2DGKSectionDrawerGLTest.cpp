// The section drawer's geometry, drawing choice and picking.
#include "gui/drawers2d/G2DGKSectionDrawer.h"
#include "gui/tests/drawers2d/DrawerTestSupport.h"
#include "kernel/core/GKModel.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKSectionLaneSolid.h"

#include <cmath>

namespace {
constexpr double pi = 3.14159265358979323846;
} // namespace

class G2DGKSectionDrawerGLTest : public DrawerGLTest
{
protected:
    GKSection* section(std::initializer_list<GKPoint> points, int lanes) { return addSection(points, lanes); }
    void expectPoint(const GKPoint& p, double x, double y, const char* what)
    {
        EXPECT_NEAR(p.x, x, 1e-6) << what;
        EXPECT_NEAR(p.y, y, 1e-6) << what;
    }
};

TEST_F(G2DGKSectionDrawerGLTest, HullAndLaneLinesOfAStraightSection)
{
    GKSection* road = section({ { 0, 0, 0 }, { 100, 0, 0 } }, 2);
    G2DGKSectionDrawer drawer;
    drawer.setModel(road);
    drawer.updateGeometry(updateContext());
    const GKPoints& hull = drawer.getHull();
    ASSERT_EQ(hull.size(), 4);
    EXPECT_EQ(drawer.getLeftHullCount(), 2);
    // Left side forward, right side backward; 3.5 m lanes make a 7 m road.
    expectPoint(hull[0], 0, 3.5, "left start");
    expectPoint(hull[1], 100, 3.5, "left end");
    expectPoint(hull[2], 100, -3.5, "right end");
    expectPoint(hull[3], 0, -3.5, "right start");
    const QVector<GKPoints> lines = drawer.getLines();
    ASSERT_EQ(lines.size(), 2);
    expectPoint(lines[0][0], 0, 0, "lane border");
    expectPoint(lines[1][1], 100, -3.5, "right edge");
    expectPoint(drawer.getCenterOfObject(view.get()), 50, 0, "label point");
    EXPECT_NEAR(drawer.getLaneLength(0), 100.0, 1e-6);
    // Lane 1 (the last): lane border 0 forward, then the right side backward.
    const GKPoints lane = drawer.getLaneHull(1, true, true);
    ASSERT_EQ(lane.size(), 4);
    expectPoint(lane[0], 0, 0, "lane 1 first");
    expectPoint(lane[3], 0, -3.5, "lane 1 last");

    // An entrance line turned by 45 degrees tilts the start edge.
    road->setEntranceLineAngle(pi / 4);
    drawer.updateGeometry(updateContext());
    const GKPoints& tilted = drawer.getHull();
    EXPECT_NEAR(tilted[0].x, -3.5, 1e-6);
    EXPECT_NEAR(tilted[3].x, 3.5, 1e-6);
}

TEST_F(G2DGKSectionDrawerGLTest, CollinearVerticesSolidLinesAndTextAngles)
{
    GKSection* road = section({ { 0, 0, 0 }, { 50, 0, 0 }, { 100, 0, 0 } }, 1);
    GKSectionLaneSolid solid;
    solid.setPosition(20);
    solid.setLength(-1);
    road->getLanes()[0].addSolidLine(solid);
    G2DGKSectionDrawer drawer;
    drawer.setModel(road);
    drawer.updateGeometry(updateContext());
    // Collinear segments: the hull point is the perpendicular foot at the shared vertex.
    expectPoint(drawer.getHull()[1], 50, 1.75, "middle left");
    expectPoint(drawer.getHull()[4], 50, -1.75, "middle right");
    // One lane: its only lane line is the right edge, and no solid piece lies between lanes.
    EXPECT_TRUE(drawer.getSolidPieces().isEmpty());
    EXPECT_NEAR(drawer.calculateAngle(GKPoint(10, 0, 0)), 0.0, 1e-9);

    GKSection* wide = section({ { 0, 0, 0 }, { 0, 100, 0 } }, 2);
    GKSectionLaneSolid full;
    full.setPosition(30);
    full.setLength(-1);
    full.setLineType(GKSectionLaneSolid::GKSectionLaneSolidLineType(2));
    wide->getLanes()[0].addSolidLine(full);
    G2DGKSectionDrawer second;
    second.setModel(wide);
    second.updateGeometry(updateContext());
    ASSERT_EQ(second.getSolidPieces().size(), 1);
    // A length of -1 runs to the end of the lane line.
    EXPECT_NEAR(second.getSolidPieces()[0].piece.length2D(), 70.0, 1e-6);
    // Upward text reads from bottom to top: -pi/2 stays within [-pi/2, pi/2].
    EXPECT_NEAR(std::fabs(second.calculateAngle(GKPoint(0, 50, 0))), pi / 2, 1e-9);
}

TEST_F(G2DGKSectionDrawerGLTest, PickedInsideTheRoadWhenDrawnComplexOnTheCentreLineWhenSimple)
{
    GKSection* road = section({ { 0, 0, 0 }, { 100, 0, 0 } }, 2);
    G2DGKSectionDrawer drawer;
    drawer.setModel(road);
    drawer.updateGeometry(updateContext());
    G2DDrawContext context = drawContext();
    GKPoint nearEdge(50, 3.0, 0);
    std::unique_ptr<GDrawerHit> inside(drawer.hit(context, nearEdge));
    ASSERT_NE(inside, nullptr);
    EXPECT_EQ(inside->part, 0);

    // Zoomed out beyond the simple-draw threshold the section is a line, and until it is drawn
    // otherwise only that line picks.
    view->zoom(G2DView::gcSimpleDrawZoomFactor + 1000, false);
    drawer.draw(context);
    EXPECT_EQ(drawer.getLastDrawMode(view.get()), G2DGKSectionDrawer::SimpleDraw);
    view->zoom(1000, false);
    EXPECT_EQ(drawer.hit(context, nearEdge), nullptr);
    GKPoint onLine(50, 0.1, 0);
    std::unique_ptr<GDrawerHit> centre(drawer.hit(context, onLine));
    EXPECT_NE(centre, nullptr);
}

TEST_F(G2DGKSectionDrawerGLTest, HandlesOnlyOnASelectedSectionDrawnComplexAndZoomedIn)
{
    GKSection* road = section({ { 0, 0, 0 }, { 100, 0, 0 } }, 2);
    G2DGKSectionDrawer drawer;
    drawer.setModel(road);
    drawer.updateGeometry(updateContext());
    G2DDrawContext context = drawContext();
    GKPoint handle(0.05, 3.5, 0);
    view->zoom(500, false);
    EXPECT_EQ(drawer.preHit(context, handle), nullptr);
    road->selected(true);
    std::unique_ptr<GDrawerHit> entrance(drawer.preHit(context, handle));
    ASSERT_NE(entrance, nullptr);
    EXPECT_EQ(entrance->part, -4);
    // The right side's hull edge widens the lanes (2 lanes: up to zoom 600).
    GKPoint edge(50, -3.5, 0);
    std::unique_ptr<GDrawerHit> width(drawer.preHit(context, edge));
    ASSERT_NE(width, nullptr);
    EXPECT_EQ(width->part, -1);
    EXPECT_DOUBLE_EQ(static_cast<G2DSectionDrawerHit*>(width.get())->previousLaneWidth, 3.5);
    // Zoomed out to 3000 only the vertices answer.
    view->zoom(3000, false);
    std::unique_ptr<GDrawerHit> vertex(drawer.preHit(context, handle));
    ASSERT_NE(vertex, nullptr);
    EXPECT_EQ(vertex->part, 1);
}
