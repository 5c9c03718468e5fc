#pragma once
// Ordered sequence of points: the outline of every polyline, polygon, curve and lane.
//
// Segment i runs from point i to point i + 1; a "closed" flag adds the closing segment from the
// last point back to the first. A position is the planar distance along the sequence from its
// first point. Operations are planar unless their name ends in 3D.

#include "kernel/geometry/GKPoint.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKSegment;

class VRXKERNEL_EXPORT GKPoints : public QVector<GKPoint>
{
public:
    GKPoints() = default;
    /// count points, each (0, 0, 0).
    explicit GKPoints(int count);
    GKPoints(const GKPoints& other) = default;
    GKPoints& operator=(const GKPoints& other) = default;
    virtual ~GKPoints();

    // Lengths, positions and projections.

    /// Sum of the planar segment lengths; closed adds the closing segment when there are more than 2 points.
    double length2D(bool closed = false) const;
    double length3D(bool closed = false) const;
    /// Planar length of segments from … to − 1; 0 when from ≥ size, to ≤ from or from < 0.
    double length2DFromPointToPoint(int from, int to) const;
    /// The point at position pos; negative positions count from the end once, and an open
    /// sequence extrapolates along its last segment. (0, 0, 0) when nothing matches.
    GKPoint pointAtPos(float pos, bool closed = false) const;
    /// Index of the segment holding position pos (its end belongs to the next one); start,
    /// when given, receives the position at which that segment begins.
    int segmentAtPos(double pos, bool closed = false, double* start = nullptr) const;
    /// Index of the nearest segment containing p within tol (end points included), copied into
    /// out; −1 and a null segment when none does.
    int segmentAtPoint(GKSegment& out, const GKPoint& p, double tol) const;
    /// Position at which p projects onto the sequence, or −1 when p is neither near a segment
    /// nor near an end.
    float posAtPoint(const GKPoint& p, double tol, bool closed = false) const;
    /// Smallest planar distance from p to a segment; nearest receives x and y of the nearest
    /// point. 0, nearest untouched, with fewer than 2 points.
    double distToPoint2D(const GKPoint& p, GKPoint* nearest = nullptr) const;
    /// Index of the first segment containing p within tol, or −1.
    int onPolyline(const GKPoint& p, double tol, bool closed = false) const;
    /// Mean of all points (NaN for an empty sequence).
    GKPoint center() const;
    /// Absolute planar area of the ring (shoelace); 0 with fewer than 3 points.
    double getArea() const;
    /// Gradient of segment i in percent; 0 when there is no such segment.
    double getSlope(int i) const;
    /// Smallest z of the points; 0 for an empty sequence.
    double getAltitude() const;
    /// Signed planar angle from direction a→b to direction c→d: positive counter-clockwise.
    static double angleBetweenLines(const GKPoint& a, const GKPoint& b, const GKPoint& c, const GKPoint& d);
    /// Signed angle from this sequence's last segment to q's first; 0 when either is shorter than 2 points.
    double angleToPoints(const GKPoints& q) const;
    /// Whether p lies to the right of the segment nearest to it.
    bool isPointAtRightArea(const GKPoint& p) const;

    // Containment.

    /// Whether the ring contains p: the angle sum seen from p is 2pi within tol (radians); with
    /// border, points closer than tol to an edge count as inside.
    bool contains2D(const GKPoint& p, double tol, bool border) const;

private:
    /// Unsigned planar angle in [0, pi] between a→b and c→d; 0 when either has no length.
    static double angleBLines(const GKPoint& a, const GKPoint& b, const GKPoint& c, const GKPoint& d);
    static double angleBLines3D(const GKPoint& a, const GKPoint& b, const GKPoint& c, const GKPoint& d);
    static double angleBetweenLines3D(const GKPoint& a, const GKPoint& b, const GKPoint& c, const GKPoint& d);
};
