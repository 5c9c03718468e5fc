#include "gui/drawers2d/G2DGKSectionDrawer.h"

#include "gui/drawers2d/G2DDrawContext.h"
#include "gui/drawers2d/GDrawerHit.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/view2d/G2DView.h"
#include "gui/view2d/G2DViewLayer.h"
#include "kernel/core/GKModel.h"
#include "kernel/geometry/GKSegment.h"
#include "kernel/geometry/GKVector.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKPedestrianCrossing.h"
#include "kernel/network/GKRoadType.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKSectionLane.h"
#include "kernel/network/GKSectionLaneSolid.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scene/GKViewModeStyleRange.h"

#include <QPen>
#include <cmath>

namespace {
constexpr double pi = 3.14159265358979323846;
// Parallel lines closer than this (sine of their angle) do not intersect.
constexpr double parallelTolerance = 0.001;
constexpr double insideTolerance = 0.01;

// The dashed lane-mark pens, shared by every section drawer.
QPen& whiteMarkPen()
{
    static QPen pen(QBrush(Qt::white), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    return pen;
}

QPen& blackMarkPen()
{
    static QPen pen(QBrush(Qt::black), 0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    return pen;
}

// A line through a point along a direction.
struct Ray
{
    double x, y, dx, dy;
};

// Unit direction of a to b; zero for coincident points.
void direction(const GKPoint& a, const GKPoint& b, double& dx, double& dy)
{
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    dx = length > 0 ? (b.x - a.x) / length : 0.0;
    dy = length > 0 ? (b.y - a.y) / length : 0.0;
}

// The line parallel to a→b at distance d, on the left for side 1 and on the right for side 0.
Ray parallel(const GKPoint& a, const GKPoint& b, int side, double d)
{
    double dx, dy;
    direction(a, b, dx, dy);
    const double nx = side == 1 ? -dy : dy;
    const double ny = side == 1 ? dx : -dx;
    return { a.x + nx * d, a.y + ny * d, dx, dy };
}

bool intersect(const Ray& r, const Ray& s, GKPoint& out)
{
    const double cross = r.dx * s.dy - r.dy * s.dx;
    if (std::fabs(cross) < parallelTolerance)
        return false;
    const double t = ((s.x - r.x) * s.dy - (s.y - r.y) * s.dx) / cross;
    out = GKPoint(r.x + t * r.dx, r.y + t * r.dy, 0.0);
    return true;
}

// The end point of one side at a section end: the perpendicular at the end turned by the line angle.
GKPoint endPoint(const GKPoint& a, const GKPoint& b, const GKPoint& at, int side, double h, double angle)
{
    const Ray edge = parallel(a, b, side, h);
    double dx, dy;
    direction(a, b, dx, dy);
    const double px = -dy;
    const double py = dx;
    const Ray across { at.x, at.y, px * std::cos(angle) - py * std::sin(angle),
        px * std::sin(angle) + py * std::cos(angle) };
    GKPoint out;
    if (intersect(across, edge, out))
        return out;
    return GKPoint(at.x + (side == 1 ? px : -px) * h, at.y + (side == 1 ? py : -py) * h, 0.0);
}

GKPoints reversed(GKPoints points)
{
    points.reverse();
    return points;
}

bool lanesFull(const GKSection& section, unsigned int lane, bool initial)
{
    if (lane >= section.getNbLanes())
        return false;
    const GKSectionLane& l = section.getLane(lane);
    return l.isFullLane() || (initial ? l.getInitialOffset() == 0.0f : l.getFinalOffset() == 0.0f);
}
} // namespace

bool G2DGKSectionDrawer::ShowMarks = true;
int G2DGKSectionDrawer::gcDrawEntranceExitLinePointsZoomFactor = 2000;
int G2DGKSectionDrawer::gcSectionWidthEditingZoomFactor = 600;
double G2DGKSectionDrawer::lateralSizeFactor = 0.5;
unsigned int G2DGKSectionDrawer::minZoomForUpdatePoints = 2500;

G2DSectionDrawerHit::G2DSectionDrawerHit(G2DDrawer* drawer, const GKPoint& point, int part)
    : G2DGKPolylineDrawerHit(drawer, point, part)
{
}

G2DGKSectionDrawer::G2DGKSectionDrawer()
    : leftHullCount(0)
    , leftTaperStart(-1)
    , rightTaperStart(-1)
    , leftTaperEnd(-1)
    , rightTaperEnd(-1)
    , lateralHandleShown { false, false, false, false }
    , labelAngle(0.0)
    , drawn(true)
    , crossingClearance(0.0)
    , drawSegmentNumbers(false)
{
    if (whiteMarkPen().style() != Qt::CustomDashLine) {
        const QVector<qreal> dashes { 10, 10 };
        whiteMarkPen().setDashPattern(dashes);
        blackMarkPen().setDashPattern(dashes);
    }
}

G2DGKSectionDrawer::~G2DGKSectionDrawer() = default;

GKSection* G2DGKSectionDrawer::section() const
{
    return dynamic_cast<GKSection*>(getModel());
}

int G2DGKSectionDrawer::roadDrawCode() const
{
    GKSection* s = section();
    GKRoadType* road = s ? s->getRoadType() : nullptr;
    return road ? road->getDataValueInt(GKRoadType::drawAtt) : 0;
}

bool G2DGKSectionDrawer::isHided(GView* view) const
{
    if (GDrawer::isHided(view))
        return true;
    GKSection* s = section();
    auto* view2D = qobject_cast<G2DView*>(view);
    return s && s->getRoadType() && !s->getRoadType()->visible(view2D ? view2D->getZoom() : -1.0);
}

// ---- geometry ----

void G2DGKSectionDrawer::updateGeometry(const G2DUpdateGeometryContext&)
{
    GKSection* s = section();
    if (!s || getTick() >= s->getTick())
        return;
    const unsigned int tick = s->getTick();
    GKModel* model = s->getModel();
    if (roadDrawCode() >= 3 && !(model && model->drawInvisibleSections())) {
        drawn = false;
        setTick(tick);
        return;
    }
    drawn = true;
    segmentStarts.clear();
    G2DGKBezierCurveDrawer::updateGeometry(&segmentStarts);
    GKPedestrianCrossing* crossing = s->getPedestrianCrossingAtEnd();
    crossingClearance = crossing ? double(crossing->getLength()) - 1.0 : 0.0;
    calculateHull(*s);
    calculateLines(*s);
    GKBBox box(hull);
    box.ensureMinimumSize();
    setDefaultBBox(box);
    const GKPoints& curve = getPoints();
    labelPoint = curve.isEmpty() ? GKPoint() : curve.pointAtPos(float(curve.length2D() / 2.0), false);
    labelAngle = calculateAngle(labelPoint);
    setTick(tick);
}

void G2DGKSectionDrawer::calculateHull(const GKSection& s)
{
    leftTaperStart = rightTaperStart = leftTaperEnd = rightTaperEnd = -1;
    const GKPoints& c = getPoints();
    const int n = c.size();
    hull = GKPoints(2 * n);
    leftHullCount = n;
    leftExtraArea.clear();
    rightExtraArea.clear();
    if (n < 2)
        return;
    const double h = s.getWidth() / 2.0;
    auto left = [&](int i) -> GKPoint& { return hull[i]; };
    auto right = [&](int i) -> GKPoint& { return hull[2 * n - 1 - i]; };
    left(0) = endPoint(c[0], c[1], c[0], 1, h, s.getEntranceLineAngle());
    right(0) = endPoint(c[0], c[1], c[0], 0, h, s.getEntranceLineAngle());
    for (int i = 1; i < n - 1; ++i) {
        for (int side : { 1, 0 }) {
            const Ray before = parallel(c[i - 1], c[i], side, h);
            const Ray after = parallel(c[i], c[i + 1], side, h);
            GKPoint p;
            if (!intersect(before, after, p)) {
                // Collinear segments: the foot of the perpendicular at the shared vertex.
                const double nx = side == 1 ? -before.dy : before.dy;
                const double ny = side == 1 ? before.dx : -before.dx;
                p = GKPoint(c[i].x + nx * h, c[i].y + ny * h, 0.0);
            }
            (side == 1 ? left(i) : right(i)) = p;
        }
    }
    left(n - 1) = endPoint(c[n - 2], c[n - 1], c[n - 1], 1, h, s.getExitLineAngle());
    right(n - 1) = endPoint(c[n - 2], c[n - 1], c[n - 1], 0, h, s.getExitLineAngle());
    const unsigned int last = s.getNbLanes() ? s.getNbLanes() - 1 : 0;
    if (lanesFull(s, 0, true))
        lineHandles[0] = left(0);
    if (lanesFull(s, last, true))
        lineHandles[1] = right(0);
    if (lanesFull(s, 0, false))
        lineHandles[2] = left(n - 1);
    if (lanesFull(s, last, false))
        lineHandles[3] = right(n - 1);
    if (s.getLeftExtraType() != GKSection::eExtraNone) {
        const GKPoints side = hull.getPolylineOnPolyline(0u, unsigned(n - 1));
        leftExtraArea = side;
        leftExtraArea.add(reversed(side.getParallelPolyline(1, s.getLeftExtraWidth())));
    }
    if (s.getRightExtraType() != GKSection::eExtraNone) {
        const GKPoints side = hull.getPolylineOnPolyline(unsigned(n), unsigned(2 * n - 1));
        rightExtraArea = side;
        rightExtraArea.add(reversed(side.getParallelPolyline(1, s.getRightExtraWidth())));
    }
}

void G2DGKSectionDrawer::calculateLines(const GKSection& s)
{
    const GKPoints& c = getPoints();
    const int m = int(s.getNbLanes());
    const int n = c.size();
    const int count = hull.size();
    laneLines = QVector<GKPoints>(m, GKPoints(n));
    for (int i = 0; i < n && count == 2 * n; ++i) {
        const GKPoint& l = hull[i];
        const GKPoint& r = hull[count - 1 - i];
        for (int k = 1; k <= m; ++k) {
            const double t = double(k) / m;
            laneLines[k - 1][i] = GKPoint((1 - t) * l.x + t * r.x, (1 - t) * l.y + t * r.y, 0.0);
        }
    }
    solidPieces.clear();
    auto& lanes = const_cast<GKSection&>(s).getLanes();
    for (int k = 0; k + 1 < m; ++k) {
        for (GKSectionLaneSolid& solid : lanes[k].getSolidLines()) {
            const double a = solid.getPosition();
            const double b = solid.getLength() == -1 ? laneLines[k].length2D() : a + solid.getLength();
            GKPoints piece = laneLines[k].getPolylineOnPolyline(a, b);
            if (solid.getLineType() == 0)
                piece = piece.getParallelPolyline(1, 0.5);
            else if (solid.getLineType() == 1)
                piece = piece.getParallelPolyline(0, 0.5);
            solidPieces.append({ &solid, k, piece });
        }
    }
}

GKPoints G2DGKSectionDrawer::getLeftHull() const
{
    GKPoints side;
    for (int i = 0; i < leftHullCount && i < hull.size(); ++i)
        side.append(hull[i]);
    return side;
}

GKPoints G2DGKSectionDrawer::getRightHull() const
{
    GKPoints side;
    for (int i = leftHullCount; i < hull.size(); ++i)
        side.append(hull[i]);
    return side;
}

double G2DGKSectionDrawer::getLaneLength(int lane) const
{
    GKSection* s = section();
    if (!s || lane < 0 || lane >= laneLines.size() || unsigned(lane) >= s->getNbLanes())
        return 0.0;
    const GKSectionLane& l = s->getLane(unsigned(lane));
    if (l.isFullLane())
        return laneLines[lane].length2D();
    return l.getInitialOffset() != 0.0f ? std::fabs(l.getInitialOffset()) : l.getFinalOffset();
}

int G2DGKSectionDrawer::getLaneForSolid(const GKSectionLaneSolid* solid) const
{
    int lane = 0;
    for (const SolidPiece& piece : solidPieces) {
        if (piece.solid == solid)
            lane = piece.lane;
    }
    return lane;
}

int G2DGKSectionDrawer::getSegmentInitialPosition(const GKSection* s, int segment) const
{
    if (!s || s->getNbLanes() == s->getNbFullLanes())
        return segment;
    const GKPoints& control = s->getPoints();
    if (segment < 0 || segment >= control.size())
        return segment;
    const QPair<int, int> entry = s->getEntryLanes();
    const QPair<int, int> at = s->getLanesAtPos(control.posAtPoint(control[segment], 0.01));
    return segment + (entry.first != at.first ? 2 : 0) + (entry.second != at.second ? 2 : 0);
}

GKPoints G2DGKSectionDrawer::laneHullWindow(int lane, int a, int b) const
{
    GKPoints polygon;
    GKSection* s = section();
    const int lines = laneLines.size();
    const int count = hull.size();
    if (!s || lane < 0 || lane >= lines || unsigned(lane) >= s->getNbLanes())
        return polygon;
    auto forward = [&](const GKPoints& line) {
        for (int i = qMax(0, a); i <= b && i < line.size(); ++i)
            polygon.append(line[i]);
    };
    auto backward = [&](const GKPoints& line) {
        for (int i = qMin(b, line.size() - 1); i >= a && i >= 0; --i)
            polygon.append(line[i]);
    };
    if (lines > 1 && lane == lines - 1) {
        forward(laneLines[lines - 2]);
        for (int j = leftHullCount; j < count; ++j) {
            if (a <= count - 1 - j && count - 1 - j <= b)
                polygon.append(hull[j]);
        }
    } else if (lines > 1 && lane > 0) {
        forward(laneLines[lane]);
        backward(laneLines[lane - 1]);
    } else {
        forward(laneLines[lane]);
        for (int j = qMin(leftHullCount - 1, b); j >= a && j >= 0; --j)
            polygon.append(hull[j]);
    }
    return polygon;
}

GKPoints G2DGKSectionDrawer::getLaneHull(int lane, bool fromStart, bool toEnd) const
{
    GKSection* s = section();
    const int count = hull.size();
    if (fromStart && toEnd)
        return laneHullWindow(lane, 0, count);
    const int curvePoints = getPoints().size();
    const int a = fromStart         ? 0
        : segmentStarts.size() >= 2 ? segmentStarts[1]
                                    : getSegmentInitialPosition(s, 1);
    int b = count / 2 - 1;
    if (!toEnd) {
        if (!segmentStarts.isEmpty())
            b = segmentStarts.last();
        else if (curvePoints < 2)
            b = curvePoints;
        else
            b = getSegmentInitialPosition(s, s ? int(s->getNbSegments()) - 1 : 0);
    }
    return laneHullWindow(lane, a, b);
}

GKPoints G2DGKSectionDrawer::getLaneSegmentHull(int lane, int segment) const
{
    GKSection* s = section();
    const int half = hull.size() / 2 - 1;
    int a = 0;
    if (!segmentStarts.isEmpty())
        a = segment >= 0 && segment < segmentStarts.size() ? segmentStarts[segment] : 0;
    else if (segment != -1)
        a = getSegmentInitialPosition(s, segment);
    int b = half;
    if (segmentStarts.size() >= 2)
        b = segment + 1 >= 0 && segment + 1 < segmentStarts.size() ? segmentStarts[segment + 1] : half;
    else if (segment != -1)
        b = getSegmentInitialPosition(s, segment + 1);
    return laneHullWindow(lane, a, b);
}

double G2DGKSectionDrawer::calculateAngle(const GKPoint& point) const
{
    const GKPoints& c = getPoints();
    const int n = c.size();
    if (n < 2)
        return 0.0;
    const double span = qMin(c.length2D(), 6.0);
    int s = c.segmentAtPos(c.posAtPoint(point, 0.01));
    s = qBound(0, s, n - 2);
    int p = 0;
    int d = 1;
    while (c[s + p].distance2D(c[s + d]) < span) {
        if (s + p == 0 && s + d == n - 1)
            break;
        if (s + p > 0)
            --p;
        if (s + d < n - 1)
            ++d;
    }
    const GKPoint& from = c[s + p];
    const GKPoint& to = c[s + d];
    double a = -GKVector(to.x - from.x, to.y - from.y, 0.0).angleWithTheHorizontal();
    if (a > pi / 2)
        a -= pi;
    if (a < -pi / 2)
        a += pi;
    return a;
}

double G2DGKSectionDrawer::toDegrees(double angle)
{
    return angle < 0 ? angle + 360.0 : angle;
}

GKPoint G2DGKSectionDrawer::getCenterOfObject(GView*) const
{
    return labelPoint;
}

double G2DGKSectionDrawer::getAngleOfObject(GView* view, const GKPoint&) const
{
    auto* view2D = qobject_cast<G2DView*>(view);
    const double r = view2D ? view2D->getRotationAngle() : 0.0;
    double b = labelAngle;
    while (b - r > pi)
        b -= 2 * pi;
    while (b - r <= -pi)
        b += 2 * pi;
    if (b - r > pi / 2)
        b -= pi;
    return b - r < -pi / 2 ? b + pi : b;
}

void G2DGKSectionDrawer::getReferenceShape(QVector<GKPoints>& shapes, GDrawerHit*, G2DView*) const
{
    shapes.append(hull);
}

// ---- lane colours ----

void G2DGKSectionDrawer::setLaneColor(unsigned int lane, const QColor& color)
{
    laneColors.insert(qMakePair(lane, -1), color);
}

void G2DGKSectionDrawer::setLaneSegmentColor(unsigned int lane, unsigned int segment, const QColor& color)
{
    laneColors.insert(qMakePair(lane, int(segment)), color);
}

void G2DGKSectionDrawer::clearLaneColor(unsigned int lane, int segment)
{
    laneColors.remove(qMakePair(lane, segment));
}

G2DGKSectionDrawer::LastDrawMode G2DGKSectionDrawer::getLastDrawMode(GView* view) const
{
    return lastDrawModes.value(view, ComplexDraw);
}

void G2DGKSectionDrawer::setLastDrawMode(GView* view, LastDrawMode mode)
{
    lastDrawModes.insert(view, mode);
}

// ---- drawing ----

void G2DGKSectionDrawer::draw(G2DDrawContext& context)
{
    GKSection* s = section();
    G2DView* view = context.view;
    if (!s || !view || !drawn || getPoints().size() < 2)
        return;
    if (view->getZoom() > G2DView::gcSimpleDrawZoomFactor || s->getDetailLevel() != 0)
        drawSimple(context);
    else
        drawComplex(context);
}

void G2DGKSectionDrawer::drawSimple(G2DDrawContext& context)
{
    GKSection* s = section();
    G2DView* view = context.view;
    setPenInPainterUsingBrush(context, GKSection::gkDefaultSectionColor);
    const GKPoints& curve = getPoints();
    view->drawPolyline(curve, 0, 0, true);
    GKNode* node = s->getDestination();
    if (G2DView::qualitySetting >= 5 && view->getZoom() <= 12000 && node) {
        GKGUISystem& registry = GKGUISystem::getGUISystem();
        for (GKTurning* turning : node->getFromTurnings(s)) {
            auto* next = turning->getDestination()
                ? dynamic_cast<G2DGKSectionDrawer*>(registry.find2DDrawer(turning->getDestination()))
                : nullptr;
            if (next && !next->getPoints().isEmpty())
                view->drawLine(curve.last(), next->getPoints().first());
        }
    }
    setLastDrawMode(view, SimpleDraw);
}

void G2DGKSectionDrawer::drawComplex(G2DDrawContext& context)
{
    GKSection* s = section();
    G2DView* view = context.view;
    const bool selected = s->isSelected();
    bool recoloured = false;
    if (G2DView::qualitySetting >= 5) {
        view->setPen(Qt::NoPen);
        if (!selected) {
            if (roadDrawCode() != 1) {
                setBrushInPainter(context, GKSection::gkDefaultSectionColor, Qt::SolidPattern);
                view->drawPolygonStrip(hull, 0);
            }
            // A mode or a delegate recoloured the surface: lanes keep that colour.
            recoloured = view->getBrush().color() != GKSection::gkDefaultSectionColor;
        }
    }
    if (!recoloured && !laneLines.isEmpty()) {
        const Qt::BrushStyle style = selected ? Qt::Dense3Pattern : Qt::SolidPattern;
        for (int i = 0; i < int(s->getNbLanes()); ++i) {
            const GKSectionLane& lane = s->getLane(unsigned(i));
            if (!lane.isReserved())
                continue;
            const bool first = lane.getReserveFirstSegment(s);
            const bool last = lane.getReserveLastSegment(s);
            if (first || last || s->getNbSegments() > 2)
                drawLaneColor(context, i, GKSection::gkDefaultSectionReservedColor, style, first, last);
        }
        for (auto it = laneColors.constBegin(); it != laneColors.constEnd(); ++it) {
            if (it.key().second == -1)
                drawLaneColor(context, int(it.key().first), it.value(), style, true, true);
            else
                drawLaneSegmentColor(context, int(it.key().first), it.key().second, it.value(), style);
        }
    }
    setLastDrawMode(view, ComplexDraw);
}

namespace {
void fillOrOutline(G2DView* view, const GKPoints& polygon, const QColor& color, Qt::BrushStyle style)
{
    view->setBrush(QBrush(color, style));
    if (style != Qt::NoBrush)
        view->drawPolygonStrip(polygon, 0);
    else
        view->drawPolygon(polygon, 0, true);
    view->setBrush(Qt::NoBrush);
}
} // namespace

void G2DGKSectionDrawer::drawLaneColor(
    G2DDrawContext& context, int lane, const QColor& color, Qt::BrushStyle style, bool fromStart, bool toEnd)
{
    fillOrOutline(context.view, getLaneHull(lane, fromStart, toEnd), color, style);
}

void G2DGKSectionDrawer::drawLaneSegmentColor(
    G2DDrawContext& context, int lane, int segment, const QColor& color, Qt::BrushStyle style)
{
    fillOrOutline(context.view, getLaneSegmentHull(lane, segment), color, style);
}

void G2DGKSectionDrawer::drawBase(G2DDrawContext& context)
{
    GKSection* s = section();
    G2DView* view = context.view;
    if (!s || !view || !drawn || view->getZoom() > G2DView::gcSimpleDrawZoomFactor
        || s->getDetailLevel() != 0)
        return;
    view->setPen(QColor(Qt::black));
    view->drawPolyline(getLeftHull(), 0, 0, true);
    view->drawPolyline(getRightHull(), 0, 0, true);
}

void G2DGKSectionDrawer::postDraw(G2DDrawContext& context)
{
    GKSection* s = section();
    G2DView* view = context.view;
    if (!s || !view || !drawn)
        return;
    const int code = roadDrawCode();
    GKModel* model = s->getModel();
    if (code == 0 || ((code == 3 || code == 4) && model && model->drawInvisibleSections()))
        postDrawAsRoad(context);
    // Message signs and selected objects lie over the section's marks.
    if (G2DViewLayer* layer = getLayer()) {
        if (QVector<GKGeoObject*>* tops = s->getTopObjects()) {
            GKGUISystem& registry = GKGUISystem::getGUISystem();
            for (GKGeoObject* top : *tops) {
                if (top->isA(QStringLiteral("GKVMS")) || top->isSelected()) {
                    if (G2DDrawer* drawer = registry.find2DDrawer(top))
                        layer->draw(context, top, drawer);
                }
            }
        }
    }
    if (drawSegmentNumbers)
        drawSegmentNumber(context, getAngleOfObject(view, labelPoint));
    if (s->isSelected())
        drawControlPoints(context);
}

void G2DGKSectionDrawer::drawTopObjects(G2DDrawContext& context)
{
    GKSection* s = section();
    G2DViewLayer* layer = getLayer();
    QVector<GKGeoObject*>* tops = s ? s->getTopObjects() : nullptr;
    if (!layer || !tops)
        return;
    GKGUISystem& registry = GKGUISystem::getGUISystem();
    for (bool busStops : { true, false }) {
        for (GKGeoObject* top : *tops) {
            const bool stop = top->isA(QStringLiteral("GKBusStop"));
            if (top->isSelected() || stop != busStops || (!busStops && top->isA(QStringLiteral("GKVMS"))))
                continue;
            if (G2DDrawer* drawer = registry.find2DDrawer(top))
                layer->draw(context, top, drawer);
        }
    }
}

void G2DGKSectionDrawer::postDrawAsRoad(G2DDrawContext& context)
{
    GKSection* s = section();
    G2DView* view = context.view;
    if (getLastDrawMode(view) != ComplexDraw)
        return;
    const bool high = G2DView::qualitySetting >= 5;
    if (ShowMarks) {
        if (high && laneLines.size() >= 2) {
            view->setPen(s->isSelected() ? blackMarkPen() : whiteMarkPen());
            for (int k = 0; k + 1 < laneLines.size(); ++k)
                view->drawPolyline(laneLines[k], 0, 0, true);
            view->setPen(Qt::SolidLine);
        }
        if (!solidPieces.isEmpty())
            drawSolidLines(context);
    }
    if (!context.basePass) {
        view->setPen(QColor(Qt::black));
        view->drawPolyline(getLeftHull(), 0, 0, true);
        view->drawPolyline(getRightHull(), 0, 0, true);
    }
    drawParking(context);
    view->setPen(QColor(Qt::black));
    view->setBrush(Qt::NoBrush);
}

void G2DGKSectionDrawer::drawSolidLines(G2DDrawContext& context)
{
    GKSection* s = section();
    G2DView* view = context.view;
    const double w = view->usingOpenGL() ? 2.0 : view->pixel2Unit(2, G2DViewTransform::eHorizontal);
    const bool selected = s->isSelected();
    if (selected) {
        view->setPen(QPen(QBrush(Qt::black), w));
        view->setBrush(QColor(Qt::black));
    } else if (G2DView::qualitySetting >= 5) {
        view->setPen(QPen(QBrush(Qt::white), w));
    } else {
        view->setPen(QColor(Qt::black));
    }
    for (const SolidPiece& piece : qAsConst(solidPieces)) {
        if (piece.piece.isEmpty())
            continue;
        view->drawPolyline(piece.piece, 0, 0, true);
        if (selected && piece.solid && piece.solid->isSelected()) {
            view->drawSelPoint(piece.piece.first(), 3);
            view->drawSelPoint(piece.piece.last(), 3);
        }
    }
    view->setPen(QPen(QBrush(Qt::white), 0, Qt::SolidLine));
}

void G2DGKSectionDrawer::drawParking(G2DDrawContext& context)
{
    GKSection* s = section();
    G2DView* view = context.view;
    struct Side
    {
        int type;
        double width;
        double size;
        double angle;
        const GKPoints* area;
        double sign;
    };
    const Side sides[2] = {
        { s->getLeftExtraType(), s->getLeftExtraWidth(), s->getLeftParkingSize(), s->getLeftParkingAngle(),
            &leftExtraArea, 1.0 },
        { s->getRightExtraType(), s->getRightExtraWidth(), s->getRightParkingSize(),
            s->getRightParkingAngle(), &rightExtraArea, -1.0 },
    };
    for (const Side& side : sides) {
        const GKPoints& area = *side.area;
        if (side.type == GKSection::eExtraNone || side.width <= 0 || area.size() < 2)
            continue;
        const GKPoints edge
            = area.getPolylineOnPolyline(unsigned(area.size() / 2), unsigned(area.size() - 1));
        if (s->isSelected()) {
            view->setBrush(Qt::NoBrush);
            view->setPen(QColor(Qt::black));
            view->drawPolyline(edge, 0, 0, true);
            continue;
        }
        view->setPen(Qt::NoPen);
        view->setBrush(QBrush(GKSection::gkDefaultSectionColor, Qt::SolidPattern));
        view->drawPolygon(area, 0, true);
        if (side.type != GKSection::eExtraParking || side.size <= 0)
            continue;
        view->setBrush(Qt::NoBrush);
        view->setPen(QColor(Qt::black));
        view->drawPolyline(edge, 0, 0, true);
        view->setPen(QColor(Qt::white));
        const double length = edge.length2D();
        const double angle = side.angle * pi / 180.0;
        for (double pos = 0; pos < length; pos += side.size) {
            const GKPoint p = edge.pointAtPos(float(pos), false);
            const int segment = qBound(0, edge.segmentAtPos(pos), edge.size() - 2);
            double dx, dy;
            direction(edge[segment], edge[segment + 1], dx, dy);
            GKPoint end(p.x - dy * side.width * side.sign, p.y + dx * side.width * side.sign, p.z);
            view->drawLine(p, end.rotate2D(p, angle));
        }
    }
}

void G2DGKSectionDrawer::drawControlPoints(G2DDrawContext& context)
{
    G2DGKBezierCurveDrawer::drawControlPoints(context);
    G2DView* view = context.view;
    if (!view || getLastDrawMode(view) != ComplexDraw
        || view->getZoom() > gcDrawEntranceExitLinePointsZoomFactor)
        return;
    view->setPen(QColor(Qt::black));
    view->setBrush(QColor(Qt::black));
    for (const GKPoint& handle : lineHandles)
        view->drawSelPoint(handle, 3);
    for (int k = 0; k < 4; ++k) {
        if (lateralHandleShown[k])
            view->drawSelPoint(lateralHandles[k], 3);
    }
    auto middle = [&](int a, int b) {
        if (a >= 0 && a < hull.size() && b >= 0 && b < hull.size())
            view->drawSelPoint(GKPoint((hull[a].x + hull[b].x) / 2, (hull[a].y + hull[b].y) / 2, 0), 3);
    };
    if (leftTaperStart >= 0)
        middle(leftTaperStart, leftTaperEnd);
    if (rightTaperStart >= 0)
        middle(rightTaperStart, rightTaperEnd);
}

namespace {
// The points at half the length of every Bezier segment of the section's curve; empty for one segment.
QVector<GKPoint> segmentMiddles(const GKSection& s)
{
    GKPoints curve;
    QVector<int> starts;
    s.calculatePolyline(curve, GKPoints::gkDefaultBezierPoints, true, &starts);
    QVector<GKPoint> middles;
    if (starts.size() <= 1)
        return middles;
    for (int i = 0; i < starts.size(); ++i) {
        const int to = i + 1 < starts.size() ? starts[i + 1] : curve.size() - 1;
        const GKPoints part = curve.getPolylineOnPolyline(unsigned(starts[i]), unsigned(qMax(starts[i], to)));
        middles.append(part.pointAtPos(float(part.length2D() / 2.0), false));
    }
    return middles;
}
} // namespace

void G2DGKSectionDrawer::drawSegmentNumber(G2DDrawContext& context, double)
{
    GKSection* s = section();
    const QVector<GKPoint> middles = segmentMiddles(*s);
    if (middles.isEmpty())
        return;
    context.view->setPen(QColor(Qt::black));
    for (int i = 0; i < middles.size(); ++i)
        context.view->drawTextCentered(
            middles[i], QString::number(i + 1), true, getObjectLabelSize(), 0, nullptr);
}

bool G2DGKSectionDrawer::drawSegmentedSpot(
    G2DDrawContext& context, GKViewModeStyleRange* range, GKColumn* column, const GKPoint&, double)
{
    GKSection* s = section();
    if (!s || !range || column != GKSection::speedAtt || !s->getAllSpeedDetailed()
        || s->getAllSpeedDetailed()->isEmpty())
        return false;
    G2DView* view = context.view;
    const double size = range->getUnits() != eGKSizePixels
        ? range->getSize()
        : view->pixel2Unit(range->getSize(), G2DViewTransform::eHorizontal);
    const QVector<GKPoint> middles = segmentMiddles(*s);
    GKModel* model = s->getModel();
    for (int i = 0; i < middles.size(); ++i) {
        double v = s->getSpeedDetailed(i, -1);
        const bool detailed = v != -1;
        if (!detailed)
            v = s->getSpeed();
        const double shown = model ? model->speedModelToGui(v) : v;
        const QString text = QString::number(shown, 'g', 6) + (detailed ? QStringLiteral("*") : QString());
        view->drawTextCentered(middles[i], text, true, size, 0, nullptr);
    }
    return true;
}

bool G2DGKSectionDrawer::drawSpot(G2DDrawContext& context, bool)
{
    G2DDrawer::drawSpot(context, true);
    return true;
}

// ---- picking ----

GDrawerHit* G2DGKSectionDrawer::hit(G2DDrawContext& context, GKPoint& point)
{
    GKSection* s = section();
    if (!s || !drawn)
        return nullptr;
    GDrawerHit* found = nullptr;
    if (getLastDrawMode(context.view) == ComplexDraw) {
        if (hull.contains2D(point, insideTolerance, false))
            found = new GDrawerHit(this, point, 0);
        else if (s->isSelected())
            found = hitCenterLine(context, point);
    } else {
        found = hitCenterLine(context, point);
    }
    if (found)
        s->unselectAllPoints();
    return found;
}

GDrawerHit* G2DGKSectionDrawer::preHit(G2DDrawContext& context, GKPoint& point)
{
    if (GDrawerHit* base = G2DGKPolylineDrawer::preHit(context, point))
        return base;
    GKSection* s = section();
    G2DView* view = context.view;
    if (!s || !view || !drawn || !s->isSelected())
        return nullptr;
    if (GDrawerHit* vertex = hitSelPoints(context, point))
        return vertex;
    const double zoom = view->getZoom();
    if (zoom > minZoomForUpdatePoints || getLastDrawMode(view) != ComplexDraw)
        return nullptr;
    const double t = view->pixel2Unit(zoom >= 1750 ? 2 : zoom >= 1000 ? 4 : 7, G2DViewTransform::eHorizontal);
    auto solidHit = [&](const SolidPiece& piece, int solidPart) {
        auto* record = new G2DSectionDrawerHit(this, point, -100);
        record->solidLine = piece.solid;
        record->solidPart = solidPart;
        record->previousSolidPosition = float(piece.solid->getPosition());
        record->previousSolidLength = float(piece.solid->getLength());
        record->previousSolidLineType = int(piece.solid->getLineType());
        return record;
    };
    for (const SolidPiece& piece : qAsConst(solidPieces)) {
        if (!piece.solid || !piece.solid->isSelected() || piece.piece.isEmpty())
            continue;
        if (piece.piece.first().distance2D(point) <= t)
            return solidHit(piece, 1);
        if (piece.piece.last().distance2D(point) <= t)
            return solidHit(piece, 2);
    }
    for (int k = 0; k < 4; ++k) {
        if (lateralHandleShown[k] && lateralHandles[k].distance2D(point) <= t)
            return new G2DSectionDrawerHit(this, point, -101 - k);
    }
    for (int k = 0; k < 4; ++k) {
        if (lineHandles[k].distance2D(point) <= t) {
            auto* record = new G2DSectionDrawerHit(this, point, -4 - k);
            record->previousLineAngle = k < 2 ? s->getEntranceLineAngle() : s->getExitLineAngle();
            s->unselectAllPoints();
            return record;
        }
    }
    auto onEdge = [&](int a, int b) {
        return a >= 0 && b >= 0 && a < hull.size() && b < hull.size()
            && GKSegment(hull[a], hull[b]).onSegment2D(point, t, true);
    };
    const int lanes = int(s->getNbLanes());
    auto taperHit = [&](int part, unsigned int lane) {
        auto* record = new G2DSectionDrawerHit(this, point, part);
        record->previousInitialOffset = s->getLane(lane).getInitialOffset();
        record->previousFinalOffset = s->getLane(lane).getFinalOffset();
        return record;
    };
    if (lanes > 0 && leftTaperStart >= 0 && onEdge(leftTaperStart, leftTaperEnd))
        return taperHit(-2, 0);
    if (lanes > 0 && rightTaperStart >= 0 && onEdge(rightTaperStart, rightTaperEnd))
        return taperHit(-3, unsigned(lanes - 1));
    for (const SolidPiece& piece : qAsConst(solidPieces)) {
        for (int i = 0; piece.solid && i + 1 < piece.piece.size(); ++i) {
            if (GKSegment(piece.piece[i], piece.piece[i + 1]).onSegment2D(point, t, true)) {
                G2DSectionDrawerHit* record = solidHit(piece, 3);
                record->solidPressPoint = point;
                return record;
            }
        }
    }
    if (zoom <= qMin(lanes * 0.5 * gcSectionWidthEditingZoomFactor, 1500.0)) {
        auto edgeHit = [&](int k) {
            auto* record = new G2DSectionDrawerHit(this, point, -1);
            record->hullEdge = k;
            record->previousLaneWidth = s->getLaneWidth();
            return record;
        };
        for (int k = 0; k + 1 < leftHullCount; ++k) {
            if (onEdge(k, k + 1))
                return edgeHit(k);
        }
        for (int k = leftHullCount; k + 1 < hull.size(); ++k) {
            if (onEdge(k, k + 1))
                return edgeHit(k);
        }
    }
    return nullptr;
}

G2DDrawer* GKSectionDrawerFactory(GKModel*)
{
    return new G2DGKSectionDrawer();
}
