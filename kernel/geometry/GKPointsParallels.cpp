// Point sequences: offset polylines, stretches, buffers, enclosing rectangles, convex hulls and
// the joining of crossing edges.
#include "kernel/geometry/GKPoints.h"

#include "kernel/geometry/GKBBox.h"
#include "kernel/geometry/GKLine.h"
#include "kernel/geometry/GKSegment.h"
#include "kernel/geometry/GKVector.h"

#include <QDebug>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace {
GKPoint withZ(const GKPoint& p, double z)
{
    return GKPoint(p.x, p.y, z);
}

bool equal2D(const GKPoint& a, const GKPoint& b)
{
    return a.x == b.x && a.y == b.y;
}

// p moved by length along the unit 3D direction from one point to another.
GKPoint alongDirection(const GKPoint& p, const GKPoint& from, const GKPoint& to, double length)
{
    GKVector direction(from, to);
    direction.normalize();
    return p + direction * length;
}

// The angle brought into [0, 360] as repeated adding or subtracting of 360 would: negative
// angles end below 360, angles above 360 end above 0. Done by remainder, so that huge or
// infinite angles cannot loop.
double normalizedDegrees(double angle)
{
    if (angle < 0.0) {
        const double u = std::fmod(angle, 360.0);
        return u < 0.0 ? u + 360.0 : 0.0;
    }
    if (angle > 360.0) {
        const double u = std::fmod(angle, 360.0);
        return u == 0.0 ? 360.0 : u;
    }
    return angle;
}
} // namespace

GKPoints GKPoints::getParallelPolyline(unsigned int side, double d) const
{
    const int n = size();
    if (d == 0.0 || n == 0)
        return *this;
    const int left = side != 0 ? 1 : 0;

    // Worked near the origin, so that the line arithmetic keeps its precision on map coordinates.
    const GKPoint c = center();
    GKPoints v = *this;
    v.translate(GKPoint::zero - c);

    GKPoints result;
    const GKPoint single(v.at(0).x, v.at(0).y + (left ? d : -d), v.at(0).z);
    if (n == 1) {
        result.append(single);
        result.translate(c);
        return result;
    }

    if (n > 2 && !equal2D(v.at(0), v.at(1)))
        result.append(GKSegment(v.at(0), v.at(1)).parallelDist(left, d).start);

    for (int k = 1; k + 1 < n; ++k) {
        const GKPoint& previous = v.at(k - 1);
        const GKPoint& vertex = v.at(k);
        const GKPoint& next = v.at(k + 1);
        const GKLine incoming(previous, vertex);
        const GKLine lineIn = incoming.parallelLineAtDist(previous, vertex, left, d);
        const GKLine lineOut = GKLine(vertex, next).parallelLineAtDist(vertex, next, left, d);
        const GKLine normal = incoming.perpendicularLineAtPoint(vertex);
        GKPoint x;
        GKPoint bevel;
        if (lineIn.intersects(lineOut, &x, 0.001)) {
            if (vertex.distance2D(x) < 2.0 * d) {
                result.append(withZ(x, vertex.z));
            } else {
                // A sharp turn: a mitre would reach far out, so the corner is cut.
                if (lineIn.intersects(normal, &bevel, 0.001))
                    result.append(withZ(bevel, vertex.z));
                if (lineOut.intersects(normal, &bevel, 0.001))
                    result.append(withZ(bevel, vertex.z));
            }
        } else if (lineIn.intersects(normal, &bevel, 0.001)) {
            result.append(withZ(bevel, vertex.z));
        }
    }

    if (!equal2D(v.at(n - 2), v.at(n - 1))) {
        const GKSegment last = GKSegment(v.at(n - 2), v.at(n - 1)).parallelDist(left, d);
        if (n == 2)
            result.append(last.start);
        result.append(last.end);
    } else if (n < 3) {
        result.append(single);
    } else {
        result.append(GKSegment(v.at(n - 3), v.at(n - 2)).parallelDist(left, d).end);
    }

    result.translate(c);
    return result;
}

GKPoints GKPoints::getParallelPolylineExtended(unsigned int side, double d, double ext) const
{
    GKPoints p = getParallelPolyline(side, d);
    const int n = p.size();
    if (n < 2)
        return p;
    const GKPoint front = alongDirection(p.at(0), p.at(1), p.at(0), ext);
    const GKPoint back = alongDirection(p.at(n - 1), p.at(n - 2), p.at(n - 1), ext);
    p.prepend(front);
    p.append(back);
    return p;
}

float GKPoints::getParallelPosAtDist(float pos, unsigned int side, double dist) const
{
    if (dist == 0.0)
        return pos;
    const GKPoints parallel = getParallelPolyline(side, dist);
    const int n = size();
    const int m = parallel.size();
    if (n < 2 || m < 2)
        return pos;
    const int segment = segmentAtPos(pos, false, nullptr);
    if (segment < 0 || segment + 1 >= n)
        return pos;
    const GKPoint x = pointAtPos(pos, false);
    const GKLine abreast = GKLine(at(segment), at(segment + 1)).perpendicularLineAtPoint(x);
    const double reach = 1.1 * dist;
    for (int j = 1; j < m; ++j) {
        GKPoint y;
        if (GKLine(parallel.at(j - 1), parallel.at(j)).intersects(abreast, &y, 0.001)
            && y.distance2D(x) < reach)
            return parallel.posAtPoint(y, reach, false);
    }
    return pos;
}

GKPoints GKPoints::getPolylineOnPolyline(double from, double to) const
{
    GKPoints result;
    const int n = size();
    if (n < 2)
        return result;
    double start = 0.0;
    for (int i = 0; i + 1 < n; ++i) {
        const GKPoint& a = at(i);
        const GKPoint& b = at(i + 1);
        const double end = start + a.distance2D(b);
        if (from <= start && start <= to)
            result.append(a);
        if (start < from && from < end)
            result.append(a.lDist(b, from - start));
        if (start < to && to < end)
            result.append(a.lDist(b, to - start));
        start = end;
    }
    if (from <= start && start <= to)
        result.append(at(n - 1));
    return result;
}

GKPoints GKPoints::getPolylineOnPolyline(unsigned int i, unsigned int j) const
{
    const unsigned int n = static_cast<unsigned int>(size());
    if (j < i || i >= n)
        return GKPoints();
    const unsigned int last = qMin(j, n - 1);
    GKPoints result;
    result.reserve(int(last - i + 1));
    for (unsigned int k = i; k <= last; ++k)
        result.append(at(int(k)));
    return result;
}

GKPoints GKPoints::bufferize(double d) const
{
    const int n = size();
    if (n == 0)
        return GKPoints();
    const GKPoint boxCentre = GKBBox(*this).center();
    const GKPoint c(boxCentre.x, boxCentre.y, 0.0);
    GKPoints moved = *this;
    moved.translate(GKPoint::zero - c);

    // The first point sets the factor; a point at the centre cannot, so the next one off it
    // does (all at the centre: no growth).
    double f = 0.0;
    for (const GKPoint& p : qAsConst(moved)) {
        const double r = p.distance3D(GKPoint::zero);
        if (r > 0.0) {
            f = d / r;
            break;
        }
    }

    GKPoints result;
    result.reserve(2 * n);
    for (int i = 0; i < n; ++i)
        result.append(moved.at(i) * (1.0 + f) + c);
    for (int i = n - 1; i >= 0; --i)
        result.append(moved.at(i) * (1.0 - f) + c);
    return result;
}

GKPoints GKPoints::toRectangle(double angle) const
{
    const GKBBox box(*this);
    const GKPoint ll(box.from.x, box.from.y, 0.0);
    const GKPoint ul(box.from.x, box.to.y, 0.0);
    const GKPoint ur(box.to.x, box.to.y, 0.0);
    const GKPoint lr(box.to.x, box.from.y, 0.0);

    const double u = normalizedDegrees(angle);
    const double w = u * M_PI / 180.0;
    const double v = (u - 180.0) * M_PI / 180.0;

    struct Placement
    {
        GKPoint pivot;
        double guideStep;
        int side;
    };
    Placement bottom;
    Placement top;
    Placement leftSide;
    Placement rightSide;
    double rotation;
    if ((0.0 <= u && u <= 90.0) || (180.0 <= u && u <= 270.0)) {
        rotation = u <= 90.0 ? w : v;
        bottom = { lr, 1.0, 1 };
        top = { ul, 1.0, 0 };
        leftSide = { ll, -1.0, 0 };
        rightSide = { ur, -1.0, 1 };
    } else {
        rotation = u < 180.0 ? v : w;
        bottom = { ll, 1.0, 1 };
        top = { ur, 1.0, 0 };
        leftSide = { ul, 1.0, 0 };
        rightSide = { lr, 1.0, 1 };
    }

    // Each side of the box is turned about its pivot and moved out to touch the nearest point.
    auto place = [this, rotation](const GKPoint& a, const GKPoint& b, const Placement& placement) {
        GKLine line(a, b);
        line.rotate(placement.pivot, rotation);
        double nearest = 0.0;
        for (int i = 0; i < size(); ++i) {
            const double distance = line.distToPoint2D(at(i));
            if (i == 0 || distance < nearest)
                nearest = distance;
        }
        const double guideX = placement.pivot.x + placement.guideStep;
        const GKPoint guide(guideX, line.slope * guideX + line.intercept, 0.0);
        return line.parallelLineAtDist(placement.pivot, guide, placement.side, nearest);
    };
    const GKLine bottomLine = place(ll, lr, bottom);
    const GKLine topLine = place(ul, ur, top);
    const GKLine leftLine = place(ll, ul, leftSide);
    const GKLine rightLine = place(lr, ur, rightSide);

    GKPoints result(4);
    if (!leftLine.intersects(bottomLine, &result[0], 0.001))
        qDebug("Left y bottom no intersecan -> Algo raro ha pasado");
    if (!leftLine.intersects(topLine, &result[1], 0.001))
        qDebug("Left y up no intersecan -> Algo raro ha pasado");
    if (!rightLine.intersects(topLine, &result[2], 0.001))
        qDebug("Right y up no intersecan -> Algo raro ha pasado");
    if (!rightLine.intersects(bottomLine, &result[3], 0.001))
        qDebug("Right y bottom no intersecan -> Algo raro ha pasado");
    return result;
}

GKPoints GKPoints::toRectangle(const GKPoints& other, double angle) const
{
    GKPoints both = *this;
    both.add(other);
    return both.toRectangle(angle);
}

GKPoints GKPoints::getConvexHull() const
{
    if (isEmpty())
        return GKPoints();
    GKPoints hull = *this;
    hull.removeRepeatedPoints(true);

    // A point is a corner when the directions to all the others leave a gap wider than pi;
    // any other point goes at once, so later points are judged against the remaining ones.
    QVector<double> angles;
    int k = 0;
    while (k < hull.size()) {
        const int count = hull.size() - 1;
        angles.resize(qMax(count, 1));
        hull.calcAngles(k, angles.data());
        if (isVertex(count, angles.data()))
            ++k;
        else
            hull.remove(k);
    }
    // Two end points of a line, or a lone point, make no hull.
    if (hull.size() < 3)
        return GKPoints();
    hull.removeRepeatedPoints(true);
    hull.sort(hull.center(), true);
    return hull;
}

GKPoints GKPoints::removeIntersectingEdges() const
{
    const int n = size();
    if (n < 3)
        return *this;
    GKPoints result;
    result.reserve(n);
    GKPoint heldBack;
    GKSegment previous(at(n - 2), at(n - 1));
    for (int i = 0; i + 1 < n; i += 2) {
        const GKSegment edge(at(i), at(i + 1));
        GKPoint previousEnd = previous.end;
        GKPoint edgeStart = edge.start;
        if (previous.intersects2D(edge, nullptr, true, 0.001)) {
            const GKPoint m = (previous.end + edge.start) * 0.5;
            previousEnd = m;
            edgeStart = m;
        }
        if (i == 0)
            heldBack = previousEnd;
        else
            result.append(previousEnd);
        result.append(edgeStart);
        previous = edge;
    }
    result.append(heldBack);
    return result;
}

void GKPoints::calcAngles(int k, double angles[]) const
{
    const int n = size();
    const GKPoint& origin = at(k);
    int count = 0;
    for (int step = 1; step < n; ++step) {
        const GKPoint& p = at((k + step) % n);
        angles[count++] = std::atan2(p.y - origin.y, p.x - origin.x);
    }
    std::sort(angles, angles + count);
}

bool GKPoints::isVertex(int count, double angles[])
{
    if (count <= 0)
        return false;
    for (int i = 0; i + 1 < count; ++i) {
        if (angles[i + 1] - angles[i] > M_PI)
            return true;
    }
    return angles[0] + 2.0 * M_PI - angles[count - 1] > M_PI;
}
