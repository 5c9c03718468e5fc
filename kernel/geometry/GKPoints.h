#pragma once
// Ordered sequence of points: the outline of every polyline, polygon, curve and lane.
//
// Segment i runs from point i to point i + 1; a "closed" flag adds the closing segment from the
// last point back to the first. A position is the planar distance along the sequence from its
// first point. Operations are planar unless their name ends in 3D.

#include "kernel/geometry/GKPoint.h"
#include "kernel/vrxkernel_export.h"

#include <QVector>

class GKLine;
class GKSegment;
class GKTextStream;
class QDataStream;
class QDomNode;

class VRXKERNEL_EXPORT GKPoints : public QVector<GKPoint>
{
public:
    /// The end that compress shortens.
    enum GKPointsCompressType : int { eCompressAtBegin = 0, eCompressAtEnd = 1 };

    GKPoints() = default;
    /// count points, each (0, 0, 0).
    explicit GKPoints(int count);
    GKPoints(const GKPoints& other) = default;
    GKPoints& operator=(const GKPoints& other) = default;
    virtual ~GKPoints();

    /// Writes "<points>", one "<point x='' y='' z=''/>" line per point and "</points>".
    virtual void storeXML(GKTextStream& stream);
    /// Appends the points read from the "point" children of node; other children are skipped.
    virtual void restoreXML(GKTextStream& stream, QDomNode& node);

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
    /// Whether the spatial ring contains p: the unsigned spatial angles seen from p add up to
    /// 2pi within tol. There is no border test.
    bool contains3D(const GKPoint& p, double tol) const;
    /// Whether the polygon is convex in plan and, from four points on, level.
    bool isConvex() const;

    // Intersections. Crossings get the z of this sequence interpolated at them.

    /// Whether the segment a–b crosses a segment of this sequence (the closing one last when
    /// closed); out receives the first crossing. With ends, touching end points count.
    bool intersects2D(const GKPoint& a, const GKPoint& b, GKPoint* out, bool closed, bool ends) const;
    /// Whether the sequences cross as polylines, or as polygons (a point of one inside the
    /// other, crossing edges, or, without ends, identical rings); out receives a crossing of
    /// edges.
    bool intersects2D(const GKPoints& other, bool ends, bool polygons, GKPoint* out = nullptr) const;
    /// Every crossing of the segment a–b with the segments of this sequence, in segment order.
    GKPoints allIntersections(const GKPoint& a, const GKPoint& b, bool closed) const;
    /// The pieces of this polyline inside the polygon; the last piece is always there, possibly
    /// empty.
    QVector<GKPoints> polylineIntersection(const GKPoints& polygon) const;
    /// The rings of the common area of this polygon and the other, counter-clockwise.
    QVector<GKPoints> polygonIntersection(const GKPoints& other) const;

    // Editing, ordering and simplification.

    /// Splits at position pos (negative counts from the end, clamped to the sequence); the cut
    /// point ends first and opens second. A sequence without segments goes wholly to first.
    void cut(double pos, GKPoints& first, GKPoints& second) const;
    /// Splits at p on the first segment holding it within 0.2; p itself becomes the common end.
    /// Without such a segment the whole sequence goes to the side whose end is nearer to p.
    void cut(const GKPoint& p, GKPoints& first, GKPoints& second) const;
    /// Splits at the positions a and b (in either order; negative counts from the end).
    void cutIn3(double a, double b, GKPoints& first, GKPoints& middle, GKPoints& last) const;
    /// Inserts a vertex at fraction t (0 < t < 1) of the planar length; its index, or −1.
    int add(double t);
    /// Becomes the union of both point sets, repeated points removed, counter-clockwise around
    /// their centre from the direction −pi.
    void add(const GKPoints& other);
    void reverse();
    /// Removes repeated points and orders the rest counter-clockwise around their centre.
    void order();
    /// Removes the vertices lying on the segment between their two neighbours.
    void simplifyPolyline();
    /// A copy shortened by d at the chosen end; at least one length unit is kept.
    GKPoints compress(double d, GKPointsCompressType type) const;
    /// Adds offset to every point (x, y and z).
    void translate(const GKPoint& offset);
    /// Turns every point about centre in the plane; z is kept.
    void rotate(const GKPoint& centre, double angle);
    /// Multiplies x, y and z of every point by those of factors.
    void scale(const GKPoint& factors);
    /// Adds dz to the z of every point (a shift, not an assignment).
    void setAltitude(double dz);

    // Derived outlines. A non-zero side is left of the direction of travel, 0 right.

    /// The polyline offset by d to the side, with mitred corners, or bevelled ones where a
    /// mitre would reach 2·d or farther from the vertex.
    GKPoints getParallelPolyline(unsigned int side, double d) const;
    /// The offset polyline lengthened by ext at each end along its end segments.
    GKPoints getParallelPolylineExtended(unsigned int side, double d, double ext) const;
    /// The position on the parallel polyline at dist on the side that lies abreast of position pos
    /// on this one; pos itself when there is none.
    float getParallelPosAtDist(float pos, unsigned int side, double dist) const;
    /// The stretch between the planar positions from and to (from ≤ to).
    GKPoints getPolylineOnPolyline(double from, double to) const;
    /// A copy of points i … j (j is cut back to the last point); empty when j < i.
    GKPoints getPolylineOnPolyline(unsigned int i, unsigned int j) const;
    /// A crude ring around the points: the outline scaled up and then, backwards, scaled down about
    /// the centre of their box, by the factor that moves the first point by d.
    GKPoints bufferize(double d) const;
    /// The four corners (left-bottom, left-top, right-top, right-bottom) of the rectangle turned
    /// by angle (degrees) that touches the points.
    GKPoints toRectangle(double angle) const;
    /// The same for the points of both sequences together.
    GKPoints toRectangle(const GKPoints& other, double angle) const;
    /// The corners of the convex hull, counter-clockwise from the direction −pi around their
    /// centre; empty when fewer than three corners remain (too few or collinear points).
    GKPoints getConvexHull() const;
    /// Reads the points as edges of two consecutive points and joins each edge to the previous one
    /// (the last for the first) at their midpoint where the two cross; the count stays.
    GKPoints removeIntersectingEdges() const;

    // Bézier pieces: two points are a segment, three a quadratic, four or more a cubic on the
    // first four.

    /// Sample count used where 0 is passed.
    static unsigned int gkDefaultBezierPoints;
    /// Merge epsilon used where a negative one is passed.
    static double gkDefaultBezierPointsEpsilon;

    /// Appends samples points of the piece at t = 0 … 1 to out. With simplify, a sample that
    /// keeps out's last point on the segment from the point before it replaces that point;
    /// a non-zero epsilon counts the segment's end points in that test.
    void calculateBezier(
        GKPoints& out, unsigned int samples = 0, bool simplify = false, double epsilon = -1.0) const;
    /// Planar length of the piece sampled in steps parts; 0 with fewer than two points.
    double calculateBezierLength2D(unsigned int steps = 0) const;
    double calculateBezierLength3D(unsigned int steps = 0) const;

private:
    friend class GKPointsTestAccess;

    /// Appends the inner split points of the adaptive halving of the piece made of control's
    /// first two and last two points, until each part is flat within 0.05.
    static void subdivideBezier(const GKPoints& control, GKPoints& out);
    /// control's first point, the inner split points of subdivideBezier, its last point.
    static GKPoints casteljau(const GKPoints& control);

    /// Segment a–b against segment c–d with tolerance 0.001.
    static bool segmentsIntersection2D(
        const GKPoint& a, const GKPoint& b, const GKPoint& c, const GKPoint& d, GKPoint* out, bool ends);
    /// Slope and intercept of the line through a and b; its own points are left unset.
    static GKLine getLineCoef(const GKPoint& a, const GKPoint& b);
    /// Crossing of two lines into out (x and y); false when the slopes are exactly equal.
    static bool lineIntersection(const GKLine& l1, const GKLine& l2, GKPoint* out);
    /// Whether c lies between a and b, in their box and on about the same slope.
    static bool pointBetween(const GKPoint& a, const GKPoint& b, const GKPoint& c);
    /// The points of one polygon between two vertex indices that lie inside the other.
    GKPoints polygonIntersectionInternal(const GKPoints& other, int i1, int i2, int j1, int j2) const;

    /// Fills angles with the sorted planar directions from point k to every other point.
    void calcAngles(int k, double angles[]) const;
    /// Whether the first count sorted directions leave a gap of more than pi (wrapping through 2pi).
    static bool isVertex(int count, double angles[]);

    /// Orders the points around their centre and drops each point equal to the last kept one.
    void removeRepeatedPoints(bool fromMinusPi);
    /// Drops every later occurrence of a point, keeping the order.
    void removeRepeatedPointsWithoutOrdering(bool unused);
    /// Orders the points by their direction from centre, from −pi when fromMinusPi, otherwise
    /// from the first point's direction through one turn; equal directions keep their order.
    void sort(const GKPoint& centre, bool fromMinusPi);
    /// Inserts point among the first count points, ordered by angles, after equal angles.
    void addPointIncOrder(const GKPoint& point, double angle, int count, double angles[]);
    static void addAngleIncOrder(double angle, int count, double angles[]);

    /// Unsigned planar angle in [0, pi] between a→b and c→d; 0 when either has no length.
    static double angleBLines(const GKPoint& a, const GKPoint& b, const GKPoint& c, const GKPoint& d);
    static double angleBLines3D(const GKPoint& a, const GKPoint& b, const GKPoint& c, const GKPoint& d);
    static double angleBetweenLines3D(const GKPoint& a, const GKPoint& b, const GKPoint& c, const GKPoint& d);
};

/// The count as a 32-bit signed integer, then every point as x, y, z doubles.
VRXKERNEL_EXPORT QDataStream& operator<<(QDataStream& stream, const GKPoints& points);
/// Reads the count and that many points; a count the remaining bytes cannot hold marks the
/// stream corrupt and leaves the sequence empty.
VRXKERNEL_EXPORT QDataStream& operator>>(QDataStream& stream, GKPoints& points);
