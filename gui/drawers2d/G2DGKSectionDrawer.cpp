#include "gui/drawers2d/G2DGKSectionDrawer.h"

#include "gui/drawers2d/G2DDrawContext.h"
#include "gui/drawers2d/G2DGKNodeDrawer.h"
#include "gui/drawers2d/G2DGKTurningDrawer.h"
#include "gui/drawers2d/G2DUpdateGeometryContext.h"
#include "gui/drawers2d/GDrawerHit.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/view2d/G2DView.h"
#include "gui/view2d/G2DViewLayer.h"
#include "kernel/commands/network/GKSectionChangeEntranceOrExitLineCmd.h"
#include "kernel/commands/network/GKSectionChangeLaneWidthCmd.h"
#include "kernel/commands/network/GKSectionSolidLineChangeCmd.h"
#include "kernel/commands/network/GKSectionTranslateVertexCmd.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKSegment.h"
#include "kernel/geometry/GKVector.h"
#include "kernel/network/GKDetector.h"
#include "kernel/network/GKMetering.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKPedestrianCrossing.h"
#include "kernel/network/GKRoadType.h"
#include "kernel/network/GKSection.h"
#include "kernel/network/GKSectionLane.h"
#include "kernel/network/GKSectionLaneSolid.h"
#include "kernel/network/GKSectionObject.h"
#include "kernel/network/GKTurning.h"
#include "kernel/scene/GKViewMode.h"
#include "kernel/scene/GKViewModeStyle.h"
#include "kernel/scene/GKViewModeStyleRange.h"

#include <QMouseEvent>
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

G2DGKPolylineDrawerHit* G2DGKSectionDrawer::newHit(const GKPoint& point, int part)
{
    return new G2DSectionDrawerHit(this, point, part);
}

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

void G2DGKSectionDrawer::updateGeometry(const G2DUpdateGeometryContext& context)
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
    if (hasLaterals())
        recalculateHull();
    calculateLateralOpenClosePoints();
    GKBBox box(hull);
    box.ensureMinimumSize();
    setDefaultBBox(box);
    const GKPoints& curve = getPoints();
    labelPoint = curve.isEmpty() ? GKPoint() : curve.pointAtPos(float(curve.length2D() / 2.0), false);
    labelAngle = calculateAngle(labelPoint);
    refreshContours(context, tick);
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
        leftExtraArea += reversed(side.getParallelPolyline(1, s.getLeftExtraWidth()));
    }
    if (s.getRightExtraType() != GKSection::eExtraNone) {
        const GKPoints side = hull.getPolylineOnPolyline(unsigned(n), unsigned(2 * n - 1));
        rightExtraArea = side;
        rightExtraArea += reversed(side.getParallelPolyline(1, s.getRightExtraWidth()));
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

// ---- side lanes ----

namespace {
// Points i … j of a polyline, both within bounds.
void appendRange(GKPoints& to, const GKPoints& from, int i, int j)
{
    for (int k = qMax(0, i); k <= j && k < from.size(); ++k)
        to.append(from[k]);
}

// The points skipped by a taper get one point each again, along the new side, so that hull point i and
// lane-line point i stay at the same place along the section.
void keepPointCount(GKPoints& side, const GKPoints& along, int start, int end, double length, double first)
{
    const double diagonal = std::cos(pi / 4);
    for (int j = 1; j <= end - start - 1 && length > 0; ++j) {
        const double d = along.length2DFromPointToPoint(start, start + j);
        side.add(std::fabs(d / length) / diagonal + first);
    }
}

// Moves every segment start behind an inserted taper point.
void shiftSegmentStarts(QVector<int>& starts, int first, int second)
{
    for (int& e : starts) {
        if (first >= 0 && e >= first)
            ++e;
        if (second >= 0 && e >= second)
            ++e;
    }
}
} // namespace

bool G2DGKSectionDrawer::hasLaterals() const
{
    GKSection* s = section();
    if (!s || s->getNbLanes() == 0)
        return false;
    return !s->getLane(0).isFullLane() || !s->getLane(s->getNbLanes() - 1).isFullLane();
}

bool G2DGKSectionDrawer::hasLateralAt(bool left) const
{
    GKSection* s = section();
    if (!s || s->getNbLanes() == 0)
        return false;
    if (!left && s->getNbLanes() < 2)
        return false;
    return !s->getLane(left ? 0 : s->getNbLanes() - 1).isFullLane();
}

void G2DGKSectionDrawer::recalculateHull()
{
    GKSection* s = section();
    const int m = laneLines.size();
    if (!s || m == 0 || hull.size() < 4 || int(s->getNbLanes()) != m)
        return;
    const int half = hull.size() / 2;
    const double T = std::cos(pi / 4) * s->getLaneWidth() * lateralSizeFactor;
    const bool leftSide = hasLateralAt(true);
    const bool rightSide = hasLateralAt(false);
    GKPoints A = hull.getPolylineOnPolyline(0u, unsigned(half - 1));
    GKPoints E = reversed(hull.getPolylineOnPolyline(unsigned(half), unsigned(hull.size() - 1)));
    GKPoints B = leftSide ? laneLines[0] : GKPoints();
    GKPoints D = rightSide ? laneLines[m - 2] : GKPoints();
    const double J = A.length2D();
    const double K = B.length2D();
    const double o = D.length2D();
    const double t = E.length2D();
    const GKSectionLane& first = s->getLane(0);
    const GKSectionLane& last = s->getLane(unsigned(m - 1));
    double u = 0, q = 0, r = 0;
    if (leftSide && J > 0 && K > 0) {
        if (first.getFinalOffset() != 0.0f) {
            u = first.getFinalOffset() / K;
            q = (u * J - T) / J;
            r = (T + K * u) / K;
        }
        if (first.getInitialOffset() != 0.0f) {
            u = (first.getInitialOffset() + K) / K;
            q = (K * u - T) / K;
            r = (T + u * J) / J;
        }
    }
    double v = 0, sFraction = 0, b = 0;
    if (rightSide && o > 0 && t > 0) {
        if (last.getFinalOffset() != 0.0f) {
            v = last.getFinalOffset() / o;
            b = (o * v + T) / o;
            sFraction = (v * t - T) / t;
        }
        if (last.getInitialOffset() != 0.0f) {
            v = (last.getInitialOffset() + o) / o;
            b = (v * t + T) / t;
            sFraction = (o * v - T) / o;
        }
    }
    if (v > 0) {
        for (GKPoints* x : { &A, &B }) {
            x->add(sFraction);
            x->add(b);
        }
    }
    if (u > 0) {
        leftTaperStart = A.add(q);
        A.add(r);
        B.add(q);
        leftTaperEnd = B.add(r);
        shiftSegmentStarts(segmentStarts, leftTaperStart, leftTaperEnd);
        for (GKPoints* x : { &D, &E }) {
            x->add(q);
            x->add(r);
        }
        for (GKPoints& line : laneLines) {
            line.add(q);
            line.add(r);
        }
    }
    if (v > 0) {
        rightTaperStart = D.add(sFraction);
        D.add(b);
        E.add(sFraction);
        rightTaperEnd = E.add(b);
        for (GKPoints& line : laneLines) {
            line.add(sFraction);
            line.add(b);
        }
        shiftSegmentStarts(segmentStarts, rightTaperStart, rightTaperEnd);
    }
    for (int* index : { &leftTaperStart, &leftTaperEnd, &rightTaperStart, &rightTaperEnd }) {
        if (*index < 0)
            *index = 0;
    }
    GKPoints C;
    if (!leftSide) {
        C = A;
    } else if (first.getFinalOffset() == 0.0f) {
        lineHandles[0] = laneLines[0].first();
        appendRange(C, B, 0, leftTaperStart);
        appendRange(C, A, leftTaperEnd, A.size() - 1);
        keepPointCount(C, B, leftTaperStart, leftTaperEnd, K, q);
    } else {
        lineHandles[2] = laneLines[0].last();
        appendRange(C, A, 0, leftTaperStart);
        appendRange(C, B, leftTaperEnd, B.size() - 1);
        keepPointCount(C, A, leftTaperStart, leftTaperEnd, J, q);
    }
    GKPoints F;
    if (!rightSide) {
        F = E;
    } else {
        if (last.getFinalOffset() == 0.0f) {
            lineHandles[1] = laneLines[m - 2].first();
            appendRange(F, D, 0, rightTaperStart);
            appendRange(F, E, rightTaperEnd, E.size() - 1);
            keepPointCount(F, D, rightTaperStart, rightTaperEnd, o, sFraction);
        } else {
            lineHandles[3] = laneLines[m - 2].last();
            appendRange(F, E, 0, rightTaperStart);
            appendRange(F, D, rightTaperEnd, D.size() - 1);
            keepPointCount(F, E, rightTaperStart, rightTaperEnd, t, sFraction);
        }
        rightTaperStart = F.size() + C.size() - rightTaperStart - 1;
        rightTaperEnd = F.size() + C.size() - rightTaperEnd - 1;
    }
    while (!C.isEmpty() && C.size() < F.size())
        C.append(C.last());
    while (!F.isEmpty() && F.size() < C.size())
        F.append(F.last());
    hull = C;
    leftHullCount = C.size();
    for (int i = F.size() - 1; i >= 0; --i)
        hull.append(F[i]);
    leftExtraArea.clear();
    rightExtraArea.clear();
    if (s->getLeftExtraType() != GKSection::eExtraNone) {
        leftExtraArea = reversed(C);
        leftExtraArea += C.getParallelPolyline(1, s->getLeftExtraWidth());
    }
    if (s->getRightExtraType() != GKSection::eExtraNone) {
        rightExtraArea = reversed(F);
        rightExtraArea += F.getParallelPolyline(0, s->getRightExtraWidth());
    }
}

void G2DGKSectionDrawer::calculateLateralOpenClosePoints()
{
    for (bool& shown : lateralHandleShown)
        shown = false;
    GKSection* s = section();
    if (!s || s->getNbLanes() == 0)
        return;
    struct Side
    {
        GKPoints points;
        const GKSectionLane& lane;
        int entrance;
        float entrancePos;
    };
    const Side sides[2] = {
        { getLeftHull(), s->getLane(0), 0, 3.0f },
        // The right side is stored backwards: its start is the section's end.
        { getRightHull(), s->getLane(s->getNbLanes() - 1), 2, -3.0f },
    };
    for (const Side& side : sides) {
        if (side.points.length2D() < 10)
            continue;
        const bool entrance = side.lane.isFullLane() || side.lane.getFinalOffset() != 0.0f;
        const bool exit = side.lane.isFullLane() || side.lane.getFinalOffset() == 0.0f;
        if (entrance) {
            lateralHandles[side.entrance] = side.points.pointAtPos(side.entrancePos, false);
            lateralHandleShown[side.entrance] = true;
        }
        if (exit) {
            lateralHandles[side.entrance + 1] = side.points.pointAtPos(-side.entrancePos, false);
            lateralHandleShown[side.entrance + 1] = true;
        }
    }
}

bool G2DGKSectionDrawer::actLaterals()
{
    GKSection* s = section();
    if (!s || s->getNbLanes() == 0)
        return false;
    const double taper = std::cos(pi / 4) * s->getLaneWidth();
    bool changed = false;
    auto clamp = [&](GKSectionLane& lane, double sideLength) {
        const double most = qMax(5.0, sideLength - taper - 3.0);
        auto fit = [&](double offset) { return std::floor(qBound(5.0, offset, most) * 10.0) / 10.0; };
        if (lane.getFinalOffset() > 0) {
            lane.setOffsets(0.0f, float(fit(lane.getFinalOffset())));
            changed = true;
        } else if (lane.getInitialOffset() < 0) {
            lane.setOffsets(-float(fit(std::fabs(lane.getInitialOffset()))), 0.0f);
            changed = true;
        }
    };
    clamp(s->getLane(0), getLeftHull().length2D());
    clamp(s->getLane(s->getNbLanes() - 1), getRightHull().length2D());
    if (changed)
        s->increaseTick();
    return changed;
}

void G2DGKSectionDrawer::adjustSectionObjectsAndSolidLines()
{
    GKSection* s = section();
    if (!s)
        return;
    if (QVector<GKGeoObject*>* tops = s->getTopObjects()) {
        for (GKGeoObject* top : *tops) {
            if (auto* object = dynamic_cast<GKSectionObject*>(top))
                object->adjust();
        }
    }
    const double length = s->length2D(0);
    for (GKSectionLane& lane : s->getLanes()) {
        double start = 0.0;
        double extent = length;
        if (!lane.isFullLane()) {
            if (lane.getInitialOffset() != 0.0f) {
                extent = std::fabs(lane.getInitialOffset());
                start = length + lane.getInitialOffset();
            } else {
                extent = lane.getFinalOffset();
            }
        }
        for (GKSectionLaneSolid& solid : lane.getSolidLines()) {
            if (solid.getPosition() < start)
                solid.setPosition(start);
            else if (solid.getPosition() > start + extent)
                solid.setPosition(start + extent - 2.0);
            if (solid.getPosition() + solid.getLength() > start + extent)
                solid.setLength(start + extent - solid.getPosition());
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
    const bool sideLane = !s->getLane(unsigned(lane)).isFullLane();
    if (sideLane && (lane == 0 || lane == lines - 1)) {
        if (lane == 0) {
            const GKSectionLane& l = s->getLane(0);
            const GKPoints& line = laneLines[0];
            if (l.getFinalOffset() == 0.0f) {
                for (int i = qMax(a, leftTaperStart); i <= qMin(count / 2, b + 1) - 1; ++i)
                    polygon.append(hull[i]);
                for (int i = qMin(line.size() - 1, b); i >= qMax(a, leftTaperStart); --i)
                    polygon.append(line[i]);
            } else {
                const int bound = qMin(leftTaperEnd, b);
                for (int i = a; i <= bound && i < count; ++i)
                    polygon.append(hull[i]);
                for (int i = qMin(bound, line.size() - 1); i >= a; --i)
                    polygon.append(line[i]);
            }
        }
        if (lane == lines - 1 && lines > 1) {
            const GKSectionLane& l = s->getLane(unsigned(lane));
            const GKPoints& line = laneLines[lines - 2];
            if (l.getFinalOffset() == 0.0f) {
                for (int i = qMax(count - rightTaperStart - 1, a); i <= qMin(line.size() - 1, b); ++i)
                    polygon.append(line[i]);
                for (int i = qMax(0, count - b - 1); i <= qMin(rightTaperStart, count - a - 1); ++i)
                    polygon.append(hull[i]);
            } else {
                const int bound = qMin(count - rightTaperStart, b);
                for (int i = a; i <= bound && i < line.size(); ++i)
                    polygon.append(line[i]);
                for (int i = bound; i >= a; --i) {
                    if (count - 1 - i >= 0 && count - 1 - i < count)
                        polygon.append(hull[count - 1 - i]);
                }
            }
        }
    } else if (lines > 1 && lane == lines - 1) {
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
    float size = 0.0f;
    GKSizeUnits units = eGKSizeMeters;
    double shown = 0.0;
    if (G2DView::qualitySetting >= 5 && bandsFor(context, size, units, shown)) {
        const auto params = contourParams.constFind(view);
        if (params == contourParams.constEnd() || params->tick != s->getTick()
            || params->size != float(shown)) {
            calculateCountour(context.getMode(), context.timeContext, view, size, units);
            contourParams.insert(view, { s->getTick(), float(shown) });
        }
        drawContour(context);
        return;
    }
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
    for (const GKPoint& handle : getTaperHandles())
        view->drawSelPoint(handle, 3);
}

QVector<GKPoint> G2DGKSectionDrawer::getTaperHandles() const
{
    QVector<GKPoint> handles;
    auto middle = [&](int a, int b) {
        if (a >= 0 && a < hull.size() && b >= 0 && b < hull.size())
            handles.append(GKPoint((hull[a].x + hull[b].x) / 2, (hull[a].y + hull[b].y) / 2, 0));
    };
    // Only a side whose outer lane is a side lane has a taper: the other side's indices are 0.
    if (hasLateralAt(true))
        middle(leftTaperStart, leftTaperEnd);
    if (hasLateralAt(false))
        middle(rightTaperStart, rightTaperEnd);
    return handles;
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
    if (getLastDrawMode(context.view) == ContourDraw) {
        found = hitContour(context, point);
    } else if (getLastDrawMode(context.view) == ComplexDraw) {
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
    // A side without a side lane keeps taper indices 0 after the rebuild: its zero-length "taper" at the
    // first hull point is no edge to drag, and the other side is still tested.
    if (hasLateralAt(true) && onEdge(leftTaperStart, leftTaperEnd))
        return taperHit(-2, 0);
    if (hasLateralAt(false) && onEdge(rightTaperStart, rightTaperEnd))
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

// ---- view-mode bands ----

namespace {
GKPoint lerp(const GKPoint& a, const GKPoint& b, double f)
{
    return GKPoint(a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f, a.z + (b.z - a.z) * f);
}

// The side towards which the bands stack: "GKModel::Location::RoadSide" as an integer.
int roadSideOf(const GKSection& s)
{
    GKModel* model = s.getModel();
    return model ? model->getPreferences().getValue(QStringLiteral("GKModel::Location::RoadSide")).toInt()
                 : 0;
}

unsigned int otherSide(int side)
{
    return side == 0 ? 1u : 0u;
}

// A band size in model units: the range's size, converted from pixels when the range is in pixels.
double bandSize(G2DView* view, const GKViewModeStyleRange& range)
{
    return range.getUnits() != eGKSizePixels
        ? double(range.getSize())
        : view->pixel2Unit(range.getSize(), G2DViewTransform::eHorizontal);
}
} // namespace

G2DGKSectionDrawer::ContourCache& G2DGKSectionDrawer::contourCacheOf(GView* view)
{
    auto it = contourCaches.find(view);
    if (it == contourCaches.end())
        it = contourCaches.insert(view, ContourCache());
    return it.value();
}

const G2DGKSectionDrawer::ContourCache* G2DGKSectionDrawer::getContourCache(GView* view) const
{
    auto it = contourCaches.constFind(view);
    return it == contourCaches.constEnd() ? nullptr : &it.value();
}

void G2DGKSectionDrawer::calculateCountour(
    const GKViewMode& mode, const GKContext& time, G2DView* view, float size, GKSizeUnits units)
{
    GKSection* s = section();
    if (!s || !view)
        return;
    double x = size;
    double pixels = view->unit2Pixel(size, G2DViewTransform::eHorizontal, false);
    if (units == eGKSizePixels) {
        x = view->pixel2Unit(int(size), G2DViewTransform::eHorizontal);
        pixels = size;
    }
    ContourCache& cache = contourCacheOf(view);
    if (cache.size != float(x)) {
        cache.bands.clear();
        cache.turnBands.clear();
    }
    if (cache.bands.isEmpty()) {
        const int side = roadSideOf(*s);
        const int marks = s->getNumberOfMarks();
        if (marks < 2) {
            calculateCountour(mode, time, view, 0, 1, float(x), side);
        } else {
            for (int i = 0; i < marks; ++i)
                calculateCountour(mode, time, view, i, marks, float(x), side);
        }
    }
    cache.pixelSize = pixels;
}

void G2DGKSectionDrawer::calculateCountour(
    const GKViewMode&, const GKContext&, G2DView* view, int mark, int markCount, float width, int roadSide)
{
    GKSection* s = section();
    const GKPoints& curve = getPoints();
    if (!s || curve.size() < 2)
        return;
    ContourCache& cache = contourCacheOf(view);
    const double h = s->getWidth() / 2.0;
    auto edgeAt = [&](double offset) {
        return curve.getParallelPolyline(
            offset > 0 ? otherSide(roadSide) : unsigned(roadSide), std::fabs(offset));
    };
    GKPoints edge1 = edgeAt(h - mark * double(width));
    const GKPoints edge2 = edgeAt(h - (mark + 1) * double(width));
    if (edge1.isEmpty() || edge2.isEmpty())
        return;
    const GKPoint middle1 = edge1.pointAtPos(float(edge1.length2D() / 2.0), false);
    const GKPoint middle2 = edge2.pointAtPos(float(edge2.length2D() / 2.0), false);
    labelPoint = lerp(middle1, middle2, 0.5);
    GKPoints band = edge2;
    band += reversed(edge1);
    cache.bands.append(band);
    if (mark + 1 != markCount)
        return;
    if (mark > 0)
        edge1 = curve.getParallelPolyline(otherSide(roadSide), h);
    // The turnings' quads read the destinations' drawers: they are joined in the GUI thread, after every
    // drawer was prepared (finishTurnBands).
    cache.turnStart = edge1.last();
    cache.turnEnd = edge2.last();
    cache.turnsPending = true;
    cache.size = width;
    GKBBox box;
    for (const GKPoints& polygon : qAsConst(cache.bands))
        box.expand3D(polygon);
    cache.box = box;
}

void G2DGKSectionDrawer::finishTurnBands(G2DView* view, const GKViewMode& mode, const GKContext& time)
{
    GKSection* s = section();
    auto it = contourCaches.find(view);
    if (!s || it == contourCaches.end() || !it->turnsPending)
        return;
    ContourCache& cache = it.value();
    cache.turnsPending = false;
    cache.turnBands.clear();
    GKNode* node = s->getDestination();
    if (node) {
        const int side = roadSideOf(*s);
        const QVector<GKTurning*> turnings = side != 0 ? node->getFromTurningsOrderedFromRightToLeft(s)
                                                       : node->getFromTurningsOrderedFromLeftToRight(s);
        int total = 0;
        for (GKTurning* turning : turnings)
            total += qMax(1, turning->getNumberOfMarks());
        int j = 0;
        GKGUISystem& registry = GKGUISystem::getGUISystem();
        for (GKTurning* turning : turnings) {
            GKSection* destination = turning->getDestination();
            auto* next = destination ? dynamic_cast<G2DGKSectionDrawer*>(registry.find2DDrawer(destination))
                                     : nullptr;
            if (!next || total == 0)
                continue;
            const QPair<GKPoint, GKPoint> entrance = next->getEntranceCountourPoints(view, mode, time);
            const int marks = turning->getNumberOfMarks();
            QVector<TurnBand>& quads = cache.turnBands[turning];
            for (int k = 0; k < qMax(1, marks); ++k, ++j) {
                GKPoints quad;
                quad.append(lerp(cache.turnStart, cache.turnEnd, double(j) / total));
                if (marks > 0) {
                    quad.append(lerp(entrance.first, entrance.second, double(k) / marks));
                    quad.append(lerp(entrance.first, entrance.second, double(k + 1) / marks));
                } else {
                    quad.append(entrance.first);
                    quad.append(entrance.second);
                }
                quad.append(lerp(cache.turnStart, cache.turnEnd, double(j + 1) / total));
                quads.append({ quad, marks > 0 ? k : 0 });
            }
        }
    }
    for (auto quads = cache.turnBands.constBegin(); quads != cache.turnBands.constEnd(); ++quads) {
        for (const TurnBand& band : quads.value())
            cache.box.expand3D(band.quad);
    }
}

QPair<GKPoint, GKPoint> G2DGKSectionDrawer::getEntranceCountourPoints(
    G2DView* view, const GKViewMode& mode, const GKContext& time)
{
    GKSection* s = section();
    const GKPoints& curve = getPoints();
    if (!s || !view)
        return qMakePair(GKPoint(), GKPoint());
    GKViewModeStyleRange* range = mode.getRange(view->getZoom(), eStylePenWidth, s, time);
    if (range && curve.size() >= 2) {
        const int side = roadSideOf(*s);
        const double x = bandSize(view, *range);
        const GKPoints edge = curve.getParallelPolyline(otherSide(side), s->getWidth() / 2.0);
        const GKPoints inner = edge.getParallelPolyline(unsigned(side), x * qMax(1, s->getNumberOfMarks()));
        if (!edge.isEmpty() && !inner.isEmpty())
            return qMakePair(edge.first(), inner.first());
    }
    if (hull.isEmpty())
        calculateHull(*s);
    if (hull.isEmpty())
        return qMakePair(GKPoint(), GKPoint());
    return qMakePair(hull.first(), hull.last());
}

bool G2DGKSectionDrawer::bandsFor(
    G2DDrawContext& context, float& size, GKSizeUnits& units, double& shown) const
{
    GKSection* s = section();
    GKViewModeStyleRange* range = rangeOf(context, eStylePenWidth);
    if (range) {
        size = float(range->getSize());
        units = range->getUnits();
        shown = bandSize(context.view, *range);
        return true;
    }
    if (s->getNumberOfMarks() < 2)
        return false;
    size = 3.0f;
    units = eGKSizeMeters;
    shown = 3.0;
    return true;
}

void G2DGKSectionDrawer::refreshContours(const G2DUpdateGeometryContext& context, unsigned int tick)
{
    for (auto it = contourCaches.begin(); it != contourCaches.end(); ++it) {
        it->bands.clear();
        it->turnBands.clear();
        it->turnsPending = false;
    }
    GKSection* s = section();
    for (G2DView* view : context.views) {
        const GKViewMode& mode = context.getMode(view);
        const GKContext& time = context.getContext(view);
        GKViewModeStyleRange* range = mode.getRange(view->getZoom(), eStylePenWidth, s, time);
        if (range) {
            calculateCountour(mode, time, view, float(range->getSize()), range->getUnits());
            contourParams.insert(view, { tick, float(bandSize(view, *range)) });
        } else if (s->getNumberOfMarks() >= 2) {
            calculateCountour(mode, time, view, 3.0f, eGKSizeMeters);
            contourParams.insert(view, { tick, 3.0f });
        } else {
            contourParams.insert(view, { tick - 1, 0.0f });
        }
    }
}

void G2DGKSectionDrawer::drawContour(G2DDrawContext& context)
{
    G2DView* view = context.view;
    finishTurnBands(view, context.getMode(), context.timeContext);
    const ContourCache* cache = getContourCache(view);
    if (!cache)
        return;
    for (bool firstMark : { true, false }) {
        for (auto it = cache->turnBands.constBegin(); it != cache->turnBands.constEnd(); ++it) {
            for (const TurnBand& band : it.value()) {
                if ((band.mark == 0) == firstMark)
                    drawObjectContour(
                        context, it.key(), band.quad, unsigned(band.mark), GKSection::gkDefaultTurnColor);
            }
        }
    }
    if (cache->pixelSize > 1) {
        for (int i = 0; i < cache->bands.size(); ++i)
            drawObjectContour(
                context, section(), cache->bands[i], unsigned(i), GKSection::gkDefaultSectionColor);
    } else {
        setPenInPainter(context, GKSection::gkDefaultSectionColor, 0, Qt::SolidLine);
        view->drawPolyline(getPoints(), 0, 0, true);
    }
    setLastDrawMode(view, ContourDraw);
}

void G2DGKSectionDrawer::drawObjectContour(G2DDrawContext& context, GKGeoObject* object,
    const GKPoints& polygon, unsigned int mark, const QColor& fallback) const
{
    G2DView* view = context.view;
    if (!object || !view || polygon.isEmpty())
        return;
    const GKViewMode& mode = context.getMode();
    const double zoom = view->getZoom();
    QColor color = fallback;
    Qt::BrushStyle brushStyle = Qt::SolidPattern;
    int colorType = 2;
    GKViewModeStyleRange* colorRange = nullptr;
    if (object->getNumberOfMarks() < 2) {
        colorRange = mode.getRange(zoom, eStyleColor, object, context.timeContext);
    } else if (GKModel* model = object->getModel()) {
        if (GKViewModeStyle* marks = model->getGeoModel().getMarkStyle())
            colorRange
                = marks->getRange(float(object->getMark(int(mark))), float(object->getMark(int(mark))));
    }
    if (colorRange) {
        color = colorRange->getColor();
        if (colorRange->getViewModeStyle())
            colorType = int(colorRange->getViewModeStyle()->getColorType());
    }
    if (GKViewModeStyleRange* brush = mode.getRange(zoom, eStyleBrushStyle, object, context.timeContext))
        brushStyle = Qt::BrushStyle(brush->getBrushStyle());
    if (GKViewModeStyleRange* opacity = mode.getRange(zoom, eStyleOpacity, object, context.timeContext))
        color.setAlphaF(qBound(0.0, double(opacity->getOpacity()), 1.0));
    const bool openGL = view->usingOpenGL();
    switch (colorType) {
    case 0:
        view->setPen(
            QPen(QBrush(Qt::black), openGL ? 1.0 : view->pixel2Unit(1, G2DViewTransform::eHorizontal),
                Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        view->setBrush(QBrush(color, brushStyle));
        break;
    case 1:
        view->setPen(QPen(QBrush(color), openGL ? 3.0 : view->pixel2Unit(3, G2DViewTransform::eHorizontal)));
        view->setBrush(Qt::NoBrush);
        break;
    default:
        view->setPen(Qt::NoPen);
        view->setBrush(QBrush(color, brushStyle));
        break;
    }
    if (!openGL) {
        view->drawPolygon(polygon, 0, true);
    } else if (colorType == 0) {
        view->drawPolygonStrip(polygon, 0);
        view->drawPolygon(polygon, 0, true);
    } else if (colorType == 1) {
        view->drawPolygon(polygon, 0, true);
    } else if (colorType == 2) {
        view->drawPolygonStrip(polygon, 0);
    }
    view->setBrush(Qt::NoBrush);
}

GKBBox G2DGKSectionDrawer::getBBox(GView* view) const
{
    const ContourCache* cache = getContourCache(view);
    if (getLastDrawMode(view) == ContourDraw && cache)
        return cache->box;
    return GDrawer::getBBox(view);
}

GDrawerHit* G2DGKSectionDrawer::hitContour(G2DDrawContext& context, GKPoint& point)
{
    const ContourCache* cache = getContourCache(context.view);
    if (!cache)
        return nullptr;
    for (const GKPoints& band : cache->bands) {
        if (band.contains2D(point, insideTolerance, false))
            return new GDrawerHit(this, point, 0);
    }
    for (auto it = cache->turnBands.constBegin(); it != cache->turnBands.constEnd(); ++it) {
        for (const TurnBand& band : it.value()) {
            if (!band.quad.contains2D(point, insideTolerance, false))
                continue;
            auto* found = new GDrawerHit(this, point, 0);
            GKNode* node = section()->getDestination();
            auto* nodeDrawer = node
                ? dynamic_cast<G2DGKNodeDrawer*>(GKGUISystem::getGUISystem().find2DDrawer(node))
                : nullptr;
            if (nodeDrawer)
                found->selectionDrawer = nodeDrawer->getDrawer(it.key());
            return found;
        }
    }
    return nullptr;
}

// ---- mouse editing ----

namespace {
// The floating value of section editing: a length or width in the user's units, next to the mouse.
void showFloating(GView* view, const GKSection& s, double value, const GKPoint& at)
{
    GKModel* model = s.getModel();
    const double shown = model ? model->distanceModelToGui(value) : value;
    view->setFloatingString(QString::number(shown, 'g', 6), at, GView::eFloatingRight);
}

void clearFloating(GView* view, const GKPoint& at)
{
    view->setFloatingString(QString(), at, GView::eFloatingRight);
}

double truncated(double value)
{
    return std::trunc(value * 10.0) / 10.0;
}
} // namespace

void G2DGKSectionDrawer::mousePressEvent(GView* view, GDrawerHit* hit, QMouseEvent* event)
{
    GKSection* s = section();
    if (!s || !drawn || !hit || !view)
        return;
    if (hit->part == -100) {
        auto* record = dynamic_cast<G2DSectionDrawerHit*>(hit);
        GKSectionLaneSolid* solid = record ? record->solidLine : nullptr;
        if (!solid)
            return;
        if (event && (event->modifiers() & Qt::ShiftModifier)) {
            solid->selected(!solid->isSelected());
        } else if (!solid->isSelected()) {
            s->unselectAllSolidLines();
            solid->selected(true);
        }
        s->increaseTick();
        return;
    }
    if (hit->part >= 1) {
        G2DGKBezierCurveDrawer::mousePressEvent(view, hit, event);
        return;
    }
    if (hit->part < 0 && event)
        hit->lastPoint = view->screen2World(event->localPos());
}

void G2DGKSectionDrawer::mouseMoveEvent(GView* view, GDrawerHit* hit, QMouseEvent* event)
{
    GKSection* s = section();
    auto* view2D = qobject_cast<G2DView*>(view);
    if (!s || !drawn || !hit || !view2D || !event)
        return;
    const GKPoint mouse = view2D->screen2World(event->localPos());
    auto* record = dynamic_cast<G2DSectionDrawerHit*>(hit);
    if (hit->part >= 1) {
        dragVertices(view2D, hit, event);
        return;
    }
    if (!record)
        return;
    switch (hit->part) {
    case -1:
        dragLaneWidth(view2D, *record, mouse);
        break;
    case -4:
    case -5:
    case -6:
    case -7:
        turnEndLine(hit->part, mouse);
        break;
    case -100:
        if (record->solidLine && record->solidPart == 1)
            moveSolidLineFrom(view2D, *record, mouse);
        else if (record->solidLine && record->solidPart == 2)
            moveSolidLineLength(view2D, *record, mouse);
        else if (record->solidLine && record->solidPart == 3)
            moveSolidLine(view2D, *record, mouse);
        break;
    default:
        // Side-lane lengths and the open/close handles are edited by their own handlers.
        break;
    }
}

void G2DGKSectionDrawer::mouseReleaseEvent(GView* view, GDrawerHit* hit, QMouseEvent*)
{
    GKSection* s = section();
    GKModel* model = s ? s->getModel() : nullptr;
    if (!s || !drawn || !hit || !view || !model)
        return;
    auto* record = dynamic_cast<G2DSectionDrawerHit*>(hit);
    GKCommand* command = nullptr;
    if (hit->part >= 1) {
        hotVertex = -1;
        auto* vertices = dynamic_cast<G2DGKPolylineDrawerHit*>(hit);
        const GKPoint t = vertices ? vertices->translation : GKPoint();
        if (t.x == 0.0 && t.y == 0.0 && t.z == 0.0)
            return;
        clearFloating(view, hit->lastPoint);
        QVector<int> selected;
        for (unsigned int i = 0; i < s->nbPoints(); ++i) {
            if (s->isPointSelected(i))
                selected.append(int(i));
        }
        auto* translate = new GKSectionTranslateVertexCmd();
        translate->setData(s, selected, t);
        if (record) {
            QVector<GKSectionTranslateVertexCmd::ObjectMove> moves;
            for (auto it = record->positionsBeforeDrag.constBegin();
                 it != record->positionsBeforeDrag.constEnd(); ++it)
                moves.append({ it.key(), it.value(), it.key()->getPosition() });
            translate->setObjectMoves(moves);
        }
        command = translate;
    } else if (record && hit->part == -1) {
        auto* width = new GKSectionChangeLaneWidthCmd();
        width->setData(s, s->getLaneWidth(), float(record->previousLaneWidth));
        command = width;
    } else if (record && hit->part <= -4 && hit->part >= -7) {
        auto* line = new GKSectionChangeEntranceOrExitLineCmd();
        const double now = hit->part >= -5 ? s->getEntranceLineAngle() : s->getExitLineAngle();
        line->setData(s, now, record->previousLineAngle, hit->part);
        command = line;
    } else if (record && hit->part == -100 && record->solidLine) {
        GKSectionLaneSolid* solid = record->solidLine;
        auto* change = new GKSectionSolidLineChangeCmd();
        change->setData(s, solid, record->previousSolidPosition, record->previousSolidLength,
            GKSectionSolidLineChangeCmd::LineType(record->previousSolidLineType), float(solid->getPosition()),
            float(solid->getLength()), solid->getLineType());
        command = change;
    }
    if (command)
        model->getCommander().addDoneCommand(command);
    clearFloating(view, hit->lastPoint);
}

void G2DGKSectionDrawer::dragVertices(G2DView* view, GDrawerHit* hit, QMouseEvent* event)
{
    GKSection* s = section();
    auto* record = dynamic_cast<G2DSectionDrawerHit*>(hit);
    GKPolyline::gcMinimumLength = 1.0;
    const double before = s->length2D();
    G2DGKBezierCurveDrawer::mouseMoveEvent(view, hit, event);
    const double after = s->length2D();
    s->autoCurveTurnings(false);
    if (after != before) {
        if (QVector<GKGeoObject*>* tops = s->getTopObjects()) {
            for (GKGeoObject* top : *tops) {
                auto* object = dynamic_cast<GKSectionObject*>(top);
                if (!object)
                    continue;
                float position = object->getPosition();
                if (dynamic_cast<GKDetector*>(object) || dynamic_cast<GKMetering*>(object)) {
                    // Kept at its distance from the end, but never off the section.
                    const double most = after - object->getLength();
                    position = float(qMax(0.0, qMin(double(position) + (after - before), most)));
                } else if (auto* crossing = dynamic_cast<GKPedestrianCrossing*>(object)) {
                    if (!crossing->isAtTheEnd())
                        continue;
                    position = float(after - object->getLength());
                } else {
                    continue;
                }
                if (record && !record->positionsBeforeDrag.contains(object))
                    record->positionsBeforeDrag.insert(object, object->getPosition());
                object->setPosition(position);
            }
        }
    }
    GKPolyline::gcMinimumLength = 0.1;
    actLaterals();
}

void G2DGKSectionDrawer::dragLaneWidth(G2DView* view, G2DSectionDrawerHit& hit, const GKPoint& mouse)
{
    GKSection* s = section();
    const int k = hit.hullEdge;
    const int n = int(s->getNbLanes());
    if (k < 0 || k + 1 >= hull.size() || n == 0)
        return;
    double dx, dy;
    direction(hull[k], hull[k + 1], dx, dy);
    const double along = (mouse.x - hull[k].x) * dx + (mouse.y - hull[k].y) * dy;
    const GKPoint foot(hull[k].x + along * dx, hull[k].y + along * dy, 0.0);
    const double d = std::hypot(mouse.x - foot.x, mouse.y - foot.y);
    const double w = s->getLaneWidth();
    double width = hull.contains2D(mouse, insideTolerance, false) ? (n * w - d) / n : (n * w + d) / n;
    if (width >= GKSection::gcMinLaneWidth && width <= GKSection::gcMaxLaneWidth)
        hit.lastPoint = mouse;
    else
        width = qBound(GKSection::gcMinLaneWidth, width, GKSection::gcMaxLaneWidth);
    width = truncated(width);
    s->setLaneWidth(float(width));
    s->autoCurveTurnings(false);
    s->increaseTick();
    showFloating(view, *s, width, hit.lastPoint);
}

void G2DGKSectionDrawer::turnEndLine(int part, const GKPoint& mouse)
{
    GKSection* s = section();
    const GKPoints& curve = getPoints();
    const int n = curve.size();
    const int nL = leftHullCount;
    const int count = hull.size();
    if (n < 2 || count < 4)
        return;
    const bool entrance = part == -4 || part == -5;
    const GKPoint& e = entrance ? curve[0] : curve[n - 1];
    const GKPoint& neighbour = entrance ? curve[1] : curve[n - 2];
    int from = 0, to = 1;
    switch (part) {
    case -5:
        from = count - 1;
        to = count - 2;
        break;
    case -6:
        from = nL - 1;
        to = nL - 2;
        break;
    case -7:
        from = nL;
        to = nL + 1;
        break;
    default:
        break;
    }
    if (from < 0 || to < 0 || from >= count || to >= count)
        return;
    double dx, dy;
    direction(e, neighbour, dx, dy);
    // The line through the end perpendicular to the last segment.
    const Ray across { e.x, e.y, -dy, dx };
    double mx, my;
    direction(mouse, e, mx, my);
    const double theta = std::acos(qMin(1.0, std::fabs(across.dx * mx + across.dy * my)));
    double ex, ey;
    direction(hull[from], hull[to], ex, ey);
    GKPoint border;
    if (!intersect(across, Ray { hull[from].x, hull[from].y, ex, ey }, border))
        return;
    const double z = (border.x - e.x) * (mouse.y - e.y) - (border.y - e.y) * (mouse.x - e.x);
    const double angle
        = z > 0 ? qMin(theta, GKSection::gcMaxLineAngle) : qMax(-theta, GKSection::gcMinLineAngle);
    if (entrance)
        s->setEntranceLineAngle(angle);
    else
        s->setExitLineAngle(angle);
    s->increaseTick();
}

bool G2DGKSectionDrawer::solidPositions(
    const G2DSectionDrawerHit& hit, const GKPoint& mouse, double& p0, double& p1) const
{
    GKSection* s = section();
    const double tolerance = s->getWidth() / 2.0;
    p0 = s->posAtPoint(hit.lastPoint, tolerance);
    p1 = s->posAtPoint(mouse, tolerance);
    if (p0 == -1 && p1 >= 0)
        p0 = 0;
    return p0 >= 0;
}

bool G2DGKSectionDrawer::solidEndPositions(
    const G2DSectionDrawerHit& hit, const GKPoint& mouse, int& lane, double& p0, double& p1) const
{
    lane = getLaneForSolid(hit.solidLine);
    return lane + 1 < laneLines.size() && solidPositions(hit, mouse, p0, p1) && p1 >= 0;
}

void G2DGKSectionDrawer::moveSolidLineFrom(G2DView* view, G2DSectionDrawerHit& hit, const GKPoint& mouse)
{
    GKSection* s = section();
    GKSectionLaneSolid* solid = hit.solidLine;
    int k;
    double p0, p1;
    if (!solidEndPositions(hit, mouse, k, p0, p1))
        return;
    const GKSectionLane& lane = s->getLane(unsigned(k));
    const GKSectionLane& next = s->getLane(unsigned(k + 1));
    double lowest = 0.0;
    if (lane.isFullLane()) {
        if (!next.isFullLane() && next.getFinalOffset() == 0.0f)
            lowest = laneLines[k].length2D() + next.getInitialOffset();
    } else if (lane.getFinalOffset() == 0.0f && laneLines.size() > 1) {
        lowest = laneLines[1].length2D() + lane.getInitialOffset();
    }
    const double length = p0 - p1 + solid->getLength();
    if (length >= 1 && p1 >= lowest) {
        solid->setPosition(p1);
        solid->setLength(length);
        s->increaseTick();
        hit.lastPoint = mouse;
        showFloating(view, *s, length, mouse);
    }
}

void G2DGKSectionDrawer::moveSolidLineLength(G2DView* view, G2DSectionDrawerHit& hit, const GKPoint& mouse)
{
    GKSection* s = section();
    GKSectionLaneSolid* solid = hit.solidLine;
    int k;
    double p0, p1;
    if (!solidEndPositions(hit, mouse, k, p0, p1))
        return;
    const GKSectionLane& lane = s->getLane(unsigned(k));
    const GKSectionLane& next = s->getLane(unsigned(k + 1));
    double highest = laneLines[k].length2D();
    if (lane.isFullLane()) {
        if (!next.isFullLane() && next.getInitialOffset() == 0.0f)
            highest = next.getFinalOffset();
    } else if (laneLines.size() > 1) {
        highest = lane.getInitialOffset() != 0.0f ? laneLines[1].length2D() : lane.getFinalOffset();
    }
    const double length = p1 - p0 + solid->getLength();
    if (length >= 1 && solid->getPosition() + length <= highest) {
        solid->setLength(length);
        s->increaseTick();
        hit.lastPoint = mouse;
        showFloating(view, *s, truncated(length), mouse);
    }
}

void G2DGKSectionDrawer::moveSolidLine(G2DView* view, G2DSectionDrawerHit& hit, const GKPoint& mouse)
{
    GKSection* s = section();
    GKSectionLaneSolid* solid = hit.solidLine;
    const int k = getLaneForSolid(solid);
    if (k + 1 >= laneLines.size())
        return;
    typedef GKSectionLaneSolid::GKSectionLaneSolidLineType Type;
    auto retype = [&](int type) {
        if (int(solid->getLineType()) == type)
            return false;
        solid->setLineType(Type(type));
        s->increaseTick();
        return true;
    };
    const double near = view->pixel2Unit(4, G2DViewTransform::eHorizontal);
    if (laneLines[k].onPolyline(mouse, near) < 0) {
        if (getLaneHull(k, true, true).contains2D(mouse, insideTolerance, false)) {
            if (retype(0))
                return;
        } else if (getLaneHull(k + 1, true, true).contains2D(mouse, insideTolerance, false)) {
            if (retype(1))
                return;
        }
    } else if (retype(2)) {
        return;
    }
    double p0, p1;
    if (!solidPositions(hit, mouse, p0, p1)) {
        s->increaseTick();
        return;
    }
    if (p1 >= 0) {
        const GKSectionLane& lane = s->getLane(unsigned(k));
        const bool nextIsLast = unsigned(k + 1) == s->getNbLanes() - 1;
        const GKSectionLane& next = s->getLane(unsigned(k + 1));
        const double length = s->length2D();
        double lowest = 0.0;
        if (!lane.isFullLane() && lane.getInitialOffset() != 0.0f)
            lowest = length + lane.getInitialOffset();
        else if (nextIsLast && !next.isFullLane() && next.getInitialOffset() != 0.0f)
            lowest = length + next.getInitialOffset();
        const double position = qMax(p1 - p0 + solid->getPosition(), lowest);
        if (position >= 0 && solid->getLength() + position - lowest <= getLaneLength(k)) {
            const bool entranceNext = nextIsLast && !next.isFullLane() && next.getFinalOffset() != 0.0f;
            if (!entranceNext || solid->getLength() + position <= getLaneLength(k + 1))
                solid->setPosition(position);
        }
        hit.lastPoint = mouse;
    }
    s->increaseTick();
}

G2DDrawer* GKSectionDrawerFactory(GKModel*)
{
    return new G2DGKSectionDrawer();
}
