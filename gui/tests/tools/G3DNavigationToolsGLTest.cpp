// The navigation and selection tools of the main window's tool bar working in a 3D view of the demo: drags
// and the wheel move the camera inside the world as one undo step, the zoom tool's drag changes the field
// of view, the navigation tool steers while the middle button is held, and the selection tool picks.
#include "gui/drawers2d/GDrawerHit.h"
#include "gui/tests/tools/ToolTestSupport.h"
#include "gui/tests/view3d/Demo3DViewTest.h"
#include "gui/tools/GNavTool.h"
#include "gui/view3d/G3DGKFloorDrawer.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKSelection.h"
#include "kernel/geometry/GKGeoModel.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <cmath>
#include <memory>

namespace {

class G3DNavigationToolsGLTest : public Demo3DViewTest, protected MainWindowTools
{
protected:
    void SetUp() override
    {
        Demo3DViewTest::SetUp();
        if (HasFatalFailure())
            return;
        ASSERT_NO_FATAL_FAILURE(findTools(gui));
        ASSERT_EQ(gui->getActiveView(nullptr), view);
        ASSERT_EQ(bar->currentTool(), selectionTool);
        camera = view->getCamera();
        ASSERT_EQ(camera->getCameraType(), GKCamera::eFreeCamera);
        // Stand well inside the world, level, looking along x: right is towards -y.
        auto* floorDrawer = dynamic_cast<G3DGKFloorDrawer*>(view->getDrawers().value(floor()->getId()));
        ASSERT_NE(floorDrawer, nullptr);
        const GKPoints& sky = floorDrawer->getSkyPolygon();
        ASSERT_FALSE(sky.isEmpty());
        const GKPoint centre = sky.center();
        ground = sky[0].z;
        camera->setParameters(GKPoint(centre.x, centre.y, ground + 20),
            GKPoint(centre.x + 10, centre.y, ground + 20), GKVector(0, 0, 1));
        start = camera->getPosition();
        startCentre = camera->getCenter();
        model->getCommander().clear();
    }

    /// A mouse event sent to the view, so that it travels the tool bar's relay as a user's would.
    void send(QEvent::Type type, Qt::MouseButton button, const QPoint& at,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
        const Qt::MouseButtons held
            = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), changed, held, modifiers);
        QApplication::sendEvent(view, &event);
    }
    /// Press, steps through the points, release at the last one.
    void drag(Qt::MouseButton button, const QVector<QPoint>& points,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        send(QEvent::MouseButtonPress, button, points.first(), modifiers);
        for (int i = 1; i < points.size(); ++i)
            send(QEvent::MouseMove, button, points[i], modifiers);
        send(QEvent::MouseButtonRelease, button, points.last(), modifiers);
    }
    void wheel(int delta)
    {
        const QPointF at(view->width() / 2.0, view->height() / 2.0);
        QWheelEvent event(at, view->mapToGlobal(at.toPoint()), QPoint(), QPoint(0, delta), Qt::NoButton,
            Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &event);
    }
    /// Lets the event loop run until the condition holds (at most 5 s).
    template <typename Condition> bool waitUntil(Condition condition)
    {
        QElapsedTimer waited;
        waited.start();
        while (!condition() && waited.elapsed() < 5000)
            QTest::qWait(10);
        return condition();
    }
    /// The camera's heading change to the right since the start, in the floor's plane.
    double turnedRight() const
    {
        const GKPoint& p = camera->getPosition();
        const GKPoint& c = camera->getCenter();
        return -(c.y - p.y) / std::max(1e-9, std::hypot(c.x - p.x, c.y - p.y));
    }
    void expectBackAtTheStart()
    {
        EXPECT_NEAR(camera->getPosition().distance3D(start), 0.0, 1e-6);
        EXPECT_NEAR(camera->getCenter().distance3D(startCentre), 0.0, 1e-6);
    }

    GKCamera* camera = nullptr;
    GKPoint start;
    GKPoint startCentre;
    double ground = 0.0;
};

} // namespace

TEST_F(G3DNavigationToolsGLTest, DragsAndTheWheelMoveTheCameraAsOneUndoStepWhateverToolIsCurrent)
{
    GKCommander& commander = model->getCommander();
    model->getGeoModel().getSelection().deselectAll();

    // The middle button lends the gesture to the pan tool: a sideways drag turns a free camera.
    drag(Qt::MiddleButton, { QPoint(200, 200), QPoint(240, 202), QPoint(280, 204) });
    EXPECT_GT(turnedRight(), 0.1);
    EXPECT_NEAR(camera->getPosition().distance3D(start), 0.0, 1e-6) << "a turn, and no step down at release";
    EXPECT_EQ(bar->currentTool(), selectionTool);
    EXPECT_EQ(model->getGeoModel().getSelection().size(), 0) << "the selection tool saw nothing";

    // The wheel reaches the camera through the zoom tool and its pan tool: forwards, then backwards.
    const GKPoint beforeWheel = camera->getPosition();
    wheel(120);
    const GKPoint ahead = camera->getPosition();
    EXPECT_GT(ahead.distance3D(beforeWheel), 0.1);
    wheel(-120);
    EXPECT_LT(camera->getPosition().distance3D(beforeWheel), ahead.distance3D(beforeWheel));

    // All of it is one step of the undo list.
    EXPECT_EQ(commander.undoName(), "Camera Movement");
    commander.undoCommand();
    expectBackAtTheStart();
    EXPECT_EQ(commander.undoName(), "");
}

TEST_F(G3DNavigationToolsGLTest, ThePanToolsDragMovesTheCameraAndTheMiddleButtonMayTurnIt)
{
    bar->clicked(panTool);
    ASSERT_EQ(bar->currentTool(), panTool);
    struct Case
    {
        const char* what;
        Qt::MouseButton button;
        QVector<QPoint> path;
        Qt::KeyboardModifiers modifiers;
        // Expected sign of the change of the eye's y and z and of the turn to the right.
        int dy, dz, turn;
    };
    const Case cases[] = {
        { "left drag to the right moves right", Qt::LeftButton, { { 200, 200 }, { 240, 200 } },
            Qt::NoModifier, -1, 0, 0 },
        { "left drag upwards moves up", Qt::LeftButton, { { 200, 200 }, { 201, 160 } }, Qt::NoModifier, 0, 1,
            0 },
        { "middle drag to the left turns left", Qt::MiddleButton, { { 200, 200 }, { 160, 201 } },
            Qt::NoModifier, 0, 0, -1 },
        { "middle drag downwards moves down", Qt::MiddleButton, { { 200, 200 }, { 201, 240 } },
            Qt::NoModifier, 0, -1, 0 },
        { "Ctrl and a middle drag to the right move right", Qt::MiddleButton, { { 200, 200 }, { 240, 200 } },
            Qt::ControlModifier, -1, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->setParameters(start, startCentre, GKVector(0, 0, 1));
        // One step is 1 m, whatever distance the last frame measured.
        camera->setDistToObjs(10.0);
        model->getCommander().clear();
        drag(c.button, c.path, c.modifiers);
        const GKPoint& p = camera->getPosition();
        auto sign = [](double v) { return std::abs(v) < 1e-6 ? 0 : v > 0 ? 1 : -1; };
        EXPECT_EQ(sign(p.y - start.y), c.dy);
        EXPECT_EQ(sign(p.z - start.z), c.dz);
        EXPECT_EQ(sign(turnedRight()), c.turn);
        EXPECT_NEAR(p.x, start.x, 1e-6);
        EXPECT_EQ(model->getCommander().undoName(), "Camera Movement");
    }

    // A click takes no step; a step that would leave the world is refused.
    camera->setParameters(start, startCentre, GKVector(0, 0, 1));
    drag(Qt::LeftButton, { QPoint(200, 200) });
    expectBackAtTheStart();
    const GKPoint low(start.x, start.y, ground + 1.0);
    camera->setParameters(low, GKPoint(low.x + 10, low.y, low.z), GKVector(0, 0, 1));
    drag(Qt::LeftButton, { QPoint(200, 200), QPoint(201, 240) });
    EXPECT_EQ(camera->getPosition(), low);
}

TEST_F(G3DNavigationToolsGLTest, TheZoomToolsDragChangesTheFieldOfViewWithoutAnUndoStep)
{
    bar->clicked(zoomTool);
    const float fov = camera->getFieldOfView();
    // Two steps up narrow the field by 2 degrees each; one step down widens it again.
    drag(Qt::LeftButton, { QPoint(200, 200), QPoint(200, 190), QPoint(200, 180), QPoint(200, 185) });
    EXPECT_FLOAT_EQ(camera->getFieldOfView(), fov - 2.0f);
    EXPECT_EQ(model->getCommander().undoName(), "");
    expectBackAtTheStart();

    // The current zoom tool's wheel moves the camera too; without a pan tool it does nothing.
    wheel(120);
    EXPECT_GT(camera->getPosition().x, start.x);
    GZoomTool lonely(bar);
    lonely.setView(view);
    const GKPoint before = camera->getPosition();
    QWheelEvent event(QPointF(10, 10), QPointF(10, 10), QPoint(), QPoint(0, 120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    lonely.wheelEvent(&event);
    EXPECT_EQ(camera->getPosition(), before);
}

TEST_F(G3DNavigationToolsGLTest, TheNavigationToolSteersWhileTheMiddleButtonIsHeld)
{
    GNavTool nav(bar);
    EXPECT_EQ(nav.getDescription(), "3D Navigation");
    EXPECT_FALSE(nav.getIconSet().isNull());
    nav.setView(view);
    ASSERT_TRUE(nav.activate());
    auto event = [&](QEvent::Type type, Qt::MouseButton button, const QPoint& at) {
        QMouseEvent e(type, QPointF(at), type == QEvent::MouseMove ? Qt::NoButton : button,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button), Qt::NoModifier);
        return e;
    };
    const QPoint centre(view->width() / 2, view->height() / 2);

    // The left button starts the timer but does not steer.
    QMouseEvent leftPress = event(QEvent::MouseButtonPress, Qt::LeftButton, centre);
    nav.mousePressEvent(&leftPress);
    EXPECT_TRUE(nav.isSteering());
    QTest::qWait(50);
    expectBackAtTheStart();
    QMouseEvent leftRelease = event(QEvent::MouseButtonRelease, Qt::LeftButton, centre);
    nav.mouseReleaseEvent(&leftRelease);
    EXPECT_FALSE(nav.isSteering());

    // The cursor right of the centre: the camera drives forwards and bends to the right.
    QMouseEvent press = event(QEvent::MouseButtonPress, Qt::MiddleButton, centre);
    nav.mousePressEvent(&press);
    QMouseEvent move = event(QEvent::MouseMove, Qt::MiddleButton, centre + QPoint(150, 0));
    nav.mouseMoveEvent(&move);
    ASSERT_TRUE(waitUntil([&] { return camera->getPosition().x > start.x + 0.5; }));
    EXPECT_GT(turnedRight(), 0.0);
    // Level: the cursor is on the centre's height.
    EXPECT_NEAR(camera->getPosition().z, start.z, 1e-3);
    QMouseEvent release = event(QEvent::MouseButtonRelease, Qt::MiddleButton, centre + QPoint(150, 0));
    nav.mouseReleaseEvent(&release);
    EXPECT_FALSE(nav.isSteering());
    const GKPoint stopped = camera->getPosition();
    QTest::qWait(50);
    EXPECT_EQ(camera->getPosition(), stopped);
    EXPECT_EQ(model->getCommander().undoName(), "Camera Movement");
    model->getCommander().undoCommand();
    expectBackAtTheStart();
    EXPECT_EQ(model->getCommander().undoName(), "");

    // Shift held drives backwards, straight while the cursor stays on the centre.
    QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    nav.keyPressEvent(&shift);
    nav.mousePressEvent(&press);
    ASSERT_TRUE(waitUntil([&] { return camera->getPosition().x < start.x - 0.5; }));
    EXPECT_NEAR(turnedRight(), 0.0, 1e-3);
    nav.mouseReleaseEvent(&release);
    QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    nav.keyReleaseEvent(&shiftUp);

    // The wheel steps forwards.
    const GKPoint before = camera->getPosition();
    const QPointF on(centre);
    QWheelEvent wheelEvent(
        on, on, QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    nav.wheelEvent(&wheelEvent);
    EXPECT_GT(camera->getPosition().x, before.x);
}

TEST_F(G3DNavigationToolsGLTest, TheSelectionToolPicksInThreeDimensionsButNeverDrags)
{
    const QList<GKSection*> sections = sectionsOf(model);
    ASSERT_FALSE(sections.isEmpty());
    GKSection* section = sections.first();
    const GKPoint middle = section->getPoints().pointAtPos(float(section->getPoints().length2D() / 2));
    lookDownAt(middle, 60);
    GKSelection& selection = model->getGeoModel().getSelection();
    selection.deselectAll();
    model->getCommander().clear();
    const QPoint at = onScreen(middle).toPoint();
    const GKPoints shape = section->getPoints();
    const GKPoint eye = camera->getPosition();

    // A click selects what the pixel shows; a drag from it moves neither the section nor the camera.
    drag(Qt::LeftButton, { at });
    ASSERT_EQ(selection.size(), 1);
    EXPECT_TRUE(section->isSelected());
    drag(Qt::LeftButton, { at, at + QPoint(30, 5), at + QPoint(60, 10) });
    EXPECT_TRUE(section->isSelected());
    ASSERT_EQ(section->getPoints().size(), shape.size());
    for (int i = 0; i < shape.size(); ++i)
        EXPECT_EQ(section->getPoints()[i], shape[i]);
    EXPECT_EQ(camera->getPosition(), eye);
    EXPECT_EQ(model->getCommander().undoName(), "");

    // Empty floor: Shift keeps the selection, a plain click clears it.
    drag(Qt::LeftButton, { QPoint(3, 3) }, Qt::ShiftModifier);
    EXPECT_TRUE(section->isSelected());
    drag(Qt::LeftButton, { QPoint(3, 3) });
    EXPECT_EQ(selection.size(), 0);
}
