// Point sequences as Bézier control polygons: sampling, length and adaptive subdivision.
#include "kernel/geometry/GKPoints.h"

#include "kernel/geometry/GKSegment.h"

#include <cmath>

unsigned int GKPoints::gkDefaultBezierPoints = 20;
double GKPoints::gkDefaultBezierPointsEpsilon = 0.05;

namespace {
GKPoint quadratic(const GKPoints& c, double t)
{
    const double s = 1.0 - t;
    return c.at(0) * (s * s) + c.at(1) * (2.0 * t * s) + c.at(2) * (t * t);
}

GKPoint cubic(const GKPoints& c, double t)
{
    const double s = 1.0 - t;
    return c.at(0) * (s * s * s) + c.at(1) * (3.0 * t * s * s) + c.at(2) * (3.0 * t * t * s)
        + c.at(3) * (t * t * t);
}

GKPoint evaluate(const GKPoints& c, double t)
{
    return c.size() == 3 ? quadratic(c, t) : cubic(c, t);
}

GKPoint middle(const GKPoint& a, const GKPoint& b)
{
    return (a + b) * 0.5;
}

// Length of the piece of those control points sampled at steps + 1 even values of t (0 means the default
// count), measured by distance; two points are measured as they are.
template <typename Distance> double sampledLength(const GKPoints& c, unsigned int steps, Distance distance)
{
    if (steps == 0)
        steps = GKPoints::gkDefaultBezierPoints;
    const int n = c.size();
    if (n < 2)
        return 0.0;
    if (n == 2)
        return distance(c.at(0), c.at(1));
    double length = 0.0;
    GKPoint previous = evaluate(c, 0.0);
    for (unsigned int j = 1; j <= steps; ++j) {
        const GKPoint next = evaluate(c, double(j) / steps);
        length += distance(previous, next);
        previous = next;
    }
    return length;
}

// Beyond this depth a piece is taken as flat: 2^16 parts resolve any real curve to 0.05, and
// the bound keeps absurd coordinates from exhausting the stack or memory.
const int maximumSubdivisionDepth = 16;

void subdivide(
    const GKPoint& p0, const GKPoint& p1, const GKPoint& p2, const GKPoint& p3, GKPoints& out, int depth)
{
    const GKSegment chord(p0, p3);
    const double d1 = chord.distToPoint3D(p1);
    const double d2 = chord.distToPoint3D(p2);
    // Not-a-number distances count as flat too.
    if (!(std::fabs(d1) > 0.05 || std::fabs(d2) > 0.05) || depth >= maximumSubdivisionDepth)
        return;
    const GKPoint l1 = middle(p0, p1);
    const GKPoint m = middle(p1, p2);
    const GKPoint r2 = middle(p2, p3);
    const GKPoint l2 = middle(l1, m);
    const GKPoint r1 = middle(m, r2);
    const GKPoint s = middle(l2, r1);
    subdivide(p0, l1, l2, s, out, depth + 1);
    out.append(s);
    subdivide(s, r1, r2, p3, out, depth + 1);
}
} // namespace

void GKPoints::calculateBezier(GKPoints& out, unsigned int samples, bool simplify, double epsilon) const
{
    if (samples == 0)
        samples = gkDefaultBezierPoints;
    if (epsilon < 0.0)
        epsilon = gkDefaultBezierPointsEpsilon;
    const bool ends = epsilon != 0.0;
    // out may be this sequence itself.
    const GKPoints control = *this;
    const int n = control.size();
    if (n == 0)
        return;
    if (n < 3) {
        out += control;
        return;
    }

    const double parts = samples > 1 ? double(samples - 1) : 1.0;
    const double tolerance = (n == 3 ? 0.5 : 0.3) / double(samples - 1);
    for (unsigned int k = 0; k < samples; ++k) {
        const GKPoint point = evaluate(control, k / parts);
        const int m = out.size();
        if (simplify && m >= 2 && GKSegment(out.at(m - 2), point).onSegment2D(out.at(m - 1), tolerance, ends))
            out[m - 1] = point;
        else
            out.append(point);
    }
}

double GKPoints::calculateBezierLength2D(unsigned int steps) const
{
    return sampledLength(*this, steps, [](const GKPoint& a, const GKPoint& b) { return a.distance2D(b); });
}

double GKPoints::calculateBezierLength3D(unsigned int steps) const
{
    return sampledLength(*this, steps, [](const GKPoint& a, const GKPoint& b) { return a.distance3D(b); });
}

void GKPoints::subdivideBezier(const GKPoints& control, GKPoints& out)
{
    const int n = control.size();
    if (n < 2)
        return;
    subdivide(control.at(0), control.at(1), control.at(n - 2), control.at(n - 1), out, 0);
}

GKPoints GKPoints::casteljau(const GKPoints& control)
{
    if (control.size() < 2)
        return control;
    GKPoints result;
    result.append(control.first());
    subdivideBezier(control, result);
    result.append(control.last());
    return result;
}
