#pragma once
// Straight segment between two points, with the planar measuring used by point sequences.

#include "kernel/geometry/GKPoint.h"
#include "kernel/vrxkernel_export.h"

class GKPoints;

class VRXKERNEL_EXPORT GKSegment
{
public:
    GKSegment() = default;
    GKSegment(const GKPoint& a, const GKPoint& b)
        : start(a)
        , end(b)
    {
    }

    void set(const GKPoint& a, const GKPoint& b)
    {
        start = a;
        end = b;
    }

    /// Planar distance from p to the segment; nearest, when given, receives x and y of the
    /// nearest point of the segment (its z is not written).
    double distToPoint2D(const GKPoint& p, GKPoint* nearest = nullptr) const;
    /// Whether p is within tol of the segment in the plane; unless ends is true, points within
    /// tol of either end do not count.
    bool onSegment2D(const GKPoint& p, double tol, bool ends) const;
    /// The rectangle of width w around the segment, at z = 0: start-right, start-left,
    /// end-left, end-right.
    GKPoints toRectangle(double w) const;

    GKPoint start;
    GKPoint end;
};
