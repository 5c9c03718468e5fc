#pragma once
// Axis-aligned 3D box that geometric objects, layers and views use to bound and cull what they hold.

#include "kernel/geometry/GKPoint.h"
#include "kernel/vrxkernel_export.h"

class GKLine;
class GKPoints;
class GKTextStream;
class QDataStream;
class QDomNode;

// A fresh box is undefined (empty); growing an undefined box by a point makes it exactly that point.
// Most queries look at x and y only and ignore the defined flag.
class VRXKERNEL_EXPORT GKBBox
{
public:
    /// Corners at the origin, undefined.
    GKBBox();
    /// Defined, with the z range 0 to 0.
    GKBBox(double x1, double y1, double x2, double y2);
    GKBBox(double x1, double y1, double z1, double x2, double y2, double z2);
    GKBBox(const GKPoint& a, const GKPoint& b);
    /// The box of the points; an empty list gives a defined box at the origin.
    explicit GKBBox(const GKPoints& points);
    /// The copy of an undefined box is undefined with its corners at the origin.
    GKBBox(const GKBBox& other);
    GKBBox& operator=(const GKBBox& other);
    virtual ~GKBBox();

    /// Writes "<bbox>", the corners as elements "from" and "to", then "</bbox>"; the defined flag is not
    /// written.
    virtual void storeXML(GKTextStream& stream);
    /// Reads the children "from" and "to" of the bbox element; the defined flag is left as it is.
    virtual void restoreXML(GKTextStream& stream, QDomNode& node);

    /// True when either corner differs.
    bool operator!=(const GKBBox& other) const;

    /// Orders the corners; z range 0 to 0.
    void set(double x1, double y1, double x2, double y2);
    /// Orders each coordinate of the corners.
    void set(double x1, double y1, double z1, double x2, double y2, double z2);
    void set(const GKPoint& a, const GKPoint& b);
    /// The box of the points; an empty list keeps the previous corners but marks the box defined.
    void set(const GKPoints& points);
    /// Marks the box empty; the corners are kept.
    void undefined();
    bool isUndefined() const { return !defined; }

    /// Grows the box to hold p; an undefined box becomes exactly p.
    void expand3D(const GKPoint& p);
    /// Grows the box to hold the other one; an undefined other changes nothing.
    void expand3D(const GKBBox& other);
    void expand3D(const GKPoints& points);
    /// Moves the x bounds out by d (in by a negative d) whether or not the box is defined.
    void expandWidth(double d);
    void expandHeight(double d);
    void translate(const GKPoint& delta);
    /// Scales width and height by f about the centre; z is unchanged.
    void scale(double f);
    /// Widens a side shorter than 0.5 by 0.25 on each end, so that points and flat objects can be hit.
    void ensureMinimumSize();

    /// The smallest x and y.
    double x() const { return from.x; }
    double y() const { return from.y; }
    double width() const;
    double height() const;
    /// The z extent.
    double altitude() const;
    const GKPoint center() const;
    /// Half of the larger of width and height.
    double radious() const;
    /// Radius of the smallest sphere around the box: half its space diagonal.
    double radioEsfMinContenedora() const;
    /// The four corners at z = 0: (min x, min y), (min x, max y), (max x, max y), (max x, min y).
    GKPoints as2DPolygon() const;

    // Bounds are inclusive; none of these looks at the defined flag.
    bool contains2D(double px, double py) const;
    bool contains2D(const GKPoint& p) const;
    bool contains3D(const GKPoint& p) const;
    /// Both corners of the other box lie in this one.
    bool contains3D(const GKBBox& other) const;
    /// The boxes overlap in x and y, seen from either side.
    bool intersects2D(const GKBBox& other) const;
    /// A corner of the other box lies in this one, or the other crosses this one as a band.
    /// A box wholly around this one is not caught from this side: callers test both ways.
    bool i_intersects(const GKBBox& other) const;
    /// Overlap of the boxes into result (z range 0 to 0 with ignoreZ); result's defined flag is untouched.
    bool intersects3D(const GKBBox& other, GKBBox& result, bool ignoreZ) const;
    /// Whether the unbounded line crosses an edge line of the box (left, top, right, bottom in turn);
    /// point receives the crossing with the first edge the line is not parallel to.
    bool intersects2D(const GKLine& line, GKPoint* point, double tolerance) const;

    GKPoint from;
    GKPoint to;
    bool defined;
};

/// The from corner, then the to corner, each as three doubles.
VRXKERNEL_EXPORT QDataStream& operator<<(QDataStream& stream, const GKBBox& box);
/// Reads both corners and sets the box from them: the result is defined and ordered.
VRXKERNEL_EXPORT QDataStream& operator>>(QDataStream& stream, GKBBox& box);
