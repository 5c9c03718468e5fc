// The build's demo project in the main window's 2D view, drawn through OpenGL and grabbed from the
// screen into build/screenshots/demo-2d.png and demo-2d-junction.png, with pixels probed where the
// road surface, a bus lane, the junction, a stop line and a centroid lie.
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

#include <cmath>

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

    /// The middle of the band between two of a section's lines (both from entrance to exit on a
    /// straight section), the distance before the section's end.
    static GKPoint bandMiddleBeforeEnd(const GKPoints& a, const GKPoints& b, double distance)
    {
        const GKPoint end((a.last().x + b.last().x) / 2, (a.last().y + b.last().y) / 2, 0);
        const GKPoint start((a.first().x + b.first().x) / 2, (a.first().y + b.first().y) / 2, 0);
        return end.lDist(start, distance);
    }

    /// Pixels darker than the lines' threshold in the 3 × 3 square about a world point.
    int darkAround(const QImage& image, const GKPoint& world)
    {
        const QPoint centre = view->getTransform().world2Screen(world, G2DView::qualitySetting).toPoint();
        int dark = 0;
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy)
                dark += QColor(image.pixel(centre + QPoint(dx, dy))).lightness() < 60 ? 1 : 0;
        }
        return dark;
    }

    template <typename T> T* named(const char* type, const char* name) const
    {
        return dynamic_cast<T*>(
            model->getCatalog().find(QLatin1String(name), model->getType(QLatin1String(type))));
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

TEST_F(Demo2DScreenshotGLTest, ZoomedOnTheJunctionItsAreaTurningsStopLinesAndBusLaneShow)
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
    const GKPoint lane = bandMiddleBeforeEnd(road->getLeftHull(), road->getLines().first(), 8.0);
    EXPECT_EQ(at(image, lane), GKSection::gkDefaultSectionColor) << at(image, lane).name().toStdString();
    // The road's outer edge is a one-pixel black line along the surface (easily lost when the picture is
    // scaled down); the right side is stored from the section's end.
    const GKPoints right = road->getRightHull();
    const GKPoint edge = right.first().lDist(right.last(), 8.0);
    EXPECT_GE(darkAround(image, edge), 1) << "no edge line at " << edge.x << "," << edge.y;

    // The western approach's kerb lane is a bus lane: the reserved colour, beside a plain lane.
    auto* westIn = named<GKSection>("GKSection", "West in");
    ASSERT_NE(westIn, nullptr);
    ASSERT_EQ(westIn->getNbLanes(), 3u);
    ASSERT_TRUE(westIn->getLane(2).isReserved());
    auto* west = dynamic_cast<G2DGKSectionDrawer*>(GKGUISystem::getGUISystem().find2DDrawer(westIn));
    ASSERT_NE(west, nullptr);
    // Each lane's right edge is a line: lane k lies between lines k − 1 and k.
    const QVector<GKPoints> lines = west->getLines();
    ASSERT_EQ(lines.size(), 3);
    const GKPoint busLane = bandMiddleBeforeEnd(lines[1], lines[2], 8.0);
    EXPECT_EQ(at(image, busLane), GKSection::gkDefaultSectionReservedColor)
        << at(image, busLane).name().toStdString();
    const GKPoint nextLane = bandMiddleBeforeEnd(lines[0], lines[1], 8.0);
    EXPECT_EQ(at(image, nextLane), GKSection::gkDefaultSectionColor)
        << at(image, nextLane).name().toStdString();

    // The left turns wait halfway across at a stop line: a dark bar across the arrow. Other arrows
    // cross there too, so the bar is probed at three points along it, clear of the arrow's sides.
    GKTurning* leftTurn = node->getTurning(westIn, named<GKSection>("GKSection", "North out"));
    ASSERT_NE(leftTurn, nullptr);
    const G2DGKTurningDrawer* arrow = drawer->getDrawer(leftTurn);
    ASSERT_NE(arrow, nullptr);
    EXPECT_TRUE(arrow->isDrawnComplex());
    ASSERT_EQ(arrow->getStopLineShapes().size(), 1);
    const GKPoints& mark = arrow->getStopLineShapes().first().mark;
    ASSERT_GE(mark.size(), 2);
    const QPointF across = view->getTransform().world2Screen(mark[0], G2DView::qualitySetting)
        - view->getTransform().world2Screen(mark[1], G2DView::qualitySetting);
    ASSERT_GE(std::hypot(across.x(), across.y()), 8.0) << "the arrow is too narrow on the screen to probe";
    for (double share : { 0.35, 0.5, 0.65 }) {
        const GKPoint onBar(
            mark[0].x + (mark[1].x - mark[0].x) * share, mark[0].y + (mark[1].y - mark[0].y) * share, 0);
        EXPECT_GE(darkAround(image, onBar), 1) << "no stop line at " << onBar.x << "," << onBar.y;
    }
    GKTurning* rightTurn = node->getTurning(westIn, named<GKSection>("GKSection", "South out"));
    ASSERT_NE(rightTurn, nullptr);
    EXPECT_TRUE(rightTurn->getStopLines().isEmpty());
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
