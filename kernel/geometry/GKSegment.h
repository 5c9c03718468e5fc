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

    double getLength2D() const { return start.distance2D(end); }
    double getLength3D() const { return start.distance3D(end); }
    /// The point d along the segment, measured in space (z interpolated too).
    GKPoint pointAtDist(double d) const;
    /// The point d along the segment, measured in the plane (z interpolated too).
    GKPoint pointAtDist2D(double d) const;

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
    /// Where p lies along the segment as a fraction of its plane length, from the plane distance to the
    /// start: above 1 beyond the end, negative behind the start; 0 for a segment without length.
    double normalizedDistance2D(const GKPoint& p) const;
    /// The plane angle to the other segment, signed by which way the other one turns; 0 when either has
    /// no length.
    double angleBetweenSegments(const GKSegment& other) const;
    /// Whether p lies on the right of the segment (or on its line).
    bool isPointAtRightArea(const GKPoint& p) const;
    /// Whether the rectangle of width w from the start to p holds the end.
    bool isPointAtRight(const GKPoint& p, double w) const;
    /// Whether the rectangle of width w from p to the end holds the start.
    bool isPointAtLeft(const GKPoint& p, double w) const;
    /// Whether p is within tol of the segment in space.
    bool onSegment3D(const GKPoint& p, double tol) const { return distToPoint3D(p) < tol; }
    /// Turns both points in the plane about the centre; z is kept.
    void rotate(const GKPoint& centre, double angle);
    /// Lengthens the segment by f times its plane length at each end.
    void expand2D(double f);
    void translate(const GKPoint& offset);

    /// The segment moved by d at right angles to its direction: to the left for a non-zero side,
    /// to the right for 0. z is kept.
    GKSegment parallelDist(int side, double d) const;
    /// The rectangle of width w around the segment, at z = 0: start-right, start-left,
    /// end-left, end-right.
    GKPoints toRectangle(double w) const;

    GKPoint start;
    GKPoint end;
};
