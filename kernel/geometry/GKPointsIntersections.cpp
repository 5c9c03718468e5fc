// Point sequences: crossings with segments and other sequences, spatial containment, convexity,
// and the pieces of polylines and polygons inside polygons.
#include "kernel/geometry/GKPoints.h"

#include "kernel/geometry/GKLine.h"
#include "kernel/geometry/GKSegment.h"
#include "kernel/geometry/GKVector.h"

#include <QDebug>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {
// The crossing with the z of segment a–b interpolated at its planar fraction.
GKPoint onSegmentWithZ(const GKPoint& crossing, const GKPoint& a, const GKPoint& b)
{
    const double length = a.distance2D(b);
    const double f = length > 0.0 ? a.distance2D(crossing) / length : 0.0;
    return GKPoint(crossing.x, crossing.y, a.z + f * (b.z - a.z));
}

double signedArea(const GKPoints& ring)
{
    const int n = ring.size();
    double twice = 0.0;
    for (int i = 0; i < n; ++i) {
        const GKPoint& a = ring.at(i);
        const GKPoint& b = ring.at((i + 1) % n);
        twice += a.x * b.y - b.x * a.y;
    }
    return twice / 2.0;
}

GKPoint midpoint2D(const GKPoint& a, const GKPoint& b)
{
    return GKPoint((a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0);
}

// The crossings of segment a–b with every edge of the ring, nearest to a first (ties keep the
// ring's order).
QVector<GKPoint> crossingsWithRing(const GKPoint& a, const GKPoint& b, const GKPoints& ring)
{
    struct Crossing
    {
        double distance;
        GKPoint point;
    };
    QVector<Crossing> found;
    const int m = ring.size();
    const GKSegment segment(a, b);
    for (int j = 0; j < m; ++j) {
        GKPoint crossing;
        if (segment.intersects2D(GKSegment(ring.at(j), ring.at((j + 1) % m)), &crossing, true, 0.001)) {
            const GKPoint point = onSegmentWithZ(crossing, a, b);
            found.append({ a.distance2D(point), point });
        }
    }
    std::stable_sort(found.begin(), found.end(),
        [](const Crossing& l, const Crossing& r) { return l.distance < r.distance; });
    QVector<GKPoint> result;
    result.reserve(found.size());
    for (const Crossing& c : found)
        result.append(c.point);
    return result;
}

// The ring with, on each edge, its crossings with the other ring inserted before the edge's end:
// it starts with the crossings of the first edge and ends with the first point.
GKPoints densifiedRing(const GKPoints& ring, const GKPoints& other)
{
    GKPoints result;
    const int n = ring.size();
    for (int i = 0; i < n; ++i) {
        const GKPoint& a = ring.at(i);
        const GKPoint& b = ring.at((i + 1) % n);
        result += crossingsWithRing(a, b, other);
        result.append(b);
    }
    return result;
}

struct Edge
{
    int start;
    int end;
    int inside;
    int owner;
    bool used;
};
} // namespace

bool GKPoints::contains3D(const GKPoint& p, double tol) const
{
    const int n = size();
    if (n == 0)
        return false;
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += angleBLines3D(p, at(i), p, at((i + 1) % n));
    return std::fabs(sum - 2.0 * M_PI) < tol;
}

bool GKPoints::isConvex() const
{
    const int n = size();
    if (n < 3)
        return true;
    // The aligned test takes, for every corner, the z values of the first corner's points.
    const double zPrevious = at(n - 1).z;
    const double zCurrent = at(0).z;
    const double zNext = at(1).z;
    bool oriented = false;
    bool positive = false;
    for (int i = 0; i < n; ++i) {
        const GKPoint& previous = at((i + n - 1) % n);
        const GKPoint& current = at(i);
        const GKPoint& next = at((i + 1) % n);
        const GKPoint p(previous.x, previous.y, zPrevious);
        const GKPoint c(current.x, current.y, zCurrent);
        const GKPoint q(next.x, next.y, zNext);
        if (p.alineados(c, q))
            continue;
        const double cross = GKVector(current, previous).prodVect(GKVector(current, next)).getZ();
        // Collinear in plan, though the ratio test missed it (it does for corners on a line
        // parallel to an axis): such a corner says nothing about the turn, in either orientation.
        if (cross == 0.0)
            continue;
        const bool isPositive = cross > 0.0;
        if (!oriented) {
            oriented = true;
            positive = isPositive;
        } else if (isPositive != positive) {
            return false;
        }
    }
    if (n < 4)
        return true;
    for (int i = 0; i + 1 < n; ++i) {
        if (at(i).z != at(i + 1).z)
            return false;
    }
    return true;
}

bool GKPoints::intersects2D(const GKPoint& a, const GKPoint& b, GKPoint* out, bool closed, bool ends) const
{
    const int n = size();
    GKPoint crossing;
    for (int i = 0; i + 1 < n; ++i) {
        if (segmentsIntersection2D(at(i), at(i + 1), a, b, &crossing, ends)) {
            if (out)
                *out = onSegmentWithZ(crossing, at(i), at(i + 1));
            return true;
        }
    }
    if (closed && n > 0 && segmentsIntersection2D(at(n - 1), at(0), a, b, &crossing, ends)) {
        if (out)
            *out = onSegmentWithZ(crossing, at(n - 1), at(0));
        return true;
    }
    return false;
}

bool GKPoints::intersects2D(const GKPoints& other, bool ends, bool polygons, GKPoint* out) const
{
    const int n = size();
    const int m = other.size();
    if (!polygons) {
        for (int j = 0; j + 1 < m; ++j) {
            if (intersects2D(other.at(j), other.at(j + 1), out, false, ends))
                return true;
        }
        return false;
    }
    if (n == 0 || m == 0)
        return false;

    // Without ends, a vertex shared by both polygons does not count as inside.
    auto anyPointInside = [ends](const GKPoints& points, const GKPoints& polygon) {
        for (const GKPoint& p : points) {
            if (!ends && polygon.contains(p))
                continue;
            if (polygon.contains2D(p, 0.01, false))
                return true;
        }
        return false;
    };
    if (anyPointInside(*this, other) || anyPointInside(other, *this))
        return true;

    for (int i = 0; i < n; ++i) {
        const GKPoint& a = at(i);
        const GKPoint& b = at((i + 1) % n);
        for (int j = 0; j < m; ++j) {
            GKPoint crossing;
            if (segmentsIntersection2D(a, b, other.at(j), other.at((j + 1) % m), &crossing, ends)) {
                if (out)
                    *out = onSegmentWithZ(crossing, a, b);
                return true;
            }
        }
    }
    return !ends && n == m && *this == other;
}

GKPoints GKPoints::allIntersections(const GKPoint& a, const GKPoint& b, bool closed) const
{
    GKPoints result;
    const int n = size();
    const int segments = closed ? n : n - 1;
    for (int i = 0; i < segments; ++i) {
        const GKPoint& from = at(i);
        const GKPoint& to = at((i + 1) % n);
        GKPoint crossing;
        if (segmentsIntersection2D(from, to, a, b, &crossing, true))
            result.append(onSegmentWithZ(crossing, from, to));
    }
    return result;
}

QVector<GKPoints> GKPoints::polylineIntersection(const GKPoints& polygon) const
{
    QVector<GKPoints> pieces;
    const int n = size();
    if (n == 0)
        return pieces;

    GKPoints dense;
    dense.append(at(0));
    for (int i = 0; i + 1 < n; ++i) {
        dense += crossingsWithRing(at(i), at(i + 1), polygon);
        dense.append(at(i + 1));
    }

    GKPoints piece;
    bool inside = false;
    for (int k = 0; k + 1 < dense.size(); ++k) {
        if (polygon.contains2D(midpoint2D(dense.at(k), dense.at(k + 1)), 0.001, true)) {
            piece.append(dense.at(k));
            inside = true;
        } else if (inside) {
            piece.append(dense.at(k));
            pieces.append(piece);
            piece.clear();
            inside = false;
        }
    }
    if (polygon.contains2D(dense.last(), 0.01, false))
        piece.append(dense.last());
    pieces.append(piece);
    return pieces;
}

QVector<GKPoints> GKPoints::polygonIntersection(const GKPoints& other) const
{
    QVector<GKPoints> rings;
    if (isEmpty() || other.isEmpty())
        return rings;
    GKPoints a = *this;
    GKPoints b = other;

    // Worked near the origin, so that large map coordinates keep their precision.
    double minX = a.at(0).x;
    double minY = a.at(0).y;
    for (const GKPoints* ring : { &a, &b }) {
        for (const GKPoint& p : *ring) {
            minX = qMin(minX, p.x);
            minY = qMin(minY, p.y);
        }
    }
    const GKPoint shift(0.5 - minX, 0.5 - minY, 0.0);
    a.translate(shift);
    b.translate(shift);

    if (signedArea(a) < 0.0)
        a.reverse();
    if (signedArea(b) < 0.0)
        b.reverse();

    const GKPoints denseA = densifiedRing(a, b);
    const GKPoints denseB = densifiedRing(b, a);

    QVector<Edge> working;
    auto collectInside = [&working](const GKPoints& dense, const GKPoints& container, int owner) {
        const int count = dense.size();
        for (int i = 0; i < count; ++i) {
            Edge edge { i, (i + 1) % count, 0, owner, false };
            if (container.contains2D(midpoint2D(dense.at(edge.start), dense.at(edge.end)), 0.001, false))
                edge.inside = 1;
            if (edge.inside == 1)
                working.append(edge);
        }
    };
    collectInside(denseA, b, 1);
    collectInside(denseB, a, 2);

    auto startOf = [&](const Edge& e) { return (e.owner == 1 ? denseA : denseB).at(e.start); };
    auto endOf = [&](const Edge& e) { return (e.owner == 1 ? denseA : denseB).at(e.end); };

    for (int w = 0; w < working.size(); ++w) {
        if (working.at(w).used)
            continue;
        working[w].used = true;
        GKPoints ring;
        ring << startOf(working.at(w)) << endOf(working.at(w));
        bool grown = true;
        while (grown) {
            grown = false;
            for (Edge& edge : working) {
                if (edge.used)
                    continue;
                const GKPoint last = ring.last();
                GKPoint next;
                if (startOf(edge).areEqual2D(last, 0.01))
                    next = endOf(edge);
                else if (endOf(edge).areEqual2D(last, 0.01))
                    next = startOf(edge);
                else
                    continue;
                edge.used = true;
                if (!next.areEqual2D(ring.first(), 0.01)) {
                    ring.append(next);
                    grown = true;
                }
            }
        }
        rings.append(ring);
    }

    const GKPoint back(-shift.x, -shift.y, 0.0);
    for (GKPoints& ring : rings)
        ring.translate(back);
    return rings;
}

bool GKPoints::segmentsIntersection2D(
    const GKPoint& a, const GKPoint& b, const GKPoint& c, const GKPoint& d, GKPoint* out, bool ends)
{
    return GKSegment(a, b).intersects2D(GKSegment(c, d), out, ends, 0.001);
}

GKLine GKPoints::getLineCoef(const GKPoint& a, const GKPoint& b)
{
    GKLine line;
    const double dx = b.x - a.x;
    if (std::fabs(dx) < 0.001) {
        line.slope = GKLine::verticalSlope;
        line.intercept = a.x;
    } else {
        line.slope = (b.y - a.y) / dx;
        line.intercept = (a.y * b.x - a.x * b.y) / dx;
    }
    return line;
}

bool GKPoints::lineIntersection(const GKLine& l1, const GKLine& l2, GKPoint* out)
{
    if (l1.slope == l2.slope)
        return false;
    if (!out)
        return true;
    if (l2.isVertical()) {
        out->x = l2.intercept;
        out->y = l2.intercept * l1.slope + l1.intercept;
    } else if (l1.isVertical()) {
        out->x = l1.intercept;
        out->y = l1.intercept * l2.slope + l2.intercept;
    } else {
        const double x = (l2.intercept - l1.intercept) / (l1.slope - l2.slope);
        out->x = x;
        out->y = x * l1.slope + l1.intercept;
    }
    return true;
}

bool GKPoints::pointBetween(const GKPoint& a, const GKPoint& b, const GKPoint& c)
{
    if (c.areEqual2D(a, 0.01) || c.areEqual2D(b, 0.01))
        return true;
    if (c.x < qMin(a.x, b.x) || c.x > qMax(a.x, b.x) || c.y < qMin(a.y, b.y) || c.y > qMax(a.y, b.y))
        return false;
    const double m1 = getLineCoef(a, b).slope;
    const double m2 = getLineCoef(a, c).slope;
    const double difference = m1 - m2;
    if (std::fabs(difference) < 0.01)
        return true;
    return std::fabs(difference / qMin(std::fabs(m1), std::fabs(m2))) < 0.01;
}

GKPoints GKPoints::polygonIntersectionInternal(const GKPoints& other, int i1, int i2, int j1, int j2) const
{
    GKPoints piece;
    const int n = size();
    const int m = other.size();
    if (i1 == i2 || i1 < 0 || i2 < 0 || i1 >= n || i2 >= n)
        return piece;
    const bool otherIndices = j1 >= 0 && j2 >= 0 && j1 < m && j2 < m;

    if (other.contains2D(at((i1 + 1) % n), 0.01, false)) {
        const int stop = (i2 + 1) % n;
        for (int k = (i1 + 1) % n; k != stop; k = (k + 1) % n)
            piece.append(at(k));
    } else if (otherIndices && j1 != j2 && contains2D(other.at((j1 + 1) % m), 0.01, false)) {
        const int stop = (j2 + 1) % m;
        for (int k = (j1 + 1) % m; k != stop; k = (k + 1) % m)
            piece.append(other.at(k));
    } else if (otherIndices && contains2D(other.at(j1), 0.01, false)) {
        const int stop = (j2 + 1) % m;
        for (int k = j1;; k = (k + m - 1) % m) {
            piece.append(other.at(k));
            if (k == stop)
                break;
        }
    } else {
        qDebug("algo raro pasa con la interseccion de poligonos");
    }
    return piece;
}
