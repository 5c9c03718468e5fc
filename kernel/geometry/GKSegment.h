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
    /// 3D distance from p to the point of the segment at the fraction |p − start| ÷ |end − start|
    /// (clamped to [0, 1]) from the start; this is not the perpendicular distance.
    double distToPoint3D(const GKPoint& p) const;
    /// Whether p is within tol of the segment in the plane; unless ends is true, points within
    /// tol of either end do not count.
    bool onSegment2D(const GKPoint& p, double tol, bool ends) const;
    /// Whether the segments cross within tol. With ends, touching end points count first, and out
    /// becomes this segment's start (when it is the touching end) or its end; otherwise out receives
    /// the crossing's x and y. out is written only when the answer is true.
    bool intersects2D(const GKSegment& other, GKPoint* out, bool ends, double tol) const;
    /// The segment moved by d at right angles to its direction: to the left for a non-zero side,
    /// to the right for 0. z is kept.
    GKSegment parallelDist(int side, double d) const;
    /// The rectangle of width w around the segment, at z = 0: start-right, start-left,
    /// end-left, end-right.
    GKPoints toRectangle(double w) const;

    GKPoint start;
    GKPoint end;
};
