#pragma once
// Reaches the private helpers of GKPoints that the geometry tests check directly.

#include "kernel/geometry/GKPoints.h"

class GKPointsTestAccess
{
public:
    static void subdivideBezier(const GKPoints& control, GKPoints& out)
    {
        GKPoints::subdivideBezier(control, out);
    }
    static GKPoints casteljau(const GKPoints& control) { return GKPoints::casteljau(control); }
};
