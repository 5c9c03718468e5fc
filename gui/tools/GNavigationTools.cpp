// The zoom, pan and 3D navigation tools of the views.
#include "gui/tools/GNavTool.h"
#include "gui/tools/GPanTool.h"
#include "gui/tools/GZoomTool.h"
#include "gui/view2d/G2DView.h"
#include "gui/view3d/G3DView.h"
#include "kernel/geometry/GKVector.h"

#include <QDebug>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>
#include <QWheelEvent>

namespace {
// A press and release farther apart than this, in x or in y, is a drag.
constexpr int clickPixels = 10;
// The key that centres the world without changing the zoom.
constexpr int centringKey = 0x100B;

QCursor centredCursor(const QString& file)
{
    const QPixmap image(file);
    return image.isNull() ? QCursor(Qt::CrossCursor) : QCursor(image, image.width() / 2, image.height() / 2);
}
} // namespace

// ---- zoom ----

GZoomTool::GZoomTool(GToolBar* toolBar)
    : GTool(tr("Zoom In/Out"), toolBar)
    , dragging(false)
    , panTool(nullptr)
    , pressX(0)
    , pressY(0)
{
    cursor = centredCursor(QStringLiteral(":/images/curs_zoom.png"));
    icon.addPixmap(QPixmap(QStringLiteral(":/images/zoom_active.png")), QIcon::Active, QIcon::Off);
    icon.addPixmap(QPixmap(QStringLiteral(":/images/zoom_active.png")), QIcon::Active, QIcon::On);
    icon.addPixmap(QPixmap(QStringLiteral(":/images/zoom.png")), QIcon::Normal, QIcon::Off);
    supportsContinuousMode = false;
}

GZoomTool::GZoomTool(const GZoomTool& other)
    : GTool(other)
    , dragging(other.dragging)
    , panTool(other.panTool)
    , zoomArea(other.zoomArea)
    , pressPoint(other.pressPoint)
    , pressX(other.pressX)
    , pressY(other.pressY)
{
}

GZoomTool::~GZoomTool() = default;

bool GZoomTool::activate()
{
    if (auto* view2D = qobject_cast<G2DView*>(view))
        view2D->invalidate();
    return true;
}

void GZoomTool::wheelEvent(QWheelEvent* event)
{
    if (!event)
        return;
    if (qobject_cast<G3DView*>(view)) {
        // In 3D the wheel drives the camera, which is the pan tool's gesture.
        if (!panTool) {
            qDebug() << "Pan Tool not defined in Zoom Tool";
            return;
        }
        panTool->setView(view);
        panTool->wheelEvent(event);
        return;
    }
    auto* view2D = qobject_cast<G2DView*>(view);
    if (!view2D)
        return;
    if (specialActivation)
        setActiveIcon();
    const int delta = event->angleDelta().y();
    if (delta == 0)
        return;
    const GKPoint p = view2D->screen2World(event->position());
    view2D->zoom(delta < 0 ? view2D->getZoom() * 2.0 : view2D->getZoom() * 0.5, p, true);
}

void GZoomTool::mousePressEvent(QMouseEvent* event)
{
    if (!view || !event)
        return;
    if (auto* view2D = qobject_cast<G2DView*>(view)) {
        if (specialActivation)
            setActiveIcon();
        pressPoint = view2D->screen2World(event->localPos());
        zoomArea = GKBBox(pressPoint, pressPoint);
    }
    pressX = event->pos().x();
    pressY = event->pos().y();
    dragging = true;
}

void GZoomTool::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging || !event)
        return;
    if (auto* view3D = qobject_cast<G3DView*>(view)) {
        view3D->zoom(event->pos().x(), event->pos().y());
        return;
    }
    auto* view2D = qobject_cast<G2DView*>(view);
    if (!view2D)
        return;
    const GKPoint p = view2D->screen2World(event->localPos());
    zoomArea = GKBBox(pressPoint, p);
    if (std::abs(event->pos().x() - pressX) > clickPixels
        || std::abs(event->pos().y() - pressY) > clickPixels)
        drawZoomArea();
}

void GZoomTool::mouseReleaseEvent(QMouseEvent* event)
{
    auto* view2D = qobject_cast<G2DView*>(view);
    if (view2D && event && dragging) {
        const GKPoint p = view2D->screen2World(event->localPos());
        if (!view2D->getSelectionArea().isUndefined())
            view2D->resetSelectionArea();
        if (std::abs(event->pos().x() - pressX) > clickPixels
            || std::abs(event->pos().y() - pressY) > clickPixels) {
            view2D->zoom(zoomArea);
        } else {
            const bool out = event->modifiers() & Qt::ShiftModifier;
            view2D->zoom(out ? view2D->getZoom() * 2.0 : view2D->getZoom() * 0.5, p, true);
        }
    }
    dragging = false;
}

void GZoomTool::keyReleaseEvent(QKeyEvent* event)
{
    GPanTool::navigationKey(qobject_cast<G2DView*>(view), event);
}

void GZoomTool::drawZoomArea()
{
    auto* view2D = qobject_cast<G2DView*>(view);
    if (view2D && dragging)
        view2D->setSelectionArea(zoomArea);
}

// ---- pan ----

GPanTool::GPanTool(GToolBar* toolBar)
    : GTool(tr("Pan"), toolBar)
    , pressed(false)
    , middle(false)
{
    cursor = centredCursor(QStringLiteral(":/images/curs_hand.png"));
    icon.addPixmap(QPixmap(QStringLiteral(":/images/hand_active.png")), QIcon::Active, QIcon::Off);
    icon.addPixmap(QPixmap(QStringLiteral(":/images/hand_active.png")), QIcon::Active, QIcon::On);
    icon.addPixmap(QPixmap(QStringLiteral(":/images/hand_inactive.png")), QIcon::Disabled, QIcon::On);
    icon.addPixmap(QPixmap(QStringLiteral(":/images/hand.png")), QIcon::Normal, QIcon::Off);
    supportsContinuousMode = false;
}

GPanTool::GPanTool(const GPanTool& other)
    : GTool(other)
    , pressed(other.pressed)
    , middle(other.middle)
    , grabPoint(other.grabPoint)
{
}

GPanTool::~GPanTool() = default;

bool GPanTool::activate()
{
    if (auto* view2D = qobject_cast<G2DView*>(view))
        view2D->invalidate();
    pressed = false;
    return true;
}

void GPanTool::wheelEvent(QWheelEvent* event)
{
    // A 2D view zooms through the zoom tool instead.
    if (auto* view3D = qobject_cast<G3DView*>(view); view3D && event)
        view3D->moveCamForwardOrBackwards(event->angleDelta().y());
}

void GPanTool::mousePressEvent(QMouseEvent* event)
{
    if (!view || !event)
        return;
    auto* view2D = qobject_cast<G2DView*>(view);
    if (view2D && specialActivation)
        setActiveIcon();
    pressed = true;
    if (view2D)
        grabPoint = view2D->screen2World(event->localPos());
    if (event->button() == Qt::MiddleButton)
        middle = true;
}

void GPanTool::follow(QMouseEvent* event)
{
    if (!event)
        return;
    if (auto* view3D = qobject_cast<G3DView*>(view)) {
        if (middle)
            view3D->movementOrRotation(event);
        else
            view3D->movement(event);
        return;
    }
    auto* view2D = qobject_cast<G2DView*>(view);
    if (!view2D)
        return;
    GKPoint c = view2D->getViewArea().center();
    const GKPoint q = view2D->screen2World(event->localPos());
    c.x += grabPoint.x - q.x;
    c.y += grabPoint.y - q.y;
    view2D->pan(c, true);
}

void GPanTool::mouseMoveEvent(QMouseEvent* event)
{
    if (!pressed || !view)
        return;
    view->setInMotion(true);
    follow(event);
    view->setInMotion(false);
}

void GPanTool::mouseReleaseEvent(QMouseEvent* event)
{
    // A 3D step without motion is a move down: a release where the last step left the mouse (a click,
    // or the end of every drag) would drop the camera, so it takes no step.
    auto* view3D = qobject_cast<G3DView*>(view);
    const bool still = view3D && event && event->pos() == view3D->lastMousePosition();
    if (pressed && !still)
        follow(event);
    pressed = false;
    middle = false;
}

void GPanTool::keyReleaseEvent(QKeyEvent* event)
{
    navigationKey(qobject_cast<G2DView*>(view), event);
}

bool GPanTool::navigationKey(G2DView* view, QKeyEvent* event)
{
    if (!view || !event)
        return false;
    GKPoint c = view->getViewArea().center();
    const double share = event->modifiers() == Qt::ControlModifier ? 1.0 : 0.5;
    const double w = view->getViewArea().width() * share;
    const double h = view->getViewArea().height() * share;
    switch (event->key()) {
    case Qt::Key_Up:
        c.y += h;
        break;
    case Qt::Key_Down:
        c.y -= h;
        break;
    case Qt::Key_Left:
        c.x -= w;
        break;
    case Qt::Key_Right:
        c.x += w;
        break;
    case Qt::Key_Insert:
        view->wholeWorld();
        return true;
    case Qt::Key_PageDown:
        view->zoom(view->getZoom() * 2.0, true);
        return true;
    case Qt::Key_PageUp:
        view->zoom(view->getZoom() * 0.5, true);
        return true;
    case centringKey:
        view->centerWorld();
        return true;
    default:
        return false;
    }
    view->pan(c, true);
    return true;
}

// ---- 3D navigation ----

namespace {
// Pixels off the view's centre per radian of turn in one steering step.
constexpr double steeringPixels = 3000.0;
} // namespace

GNavTool::GNavTool(GToolBar* toolBar)
    : GTool(tr("3D Navigation"), toolBar)
    , pressed(false)
    , middle(false)
    , lastX(0)
    , lastY(0)
    , forward(true)
    , keyDown(false)
    , key(0)
    , modifiers(0)
{
    const QPixmap image(QStringLiteral(":/images/nav_tool.png"));
    for (QIcon::Mode mode : { QIcon::Normal, QIcon::Active }) {
        icon.addPixmap(image, mode, QIcon::Off);
        icon.addPixmap(image, mode, QIcon::On);
    }
    cursor = QCursor(Qt::ArrowCursor);
    supportsContinuousMode = false;
    // Interval 0: a step at every pass of the event loop.
    cameraTimer.setInterval(0);
    connect(&cameraTimer, &QTimer::timeout, this, &GNavTool::updateCamera);
}

GNavTool::~GNavTool() = default;

bool GNavTool::activate()
{
    pressed = false;
    return true;
}

void GNavTool::wheelEvent(QWheelEvent* event)
{
    if (auto* view3D = qobject_cast<G3DView*>(view); view3D && event)
        view3D->moveCamForwardOrBackwards(event->angleDelta().y());
}

void GNavTool::mousePressEvent(QMouseEvent* event)
{
    if (!event)
        return;
    pressed = true;
    if (event->button() == Qt::MiddleButton)
        middle = true;
    lastX = event->pos().x();
    lastY = event->pos().y();
    cameraTimer.start();
}

void GNavTool::mouseMoveEvent(QMouseEvent* event)
{
    if (!event)
        return;
    lastX = event->pos().x();
    lastY = event->pos().y();
}

void GNavTool::mouseReleaseEvent(QMouseEvent*)
{
    pressed = false;
    middle = false;
    cameraTimer.stop();
}

void GNavTool::keyPressEvent(QKeyEvent* event)
{
    if (!event)
        return;
    keyDown = true;
    key = event->key();
    modifiers = int(event->modifiers());
}

void GNavTool::keyReleaseEvent(QKeyEvent*)
{
    keyDown = false;
}

void GNavTool::updateCamera()
{
    auto* view3D = qobject_cast<G3DView*>(view);
    if (!view3D || !middle)
        return;
    const int halfWidth = view3D->width() / 2;
    const int halfHeight = view3D->height() / 2;
    const GKVector change(-(lastY - halfHeight) / steeringPixels, (lastX - halfWidth) / steeringPixels, 0.0);
    forward = !(keyDown && key == Qt::Key_Shift);
    view3D->updateFromPosAng(change, forward);
}
