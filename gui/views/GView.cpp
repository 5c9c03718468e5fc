#include "gui/views/GView.h"

#include "gui/drawers2d/GDrawer.h"
#include "gui/drawers2d/GDrawerHit.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/mainwindow/GGui.h"
#include "gui/tools/GToolBar.h"
#include "gui/views/GViewWindow.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSelection.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKGeoObject.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QStatusBar>
#include <QUrl>
#include <QWheelEvent>

namespace {
// Distance from the general translation beyond which the world's centre becomes the new one.
constexpr double originShift = 1000000.0;

// Loaded by the first view and kept until the process ends.
QImage* logoImage = nullptr;

bool preferenceOn(GKModel* model, const QString& key)
{
    return model && model->getPreferences().getValue(key).toInt() > 0;
}
} // namespace

bool GView::showVemoraLogo = true;

GView::GView(QWidget* parent)
    : QGLWidget(parent, nullptr, Qt::WindowFlags())
{
    initialise();
}

GView::GView(const QGLFormat& format, QWidget* parent, const QGLWidget* shared, Qt::WindowFlags flags)
    : QGLWidget(format, parent, shared, flags)
{
    initialise();
}

void GView::initialise()
{
    showProgressOnNextDrawFlag = true;
    progressTask = nullptr;
    progressCount = 0;
    floatingPosition = eFloatingRight;
    gui = nullptr;
    model = nullptr;
    toolBar = nullptr;
    mode = nullptr;
    markMode = nullptr;
    filter = nullptr;
    recording = false;
    showClock = false;
    originCheck = false;
    wheelZoom = false;
    interacting = false;
    inMotion = false;
    useTimerInWheelEvent = false;
    nowInSecsFrom1970 = 0;
    const QDateTime now = QDateTime::currentDateTime();
    timeContext.setTime(now, now, now);
    connect(&wheelTimer, &QTimer::timeout, this, &GView::wheelMotionTimeout);
    // Files and objects are dropped on views.
    setAcceptDrops(true);
    if (!logoImage)
        logoImage = new QImage(QStringLiteral(":/images/spin-52x52-px.png"));
}

GView::~GView() = default;

const QImage& GView::getLogoImage()
{
    if (!logoImage)
        logoImage = new QImage(QStringLiteral(":/images/spin-52x52-px.png"));
    return *logoImage;
}

QString GView::getClassName() const
{
    return QStringLiteral("GView");
}

QString GView::store()
{
    return QString();
}

void GView::restore(QDomNode&) { }

void GView::invalidate()
{
    if (useTimerInWheelEvent)
        wheelTimer.stop();
}

void GView::showProgressOnNextDraw() { }

void GView::selectAll() { }

void GView::inverseSelection() { }

void GView::setGui(GGui* mainWindow, GKModel* shown, GToolBar* tools)
{
    gui = mainWindow;
    model = shown;
    toolBar = tools;
    markMode = model ? model->getGeoModel().findMode(QStringLiteral("GKGeoObject::markAtt")) : nullptr;
}

void GView::objectRemoved(GKLayer*, GKGeoObject*) { }

void GView::allObjectsRemoved(GKModel*, GKType*, bool) { }

void GView::panToObject(const GKGeoObject*) { }

void GView::setFloatingString(const QString& text, const GKPoint& point, GKFloatingStringRelativePos position)
{
    floatingString = text;
    floatingPoint.set(point.x, point.y, point.z);
    floatingPosition = position;
}

QWidget* GView::getWidget()
{
    return nullptr;
}

void GView::setTimeContext(const GKContext& context)
{
    timeContext = context;
    const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0, 0), Qt::LocalTime);
    nowInSecsFrom1970 = int(epoch.secsTo(timeContext.getNow()));
}

void GView::setMode(GKViewMode* value)
{
    mode = value;
}

void GView::setFilter(GKProblemNet* value)
{
    filter = value;
}

GDrawerHit* GView::findClicked(const QPointF&, GKHitModifier)
{
    return nullptr;
}

QVector<GDrawerHit*> GView::multiFindClicked(const QPointF&, GKHitModifier)
{
    return QVector<GDrawerHit*>();
}

GDrawerHit* GView::findClickedByType(const QPointF& point, GKType* type, GKHitModifier modifier)
{
    GDrawerHit* found = nullptr;
    for (GDrawerHit* hit : multiFindClicked(point, modifier)) {
        GKGeoObject* object = hit->drawer ? hit->drawer->getModel() : nullptr;
        if (!found && object && object->isA(type))
            found = hit;
        else
            delete hit;
    }
    return found;
}

void GView::preferencesChanged()
{
    showVemoraLogo = preferenceOn(model, QStringLiteral("GGui::General::showVemoraLogo"));
    invalidate();
}

void GView::cut() { }

void GView::copy() { }

void GView::paste() { }

void GView::clear() { }

void GView::addCurrentFrameToVideo(unsigned char*, int, int) { }

void GView::addCurrentFrameToVideoInternal(QImage&, unsigned char*, int, int) { }

bool GView::saveSnapshot(QPixmap&, GKBBox, bool)
{
    return false;
}

bool GView::saveSnapshot(const QString&, const char*, GKBBox, int, int, bool)
{
    return false;
}

void GView::worldResized()
{
    if (!originCheck || !model)
        return;
    const GKPoint centre = model->getGeoModel().getBBoxWithoutExternalLayers().center();
    const GKPoint& t = generalTranslation;
    if (centre.x > t.x + originShift || centre.x < t.x - originShift || centre.y > t.y + originShift
        || centre.y < t.y - originShift) {
        generalTranslation.set(centre.x, centre.y, centre.z);
        model->getCatalog().increaseTickByType(model->getType(QStringLiteral("GKGeoObject")));
    }
}

GKGeoModel* GView::getGeoModel() const
{
    return model ? &model->getGeoModel() : nullptr;
}

void GView::setRecording(bool value)
{
    recording = value;
    showClock = preferenceOn(model, QStringLiteral("DYNAMIC::Simulation::VideoRecording::ShowClock"));
}

void GView::setRecordingFixedSize(bool fixed)
{
    QWidget* widget = getWidget();
    if (!widget)
        return;
    if (fixed) {
        widget->setMinimumSize(widget->width(), widget->height());
        widget->setMaximumSize(widget->width(), widget->height());
    } else {
        widget->setMinimumSize(200, 200);
        widget->setMaximumSize(2000, 2000);
    }
}

void GView::restoreNotFixedSize()
{
    setRecordingFixedSize(false);
}

void GView::modelClosed(GKModel*) { }

// ---- events ----

void GView::mousePressEvent(QMouseEvent* event)
{
    if (!model)
        return;
    interacting = true;
    wheelZoom = false;
    // The right click comes back as a context-menu event.
    if (event->button() == Qt::RightButton)
        return;
    if (toolBar)
        toolBar->relayMousePressEvent(event);
}

void GView::mouseMoveEvent(QMouseEvent* event)
{
    if (!model)
        return;
    inMotion = true;
    if (event->button() == Qt::RightButton)
        return;
    if (toolBar)
        toolBar->relayMouseMoveEvent(event);
}

void GView::mouseReleaseEvent(QMouseEvent* event)
{
    if (!model)
        return;
    const bool wheelGesture = wheelZoom && interacting;
    wheelZoom = false;
    interacting = false;
    if (toolBar)
        toolBar->relayMouseReleaseEvent(event);
    if (wheelGesture)
        invalidate();
}

void GView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!model || event->button() == Qt::RightButton)
        return;
    if (toolBar)
        toolBar->relayMouseDoubleClickEvent(event);
}

void GView::wheelEvent(QWheelEvent* event)
{
    if (!model)
        return;
    wheelZoom = true;
    interacting = true;
    if (toolBar)
        toolBar->relayWheelEvent(event);
    if (useTimerInWheelEvent) {
        wheelTimer.stop();
        wheelTimer.start(500);
    }
}

void GView::wheelMotionTimeout()
{
    wheelZoom = false;
    interacting = false;
    wheelTimer.stop();
    invalidate();
}

void GView::keyPressEvent(QKeyEvent* event)
{
    if (!model)
        return;
    if (event->key() == Qt::Key_F2) {
        if (gui)
            gui->renameObjects(&model->getGeoModel().getSelection().getObjects());
        return;
    }
    if (toolBar)
        toolBar->relayKeyPressEvent(event);
    else
        event->ignore();
}

void GView::keyReleaseEvent(QKeyEvent* event)
{
    if (!model)
        return;
    if (toolBar)
        toolBar->relayKeyReleaseEvent(event);
    else
        event->ignore();
}

void GView::focusInEvent(QFocusEvent* event)
{
    if (!model)
        return;
    QGLWidget::focusInEvent(event);
    if (gui)
        gui->activateView(qobject_cast<GViewWindow*>(parentWidget()));
}

void GView::contextMenuEvent(QContextMenuEvent* event)
{
    if (!model)
        return;
    GDrawerHit* hit = findClicked(event->pos(), eSelectedObjects);
    if (!hit)
        return;
    GDrawer* drawer = hit->selectionDrawer ? hit->selectionDrawer : hit->drawer;
    GKGeoObject* target = drawer ? drawer->getModel() : nullptr;
    delete hit;
    if (!target || !target->isSelected())
        return;
    QWidget* widget = getWidget() ? getWidget() : this;
    GKGUISystem::getGUISystem().executeMenu(gui, widget->mapToGlobal(event->pos()), GKPoint(), widget, target,
        &model->getGeoModel().getSelection().getObjects());
}

void GView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!model)
        return;
    event->acceptProposedAction();
}

void GView::dropEvent(QDropEvent* event)
{
    if (!model)
        return;
    GDrawerHit* hit = findClicked(event->posF(), eAnyObject);
    const QMimeData* data = event->mimeData();
    if (data && data->hasUrls()) {
        // A dropped file is imported, whatever lies under the drop.
        const QList<QUrl> urls = data->urls();
        const QString file = urls.isEmpty() ? QString() : urls.first().toLocalFile();
        if (!file.isEmpty() && gui)
            gui->importFile(file);
    } else if (hit && hit->drawer && hit->drawer->getModel() && hit->drawer->getModel()->canDecode(data)) {
        const bool copy = event->keyboardModifiers() == Qt::ControlModifier;
        hit->drawer->decode(this, hit, event, copy);
    }
    delete hit;
}

void GView::primeFrameBuffers()
{
    if (primedWindow == winId() && primedSize == size())
        return;
    primedWindow = winId();
    primedSize = size();
    glViewport(0, 0, width(), height());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    swapBuffers();
}

void GView::showSizeMessage()
{
    GGui* gui = getGui();
    if (gui && gui->getActiveView(nullptr) == this && height() > 0) {
        gui->statusBar()->showMessage(tr("View Size: %1h %2v. Aspect ratio: %3:1")
                                          .arg(width())
                                          .arg(height())
                                          .arg(double(width()) / height(), 0, 'f', 2),
            3000);
    }
}
