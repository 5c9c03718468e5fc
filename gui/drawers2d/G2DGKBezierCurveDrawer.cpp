#include "gui/drawers2d/G2DGKBezierCurveDrawer.h"

#include "gui/drawers2d/G2DDrawContext.h"
#include "gui/view2d/G2DView.h"
#include "kernel/geometry/GKBezierCurve.h"

#include <QPen>

G2DGKBezierCurveDrawer::G2DGKBezierCurveDrawer()
{
    hotVertex = -1;
}

G2DGKBezierCurveDrawer::~G2DGKBezierCurveDrawer() = default;

void G2DGKBezierCurveDrawer::updateGeometry(const G2DUpdateGeometryContext&)
{
    updateGeometry(nullptr);
}

void G2DGKBezierCurveDrawer::updateGeometry(QVector<int>* segmentStarts)
{
    auto* curve = dynamic_cast<GKBezierCurve*>(getModel());
    if (!curve || getTick() >= curve->getTick())
        return;
    if (curve->onlyContainsSegments()) {
        freePoints();
        if (segmentStarts) {
            segmentStarts->clear();
            for (int i = 0; i + 1 < curve->getPoints().size(); ++i)
                segmentStarts->append(i);
        }
    } else {
        GKPoints* points = createPoints(int(GKPoints::gkDefaultBezierPoints));
        points->clear();
        curve->calculatePolyline(*points, GKPoints::gkDefaultBezierPoints, true, segmentStarts);
    }
    GKBBox box(getPoints());
    box.expand3D(GKBBox(curve->getPoints()));
    box.ensureMinimumSize();
    setDefaultBBox(box);
    setTick(curve->getTick());
}

void G2DGKBezierCurveDrawer::draw(G2DDrawContext& context)
{
    if (!context.view)
        return;
    if (G2DView::qualitySetting < 5)
        context.view->setPen(QColor(Qt::black));
    else
        setModelPen(context);
    context.view->drawPolyline(getPoints(), 0, 0, true);
}

void G2DGKBezierCurveDrawer::postDraw(G2DDrawContext& context)
{
    if (getModel() && getModel()->isSelected())
        drawControlPoints(context);
}

void G2DGKBezierCurveDrawer::drawControlPoints(G2DDrawContext& context)
{
    auto* curve = dynamic_cast<GKBezierCurve*>(getModel());
    G2DView* view = context.view;
    if (!curve || !view)
        return;
    view->setPen(QPen(QBrush(Qt::red), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const GKPoints& control = curve->getPoints();
    view->drawPolyline(control, 0, 0, true);
    if (view->getZoom() > gcDrawUpdatePointsZoomFactor)
        return;
    for (int i = 0; i < control.size(); ++i) {
        const QColor colour = curve->isPointSelected(unsigned(i)) ? QColor(Qt::red) : QColor(Qt::black);
        view->setPen(colour);
        view->setBrush(colour);
        view->drawSelPoint(control[i], 3);
        if (curve->isPointSelected(unsigned(i)))
            drawVertexLabel(view, control[i], control[i].z, i == hotVertex, curve->length2D(0));
    }
}

G2DDrawer* GKBezierCurveDrawerFactory(GKModel*)
{
    return new G2DGKBezierCurveDrawer();
}
