// The view windows of the main window: creation, tiling, activation, closing, the zoom field, the
// drawing quality and the reactions to removed objects.
#include "gui/mainwindow/GGui.h"

#include "gui/editors/GEditor.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/tools/GToolBar.h"
#include "gui/view2d/G2DView.h"
#include "gui/view2d/G2DViewWindow.h"
#include "gui/view3d/G3DView.h"
#include "gui/view3d/G3DViewWindow.h"
#include "gui/widgets/GListViewForView.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKLog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSystem.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scene/GKCamera.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGLWidget>
#include <QSplitter>

#include <cmath>

namespace {
// Views open at most in a two-by-two grid.
constexpr int maximumViews = 4;

// A wait cursor for as long as the guard lives.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

void halves(QSplitter* splitter, bool byWidth)
{
    const int size = (byWidth ? splitter->width() : splitter->height()) / 2;
    splitter->setSizes({ qMax(1, size), qMax(1, size) });
}
} // namespace

G2DViewWindow* GGui::newView(GKModel* model)
{
    return newViewInternal(model, false);
}

G2DViewWindow* GGui::new2DGLView(GKModel* model)
{
    return newViewInternal(model, true);
}

G2DViewWindow* GGui::newViewInternal(GKModel* model, bool useGL)
{
    auto* previous = qobject_cast<G2DViewWindow*>(activeWindow);
    if (openViews.size() >= maximumViews)
        return nullptr;
    WaitCursor wait;
    if (!model)
        model = getActiveModel();
    G2DViewWindow* window = newViewSimple(model, useGL);
    if (!window)
        return nullptr;
    window->show();
    if (G2DView* view = window->get2DView()) {
        view->wholeWorld();
        if (previous && previous->getView()) {
            view->setTimeContext(previous->getView()->getTimeContext());
            window->setTimer(previous->getRefreshInterval(), previous->getRefreshSpeed());
        }
    }
    window->setFocus();
    return window;
}

G2DViewWindow* GGui::newViewSimple(GKModel* model, bool useGL)
{
    if (openViews.size() >= maximumViews || !model)
        return nullptr;
    if (forceSlowGraphics || !sharedGLWidget)
        useGL = false;
    auto* window
        = new G2DViewWindow(this, tr("View %1").arg(viewCounter++), Qt::WindowFlags(), sharedGLWidget);
    window->setAttribute(Qt::WA_DeleteOnClose);
    G2DView* view = window->get2DView();
    if (!forceSlowGraphics) {
        if (useGL && sharedGLWidget) {
            sharedGLWidget->makeCurrent();
            GKGUISystem::getGUISystem().initOpenGL();
        }
        if (useGL && !GKGUISystem::getGUISystem().isOpenGLEnabled()) {
            model->getLog().addWarning(tr("The required OpenGL Extensions are not supported by your graphics "
                                          "card. This is because your "
                                          "graphics drivers are not updated or because your graphic card "
                                          "doesn't support them. 2D graphics "
                                          "will be displayed with a slower system."));
            useGL = false;
        }
    }
    view->setUseOpenGL(useGL);
    connect(view, &G2DView::zoomChanged, this, &GGui::zoomChanged);
    connect(view, &G2DView::modeChanged, this, &GGui::modeChangedSlot);
    connect(view, &GView::timeContextChanged, this, &GGui::timeContextChangedSlot);
    connect(view, &GView::visibleAreaChanged, this, &GGui::visibleAreaChangedView);
    window->setGui(this, model);
    window->setWindowIcon(QIcon(QStringLiteral(":/images/document.png")));
    view->setGui(this, model, toolBar);
    window->readModes(nullptr);
    view->setTimeContext(defaultTimeContext);
    activateView(window);
    addWindowToSplitters(window);
    view->setFocus();
    return window;
}

G3DViewWindow* GGui::new3DView(GKModel* model)
{
    if (openViews.size() >= maximumViews)
        return nullptr;
    WaitCursor wait;
    if (!model)
        model = getActiveModel();
    G3DViewWindow* window = new3DViewSimple(model);
    if (!window)
        return nullptr;
    window->show();
    window->setFocus();
    return window;
}

G3DViewWindow* GGui::new3DViewSimple(GKModel* model)
{
    if (openViews.size() >= maximumViews || !model)
        return nullptr;
    GKType* cameraType = model->getType(QStringLiteral("GKCamera"));
    if (cameraType && model->getCatalog().getUsedSubTypesFromType(cameraType).isEmpty())
        addInitialCameras(model);
    if (sharedGLWidget) {
        sharedGLWidget->makeCurrent();
        GKGUISystem::getGUISystem().initOpenGL();
    }
    auto* window = new G3DViewWindow(this, Qt::WindowFlags(), sharedGLWidget);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setGui(this, model);
    window->setWindowIcon(QIcon(QStringLiteral(":/images/document.png")));
    window->get3DView()->setGui(this, model, toolBar);
    window->readCameras();
    activateView(window);
    addWindowToSplitters(window);
    window->get3DView()->setFocus();
    return window;
}

GKCamera* GGui::addInitialCameras(GKModel* model)
{
    GKGeoModel& geo = model->getGeoModel();
    const GKBBox box = geo.getBBox();
    const double x0 = box.isUndefined() ? 0.0 : box.from.x;
    const double y0 = box.isUndefined() ? 0.0 : box.from.y;
    const double x1 = box.isUndefined() ? 100.0 : box.to.x;
    const double y1 = box.isUndefined() ? 100.0 : box.to.y;
    const double w = x1 - x0;
    const double h = y1 - y0;
    const double d = std::sqrt(w * w + h * h);
    const double d1 = std::sqrt((w - 1) * (w - 1) + (h - 1) * (h - 1));
    const double pi = 3.14159265358979323846;
    GKLayer* layer = geo.getActiveLayer(true);
    auto add = [&](const GKPoint& p, const GKPoint& c, const GKVector& up, GKCamera::GKCameraType kind,
                   const QString& name) -> GKCamera* {
        auto* camera
            = dynamic_cast<GKCamera*>(GKSystem::newObject(QStringLiteral("GKCamera"), model, -1, true));
        if (!camera)
            return nullptr;
        camera->initPars(p.x, p.y, p.z, c.x, c.y, c.z, up.getX(), up.getY(), up.getZ());
        camera->setName(name);
        camera->setCameraType(kind);
        camera->increaseTick();
        geo.add(layer, camera);
        return camera;
    };
    const double low = std::tan(pi / 6) * d / 7;
    GKCamera* main
        = add(GKPoint(x0, y0, std::tan(pi / 6) * d / 5), GKPoint(x0 + 1, y0 + 1, std::tan(pi / 6) * d1 / 5),
            GKVector(0, 0, 1), GKCamera::eFreeCamera, tr("Main Camera"));
    const double south = y0 - std::tan(pi / 3) * w / 8;
    add(GKPoint((x0 + x1) / 2, south, low), GKPoint((x0 + x1) / 2, south + 1, low), GKVector(0, 0, 1),
        GKCamera::eFixedCamera, tr("Camera fixed X"));
    const double west = x0 - std::tan(pi / 3) * h / 8;
    add(GKPoint(west, (y0 + y1) / 2, low), GKPoint(west + 1, (y0 + y1) / 2, low), GKVector(0, 0, 1),
        GKCamera::eFixedCamera, tr("Camera fixed Y"));
    const double high = std::tan(pi / 4) * d / 2;
    add(GKPoint((x0 + x1) / 2, (y0 + y1) / 2, high), GKPoint((x0 + x1) / 2, (y0 + y1) / 2, high - 1),
        GKVector(0, 1, 0), GKCamera::eFixedCamera, tr("Camera fixed Z"));
    return main;
}

void GGui::addWindowToSplitters(GViewWindow* window)
{
    const int n = openViews.size();
    QSplitter* main = viewSplitter;
    if (n == 1) {
        if (main->count() == 1 && main->widget(0) != window)
            delete main->widget(0);
        main->addWidget(window);
    } else if (n == 2 || (n == 3 && leftColumn)) {
        main->addWidget(window);
        halves(main, true);
    } else if (n == 3 || (n == 4 && !rightColumn)) {
        if (rightColumn) {
            rightColumn->insertWidget(0, window);
        } else {
            rightColumn = new QSplitter(Qt::Vertical, main);
            rightColumn->show();
            if (main->count() > 1)
                rightColumn->addWidget(main->widget(1));
            rightColumn->addWidget(window);
            main->addWidget(rightColumn);
            halves(rightColumn, false);
        }
    } else if (n == 4) {
        leftColumn = new QSplitter(Qt::Vertical, main);
        leftColumn->show();
        leftColumn->addWidget(main->widget(0));
        leftColumn->addWidget(window);
        main->insertWidget(0, leftColumn);
        halves(leftColumn, false);
    }
    emit viewOpened(window);
}

void GGui::activateView(GViewWindow* window)
{
    if (window == activeWindow && window)
        return;
    if (window && !openViews.contains(window))
        openViews.append(window);
    actions.value(tr("&Close Current View"))->setEnabled(window != nullptr);
    actions.value(tr("&Full Screen"))->setEnabled(window != nullptr);
    auto* window2D = qobject_cast<G2DViewWindow*>(window);
    if (window2D) {
        activeWindow = window;
        window->setFocus();
        if (toolBar)
            toolBar->viewActivated(window->getView());
        layersList->viewActivated(window->getView());
        zoomChanged(window2D->get2DView(), -1);
        zoomCombo->setEnabled(true);
        setLegend(window->getView(), window->getView() ? window->getView()->getMode() : nullptr);
    } else {
        activeWindow = window;
        if (toolBar)
            toolBar->viewActivated(window ? window->getView() : nullptr);
        layersList->viewActivated(window ? window->getView() : nullptr);
        zoomCombo->setEnabled(false);
    }
    if (!window) {
        activeWindow = nullptr;
        actions.value(tr("&Close Current View"))->setEnabled(false);
        actions.value(tr("&Full Screen"))->setEnabled(false);
    }
    for (GViewWindow* open : qAsConst(openViews)) {
        const bool boxed = openViews.size() > 1 && open == window;
        open->setFrameStyle(boxed ? QFrame::Box : QFrame::NoFrame);
        open->setLineWidth(boxed ? 2 : 0);
    }
    if (window && window->getModel())
        setActiveModel(window->getModel());
    else if (!window)
        setupFileMenu(getActiveModel());
    emit viewActivated(window ? window->getView() : nullptr);
}

void GGui::viewDestroyed(GViewWindow* window)
{
    for (QSplitter** column : { &leftColumn, &rightColumn }) {
        QSplitter* splitter = *column;
        if (!splitter || splitter->indexOf(window) < 0)
            continue;
        window->setParent(nullptr);
        if (splitter->count() > 0 && viewSplitter)
            viewSplitter->insertWidget(column == &leftColumn ? 0 : 1, splitter->widget(0));
        splitter->deleteLater();
        *column = nullptr;
    }
    if (cleaningUp)
        return;
    openViews.removeAll(window);
    emit viewClosed(window);
    if (window == activeWindow)
        activeWindow = nullptr;
    if (openViews.isEmpty()) {
        actions.value(tr("&Close Current View"))->setEnabled(false);
        actions.value(tr("&Full Screen"))->setEnabled(false);
        activeWindow = nullptr;
        if (toolBar)
            toolBar->viewActivated(nullptr);
        layersList->viewActivated(nullptr);
        zoomCombo->setEnabled(false);
    }
    if (!has3DViews() && window->getModel())
        GKGUISystem::getGUISystem().delete3DDrawers(window->getModel());
}

void GGui::closeView(GView* view)
{
    auto* window = view ? qobject_cast<GViewWindow*>(view->parentWidget()) : nullptr;
    if (window) {
        // Later, so that a view may ask for its own closing from its handlers.
        openViews.removeAll(window);
        if (window == activeWindow)
            activeWindow = nullptr;
        window->hide();
        window->deleteLater();
    }
    if (openViews.isEmpty()) {
        activateView(nullptr);
    } else {
        openViews.first()->setFocus();
        activateView(openViews.first());
    }
}

void GGui::closeCurrentView()
{
    if (activeWindow && activeWindow->getView())
        closeView(activeWindow->getView());
}

GViewWindow* GGui::getActiveViewWindow(GKModel* model) const
{
    if (activeWindow && (!model || activeWindow->getModel() == model))
        return activeWindow;
    if (!model)
        return nullptr;
    for (GViewWindow* window : openViews) {
        if (window->getModel() == model)
            return window;
    }
    return nullptr;
}

GView* GGui::getActiveView(GKModel* model) const
{
    GViewWindow* window = getActiveViewWindow(model);
    return window ? window->getView() : nullptr;
}

void GGui::pan(const GKGeoObject* object)
{
    if (!object)
        return;
    G2DView* view = nullptr;
    if (GViewWindow* window = getActiveViewWindow(object->getModel()))
        view = dynamic_cast<G2DView*>(window->getView());
    if (!view)
        return;
    if (auto turning = dynamic_cast<const GKTurning*>(object)) {
        if (turning->getNode())
            object = turning->getNode();
    }
    view->panToObject(object);
}

unsigned int GGui::getNumbeOfOpenViews(GKModel* model) const
{
    unsigned int count = 0;
    for (GViewWindow* window : openViews) {
        if (!model || window->getModel() == model)
            ++count;
    }
    return count;
}

bool GGui::has3DViews() const
{
    for (GViewWindow* window : openViews) {
        if (!qobject_cast<G2DViewWindow*>(window))
            return true;
    }
    return false;
}

void GGui::invalidateViews(bool showProgress)
{
    if (cleaningUp)
        return;
    for (GViewWindow* window : qAsConst(openViews)) {
        GView* view = window->getView();
        if (!view)
            continue;
        if (showProgress)
            view->showProgressOnNextDraw();
        view->invalidate();
    }
}

void GGui::fullScreenView()
{
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

// ---- zoom field ----

void GGui::zoomChanged(G2DView* view, double zoom)
{
    if (!view || !activeWindow || activeWindow->getView() != view)
        return;
    if (zoom == -1)
        zoom = view->getZoom();
    GKModel* model = view->getModel();
    const double shown = model ? model->distanceModelToGui(zoom) : zoom;
    const bool blocked = zoomCombo->blockSignals(true);
    zoomCombo->setEditText(QStringLiteral("1:%1").arg(qlonglong(shown)));
    zoomCombo->blockSignals(blocked);
}

void GGui::zoomEditedFromGui()
{
    zoomTimer.start(666);
}

void GGui::zoomChangedFromGui()
{
    zoomTimer.stop();
    auto* window = qobject_cast<G2DViewWindow*>(activeWindow);
    G2DView* view = window ? window->get2DView() : nullptr;
    if (!view)
        return;
    const QString text = zoomCombo->currentText();
    const int colon = text.indexOf(QLatin1Char(':'));
    bool ok = false;
    const double value = (colon >= 0 ? text.mid(colon + 1) : text).trimmed().toDouble(&ok);
    if (!ok || value < G2DView::gcMinZoomLevel || value > G2DView::gcMaxZoomLevel)
        return;
    GKModel* model = view->getModel();
    view->zoom(model ? model->distanceGuiToModel(value) : value, true);
}

void GGui::centerView()
{
    if (auto* window = qobject_cast<G2DViewWindow*>(activeWindow))
        window->get2DView()->centerWorld();
}

void GGui::wholeWorld()
{
    if (auto* window = qobject_cast<G2DViewWindow*>(activeWindow))
        window->get2DView()->wholeWorld();
}

// ---- quality and display modes ----

void GGui::viewQualityModeChanged()
{
    GKModel* model = getActiveModel();
    if (!model)
        return;
    unsigned int quality = 0;
    if (actions.value(tr("High"))->isChecked())
        quality = 10;
    else if (actions.value(tr("Medium"))->isChecked())
        quality = 5;
    G2DView::qualitySetting = quality;
    model->getPreferences().setValue(
        QStringLiteral("GGui::View2D::qualitySetting"), QString::number(quality));
    if (GKType* type = model->getType(QStringLiteral("GKObject")))
        model->getCatalog().increaseTickByType(type);
    invalidateViews(false);
}

void GGui::toggleFastViewMode()
{
    if (!getActiveModel())
        return;
    actions.value(G2DView::qualitySetting > 4 ? tr("Low") : tr("High"))->trigger();
}

void GGui::toggleSimpleViewMode()
{
    if (!activeWindow)
        return;
    bool anyVisible = false;
    for (const QPointer<QWidget>& window : qAsConst(registeredWindows))
        anyVisible = anyVisible || (window && window->isVisible());
    if (anyVisible) {
        simpleModeHidden.clear();
        for (const QPointer<QWidget>& window : qAsConst(registeredWindows)) {
            if (window && window->isVisible()) {
                window->hide();
                simpleModeHidden.append(window);
            }
        }
    } else {
        for (const QPointer<QWidget>& window : qAsConst(simpleModeHidden)) {
            if (window)
                window->show();
        }
    }
}

void GGui::modeChangedSlot(GView* view)
{
    emit modeChanged(view);
}

void GGui::timeContextChangedSlot(GView* view, const GKContext& context)
{
    emit timeContextChanged(view, context);
}

void GGui::visibleAreaChangedView(GView* view)
{
    emit visibleAreaChanged(view);
}

// ---- removed objects ----

void GGui::objectRemoved(GKObject* object)
{
    QList<GEditor*> targeted;
    for (GEditor* editor : qAsConst(openEditors)) {
        if (editor->getTarget() == object)
            targeted.append(editor);
    }
    for (GEditor* editor : targeted)
        editor->targetRemoved();
}

void GGui::objectRemovedSite(GKObject*, GKObject* object)
{
    objectRemoved(object);
}

void GGui::objectRemovedLayer(GKLayer* layer, GKGeoObject* object)
{
    objectRemoved(object);
    GKModel* model = object ? object->getModel() : nullptr;
    for (GViewWindow* window : qAsConst(openViews)) {
        if (window->getView() && window->getModel() == model)
            window->getView()->objectRemoved(layer, object);
    }
    GKGUISystem::getGUISystem().deleteDrawers(model, object);
}

void GGui::allObjectsRemoved(GKModel* model, GKType* type, bool subTypes)
{
    if (!type)
        return;
    QList<GEditor*> targeted;
    for (GEditor* editor : qAsConst(openEditors)) {
        if (editor->getTarget() && editor->getTarget()->isA(type))
            targeted.append(editor);
    }
    for (GEditor* editor : targeted)
        editor->targetRemoved();
    for (GViewWindow* window : qAsConst(openViews)) {
        if (window->getView() && window->getModel() == model)
            window->getView()->allObjectsRemoved(model, type, subTypes);
    }
    GKGUISystem::getGUISystem().deleteAllDrawers(model, type, subTypes);
}
