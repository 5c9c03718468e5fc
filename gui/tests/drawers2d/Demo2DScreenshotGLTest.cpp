// The build's demo project in the main window's 2D view, drawn through OpenGL and grabbed from the
// screen into build/screenshots/demo-2d.png and demo-2d-junction.png, with pixels probed where the
// road surface, the junction and a centroid lie.
#include "gui/drawers2d/G2DGKCentroidDrawer.h"
#include "gui/drawers2d/G2DGKNodeDrawer.h"
#include "gui/drawers2d/G2DGKSectionDrawer.h"
#include "gui/drawers2d/G2DGKTurningDrawer.h"
#include "gui/drawers2d/GDrawerHit.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/mainwindow/GGui.h"
#include "gui/tests/support/DemoProjectTest.h"
#include "gui/tests/support/ViewFrames.h"
#include "gui/view2d/G2DView.h"
#include "gui/view2d/G2DViewWindow.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scene/GKViewMode.h"
#include "kernel/tests/support/ModalDialogCatcher.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

namespace {
class Demo2DScreenshotGLTest : public DemoProjectTest
{
protected:
    void SetUp() override
    {
        DemoProjectTest::SetUp();
        ASSERT_TRUE(view->usingOpenGL());
    }

    /// Redraws the view, waits for the frame and grabs the view's part of the screen into the file.
    QImage shoot(const QString& name)
    {
        EXPECT_TRUE(waitForNextFrame(view)) << "no frame was drawn";
        const QPoint origin = view->mapToGlobal(QPoint(0, 0));
        const QPixmap shot
            = gui->screen()->grabWindow(0, origin.x(), origin.y(), view->width(), view->height());
        const QString shots = buildFolder() + QStringLiteral("/screenshots");
        QDir().mkpath(shots);
        EXPECT_TRUE(shot.save(shots + QLatin1Char('/') + name));
        return shot.toImage();
    }

    /// The colour on the image at a world point.
    QColor at(const QImage& image, const GKPoint& world)
    {
        const QPoint p = view->getTransform().world2Screen(world, G2DView::qualitySetting).toPoint();
        return QColor(image.pixel(p));
    }
};
} // namespace

TEST_F(Demo2DScreenshotGLTest, TheWholeDemoShowsRoadsJunctionAndCentroids)
{
    const QImage image = shoot(QStringLiteral("demo-2d.png"));
    // The junction's area, with its turnings hidden at this zoom.
    EXPECT_EQ(at(image, GKPoint(0, 0, 0)), QColor(Qt::lightGray))
        << at(image, GKPoint(0, 0, 0)).name().toStdString();
    // The centroid's inner disc.
    auto* zone = firstOf<GKCentroid>("GKCentroid");
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(at(image, zone->getPosition()), QColor(150, 150, 255))
        << at(image, zone->getPosition()).name().toStdString();
    // Far from every object: the background.
    EXPECT_EQ(QColor(image.pixel(3, image.height() - 4)), QColor(Qt::white));
}

TEST_F(Demo2DScreenshotGLTest, ZoomedOnTheJunctionItsAreaAndTurningsShow)
{
    auto* node = firstOf<GKNode>("GKNode");
    ASSERT_NE(node, nullptr);
    auto* drawer = dynamic_cast<G2DGKNodeDrawer*>(GKGUISystem::getGUISystem().find2DDrawer(node));
    ASSERT_NE(drawer, nullptr);
    drawer->setForceTurningVisibility(true);
    view->zoom(300, false);
    view->pan(GKPoint(0, 0, 0), true);
    const QImage image = shoot(QStringLiteral("demo-2d-junction.png"));
    EXPECT_TRUE(drawer->isDrawnAsPolygons());
    ASSERT_FALSE(drawer->getPolygons().isEmpty());
    // Inside the junction, between the arrows of the northern arm: the junction's fill.
    const GKPoint inside(0, 13, 0);
    EXPECT_EQ(at(image, inside), QColor(Qt::lightGray)) << at(image, inside).name().toStdString();
    // The middle of the first lane of the first section, 8 m before its end: the road surface.
    auto* section = firstOf<GKSection>("GKSection");
    ASSERT_NE(section, nullptr);
    auto* road = dynamic_cast<G2DGKSectionDrawer*>(GKGUISystem::getGUISystem().find2DDrawer(section));
    ASSERT_NE(road, nullptr);
    const GKPoints left = road->getLeftHull();
    const GKPoints border = road->getLines().first();
    const GKPoint end((left.last().x + border.last().x) / 2, (left.last().y + border.last().y) / 2, 0);
    const GKPoint start((left.first().x + border.first().x) / 2, (left.first().y + border.first().y) / 2, 0);
    const GKPoint lane = end.lDist(start, 8.0);
    EXPECT_EQ(at(image, lane), GKSection::gkDefaultSectionColor) << at(image, lane).name().toStdString();
    // The road's outer edge is a one-pixel black line along the surface (easily lost when the picture is
    // scaled down); the right side is stored from the section's end.
    const GKPoints right = road->getRightHull();
    const GKPoint edge = right.first().lDist(right.last(), 8.0);
    const QPoint onEdge = view->getTransform().world2Screen(edge, G2DView::qualitySetting).toPoint();
    int edgeDark = 0;
    for (int dx = -1; dx <= 1; ++dx) {
        for (int dy = -1; dy <= 1; ++dy)
            edgeDark += QColor(image.pixel(onEdge + QPoint(dx, dy))).lightness() < 60 ? 1 : 0;
    }
    EXPECT_GE(edgeDark, 1) << "no edge line at " << onEdge.x() << "," << onEdge.y();
    // A turning arrow's outline crosses the junction's middle row of the northern arm's lanes.
    int dark = 0;
    for (int x = 0; x < image.width(); ++x)
        dark += QColor(image.pixel(x, image.height() / 2)).lightness() < 60 ? 1 : 0;
    EXPECT_GE(dark, 4);
    drawer->setForceTurningVisibility(false);
}

TEST_F(Demo2DScreenshotGLTest, TheLanesModeRecoloursTheSections)
{
    GKViewMode* lanes = nullptr;
    for (GKObject* object :
        model->getCatalog().getObjects().value(model->getType(QStringLiteral("GKViewMode"))))
        if (object->getName() == QLatin1String("Lanes"))
            lanes = static_cast<GKViewMode*>(object);
    ASSERT_NE(lanes, nullptr) << "the demo carries the mode";
    auto* window = qobject_cast<G2DViewWindow*>(gui->getOpenViews().first());
    window->setMode(lanes);
    // The whole demo: both colours of the mode show.
    const QImage whole = shoot(QStringLiteral("demo-2d-mode.png"));
    int orange = 0;
    int blue = 0;
    for (int y = 0; y < whole.height(); ++y) {
        for (int x = 0; x < whole.width(); ++x) {
            const QColor colour(whole.pixel(x, y));
            orange += colour == QColor(240, 140, 30) ? 1 : 0;
            blue += colour == QColor(30, 110, 220) ? 1 : 0;
        }
    }
    EXPECT_GT(orange, 100);
    EXPECT_GT(blue, 100);
    // Zoomed in, the middle of a lane: three-lane eastern arms orange, two-lane northern ones blue.
    view->zoom(300, false);
    view->pan(GKPoint(60, 0, 0), true);
    const QImage east = shoot(QStringLiteral("demo-2d-mode-east.png"));
    EXPECT_EQ(at(east, GKPoint(60, 5, 0)), QColor(240, 140, 30))
        << at(east, GKPoint(60, 5, 0)).name().toStdString();
    view->pan(GKPoint(0, 60, 0), true);
    const QImage north = shoot(QStringLiteral("demo-2d-mode-north.png"));
    const GKPoint lane(-6.75, 60, 0);
    EXPECT_EQ(at(north, lane), QColor(30, 110, 220)) << at(north, lane).name().toStdString();
    window->setMode(nullptr);
    const QImage plain = shoot(QStringLiteral("demo-2d-mode-off.png"));
    EXPECT_EQ(at(plain, lane), GKSection::gkDefaultSectionColor) << at(plain, lane).name().toStdString();
}

namespace {
class Demo2DPickingGLTest : public Demo2DScreenshotGLTest
{
protected:
    /// What the view picks at the world point: the hit's drawer and the drawer selected instead.
    std::pair<GDrawer*, GDrawer*> pick(const GKPoint& world)
    {
        const QPointF at = view->getTransform().world2Screen(world, G2DView::qualitySetting);
        std::unique_ptr<GDrawerHit> hit(view->findClicked(at, GView::eAnyObject));
        return hit ? std::make_pair(hit->drawer, hit->selectionDrawer) : std::make_pair(nullptr, nullptr);
    }
};
} // namespace

TEST_F(Demo2DPickingGLTest, PointsOfTheDemoPickTheirObjects)
{
    GKGUISystem& registry = GKGUISystem::getGUISystem();
    auto* node = firstOf<GKNode>("GKNode");
    auto* zone = firstOf<GKCentroid>("GKCentroid");
    ASSERT_NE(node, nullptr);
    ASSERT_NE(zone, nullptr);
    G2DDrawer* nodeDrawer = registry.find2DDrawer(node);
    shoot(QStringLiteral("demo-2d-picking.png"));
    // At the saved view: the centroid on its symbol, nothing far from every object.
    EXPECT_EQ(pick(zone->getPosition()).first, registry.find2DDrawer(zone));
    EXPECT_EQ(pick(GKPoint(-100, -100, 0)).first, nullptr);

    view->zoom(300, false);
    view->pan(GKPoint(0, 0, 0), true);
    shoot(QStringLiteral("demo-2d-picking.png"));
    const struct
    {
        GKPoint point;
        const char* object;
    } table[] = {
        { { 0, 0, 0 }, "GKNode" }, // the junction's middle, turnings hidden
        { { 60, 5, 0 }, "GKSection" }, // inside the eastern inbound road
        { { 60, 1.5, 0 }, "GKSection" }, // near its right edge, still inside
        { { 60, 25, 0 }, nullptr }, // beside the road
    };
    for (const auto& row : table) {
        const auto found = pick(row.point);
        const QString name = found.first && found.first->getModel()
            ? found.first->getModel()->getType()->getName()
            : QString();
        EXPECT_EQ(name, row.object ? QLatin1String(row.object) : QString())
            << row.point.x << ", " << row.point.y;
        EXPECT_EQ(found.second, nullptr);
    }

    // A selected node shows its turnings: the straight one through the middle is reached through the node.
    node->selected(true);
    shoot(QStringLiteral("demo-2d-picking.png"));
    const auto turning = pick(GKPoint(0, 5, 0));
    EXPECT_EQ(turning.first, nodeDrawer);
    ASSERT_NE(dynamic_cast<G2DGKTurningDrawer*>(turning.second), nullptr);
    EXPECT_EQ(static_cast<G2DGKNodeDrawer*>(nodeDrawer)
                  ->getDrawer(static_cast<GKTurning*>(turning.second->getModel())),
        turning.second);
    node->selected(false);
}
