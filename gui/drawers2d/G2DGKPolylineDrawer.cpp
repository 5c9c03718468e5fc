#include "gui/drawers2d/G2DGKPolylineDrawer.h"

#include "gui/drawers2d/G2DDrawContext.h"
#include "gui/drawers2d/G2DUpdateGeometryContext.h"
#include "gui/networkeditors/GKPolylineJoinCmd.h"
#include "gui/networkeditors/GKPolylineTranslateVertexCmd.h"
#include "gui/view2d/G2DView.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/geometry/GKPolyline.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPen>

int G2DGKPolylineDrawer::gcDrawUpdatePointsZoomFactor = 150000000;

G2DGKPolylineDrawerHit::G2DGKPolylineDrawerHit(G2DDrawer* drawer, const GKPoint& point, int part)
    : GDrawerHit(drawer, point, part)
{
}

G2DGKPolylineDrawer::G2DGKPolylineDrawer()
    : hotVertex(-1)
{
}

G2DGKPolylineDrawer::~G2DGKPolylineDrawer() = default;

GKPolyline* G2DGKPolylineDrawer::polyline() const
{
    return dynamic_cast<GKPolyline*>(getModel());
}

const GKPoints& G2DGKPolylineDrawer::getPoints() const
{
    static const GKPoints none;
    if (drawnPoints)
        return *drawnPoints;
    GKPolyline* line = polyline();
    return line ? line->getPoints() : none;
}

GKPoints* G2DGKPolylineDrawer::createPoints(int count)
{
    if (!drawnPoints)
        drawnPoints = std::make_unique<GKPoints>(count);
    return drawnPoints.get();
}

const GKPoints& G2DGKPolylineDrawer::freePoints()
{
    drawnPoints.reset();
    return getPoints();
}

double G2DGKPolylineDrawer::tolerance(G2DView* view)
{
    return view ? float(view->pixel2Unit(7, G2DViewTransform::eHorizontal)) : 0.0;
}

void G2DGKPolylineDrawer::updateGeometry(const G2DUpdateGeometryContext&)
{
    GKPolyline* line = polyline();
    if (!line || getTick() >= line->getTick())
        return;
    GKLayer* layer = line->getLayer();
    if (!layer || layer->getUnits() == eGKSizeMeters) {
        freePoints();
    } else {
        GKPoints* points = createPoints(line->getPoints().size());
        layer->toMeters(line->getPoints(), *points);
    }
    GKBBox box(getPoints());
    box.ensureMinimumSize();
    setDefaultBBox(box);
    setTick(line->getTick());
}

void G2DGKPolylineDrawer::setModelPen(G2DDrawContext& context)
{
    GKPolyline* line = polyline();
    G2DView* view = context.view;
    if (!line || !view)
        return;
    double width = 0.0;
    if (line->getPenSizeUnits() == eGKSizeMeters) {
        width = view->unit2Pixel(line->getPenSize(), G2DViewTransform::eHorizontal, true);
        if (width < 1.0)
            width = 0.0;
    } else {
        width = int(line->getPenSize());
    }
    setPenInPainter(context, line->getPenColor(), width, Qt::PenStyle(line->getPenStyle()));
}

void G2DGKPolylineDrawer::draw(G2DDrawContext& context)
{
    if (!context.view)
        return;
    setModelPen(context);
    context.view->drawPolyline(getPoints(), 0, 0, true);
    drawControlPoints(context);
}

void G2DGKPolylineDrawer::drawVertexLabel(
    G2DView* view, const GKPoint& point, double z, bool hot, double length)
{
    GKModel* model = getModel() ? getModel()->getModel() : nullptr;
    auto gui = [model](double value) { return model ? model->distanceModelToGui(value) : value; };
    auto number = [](double value) { return QString::number(value, 'f', 1); };
    const QString coordinates
        = QStringLiteral("%1, %2, %3").arg(number(gui(point.x)), number(gui(point.y)), number(gui(z)));
    QString text;
    double offset = 6.0;
    if (hot) {
        text = QCoreApplication::translate("G2DGKPolylineDrawer", "Length %1 (%2)")
                   .arg(number(gui(length)), coordinates);
        offset = 14.0;
    } else {
        text = QStringLiteral("(%1)").arg(coordinates);
    }
    GKPoint at = point;
    at.x += view->pixel2Unit(offset, G2DViewTransform::eHorizontal);
    view->drawText(at, text, false, 0, 0, 0, nullptr);
}

void G2DGKPolylineDrawer::drawControlPoints(G2DDrawContext& context)
{
    GKPolyline* line = polyline();
    G2DView* view = context.view;
    if (!line || !view || !line->isSelected() || view->getZoom() > gcDrawUpdatePointsZoomFactor)
        return;
    const GKPoints& points = getPoints();
    for (int i = 0; i < points.size(); ++i) {
        if (line->isPointSelected(unsigned(i))) {
            view->setPen(QColor(Qt::red));
            view->setBrush(QColor(Qt::red));
            view->drawSelPoint(points[i], 3);
            view->setPen(QColor(Qt::black));
            drawVertexLabel(
                view, points[i], line->getAltitude() + points[i].z, i == hotVertex, line->length2D());
        } else {
            view->setPen(QColor(Qt::black));
            view->setBrush(QColor(Qt::black));
            view->drawSelPoint(points[i], 3);
        }
    }
}

int G2DGKPolylineDrawer::vertexHit(G2DView* view, const GKPoint& point)
{
    hotVertex = -1;
    const GKPoints& points = getPoints();
    const double tol = tolerance(view);
    for (int i = 0; i < points.size(); ++i) {
        if (points[i].areEqual2D(point, tol)) {
            hotVertex = i;
            break;
        }
    }
    return hotVertex;
}

G2DGKPolylineDrawerHit* G2DGKPolylineDrawer::newHit(const GKPoint& point, int part)
{
    return new G2DGKPolylineDrawerHit(this, point, part);
}

GDrawerHit* G2DGKPolylineDrawer::hitSelPoints(G2DDrawContext& context, GKPoint& point)
{
    hotVertex = -1;
    GKPolyline* line = polyline();
    if (!line || !line->isSelected())
        return nullptr;
    const GKPoints& points = line->getPoints();
    const double tol = tolerance(context.view);
    for (int i = 0; i < points.size(); ++i) {
        if (points[i].areEqual2D(point, tol)) {
            hotVertex = i;
            return newHit(point, i + 1);
        }
    }
    return nullptr;
}

GDrawerHit* G2DGKPolylineDrawer::hitCenterLine(G2DDrawContext& context, GKPoint& point)
{
    if (!getBBox(context.view).contains2D(point))
        return nullptr;
    const double tol = tolerance(context.view);
    auto onLine = [&](const GKPoints& points) {
        for (const GKPoint& vertex : points) {
            if (vertex.areEqual2D(point, tol))
                return true;
        }
        return points.onPolyline(point, tol, false) >= 0;
    };
    bool found = onLine(getPoints());
    // The control polygon of a selected curve can be grabbed too.
    GKPolyline* line = polyline();
    if (!found && line && line->isSelected())
        found = line->getPoints().onPolyline(point, tol, false) >= 0;
    return found ? newHit(point, 0) : nullptr;
}

GDrawerHit* G2DGKPolylineDrawer::preHit(G2DDrawContext& context, GKPoint& point)
{
    if (GDrawerHit* label = G2DDrawer::preHit(context, point))
        return label;
    GKPolyline* line = polyline();
    if (!line || !line->isSelected() || hasBeenDrawed(context.view) != eDraw)
        return nullptr;
    return hitSelPoints(context, point);
}

GDrawerHit* G2DGKPolylineDrawer::hit(G2DDrawContext& context, GKPoint& point)
{
    if (hasBeenDrawed(context.view) != eDraw)
        return nullptr;
    GDrawerHit* found = hitCenterLine(context, point);
    if (found && polyline())
        polyline()->unselectAllPoints();
    return found;
}

void G2DGKPolylineDrawer::getReferenceShape(QVector<GKPoints>& shapes, GDrawerHit*, G2DView*) const
{
    shapes.append(getPoints());
}

void G2DGKPolylineDrawer::mousePressEvent(GView*, GDrawerHit* hit, QMouseEvent* event)
{
    GKPolyline* line = polyline();
    if (!line || !hit || hit->part < 1)
        return;
    const unsigned int v = unsigned(hit->part - 1);
    if (v >= line->nbPoints())
        return;
    if (event && (event->modifiers() & Qt::ShiftModifier)) {
        line->selectedPoint(v, !line->isPointSelected(v));
    } else if (!line->isPointSelected(v)) {
        // A press on a selected vertex keeps the selection, so the drag moves all of it.
        line->unselectAllPoints();
        line->selectedPoint(v, true);
    }
}

void G2DGKPolylineDrawer::mouseMoveEvent(GView* view, GDrawerHit* hit, QMouseEvent* event)
{
    GKPolyline* line = polyline();
    auto* view2D = qobject_cast<G2DView*>(view);
    auto* record = dynamic_cast<G2DGKPolylineDrawerHit*>(hit);
    if (!line || !view2D || !record || record->part <= 0 || !event)
        return;
    const double before = line->length2D();
    const G2DUpdateGeometryContext context = view2D->getUpdateContext(G2DView::eScreenDraw);
    const GKPoint w = view2D->screen2World(event->localPos());
    GKPoint d(w.x - record->lastPoint.x, w.y - record->lastPoint.y, 0.0);
    const bool altitude = event->modifiers() & Qt::ControlModifier;
    if (altitude) {
        GKModel* model = line->getModel();
        const double step = model
            ? model->getPreferences().getValue(QStringLiteral("GGui::View2D::AltitudeIncrement")).toDouble()
            : 0.0;
        const double dz = d.y > 0 ? step : d.y < 0 ? -step : 0.0;
        record->translation.z += dz;
        d = GKPoint(0.0, 0.0, dz);
    }
    auto moveSelected = [line](const GKPoint& by) {
        for (unsigned int i = 0; i < line->nbPoints(); ++i) {
            if (line->isPointSelected(i)) {
                const GKPoint p = line->getPoint(i);
                line->setPoint(int(i), GKPoint(p.x + by.x, p.y + by.y, p.z + by.z));
            }
        }
    };
    moveSelected(d);
    updateGeometry(context);
    if (altitude) {
        record->lastPoint = w;
        return;
    }
    const double after = line->length2D();
    if (after < GKPolyline::gcMinimumLength && after < before) {
        moveSelected(GKPoint(-d.x, -d.y, -d.z));
        updateGeometry(context);
        return;
    }
    record->lastPoint = w;
    record->translation.x += d.x;
    record->translation.y += d.y;
}

void G2DGKPolylineDrawer::mouseReleaseEvent(GView*, GDrawerHit* hit, QMouseEvent*)
{
    hotVertex = -1;
    GKPolyline* line = polyline();
    auto* record = dynamic_cast<G2DGKPolylineDrawerHit*>(hit);
    if (!line || !record || record->part <= 0)
        return;
    const GKPoint& t = record->translation;
    if (t.x == 0.0 && t.y == 0.0 && t.z == 0.0)
        return;
    QVector<int> selected;
    for (unsigned int i = 0; i < line->nbPoints(); ++i) {
        if (line->isPointSelected(i))
            selected.append(int(i));
    }
    auto* command = new GKPolylineTranslateVertexCmd();
    command->setData(line, selected, t);
    if (GKModel* model = line->getModel())
        model->getCommander().addDoneCommand(command);
    else
        delete command;
}

bool G2DGKPolylineDrawer::canJoin(G2DGKPolylineDrawer* drawer, int index) const
{
    if (!drawer || index < 0)
        return false;
    return index == 0 || index == drawer->getPoints().size() - 1;
}

void G2DGKPolylineDrawer::joinPolylines(
    G2DGKPolylineDrawer* drawer, int index, G2DGKPolylineDrawer* other, int)
{
    GKPolyline* line = drawer ? drawer->polyline() : nullptr;
    GKPolyline* added = other ? other->polyline() : nullptr;
    GKModel* model = line ? line->getModel() : nullptr;
    if (!line || !added || !model)
        return;
    // One undo entry: earlier vertex moves still find their vertices after points go in front.
    auto* command = new GKPolylineJoinCmd();
    command->setData(line, added->getPoints(), index == 0);
    delete model->getCommander().addCommand(command);
}

bool G2DGKPolylineDrawer::createConnexion(
    G2DView* view, const GKPoint& from, QMouseEvent*, const GKPoint& to, QMouseEvent*, G2DDrawer* other, bool)
{
    auto* target = dynamic_cast<G2DGKPolylineDrawer*>(other);
    if (!target || !view)
        return false;
    const int a = vertexHit(view, from);
    const int b = target->vertexHit(view, to);
    if (!canJoin(this, a) || !canJoin(target, b))
        return false;
    joinPolylines(this, a, target, b);
    view->invalidate();
    return true;
}

G2DDrawer* GKPolylineDrawerFactory(GKModel*)
{
    return new G2DGKPolylineDrawer();
}
