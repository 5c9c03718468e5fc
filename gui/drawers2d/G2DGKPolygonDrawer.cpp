#include "gui/drawers2d/G2DGKPolygonDrawer.h"

#include "gui/drawers2d/G2DDrawContext.h"
#include "gui/view2d/G2DView.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/geometry/GKPolygon.h"

#include <QBrush>

namespace {
// Tolerance of the point-in-area test, in model units.
constexpr double insideTolerance = 0.01;
} // namespace

G2DGKPolygonDrawer::G2DGKPolygonDrawer() = default;

G2DGKPolygonDrawer::~G2DGKPolygonDrawer() = default;

void G2DGKPolygonDrawer::updateGeometry(const G2DUpdateGeometryContext& context)
{
    const unsigned int before = getTick();
    G2DGKPolylineDrawer::updateGeometry(context);
    if (getTick() != before)
        displayListDirty = true;
}

void G2DGKPolygonDrawer::draw(G2DDrawContext& context)
{
    auto* polygon = dynamic_cast<GKPolygon*>(getModel());
    G2DView* view = context.view;
    if (!polygon || !view)
        return;
    view->setBrush(QBrush(polygon->getBrushColor(), Qt::BrushStyle(polygon->getBrushStyle())));
    if (context.basePass)
        view->setPen(Qt::NoPen);
    else
        setModelPen(context);
    view->drawPolygon(getPoints(), 0, true);
    drawControlPoints(context);
}

void G2DGKPolygonDrawer::drawBase(G2DDrawContext& context)
{
    if (!context.view)
        return;
    setModelPen(context);
    context.view->setBrush(Qt::NoBrush);
    context.view->drawPolygon(getPoints(), 0, true);
}

GDrawerHit* G2DGKPolygonDrawer::hit(G2DDrawContext& context, GKPoint& point)
{
    if (GDrawerHit* vertex = hitSelPoints(context, point))
        return vertex;
    const GKPoints& points = getPoints();
    if (points.size() < 3 || !points.contains2D(point, insideTolerance, true))
        return nullptr;
    return new G2DGKPolylineDrawerHit(this, point, 0);
}

G2DDrawer* GKPolygonDrawerFactory(GKModel*)
{
    return new G2DGKPolygonDrawer();
}
