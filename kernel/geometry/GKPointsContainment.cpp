// Point sequences: containment of points in rings.
#include "kernel/geometry/GKPoints.h"

#include "kernel/geometry/GKSegment.h"

#include <QtMath>

#include <cmath>

bool GKPoints::contains2D(const GKPoint& p, double tol, bool border) const
{
    const int n = size();
    if (n == 0)
        return false;
    double sum = 0.0;
    for (int i = 0; i < n; ++i)
        sum += angleBetweenLines(p, at(i), p, at((i + 1) % n));
    if (std::fabs(std::fabs(sum) - 2.0 * M_PI) < tol)
        return true;
    if (border) {
        for (int i = 0; i < n; ++i) {
            if (GKSegment(at(i), at((i + 1) % n)).distToPoint2D(p) < tol)
                return true;
        }
    }
    return false;
}
