// GLEW must come before any OpenGL header, and the view's own header brings Qt's.
#include <GL/glew.h>

#include "gui/view2d/G2DView.h"

#include "gui/drawers2d/G2DDrawContext.h"
#include "gui/drawers2d/G2DDrawer.h"
#include "gui/drawers2d/G2DGKNodeDrawer.h"
#include "gui/drawers2d/G2DUpdateGeometryContext.h"
#include "gui/drawers2d/GDrawerHit.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/mainwindow/GGui.h"
#include "gui/tools/GTool.h"
#include "gui/tools/GToolBar.h"
#include "gui/view2d/G2DViewLayer.h"
#include "gui/view2d/G2DViewWindow.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSelection.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKTask.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/scene/GKViewMode.h"
#include "kernel/scene/GKViewModeStyle.h"

#include <QApplication>
#include <QDomNode>
#include <QFontMetrics>
#include <QMainWindow>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStatusBar>
#include <QWheelEvent>
#include <cmath>
#include <ctime>
#include <memory>

namespace {
constexpr double pi = 3.14159265358979323846;

// The shared vertex scratch of the OpenGL primitives: (x, y) pairs.
QVector<double> vertexScratch;
QVector<GLuint> indexScratch;
int liveViews = 0;

QImage* statusImages[3] = { nullptr, nullptr, nullptr };

void ensureScratch(int points)
{
    if (vertexScratch.size() >= 2 * points)
        return;
    vertexScratch.resize(2 * points);
    indexScratch.resize(2 * points);
    for (int i = 0; i < indexScratch.size(); ++i)
        indexScratch[i] = GLuint(i);
}

// 8 by 8 hatch patterns of the brush styles, repeated into 32 by 32 polygon stipples.
const unsigned char* hatchPattern(Qt::BrushStyle style)
{
    static const unsigned char patterns[][8] = {
        { 0xEE, 0xFF, 0xFF, 0xFF, 0xEE, 0xFF, 0xFF, 0xFF }, // Dense1
        { 0xEE, 0xFF, 0xBB, 0xFF, 0xEE, 0xFF, 0xBB, 0xFF }, // Dense2
        { 0x55, 0xEE, 0x55, 0xBB, 0x55, 0xEE, 0x55, 0xBB }, // Dense3
        { 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA }, // Dense4
        { 0x88, 0x55, 0x22, 0x55, 0x88, 0x55, 0x22, 0x55 }, // Dense5
        { 0x11, 0x00, 0x44, 0x00, 0x11, 0x00, 0x44, 0x00 }, // Dense6
        { 0x11, 0x00, 0x00, 0x00, 0x11, 0x00, 0x00, 0x00 }, // Dense7
        { 0xFF, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00 }, // Hor
        { 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01 }, // Ver
        { 0xFF, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01, 0x01 }, // Cross
        { 0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01 }, // BDiag
        { 0x01, 0x02, 0x04, 0x08, 0x10, 0x20, 0x40, 0x80 }, // FDiag
        { 0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81 }, // DiagCross
    };
    if (style < Qt::Dense1Pattern || style > Qt::DiagCrossPattern)
        return nullptr;
    return patterns[style - Qt::Dense1Pattern];
}

QDateTime readTime(const QDomElement& element, const QString& name)
{
    const QDateTime value = QDateTime::fromString(element.attribute(name), Qt::ISODate);
    return value.isValid() ? value : QDateTime::currentDateTime();
}
} // namespace

const unsigned int G2DView::gcMinZoomLevel = G2DViewTransform::gcMinZoomLevel;
const unsigned int G2DView::gcMaxZoomLevel = G2DViewTransform::gcMaxZoomLevel;
unsigned int G2DView::gcSimpleDrawZoomFactor = 7500;
unsigned int G2DView::qualitySetting = 10;
unsigned int G2DView::nbthreadsGUI = 2;
bool G2DView::showToolTip = false;

// ---- worker threads ----

G2DViewThread::G2DViewThread(G2DView* owner)
    : view(owner)
    , drawers(nullptr)
    , context(nullptr)
    , index(0)
    , count(1)
{
}

void G2DViewThread::setWork(const QMap<GKGeoObject*, G2DDrawer*>* map, const G2DUpdateGeometryContext* ctx,
    unsigned int position, unsigned int total)
{
    drawers = map;
    context = ctx;
    index = position;
    count = total ? total : 1;
}

void G2DViewThread::run()
{
    if (!drawers || !context)
        return;
    unsigned int position = 0;
    for (auto it = drawers->constBegin(); it != drawers->constEnd(); ++it, ++position) {
        if (position % count != index)
            continue;
        GKGeoObject* object = it.key();
        if (object && !object->getBottomObject())
            view->prepareDrawDrawer(*context, object, it.value());
    }
}

// ---- construction ----

G2DView::G2DView(QWidget* parent, const QString& title, QGLWidget* shared)
    : GView(QGLFormat(QGL::AlphaChannel | QGL::SampleBuffers), parent, shared)
    , window(qobject_cast<G2DViewWindow*>(parent))
    , masterView(false)
    , openGL(false)
    , painter(new QPainter())
    , lastLayer(nullptr)
    , lastLayerDrawer(nullptr)
    , world(0.0, 0.0, 2500.0, 2500.0)
    , deviceHeight(0)
    , drawMode(eScreenDraw)
    , settingUp(false)
    , frameValid(true)
    , pixmap(nullptr)
    , caption(title)
    , drawing(false)
    , preview(false)
{
    setAcceptDrops(true);
    setAutoFillBackground(false);
    setMinimumSize(250, 250);
    showProgressOnNextDrawFlag = true;
    pixmap = new QPixmap(qMax(1, width()), qMax(1, height()));
    QPalette colours = palette();
    colours.setBrush(QPalette::Window, QBrush(Qt::white));
    setPalette(colours);
    setupDevice(pixmap);
    transform.setZoomValue(5000.0);
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    scratchPoints.resize(32);
    if (!statusImages[0]) {
        statusImages[0] = new QImage(QStringLiteral(":/images/maf_m.png"));
        statusImages[1] = new QImage(QStringLiteral(":/images/maf_a.png"));
        statusImages[2] = new QImage(QStringLiteral(":/images/maf_f.png"));
    }
    ++liveViews;
    resizeTimer.setSingleShot(true);
    connect(&resizeTimer, &QTimer::timeout, this, QOverload<>::of(&QWidget::update));
}

G2DView::~G2DView()
{
    if (GKModel* shown = getModel()) {
        if (const auto* drawers = GKGUISystem::getGUISystem().get2DDrawers(shown)) {
            for (G2DDrawer* drawer : *drawers)
                drawer->viewRemoved(this);
        }
    }
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        for (G2DViewLayer* layer : it.value())
            delete layer;
    }
    layers.clear();
    qDeleteAll(threads);
    threads.clear();
    delete pixmap;
    delete painter;
    if (--liveViews == 0) {
        vertexScratch = QVector<double>();
        indexScratch = QVector<GLuint>();
    }
}

QString G2DView::getClassName() const
{
    return QStringLiteral("G2DView");
}

QWidget* G2DView::getWidget()
{
    return this;
}

void G2DView::setUseOpenGL(bool value)
{
    openGL = value;
    frameValid = false;
    update();
}

// ---- coordinates and zoom ----

void G2DView::setupDevice(const QPaintDevice* device)
{
    transform.setResolution(device->logicalDpiX(), device->logicalDpiY());
    gcSimpleDrawZoomFactor = unsigned(2.0 * transform.getResolutionX());
    deviceHeight = device->height();
    transform.setScreenSize(device->width(), device->height());
}

double G2DView::unit2Pixel(double value, eDPIToUse which, bool round) const
{
    return transform.unit2Pixel(value, which, round, qualitySetting);
}

double G2DView::pixel2Unit(double pixels, eDPIToUse which) const
{
    return transform.pixel2Unit(pixels, which);
}

GKPoint G2DView::screen2World(const QPointF& point)
{
    return transform.screen2World(point);
}

QPointF G2DView::world2Screen(const GKPoint& point) const
{
    if (!openGL)
        return QPointF(point.x, point.y);
    return transform.world2Screen(point, qualitySetting);
}

GKPoint G2DView::screenOrthoProjection(const QPointF& point) const
{
    if (!openGL)
        return GKPoint(point.x(), point.y(), 0.0);
    return transform.screenOrthoProjection(point);
}

void G2DView::afterZoom()
{
    if (masterView && window)
        window->panTheRest(getViewArea().center());
    emit visibleAreaChanged(this);
}

void G2DView::zoom(double z, const GKPoint& fixed, bool doInvalidate)
{
    bool raised = false;
    if (!transform.zoom(z, fixed, &raised)) {
        if (raised)
            emit zoomChanged(this, getZoom());
        return;
    }
    if (doInvalidate)
        invalidate();
    emit zoomChanged(this, getZoom());
    afterZoom();
}

void G2DView::zoom(double z, bool doInvalidate)
{
    zoom(z, getViewArea().center(), doInvalidate);
}

void G2DView::zoom(const GKBBox& box)
{
    zoom(transform.zoomToBox(box), true);
    pan(box.center(), true);
}

void G2DView::moveViewArea(double x, double y, bool doInvalidate)
{
    transform.moveViewArea(x, y);
    if (doInvalidate)
        invalidate();
}

void G2DView::pan(const GKPoint& centre, bool doInvalidate)
{
    transform.pan(centre);
    if (doInvalidate)
        invalidate();
    afterZoom();
}

void G2DView::wholeArea(const GKBBox& box)
{
    const double z = transform.zoomToFit(box);
    if (z != getZoom())
        zoom(z, true);
    pan(box.center(), true);
}

GKBBox G2DView::minBBox() const
{
    GKBBox box;
    for (auto it = layers.constBegin(); it != layers.constEnd(); ++it) {
        for (G2DViewLayer* layer : it.value()) {
            const GKBBox inner = layer->minBBox();
            if (!inner.isUndefined())
                box.expand3D(inner);
        }
    }
    if (box.isUndefined() || (box.from.x == box.to.x && box.from.y == box.to.y && box.from.z == box.to.z))
        return world;
    return box;
}

void G2DView::setSelectionArea(const GKBBox& box)
{
    selectionArea = box;
    invalidate();
}

void G2DView::resetSelectionArea()
{
    selectionArea.undefined();
    invalidate();
}

void G2DView::clear()
{
    GKModel* shown = getModel();
    if (!shown)
        return;
    GGui* gui = getGui();
    if (gui && gui->anyEditorInEditRoleOpened()) {
        QMessageBox::critical(this, tr("Cannot remove objects while an editor is in use"),
            tr("Some or all of the objects in the current selection are in use at this time and cannot be "
               "removed."),
            QMessageBox::Ok);
        return;
    }
    GKSelection& selection = shown->getGeoModel().getSelection();
    if (!selection.canBeDeleted()) {
        QMessageBox::critical(this, tr("Locked objects cannot be removed"),
            tr("Some or all of the objects in the current selection are in use at this time (for example "
               "being "
               "edited in a dialog, or being used in a simulation) and cannot be removed."),
            QMessageBox::Ok);
        return;
    }
    selection.remove();
}

void G2DView::wholeWorld()
{
    wholeArea(minBBox());
}

void G2DView::centerWorld()
{
    pan(minBBox().center(), true);
}

void G2DView::centerLayer(GKLayer* layer)
{
    if (G2DViewLayer* drawer = findLayer(layer, true))
        pan(drawer->minBBox().center(), true);
}

void G2DView::panToObject(const GKGeoObject* object)
{
    G2DDrawer* drawer = GKGUISystem::getGUISystem().find2DDrawer(const_cast<GKGeoObject*>(object));
    if (drawer)
        pan(drawer->getBBox(this).center(), true);
}

void G2DView::worldResized()
{
    GView::worldResized();
    if (GKModel* shown = getModel())
        world = shown->getGeoModel().getWorld();
}

void G2DView::valueChangedHBar(int value)
{
    const GKBBox& area = getViewArea();
    moveViewArea(world.from.x + value, area.from.y, true);
}

void G2DView::valueChangedVBar(int value)
{
    const GKBBox& area = getViewArea();
    moveViewArea(area.from.x, world.from.y + (world.height() - value), true);
}

void G2DView::setMasterView(bool value)
{
    masterView = value;
    invalidate();
}

void G2DView::wheelEvent(QWheelEvent* event)
{
    if (getToolBar()) {
        GView::wheelEvent(event);
        return;
    }
    const int delta = event->angleDelta().y();
    if (delta == 0 || !getModel())
        return;
    const GKPoint p = screen2World(event->position());
    zoom(delta < 0 ? getZoom() * 2.0 : getZoom() * 0.5, p, true);
}

void G2DView::mouseReleaseEvent(QMouseEvent* event)
{
    if (getToolBar() || !getModel()) {
        GView::mouseReleaseEvent(event);
        return;
    }
    const GKPoint p = screen2World(event->localPos());
    if (event->button() == Qt::MiddleButton)
        zoom(event->modifiers() & Qt::ShiftModifier ? getZoom() * 2.0 : getZoom() * 0.5, p, true);
    else if (event->button() == Qt::RightButton)
        pan(p, true);
}

void G2DView::resizeEvent(QResizeEvent* event)
{
    resizeTimer.start(50);
    if (openGL)
        QGLWidget::resizeEvent(event);
    else
        resizePixmap(event->size().width(), event->size().height());
    showSizeMessage();
}

void G2DView::resizeGL(int w, int h)
{
    // The size is kept even before a model is shown: the view keeps it until the next resize.
    const GKPoint centre = getViewArea().center();
    frameValid = false;
    transform.setScreenSize(w, h);
    if (!getModel())
        return;
    if (window)
        window->setWindowTitle(QStringLiteral("%1 (%2x%3)").arg(caption).arg(w).arg(h));
    pan(centre, true);
}

void G2DView::resizePixmap(int w, int h)
{
    const GKPoint centre = getViewArea().center();
    delete pixmap;
    pixmap = new QPixmap(qMax(1, w), qMax(1, h));
    setupDevice(pixmap);
    pan(centre, true);
    frameValid = false;
}

// ---- layers ----

void G2DView::setGui(GGui* gui, GKModel* shown, GToolBar* toolBar)
{
    settingUp = true;
    GView::setGui(gui, shown, toolBar);
    if (shown) {
        GKGUISystem& registry = GKGUISystem::getGUISystem();
        if (const auto* drawers = registry.get2DDrawers(shown)) {
            for (G2DDrawer* drawer : *drawers)
                drawer->viewAdded(this);
        }
        for (GKLayer* layer : shown->getGeoModel().getLayers())
            setModel(layer, nullptr);
        world = shown->getGeoModel().getWorld();
        GKSignalRouter* router = &shown->getSignalRouter();
        connect(router, &GKSignalRouter::objectAddedInLayer, this,
            QOverload<GKLayer*, GKGeoObject*, GKGeoObject*>::of(&G2DView::objectInserted),
            Qt::DirectConnection);
        connect(router, &GKSignalRouter::objectMovedToNewLayer, this, &G2DView::objectMovedToNewLayer,
            Qt::DirectConnection);
        GKGeoModel* geo = &shown->getGeoModel();
        connect(geo, &GKGeoModel::objectLevelChanged, this, &G2DView::objectLevelChanged);
        connect(geo, &GKGeoModel::layerInserted, this, &G2DView::layerInserted);
        connect(geo, &GKGeoModel::layerRemoved, this, &G2DView::layerRemoved);
        connect(geo, &GKGeoModel::resized, this, &G2DView::worldResized);
        applyPreferences();
    }
    invalidate();
    settingUp = false;
}

G2DViewLayer* G2DView::findLayer(GKLayer* layer, bool recursive)
{
    if (layer == lastLayer && (lastLayerDrawer || !layer))
        return lastLayerDrawer;
    const auto cached = layerLookup.constFind(layer);
    if (cached != layerLookup.constEnd()) {
        lastLayer = layer;
        lastLayerDrawer = cached.value();
        return lastLayerDrawer;
    }
    if (!layer)
        return nullptr;
    G2DViewLayer* found = nullptr;
    for (auto it = layers.constBegin(); it != layers.constEnd() && !found; ++it) {
        for (G2DViewLayer* top : it.value()) {
            if (top->getModel() == layer) {
                found = top;
                break;
            }
            if (recursive) {
                if ((found = top->findLayer(layer, true)))
                    break;
            }
        }
    }
    if (found) {
        layerLookup.insert(layer, found);
        lastLayer = layer;
        lastLayerDrawer = found;
    }
    return found;
}

void G2DView::forgetLayerLookups(G2DViewLayer* drawer)
{
    if (!drawer)
        return;
    for (auto it = layerLookup.begin(); it != layerLookup.end();) {
        G2DViewLayer* cached = it.value();
        bool beneath = false;
        for (G2DViewLayer* up = cached; up; up = up->getParent())
            beneath = beneath || up == drawer;
        it = beneath ? layerLookup.erase(it) : it + 1;
    }
    lastLayer = nullptr;
    lastLayerDrawer = nullptr;
}

void G2DView::setModel(GKLayer* layer, G2DViewLayer* parent)
{
    if (!layer)
        return;
    auto* drawer = dynamic_cast<G2DViewLayer*>(
        GKGUISystem::getGUISystem().get2DDrawer(layer->getType(), layer->getModel(), nullptr));
    if (!drawer)
        drawer = new G2DViewLayer();
    drawer->setView(this);
    drawer->setParent(parent);
    drawer->setModel(layer);
    if (parent)
        const_cast<G2DViewLayer::LayerMap&>(parent->getLayers())[layer->getLevel()].append(drawer);
    else
        layers[layer->getLevel()].append(drawer);
    drawer->populate();
}

void G2DView::layerInserted(GKLayer* layer)
{
    if (!layer)
        return;
    setModel(layer, findLayer(layer->getLayer(), true));
    invalidate();
}

void G2DView::layerRemoved(GKLayer* layer)
{
    bool found = false;
    for (auto it = layers.begin(); it != layers.end() && !found; ++it) {
        QVector<G2DViewLayer*>& level = it.value();
        for (int i = 0; i < level.size(); ++i) {
            if (level[i]->getModel() == layer) {
                G2DViewLayer* gone = level.takeAt(i);
                forgetLayerLookups(gone);
                delete gone;
                found = true;
                break;
            }
            if (G2DViewLayer* inner = level[i]->findLayer(layer, true)) {
                forgetLayerLookups(inner);
                if (level[i]->layerRemoved(layer)) {
                    found = true;
                    break;
                }
            }
        }
    }
    if (found)
        invalidate();
}

void G2DView::objectLevelChanged(GKLayer* layer, uint oldLevel, uint newLevel)
{
    bool found = false;
    for (auto it = layers.begin(); it != layers.end() && !found; ++it) {
        QVector<G2DViewLayer*>& level = it.value();
        for (int i = 0; i < level.size(); ++i) {
            if (level[i]->getModel() == layer) {
                G2DViewLayer* moved = level.takeAt(i);
                layers[newLevel].append(moved);
                found = true;
                break;
            }
            if (level[i]->objectLevelChanged(layer, oldLevel, newLevel)) {
                found = true;
                break;
            }
        }
    }
    if (found)
        invalidate();
}

void G2DView::objectInserted(GKLayer* layer, GKGeoObject* object, GKGeoObject* before)
{
    G2DViewLayer* drawer = findLayer(layer, true);
    if (!drawer) {
        if (!layer)
            return;
        objectInserted(layer->getLayer(), layer, nullptr);
        drawer = findLayer(layer, true);
        if (!drawer)
            return;
    }
    objectInserted(layer, object, before, drawer);
}

void G2DView::objectInserted(
    GKLayer* layer, GKGeoObject* object, GKGeoObject* before, G2DViewLayer* layerDrawer)
{
    if (!object)
        return;
    G2DDrawer* drawer = GKGUISystem::getGUISystem().get2DDrawer(object->getType(), getModel(), object);
    if (!drawer)
        return;
    drawer->setModel(object);
    if (auto* asLayer = dynamic_cast<G2DViewLayer*>(drawer))
        asLayer->setView(this);
    if (!layerDrawer)
        return;
    switch (drawer->getRole()) {
    case G2DDrawer::ePlain:
        layerDrawer->addObject(object, drawer, before);
        break;
    default:
        // Roles 1 (background) and 2 (foreground) come with the drawers that use them.
        if (int(drawer->getRole()) == 2)
            foregroundDrawers.append(drawer);
        else
            backgroundDrawers.append(drawer);
        break;
    }
    if (!settingUp && layer && layer->getDrawMode() == GKLayer::eNeverDraw && !object->isTemporal()) {
        layer->setDrawMode(GKLayer::eAlwaysDraw);
        layer->setStatus(GKObject::eModified);
    }
    if (!settingUp)
        invalidate();
}

void G2DView::objectRemoved(GKLayer* layer, GKGeoObject* object)
{
    G2DDrawer* drawer = GKGUISystem::getGUISystem().find2DDrawer(object);
    if (!drawer)
        return;
    if (drawer->getRole() == G2DDrawer::ePlain) {
        if (G2DViewLayer* layerDrawer = findLayer(layer, true))
            layerDrawer->remove(drawer);
    } else {
        foregroundDrawers.removeAll(drawer);
        backgroundDrawers.removeAll(drawer);
    }
    invalidate();
}

void G2DView::objectMovedToNewLayer(GKLayer* from, GKLayer* to, GKGeoObject* object)
{
    G2DDrawer* drawer = GKGUISystem::getGUISystem().find2DDrawer(object);
    G2DViewLayer* fromDrawer = findLayer(from, true);
    G2DViewLayer* toDrawer = findLayer(to, true);
    if (!drawer || !fromDrawer || !toDrawer)
        return;
    fromDrawer->remove(drawer);
    toDrawer->addObject(object, drawer, nullptr);
    invalidate();
}

void G2DView::allObjectsRemoved(GKModel* model, GKType* type, bool subTypes)
{
    if (!type)
        return;
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        for (G2DViewLayer* layer : it.value())
            layer->allObjectsRemoved(model, type, subTypes);
    }
    invalidate();
}

void G2DView::selectAll()
{
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        for (G2DViewLayer* layer : it.value())
            layer->selectAll(getZoom());
    }
    invalidate();
}

void G2DView::inverseSelection()
{
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        for (G2DViewLayer* layer : it.value())
            layer->inverseSelection(getZoom());
    }
    invalidate();
}

void G2DView::setTimeContext(const GKContext& context)
{
    GView::setTimeContext(context);
    invalidate();
    emit timeContextChanged(this, getTimeContext());
}

void G2DView::setMode(GKViewMode* mode)
{
    GView::setMode(mode);
    invalidate();
    emit modeChanged(this);
}

void G2DView::setFilter(GKProblemNet* filter)
{
    GView::setFilter(filter);
    invalidate();
}

GDrawerHit* G2DView::findClicked(const QPointF& point, GKHitModifier modifier)
{
    GKPoint world = screen2World(point);
    G2DDrawContext context(this, clippingViewArea, getTimeContext());
    for (auto it = layers.constEnd(); it != layers.constBegin();) {
        --it;
        for (G2DViewLayer* layer : it.value()) {
            if (GDrawerHit* found = layer->hit(context, world, modifier))
                return found;
        }
    }
    return nullptr;
}

QVector<GDrawerHit*> G2DView::multiFindClicked(const QPointF& point, GKHitModifier modifier)
{
    QVector<GDrawerHit*> hits;
    GKPoint world = screen2World(point);
    G2DDrawContext context(this, clippingViewArea, getTimeContext());
    for (auto it = layers.constEnd(); it != layers.constBegin();) {
        --it;
        for (G2DViewLayer* layer : it.value())
            hits += layer->multiHit(context, world, modifier);
    }
    return hits;
}

// ---- drawing pass ----

void G2DView::invalidate()
{
    GView::invalidate();
    if (frameValid) {
        frameValid = false;
        update();
    }
}

void G2DView::showProgressOnNextDraw()
{
    showProgressOnNextDrawFlag = true;
}

void G2DView::invalidateAllGeometry()
{
    if (GKModel* shown = getModel()) {
        if (GKType* type = shown->getType(QStringLiteral("GKGeoObject")))
            shown->getCatalog().increaseTickByType(type);
    }
}

void G2DView::refresh()
{
    if (openGL || !pixmap)
        return;
    QPainter target(this);
    target.drawPixmap(0, 0, *pixmap);
}

void G2DView::setPainterMatrix(QPainter& target, bool replace)
{
    const GKPoint t = getGeneralTranslation();
    const GKBBox& area = getViewArea();
    QTransform matrix(transform.getResolutionX() / getZoom(), 0, 0, -transform.getResolutionY() / getZoom(),
        0, deviceHeight);
    matrix = QTransform(1, 0, 0, 1, t.x - area.from.x, t.y - area.from.y) * matrix;
    const double a = getRotationAngle();
    if (a != 0.0)
        matrix = QTransform(std::cos(a), std::sin(a), -std::sin(a), std::cos(a), 0, 0) * matrix;
    target.setWorldTransform(matrix, !replace);
}

void G2DView::paintEvent(QPaintEvent* event)
{
    if (!getModel() || resizeTimer.isActive())
        return;
    clippingViewArea = transform.clippingArea();
    if (openGL) {
        // QGLWidget's own paint path sets the context up (initializeGL, resizeGL) and swaps the buffers.
        const bool wasValid = frameValid;
        QGLWidget::paintEvent(event);
        if (!wasValid) {
            frameValid = true;
            emit frameDrawn(this);
        }
        return;
    }
    if (!frameValid) {
        frameValid = true;
        pixmap->fill(palette().brush(QPalette::Window).color());
        painter->begin(pixmap);
        setGeneralTranslation(getViewArea().center());
        setPainterMatrix(*painter, true);
        painter->setRenderHint(QPainter::Antialiasing, qualitySetting > 9);
        drawIt(eScreenDraw);
        painter->end();
        emit frameDrawn(this);
    }
    QPainter target(this);
    const QRect exposed = event ? event->rect() : rect();
    target.drawPixmap(exposed, *pixmap, exposed);
}

QImage G2DView::renderImage()
{
    QImage image(qMax(1, width()), qMax(1, height()), QImage::Format_RGB32);
    image.fill(palette().brush(QPalette::Window).color());
    const bool wasOpenGL = openGL;
    openGL = false;
    clippingViewArea = transform.clippingArea();
    painter->begin(&image);
    setGeneralTranslation(getViewArea().center());
    setPainterMatrix(*painter, true);
    drawIt(eScreenDraw);
    painter->end();
    openGL = wasOpenGL;
    return image;
}

void G2DView::initializeGL()
{
    glewInit();
    glDisable(GL_LIGHTING);
    glEnableClientState(GL_VERTEX_ARRAY);
    ensureScratch(2048);
    glVertexPointer(2, GL_DOUBLE, 0, vertexScratch.constData());
}

void G2DView::paintGL()
{
    // Another widget's context may have become current since the paint began.
    makeCurrent();
    primeFrameBuffers();
    myPaintGL();
}

void G2DView::myPaintGL()
{
    ensureScratch(2048);
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(2, GL_DOUBLE, 0, vertexScratch.constData());
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    if (qualitySetting > 9) {
        glShadeModel(GL_SMOOTH);
        glEnable(GL_MULTISAMPLE);
    } else {
        glShadeModel(GL_FLAT);
        glDisable(GL_MULTISAMPLE);
    }
    const GKPoint right = transform.screenOrthoProjection(QPointF(getScreenWidth(), 0));
    const GKPoint left = transform.screenOrthoProjection(QPointF(0, getScreenHeight()));
    const double ww = right.x - left.x;
    const double wh = right.y - left.y;
    setGeneralTranslation(getViewArea().center());
    glViewport(0, 0, getScreenWidth(), getScreenHeight());
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(-ww / 2, ww / 2, -wh / 2, wh / 2, 1, 600);
    const QColor background = palette().brush(QPalette::Window).color();
    glClearColor(background.redF(), background.greenF(), background.blueF(), 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDisable(GL_POLYGON_STIPPLE);
    glDisable(GL_LINE_STIPPLE);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotated(getRotationAngle() * 180.0 / pi, 0, 0, 1);
    glTranslated(0, 0, -200);
    drawIt(eScreenDraw);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glPopAttrib();
    glDisableClientState(GL_VERTEX_ARRAY);
}

G2DUpdateGeometryContext G2DView::getUpdateContext(G2DViewDrawMode mode) const
{
    QList<G2DView*> views;
    if (GGui* gui = getGui()) {
        for (GViewWindow* window : gui->getOpenViews()) {
            if (auto* view = qobject_cast<G2DView*>(window->getView()))
                views.append(view);
        }
    }
    if (!views.contains(const_cast<G2DView*>(this)))
        views.append(const_cast<G2DView*>(this));
    G2DUpdateGeometryContext context(views);
    context.fullDraw = mode == ePrintDraw;
    return context;
}

void G2DView::drawIt(G2DViewDrawMode mode)
{
    G2DDrawContext context(this, clippingViewArea, getTimeContext());
    if (drawing)
        return;
    drawMode = mode;
    context.fullDraw = mode == ePrintDraw;
    drawing = true;
    std::clock_t started = 0;
    if (showProgressOnNextDrawFlag && !GKSystem::getSystem().getInHideMode() && getModel()) {
        started = std::clock();
        progressTask = GKSystem::getSystem().createTask(getModel(), nullptr);
        if (progressTask) {
            progressTask->setName(tr("Drawing View"));
            progressTask->setTotalSteps(int(getModel()->getGeoModel().nbObjects()));
            progressTask->setCancelable(false);
            progressTask->setProcessEvents(false);
            progressCount = 0;
            progressTask->start(nullptr, 250);
        }
    }
    prepareDraw(getUpdateContext(mode));
    G2DViewLayer* first = nullptr;
    if (!layers.isEmpty() && !layers.first().isEmpty())
        first = layers.first().first();
    if (first) {
        for (G2DDrawer* drawer : qAsConst(backgroundDrawers))
            first->draw(context, drawer->getModel(), drawer);
    }
    for (GKHitModifier modifier : { eUnselectedObjects, eSelectedObjects }) {
        for (auto it = layers.constBegin(); it != layers.constEnd(); ++it) {
            for (G2DViewLayer* layer : it.value())
                layer->draw(context, modifier);
        }
    }
    GToolBar* tools = getToolBar();
    GTool* tool = tools ? tools->currentTool() : nullptr;
    if (tool && tool->getView() && tool->getView()->getModel() == getModel()) {
        if (openGL)
            glPushAttrib(GL_ALL_ATTRIB_BITS);
        tool->draw();
        if (openGL)
            glPopAttrib();
    }
    if (!selectionArea.isUndefined()) {
        if (openGL)
            glPushAttrib(GL_ALL_ATTRIB_BITS);
        setPen(QPen(QBrush(Qt::black), 0, Qt::DashLine));
        setBrush(Qt::NoBrush);
        drawBBox(selectionArea, true);
        if (openGL)
            glPopAttrib();
    }
    if (!floatingString.isEmpty()) {
        if (openGL)
            glColor3f(0, 0, 0);
        GKPoint anchor = floatingPoint;
        if (floatingPosition == eFloatingRight)
            anchor.x += getZoom() * 16 / transform.getResolutionX();
        drawText(anchor, floatingString, 0);
    }
    if (first) {
        for (G2DDrawer* drawer : qAsConst(foregroundDrawers))
            first->draw(context, drawer->getModel(), drawer);
    }
    if (!context.fullDraw) {
        const QImage& logo = getLogoImage();
        if (showVemoraLogo && !logo.isNull()) {
            if (openGL) {
                drawGLImage(&logo, getScreenWidth() - logo.width() - 6, getScreenHeight() - 6);
            } else if (painter->isActive()) {
                painter->save();
                painter->setWorldMatrixEnabled(false);
                painter->drawImage(getScreenWidth() - logo.width() - 6, 6, logo);
                painter->restore();
            }
        }
        const bool shown[3] = { masterView, getTimeContext().isAggregated(), getFilter() != nullptr };
        int x = 5;
        for (int i = 0; i < 3; ++i) {
            const QImage* image = statusImages[i];
            if (shown[i] && image && !image->isNull()) {
                if (openGL) {
                    drawGLImage(image, x, image->height() + 5);
                } else if (painter->isActive()) {
                    painter->save();
                    painter->setWorldMatrixEnabled(false);
                    painter->drawImage(x, getScreenHeight() - image->height(), *image);
                    painter->restore();
                }
            }
            x += (image ? image->width() : 24) + 5;
        }
    }
    if (progressTask) {
        progressTask->end(1);
        progressTask = nullptr;
    }
    showProgressOnNextDrawFlag = false;
    drawing = false;
    // Processor ticks per second differ between platforms: the message is in seconds everywhere.
    if (started)
        qDebug("DRAW TOOK %.2f s Using %i threads", double(std::clock() - started) / double(CLOCKS_PER_SEC),
            int(nbthreadsGUI));
}

void G2DView::prepareDraw(const G2DUpdateGeometryContext& context)
{
    resetVisibilityByType();
    GKModel* shown = getModel();
    const auto* drawers = shown ? GKGUISystem::getGUISystem().get2DDrawers(shown) : nullptr;
    // Drawers read every view's mode while they prepare: its lazy parts are filled here, and a mode whose
    // values come from Python functions is read by the GUI thread alone.
    bool serial = false;
    for (G2DView* view : context.views) {
        G2DDrawContext::initMode(view);
        serial = serial || readsPythonValues(G2DDrawContext::modeOf(view));
    }
    if (nbthreadsGUI <= 1 || !drawers || serial) {
        for (auto it = layers.constBegin(); it != layers.constEnd(); ++it) {
            for (G2DViewLayer* layer : it.value())
                layer->prepareDraw(context);
        }
        return;
    }
    if (threads.size() != int(nbthreadsGUI)) {
        qDeleteAll(threads);
        threads.clear();
        for (unsigned int i = 0; i < nbthreadsGUI; ++i)
            threads.append(new G2DViewThread(this));
    }
    for (int i = 0; i < threads.size(); ++i) {
        threads[i]->setWork(drawers, &context, unsigned(i), nbthreadsGUI);
        threads[i]->start(QThread::InheritPriority);
    }
    for (G2DViewThread* thread : qAsConst(threads))
        thread->wait();
}

bool G2DView::readsPythonValues(const GKViewMode& mode)
{
    for (GKViewModeStyle* style : mode.getStyles()) {
        const GKColumn* column = style ? style->getColumn() : nullptr;
        if (column && column->getStoreType() == GKColumn::ePythonFunction)
            return true;
    }
    return false;
}

void G2DView::prepareDrawDrawer(
    const G2DUpdateGeometryContext& context, GKGeoObject* object, G2DDrawer* drawer)
{
    GDrawer::DrawedType state = GDrawer::eDraw;
    if (drawer->isHided(this) || (qualitySetting > 4 && !willBeVisible(object->getType()))) {
        state = GDrawer::eHidden;
    } else {
        drawer->updateGeometry(context);
        if (!context.fullDraw) {
            switch (drawer->fastDiscard(clippingViewArea)) {
            case G2DDrawer::eDiscard:
                state = GDrawer::eOutOfView;
                break;
            case G2DDrawer::eCheckBBox: {
                const GKBBox box = drawer->getBBox(this);
                if (!box.isUndefined() && !clippingViewArea.i_intersects(box)
                    && !box.i_intersects(clippingViewArea))
                    state = GDrawer::eOutOfView;
                break;
            }
            default:
                break;
            }
        }
        if (state == GDrawer::eDraw && qualitySetting > 4 && getMode()
            && getMode()->getRange(getZoom(), 5, object, getTimeContext()))
            state = GDrawer::eHidden;
    }
    drawer->markAsDrawed(this, state);
    if (state == GDrawer::eDraw) {
        if (QVector<GKGeoObject*>* tops = object->getTopObjects()) {
            for (GKGeoObject* top : *tops) {
                if (G2DDrawer* topDrawer = GKGUISystem::getGUISystem().find2DDrawer(top))
                    prepareDrawDrawer(context, top, topDrawer);
            }
        }
    }
    if (showProgressOnNextDrawFlag && progressTask) {
        QMutexLocker lock(&workerLock);
        progressTask->stepTask(progressCount, -1);
        ++progressCount;
    }
}

void G2DView::resetVisibilityByType()
{
    visibilityByType.fill(-1);
}

bool G2DView::willBeVisible(GKType* type)
{
    if (!type)
        return true;
    QMutexLocker lock(&workerLock);
    const int position = int(type->getVectorPos());
    // The cache holds the type's own position too: it grows to that position plus one, new entries unknown.
    while (visibilityByType.size() <= position)
        visibilityByType.append(-1);
    int& entry = visibilityByType[position];
    if (entry == 1 || entry == 0)
        return entry == 1;
    GGui* gui = getGui();
    const bool visible = gui ? gui->willBeVisible(this, type) : true;
    entry = visible ? 1 : 0;
    return visible;
}

// ---- preferences and state ----

void G2DView::applyPreferences()
{
    GKModel* shown = getModel();
    if (!shown)
        return;
    GKPreferencesValues& values = shown->getPreferences();
    QColor background;
    background.setNamedColor(values.getValue(QStringLiteral("GGui::View2D::BackgroundColor")));
    if (background.isValid()) {
        QPalette colours = palette();
        colours.setBrush(QPalette::Window, QBrush(background));
        setPalette(colours);
    }
    bool ok = false;
    const unsigned int quality = values.getValue(QStringLiteral("GGui::View2D::qualitySetting")).toUInt(&ok);
    if (ok)
        qualitySetting = qMin(quality, 10u);
    if (values.getValue(QStringLiteral("GGui::View2D::UseThreads")).toInt() > 0)
        nbthreadsGUI = unsigned(qMax(1, QThread::idealThreadCount()));
    else
        nbthreadsGUI = 1;
    transform.setRotationAngle(
        values.getValue(QStringLiteral("GGui::View2D::RotationAngle")).toDouble() * pi / 180.0);
    G2DGKNodeDrawer::yellowBoxInYellow
        = values.getValue(QStringLiteral("3D::General::DrawYellowBoxesAsYellow")).toInt() == 1;
}

void G2DView::preferencesChanged()
{
    applyPreferences();
    GView::preferencesChanged();
}

QString G2DView::store()
{
    return storeText(getViewArea().center(), getZoom(), getTimeContext());
}

QString G2DView::storeText(const GKPoint& c, double zoom, const GKContext& time)
{
    return QStringLiteral("<view ") + QStringLiteral("x=\"%1\" ").arg(c.x)
        + QStringLiteral("y=\"%1\" ").arg(c.y) + QStringLiteral("z=\"%1\" ").arg(c.z)
        + QStringLiteral("zoom=\"%1\" ").arg(zoom)
        + QStringLiteral("tfrom=\"%1\" ").arg(time.getFrom().toString(Qt::ISODate))
        + QStringLiteral("tto=\"%1\" ").arg(time.getTo().toString(Qt::ISODate))
        + QStringLiteral("tnow=\"%1\" ").arg(time.getNow().toString(Qt::ISODate))
        + QStringLiteral("aggregated=\"%1\" ").arg(time.isAggregated() ? 1 : 0) + QStringLiteral("/>");
}

void G2DView::restore(QDomNode& node)
{
    if (node.isNull())
        return;
    const QDomElement element = node.toElement();
    GKContext context;
    context.setTime(readTime(element, QStringLiteral("tfrom")), readTime(element, QStringLiteral("tto")),
        readTime(element, QStringLiteral("tnow")), 0);
    context.setAggregated(element.attribute(QStringLiteral("aggregated")).toInt() > 0);
    setTimeContext(context);
    zoom(element.attribute(QStringLiteral("zoom")).toDouble(), true);
    pan(GKPoint(element.attribute(QStringLiteral("x")).toDouble(),
            element.attribute(QStringLiteral("y")).toDouble(),
            element.attribute(QStringLiteral("z")).toDouble()),
        true);
}

bool G2DView::saveSnapshot(QPixmap& target, GKBBox, bool)
{
    target = QPixmap::fromImage(renderImage());
    return !target.isNull();
}

// ---- pens, brushes and primitives ----

void G2DView::setPen(Qt::PenStyle style)
{
    QPen pen = currentPen;
    pen.setStyle(style);
    setPen(pen);
}

void G2DView::setPen(const QColor& color)
{
    setPen(QPen(color));
}

void G2DView::setPen(const QPen& pen)
{
    currentPen = pen;
    if (painter->isActive())
        painter->setPen(pen);
}

void G2DView::setBrush(Qt::BrushStyle style)
{
    QBrush brush = currentBrush;
    brush.setStyle(style);
    setBrush(brush);
}

void G2DView::setBrush(const QColor& color)
{
    setBrush(QBrush(color));
}

void G2DView::setBrush(const QBrush& brush)
{
    currentBrush = brush;
    if (painter->isActive())
        painter->setBrush(brush);
}

QPen G2DView::getPen() const
{
    return currentPen;
}

QBrush G2DView::getBrush() const
{
    return currentBrush;
}

void G2DView::setAntialiasing(bool on)
{
    if (openGL) {
        makeCurrent();
        if (on)
            glEnable(GL_MULTISAMPLE);
        else
            glDisable(GL_MULTISAMPLE);
    } else {
        painter->setRenderHint(QPainter::Antialiasing, on);
    }
}

double G2DView::calculatePenSizeFromPixels(double pixels) const
{
    return openGL ? pixels : getZoom() * pixels / transform.getResolutionX();
}

double G2DView::calculatePenSizeFromMeters(double metres) const
{
    const double pixels
        = G2DViewTransform::toPixels(metres * transform.getResolutionX() / getZoom(), qualitySetting);
    if (openGL)
        return pixels;
    return pixels < 1.0 ? getZoom() / transform.getResolutionX() : metres;
}

bool G2DView::setGLPen(const QPen& pen)
{
    if (pen.style() == Qt::NoPen)
        return false;
    const QColor c = pen.color();
    glColor4f(c.redF(), c.greenF(), c.blueF(), c.alphaF());
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    switch (pen.style()) {
    case Qt::DashLine:
    case Qt::CustomDashLine:
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(2, 0x0F0F);
        break;
    case Qt::DotLine:
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, 0x9999);
        break;
    case Qt::DashDotLine:
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, 0xBEBE);
        break;
    case Qt::DashDotDotLine:
        glEnable(GL_LINE_STIPPLE);
        glLineStipple(1, 0xFD5F);
        break;
    case Qt::MPenStyle:
        break;
    default:
        glDisable(GL_LINE_STIPPLE);
        break;
    }
    glLineWidth(pen.width() > 0 ? GLfloat(pen.width()) : 1.0f);
    return true;
}

bool G2DView::setGLBrush(const QBrush& brush)
{
    if (brush.style() == Qt::NoBrush)
        return false;
    const QColor c = brush.color();
    glColor4f(c.redF(), c.greenF(), c.blueF(), c.alphaF());
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    if (const unsigned char* pattern = hatchPattern(brush.style())) {
        GLubyte stipple[128];
        for (int row = 0; row < 32; ++row) {
            for (int column = 0; column < 4; ++column)
                stipple[row * 4 + column] = pattern[row % 8];
        }
        glEnable(GL_POLYGON_STIPPLE);
        glPolygonStipple(stipple);
    } else if (brush.style() == Qt::TexturePattern) {
        printf("Qt::TexturePattern\n");
    } else {
        glDisable(GL_POLYGON_STIPPLE);
    }
    return true;
}

void G2DView::drawScratch(unsigned int primitive, int n, bool fill)
{
    const bool arrays = qualitySetting > 5 && GKGUISystem::openGLVersion > 19999;
    if (arrays) {
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glVertexPointer(2, GL_DOUBLE, 0, vertexScratch.constData());
        if (glLockArraysEXT)
            glLockArraysEXT(0, n);
    }
    auto drawOnce = [&]() {
        if (arrays) {
            glDrawElements(primitive, n, GL_UNSIGNED_INT, indexScratch.constData());
        } else {
            glBegin(primitive);
            for (int i = 0; i < n; ++i)
                glVertex2f(GLfloat(vertexScratch[2 * i]), GLfloat(vertexScratch[2 * i + 1]));
            glEnd();
        }
    };
    if (fill && setGLBrush(currentBrush))
        drawOnce();
    if (setGLPen(currentPen))
        drawOnce();
    if (arrays && glUnlockArraysEXT)
        glUnlockArraysEXT();
}

void G2DView::drawLine(double x1, double y1, double x2, double y2)
{
    const GKPoint t = getGeneralTranslation();
    if (openGL) {
        ensureScratch(2);
        vertexScratch[0] = x1 - t.x;
        vertexScratch[1] = y1 - t.y;
        vertexScratch[2] = x2 - t.x;
        vertexScratch[3] = y2 - t.y;
        drawScratch(GL_LINES, 2, false);
    } else if (painter->isActive()) {
        painter->drawLine(QLineF(x1 - t.x, y1 - t.y, x2 - t.x, y2 - t.y));
    }
}

void G2DView::drawLine(const GKPoint& a, const GKPoint& b)
{
    drawLine(a.x, a.y, b.x, b.y);
}

void G2DView::drawPolyline(const GKPoints& points, int start, int count, bool translate)
{
    const int total = points.size();
    if (total == 0 || start < 0 || start >= total)
        return;
    if (count == 0)
        count = total - start;
    if (count < 0 || start + count > total)
        return;
    const GKPoint t = translate ? getGeneralTranslation() : GKPoint();
    if (openGL) {
        ensureScratch(count);
        for (int i = 0; i < count; ++i) {
            vertexScratch[2 * i] = points[start + i].x - t.x;
            vertexScratch[2 * i + 1] = points[start + i].y - t.y;
        }
        drawScratch(GL_LINE_STRIP, count, false);
        return;
    }
    if (!painter->isActive())
        return;
    if (scratchPoints.size() < count)
        scratchPoints.resize(count);
    for (int i = 0; i < count; ++i)
        scratchPoints[i] = QPointF(points[start + i].x - t.x, points[start + i].y - t.y);
    if (count == 2)
        painter->drawLine(scratchPoints[0], scratchPoints[1]);
    else
        painter->drawPolyline(scratchPoints.constData(), count);
}

void G2DView::drawPolygon(const GKPoints& points, int count, bool translate)
{
    const int total = points.size();
    if (count <= 0 || count > total)
        count = total;
    if (count == 0)
        return;
    const GKPoint t = translate ? getGeneralTranslation() : GKPoint();
    if (openGL) {
        ensureScratch(count);
        for (int i = 0; i < count; ++i) {
            vertexScratch[2 * i] = points[i].x - t.x;
            vertexScratch[2 * i + 1] = points[i].y - t.y;
        }
        drawScratch(GL_POLYGON, count, true);
        return;
    }
    if (!painter->isActive())
        return;
    if (scratchPoints.size() < count)
        scratchPoints.resize(count);
    for (int i = 0; i < count; ++i)
        scratchPoints[i] = QPointF(points[i].x - t.x, points[i].y - t.y);
    painter->drawPolygon(scratchPoints.constData(), count);
}

void G2DView::drawBBox(const GKBBox& box, bool translate)
{
    GKPoints corners;
    if (openGL) {
        corners.append(GKPoint(box.from.x, box.from.y, 0));
        corners.append(GKPoint(box.to.x, box.from.y, 0));
        corners.append(GKPoint(box.to.x, box.to.y, 0));
        corners.append(GKPoint(box.from.x, box.to.y, 0));
        const GKPoint t = translate ? getGeneralTranslation() : GKPoint();
        ensureScratch(4);
        for (int i = 0; i < 4; ++i) {
            vertexScratch[2 * i] = corners[i].x - t.x;
            vertexScratch[2 * i + 1] = corners[i].y - t.y;
        }
        drawScratch(GL_QUADS, 4, true);
        return;
    }
    corners.append(GKPoint(box.from.x, box.from.y, 0));
    corners.append(GKPoint(box.from.x, box.to.y, 0));
    corners.append(GKPoint(box.to.x, box.to.y, 0));
    corners.append(GKPoint(box.to.x, box.from.y, 0));
    drawPolygon(corners, 4, true);
}

void G2DView::drawPoint(const GKPoint& point)
{
    const GKPoint t = getGeneralTranslation();
    if (openGL) {
        ensureScratch(1);
        vertexScratch[0] = point.x - t.x;
        vertexScratch[1] = point.y - t.y;
        glPointSize(1.0f);
        if (setGLPen(currentPen)) {
            glBegin(GL_POINTS);
            glVertex2f(GLfloat(vertexScratch[0]), GLfloat(vertexScratch[1]));
            glEnd();
        }
    } else if (painter->isActive()) {
        painter->drawPoint(QPointF(point.x - t.x, point.y - t.y));
    }
}

void G2DView::drawSelPoint(const GKPoint& point, double size)
{
    if (size == 0.0)
        size = 1.0;
    const GKPoint t = getGeneralTranslation();
    if (openGL) {
        glPointSize(GLfloat(2.0 * size));
        if (setGLPen(currentPen)) {
            glBegin(GL_POINTS);
            glVertex2f(GLfloat(point.x - t.x), GLfloat(point.y - t.y));
            glEnd();
        }
    } else if (painter->isActive()) {
        const double half = getZoom() * size / transform.getResolutionX();
        painter->drawRect(QRectF(point.x - t.x - half, point.y - t.y - half, 2 * half, 2 * half));
    }
}

void G2DView::drawCircle(const GKPoint& centre, double radius, bool translate)
{
    const GKPoint t = translate ? getGeneralTranslation() : GKPoint();
    const double cx = centre.x - t.x;
    const double cy = centre.y - t.y;
    if (!openGL) {
        if (painter->isActive())
            painter->drawEllipse(QRectF(cx - radius, cy - radius, 2 * radius, 2 * radius));
        return;
    }
    const unsigned int zoomWhole = unsigned(qMax(1.0, getZoom()));
    unsigned int segments = 2880u / zoomWhole;
    if (segments < 16)
        segments = 15;
    ensureScratch(int(segments) + 1);
    const float step = float(2 * pi / segments);
    for (unsigned int i = 0; i <= segments; ++i) {
        vertexScratch[2 * i] = float(std::cos(float(step * i))) * radius + cx;
        vertexScratch[2 * i + 1] = float(std::sin(float(step * i))) * radius + cy;
    }
    drawScratch(GL_POLYGON, int(segments) + 1, true);
}

void G2DView::drawText(const GKPoint& point, const QString& text, double size)
{
    if (text.isEmpty())
        return;
    if (size > 0
        && G2DViewTransform::toPixels(size * transform.getResolutionX() / getZoom(), qualitySetting) <= 4)
        return;
    const double pixels = size > 0 ? size * transform.getResolutionX() / getZoom() : 14.0;
    if (openGL) {
        // Text over OpenGL goes through a painter on the widget, in widget pixels.
        const QPointF at = transform.world2Screen(point, qualitySetting);
        QPainter overlay(this);
        QFont font = overlay.font();
        font.setPixelSize(qMax(1, int(pixels)));
        overlay.setFont(font);
        overlay.setPen(currentPen);
        overlay.drawText(at, text);
        return;
    }
    if (!painter->isActive())
        return;
    const GKPoint t = getGeneralTranslation();
    painter->save();
    painter->translate(point.x - t.x, point.y - t.y);
    painter->scale(getZoom() / transform.getResolutionX(), -getZoom() / transform.getResolutionY());
    QFont font = painter->font();
    font.setPixelSize(qMax(1, int(pixels)));
    painter->setFont(font);
    painter->drawText(QRectF(0, 0, 50000, 50000), Qt::AlignLeft, text);
    painter->restore();
}

void G2DView::drawGLImage(const QImage* image, int x, int y)
{
    if (!image || image->isNull() || !openGL)
        return;
    const QImage bits = image->convertToFormat(QImage::Format_ARGB32);
    GLint matrixMode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &matrixMode);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glOrtho(0, getScreenWidth(), 0, getScreenHeight(), -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    glRasterPos2i(x, y);
    glPushAttrib(GL_ENABLE_BIT | GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glPixelZoom(1.0f, -1.0f);
    glDrawPixels(bits.width(), bits.height(), GL_BGRA, GL_UNSIGNED_BYTE, bits.constBits());
    glPopAttrib();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GLenum(matrixMode));
}

// ---- sized shapes, text and display lists ----

namespace {
// Text calibration: the font's pixel height measured on the first sized text, and the zoom then.
float calibratedHeight = 0.0f;
float calibratedZoom = 0.0f;
int calibratedPixels = 0;

// Outline of the star in the unit square, closed.
const double starOutline[11][2] = { { 0.5, 1.0 }, { 0.62, 0.62 }, { 1.0, 0.62 }, { 0.69, 0.38 }, { 0.81, 0 },
    { 0.5, 0.23 }, { 0.19, 0 }, { 0.31, 0.38 }, { 0, 0.62 }, { 0.38, 0.62 }, { 0.5, 1.0 } };
} // namespace

double G2DView::toWorldSize(double size, GKSizeUnits units) const
{
    return units == eGKSizeMeters ? size : pixel2Unit(size, G2DViewTransform::eHorizontal);
}

void G2DView::drawCircle(const GKPoint& centre, double radius, GKSizeUnits units, bool translate)
{
    drawCircle(centre, toWorldSize(radius, units), translate);
}

void G2DView::drawStar(const GKPoint& centre, double size, GKSizeUnits units)
{
    const double s = toWorldSize(size, units);
    const double d = 2.0 * s;
    const GKPoint t = getGeneralTranslation();
    const double x0 = float(centre.x - t.x - s);
    const double y0 = float(centre.y - t.y - s);
    if (openGL) {
        ensureScratch(12);
        vertexScratch[0] = x0 + s;
        vertexScratch[1] = y0 + s;
        for (int i = 0; i < 11; ++i) {
            vertexScratch[2 * (i + 1)] = x0 + d * starOutline[i][0];
            vertexScratch[2 * (i + 1) + 1] = y0 + d * starOutline[i][1];
        }
        drawScratch(GL_TRIANGLE_FAN, 12, true);
        return;
    }
    if (size < 1.0 || !painter->isActive())
        return;
    QPointF points[11];
    for (int i = 0; i < 11; ++i)
        points[i] = QPointF(x0 + d * starOutline[i][0], y0 + d * (1.0 - starOutline[i][1]));
    painter->drawPolygon(points, 11);
}

void G2DView::drawArrow(const GKPoint& tip, const GKPoint& toward, double length, GKPoints* out)
{
    const GKPoint base = tip.areEqual2D(toward, 0.0) ? tip : tip.lDist(toward, length);
    GKPoints head;
    head.append(base.rotate2D(tip, pi / 6.0));
    head.append(tip);
    head.append(base.rotate2D(tip, -pi / 6.0));
    if (out)
        *out = head;
    drawPolygon(head, 0, true);
}

void G2DView::drawPolygonStrip(const GKPoints& points, int count)
{
    const int n = count <= 0 || count > points.size() ? points.size() : count;
    if (n == 0)
        return;
    if (!openGL) {
        drawPolygon(points, n, true);
        return;
    }
    const GKPoint t = getGeneralTranslation();
    ensureScratch(n);
    int k = 0;
    for (int j = 0; j < n / 2; ++j) {
        vertexScratch[2 * k] = points[j].x - t.x;
        vertexScratch[2 * k + 1] = points[j].y - t.y;
        ++k;
        vertexScratch[2 * k] = points[n - 1 - j].x - t.x;
        vertexScratch[2 * k + 1] = points[n - 1 - j].y - t.y;
        ++k;
    }
    if (n % 2) {
        vertexScratch[2 * k] = points[n / 2].x - t.x;
        vertexScratch[2 * k + 1] = points[n / 2].y - t.y;
        ++k;
    }
    drawScratch(GL_TRIANGLE_STRIP, k, true);
}

void G2DView::drawDisplayList(unsigned int list, const GKPoints* points, int count, bool centred)
{
    if (!openGL || list == 0)
        return;
    if (setGLBrush(currentBrush))
        glCallList(list);
    if (!setGLPen(currentPen))
        return;
    if (!points) {
        glCallList(list);
        return;
    }
    const int n = count <= 0 || count > points->size() ? points->size() : count;
    const GKPoint c = centred ? points->center() : GKPoint();
    ensureScratch(n);
    for (int i = 0; i < n; ++i) {
        vertexScratch[2 * i] = (*points)[i].x - c.x;
        vertexScratch[2 * i + 1] = (*points)[i].y - c.y;
    }
    drawScratch(GL_POLYGON, n, false);
}

void G2DView::drawText(const GKPoint& point, const QString& text, bool turnsWithMap, double size, double,
    double angle, GKPoints* box)
{
    drawTextAt(point, text, turnsWithMap, size, angle, box, false);
}

void G2DView::drawTextCentered(
    const GKPoint& point, const QString& text, bool turnsWithMap, double size, double angle, GKPoints* box)
{
    drawTextAt(point, text, turnsWithMap, size, angle, box, true);
}

void G2DView::drawTextAt(const GKPoint& point, const QString& text, bool turnsWithMap, double size,
    double angle, GKPoints* box, bool centred)
{
    if (text.isEmpty())
        return;
    const double resolution = transform.getResolutionX();
    if (size > 0 && G2DViewTransform::toPixels(size * resolution / getZoom(), qualitySetting) <= 4)
        return;
    const double rotationDegrees = getRotationAngle() * 180.0 / pi;
    std::unique_ptr<QPainter> overlay;
    QPainter* target = painter;
    if (openGL) {
        // Text over OpenGL goes through a painter on the widget, in widget pixels.
        overlay = std::make_unique<QPainter>(this);
        target = overlay.get();
        target->translate(transform.world2Screen(point, qualitySetting));
        if (turnsWithMap && getRotationAngle() != 0.0)
            target->rotate(-rotationDegrees);
    } else {
        if (!painter->isActive())
            return;
        painter->save();
        const GKPoint t = getGeneralTranslation();
        painter->translate(point.x - t.x, point.y - t.y);
        painter->scale(getZoom() / resolution, -getZoom() / transform.getResolutionY());
        if (!turnsWithMap && getRotationAngle() != 0.0)
            painter->rotate(rotationDegrees);
    }
    target->setPen(currentPen);
    double f = 1.0;
    if (size > 0) {
        if (calibratedHeight <= 0.0f) {
            calibratedPixels = QFontMetrics(target->font()).height();
            calibratedHeight = float(calibratedPixels * getZoom() / resolution);
            calibratedZoom = float(getZoom());
        }
        f = (calibratedZoom / getZoom()) * (size / calibratedHeight);
        target->scale(f, f);
    } else if (!centred) {
        QFont font = target->font();
        font.setPixelSize(14);
        target->setFont(font);
    }
    if (angle != 0.0)
        target->rotate(angle * 180.0 / pi);
    QRect bounds;
    if (centred) {
        const QRect measured = QFontMetrics(target->font()).boundingRect(text);
        const int w = measured.width();
        const int h = measured.height();
        target->drawText(QRect(-w / 2, -h / 2, getScreenWidth(), getScreenHeight()),
            Qt::AlignLeft | Qt::AlignTop, text, &bounds);
    } else {
        target->drawText(QRect(0, 0, 50000, 50000), Qt::AlignLeft, text, &bounds);
    }
    if (!openGL)
        painter->restore();
    overlay.reset();
    if (!box)
        return;
    const double unit = getZoom() / resolution;
    box->clear();
    if (centred) {
        const double hw = bounds.width() * f * unit * 0.5;
        const double hh = bounds.height() * f * unit * 0.5;
        box->append(GKPoint(point.x - hw, point.y - hh, 0));
        box->append(GKPoint(point.x - hw, point.y + hh, 0));
        box->append(GKPoint(point.x + hw, point.y + hh, 0));
        box->append(GKPoint(point.x + hw, point.y - hh, 0));
        box->rotate(point, -angle);
        return;
    }
    const double w = qMax(0.1, bounds.width() * f * unit);
    const double h = qMax(0.1, bounds.height() * f * unit);
    box->append(GKPoint(0, 0, 0));
    box->append(GKPoint(w, 0, 0));
    box->append(GKPoint(w, -h, 0));
    box->append(GKPoint(0, -h, 0));
    box->rotate(GKPoint(), turnsWithMap ? -angle : -angle - getRotationAngle());
    box->translate(point);
}
