// Turning arrows, the node's turning visibility and picking, and the centroid symbol.
#include "gui/drawers2d/G2DGKCentroidDrawer.h"
#include "gui/drawers2d/G2DGKNodeDrawer.h"
#include "gui/drawers2d/G2DGKTurningDrawer.h"
#include "gui/tests/drawers2d/DrawerTestSupport.h"
#include "kernel/core/GKModel.h"
#include "kernel/network/GKCentroid.h"

namespace {
class OpenTurningDrawer : public G2DGKTurningDrawer
{
public:
    using G2DGKTurningDrawer::calculateArrow;
};
} // namespace

class G2DJunctionDrawersGLTest : public DrawerGLTest
{
};

TEST_F(G2DJunctionDrawersGLTest, TurningArrowsAreHalfTheNarrowerLaneWide)
{
    OpenTurningDrawer drawer;
    // 10 m long between 3.5 m lanes: h = 1.75, a body 1.75 wide up to 8.25 m and a head 3.5 wide.
    drawer.calculateArrow(line({ { 0, 0, 0 }, { 10, 0, 0 } }), 1.75f, 10.0f);
    const GKPoints& arrow = drawer.getArrow();
    ASSERT_EQ(arrow.size(), 7);
    const double expected[7][2] = { { 0, 0.875 }, { 8.25, 0.875 }, { 8.25, 1.75 }, { 10, 0 }, { 8.25, -1.75 },
        { 8.25, -0.875 }, { 0, -0.875 } };
    for (int i = 0; i < 7; ++i) {
        EXPECT_NEAR(arrow[i].x, expected[i][0], 1e-5) << i;
        EXPECT_NEAR(arrow[i].y, expected[i][1], 1e-5) << i;
    }
    // No longer than h: a triangle 3.5 wide at the start with its tip at the end.
    drawer.calculateArrow(line({ { 0, 0, 0 }, { 1.5, 0, 0 } }), 1.75f, 1.5f);
    const GKPoints& triangle = drawer.getArrow();
    ASSERT_EQ(triangle.size(), 3);
    EXPECT_NEAR(triangle[0].y, 1.75, 1e-9);
    EXPECT_NEAR(triangle[1].x, 1.5, 1e-9);
    EXPECT_NEAR(triangle[2].y, -1.75, 1e-9);
    EXPECT_TRUE(drawer.getStopLineShapes().isEmpty());
}

TEST_F(G2DJunctionDrawersGLTest, TurningsShowWhileAnyRequestIsOpen)
{
    G2DGKNodeDrawer drawer;
    G2DDrawContext context = drawContext();
    EXPECT_FALSE(drawer.isForceTurningVisibility(context));
    drawer.setForceTurningVisibility(true);
    drawer.setForceTurningVisibility(true);
    drawer.setForceTurningVisibility(false);
    EXPECT_TRUE(drawer.isForceTurningVisibility(context));
    drawer.setForceTurningVisibility(false);
    EXPECT_FALSE(drawer.isForceTurningVisibility(context));
    drawer.setForceTurningVisibility(false);
    drawer.setForceTurningVisibility(true);
    EXPECT_TRUE(drawer.isForceTurningVisibility(context));
}

TEST_F(G2DJunctionDrawersGLTest, CentroidSymbolsKeepSixUnitsInAndSixPixelsOut)
{
    auto* zone = add<GKCentroid>("GKCentroid");
    ASSERT_NE(zone, nullptr);
    zone->setFromPosition(GKPoint(100, 100, 0));
    G2DGKCentroidDrawer drawer;
    drawer.setModel(zone);
    drawer.updateGeometry(updateContext());
    G2DDrawContext context = drawContext();
    view->zoom(1000, false);
    drawer.draw(context);
    EXPECT_DOUBLE_EQ(drawer.getRadius(view.get()), 6.0);
    GKPoint near(104, 104, 0);
    std::unique_ptr<GDrawerHit> hit(drawer.hit(context, near));
    EXPECT_NE(hit, nullptr);
    GKPoint far(105, 105, 0);
    EXPECT_EQ(drawer.hit(context, far), nullptr);
    // Beyond the simple-draw zoom the symbol keeps 6 pixels, and the box follows the zoom.
    const GKBBox before = drawer.getBBox(view.get());
    view->zoom(G2DView::gcSimpleDrawZoomFactor * 2.0, false);
    drawer.draw(context);
    EXPECT_NEAR(drawer.getRadius(view.get()), view->pixel2Unit(6.0, G2DViewTransform::eHorizontal), 1e-9);
    EXPECT_GT(drawer.getBBox(view.get()).width(), before.width());
}
