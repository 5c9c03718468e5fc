// Point sequences: construction, lengths, positions and projections.
#include "kernel/geometry/GKPoints.h"

#include "kernel/geometry/GKLine.h"
#include "kernel/geometry/GKSegment.h"
#include "kernel/geometry/GKVector.h"

#include <cmath>

namespace {
double clampUnit(double v)
{
    if (v > 1.0)
        return 1.0;
    if (v < -1.0)
        return -1.0;
    return v;
}
} // namespace

GKPoints::GKPoints(int count)
    : QVector<GKPoint>(count)
{
}

GKPoints::~GKPoints() = default;

double GKPoints::length2D(bool closed) const
{
    const int n = size();
    double length = 0.0;
    for (int i = 0; i + 1 < n; ++i)
        length += at(i).distance2D(at(i + 1));
    if (closed && n > 2)
        length += at(n - 1).distance2D(at(0));
    return length;
}

double GKPoints::length3D(bool closed) const
{
    const int n = size();
    double length = 0.0;
    for (int i = 0; i + 1 < n; ++i)
        length += at(i).distance3D(at(i + 1));
    if (closed && n > 2)
        length += at(n - 1).distance3D(at(0));
    return length;
}

double GKPoints::length2DFromPointToPoint(int from, int to) const
{
    const int n = size();
    if (from < 0 || from >= n || to <= from)
        return 0.0;
    const int last = qMin(to, n - 1);
    double length = 0.0;
    for (int i = from; i < last; ++i)
        length += at(i).distance2D(at(i + 1));
    return length;
}

GKPoint GKPoints::pointAtPos(float pos, bool closed) const
{
    const int n = size();
    if (pos < 0.0f)
        pos += static_cast<float>(length2D(closed));
    // Running positions are single precision, as the stored positions along sections are.
    float start = 0.0f;
    for (int i = 0; i + 1 < n; ++i) {
        const float length = static_cast<float>(at(i).distance2D(at(i + 1)));
        if ((start <= pos && pos <= start + length) || (!closed && i == n - 2))
            return at(i).lDist(at(i + 1), pos - start);
        start += length;
    }
    if (closed && n > 0) {
        const float length = static_cast<float>(at(n - 1).distance2D(at(0)));
        if (start <= pos && pos <= start + length)
            return at(n - 1).lDist(at(0), pos - start);
    }
    return GKPoint();
}

int GKPoints::segmentAtPos(double pos, bool closed, double* start) const
{
    const int n = size();
    const double length = length2D(closed);
    if (pos < 0.0) {
        pos += length;
        if (pos < 0.0)
            pos = 0.0;
    }
    int result = -1;
    double walked = 0.0;
    if (pos >= length) {
        pos = length;
        result = n - 2;
        for (int i = 0; i + 2 < n; ++i)
            walked += at(i).distance2D(at(i + 1));
    }
    if (n == 1) {
        result = 0;
    } else if (result == -1) {
        for (int i = 0; i + 1 < n; ++i) {
            const double segment = at(i).distance2D(at(i + 1));
            if (walked <= pos && pos < walked + segment) {
                result = i;
                break;
            }
            walked += segment;
        }
        if (result == -1 && closed && n > 0) {
            const double segment = at(n - 1).distance2D(at(0));
            if (walked <= pos && pos < walked + segment)
                result = n - 1;
        }
    }
    if (start)
        *start = walked;
    return result;
}

int GKPoints::segmentAtPoint(GKSegment& out, const GKPoint& p, double tol) const
{
    const int n = size();
    int result = -1;
    double best = 0.0;
    GKSegment winner;
    for (int i = 0; i + 1 < n; ++i) {
        const GKSegment segment(at(i), at(i + 1));
        if (!segment.onSegment2D(p, tol, true))
            continue;
        const double d = segment.distToPoint2D(p);
        if (result == -1 || d < best) {
            result = i;
            best = d;
            winner = segment;
        }
    }
    out = winner;
    return result;
}

float GKPoints::posAtPoint(const GKPoint& p, double tol, bool closed) const
{
    const int n = size();
    if (n == 0)
        return -1.0f;

    struct Candidate
    {
        int segment;
        GKPoint point;
    };
    QVector<Candidate> candidates;
    // The foot of the perpendicular from p counts when it lies on the segment or just beyond an end.
    auto footInside = [&p, tol](const GKPoint& a, const GKPoint& b, GKPoint& foot) {
        GKLine(a, b).intersectsPerpendicular(p, &foot);
        return GKSegment(a, b).toRectangle(10.0 * tol).contains2D(foot, 0.01, true);
    };

    for (int i = 0; i + 1 < n; ++i) {
        const GKPoint& a = at(i);
        const GKPoint& b = at(i + 1);
        GKPoint foot;
        if (footInside(a, b, foot)) {
            candidates.append({ i, foot });
            continue;
        }
        const float dA = static_cast<float>(a.distance2D(foot));
        const float dB = static_cast<float>(b.distance2D(foot));
        if (dB > dA) {
            if (tol >= dA)
                candidates.append({ i, a });
        } else if (tol >= dB) {
            candidates.append({ i, b });
        }
    }
    if (closed) {
        GKPoint foot;
        if (footInside(at(n - 1), at(0), foot))
            candidates.append({ n - 1, foot });
    }

    // Segment lengths are added in single precision.
    auto lengthUpTo = [this](int k) {
        float sum = 0.0f;
        for (int j = 0; j < k && j + 1 < size(); ++j)
            sum += static_cast<float>(at(j).distance2D(at(j + 1)));
        return sum;
    };

    if (candidates.isEmpty()) {
        const double d0 = at(0).distance2D(p);
        const double d1 = at(n - 1).distance2D(p);
        const double near = qMax(tol, 5.0);
        if (d1 > d0)
            return d0 < near ? 0.0f : -1.0f;
        return d1 < near ? lengthUpTo(n - 1) : -1.0f;
    }

    int best = 0;
    double bestDistance = candidates.at(0).point.distance2D(p);
    for (int c = 1; c < candidates.size(); ++c) {
        const double d = candidates.at(c).point.distance2D(p);
        if (d < bestDistance) {
            best = c;
            bestDistance = d;
        }
    }
    const Candidate& winner = candidates.at(best);
    return lengthUpTo(winner.segment) + static_cast<float>(at(winner.segment).distance2D(winner.point));
}

double GKPoints::distToPoint2D(const GKPoint& p, GKPoint* nearest) const
{
    const int n = size();
    if (n < 2)
        return 0.0;
    GKPoint bestPoint;
    double best = GKSegment(at(0), at(1)).distToPoint2D(p, &bestPoint);
    for (int i = 1; i + 1 < n; ++i) {
        GKPoint candidate;
        const double d = GKSegment(at(i), at(i + 1)).distToPoint2D(p, &candidate);
        if (d <= best) {
            best = d;
            bestPoint = candidate;
        }
    }
    if (nearest) {
        nearest->x = bestPoint.x;
        nearest->y = bestPoint.y;
    }
    return best;
}

int GKPoints::onPolyline(const GKPoint& p, double tol, bool closed) const
{
    const int n = size();
    for (int i = 0; i + 1 < n; ++i) {
        if (GKSegment(at(i), at(i + 1)).onSegment2D(p, tol, true))
            return i;
    }
    if (closed && n > 0 && GKSegment(at(n - 1), at(0)).onSegment2D(p, tol, true))
        return n - 1;
    return -1;
}

GKPoint GKPoints::center() const
{
    GKPoint sum;
    for (const GKPoint& point : *this)
        sum += point;
    return sum / static_cast<double>(size());
}

double GKPoints::getArea() const
{
    const int n = size();
    if (n < 3)
        return 0.0;
    double twice = 0.0;
    for (int i = 0; i < n; ++i) {
        const GKPoint& a = at(i);
        const GKPoint& b = at((i + 1) % n);
        twice += a.x * b.y - b.x * a.y;
    }
    return std::fabs(twice) / 2.0;
}

double GKPoints::getSlope(int i) const
{
    if (i < 0 || i >= size() - 1)
        return 0.0;
    const GKPoint& a = at(i);
    const GKPoint& b = at(i + 1);
    return (b.z - a.z) * 100.0 / a.distance2D(b);
}

double GKPoints::getAltitude() const
{
    if (isEmpty())
        return 0.0;
    double lowest = at(0).z;
    for (const GKPoint& point : *this)
        lowest = qMin(lowest, point.z);
    return lowest;
}

double GKPoints::angleBLines(const GKPoint& a, const GKPoint& b, const GKPoint& c, const GKPoint& d)
{
    const double ux = b.x - a.x;
    const double uy = b.y - a.y;
    const double vx = d.x - c.x;
    const double vy = d.y - c.y;
    const double lengths = std::sqrt(ux * ux + uy * uy) * std::sqrt(vx * vx + vy * vy);
    if (lengths == 0.0)
        return 0.0;
    return std::acos(clampUnit((ux * vx + uy * vy) / lengths));
}

double GKPoints::angleBLines3D(const GKPoint& a, const GKPoint& b, const GKPoint& c, const GKPoint& d)
{
    const GKVector u(a, b);
    const GKVector v(c, d);
    const double lengths = u.getLength() * v.getLength();
    if (lengths == 0.0)
        return 0.0;
    return std::acos(clampUnit(u.prodEsc(v) / lengths));
}

double GKPoints::angleBetweenLines3D(const GKPoint& a, const GKPoint& b, const GKPoint& c, const GKPoint& d)
{
    return angleBLines3D(a, b, c, d);
}

double GKPoints::angleBetweenLines(const GKPoint& a, const GKPoint& b, const GKPoint& c, const GKPoint& d)
{
    return angleBLines(a, b, c, d) * vectSign(a, b, c, d);
}

double GKPoints::angleToPoints(const GKPoints& q) const
{
    const int n = size();
    if (n < 2 || q.size() < 2)
        return 0.0;
    return angleBetweenLines(at(n - 2), at(n - 1), q.at(0), q.at(1));
}

bool GKPoints::isPointAtRightArea(const GKPoint& p) const
{
    double best = 1e8;
    GKVector direction;
    GKVector offset;
    for (int i = 0; i + 1 < size(); ++i) {
        const GKPoint& a = at(i);
        const GKPoint& b = at(i + 1);
        const double d = GKSegment(a, b).distToPoint2D(p);
        if (d < best) {
            best = d;
            direction.set(b.x - a.x, b.y - a.y, 0.0);
            offset.set(p.x - a.x, p.y - a.y, 0.0);
        }
    }
    return direction.prodVect(offset).getZ() < 0.0;
}
