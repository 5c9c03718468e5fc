// The zoom and pan tools of the views.
#include "gui/tools/GPanTool.h"
#include "gui/tools/GZoomTool.h"
#include "gui/view2d/G2DView.h"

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
    auto* view2D = qobject_cast<G2DView*>(view);
    if (!view2D || !event)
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
    auto* view2D = qobject_cast<G2DView*>(view);
    if (!dragging || !view2D || !event)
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

void GPanTool::wheelEvent(QWheelEvent*)
{
    // The wheel moves a 3D camera; a 2D view zooms through the zoom tool.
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
    auto* view2D = qobject_cast<G2DView*>(view);
    if (!view2D || !event)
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
    if (pressed)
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
