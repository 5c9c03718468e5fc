#include "kernel/geometry/GKBezierCurve.h"
#include "kernel/commands/objects/GKObjectDelCmd.h"
#include "kernel/commands/shapes/GKBezierCurveDeleteVertexCmd.h"
#include "kernel/core/GKCatalog.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSystem.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKBBox.h"
#include "kernel/storage/GKDataStream.h"
#include "kernel/storage/GKTextStream.h"
#include "kernel/tests/geometry/BezierCurveTestSupport.h"
#include "kernel/tests/geometry/GeometryTestUtils.h"
#include "kernel/tests/support/GKTextStreamTestAccess.h"
#include "kernel/tests/support/StreamTestSupport.h"
#include "kernel/tests/support/VemoraModelTest.h"

#include <QDomDocument>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {
using Kind = GKBezierCurve::GKBezierCurveType;
const Kind L = GKBezierCurve::eSegment;
const Kind Q = GKBezierCurve::eQuadratic;
const Kind C = GKBezierCurve::eCubic;

int width(Kind kind)
{
    return kind == C ? 3 : kind == Q ? 2 : 1;
}

// Points the kinds describe: 1 + the widths.
int impliedPoints(const QVector<Kind>& kinds)
{
    int count = 1;
    for (Kind kind : kinds)
        count += width(kind);
    return count;
}

// A curve of those kinds whose point i is (i, i², 0), so every point can be told apart.
std::unique_ptr<GKBezierCurve> curveOf(const QVector<Kind>& kinds)
{
    auto curve = std::make_unique<GKBezierCurve>();
    GKPoints points;
    for (int i = 0; i < impliedPoints(kinds); ++i)
        points.append(GKPoint(i, i * i, 0.0));
    curve->setPoints(points);
    curve->setSegments(kinds);
    return curve;
}

// The x of every point: the index it had in curveOf, or the inserted value.
QVector<double> xs(const GKBezierCurve& curve)
{
    QVector<double> result;
    for (const GKPoint& p : curve.getPoints())
        result.append(p.x);
    return result;
}

// A quarter circle of radius r about the origin, from (r, 0) to (0, r), as one cubic.
std::unique_ptr<GKBezierCurve> quarterCircle(double r)
{
    const double k = 0.5522847498 * r;
    auto curve = std::make_unique<GKBezierCurve>();
    curve->setPoints(pts({ GKPoint(r, 0, 0), GKPoint(r, k, 0), GKPoint(k, r, 0), GKPoint(0, r, 0) }));
    curve->setSegments({ C });
    return curve;
}

GKPoints square(double from, double to)
{
    return pts({ GKPoint(from, from, 0), GKPoint(to, from, 0), GKPoint(to, to, 0), GKPoint(from, to, 0) });
}
} // namespace

TEST(GKBezierCurveTest, SetFromSegmentPlacesTheControlPointsOnTheChord)
{
    const GKPoint a(0, 0, 0);
    const GKPoint b(3, 6, 9);
    struct Case
    {
        Kind kind;
        GKPoints expected;
    };
    const Case cases[] = {
        { L, pts({ a, b }) },
        { Q, pts({ a, GKPoint(1.5, 3, 4.5), b }) },
        { C, pts({ a, a * 0.66666 + b * 0.33333, a * 0.33333 + b * 0.66666, b }) },
    };
    for (const Case& c : cases) {
        GKBezierCurve curve;
        curve.setFromSegment(a, b, c.kind);
        EXPECT_EQ(curve.getSegments(), QVector<Kind>({ c.kind }));
        ASSERT_EQ(curve.getPoints().size(), c.expected.size());
        for (int i = 0; i < c.expected.size(); ++i)
            EXPECT_EQ(curve.getPoint(unsigned(i)), c.expected[i]) << int(c.kind) << " point " << i;
    }
    // Not exactly thirds: stored curves depend on these control points.
    GKBezierCurve cubic;
    cubic.setFromSegment(a, b, C);
    EXPECT_NE(cubic.getPoint(1).x, 1.0);
}

TEST(GKBezierCurveTest, SetFromPointsBuildsOneSegmentPerPairOrKeepsTheKinds)
{
    const GKPoints given = pts({ GKPoint(0, 0, 0), GKPoint(2, 0, 0), GKPoint(2, 4, 0) });
    GKBezierCurve quadratic;
    quadratic.setFromPoints(given, Q);
    EXPECT_EQ(quadratic.getSegments(), QVector<Kind>({ Q, Q }));
    EXPECT_EQ(xs(quadratic), QVector<double>({ 0, 1, 2, 2, 2 }));
    EXPECT_EQ(quadratic.getPoint(3).y, 2.0);

    GKBezierCurve cubic;
    cubic.setFromPoints(given, C);
    EXPECT_EQ(cubic.getSegments(), QVector<Kind>({ C, C }));
    EXPECT_EQ(int(cubic.nbPoints()), 7);

    // Lines keep the kinds already there and pad with lines; no tick.
    auto kept = curveOf({ Q });
    const unsigned int tick = kept->getTick();
    kept->setFromPoints(pts({ GKPoint(0, 0, 0), GKPoint(1, 0, 0), GKPoint(2, 0, 0), GKPoint(3, 0, 0) }), L);
    EXPECT_EQ(kept->getSegments(), QVector<Kind>({ Q, L, L }));
    EXPECT_EQ(int(kept->nbPoints()), 4);
    EXPECT_EQ(kept->getTick(), tick);
    kept->setFromPoints(pts({ GKPoint(5, 5, 0) }), L);
    EXPECT_EQ(int(kept->nbPoints()), 4);
}

TEST(GKBezierCurveTest, EvaluatesOneSegmentInThePlane)
{
    // Quadratic (0,0) (5,10) (10,0) and the cubic (0,0) (0,6) (6,6) (6,0), both with z that must be ignored.
    GKBezierCurve quadratic;
    quadratic.setPoints(pts({ GKPoint(0, 0, 7), GKPoint(5, 10, 7), GKPoint(10, 0, 7) }));
    GKBezierCurve cubic;
    cubic.setPoints(pts({ GKPoint(0, 0, 3), GKPoint(0, 6, 3), GKPoint(6, 6, 3), GKPoint(6, 0, 3) }));
    GKBezierCurve line;
    line.setPoints(pts({ GKPoint(1, 1, 0), GKPoint(3, 5, 0) }));

    EXPECT_EQ(quadratic.calculateBezierPoint(0.5f), GKPoint(5, 5, 0));
    EXPECT_EQ(cubic.calculateBezierPoint(0.5f), GKPoint(3, 4.5, 0));
    EXPECT_EQ(line.calculateBezierPoint(0.25f), GKPoint(1.5, 2, 0));

    const GKVector dq = quadratic.calculateBezierDerivative(0.25f);
    EXPECT_DOUBLE_EQ(dq.getX(), 10.0);
    EXPECT_DOUBLE_EQ(dq.getY(), 10.0);
    EXPECT_DOUBLE_EQ(dq.getZ(), 0.0);
    const GKVector dc = cubic.calculateBezierDerivative(0.0f);
    EXPECT_DOUBLE_EQ(dc.getX(), 0.0);
    EXPECT_DOUBLE_EQ(dc.getY(), 18.0);
    const GKVector dl = line.calculateBezierDerivative(0.9f);
    EXPECT_DOUBLE_EQ(dl.getX(), 2.0);
    EXPECT_DOUBLE_EQ(dl.getY(), 4.0);

    const GKVector sq = quadratic.calculateBezierSecondDerivative(0.3f);
    EXPECT_DOUBLE_EQ(sq.getX(), 0.0);
    EXPECT_DOUBLE_EQ(sq.getY(), -40.0);
    // 6[t(P3 − 2P2 + P1) + (1 − t)(P2 − 2P1 + P0)] at t = 0.5: x 6·(0.5·(−6) + 0.5·6) = 0, y 6·(0.5·(−6) + 0.5·(−6)).
    const GKVector sc = cubic.calculateBezierSecondDerivative(0.5f);
    EXPECT_DOUBLE_EQ(sc.getX(), 0.0);
    EXPECT_DOUBLE_EQ(sc.getY(), -36.0);
    EXPECT_DOUBLE_EQ(line.calculateBezierSecondDerivative(0.5f).getLength(), 0.0);

    GKBezierCurve lonely;
    lonely.setPoints(pts({ GKPoint(4, 4, 4) }));
    EXPECT_EQ(lonely.calculateBezierPoint(0.5f), GKPoint());
    EXPECT_DOUBLE_EQ(lonely.calculateBezierDerivative(0.5f).getLength(), 0.0);
}

TEST(GKBezierCurveTest, LengthsMeasureLinesStraightAndCurvesSampled)
{
    // A single straight segment measures its first two points, whatever else is stored.
    GKBezierCurve line;
    line.setPoints(pts({ GKPoint(0, 0, 0), GKPoint(3, 4, 12), GKPoint(100, 100, 0) }));
    line.setSegments({ L });
    EXPECT_DOUBLE_EQ(line.length2D(), 5.0);
    EXPECT_DOUBLE_EQ(line.length3D(), 13.0);
    // The polyline's own length, reached through the base, still measures every point.
    EXPECT_GT(static_cast<const GKPolyline&>(line).length2D(), 5.0);

    auto arc = quarterCircle(10.0);
    const double quarter = M_PI * 10.0 / 2.0;
    EXPECT_NEAR(arc->length2D(), quarter, 0.05);
    EXPECT_NEAR(arc->length2D(200), quarter, 0.01);
    EXPECT_NEAR(arc->getSegmentLength(0), quarter, 0.1);
    EXPECT_DOUBLE_EQ(arc->getSegmentLength(1), 0.0);

    // Line (0,0)-(10,0), then the quarter circle of radius 10 moved to start there.
    GKBezierCurve mixed;
    mixed.setPoints(pts({ GKPoint(0, 0, 0), GKPoint(10, 0, 0), GKPoint(10, 5.522847498, 0),
                               GKPoint(5.522847498, 10, 0), GKPoint(0, 10, 0) }));
    mixed.setSegments({ L, C });
    EXPECT_NEAR(mixed.length2D(), 10.0 + quarter, 0.05);
    EXPECT_DOUBLE_EQ(mixed.getSegmentLength(0), 10.0);

    EXPECT_DOUBLE_EQ(GKBezierCurve().length2D(), 0.0);
}

TEST(GKBezierCurveTest, SegmentAtPosFindsTheStretch)
{
    GKBezierCurve two;
    two.setPoints(pts({ GKPoint(0, 0, 0), GKPoint(10, 0, 0), GKPoint(10, 5, 0) }));
    two.setSegments({ L, L });
    struct Case
    {
        double pos;
        int segment;
        double start;
    };
    const Case cases[] = { { 0.0, 0, 0.0 }, { 9.99, 0, 0.0 }, { 10.0, 1, 10.0 }, { 14.0, 1, 10.0 }, { 15.0, -1, 15.0 },
                           { -1.0, -1, 15.0 } };
    for (const Case& c : cases) {
        double start = -7.0;
        EXPECT_EQ(two.segmentAtPos(c.pos, start), c.segment) << c.pos;
        EXPECT_DOUBLE_EQ(start, c.start) << c.pos;
    }

    // One segment answers 0 wherever the position lies; none answers −1.
    auto one = curveOf({ C });
    double start = -7.0;
    EXPECT_EQ(one->segmentAtPos(1e6, start), 0);
    EXPECT_DOUBLE_EQ(start, 0.0);
    EXPECT_EQ(GKBezierCurve().segmentAtPos(0.0, start), -1);

    EXPECT_EQ(GKBezierCurve::segmentAtPosComplete(two.getPoints(), 12.0, start), 1);
    EXPECT_DOUBLE_EQ(start, 10.0);
    EXPECT_EQ(GKBezierCurve::segmentAtPosComplete(two.getPoints(), 20.0, start), -1);
    EXPECT_DOUBLE_EQ(start, 15.0);
}

TEST(GKBezierCurveTest, RemovePointRepairsTheKinds)
{
    struct Case
    {
        const char* what;
        QVector<Kind> kinds;
        unsigned int index;
        QVector<Kind> expected;
        QVector<double> remaining;
    };
    const Case cases[] = {
        { "joint of two quadratics", { Q, Q }, 2, { C }, { 0, 1, 3, 4 } },
        { "joint of two cubics", { C, C }, 3, { Q, C }, { 0, 1, 2, 4, 5, 6 } },
        { "joint of two lines", { L, L }, 1, { L }, { 0, 2 } },
        { "start of a first quadratic", { Q, L }, 0, { L, L }, { 1, 2, 3 } },
        { "control of a quadratic", { Q }, 1, { L }, { 0, 2 } },
        { "end of a last quadratic", { L, Q }, 3, { L, L }, { 0, 1, 2 } },
        { "quadratic then line", { Q, L }, 2, { Q }, { 0, 1, 3 } },
        { "quadratic then cubic", { Q, C }, 2, { Q, Q }, { 0, 1, 3, 4, 5 } },
        { "start of a first cubic", { C }, 0, { Q }, { 1, 2, 3 } },
        { "first control of a cubic", { C }, 1, { Q }, { 0, 2, 3 } },
        { "cubic then line", { C, L }, 3, { C }, { 0, 1, 2, 4 } },
        { "cubic then quadratic", { C, Q }, 3, { Q, Q }, { 0, 1, 2, 4, 5 } },
        { "line then cubic", { L, C }, 1, { C }, { 0, 2, 3, 4 } },
    };
    for (const Case& c : cases) {
        auto curve = curveOf(c.kinds);
        curve->removePoint(c.index);
        EXPECT_EQ(curve->getSegments(), c.expected) << c.what;
        EXPECT_EQ(xs(*curve), c.remaining) << c.what;
        EXPECT_EQ(int(curve->nbPoints()), impliedPoints(curve->getSegments())) << c.what;
    }

    // A lone line keeps its two points, but the tick moves; a point past the curve changes nothing.
    auto line = curveOf({ L });
    const unsigned int tick = line->getTick();
    line->removePoint(1);
    EXPECT_EQ(int(line->nbPoints()), 2);
    EXPECT_GT(line->getTick(), tick);
    auto quadratic = curveOf({ Q });
    quadratic->removePoint(3);
    EXPECT_EQ(int(quadratic->nbPoints()), 3);
    EXPECT_EQ(quadratic->getSegments(), QVector<Kind>({ Q }));
}

TEST(GKBezierCurveTest, InsertingPointsSplitsOrRaisesTheSegment)
{
    struct Case
    {
        const char* what;
        bool control;
        QVector<Kind> kinds;
        int index;
        QVector<Kind> expected;
    };
    const Case cases[] = {
        { "joint into a line", false, { L }, 1, { L, L } },
        { "joint near a quadratic's start", false, { Q }, 1, { L, Q } },
        { "joint near a quadratic's end", false, { Q }, 2, { Q, L } },
        { "joint in a cubic at offset 1", false, { C }, 2, { Q, Q } },
        { "joint after the last point", false, { Q }, 3, { Q, L } },
        { "control into a line", true, { L, L }, 2, { L, Q } },
        { "control into a quadratic", true, { Q }, 1, { C } },
        { "control at a cubic's offset 0", true, { C }, 1, { L, C } },
        { "control at a cubic's offset 1", true, { C }, 2, { Q, Q } },
        { "control at a cubic's offset 2", true, { C }, 3, { C, L } },
        { "control after the last point", true, { C }, 4, { C, L } },
        { "control in front of a cubic", true, { C }, 0, { L, C } },
    };
    for (const Case& c : cases) {
        auto curve = curveOf(c.kinds);
        const unsigned int tick = curve->getTick();
        if (c.control)
            curve->addCurvePointAt(c.index, GKPoint(-1, -1, 0));
        else
            curve->addPointAt(c.index, GKPoint(-1, -1, 0));
        EXPECT_EQ(curve->getSegments(), c.expected) << c.what;
        EXPECT_EQ(int(curve->nbPoints()), impliedPoints(curve->getSegments())) << c.what;
        EXPECT_EQ(curve->getPoint(unsigned(c.index)), GKPoint(-1, -1, 0)) << c.what;
        EXPECT_GT(curve->getTick(), tick) << c.what;
    }
    // The first point of an empty curve makes no segment; the second makes a line.
    GKBezierCurve empty;
    empty.addPointAt(0, GKPoint(0, 0, 0));
    EXPECT_TRUE(empty.getSegments().isEmpty());
    empty.addPointAt(1, GKPoint(1, 0, 0));
    EXPECT_TRUE(empty.isASegment());
}

TEST(GKBezierCurveTest, RemovingPointsFromAnEndDropsOrShortensSegments)
{
    struct Case
    {
        QVector<Kind> kinds;
        unsigned int count;
        bool fromStart;
        QVector<Kind> expected;
        int removed;
    };
    const Case cases[] = {
        { { L, L, C }, 3, true, { Q }, 2 },
        { { C, L }, 2, true, { L, L }, 0 },
        { { C, L }, 1, true, { Q, L }, 0 },
        { { Q, L }, 2, true, { L }, 1 },
        { { L, Q }, 2, true, { L }, 1 },
        { { Q, L }, 1, false, { Q }, 1 },
        { { Q, L }, 2, false, { L }, 1 },
        { { L, C }, 2, false, { L, L }, 0 },
        { { L, C }, 3, false, { L }, 1 },
        { { L, C }, 4, false, {}, 2 },
    };
    for (const Case& c : cases) {
        auto curve = curveOf(c.kinds);
        int removed = -1;
        curve->removePoints(c.count, c.fromStart, &removed);
        EXPECT_EQ(curve->getSegments(), c.expected) << c.count << (c.fromStart ? " from the start" : " from the end");
        EXPECT_EQ(removed, c.removed) << c.count;
        if (!curve->getSegments().isEmpty()) {
            EXPECT_EQ(int(curve->nbPoints()), impliedPoints(curve->getSegments()));
        }
    }
    // The plain removal leaves the kinds alone; asking for more points than there are empties the curve.
    auto plain = curveOf({ Q, L });
    plain->removePoints(1, true);
    EXPECT_EQ(plain->getSegments(), QVector<Kind>({ Q, L }));
    auto all = curveOf({ Q });
    all->removePoints(9, false, nullptr);
    EXPECT_EQ(all->nbPoints(), 0u);
    EXPECT_TRUE(all->getSegments().isEmpty());
}

TEST(GKBezierCurveTest, JoinAndReversalCarryTheKinds)
{
    auto curve = curveOf({ Q });
    auto other = curveOf({ C, L });
    curve->join(other.get(), false);
    EXPECT_EQ(curve->getSegments(), QVector<Kind>({ Q, L, C, L }));
    EXPECT_EQ(int(curve->nbPoints()), impliedPoints(curve->getSegments()));

    auto front = curveOf({ Q });
    front->join(other.get(), true);
    EXPECT_EQ(front->getSegments(), QVector<Kind>({ C, L, L, Q }));
    EXPECT_EQ(int(front->nbPoints()), impliedPoints(front->getSegments()));

    GKPolyline plain;
    plain.setPoints(pts({ GKPoint(50, 0, 0), GKPoint(60, 0, 0) }));
    auto withPlain = curveOf({ C });
    withPlain->join(&plain, false);
    EXPECT_EQ(withPlain->getSegments(), QVector<Kind>({ C, L, L }));
    EXPECT_EQ(int(withPlain->nbPoints()), impliedPoints(withPlain->getSegments()));
    GKPolyline nothing;
    withPlain->join(&nothing, true);
    EXPECT_EQ(withPlain->getSegments(), QVector<Kind>({ C, L, L }));

    auto reversed = curveOf({ L, Q, C });
    reversed->changeDirection();
    EXPECT_EQ(reversed->getSegments(), QVector<Kind>({ C, Q, L }));
    EXPECT_EQ(xs(*reversed).first(), 6.0);
}

TEST(GKBezierCurveTest, SampledPolylineMarksSegmentStarts)
{
    auto arc = quarterCircle(10.0);
    GKBezierCurve curve;
    GKPoints points = pts({ GKPoint(20, 0, 0) });
    points += arc->getPoints();
    points.append(GKPoint(0, 20, 0));
    curve.setPoints(points);
    curve.setSegments({ L, C, L });

    GKPoints sampled;
    QVector<int> starts;
    curve.calculatePolyline(sampled, 10, false, &starts);
    // Line: 2 points; the cubic appends its 10 samples (its start again); the last line its end.
    EXPECT_EQ(sampled.size(), 13);
    EXPECT_EQ(starts, QVector<int>({ 0, 1, 11 }));
    EXPECT_EQ(sampled.last(), GKPoint(0, 20, 0));
    EXPECT_EQ(sampled[1], sampled[2]);

    GKPoints kept;
    QVector<int> keptStarts;
    curve.calculatePolylineKeepingSegments(kept, 10, &keptStarts);
    for (int i = 0; i + 1 < kept.size(); ++i)
        EXPECT_NE(kept[i], kept[i + 1]) << i;
    EXPECT_EQ(keptStarts.size(), 3);
    EXPECT_EQ(kept[keptStarts[1]], GKPoint(10, 0, 0));
    EXPECT_EQ(kept[keptStarts[2]], GKPoint(0, 10, 0));

    // A cubic sampled once still ends at its last point.
    auto cubic = curveOf({ C });
    GKPoints once;
    cubic->calculatePolyline(once, 1, true);
    ASSERT_EQ(once.size(), 2);
    EXPECT_EQ(once.last(), cubic->getPoints().last());

    // Two points are one part whatever their kind says.
    GKBezierCurve two;
    two.setPoints(pts({ GKPoint(0, 0, 0), GKPoint(1, 1, 0) }));
    two.setSegments({ C });
    EXPECT_EQ(two.nbParts(), 1u);
    EXPECT_GT(arc->nbParts(), 1u);
}

TEST(GKBezierCurveTest, PositionsAlongTheCurve)
{
    auto arc = quarterCircle(10.0);
    const GKPoint middle = arc->pointAtPos(float(arc->length2D() / 2.0));
    EXPECT_NEAR(std::hypot(middle.x, middle.y), 10.0, 0.05);
    EXPECT_NEAR(middle.x, middle.y, 0.2);
    const float pos = arc->posAtPoint(middle, 0.01);
    EXPECT_NEAR(pos, arc->length2D() / 2.0, 0.1);

    GKBezierCurve line;
    line.setFromSegment(GKPoint(0, 0, 0), GKPoint(10, 0, 0), L);
    EXPECT_EQ(line.pointAtPos(4.0f), GKPoint(4, 0, 0));
    EXPECT_FLOAT_EQ(line.posAtPoint(GKPoint(7, 0, 0), 0.01), 7.0f);
}

TEST(GKBezierCurveTest, RadiusOfCurvature)
{
    // The mean divides n, not the n + 1 samples, by the summed curvature: r·n/(n + 1) on a circle.
    auto arc = quarterCircle(50.0);
    EXPECT_NEAR(arc->MeanRadius(), 50.0 * 20 / 21, 0.5);
    const GKPoints control = arc->getPoints();
    EXPECT_NEAR(GKBezierCurve::calculateBezierRadius(control, 40), 50.0 * 40 / 41, 0.5);
    EXPECT_DOUBLE_EQ(GKBezierCurve::calculateBezierRadius(pts({ GKPoint(0, 0, 0), GKPoint(1, 0, 0) }), 20), 0.0);

    auto lines = curveOf({ L, L });
    EXPECT_DOUBLE_EQ(lines->MeanRadius(), 1e31);
    // A curved kind laid on a straight line has no curvature either, not an infinite radius.
    GKBezierCurve flat;
    flat.setFromSegment(GKPoint(0, 0, 0), GKPoint(9, 0, 0), C);
    EXPECT_DOUBLE_EQ(flat.MeanRadius(), 1e31);

    // Smallest of the curved segments: a tighter quarter joined after the wide one.
    GKBezierCurve both;
    GKPoints points = arc->getPoints();
    const double k = 0.5522847498 * 5.0;
    points += pts({ GKPoint(-k, 50, 0), GKPoint(-5, 50 - 5 + k, 0), GKPoint(-5, 45, 0) });
    both.setPoints(points);
    both.setSegments({ C, C });
    EXPECT_NEAR(both.MeanRadius(), 5.0 * 20 / 21, 0.1);

    // At the first sample of the quarter circle the radius is about r; elsewhere it is not measured.
    EXPECT_NEAR(GKBezierCurve::getBezierRadiusatPoint(control, control.first(), 20), 50.0, 2.0);
    EXPECT_DOUBLE_EQ(GKBezierCurve::getBezierRadiusatPoint(control, GKPoint(0, 50, 0), 20), 1e31);
}

TEST(GKBezierCurveTest, HitTestFollowsTheCurveToItsEnds)
{
    auto arc = quarterCircle(10.0);
    EXPECT_TRUE(arc->hit(GKPoint(10, 0, 0), 0.5));
    // Between samples, slightly off the curve on either side.
    const double angle = M_PI / 4.0 + 0.02;
    EXPECT_TRUE(arc->hit(GKPoint(10.3 * std::cos(angle), 10.3 * std::sin(angle), 0), 0.5));
    EXPECT_TRUE(arc->hit(GKPoint(9.7 * std::cos(angle), 9.7 * std::sin(angle), 0), 0.5));
    // Close to the end of the curve but not on a sample.
    const double nearEnd = M_PI / 2.0 - 0.03;
    EXPECT_TRUE(arc->hit(GKPoint(10.2 * std::cos(nearEnd), 10.2 * std::sin(nearEnd), 0), 0.25));
    EXPECT_FALSE(arc->hit(GKPoint(5, 5, 0), 0.5));
    EXPECT_FALSE(arc->hit(GKPoint(11, 0.0, 0), 0.5));

    // Several straight legs: the far end is reached too.
    GKBezierCurve lines;
    lines.setPoints(pts({ GKPoint(0, 0, 0), GKPoint(10, 0, 0), GKPoint(10, 10, 0) }));
    lines.setSegments({ L, L });
    EXPECT_TRUE(lines.hit(GKPoint(9.8, 7.3, 0), 0.5));
    EXPECT_TRUE(lines.hit(GKPoint(3.1, 0.4, 0), 0.5));
    EXPECT_FALSE(lines.hit(GKPoint(5, 5, 0), 0.5));
}

TEST(GKBezierCurveTest, ContainmentIsJudgedOnTheSampledCurve)
{
    auto arc = quarterCircle(10.0);
    const GKBBox box = arc->getBBox();
    struct Case
    {
        const char* what;
        GKPoints polygon;
        GKGeoObject::GKGeoContainer expected;
    };
    const Case cases[] = {
        { "around it", square(-1, 11), GKGeoObject::eInside },
        { "over its start", pts({ GKPoint(8, -2, 0), GKPoint(12, -2, 0), GKPoint(12, 2, 0), GKPoint(8, 2, 0) }),
          GKGeoObject::ePartiallyInside },
        // The corner (0, 0) square misses every sample though the control points' box overlaps it.
        { "inside the bend", square(0, 6), GKGeoObject::eOutside },
        { "far away", square(100, 110), GKGeoObject::eOutside },
    };
    for (const Case& c : cases)
        EXPECT_EQ(arc->doGetContainedWay(box, c.polygon, GKBBox(c.polygon)), c.expected) << c.what;

    // A tiny square on the chord between two samples: no sample inside, but the sampled curve crosses it.
    GKPoints sampled;
    arc->calculatePolyline(sampled);
    ASSERT_GT(sampled.size(), 4);
    const GKPoint middle = (sampled[3] + sampled[4]) * 0.5;
    const GKPoints tiny = pts({ middle + GKPoint(-0.01, -0.01, 0), middle + GKPoint(0.01, -0.01, 0),
                                middle + GKPoint(0.01, 0.01, 0), middle + GKPoint(-0.01, 0.01, 0) });
    EXPECT_EQ(arc->doGetContainedWay(box, tiny, GKBBox(tiny)), GKGeoObject::ePartiallyInside);
}

TEST(GKBezierCurveTest, GetSegmentAndSetPoint)
{
    auto curve = curveOf({ L, C, Q });
    std::unique_ptr<GKBezierCurve> cubic(curve->getSegment(1));
    EXPECT_EQ(cubic->getSegments(), QVector<Kind>({ C }));
    EXPECT_EQ(xs(*cubic), QVector<double>({ 1, 2, 3, 4 }));
    std::unique_ptr<GKBezierCurve> beyond(curve->getSegment(3));
    EXPECT_EQ(beyond->nbPoints(), 0u);
    EXPECT_TRUE(beyond->getSegments().isEmpty());

    curve->setPoint(2u, 1u, GKPoint(-5, 0, 0));
    EXPECT_EQ(curve->getPoint(5).x, -5.0);
    const unsigned int tick = curve->getTick();
    curve->setPoint(9u, 0u, GKPoint(-6, 0, 0));
    EXPECT_EQ(int(curve->nbPoints()), 7);
    EXPECT_GT(curve->getTick(), tick);

    curve->selectedPoint(0, true);
    curve->setPoint(9, GKPoint(1, 2, 3));
    EXPECT_EQ(int(curve->nbPoints()), 10);
    EXPECT_EQ(curve->getPoint(9), GKPoint(1, 2, 3));
    EXPECT_FALSE(curve->isPointSelected(9));
    EXPECT_TRUE(curve->isPointSelected(0));

    GKBezierCurve copy;
    copy.setCurve(*curve);
    EXPECT_EQ(copy.getSegments(), curve->getSegments());
    EXPECT_EQ(copy.getPoints(), curve->getPoints());
    EXPECT_FALSE(copy.isPointSelected(0));

    EXPECT_TRUE(curveOf({ L })->isASegment());
    EXPECT_FALSE(curveOf({ L, L })->isASegment());
    EXPECT_TRUE(curveOf({ L, L })->onlyContainsSegments());
    EXPECT_TRUE(GKBezierCurve().onlyContainsSegments());
    EXPECT_FALSE(curveOf({ L, Q })->onlyContainsSegments());
}

TEST(GKBezierCurveTest, DeletingVerticesKeepsTheCurveWholeAndUndoes)
{
    auto curve = curveOf({ Q, Q, C });
    // Nothing selected, or all but one: the whole object goes.
    {
        std::unique_ptr<GKObjectDelCmd> command(curve->getDelCmd());
        EXPECT_EQ(dynamic_cast<GKBezierCurveDeleteVertexCmd*>(command.get()), nullptr);
        EXPECT_EQ(command->getObject(), curve.get());
    }
    curve->selectedPoint(2, true);
    curve->selectedPoint(5, true);
    std::unique_ptr<GKObjectDelCmd> command(curve->getDelCmd());
    auto* vertices = dynamic_cast<GKBezierCurveDeleteVertexCmd*>(command.get());
    ASSERT_NE(vertices, nullptr);
    EXPECT_EQ(vertices->getIndices(), QVector<int>({ 2, 5 }));
    const GKPoints before = curve->getPoints();
    const QVector<Kind> kindsBefore = curve->getSegments();

    vertices->doit();
    EXPECT_EQ(int(curve->nbPoints()), 6);
    EXPECT_EQ(int(curve->nbPoints()), impliedPoints(curve->getSegments()));
    vertices->undoit();
    EXPECT_EQ(curve->getPoints(), before);
    EXPECT_EQ(curve->getSegments(), kindsBefore);
    EXPECT_TRUE(curve->isPointSelected(2));
    vertices->doit();
    EXPECT_EQ(int(curve->nbPoints()), 6);

    GKPolyline plain;
    GKBezierCurveDeleteVertexCmd refused;
    EXPECT_FALSE(refused.init(&plain));
}

class GKBezierCurveModelTest : public BezierCurveModelTest
{
protected:
    void prepare(GKDataStream& stream)
    {
        setHeaderTables(stream, model);
        stream.setTypeVersion("GKObject", 1003);
        stream.setTypeVersion("GKGeoObject", 1004);
        stream.setTypeVersion("GKPolyline", 1000);
        stream.setTypeVersion("GKBezierCurve", 1000);
    }

    QByteArray write(GKObject* object)
    {
        return writeRecord(object, [this](GKDataStream& out) { prepare(out); });
    }
};

TEST_F(GKBezierCurveModelTest, FactoryMakesAnEmptyCurveOfTheType)
{
    GKBezierCurve* curve = newCurve();
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->getType(), curveType);
    EXPECT_EQ(curve->nbPoints(), 0u);
    EXPECT_TRUE(curve->getSegments().isEmpty());
}

TEST_F(GKBezierCurveModelTest, RecordKeepsTheKindsAndCloneCopiesThem)
{
    GKBezierCurve* curve = newCurve();
    ASSERT_NE(curve, nullptr);
    curve->setFromPoints(pts({ GKPoint(0, 0, 1), GKPoint(10, 0, 2), GKPoint(10, 10, 3) }), C);
    curve->addSegment(GKBezierCurve::eSegment);
    curve->addPoint(GKPoint(20, 10, 4));

    QByteArray data = write(curve);
    GKBezierCurve* copy = newCurve();
    const unsigned int tick = copy->getTick();
    GKDataStream in(data);
    prepare(in);
    copy->restore(in);
    EXPECT_EQ(in.status(), QDataStream::Ok);
    EXPECT_TRUE(in.atEnd());
    EXPECT_EQ(copy->getSegments(), QVector<Kind>({ C, C, L }));
    EXPECT_EQ(copy->getPoints(), curve->getPoints());
    EXPECT_GT(copy->getTick(), tick);

    std::unique_ptr<GKObject> cloned(curve->clone());
    auto* clone = dynamic_cast<GKBezierCurve*>(cloned.get());
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->getSegments(), curve->getSegments());
    EXPECT_EQ(clone->getPoints(), curve->getPoints());
    model->getCatalog().remove(clone);
}

TEST_F(GKBezierCurveModelTest, DamagedSegmentCountIsRefused)
{
    GKBezierCurve* curve = newCurve();
    ASSERT_NE(curve, nullptr);
    curve->setFromSegment(GKPoint(0, 0, 0), GKPoint(1, 0, 0), Q);
    QByteArray data = write(curve);
    // The count is the last but one integer: claim two billion kinds.
    data.chop(8);
    QDataStream patch(&data, QIODevice::Append);
    patch << qint32(2000000000) << qint32(1);

    GKBezierCurve* copy = newCurve();
    copy->setSegments({ L });
    GKDataStream in(data);
    prepare(in);
    copy->restore(in);
    EXPECT_NE(in.status(), QDataStream::Ok);
    EXPECT_TRUE(copy->getSegments().isEmpty());
}

TEST_F(GKBezierCurveModelTest, XmlListsTheKindsAndReadsThemBack)
{
    GKBezierCurve* curve = newCurve();
    ASSERT_NE(curve, nullptr);
    curve->setPoints(pts({ GKPoint(0, 0, 0), GKPoint(1, 0, 0), GKPoint(2, 1, 0), GKPoint(3, 1, 0) }));
    curve->setSegments({ Q, L });
    GKTextStream out;
    out.setModel(model);
    curve->storeXML(out);
    const QString text = GKTextStreamTestAccess::buffer(out);
    EXPECT_TRUE(text.contains("<segments>"));
    EXPECT_TRUE(text.contains("<segment pos='0' val='1'/>"));
    EXPECT_TRUE(text.contains("<segment pos='1' val='0'/>"));
    EXPECT_TRUE(text.contains("</segments>"));

    QDomDocument document;
    ASSERT_TRUE(document.setContent("<object>" + text + "</object>"));
    QDomNode node = document.documentElement();
    GKBezierCurve* copy = newCurve();
    GKTextStream in;
    in.setModel(model);
    copy->restoreXML(in, node);
    EXPECT_EQ(copy->getSegments(), QVector<Kind>({ Q, L }));
    EXPECT_EQ(int(copy->nbPoints()), 4);

    // Positions outside the list sized from the children are skipped; missing values read 0.
    QDomDocument odd;
    ASSERT_TRUE(odd.setContent(QStringLiteral(
        "<object><segments><segment pos='1' val='2'/><segment pos='7' val='1'/><segment/></segments></object>")));
    QDomNode oddNode = odd.documentElement();
    GKBezierCurve* third = newCurve();
    third->restoreXML(in, oddNode);
    EXPECT_EQ(third->getSegments(), QVector<Kind>({ L, C, L }));
}
