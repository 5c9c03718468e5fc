// The view and view-window bases on the test run's virtual X server: event routing, context menus,
// drops, time, recording, the origin of the coordinates sent to OpenGL, and the window's services.
#include "gui/editors/GEditor.h"
#include "gui/framework/GKActionMenu.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/tests/support/VemoraGuiTest.h"
#include "gui/tests/tools/ToolTestSupport.h"
#include "gui/tests/views/ViewTestSupport.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSelection.h"
#include "kernel/core/GKSystem.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKPolyline.h"
#include "kernel/scene/GKViewMode.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QInputDialog>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QUrl>

namespace {
// A line that takes whatever is dropped on it.
class DecodableLine : public GKPolyline
{
public:
    bool canDecode(const QMimeData*) const override { return true; }
};

// A contributor whose entry the test picks from the popup.
class PropertiesMenu : public GKActionMenu
{
public:
    void addMenus(QMenu* menu) override
    {
        targets.append(target);
        menu->addAction(QStringLiteral("Properties"), this, &PropertiesMenu::executeAction);
    }
    void executeAction() override { }
    QList<GKObject*> targets;
};

void closeNextPopup()
{
    auto* timer = new QTimer();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer]() {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            timer->stop();
            timer->deleteLater();
            popup->close();
        }
    });
    timer->start();
}
} // namespace

class GViewGLTest : public VemoraGuiTest
{
protected:
    void SetUp() override
    {
        VemoraGuiTest::SetUp();
        bar = new TestToolBar(gui());
        tool = new RecordingTool(QStringLiteral("Recording"), bar);
        bar->setDefaultTool(tool);
        bar->addTool(tool, QStringLiteral("Main Tools"));
        window = new PickedViewWindow();
        view = window->view;
        window->setGui(gui(), model);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        layer = model->getGeoModel().getActiveLayer(true);
    }

    void TearDown() override
    {
        delete window;
        delete bar;
        // The lines kept out of the catalog still tell their model they go: before it is deleted.
        owned.clear();
        VemoraGuiTest::TearDown();
    }

    void bind()
    {
        view->setGui(gui(), model, bar);
        gui()->activateView(window);
        bar->clicked(tool);
        tool->events.clear();
    }

    GKPolyline* line(double fromX, double toX, bool decodable = false)
    {
        if (decodable) {
            // Kept out of the catalog and the layers: the test owns it.
            owned.push_back(std::make_unique<DecodableLine>());
            owned.back()->setModel(model);
            owned.back()->setType(model->getType(QStringLiteral("GKPolyline")));
            return owned.back().get();
        }
        auto* created
            = dynamic_cast<GKPolyline*>(GKSystem::newObject(QStringLiteral("GKPolyline"), model, -1, true));
        GKPoints points;
        points.append(GKPoint(fromX, 0.0, 0.0));
        points.append(GKPoint(toX, 0.0, 0.0));
        created->add(points);
        model->getGeoModel().add(layer, created);
        return created;
    }

    void sendMouse(QEvent::Type type, Qt::MouseButton button) { ::sendMouse(view, type, button); }

    TestToolBar* bar = nullptr;
    RecordingTool* tool = nullptr;
    PickedViewWindow* window = nullptr;
    PickedView* view = nullptr;
    GKLayer* layer = nullptr;
    std::vector<std::unique_ptr<GKPolyline>> owned;
};

TEST_F(GViewGLTest, ViewWithoutModelIgnoresEveryEvent)
{
    view->setGui(gui(), nullptr, bar);
    gui()->activateView(window);
    bar->clicked(tool);
    tool->events.clear();
    sendMouse(QEvent::MouseButtonPress, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, Qt::LeftButton);
    QTest::keyClick(view, Qt::Key_A);
    QTest::keyClick(view, Qt::Key_F2);
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5));
    QApplication::sendEvent(view, &menu);
    EXPECT_TRUE(tool->events.isEmpty());
    EXPECT_TRUE(view->modifiers.isEmpty());
}

TEST_F(GViewGLTest, MouseAndKeysReachTheCurrentToolButNotTheRightButton)
{
    bind();
    sendMouse(QEvent::MouseButtonPress, Qt::LeftButton);
    sendMouse(QEvent::MouseMove, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonRelease, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonDblClick, Qt::LeftButton);
    sendMouse(QEvent::MouseButtonPress, Qt::RightButton);
    sendMouse(QEvent::MouseButtonDblClick, Qt::RightButton);
    QTest::keyClick(view, Qt::Key_A);
    EXPECT_EQ(tool->events,
        (QStringList { QStringLiteral("press"), QStringLiteral("move"), QStringLiteral("release"),
            QStringLiteral("double"), QStringLiteral("key"), QStringLiteral("keyup") }));
    EXPECT_TRUE(view->isInMotion());

    // Without a tool bar, keys travel on to the parent.
    view->setGui(gui(), model, nullptr);
    QKeyEvent key(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier);
    key.accept();
    QApplication::sendEvent(view, &key);
    EXPECT_FALSE(key.isAccepted());
}

TEST_F(GViewGLTest, WheelGestureIsMotionUntilTheTimerOrAReleaseRedraws)
{
    bind();
    view->setUseTimerInWheelEvent(true);
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QApplication::sendEvent(view, &wheel);
    EXPECT_TRUE(view->isMotion());
    EXPECT_TRUE(view->isZoom());
    EXPECT_EQ(tool->events, QStringList { QStringLiteral("wheel") });
    const int before = view->invalidations;
    view->wheelMotionTimeout();
    EXPECT_FALSE(view->isMotion());
    EXPECT_EQ(view->invalidations, before + 1);

    // A release during the gesture redraws at once.
    QApplication::sendEvent(view, &wheel);
    sendMouse(QEvent::MouseButtonRelease, Qt::LeftButton);
    EXPECT_FALSE(view->isMotion());
    EXPECT_EQ(view->invalidations, before + 2);
    // A press ends the wheel zoom.
    QApplication::sendEvent(view, &wheel);
    sendMouse(QEvent::MouseButtonPress, Qt::LeftButton);
    EXPECT_FALSE(view->isZoom());
}

TEST_F(GViewGLTest, F2RenamesTheSelectedObjects)
{
    bind();
    GKPolyline* a = line(0, 10);
    GKPolyline* b = line(20, 30);
    model->getGeoModel().getSelection().select(a);
    model->getGeoModel().getSelection().select(b);
    allowDialogs();
    ModalDialogCatcher catcher([](QDialog* dialog) {
        auto* input = qobject_cast<QInputDialog*>(dialog);
        ASSERT_NE(input, nullptr);
        input->setTextValue(QStringLiteral("kerb"));
        input->accept();
    });
    QTest::keyClick(view, Qt::Key_F2);
    ASSERT_EQ(catcher.seen.size(), 1);
    EXPECT_EQ(a->getName(), QStringLiteral("kerb"));
    EXPECT_EQ(b->getName(), QStringLiteral("kerb"));
    // The press renames; only the release reaches the tool.
    EXPECT_EQ(tool->events, QStringList { QStringLiteral("keyup") });
}

TEST_F(GViewGLTest, RightClickOpensTheMenuOfTheSelectedObjectOrOfTheTurningInside)
{
    bind();
    GKPolyline* selected = line(0, 10);
    GKPolyline* inner = line(20, 30);
    GKPolyline* unselected = line(40, 50);
    model->getGeoModel().getSelection().select(selected);
    model->getGeoModel().getSelection().select(inner);
    auto* menu = new PropertiesMenu();
    GKGUISystem::getGUISystem().addMenu(model->getType(QStringLiteral("GKPolyline")), menu, false, true);
    RecordingDrawer outer;
    RecordingDrawer part;
    outer.setModel(unselected);
    part.setModel(inner);

    auto rightClick = [this]() {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5));
        QApplication::sendEvent(view, &event);
    };
    // Over nothing, over an unselected object: no menu.
    rightClick();
    view->hits = { GDrawerHit(&outer, GKPoint(), 0) };
    rightClick();
    EXPECT_TRUE(menu->targets.isEmpty());
    EXPECT_EQ(view->modifiers.first(), GView::eSelectedObjects);

    // A part object reached through another drawer: its own menu.
    GDrawerHit throughOwner(&outer, GKPoint(), 0);
    throughOwner.selectionDrawer = &part;
    view->hits = { throughOwner };
    closeNextPopup();
    rightClick();
    ASSERT_EQ(menu->targets.size(), 1);
    EXPECT_EQ(menu->targets.first(), inner);

    RecordingDrawer drawer;
    drawer.setModel(selected);
    view->hits = { GDrawerHit(&drawer, GKPoint(), 0) };
    closeNextPopup();
    rightClick();
    ASSERT_EQ(menu->targets.size(), 2);
    EXPECT_EQ(menu->targets.last(), selected);
}

TEST_F(GViewGLTest, DroppedFilesAreImportedAndOtherDataDecodedByTheObjectUnderTheDrop)
{
    bind();
    RecordingDrawer drawer;
    drawer.setModel(line(0, 10, true));
    view->hits = { GDrawerHit(&drawer, GKPoint(), 0) };
    // Straight to the view: the application passes drops on only during a drag of its own.
    auto drop = [this](QMimeData* data, Qt::KeyboardModifiers modifiers) {
        QDropEvent event(QPointF(5, 5), Qt::CopyAction, data, Qt::LeftButton, modifiers);
        static_cast<QObject*>(view)->event(&event);
    };
    QMimeData text;
    text.setText(QStringLiteral("shape"));
    drop(&text, Qt::ControlModifier);
    drop(&text, Qt::ControlModifier | Qt::ShiftModifier);
    drop(&text, Qt::NoModifier);
    EXPECT_EQ(drawer.decoded,
        (QStringList { QStringLiteral("copy"), QStringLiteral("move"), QStringLiteral("move") }));
    EXPECT_EQ(view->modifiers.first(), GView::eAnyObject);

    // A file from the desktop goes to the import, never to the object.
    QMimeData file;
    file.setUrls({ QUrl::fromLocalFile(QStringLiteral("/nonexistent/network.shp")) });
    drop(&file, Qt::ControlModifier);
    EXPECT_EQ(drawer.decoded.size(), 3);

    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(Qt::IgnoreAction);
    enter.ignore();
    QApplication::sendEvent(view, &enter);
    EXPECT_TRUE(enter.isAccepted());
}

TEST_F(GViewGLTest, PickByTypeKeepsTheFirstMatchingHit)
{
    bind();
    auto* polygon
        = dynamic_cast<GKGeoObject*>(GKSystem::newObject(QStringLiteral("GKPolygon"), model, -1, true));
    RecordingDrawer lineDrawer;
    RecordingDrawer polygonDrawer;
    lineDrawer.setModel(line(0, 10));
    polygonDrawer.setModel(polygon);
    view->hits
        = { GDrawerHit(&lineDrawer, GKPoint(1, 1, 0), 0), GDrawerHit(&polygonDrawer, GKPoint(2, 2, 0), 0) };
    std::unique_ptr<GDrawerHit> found(view->findClickedByType(
        QPointF(5, 5), model->getType(QStringLiteral("GKPolygon")), GView::eUnselectedObjects));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->drawer, &polygonDrawer);
    EXPECT_EQ(view->modifiers.last(), GView::eUnselectedObjects);
    // A polygon is a polyline too: the first hit wins.
    found.reset(view->findClickedByType(
        QPointF(5, 5), model->getType(QStringLiteral("GKPolyline")), GView::eAnyObject));
    EXPECT_EQ(found->drawer, &lineDrawer);
    EXPECT_EQ(
        view->findClickedByType(QPointF(5, 5), model->getType(QStringLiteral("GKNode")), GView::eAnyObject),
        nullptr);
}

TEST_F(GViewGLTest, OriginMovesOnlyForAWorldCentreMoreThanAMillionAway)
{
    bind();
    GKPolyline* near = line(999999.5, 1000000.5);
    view->worldResized();
    EXPECT_EQ(view->getGeneralTranslation(), GKPoint());

    view->setOriginCheck(true);
    view->GView::worldResized();
    EXPECT_EQ(view->getGeneralTranslation(), GKPoint());

    model->getGeoModel().remove(layer, near);
    // The 2D view follows the geo model's resizing: adding the line already moves the origin.
    const unsigned int tick = near->getTick();
    line(1000000.0, 1000001.0);
    view->GView::worldResized();
    EXPECT_DOUBLE_EQ(view->getGeneralTranslation().x, 1000000.5);
    EXPECT_GT(near->getTick(), tick);
}

TEST_F(GViewGLTest, TimeContextNowInSecondsAndTheWindowsNowTime)
{
    bind();
    const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0, 0), Qt::LocalTime);
    GKContext context;
    context.setTime(epoch, epoch.addSecs(3600), epoch.addSecs(60));
    QSignalSpy changed(view, &GView::timeContextChanged);
    view->setTimeContext(context);
    EXPECT_EQ(view->getNowInSecsFrom1970(), 60);
    EXPECT_EQ(changed.count(), 1);

    const struct
    {
        qint64 now;
        qint64 from;
        qint64 to;
    } cases[] = { { -30, -30, 3600 }, { 7200, -30, 7200 }, { 100, -30, 7200 } };
    for (const auto& c : cases) {
        window->setNowTime(epoch.addSecs(c.now), 0);
        EXPECT_EQ(view->getTimeContext().getNow(), epoch.addSecs(c.now));
        EXPECT_EQ(view->getTimeContext().getFrom(), epoch.addSecs(c.from));
        EXPECT_EQ(view->getTimeContext().getTo(), epoch.addSecs(c.to));
    }
    const int emitted = changed.count();
    window->setNowTime(epoch.addSecs(100), 0);
    EXPECT_EQ(changed.count(), emitted);
}

TEST_F(GViewGLTest, RecordingReadsTheClockPreferenceAndFixesTheFrameSize)
{
    bind();
    model->getPreferences().setValue(
        QStringLiteral("DYNAMIC::Simulation::VideoRecording::ShowClock"), QStringLiteral("1"));
    view->setRecording(true);
    EXPECT_TRUE(view->isRecording());
    EXPECT_TRUE(view->isShowingClock());
    const QSize size = view->size();
    view->setRecordingFixedSize(true);
    EXPECT_EQ(view->minimumSize(), size);
    EXPECT_EQ(view->maximumSize(), size);
    view->restoreNotFixedSize();
    EXPECT_EQ(view->minimumSize(), QSize(200, 200));
    EXPECT_EQ(view->maximumSize(), QSize(2000, 2000));

    model->getPreferences().setValue(QStringLiteral("GGui::General::showVemoraLogo"), QStringLiteral("0"));
    const int before = view->invalidations;
    view->preferencesChanged();
    EXPECT_FALSE(GView::showVemoraLogo);
    EXPECT_EQ(view->invalidations, before + 1);
    model->getPreferences().setValue(QStringLiteral("GGui::General::showVemoraLogo"), QStringLiteral("1"));
    view->preferencesChanged();
    EXPECT_TRUE(GView::showVemoraLogo);
}

TEST_F(GViewGLTest, BoundViewFindsTheMarkModeAndDrawersAskThemForStyling)
{
    EXPECT_EQ(view->getMarkMode(), nullptr);
    bind();
    ASSERT_NE(view->getMarkMode(), nullptr);
    EXPECT_EQ(view->getMarkMode()->getInternalName(), QStringLiteral("GKGeoObject::markAtt"));
    EXPECT_EQ(view->getGeoModel(), &model->getGeoModel());
    EXPECT_EQ(view->getClassName(), QStringLiteral("G2DView"));
    EXPECT_FALSE(PickedView::getLogoImage().isNull());
}

TEST_F(GViewGLTest, WindowActivationAndClosingReachTheMainWindowAndItsEditors)
{
    bind();
    EXPECT_EQ(gui()->getActiveView(nullptr), view);
    EXPECT_EQ(gui()->getActiveView(model), view);
    gui()->activateView(nullptr);
    EXPECT_EQ(gui()->getActiveView(nullptr), nullptr);
    window->setActiveWindow();
    EXPECT_EQ(gui()->getActiveView(nullptr), view);

    GEditor editor(gui());
    editor.setView(view);
    QSignalSpy closed(gui(), &GGui::viewClosed);
    delete window;
    window = nullptr;
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(editor.getView(), nullptr);
    EXPECT_EQ(gui()->getActiveView(nullptr), nullptr);
    EXPECT_FALSE(gui()->getOpenViews().contains(nullptr));
}
