#include "kernel/geometry/GKSegment.h"

#include "kernel/geometry/GKPoints.h"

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
