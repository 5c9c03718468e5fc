// World-to-screen arithmetic of the 2D view, without a widget.
#include "gui/view2d/G2DViewTransform.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {
// 96 dots per inch: pixels per metre as the view counts them.
const double perMetre = 96.0 / 0.0254001;

G2DViewTransform screen(int width, int height)
{
    G2DViewTransform transform;
    transform.setResolution(96, 96);
    transform.setScreenSize(width, height);
    transform.setZoomValue(5000);
    transform.pan(GKPoint(1000, 2000, 0));
    return transform;
}
} // namespace

TEST(G2DViewTransformTest, PixelRoundingFollowsTheQuality)
{
    struct Case
    {
        double value;
        unsigned int quality;
        double expected;
    } cases[] = {
        { 2.5, 5, 3 },
        { -2.5, 5, -3 },
        { 2.49, 10, 2 },
        { 2.9, 4, 2 },
        { -2.9, 4, -2 },
        { 0.5, 5, 1 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(G2DViewTransform::toPixels(c.value, c.quality), c.expected)
            << c.value << " at " << c.quality;
}

TEST(G2DViewTransformTest, ZoomIsClampedAndReportsTheRaiseToTheMinimum)
{
    G2DViewTransform transform = screen(400, 300);
    bool raised = false;
    EXPECT_TRUE(transform.zoom(1, GKPoint(1000, 2000, 0), &raised));
    EXPECT_TRUE(raised);
    EXPECT_EQ(transform.getZoom(), 4.0);
    // Already at the minimum: nothing changes, but the caller learns the value was raised.
    EXPECT_FALSE(transform.zoom(0, GKPoint(1000, 2000, 0), &raised));
    EXPECT_TRUE(raised);
    EXPECT_TRUE(transform.zoom(1e12, GKPoint(1000, 2000, 0), &raised));
    EXPECT_FALSE(raised);
    EXPECT_EQ(transform.getZoom(), 200000000.0);
}

TEST(G2DViewTransformTest, ZoomKeepsTheFixedPointUpToWholeUnitRounding)
{
    G2DViewTransform transform = screen(400, 300);
    const GKPoint centre = transform.getViewArea().center();
    transform.zoom(2500, centre);
    const GKPoint after = transform.getViewArea().center();
    EXPECT_LE(std::fabs(after.x - centre.x), 0.5);
    EXPECT_LE(std::fabs(after.y - centre.y), 0.5);
    EXPECT_NEAR(transform.getViewArea().width(), 2500 * 400 / perMetre, 1e-9);
    EXPECT_NEAR(transform.getViewArea().height(), 2500 * 300 / perMetre, 1e-9);
}

TEST(G2DViewTransformTest, ScreenAndWorldMeetAtTheCentre)
{
    // With an odd width, the integer half of the screen and the exact half differ by half a pixel.
    G2DViewTransform transform = screen(401, 300);
    const GKPoint centre = transform.getViewArea().center();
    const GKPoint middle = transform.screen2World(QPointF(200, 150));
    EXPECT_NEAR(middle.x, centre.x, 1e-9);
    EXPECT_NEAR(middle.y, centre.y, 1e-9);
    const QPointF pixel = transform.world2Screen(centre, 10);
    EXPECT_DOUBLE_EQ(pixel.x(), 200.5);
    EXPECT_DOUBLE_EQ(pixel.y(), 150.0);
    // One pixel to the right and up is one pixel's worth of metres.
    const GKPoint right = transform.screen2World(QPointF(201, 149));
    EXPECT_NEAR(right.x - centre.x, 5000 / perMetre, 1e-9);
    EXPECT_NEAR(right.y - centre.y, 5000 / perMetre, 1e-9);
}

TEST(G2DViewTransformTest, RotatedClippingAreaHoldsTheViewAreaAroundTheSameCentre)
{
    G2DViewTransform transform = screen(400, 300);
    transform.setRotationAngle(0.5);
    const GKBBox clip = transform.clippingArea();
    const GKBBox& area = transform.getViewArea();
    EXPECT_TRUE(clip.contains3D(GKBBox(area.from.x, area.from.y, 0, area.to.x, area.to.y, 0)));
    EXPECT_NEAR(clip.center().x, area.center().x, 1e-9);
    EXPECT_NEAR(clip.center().y, area.center().y, 1e-9);
    // The screen centre still shows the area's centre.
    const GKPoint middle = transform.screen2World(QPointF(200, 150));
    EXPECT_NEAR(middle.x, area.center().x, 1e-9);
    EXPECT_NEAR(middle.y, area.center().y, 1e-9);
}

TEST(G2DViewTransformTest, FittingTakesTheTighterDirection)
{
    G2DViewTransform transform = screen(400, 200);
    // A box twice as wide as high on a screen twice as wide as high: both directions agree.
    EXPECT_NEAR(transform.zoomToFit(GKBBox(0, 0, 200, 100)), 200 * perMetre / 400, 1e-6);
    // A tall box: the height decides.
    EXPECT_NEAR(transform.zoomToFit(GKBBox(0, 0, 10, 100)), 100 * perMetre / 200, 1e-6);
}
