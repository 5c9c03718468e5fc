#include <GL/glew.h>

#include "gui/drawers2d/G2DGKTurningDrawer.h"

#include "gui/drawers2d/G2DDrawContext.h"
#include "gui/drawers2d/G2DTessellation.h"
#include "gui/drawers2d/G2DUpdateGeometryContext.h"
#include "gui/dylabels/GKDyLabel2D.h"
#include "gui/view2d/G2DView.h"
#include "kernel/commands/network/GKStopLineTranslationCmd.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKModel.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKTurning.h"

#include <QDebug>
#include <QMouseEvent>
#include <QPen>
#include <cmath>

namespace {
constexpr double insideTolerance = 0.01;

// The point of a polyline moved sideways by d: to the left for side 1, to the right for side 0, square
// to the segment it ends.
GKPoint aside(const GKPoints& line, bool last, int side, double d)
{
    const int n = line.size();
    const GKPoint& a = last ? line[n - 2] : line[0];
    const GKPoint& b = last ? line[n - 1] : line[1];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    if (length <= 0)
        return last ? b : a;
    const double nx = -(b.y - a.y) / length * (side == 1 ? 1 : -1);
    const double ny = (b.x - a.x) / length * (side == 1 ? 1 : -1);
    const GKPoint& at = last ? b : a;
    return GKPoint(at.x + nx * d, at.y + ny * d, at.z);
}

} // namespace

G2DGKTurningDrawerHit::G2DGKTurningDrawerHit(GDrawer* drawer, const GKPoint& point, int part)
    : GDrawerHit(drawer, point, part)
{
}

G2DGKTurningDrawer::G2DGKTurningDrawer()
    : displayList(0)
    , drawnComplex(false)
{
}

G2DGKTurningDrawer::~G2DGKTurningDrawer()
{
    if (displayList)
        glDeleteLists(displayList, 1);
}

unsigned int G2DGKTurningDrawer::getObjectLabelSize() const
{
    return 1;
}

void G2DGKTurningDrawer::updateGeometry(const G2DUpdateGeometryContext& context)
{
    auto* turning = dynamic_cast<GKTurning*>(getModel());
    if (!turning || getTick() >= turning->getTick())
        return;
    const unsigned int tick = turning->getTick();
    G2DGKBezierCurveDrawer::updateGeometry(context);
    if (turning->getOrigin() && turning->getDestination()) {
        const float h
            = qMin(turning->getOrigin()->getLaneWidth(), turning->getDestination()->getLaneWidth()) / 2;
        calculateArrow(getPoints(), h, float(turning->length2D(0)));
    }
    setTick(tick);
    if (displayList)
        displayListDirty = true;
}

void G2DGKTurningDrawer::calculateArrow(const GKPoints& curve, float h, float length)
{
    arrow.clear();
    stopLineShapes.clear();
    if (curve.size() < 2)
        return;
    const double e = h / 2.0;
    if (length <= h) {
        arrow.append(aside(curve, false, 1, h));
        arrow.append(curve.last());
        arrow.append(aside(curve, false, 0, h));
        // The side lines do not exist on so short a turning: no stop-line marks.
        return;
    }
    GKPoints right;
    GKPoints rest;
    curve.getParallelPolyline(1, e).cut(-double(h), right, rest);
    GKPoints left;
    curve.getParallelPolyline(0, e).cut(-double(h), left, rest);
    if (right.size() < 2 || left.size() < 2)
        return;
    arrow = right;
    arrow.append(aside(right, true, 1, e));
    arrow.append(curve.last());
    arrow.append(aside(left, true, 0, e));
    for (int i = left.size() - 1; i >= 0; --i)
        arrow.append(left[i]);
    auto* turning = dynamic_cast<GKTurning*>(getModel());
    if (!turning)
        return;
    auto onRight = [&](float p) { return right.pointAtPos(curve.getParallelPosAtDist(p, 1, e), false); };
    auto onLeft = [&](float p) { return left.pointAtPos(curve.getParallelPosAtDist(p, 0, e), false); };
    for (const GKStopLine& stop : turning->getStopLines()) {
        const float p = stop.getPosition();
        const float q = stop.getLength();
        StopLineShape shape;
        if (q > 0) {
            shape.mark = GKPoints();
            shape.mark.append(onRight(p));
            shape.mark.append(onLeft(p));
            shape.mark.append(curve.pointAtPos(float(p - e), false));
            shape.lengthMark.append(onRight(p - q));
            shape.lengthMark.append(onLeft(p - q));
            shape.lengthMark.append(curve.pointAtPos(float(p - q + e), false));
            shape.length = q;
        } else {
            shape.mark.append(onRight(p));
            shape.mark.append(onLeft(p));
            shape.mark.append(onLeft(float(p - e)));
            shape.mark.append(onRight(float(p - e)));
            shape.markDepth = float(e);
        }
        stopLineShapes.append(shape);
    }
}

void G2DGKTurningDrawer::draw(G2DDrawContext& context)
{
    auto* turning = dynamic_cast<GKTurning*>(getModel());
    G2DView* view = context.view;
    if (!turning || !view)
        return;
    GKNode* node = turning->getNode();
    if (view->getZoom() > G2DView::gcSimpleDrawZoomFactor || (node && node->getDetailLevel() != 0)) {
        drawSimple(context);
        drawnComplex = false;
    } else {
        drawComplex(context);
        drawnComplex = true;
    }
    if (turning->isSelected())
        G2DGKBezierCurveDrawer::drawControlPoints(context);
}

void G2DGKTurningDrawer::drawSimple(G2DDrawContext& context)
{
    setPenInPainter(context, Qt::black, 0, Qt::SolidLine);
    context.view->drawPolyline(getPoints(), 0, 0, true);
}

void G2DGKTurningDrawer::setColours(G2DDrawContext& context)
{
    setPenInPainter(context, Qt::black, 0, Qt::SolidLine);
    if (getModel()->isSelected())
        context.view->setBrush(QBrush(Qt::red, Qt::SolidPattern));
    else
        setBrushInPainter(context, Qt::black, Qt::NoBrush);
}

void G2DGKTurningDrawer::drawComplex(G2DDrawContext& context)
{
    G2DView* view = context.view;
    if (arrow.isEmpty())
        return;
    setColours(context);
    if (view->usingOpenGL()) {
        const GKPoint c = arrow.center();
        if (displayListDirty && displayList) {
            glDeleteLists(displayList, 1);
            displayList = 0;
            displayListDirty = false;
        }
        if (!displayList)
            displayList = G2DCompileFillList({ arrow }, c, true);
        const GKPoint t = view->getGeneralTranslation();
        glMatrixMode(GL_MODELVIEW);
        glPushMatrix();
        glTranslated(c.x - t.x, c.y - t.y, 0);
        view->drawDisplayList(displayList, &arrow, 0, true);
        glMatrixMode(GL_MODELVIEW);
        glPopMatrix();
    } else {
        view->drawPolygon(arrow, 0, true);
    }
    auto* turning = static_cast<GKTurning*>(getModel());
    for (int k = 0; k < stopLineShapes.size(); ++k) {
        const StopLineShape& shape = stopLineShapes[k];
        const bool handles = turning->isSelected() && turning->isStopLineSelected(k);
        view->drawPolygon(shape.mark, 0, true);
        if (handles) {
            view->drawSelPoint(shape.mark[0], 3.0);
            view->drawSelPoint(shape.mark[1], 3.0);
        }
        if (shape.length > 0) {
            view->drawPolygon(shape.lengthMark, 0, true);
            if (handles) {
                view->drawSelPoint(shape.lengthMark[0], 3.0);
                view->drawSelPoint(shape.lengthMark[1], 3.0);
            }
        } else if (handles && shape.mark.size() > 3) {
            view->drawSelPoint(shape.mark[2], 3.0);
            view->drawSelPoint(shape.mark[3], 3.0);
        }
    }
}

GDrawerHit* G2DGKTurningDrawer::hit(G2DDrawContext& context, GKPoint& point)
{
    if (hasBeenDrawed(context.view) != eDraw)
        return nullptr;
    if (!drawnComplex)
        return G2DGKPolylineDrawer::hit(context, point);
    if (arrow.contains2D(point, insideTolerance, false))
        return new GDrawerHit(this, point, 0);
    return nullptr;
}

GDrawerHit* G2DGKTurningDrawer::anyDyLabelHitted(G2DDrawContext& context, GKPoint& point)
{
    const QVector<GKDyLabel2D*>* labels = getDyLabels();
    if (!labels)
        return nullptr;
    for (GKDyLabel2D* label : *labels) {
        if (label->hit(context, point)) {
            auto* found = new GDrawerHit(this, point, 0);
            found->dyLabel = label;
            found->part = -1000;
            return found;
        }
    }
    return nullptr;
}

GDrawerHit* G2DGKTurningDrawer::hitStopPoints(G2DDrawContext&, GKPoint& point)
{
    auto* turning = dynamic_cast<GKTurning*>(getModel());
    if (!turning || !turning->isSelected())
        return nullptr;
    const QVector<GKStopLine>& stops = turning->getStopLines();
    for (int k = 0; k < stopLineShapes.size() && k < stops.size(); ++k) {
        const StopLineShape& shape = stopLineShapes[k];
        int mode = -1;
        if (shape.mark.contains2D(point, insideTolerance, false)) {
            if (shape.length > 0)
                mode = 0;
            else
                mode
                    = turning->posAtPoint(point, 0.01) < stops[k].getPosition() - shape.markDepth / 2 ? 1 : 2;
        } else if (shape.lengthMark.size() > 2
            && shape.lengthMark.contains2D(point, insideTolerance, false)) {
            mode = 1;
        }
        if (mode < 0)
            continue;
        auto* found = new G2DGKTurningDrawerHit(this, point, -(k + 1));
        found->mode = mode;
        found->pressPosition = found->position = stops[k].getPosition();
        found->pressLength = found->length = stops[k].getLength();
        return found;
    }
    return nullptr;
}

GDrawerHit* G2DGKTurningDrawer::preHit(G2DDrawContext& context, GKPoint& point)
{
    if (GDrawerHit* label = anyDyLabelHitted(context, point))
        return label;
    if (hasBeenDrawed(context.view) == eDraw) {
        if (GDrawerHit* stop = hitStopPoints(context, point))
            return stop;
    }
    return G2DGKPolylineDrawer::preHit(context, point);
}

// ---- stop-line drags ----

namespace {
QString stopText(GKModel* model, float position)
{
    return QString::number(model ? model->distanceModelToGui(position) : position, 'f', 1);
}
} // namespace

void G2DGKTurningDrawer::mousePressEvent(GView* view, GDrawerHit* hit, QMouseEvent* event)
{
    G2DGKBezierCurveDrawer::mousePressEvent(view, hit, event);
    if (!hit)
        return;
    qDebug() << "PRESS:" << hit->part;
    if (hit->part == -1000) {
        if (hit->dyLabel)
            hit->dyLabel->select(true);
        return;
    }
    selectDyLabels(false);
    auto* record = dynamic_cast<G2DGKTurningDrawerHit*>(hit);
    auto* turning = dynamic_cast<GKTurning*>(getModel());
    auto* view2D = qobject_cast<G2DView*>(view);
    if (hit->part >= 0 || !record || !turning || !view2D || !event)
        return;
    const int k = -hit->part - 1;
    const GKPoint m = view2D->screen2World(event->localPos());
    view2D->setFloatingString(stopText(turning->getModel(), record->pressPosition), m, GView::eFloatingRight);
    if (event->modifiers() & Qt::ShiftModifier) {
        if (turning->isStopLineSelected(k))
            turning->deselectStopLine(k);
        else
            turning->selectStopLine(k);
    } else {
        turning->deselectAllStopLines();
        turning->selectStopLine(k);
    }
}

void G2DGKTurningDrawer::mouseMoveEvent(GView* view, GDrawerHit* hit, QMouseEvent* event)
{
    auto* turning = dynamic_cast<GKTurning*>(getModel());
    auto* view2D = qobject_cast<G2DView*>(view);
    if (!hit || !turning || !view2D || !event)
        return;
    const GKPoint m = view2D->screen2World(event->localPos());
    if (hit->part == -1000) {
        if (hit->dyLabel) {
            const GKPoint centre = getCenterOfObject(view);
            const GKPoint old = hit->dyLabel->getPos();
            hit->dyLabel->setPos(
                GKPoint(old.x + m.x - (centre.x + old.x), old.y + m.y - (centre.y + old.y), old.z));
        }
        return;
    }
    if (hit->part >= 0) {
        // The first and last vertices are tied to the sections.
        if (hit->part != 1 && hit->part != int(turning->getPoints().size()))
            G2DGKBezierCurveDrawer::mouseMoveEvent(view, hit, event);
        return;
    }
    auto* record = dynamic_cast<G2DGKTurningDrawerHit*>(hit);
    if (!record)
        return;
    const int k = -hit->part - 1;
    const float s = turning->posAtPoint(m, 0.01);
    if (s < 0.0f || s >= float(turning->length2D()))
        return;
    if (record->mode == 1) {
        record->length = std::max(0.0f, record->pressPosition - s);
        if (record->length <= 1.0f)
            record->length = 0.0f;
        turning->setStopLineLength(k, record->length);
    } else {
        record->position = s;
        turning->setStopLinePosition(k, s);
    }
    updateGeometry(view2D->getUpdateContext(G2DView::eScreenDraw));
    view2D->setFloatingString(stopText(turning->getModel(), s), m, GView::eFloatingRight);
}

void G2DGKTurningDrawer::mouseReleaseEvent(GView* view, GDrawerHit* hit, QMouseEvent* event)
{
    if (!hit || hit->part == -1000)
        return;
    if (hit->part >= 0) {
        G2DGKBezierCurveDrawer::mouseReleaseEvent(view, hit, event);
        return;
    }
    auto* record = dynamic_cast<G2DGKTurningDrawerHit*>(hit);
    auto* turning = dynamic_cast<GKTurning*>(getModel());
    if (!record || !turning)
        return;
    if (record->pressPosition != record->position || record->pressLength != record->length) {
        auto* command = new GKStopLineTranslationCmd();
        command->setData(turning, -hit->part - 1, record->pressPosition, record->pressLength);
        if (GKModel* model = turning->getModel())
            model->getCommander().addDoneCommand(command);
        else
            delete command;
    } else {
        qDebug() << QString::asprintf("No need %.2f %.2f", record->pressPosition, record->position);
    }
    if (auto* view2D = qobject_cast<G2DView*>(view); view2D && event)
        view2D->setFloatingString(QString(), view2D->screen2World(event->localPos()), GView::eFloatingRight);
}
