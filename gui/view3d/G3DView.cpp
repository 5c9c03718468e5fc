#include "gui/view3d/G3DView.h"

#include "gui/drawers2d/GDrawerHit.h"
#include "gui/editors/GEditor.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/mainwindow/GGui.h"
#include "gui/view3d/G3DDrawContext.h"
#include "gui/view3d/G3DDrawer.h"
#include "gui/view3d/G3DGKFloorDrawer.h"
#include "gui/view3d/G3DGKSectionDrawer.h"
#include "gui/view3d/G3DViewWindow.h"
#include "kernel/commands/view/GKCameraPoseCmds.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSignalRouter.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKTask.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/geometry/GKSegment.h"
#include "kernel/scene/GK3DPreferences.h"
#include "kernel/scene/GK3DSystem.h"
#include "kernel/scene/GKCamera.h"
#include "kernel/scene/GKFloor.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDebug>
#include <QDomElement>
#include <QGLFramebufferObject>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMouseEvent>
#include <QPixmap>
#include <QStatusBar>

#include <GL/gl.h>
#include <GL/glu.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace {

const double pi = 3.14159265358979323846;

// The select buffer never grows beyond this many entries, however many objects lie under the cursor.
const int maximumSelectBuffer = 512 * 1024;

GKPoint translated(const GKPoint& p, const GKPoint& t)
{
    return GKPoint(p.x - t.x, p.y - t.y, p.z);
}

QGLFormat viewFormat()
{
    QGLFormat format(QGL::SampleBuffers | QGL::AlphaChannel);
    return format;
}

// Restores the cursor on every way out.
struct WaitCursor
{
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

} // namespace

G3DView::G3DView(QWidget* parent, const QGLWidget* shared)
    : GView(viewFormat(), parent, shared)
    , window(qobject_cast<G3DViewWindow*>(parent))
{
    setAcceptDrops(true);
    setMinimumSize(250, 250);
    setFocusPolicy(Qt::ClickFocus);
    showProgressOnNextDrawFlag = true;
    progressTask = nullptr;
    progressCount = 0;
    frameClock.start();
}

G3DView::~G3DView()
{
    if (GKModel* model = getModel()) {
        if (const QMap<GKGeoObject*, G3DDrawer*>* all = GKGUISystem::getGUISystem().get3DDrawers(model)) {
            for (G3DDrawer* drawer : *all)
                drawer->viewRemoved(this);
        }
    }
}

QString G3DView::getClassName() const
{
    return QStringLiteral("G3DView");
}

QWidget* G3DView::getWidget()
{
    return this;
}

void G3DView::invalidate()
{
    update();
}

void G3DView::showProgressOnNextDraw() { }
void G3DView::selectAll() { }
void G3DView::inverseSelection() { }
void G3DView::panToObject(const GKGeoObject*) { }
void G3DView::clear() { }
void G3DView::copy() { }
void G3DView::cut() { }
void G3DView::paste() { }

// ---- the view's XML ----

QString G3DView::store()
{
    // Without a camera 0 is written, which names no object.
    return QStringLiteral("<view camera=\"%1\" />").arg(camera ? camera->getId() : 0u);
}

void G3DView::restore(QDomNode& node)
{
    if (node.isNull() || !getModel())
        return;
    const QString text = node.toElement().attribute(QStringLiteral("camera"), QStringLiteral("0"));
    bool ok = false;
    const unsigned int id = text.toUInt(&ok);
    if (!ok)
        return;
    if (auto* stored = dynamic_cast<GKCamera*>(getModel()->getCatalog().find(id)))
        setCamera(stored);
}

// ---- model ----

void G3DView::setGui(GGui* gui, GKModel* model, GToolBar* toolBar)
{
    GView::setGui(gui, model, toolBar);
    if (!model)
        return;
    GKGUISystem& registry = GKGUISystem::getGUISystem();
    if (const QMap<GKGeoObject*, G3DDrawer*>* all = registry.get3DDrawers(model)) {
        for (G3DDrawer* drawer : *all)
            drawer->viewAdded(this);
    }
    GKGeoModel& geo = model->getGeoModel();
    for (GKLayer* layer : geo.getLayers()) {
        layerParents.remove(layer);
        addLayer(layer);
    }
    GKType* floorType = model->getType(QStringLiteral("GKFloor"));
    if (floorType && model->getCatalog().getUsedSubTypesFromType(floorType).isEmpty())
        addFloorToModel();

    connect(&model->getSignalRouter(), &GKSignalRouter::objectAddedInLayer, this, &G3DView::objectInserted,
        Qt::DirectConnection);
    connect(&geo, &GKGeoModel::layerInserted, this, &G3DView::layerInserted);
    connect(&geo, &GKGeoModel::cameraPosChanged, this, &G3DView::cameraPosChanged);
    if (gui) {
        connect(gui, &GGui::editorOpened, this, &G3DView::editorOpened);
        connect(gui, &GGui::editorClosed, this, &G3DView::editorClosed);
        for (GEditor* editor : gui->getOpenEditors()) {
            if (isShapeEditor(editor))
                ++openShapeEditors;
        }
    }
    update();
}

void G3DView::addLayer(GKLayer* layer)
{
    for (GKGeoObject* object : layer->getObjects())
        objectInserted(layer, object, nullptr);
    for (GKLayer* sub : layer->getLayers()) {
        layerParents.insert(sub, layer);
        addLayer(sub);
    }
}

void G3DView::layerInserted(GKLayer* layer)
{
    if (!layer || !getModel())
        return;
    GKLayer* parent = nullptr;
    std::function<bool(GKLayer*)> search = [&](GKLayer* from) {
        for (GKLayer* sub : from->getLayers()) {
            if (sub == layer) {
                parent = from;
                return true;
            }
            if (search(sub))
                return true;
        }
        return false;
    };
    for (GKLayer* top : getModel()->getGeoModel().getLayers()) {
        if (search(top))
            break;
    }
    layerParents.insert(layer, parent);
}

void G3DView::objectInserted(GKLayer*, GKGeoObject* object, GKGeoObject*)
{
    GKModel* model = getModel();
    if (!object || !model || !object->getType())
        return;
    G3DDrawer* drawer = GKGUISystem::getGUISystem().get3DDrawer(object->getType(), model, object);
    if (drawer) {
        if (!translationSet) {
            translationSet = true;
            const GKPoint centre = model->getGeoModel().getBBoxWithoutExternalLayers().center();
            if (std::fabs(centre.x) > 100000.0 || std::fabs(centre.y) > 100000.0)
                setGeneralTranslation(GKPoint(centre.x, centre.y, 0.0));
            else
                setGeneralTranslation(GKPoint(0.0, 0.0, 0.0));
        }
        drawer->setModel(object);
        drawers.insert(object->getId(), drawer);
    }
    if (auto* inserted = dynamic_cast<GKCamera*>(object)) {
        if (window)
            window->insertCameraToCB(inserted);
    }
    GKFloor* floor = GK3DSystem::get3DSystem().getFloor(model);
    if (floor && floor != object && !GKGeoObject::inSimulation(model))
        floor->increaseTick();
}

void G3DView::objectRemoved(GKLayer*, GKGeoObject* object)
{
    if (!object)
        return;
    if (GKGUISystem::getGUISystem().find3DDrawer(object))
        drawers.remove(object->getId());
    if (auto* removed = dynamic_cast<GKCamera*>(object)) {
        if (window)
            window->removeCameraFromCB(removed);
        if (removed == camera)
            camera = nullptr;
    }
}

void G3DView::allObjectsRemoved(GKModel*, GKType* type, bool subTypes)
{
    if (!type)
        return;
    for (auto it = drawers.begin(); it != drawers.end();) {
        GKGeoObject* object = it.value()->getModel();
        GKType* objectType = object ? object->getType() : nullptr;
        const bool matches = objectType && (objectType == type || (subTypes && objectType->inherits(type)));
        if (!matches) {
            ++it;
            continue;
        }
        if (auto* removed = dynamic_cast<GKCamera*>(object)) {
            if (window)
                window->removeCameraFromCB(removed);
            if (removed == camera)
                camera = nullptr;
        }
        it = drawers.erase(it);
    }
}

void G3DView::addFloorToModel()
{
    GKModel* model = getModel();
    if (!model)
        return;
    auto* floor = dynamic_cast<GKFloor*>(GKSystem::newObject(QStringLiteral("GKFloor"), model, -1, true));
    if (!floor)
        return;
    floor->applyModelPreferences();
    GKGeoModel& geo = model->getGeoModel();
    GKLayer* decoration = geo.findLayer(QStringLiteral("Network Decoration"));
    if (!decoration) {
        decoration = dynamic_cast<GKLayer*>(GKSystem::newObject(QStringLiteral("GKLayer"), model, -1, true));
        if (!decoration)
            return;
        decoration->setLevel(0);
        decoration->setInternalName(QStringLiteral("Network Decoration"));
        decoration->setName(tr("Decoration"));
        GKLayer* network = geo.findLayer(QStringLiteral("Default_VEMORA"));
        if (!network) {
            network = dynamic_cast<GKLayer*>(GKSystem::newObject(QStringLiteral("GKLayer"), model, -1, true));
            if (!network)
                return;
            network->setLevel(100);
            network->setInternalName(QStringLiteral("Default_VEMORA"));
            geo.add(nullptr, network);
        }
        decoration->setAllowObjectsEdition(false);
        geo.add(network, decoration);
    }
    geo.add(decoration, floor);
    objectInserted(decoration, floor, nullptr);
}

GKLayer::GKLayerDrawMode G3DView::getLayerMostRestrictiveDrawModeInUpperTree(GKLayer* layer) const
{
    if (!layer)
        return GKLayer::eNeverDraw;
    GKLayer::GKLayerDrawMode mode = layer->getDrawMode();
    GKLayer* current = layer;
    while (mode != GKLayer::eNeverDraw && layerParents.contains(current)) {
        GKLayer* parent = layerParents.value(current);
        if (!parent)
            break;
        const GKLayer::GKLayerDrawMode parentMode = parent->getDrawMode();
        if (mode == GKLayer::eAlwaysDraw)
            mode = parentMode;
        else if (mode == GKLayer::eDrawInScaleRange && parentMode == GKLayer::eNeverDraw)
            mode = GKLayer::eNeverDraw;
        current = parent;
    }
    return mode;
}

bool G3DView::isDrawn(G3DDrawer* drawer, GKType* floorType) const
{
    GKGeoObject* object = drawer->getModel();
    if (!object)
        return false;
    if (floorType && object->getType() && object->getType()->inherits(floorType))
        return true;
    return getLayerMostRestrictiveDrawModeInUpperTree(object->getLayer()) != GKLayer::eNeverDraw;
}

// ---- camera ----

void G3DView::setCamera(GKCamera* value)
{
    if (value == camera)
        return;
    if (value && value->getCameraType() == GKCamera::eVehicleCamera && window)
        window->selectCameraInCB(value);
    camera = value;
    if (camera)
        camera->recalcDAntAndDPos();
    increaseVehiclesTick();
    makeCurrent();
    resizeGL(width(), height());
    updateFrustumPlanes();
    update();
}

void G3DView::cameraPosChanged(GKCamera* moved)
{
    if (!moved || moved != camera)
        return;
    increaseVehiclesTick();
    makeCurrent();
    resizeGL(width(), height());
    updateFrustumPlanes();
}

void G3DView::increaseVehiclesTick()
{
    GKModel* model = getModel();
    GKType* vehicles = model ? model->getType(QStringLiteral("GKSimVehicle")) : nullptr;
    if (!vehicles)
        return;
    for (const GKCatalog::ObjectMap* objects : model->getCatalog().getUsedSubTypesFromType(vehicles)) {
        for (GKObject* object : *objects)
            object->increaseTick();
    }
}

int G3DView::currentCamType() const
{
    return camera ? int(camera->getCameraType()) : 0;
}

// ---- OpenGL ----

void G3DView::initializeGL()
{
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_ALPHA_TEST);
    glDepthFunc(GL_LEQUAL);
    glAlphaFunc(GL_GREATER, 0.3f);
    glClearColor(0.9f, 0.9f, 1.0f, 1.0f);
    glShadeModel(GL_SMOOTH);
    glEnable(GL_LIGHTING);
    if (camera)
        applyLightsAndFog(false);
    glClearDepth(1.0);
    glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_NICEST);
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    GK3DSystem::get3DSystem().enableTextures();
    glEnableClientState(GL_VERTEX_ARRAY);
    // Vehicle mesh models keep display lists of their own; none is loaded before they exist.
}

void G3DView::applyProjection(int width, int height)
{
    glViewport(0, 0, width, height);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    applyCamera(width, height);
}

void G3DView::applyCamera(int width, int height)
{
    if (camera) {
        gluPerspective(camera->getFieldOfView(), double(width) / double(std::max(height, 1)),
            camera->getDAnt(), camera->getDPos());
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        const GKPoint eye = translated(camera->getPosition(), getGeneralTranslation());
        const GKPoint centre = translated(camera->getCenter(), getGeneralTranslation());
        const GKVector& up = camera->getVUp();
        gluLookAt(eye.x, eye.y, eye.z, centre.x, centre.y, centre.z, up.getX(), up.getY(), up.getZ());
    } else {
        gluPerspective(60.0, 1.0, 1.0, 10000.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        gluLookAt(1800.0, 2000.0, 1000.0, 1800.0, 2000.0, 900.0, 0.0, 1.0, 0.0);
    }
}

void G3DView::applyLightsAndFog(bool mayDisableFog)
{
    GKModel* model = getModel();
    if (!model || !camera)
        return;
    const GK3DPreferences& prefs = model->get3DPreferences();
    glLightModelfv(GL_LIGHT_MODEL_AMBIENT, prefs.getAmbientLight());
    glLightfv(GL_LIGHT0, GL_AMBIENT, prefs.getCameraAmbientLight());
    glLightfv(GL_LIGHT0, GL_DIFFUSE, prefs.getCameraDiffusseLight());
    glLightfv(GL_LIGHT0, GL_SPECULAR, prefs.getCameraSpecularLight());
    if (prefs.getUseCameraLight()) {
        const GKPoint eye = translated(camera->getPosition(), getGeneralTranslation());
        const GLfloat position[4] = { float(eye.x), float(eye.y), float(eye.z), 1.0f };
        glLightfv(GL_LIGHT0, GL_POSITION, position);
    } else {
        const GLfloat direction[4] = { 1.0f, -0.5f, 2.0f, 0.0f };
        glLightfv(GL_LIGHT0, GL_POSITION, direction);
    }
    glEnable(GL_LIGHT0);
    if (prefs.getUseFog()) {
        glEnable(GL_FOG);
        glFogfv(GL_FOG_COLOR, prefs.getFogColour());
        glFogf(GL_FOG_DENSITY, float(prefs.getFogDensity()));
        glFogi(GL_FOG_MODE, GL_EXP);
        glHint(GL_FOG_HINT, GL_NICEST);
    } else if (mayDisableFog) {
        glDisable(GL_FOG);
    }
}

void G3DView::resizeGL(int width, int height)
{
    makeCurrent();
    applyProjection(width, height);
    if (!camera)
        return;
    applyLightsAndFog(true);
    if (window && !drawingToPixmap)
        window->setWindowTitle(QStringLiteral("%1 (%2x%3)").arg(camera->getName()).arg(width).arg(height));
}

void G3DView::recoverReshape()
{
    applyProjection(width(), height());
}

void G3DView::paintGL()
{
    makeCurrent();
    if (!drawingToPixmap)
        primeFrameBuffers();
    if (openShapeEditors > 0)
        recoverReshape();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawIt();
}

void G3DView::drawIt()
{
    GKModel* model = getModel();
    G3DDrawContext context(this);
    double nearest = 1000000.0;
    if (showProgressOnNextDrawFlag && model) {
        showProgressOnNextDrawFlag = false;
        progressTask = GKSystem::getSystem().createTask(model, this);
        if (progressTask) {
            progressTask->setName(tr("Drawing 3D View"));
            progressTask->setTotalSteps(drawers.size());
            progressTask->setCancelable(false);
            progressTask->setProcessEvents(false);
            progressTask->start(nullptr, 250);
            progressCount = 0;
        }
    }
    // Without a camera there is no distance to keep.
    if (camera)
        camera->clearDistToObjs();
    GKType* floorType = model ? model->getType(QStringLiteral("GKFloor")) : nullptr;
    // A drawer may add or remove objects while drawing: walk a copy.
    const QMap<unsigned int, G3DDrawer*> current = drawers;
    for (G3DDrawer* drawer : current) {
        GKGeoObject* object = drawer->getModel();
        if (object && object != camera && isDrawn(drawer, floorType)) {
            drawer->updateGeometry(this);
            drawer->draw(context);
            if (camera)
                nearest = std::min(nearest, drawer->calcDistToCam(camera));
        }
        if (progressTask)
            progressTask->stepTask(++progressCount, -1);
    }
    if (camera)
        camera->setDistToObjs(nearest);
    if (progressTask) {
        progressTask->end(1);
        progressTask = nullptr;
    }
    ++framesCounted;
    const qint64 elapsed = frameClock.elapsed();
    if (elapsed >= 2000) {
        const double seconds = elapsed / 1000.0;
        qDebug("FPS 3D %.4f (FT %.4f for %i frames)", framesCounted / seconds, seconds / framesCounted,
            framesCounted);
        framesCounted = 0;
        frameClock.restart();
    }
    emit frameDrawn(this);
}

void G3DView::timerEvent(QTimerEvent*)
{
    updateGL();
}

// ---- view volume ----

void G3DView::updateFrustumPlanes()
{
    if (!camera)
        return;
    const double a = camera->getFieldOfView() * 0.5 * pi / 180.0;
    const double aspect = double(width()) / double(std::max(height(), 1));
    const double horizontal = 2.0 * std::atan(std::tan(a) * aspect);
    const double near = camera->getDAnt();
    const double hw = std::tan(horizontal / 2.0) * near;
    const double ht = std::tan(a) * near;

    // The camera frame of the look-at: side, true up and forward.
    const GKPoint eye = translated(camera->getPosition(), getGeneralTranslation());
    const GKPoint centre = translated(camera->getCenter(), getGeneralTranslation());
    GKVector forward(eye, centre);
    forward.normalize();
    GKVector side = forward.prodVect(camera->getVUp());
    side.normalize();
    const GKVector up = side.prodVect(forward);
    auto toWorld = [&](double x, double y, double z) { return side * x + up * y + forward * (-z); };

    // The true corner rays, in front of the eye.
    frustumVectors[0] = toWorld(-hw, ht, -near);
    frustumVectors[1] = toWorld(-hw, -ht, -near);
    frustumVectors[2] = toWorld(hw, -ht, -near);
    frustumVectors[3] = toWorld(hw, ht, -near);
    const GKVector eyeVector(eye.x, eye.y, eye.z);
    const GKPoint inside = eye + forward * ((near + camera->getDPos()) * 0.5);
    const GKVector insideVector(inside.x, inside.y, inside.z);
    for (int i = 0; i < 4; ++i) {
        GKVector normal = frustumVectors[i].prodVect(frustumVectors[(i + 1) % 4]);
        normal.normalize();
        double offset = -normal.prodEsc(eyeVector);
        // Each normal points out of the volume.
        if (normal.prodEsc(insideVector) + offset > 0.0) {
            normal = -normal;
            offset = -offset;
        }
        frustumPlanes[i] = normal;
        planeOffsets[i] = offset;
    }
    const GKPoint nearPoint = eye + forward * near;
    const GKPoint farPoint = eye + forward * double(camera->getDPos());
    frustumPlanes[4] = -forward;
    planeOffsets[4] = -frustumPlanes[4].prodEsc(GKVector(nearPoint.x, nearPoint.y, nearPoint.z));
    frustumPlanes[5] = forward;
    planeOffsets[5] = -frustumPlanes[5].prodEsc(GKVector(farPoint.x, farPoint.y, farPoint.z));
}

bool G3DView::insideFrustum(const GKBBox& box) const
{
    if (!camera || box.isUndefined())
        return true;
    for (int i = 0; i < 6; ++i) {
        const GKVector& n = frustumPlanes[i];
        const GKVector corner(n.getX() > 0.0 ? box.from.x : box.to.x, n.getY() > 0.0 ? box.from.y : box.to.y,
            n.getZ() > 0.0 ? box.from.z : box.to.z);
        if (n.prodEsc(corner) + planeOffsets[i] > 0.0)
            return false;
    }
    return true;
}

const GKVector& G3DView::getFrustumVector(unsigned int index) const
{
    return frustumVectors[index < 4 ? index : 3];
}

// ---- picking ----

GKPoint G3DView::screen2World(const QPointF& point)
{
    int name = 0;
    GKSegment ray;
    return screen2World(point, &name, ray);
}

GKPoint G3DView::screen2World(const QPointF& point, int* name, GKSegment& ray)
{
    G3DDrawContext context(this);
    makeCurrent();
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    GKModel* model = getModel();
    GKType* floorType = model ? model->getType(QStringLiteral("GKFloor")) : nullptr;

    std::vector<GLuint> buffer;
    GLint hits = -1;
    // A buffer too small for every hit overflows (-1): the pass is run again with a larger one.
    for (int size = 512; hits < 0 && size <= maximumSelectBuffer; size *= 4) {
        buffer.assign(size_t(size), 0);
        glSelectBuffer(size, buffer.data());
        glRenderMode(GL_SELECT);
        glInitNames();
        glPushName(0);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        gluPickMatrix(point.x(), viewport[3] - point.y(), 2.0, 2.0, viewport);
        // Picked through the very projection the frame was drawn with, also without a camera.
        applyCamera(width(), height());
        context.setRenderMode(GL_SELECT);
        for (G3DDrawer* drawer : qAsConst(drawers)) {
            if (drawer->getModel() == camera || !isDrawn(drawer, floorType))
                continue;
            // A drawer that loads no name of its own must not leave the previous drawer's name in place.
            glLoadName(0);
            drawer->draw(context);
        }
        hits = glRenderMode(GL_RENDER);
    }

    if (hits > 0) {
        // Records: name count, minimum depth, maximum depth, then the names. Name 0 is nothing.
        bool found = false;
        GLuint bestDepth = 0;
        GLuint bestName = 0;
        size_t at = 0;
        for (GLint record = 0; record < hits && at + 3 <= buffer.size(); ++record) {
            const GLuint count = buffer[at];
            const GLuint minimumDepth = buffer[at + 1];
            const size_t namesAt = at + 3;
            if (count > 0 && namesAt + count <= buffer.size()) {
                const GLuint recordName = buffer[namesAt + count - 1];
                if (recordName != 0 && (!found || minimumDepth < bestDepth)) {
                    found = true;
                    bestDepth = minimumDepth;
                    bestName = recordName;
                }
            }
            at = namesAt + count;
        }
        if (found) {
            *name = int(bestName);
            GLdouble modelview[16];
            GLdouble projection[16];
            glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
            applyProjection(width(), height());
            glGetDoublev(GL_MODELVIEW_MATRIX, modelview);
            glGetDoublev(GL_PROJECTION_MATRIX, projection);
            glGetIntegerv(GL_VIEWPORT, viewport);
            const double winY = viewport[3] - int(point.y()) - 1;
            GLdouble x0, y0, z0, x1, y1, z1;
            gluUnProject(point.x(), winY, 0.0, modelview, projection, viewport, &x0, &y0, &z0);
            gluUnProject(point.x(), winY, 1.0, modelview, projection, viewport, &x1, &y1, &z1);
            const GKPoint& t = getGeneralTranslation();
            ray = GKSegment(GKPoint(x0 + t.x, y0 + t.y, z0), GKPoint(x1 + t.x, y1 + t.y, z1));
        }
    }
    resizeGL(width(), height());
    const GKPoint& t = getGeneralTranslation();
    return GKPoint(point.x() + t.x, point.y() + t.y, 0.0);
}

GDrawerHit* G3DView::findClicked(const QPointF& point, GKHitModifier)
{
    int name = 0;
    GKSegment ray;
    GKPoint picked = screen2World(point, &name, ray);
    if (name == 0)
        return nullptr;
    G3DDrawer* drawer = drawers.value(unsigned(name));
    if (!drawer)
        return nullptr;
    if (GDrawerHit* own = drawer->hit(picked, ray))
        return own;
    GKModel* model = getModel();
    if (model && drawer->getModel() == GK3DSystem::get3DSystem().getFloor(model))
        return nullptr;
    return new GDrawerHit(drawer, picked, 0);
}

void G3DView::contextMenuEvent(QContextMenuEvent* event)
{
    GKModel* model = getModel();
    if (!model)
        return;
    const QPointF position = event->pos();
    std::unique_ptr<GDrawerHit> hit(findClicked(position, eSelectedObjects));
    GKGUISystem& registry = GKGUISystem::getGUISystem();
    if (hit) {
        GDrawer* drawer = hit->selectionDrawer ? hit->selectionDrawer : hit->drawer;
        GKGeoObject* object = drawer ? drawer->getModel() : nullptr;
        if (!object || !object->isSelected())
            return;
        const QList<GKObject*> selected = model->getGeoModel().getSelection().getObjects();
        registry.executeMenu(getGui(), event->globalPos(), hit->point, this, object, &selected);
        return;
    }
    registry.executeMenu(
        getGui(), model, event->globalPos(), screen2World(position), this, QStringLiteral("G3DView"), this);
}

// ---- preferences ----

void G3DView::preferencesChanged()
{
    GKModel* model = getModel();
    if (model) {
        const double thickness
            = model->getPreferences().getValue(QStringLiteral("3D::General::SectionThickness")).toDouble();
        for (G3DDrawer* drawer : qAsConst(drawers)) {
            if (auto* section = dynamic_cast<G3DGKSectionDrawer*>(drawer))
                section->checkThicknessChangedAndIncreaseTick(thickness);
        }
    }
    resizeGL(width(), height());
    GView::preferencesChanged();
}

// ---- snapshots ----

bool G3DView::renderOffscreen(int w, int h, QPixmap& out)
{
    if (w <= 0 || h <= 0)
        return false;
    makeCurrent();
    QGLFramebufferObject target(w, h, QGLFramebufferObject::Depth);
    if (!target.isValid() || !target.bind())
        return false;
    drawingToPixmap = true;
    applyProjection(w, h);
    applyLightsAndFog(true);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    drawIt();
    glFinish();
    target.release();
    drawingToPixmap = false;
    resizeGL(width(), height());
    out = QPixmap::fromImage(target.toImage());
    return !out.isNull();
}

bool G3DView::saveSnapshot(QPixmap& pixmap, GKBBox, bool)
{
    WaitCursor wait;
    const QSize size = pixmap.isNull() ? this->size() : pixmap.size();
    return renderOffscreen(size.width(), size.height(), pixmap);
}

bool G3DView::saveSnapshot(const QString& file, const char* format, GKBBox, int width, int height, bool)
{
    WaitCursor wait;
    const QString extension = QLatin1Char('.') + QString::fromLatin1(format).toLower();
    QString name = file;
    if (!name.toLower().endsWith(extension))
        name += extension;
    QPixmap pixmap;
    if (!renderOffscreen(width, height, pixmap))
        return false;
    return pixmap.save(name, format);
}

void G3DView::copySnapshot()
{
    QApplication::clipboard()->setImage(grabFrameBuffer(false));
}

void G3DView::addCurrentFrameToVideo(unsigned char* buffer, int width, int height)
{
    QImage frame = grabFrameBuffer(false);
    addCurrentFrameToVideoInternal(frame, buffer, width, height);
}

void G3DView::resizeEvent(QResizeEvent* event)
{
    QGLWidget::resizeEvent(event);
    showSizeMessage();
}

// ---- editors sharing the context ----

bool G3DView::isShapeEditor(GEditor* editor) const
{
    if (!editor)
        return false;
    const QByteArray name = editor->metaObject()->className();
    return name == "GKMeshBaseEditor" || name == "GKVehicleEditor";
}

void G3DView::editorOpened(GEditor* editor)
{
    if (isShapeEditor(editor))
        ++openShapeEditors;
}

void G3DView::editorClosed(GEditor* editor)
{
    if (isShapeEditor(editor) && openShapeEditors > 0)
        --openShapeEditors;
    if (openShapeEditors == 0) {
        makeCurrent();
        recoverReshape();
    }
}

// ---- navigation ----

bool G3DView::futureCamPosInsideWorld(const GKPoint& eye) const
{
    GKModel* model = getModel();
    if (!model || !camera)
        return false;
    GKFloor* floor = GK3DSystem::get3DSystem().getFloor(model);
    if (!floor)
        return false;
    auto* floorDrawer = dynamic_cast<G3DGKFloorDrawer*>(drawers.value(floor->getId()));
    if (!floorDrawer)
        return false;
    const GKPoints& sky = floorDrawer->getSkyPolygon();
    if (sky.isEmpty())
        return false;
    if (!(sky[0].z + 1.1 < eye.z))
        return false;
    const double toCentre = sky.center().distance3D(eye);
    if (!(0.85 * floorDrawer->getSkyHeight() > camera->getDAntForPos(eye) + toCentre))
        return false;
    return sky.contains2D(eye, 0.01, true);
}

bool G3DView::moveOrTurnCamera(G3DViewMovementType kind)
{
    if (!camera || !getModel())
        return false;
    GKPoint eye;
    GKPoint centre;
    GKVector up;
    switch (kind) {
    case eLeft:
        camera->calcLeftMovement(eye, centre, up);
        break;
    case eRight:
        camera->calcRightMovement(eye, centre, up);
        break;
    case eForward:
        camera->calcForwardMovement(eye, centre, up);
        break;
    case eBackwards:
        camera->calcBackwardsMovement(eye, centre, up);
        break;
    case eUp:
        camera->calcUpMovement(eye, centre, up);
        break;
    case eDown:
        camera->calcDownMovement(eye, centre, up);
        break;
    case eTurnLeft:
        camera->calcLeftTurn(eye, centre, up);
        break;
    case eTurnRight:
        camera->calcRightTurn(eye, centre, up);
        break;
    case eTurnUp:
        camera->calcUpTurn(eye, centre, up);
        break;
    case eTurnDown:
        camera->calcDownTurn(eye, centre, up);
        break;
    }
    if (!futureCamPosInsideWorld(eye))
        return false;
    auto* command = new GKCameraMovementCmd();
    command->setData(camera, eye, centre, up);
    std::unique_ptr<GKCommandReport> report(getModel()->getCommander().addCommand(command));
    return !report;
}

void G3DView::keyPressEvent(QKeyEvent* event)
{
    if (camera) {
        const int kind = currentCamType();
        const bool ctrl = event->modifiers() & Qt::ControlModifier;
        const bool shift = event->modifiers() & Qt::ShiftModifier;
        if (kind == GKCamera::eFreeCamera) {
            switch (event->key()) {
            case Qt::Key_Left:
                moveOrTurnCamera(ctrl ? eLeft : eTurnLeft);
                break;
            case Qt::Key_Right:
                moveOrTurnCamera(ctrl ? eRight : eTurnRight);
                break;
            case Qt::Key_Up:
                moveOrTurnCamera(ctrl ? eUp : shift ? eTurnUp : eForward);
                break;
            case Qt::Key_Down:
                moveOrTurnCamera(ctrl ? eDown : shift ? eTurnDown : eBackwards);
                break;
            default:
                break;
            }
        } else if (kind == GKCamera::eFixedCamera) {
            switch (event->key()) {
            case Qt::Key_Left:
                moveOrTurnCamera(eLeft);
                break;
            case Qt::Key_Right:
                moveOrTurnCamera(eRight);
                break;
            case Qt::Key_Up:
                moveOrTurnCamera(ctrl ? eUp : eForward);
                break;
            case Qt::Key_Down:
                moveOrTurnCamera(ctrl ? eDown : eBackwards);
                break;
            default:
                break;
            }
        }
    }
    GView::keyPressEvent(event);
}

void G3DView::mousePressEvent(QMouseEvent* event)
{
    GView::mousePressEvent(event);
    lastMouseX = event->x();
    lastMouseY = event->y();
}

void G3DView::mouseReleaseEvent(QMouseEvent* event)
{
    GView::mouseReleaseEvent(event);
    dragAxis = 0;
}

bool G3DView::decideHorizontal(int x, int y)
{
    const bool horizontal = std::abs(lastMouseY - y) < std::abs(lastMouseX - x);
    if (dragAxis == 0)
        dragAxis = horizontal ? 2 : 1;
    return horizontal;
}

void G3DView::movement(QMouseEvent* event)
{
    if (!camera)
        return;
    const int x = event->x();
    const int y = event->y();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool horizontal = decideHorizontal(x, y);
    if (ctrl)
        moveOrTurnCamera(y > lastMouseY ? eBackwards : eForward);
    else if (shift && dragAxis == 2)
        moveOrTurnCamera(x > lastMouseX ? eRight : eLeft);
    else if (shift)
        moveOrTurnCamera(y > lastMouseY ? eDown : eUp);
    else if (horizontal)
        moveOrTurnCamera(x < lastMouseX ? eLeft : eRight);
    else
        moveOrTurnCamera(y >= lastMouseY ? eDown : eUp);
    lastMouseX = x;
    lastMouseY = y;
}

void G3DView::rotation(QMouseEvent* event)
{
    if (!camera)
        return;
    const int x = event->x();
    const int y = event->y();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool horizontal = decideHorizontal(x, y);
    const int kind = currentCamType();
    const bool free = kind == GKCamera::eFreeCamera;
    if (ctrl) {
        moveOrTurnCamera(y > lastMouseY ? eBackwards : eForward);
    } else if (kind == GKCamera::eFreeCamera || kind == GKCamera::eFixedCamera) {
        if (shift && dragAxis == 2)
            moveOrTurnCamera(x > lastMouseX ? (free ? eTurnRight : eRight) : (free ? eTurnLeft : eLeft));
        else if (shift)
            moveOrTurnCamera(y > lastMouseY ? (free ? eTurnDown : eDown) : (free ? eTurnUp : eUp));
        else if (horizontal)
            moveOrTurnCamera(x >= lastMouseX ? (free ? eTurnRight : eRight) : (free ? eTurnLeft : eLeft));
        else
            moveOrTurnCamera(y >= lastMouseY ? (free ? eTurnDown : eDown) : (free ? eTurnUp : eUp));
    }
    lastMouseX = x;
    lastMouseY = y;
}

void G3DView::movementOrRotation(QMouseEvent* event)
{
    if (!camera)
        return;
    const int x = event->x();
    const int y = event->y();
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool horizontal = decideHorizontal(x, y);
    const int kind = currentCamType();
    const bool free = kind == GKCamera::eFreeCamera;
    if (kind == GKCamera::eFreeCamera || kind == GKCamera::eFixedCamera) {
        if (ctrl && shift && dragAxis == 2)
            moveOrTurnCamera(x > lastMouseX ? eRight : eLeft);
        else if (ctrl && shift)
            moveOrTurnCamera(y > lastMouseY ? (free ? eTurnDown : eDown) : (free ? eTurnUp : eUp));
        else if (ctrl && horizontal)
            moveOrTurnCamera(x >= lastMouseX ? eRight : eLeft);
        else if (ctrl)
            moveOrTurnCamera(y >= lastMouseY ? (free ? eTurnDown : eDown) : (free ? eTurnUp : eUp));
        else if (shift && dragAxis == 2)
            moveOrTurnCamera(x > lastMouseX ? (free ? eTurnRight : eRight) : (free ? eTurnLeft : eLeft));
        else if (shift)
            moveOrTurnCamera(y > lastMouseY ? eDown : eUp);
        else if (horizontal)
            moveOrTurnCamera(x >= lastMouseX ? (free ? eTurnRight : eRight) : (free ? eTurnLeft : eLeft));
        else
            moveOrTurnCamera(y >= lastMouseY ? eDown : eUp);
    }
    lastMouseX = x;
    lastMouseY = y;
}

void G3DView::moveCamForwardOrBackwards(int delta)
{
    moveOrTurnCamera(delta > 0 ? eForward : eBackwards);
}

void G3DView::updateFromPosAng(const GKVector& change, bool forward)
{
    if (!camera || !getModel())
        return;
    GKPoint eye;
    GKPoint centre;
    GKVector up;
    camera->updateFromPosAng(change, eye, centre, up, forward);
    if (!futureCamPosInsideWorld(eye))
        return;
    auto* command = new GKCameraMovementCmd();
    command->setData(camera, eye, centre, up);
    std::unique_ptr<GKCommandReport> report(getModel()->getCommander().addCommand(command));
    resizeGL(width(), height());
}

void G3DView::zoom(int x, int y)
{
    if (!camera)
        return;
    camera->setFieldOfView(camera->getFieldOfView() + (y < lastMouseY ? -2.0f : 2.0f));
    lastMouseX = x;
    lastMouseY = y;
    resizeGL(width(), height());
}

void G3DView::runCameraCommand(GKCommand* command)
{
    std::unique_ptr<GKCommandReport> report(getModel()->getCommander().addCommand(command));
    resizeGL(width(), height());
}

void G3DView::resetCamera()
{
    if (!camera || !getModel())
        return;
    auto* command = new GKCameraResetCmd();
    command->setData(camera);
    runCameraCommand(command);
}

void G3DView::setCameraParallelToFloor()
{
    if (!camera || !getModel())
        return;
    auto* command = new GKCameraSetParallelCmd();
    command->setData(camera);
    runCameraCommand(command);
}

void G3DView::setCameraPerpendicularToFloor()
{
    if (!camera || !getModel())
        return;
    auto* command = new GKCameraSetPerpendicularCmd();
    command->setData(camera);
    runCameraCommand(command);
}

void G3DView::selection(int x, int y)
{
    lastMouseX = x;
    lastMouseY = y;
    makeCurrent();
}

void G3DView::selectionDrag(int x, int y)
{
    if (dragAxis == 0)
        decideHorizontal(x, y);
    lastMouseX = x;
    lastMouseY = y;
}
