#pragma once
// Reaches the private helpers of GKPoints that the geometry tests check directly.

#include "kernel/geometry/GKLine.h"
#include "kernel/geometry/GKPoints.h"

class GKPointsTestAccess
{
public:
    static void subdivideBezier(const GKPoints& control, GKPoints& out)
    {
        GKPoints::subdivideBezier(control, out);
    }
    static GKPoints casteljau(const GKPoints& control) { return GKPoints::casteljau(control); }
    static GKLine getLineCoef(const GKPoint& a, const GKPoint& b) { return GKPoints::getLineCoef(a, b); }
    static bool lineIntersection(const GKLine& l1, const GKLine& l2, GKPoint* out)
    {
        return GKPoints::lineIntersection(l1, l2, out);
    }
    static bool pointBetween(const GKPoint& a, const GKPoint& b, const GKPoint& c)
    {
        return GKPoints::pointBetween(a, b, c);
    }
    static GKPoints polygonIntersectionInternal(
        const GKPoints& self, const GKPoints& other, int i1, int i2, int j1, int j2)
    {
        return self.polygonIntersectionInternal(other, i1, i2, j1, j2);
    }
};
