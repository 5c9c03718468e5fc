#include "kernel/geometry/GKSegment.h"

#include "kernel/geometry/GKLine.h"
#include "kernel/geometry/GKPoints.h"

#include <algorithm>
#include <cmath>

double GKSegment::distToPoint2D(const GKPoint& p, GKPoint* nearest) const
{
    const double ux = end.x - start.x;
    const double uy = end.y - start.y;
    const double t = (p.x - start.x) * ux + (p.y - start.y) * uy;
    const double squared = ux * ux + uy * uy;
    GKPoint foot;
    if (t <= 0.0) {
        foot.set(start.x, start.y, 0.0);
    } else if (t >= squared) {
        foot.set(end.x, end.y, 0.0);
    } else {
        const double f = t / squared;
        foot.set(start.x + ux * f, start.y + uy * f, 0.0);
    }
    if (nearest) {
        nearest->x = foot.x;
        nearest->y = foot.y;
    }
    return p.distance2D(foot);
}

double GKSegment::distToPoint3D(const GKPoint& p) const
{
    const double length = start.distance3D(end);
    // A segment without length is its start point (the fraction would be 0 ÷ 0).
    double r = length > 0.0 ? start.distance3D(p) / length : 0.0;
    if (r > 1.0)
        r = 1.0;
    else if (r < 0.0)
        r = 0.0;
    return p.distance3D(start.lerp(end, r));
}

bool GKSegment::onSegment2D(const GKPoint& p, double tol, bool ends) const
{
    if (distToPoint2D(p) > tol)
        return false;
    return ends || (!p.areEqual2D(start, tol) && !p.areEqual2D(end, tol));
}

GKPoints GKSegment::toRectangle(double w) const
{
    const double alpha = start.getMinAngleHorizontalInRads(end);
    const double h = w / 2.0;
    const double rx = h * std::sin(alpha);
    const double ry = -h * std::cos(alpha);
    GKPoints rectangle;
    rectangle.reserve(4);
    rectangle.append(GKPoint(start.x + rx, start.y + ry, 0.0));
    rectangle.append(GKPoint(start.x - rx, start.y - ry, 0.0));
    rectangle.append(GKPoint(end.x - rx, end.y - ry, 0.0));
    rectangle.append(GKPoint(end.x + rx, end.y + ry, 0.0));
    return rectangle;
}

bool GKSegment::intersects2D(const GKSegment& other, GKPoint* out, bool ends, double tol) const
{
    if (ends) {
        const bool startTouches = start.areEqual2D(other.start, tol) || start.areEqual2D(other.end, tol);
        if (startTouches || end.areEqual2D(other.start, tol) || end.areEqual2D(other.end, tol)) {
            if (out)
                *out = startTouches ? start : end;
            return true;
        }
    }
    GKPoint crossing;
    if (!GKLine(start, end).intersects(GKLine(other.start, other.end), &crossing, tol))
        return false;
    if (!onSegment2D(crossing, tol, ends) || !other.onSegment2D(crossing, tol, ends))
        return false;
    if (out) {
        out->x = crossing.x;
        out->y = crossing.y;
    }
    return true;
}

GKSegment GKSegment::parallelDist(int side, double d) const
{
    const double theta = start.getMinAngleHorizontalInRads(end);
    double dx = std::sin(theta) * d;
    double dy = -std::cos(theta) * d;
    if (side != 0) {
        dx = -dx;
        dy = -dy;
    }
    return GKSegment(GKPoint(start.x + dx, start.y + dy, start.z), GKPoint(end.x + dx, end.y + dy, end.z));
}

GKPoint GKSegment::pointAtDist(double d) const
{
    const double length = getLength3D();
    return length > 0.0 ? start + (end - start) * (d / length) : start;
}

GKPoint GKSegment::pointAtDist2D(double d) const
{
    const double length = getLength2D();
    return length > 0.0 ? start + (end - start) * (d / length) : start;
}

double GKSegment::normalizedDistance2D(const GKPoint& p) const
{
    const double length = getLength2D();
    if (length <= 0.0)
        return 0.0;
    const double fromStart = start.distance2D(p);
    if (fromStart > length)
        return fromStart / length;
    return end.distance2D(p) > length ? -fromStart / length : fromStart / length;
}

double GKSegment::angleBetweenSegments(const GKSegment& other) const
{
    const double lengths = getLength2D() * other.getLength2D();
    if (lengths == 0.0)
        return 0.0;
    const double dot = (end.x - start.x) * (other.end.x - other.start.x)
        + (end.y - start.y) * (other.end.y - other.start.y);
    const double cosine = std::max(-1.0, std::min(1.0, dot / lengths));
    return std::acos(cosine) * vectSign(start, end, other.start, other.end);
}

bool GKSegment::isPointAtRightArea(const GKPoint& p) const
{
    const double cross = (p.x - start.x) * (end.y - start.y) - (p.y - start.y) * (end.x - start.x);
    return cross >= 0.0;
}

bool GKSegment::isPointAtRight(const GKPoint& p, double w) const
{
    return GKSegment(start, p).toRectangle(w).contains2D(end, 0.01, false);
}

bool GKSegment::isPointAtLeft(const GKPoint& p, double w) const
{
    return GKSegment(p, end).toRectangle(w).contains2D(start, 0.01, false);
}

void GKSegment::rotate(const GKPoint& centre, double angle)
{
    for (GKPoint* point : { &start, &end }) {
        const double dx = point->x - centre.x;
        const double dy = point->y - centre.y;
        const double r = std::sqrt(dx * dx + dy * dy);
        const double theta = std::atan2(dy, dx) + angle;
        point->x = centre.x + r * std::cos(theta);
        point->y = centre.y + r * std::sin(theta);
    }
}

void GKSegment::expand2D(double f)
{
    const double grow = f * getLength2D();
    const double alpha = std::atan2(end.y - start.y, end.x - start.x);
    start.x -= grow * std::cos(alpha);
    start.y -= grow * std::sin(alpha);
    end.x += grow * std::cos(alpha);
    end.y += grow * std::sin(alpha);
}

void GKSegment::translate(const GKPoint& offset)
{
    start += offset;
    end += offset;
}
