#pragma once
// Planar line in slope-intercept form that remembers the two points it was made from.

#include "kernel/vrxkernel_export.h"

class GKPoint;

class VRXKERNEL_EXPORT GKLine
{
public:
    /// Slope that marks a vertical line (the largest double); its intercept is then its x.
    static constexpr double verticalSlope = 1.7976931348623157e308;

    /// Slope and intercept 0; the points are not set.
    GKLine() = default;
    /// The line of that slope through p; p is the first point, the second is not set.
    GKLine(const GKPoint& p, double slope);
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

    /// Turns the line counter-clockwise (positive angle, radians) about centre; the stored points stay.
    void rotate(const GKPoint& centre, double angle);
    /// The acute angle between the lines, 0 to pi/2.
    double angleBetweenLines(const GKLine& other) const;
    /// The acute angle, negative when the other's direction turns clockwise from this one's
    /// (directions taken from the stored points).
    double angleBetweenLinesComplete(const GKLine& other) const;
    /// Whether p lies on the line within tolerance (in y; in x for a vertical line).
    bool contains(const GKPoint& p, double tolerance) const;
    double distToPoint2D(const GKPoint& p) const;
    /// The line of this slope at distance from this one, on the left of the direction a→b when left
    /// is not 0, else on its right. Only slope and intercept of the result are set.
    GKLine parallelLineAtDist(const GKPoint& a, const GKPoint& b, int left, double distance) const;

private:
    /// Slope and intercept through (ax, ay) and (bx, by), as set computes them; the points stay.
    void setSlopeIntercept(double ax, double ay, double bx, double by);

public:
    double slope = 0.0;
    double intercept = 0.0;
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};

/// Orientation of c→d against a→b: +1 when the planar cross product (b − a) × (d − c) is 0 or more, else −1
/// (also for NaN).
VRXKERNEL_EXPORT int vectSign(const GKPoint& a, const GKPoint& b, const GKPoint& c, const GKPoint& d);
