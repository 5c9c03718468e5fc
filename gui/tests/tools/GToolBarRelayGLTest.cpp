// The tool bar's relay of a view's events on the test run's virtual X server: the current tool, the
// wheel and middle-button tools it names, Escape, and views coming and going.
#include "gui/tests/support/VemoraGuiTest.h"
#include "gui/tests/tools/ToolTestSupport.h"
#include "gui/tests/views/ViewTestSupport.h"
#include "kernel/core/GKSelection.h"
#include "kernel/core/GKSystem.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"

#include <QApplication>
#include <QTest>

class GToolBarRelayGLTest : public VemoraGuiTest
{
protected:
    void SetUp() override
    {
        VemoraGuiTest::SetUp();
        bar = new TestToolBar(gui());
        zoom = new RecordingTool(QStringLiteral("Zoom In/Out"), bar, Qt::SizeVerCursor);
        pan = new RecordingTool(QStringLiteral("Pan"), bar, Qt::OpenHandCursor);
        selection = new RecordingTool(QStringLiteral("Selection Tool"), bar, Qt::ArrowCursor);
        drawing = new RecordingTool(QStringLiteral("Creates a Polyline"), bar, Qt::CrossCursor);
        bar->setZoomTool(zoom);
        bar->setPanTool(pan);
        bar->setSelectionTool(selection);
        bar->setDefaultTool(selection);
        for (GTool* tool : { static_cast<GTool*>(selection), static_cast<GTool*>(pan),
                 static_cast<GTool*>(zoom), static_cast<GTool*>(drawing) })
            bar->addTool(tool, QStringLiteral("Main Tools"));
        window = new PickedViewWindow();
        view = window->view;
        window->setGui(gui(), model);
        view->setGui(gui(), model, bar);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        gui()->activateView(window);
        bar->viewActivated(view);
        bar->clicked(drawing);
        for (RecordingTool* tool : { zoom, pan, selection, drawing })
            tool->events.clear();
    }

    void TearDown() override
    {
        delete window;
        delete bar;
        VemoraGuiTest::TearDown();
    }

    void mouse(QEvent::Type type, Qt::MouseButton button) { sendMouse(view, type, button); }

    TestToolBar* bar = nullptr;
    RecordingTool* zoom = nullptr;
    RecordingTool* pan = nullptr;
    RecordingTool* selection = nullptr;
    RecordingTool* drawing = nullptr;
    PickedViewWindow* window = nullptr;
    PickedView* view = nullptr;
};

TEST_F(GToolBarRelayGLTest, WheelZoomsThroughTheZoomToolWhateverToolIsCurrent)
{
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    EXPECT_EQ(zoom->events, QStringList { QStringLiteral("wheel*") });
    EXPECT_FALSE(zoom->isSpecialActivation());
    EXPECT_EQ(zoom->getView(), view);
    EXPECT_TRUE(drawing->events.isEmpty());
    EXPECT_EQ(bar->currentTool(), drawing);
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);

    // A tool that names no wheel tool gets the wheel itself.
    drawing->setWheelTool(nullptr);
    QApplication::sendEvent(view, &wheel);
    EXPECT_EQ(drawing->events, QStringList { QStringLiteral("wheel") });
}

TEST_F(GToolBarRelayGLTest, MiddleButtonPansThroughThePanToolAndLeavesTheCurrentTool)
{
    mouse(QEvent::MouseButtonPress, Qt::MiddleButton);
    mouse(QEvent::MouseMove, Qt::MiddleButton);
    mouse(QEvent::MouseButtonRelease, Qt::MiddleButton);
    mouse(QEvent::MouseButtonDblClick, Qt::MiddleButton);
    EXPECT_EQ(pan->events,
        (QStringList { QStringLiteral("press*"), QStringLiteral("move*"), QStringLiteral("release*"),
            QStringLiteral("double*") }));
    EXPECT_FALSE(pan->isSpecialActivation());
    EXPECT_TRUE(drawing->events.isEmpty());
    EXPECT_EQ(bar->currentTool(), drawing);
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);

    // After the gesture the current tool gets the presses and moves again.
    mouse(QEvent::MouseButtonPress, Qt::LeftButton);
    mouse(QEvent::MouseMove, Qt::LeftButton);
    EXPECT_EQ(drawing->events, (QStringList { QStringLiteral("press"), QStringLiteral("move") }));
}

TEST_F(GToolBarRelayGLTest, EscapeReturnsToTheDefaultToolOrDeselectsWithTheSelectionTool)
{
    GKLayer* layer = model->getGeoModel().getActiveLayer(true);
    auto* object
        = dynamic_cast<GKGeoObject*>(GKSystem::newObject(QStringLiteral("GKPolyline"), model, -1, true));
    model->getGeoModel().add(layer, object);
    GKSelection& selected = model->getGeoModel().getSelection();
    selected.select(object);

    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(bar->currentTool(), selection);
    EXPECT_EQ(selected.size(), 1u);
    EXPECT_EQ(drawing->events, QStringList { QStringLiteral("off") });

    const int redraws = view->invalidations;
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_EQ(bar->currentTool(), selection);
    EXPECT_EQ(selected.size(), 0u);
    EXPECT_GT(view->invalidations, redraws);
    // Escape never reaches a tool as a key press.
    EXPECT_FALSE(selection->events.contains(QStringLiteral("key")));
}

TEST_F(GToolBarRelayGLTest, LosingTheLastViewCancelsTheToolAndDisablesTheBar)
{
    bar->viewActivated(nullptr);
    EXPECT_EQ(drawing->events.first(), QStringLiteral("cancel"));
    EXPECT_FALSE(bar->isEnabled());
    // Cancelled on its own, the tool handed over to the default tool, which has no view now.
    EXPECT_EQ(bar->currentTool(), selection);
    EXPECT_EQ(selection->getView(), nullptr);

    bar->viewActivated(view);
    EXPECT_TRUE(bar->isEnabled());
    EXPECT_EQ(bar->currentTool(), selection);
    EXPECT_EQ(selection->getView(), view);
}
