#pragma once
// Road section: a Bézier curve from its origin node to its destination node (least form: ends and end lines).

#include "kernel/geometry/GKBezierCurve.h"
#include "kernel/vrxkernel_export.h"

class GKNode;

class VRXKERNEL_EXPORT GKSection : public GKBezierCurve
{
public:
    GKSection();
    ~GKSection() override;

    /// The node at the first point, or null.
    GKNode* getOrigin() const { return origin; }
    void setOrigin(GKNode* value) { origin = value; }
    /// The node at the last point, or null.
    GKNode* getDestination() const { return destination; }
    void setDestination(GKNode* value) { destination = value; }

    /// The width across all lanes.
    double getWidth() const { return width; }
    void setWidth(double value) { width = value; }

    /// The two ends of the start line across the section at its first point, then those of the end
    /// line at its last point; empty with fewer than two points.
    GKPoints getExtremePoints() const;

private:
    GKNode* origin;
    GKNode* destination;
    double width;
};
