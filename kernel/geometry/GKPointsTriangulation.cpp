// Polygon triangulation by ear clipping, and midpoints.
#include "kernel/geometry/GKPointsUtils.h"

#include "kernel/geometry/GKSegment.h"

namespace {
// The tests run in single precision: which corners count as ears, and so the order of the
// triangles, follow from it; double precision would decide near-degenerate corners otherwise.
struct FloatPoint
{
    float x;
    float y;
};

float signedArea(const QVector<FloatPoint>& points)
{
    const int n = points.size();
    float twice = 0.0f;
    for (int p = n - 1, q = 0; q < n; p = q++)
        twice += points.at(p).x * points.at(q).y - points.at(q).x * points.at(p).y;
    return twice * 0.5f;
}

// Points on an edge count as inside.
bool insideTriangle(const FloatPoint& a, const FloatPoint& b, const FloatPoint& c, const FloatPoint& p)
{
    const float c1 = (c.x - b.x) * (p.y - b.y) - (c.y - b.y) * (p.x - b.x);
    const float c2 = (a.x - c.x) * (p.y - c.y) - (a.y - c.y) * (p.x - c.x);
    const float c3 = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    return c1 >= 0.0f && c2 >= 0.0f && c3 >= 0.0f;
}

bool isEar(const QVector<FloatPoint>& points, const QVector<int>& active, int nv, int u, int v, int w)
{
    const FloatPoint& a = points.at(active.at(u));
    const FloatPoint& b = points.at(active.at(v));
    const FloatPoint& c = points.at(active.at(w));
    // Clockwise, collinear and coincident corners are never ears.
    if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < 1e-10f)
        return false;
    for (int i = 0; i < nv; ++i) {
        if (i == u || i == v || i == w)
            continue;
        if (insideTriangle(a, b, c, points.at(active.at(i))))
            return false;
    }
    return true;
}
} // namespace

namespace GKPointsUtils {
GKPoint middlePoint(const GKPoint& a, const GKPoint& b)
{
    return (a + b) * 0.5;
}

GKPoint middlePoint(const GKSegment& segment)
{
    return middlePoint(segment.start, segment.end);
}

QVector<GKPoints> triangulate(const GKPoints& polygon)
{
    QVector<GKPoints> triangles;
    const int n = polygon.size();
    if (n < 3)
        return triangles;

    QVector<FloatPoint> points(n);
    for (int i = 0; i < n; ++i)
        points[i] = { static_cast<float>(polygon.at(i).x), static_cast<float>(polygon.at(i).y) };

    // Corners are visited counter-clockwise.
    QVector<int> active(n);
    const bool counterClockwise = signedArea(points) > 0.0f;
    for (int i = 0; i < n; ++i)
        active[i] = counterClockwise ? i : n - 1 - i;

    int nv = n;
    int guard = 2 * nv;
    int v = nv - 1;
    triangles.reserve(n - 2);
    while (nv > 2) {
        // A full round without an ear: the polygon is self-intersecting or degenerate.
        if (guard-- <= 0)
            break;
        int u = v;
        if (u >= nv)
            u = 0;
        v = u + 1;
        if (v >= nv)
            v = 0;
        int w = v + 1;
        if (w >= nv)
            w = 0;
        if (isEar(points, active, nv, u, v, w)) {
            GKPoints triangle;
            triangle.reserve(3);
            triangle << polygon.at(active.at(u)) << polygon.at(active.at(v)) << polygon.at(active.at(w));
            triangles.append(triangle);
            active.remove(v);
            --nv;
            guard = 2 * nv;
        }
    }
    return triangles;
}
} // namespace GKPointsUtils
