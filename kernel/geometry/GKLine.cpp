#include "kernel/geometry/GKLine.h"

#include "kernel/geometry/GKPoint.h"

#include <QtMath>

#include <cmath>

int vectSign(const GKPoint& a, const GKPoint& b, const GKPoint& c, const GKPoint& d)
{
    const double cross = (b.x - a.x) * (d.y - c.y) - (b.y - a.y) * (d.x - c.x);
    return cross >= 0.0 ? 1 : -1;
}

namespace {

// p turned counter-clockwise about centre by angle.
void turn(const GKPoint& centre, double angle, double& px, double& py)
{
    const double dx = px - centre.x;
    const double dy = py - centre.y;
    const double r = std::sqrt(dx * dx + dy * dy);
    const double theta = std::atan2(dy, dx) + angle;
    px = centre.x + r * std::cos(theta);
    py = centre.y + r * std::sin(theta);
}
} // namespace

GKLine::GKLine(const GKPoint& p, double aSlope)
    : slope(aSlope)
    , intercept(p.y - aSlope * p.x)
    , x1(p.x)
    , y1(p.y)
{
}

GKLine::GKLine(const GKPoint& a, const GKPoint& b)
{
    set(a, b);
}

void GKLine::set(const GKPoint& a, const GKPoint& b)
{
    setSlopeIntercept(a.x, a.y, b.x, b.y);
    x1 = a.x;
    y1 = a.y;
    x2 = b.x;
    y2 = b.y;
}

GKLine GKLine::perpendicularLineAtPoint(const GKPoint& p) const
{
    GKLine result;
    result.x1 = p.x;
    result.y1 = p.y;
    if (std::fabs(slope) < 0.001) {
        result.slope = verticalSlope;
        result.intercept = p.x;
        result.x2 = p.x;
        result.y2 = p.y + 1.0;
    } else if (isVertical()) {
        result.slope = 0.0;
        result.intercept = p.y;
        result.x2 = p.x + 1.0;
        result.y2 = p.y;
    } else {
        result.slope = -1.0 / slope;
        result.intercept = p.y - result.slope * p.x;
        result.x2 = p.x + 1.0;
        result.y2 = result.intercept + result.slope * (p.x + 1.0);
    }
    return result;
}

bool GKLine::intersects(const GKLine& other, GKPoint* point, double tolerance) const
{
    const bool thisVertical = isVertical();
    const bool otherVertical = other.isVertical();
    if (thisVertical && otherVertical)
        return false;
    if (!thisVertical && !otherVertical) {
        const double d = slope - other.slope;
        if (-tolerance < d && d < tolerance)
            return false;
        if (point) {
            const double x = (other.intercept - intercept) / d;
            point->x = x;
            point->y = x * slope + intercept;
        }
        return true;
    }
    if (point) {
        if (otherVertical) {
            point->x = other.intercept;
            point->y = other.intercept * slope + intercept;
        } else {
            point->x = intercept;
            point->y = intercept * other.slope + other.intercept;
        }
    }
    return true;
}

bool GKLine::intersectsPerpendicular(const GKPoint& p, GKPoint* point) const
{
    return intersects(perpendicularLineAtPoint(p), point, 0.001);
}

void GKLine::setSlopeIntercept(double ax, double ay, double bx, double by)
{
    const double dx = bx - ax;
    if (std::fabs(dx) < 0.001) {
        slope = verticalSlope;
        intercept = ax;
    } else {
        slope = (by - ay) / dx;
        intercept = (ay * bx - ax * by) / dx;
    }
}

void GKLine::rotate(const GKPoint& centre, double angle)
{
    if (angle == 0.0)
        return;
    double ax;
    double ay;
    double bx;
    double by;
    if (isVertical()) {
        ax = bx = intercept;
        ay = centre.y;
        by = centre.y + 1.0;
    } else {
        ax = centre.x;
        ay = slope * centre.x + intercept;
        bx = centre.x + 1.0;
        by = slope * (centre.x + 1.0) + intercept;
    }
    turn(centre, angle, ax, ay);
    turn(centre, angle, bx, by);
    setSlopeIntercept(ax, ay, bx, by);
}

double GKLine::angleBetweenLines(const GKLine& other) const
{
    if (slope == other.slope)
        return 0.0;
    // atan of the vertical marker is pi/2.
    const double d = std::fabs(std::atan(other.slope) - std::atan(slope));
    return d > M_PI / 2.0 ? M_PI - d : d;
}

double GKLine::angleBetweenLinesComplete(const GKLine& other) const
{
    return angleBetweenLines(other)
        * vectSign(GKPoint(x1, y1, 0.0), GKPoint(x2, y2, 0.0), GKPoint(other.x1, other.y1, 0.0),
            GKPoint(other.x2, other.y2, 0.0));
}

bool GKLine::contains(const GKPoint& p, double tolerance) const
{
    // The slope form cannot describe a vertical line: its intercept is its x.
    if (isVertical())
        return std::fabs(p.x - intercept) <= tolerance;
    const double y = slope * p.x + intercept;
    return p.y - tolerance <= y && y <= p.y + tolerance;
}

double GKLine::distToPoint2D(const GKPoint& p) const
{
    if (isVertical())
        return std::fabs(p.x - intercept);
    return std::fabs(slope * p.x - p.y + intercept) / std::sqrt(slope * slope + 1.0);
}

GKLine GKLine::parallelLineAtDist(const GKPoint& a, const GKPoint& b, int left, double distance) const
{
    GKLine result;
    result.slope = slope;
    if (isVertical()) {
        // Travelling up, the left side has the smaller x.
        const bool up = b.y - a.y > 0.0;
        result.intercept = (up == (left != 0)) ? intercept - distance : intercept + distance;
        return result;
    }
    const double offset = std::sqrt(slope * slope + 1.0) * distance;
    result.intercept = intercept + offset;
    // Which side the shifted line lies on is judged where the normal through b meets it.
    GKPoint q;
    perpendicularLineAtPoint(b).intersects(result, &q, 0.001);
    const int s = vectSign(a, b, a, q);
    if ((left != 0 && s <= 0) || (left == 0 && s >= 0))
        result.intercept = intercept - offset;
    return result;
}
