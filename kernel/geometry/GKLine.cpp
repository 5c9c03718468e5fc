#include "kernel/geometry/GKLine.h"

#include "kernel/geometry/GKPoint.h"

#include <cmath>

GKLine::GKLine(const GKPoint& a, const GKPoint& b)
{
    set(a, b);
}

void GKLine::set(const GKPoint& a, const GKPoint& b)
{
    const double dx = b.x - a.x;
    if (std::fabs(dx) < 0.001) {
        slope = verticalSlope;
        intercept = a.x;
    } else {
        slope = (b.y - a.y) / dx;
        intercept = (a.y * b.x - a.x * b.y) / dx;
    }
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
