#pragma once
// Planar line in slope-intercept form that remembers the two points it was made from.

#include "kernel/vrxkernel_export.h"

class GKPoint;

class VRXKERNEL_EXPORT GKLine
{
public:
    /// Slope that marks a vertical line (the largest double); its intercept is then its x.
    static constexpr double verticalSlope = 1.7976931348623157e308;

    GKLine() = default;
    GKLine(const GKPoint& a, const GKPoint& b);

    /// The line through a and b; vertical when their x differ by less than 0.001.
    void set(const GKPoint& a, const GKPoint& b);
    bool isVertical() const { return slope == verticalSlope; }

    /// The line through p at right angles to this one.
    GKLine perpendicularLineAtPoint(const GKPoint& p) const;
    /// Crossing of the unbounded lines; false for parallel ones (slopes closer than tolerance)
    /// and for two vertical ones. Only x and y of point are written.
    bool intersects(const GKLine& other, GKPoint* point, double tolerance) const;
    /// Writes into point the foot of the perpendicular from p.
    bool intersectsPerpendicular(const GKPoint& p, GKPoint* point) const;

    double slope = 0.0;
    double intercept = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};
