#include <GL/glew.h>

#include "gui/drawers2d/G2DGKPolygonDrawer.h"

#include "gui/drawers2d/G2DDrawContext.h"
#include "gui/drawers2d/G2DTessellation.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/mainwindow/GGui.h"
#include "gui/view2d/G2DView.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/geometry/GKPolygon.h"
#include "kernel/storage/GKDataStream.h"

#include <QBrush>
#include <QDropEvent>
#include <QFileInfo>
#include <QIODevice>
#include <QMimeData>

namespace {
// Tolerance of the point-in-area test, in model units.
constexpr double insideTolerance = 0.01;
const QString textureFormat = QStringLiteral("application/vemora-rx texture");
} // namespace

G2DGKPolygonDrawer::G2DGKPolygonDrawer()
    : displayList(0)
{
}

G2DGKPolygonDrawer::~G2DGKPolygonDrawer()
{
    if (displayList)
        glDeleteLists(displayList, 1);
}

void G2DGKPolygonDrawer::updateGeometry(const G2DUpdateGeometryContext& context)
{
    const unsigned int before = getTick();
    G2DGKPolylineDrawer::updateGeometry(context);
    // No OpenGL here (this may run on a worker thread): the list is rebuilt at the next draw.
    if (getTick() != before && displayList)
        displayListDirty = true;
}

void G2DGKPolygonDrawer::createDL()
{
    const GKPoints& points = getPoints();
    if (points.size() >= 3)
        displayList = G2DCompileFillList({ points }, points.center(), true);
}

void G2DGKPolygonDrawer::fillPath(G2DDrawContext& context)
{
    G2DView* view = context.view;
    if (!view->usingOpenGL()) {
        view->drawPolygon(getPoints(), 0, true);
        return;
    }
    if (displayListDirty && displayList) {
        glDeleteLists(displayList, 1);
        displayList = 0;
        displayListDirty = false;
    }
    if (!displayList)
        createDL();
    const GKPoint t = view->getGeneralTranslation();
    const GKPoint c = getPoints().center();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glTranslated(c.x - t.x, c.y - t.y, 0);
    view->drawDisplayList(displayList, &getPoints(), 0, true);
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
}

void G2DGKPolygonDrawer::drawBase(G2DDrawContext& context)
{
    if (!context.view)
        return;
    context.view->setBrush(Qt::NoBrush);
    setModelPen(context);
    fillPath(context);
}

void G2DGKPolygonDrawer::draw(G2DDrawContext& context)
{
    auto* polygon = dynamic_cast<GKPolygon*>(getModel());
    G2DView* view = context.view;
    if (!polygon || !view)
        return;
    // After a base pass the outline is drawn already.
    if (context.basePass)
        view->setPen(Qt::NoPen);
    else
        setModelPen(context);
    setBrushInPainter(context, polygon->getBrushColor(), Qt::BrushStyle(polygon->getBrushStyle()));
    fillPath(context);
    drawControlPoints(context);
}

GDrawerHit* G2DGKPolygonDrawer::hit(G2DDrawContext& context, GKPoint& point)
{
    GKGeoObject* object = getModel();
    if (!object || hasBeenDrawed(context.view) != eDraw)
        return nullptr;
    const bool selected = object->isSelected();
    if (!selected && !getBBox(context.view).contains2D(point))
        return nullptr;
    const GKPoints& points = getPoints();
    const double tol = tolerance(context.view);
    if (selected) {
        for (int i = 0; i < points.size(); ++i) {
            if (points[i].areEqual2D(point, tol))
                return new G2DGKPolylineDrawerHit(this, point, i + 1);
        }
    }
    if (points.onPolyline(point, tol, true) < 0 && !points.contains2D(point, insideTolerance, false))
        return nullptr;
    if (GKPolyline* line = polyline())
        line->unselectAllPoints();
    return new G2DGKPolylineDrawerHit(this, point, 0);
}

QString G2DGKPolygonDrawer::texturePath(const QMimeData* data)
{
    if (!data || !data->hasFormat(textureFormat))
        return QString();
    const QByteArray bytes = data->data(textureFormat);
    GKDataStream stream(bytes);
    // The string's length is checked against the payload before anything is allocated for it.
    quint32 length = 0;
    stream >> length;
    if (stream.status() != QDataStream::Ok || length == 0xFFFFFFFFu || length % 2 != 0
        || !stream.checkCount(qint64(length), 1))
        return QString();
    stream.device()->seek(0);
    QString path;
    stream >> path;
    return stream.status() == QDataStream::Ok ? path : QString();
}

void G2DGKPolygonDrawer::decode(GView*, GDrawerHit*, QDropEvent* event, bool copy)
{
    auto* polygon = dynamic_cast<GKPolygon*>(getModel());
    if (!polygon || !event)
        return;
    const QString path = texturePath(event->mimeData());
    if (QFileInfo(path).fileName().isEmpty())
        return;
    if (copy)
        polygon->setBottomTexture(path, 0, 0);
    else
        polygon->setTopTexture(path, 0, 0);
    if (GGui* gui = GKGUISystem::getGUISystem().getActiveGui())
        gui->invalidateViews(false);
}

G2DDrawer* GKPolygonDrawerFactory(GKModel*)
{
    return new G2DGKPolygonDrawer();
}
