// The selection, zoom and pan tools of the main window's tool bar, worked on the build's demo project.
#include "gui/drawers2d/G2DGKNodeDrawer.h"
#include "gui/drawers2d/G2DGKTurningDrawer.h"
#include "gui/drawers2d/GDrawerHit.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/mainwindow/GGui.h"
#include "gui/tests/support/DemoProjectTest.h"
#include "gui/tests/support/ViewFrames.h"
#include "gui/tests/tools/ToolTestSupport.h"
#include "gui/tools/GPanTool.h"
#include "gui/tools/GSelectionTool.h"
#include "gui/tools/GToolBar.h"
#include "gui/tools/GZoomTool.h"
#include "gui/view2d/G2DView.h"
#include "gui/view2d/G2DViewWindow.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSelection.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/network/GKCentroid.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"
#include "kernel/tests/support/ModalDialogCatcher.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>

class GSelectionToolGLTest : public DemoProjectTest, protected MainWindowTools
{
protected:
    void SetUp() override
    {
        DemoProjectTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(findTools(gui));
        for (GTool* tool : { static_cast<GTool*>(selectionTool), static_cast<GTool*>(zoomTool),
                 static_cast<GTool*>(panTool) })
            tool->setView(view);
        view->zoom(300, false);
        view->pan(GKPoint(0, 0, 0), true);
    }
    QPointF screen(const GKPoint& world) const
    {
        return view->getTransform().world2Screen(world, G2DView::qualitySetting);
    }
    QMouseEvent mouse(QEvent::Type type, const QPointF& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        return QMouseEvent(type, at, Qt::LeftButton, Qt::LeftButton, modifiers);
    }
    /// Press, move and release with a tool between two widget points.
    void gesture(
        GTool* tool, const QPointF& from, const QPointF& to, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QMouseEvent press = mouse(QEvent::MouseButtonPress, from, modifiers);
        tool->mousePressEvent(&press);
        QMouseEvent move = mouse(QEvent::MouseMove, to, modifiers);
        tool->mouseMoveEvent(&move);
        QMouseEvent release = mouse(QEvent::MouseButtonRelease, to, modifiers);
        tool->mouseReleaseEvent(&release);
    }
    void click(GTool* tool, const QPointF& at, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        gesture(tool, at, at, modifiers);
    }
    GKSelection& selection() { return model->getGeoModel().getSelection(); }
};

TEST_F(GSelectionToolGLTest, TheSelectionToolIsTheDefaultWithZoomAndPanLentToIt)
{
    EXPECT_EQ(bar->currentTool(), selectionTool);
    EXPECT_EQ(selectionTool->getWheelTool(), zoomTool);
    EXPECT_EQ(selectionTool->getMiddleButtonTool(), panTool);
    EXPECT_EQ(panTool->getWheelTool(), zoomTool);
    EXPECT_EQ(zoomTool->getMiddleButtonTool(), panTool);
}

TEST_F(GSelectionToolGLTest, ClicksSelectAndDragsMoveTheSelectionAsOneCommand)
{
    const GKPoint onRoad(60, 5, 0);
    click(selectionTool, screen(onRoad));
    ASSERT_EQ(selection().size(), 1u);
    auto* road = dynamic_cast<GKSection*>(selection().getObjects().first());
    ASSERT_NE(road, nullptr);
    // Shift-clicking beside the road keeps the selection; a plain click there clears it.
    click(selectionTool, screen(GKPoint(60, 25, 0)), Qt::ShiftModifier);
    EXPECT_EQ(selection().size(), 1u);
    click(selectionTool, screen(GKPoint(60, 25, 0)));
    EXPECT_EQ(selection().size(), 0u);

    click(selectionTool, screen(onRoad));
    const GKPoint before = road->getPoint(0);
    // Two pixels is still a click: no command.
    gesture(selectionTool, screen(onRoad), screen(onRoad) + QPointF(2, 0));
    EXPECT_TRUE(model->getCommander().undoName().isEmpty());
    EXPECT_EQ(road->getPoint(0).x, before.x);
    // Three pixels move the road by what they are worth in the world.
    const QPointF to = screen(onRoad) + QPointF(3, 0);
    const double dx = view->screen2World(to).x - view->screen2World(screen(onRoad)).x;
    gesture(selectionTool, screen(onRoad), to);
    EXPECT_EQ(model->getCommander().undoName(), QStringLiteral("Translation"));
    EXPECT_NEAR(road->getPoint(0).x, before.x + dx, 1e-6);
    model->getCommander().undoCommand();
    EXPECT_NEAR(road->getPoint(0).x, before.x, 1e-6);

    // Shift+Up nudges by five pixels' worth; two nudges are one step.
    const double step = view->pixel2Unit(5, G2DViewTransform::eHorizontal);
    QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::ShiftModifier);
    selectionTool->keyPressEvent(&up);
    selectionTool->keyPressEvent(&up);
    EXPECT_NEAR(road->getPoint(0).y, before.y + 2 * step, 1e-6);
    model->getCommander().undoCommand();
    EXPECT_NEAR(road->getPoint(0).y, before.y, 1e-6);
    EXPECT_TRUE(model->getCommander().undoName().isEmpty());
}

TEST_F(GSelectionToolGLTest, RubberBandsSelectWhatTheyHoldAndDeleteActsOnRelease)
{
    auto* zone = firstOf<GKCentroid>("GKCentroid");
    ASSERT_NE(zone, nullptr);
    view->pan(zone->getPosition(), true);
    QTest::qWait(50);
    const QPointF centre = screen(zone->getPosition());
    // Ten pixels or less select nothing, even around an object (started where nothing is picked).
    QPointF empty;
    for (const QPointF& offset : { QPointF(60, 60), QPointF(-60, 60), QPointF(60, -60), QPointF(-60, -60) }) {
        std::unique_ptr<GDrawerHit> hit(view->findClicked(centre + offset, GView::eAnyObject));
        if (!hit) {
            empty = centre + offset;
            break;
        }
    }
    ASSERT_FALSE(empty.isNull());
    gesture(selectionTool, empty, empty + QPointF(10, -10));
    EXPECT_EQ(selection().size(), 0u);
    // Drawn left to right around the centroid's symbol: it lies wholly inside.
    gesture(selectionTool, centre - QPointF(40, 40), centre + QPointF(40, 40));
    ASSERT_GE(selection().size(), 1u);
    EXPECT_TRUE(zone->isSelected());

    QKeyEvent press(QEvent::KeyPress, Qt::Key_Delete, Qt::NoModifier);
    selectionTool->keyPressEvent(&press);
    EXPECT_TRUE(zone->isSelected());
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
    selectionTool->keyReleaseEvent(&release);
    EXPECT_FALSE(model->getCommander().undoName().isEmpty());
    EXPECT_EQ(selection().size(), 0u);
    GKLayer* layer = zone->getLayer();
    ASSERT_NE(layer, nullptr);
    EXPECT_FALSE(layer->getObjects().contains(zone));
    model->getCommander().undoCommand();
    EXPECT_TRUE(layer->getObjects().contains(zone));
}

TEST_F(GSelectionToolGLTest, ZoomClicksKeepThePointUnderTheCursorAndPanDragsTheWorld)
{
    const QPointF at(200, 150);
    const GKPoint under = view->screen2World(at);
    const double zoom = view->getZoom();
    click(zoomTool, at);
    EXPECT_NEAR(view->getZoom(), zoom * 0.5, 1e-9);
    // The view's corner moves by whole world units: the point stays within half a unit.
    EXPECT_NEAR(view->screen2World(at).x, under.x, 0.5 + view->pixel2Unit(1, G2DViewTransform::eHorizontal));
    click(zoomTool, at, Qt::ShiftModifier);
    EXPECT_NEAR(view->getZoom(), zoom, 1e-9);
    // Ten pixels is still a click; eleven zoom to the rectangle.
    gesture(zoomTool, at, at + QPointF(10, 10));
    EXPECT_NEAR(view->getZoom(), zoom * 0.5, 1e-9);
    const double before = view->getZoom();
    gesture(zoomTool, at, at + QPointF(11, 11));
    EXPECT_LT(view->getZoom(), before);

    // The grabbed world point follows the cursor.
    const QPointF grab(300, 200);
    const GKPoint grabbed = view->screen2World(grab);
    QMouseEvent press = mouse(QEvent::MouseButtonPress, grab);
    panTool->mousePressEvent(&press);
    QMouseEvent move = mouse(QEvent::MouseMove, grab + QPointF(40, -30));
    panTool->mouseMoveEvent(&move);
    const GKPoint now = view->screen2World(grab + QPointF(40, -30));
    EXPECT_NEAR(now.x, grabbed.x, view->pixel2Unit(2, G2DViewTransform::eHorizontal));
    EXPECT_NEAR(now.y, grabbed.y, view->pixel2Unit(2, G2DViewTransform::eHorizontal));
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, grab + QPointF(40, -30));
    panTool->mouseReleaseEvent(&release);

    // Page Down zooms out about the centre; Ctrl+Right moves a whole screen.
    const double wide = view->getViewArea().width();
    const double centreX = view->getViewArea().center().x;
    QKeyEvent right(QEvent::KeyRelease, Qt::Key_Right, Qt::ControlModifier);
    panTool->keyReleaseEvent(&right);
    EXPECT_NEAR(
        view->getViewArea().center().x, centreX + wide, view->pixel2Unit(2, G2DViewTransform::eHorizontal));
    const double current = view->getZoom();
    QKeyEvent pageDown(QEvent::KeyRelease, Qt::Key_PageDown, Qt::NoModifier);
    zoomTool->keyReleaseEvent(&pageDown);
    EXPECT_NEAR(view->getZoom(), current * 2, 1e-9);
}

TEST_F(GSelectionToolGLTest, StopLinesDragAlongTheirTurningAsOneUndoEntry)
{
    auto* node = firstOf<GKNode>("GKNode");
    ASSERT_NE(node, nullptr);
    ASSERT_FALSE(node->getTurnings().isEmpty());
    GKTurning* turning = node->getTurnings().first();
    const GKPoints& curve = turning->getPoints();
    const float at = float(curve.length2D() / 2);
    turning->addStopLine(GKStopLine(at, 0.0f));
    ASSERT_EQ(turning->getStopLines().size(), 1);
    selection().select(node);
    selection().select(turning);
    // Close enough for the turning's full drawing, which carries the stop-line marks.
    view->zoom(G2DViewTransform::gcMinZoomLevel, false);
    view->pan(curve.pointAtPos(at), true);
    ASSERT_TRUE(waitForNextFrame(view));
    model->getCommander().clear();

    // The downstream half of the mark (between the stop line and half its depth upstream) moves the
    // stop line; the drag is one entry.
    auto* nodeDrawer = dynamic_cast<G2DGKNodeDrawer*>(GKGUISystem::getGUISystem().find2DDrawer(node));
    ASSERT_NE(nodeDrawer, nullptr);
    const G2DGKTurningDrawer* drawer = nodeDrawer->getTurningDrawers().first();
    ASSERT_EQ(drawer->getModel(), turning);
    ASSERT_EQ(drawer->getStopLineShapes().size(), 1);
    const GKPoints mark = drawer->getStopLineShapes().first().mark;
    ASSERT_EQ(mark.size(), 4);
    ASSERT_LT(view->pixel2Unit(2, G2DViewTransform::eHorizontal),
        drawer->getStopLineShapes().first().markDepth / 4);
    auto between = [](const GKPoint& a, const GKPoint& b, double share) {
        return GKPoint(a.x + (b.x - a.x) * share, a.y + (b.y - a.y) * share, a.z);
    };
    const GKPoint stopMiddle = between(mark[0], mark[1], 0.5);
    const QPointF grip = screen(between(stopMiddle, between(mark[3], mark[2], 0.5), 0.25));
    const QPointF drop = screen(curve.pointAtPos(at + 3.0f));
    gesture(selectionTool, grip, drop);
    // The stop line goes where the drop projects onto the turning's curve.
    const float dropped = turning->posAtPoint(view->screen2World(drop), 0.01);
    EXPECT_GT(dropped, at + 1.0f);
    EXPECT_FLOAT_EQ(turning->getStopLines().first().getPosition(), dropped);
    EXPECT_EQ(turning->getStopLines().first().getLength(), 0.0f);
    EXPECT_TRUE(turning->isStopLineSelected(0));
    EXPECT_EQ(model->getCommander().undoName(), "Stop Line Change");
    const float moved = turning->getStopLines().first().getPosition();
    model->getCommander().undoCommand();
    EXPECT_FLOAT_EQ(turning->getStopLines().first().getPosition(), at);
    EXPECT_EQ(model->getCommander().undoName(), "");
    model->getCommander().doCommand();
    EXPECT_FLOAT_EQ(turning->getStopLines().first().getPosition(), moved);

    // A press and release without a move records nothing.
    model->getCommander().clear();
    ASSERT_TRUE(waitForNextFrame(view));
    const GKPoints movedMark = drawer->getStopLineShapes().first().mark;
    const QPointF again = screen(between(movedMark[0], movedMark[3], 0.25));
    QMouseEvent press = mouse(QEvent::MouseButtonPress, again);
    selectionTool->mousePressEvent(&press);
    QMouseEvent release = mouse(QEvent::MouseButtonRelease, again);
    selectionTool->mouseReleaseEvent(&release);
    EXPECT_FLOAT_EQ(turning->getStopLines().first().getPosition(), moved);
    EXPECT_EQ(model->getCommander().undoName(), "");
}
