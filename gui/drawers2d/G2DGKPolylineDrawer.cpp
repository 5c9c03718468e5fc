#include "gui/drawers2d/G2DGKPolylineDrawer.h"

#include "gui/drawers2d/G2DDrawContext.h"
#include "gui/view2d/G2DView.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/geometry/GKPolyline.h"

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
    if (!drawnPoints) {
        drawnPoints = std::make_unique<GKPoints>();
        for (int i = 0; i < count; ++i)
            drawnPoints->append(GKPoint());
    }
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
    QPen pen(line->getPenColor());
    pen.setStyle(Qt::PenStyle(line->getPenStyle()));
    // Painter widths are world lengths: the view's pixel conversion keeps them in pixels.
    pen.setWidthF(width > 0 ? view->calculatePenSizeFromPixels(width) : 0.0);
    view->setPen(pen);
}

void G2DGKPolylineDrawer::draw(G2DDrawContext& context)
{
    if (!context.view)
        return;
    setModelPen(context);
    context.view->drawPolyline(getPoints(), 0, 0, true);
    drawControlPoints(context);
}

void G2DGKPolylineDrawer::drawControlPoints(G2DDrawContext& context)
{
    GKPolyline* line = polyline();
    G2DView* view = context.view;
    if (!line || !view || !line->isSelected() || view->getZoom() > gcDrawUpdatePointsZoomFactor)
        return;
    const GKPoints& points = getPoints();
    for (int i = 0; i < points.size(); ++i) {
        const QColor colour = line->isPointSelected(i) ? QColor(Qt::red) : QColor(Qt::black);
        view->setPen(colour);
        view->setBrush(colour);
        view->drawSelPoint(points[i], 3);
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
            return new G2DGKPolylineDrawerHit(this, point, i + 1);
        }
    }
    return nullptr;
}

GDrawerHit* G2DGKPolylineDrawer::hitCenterLine(G2DDrawContext& context, GKPoint& point)
{
    const GKPoints& points = getPoints();
    if (points.size() < 2)
        return nullptr;
    if (points.distToPoint2D(point) <= tolerance(context.view))
        return new G2DGKPolylineDrawerHit(this, point, 0);
    return nullptr;
}

GDrawerHit* G2DGKPolylineDrawer::preHit(G2DDrawContext& context, GKPoint& point)
{
    if (GDrawerHit* label = G2DDrawer::preHit(context, point))
        return label;
    return hitSelPoints(context, point);
}

GDrawerHit* G2DGKPolylineDrawer::hit(G2DDrawContext& context, GKPoint& point)
{
    return hitCenterLine(context, point);
}

void G2DGKPolylineDrawer::getReferenceShape(QVector<GKPoints>& shapes, GDrawerHit*, G2DView*) const
{
    shapes.append(getPoints());
}

G2DDrawer* GKPolylineDrawerFactory(GKModel*)
{
    return new G2DGKPolylineDrawer();
}
