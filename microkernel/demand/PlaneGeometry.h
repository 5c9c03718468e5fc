#pragma once
// Plane-geometry helpers of the kernel: distances, segment directions, rotations and lines
// a·x + b·y + c = 0, in metres in the network's plane.

#include "microkernel/yxkernel_export.h"

struct YXKPoint2D
{
    double x = 0.0;
    double y = 0.0;
};

YXKERNEL_EXPORT double DistanciaPtos(const YXKPoint2D& p, const YXKPoint2D& q);
/// Direction of the segment from p to q in [0, 2π).
YXKERNEL_EXPORT void AnguloSegmento(const YXKPoint2D& p, const YXKPoint2D& q, double& angle);
/// Turns p about the centre by the angle, clockwise with y pointing up.
YXKERNEL_EXPORT void RotarPunto(YXKPoint2D& p, const YXKPoint2D& centre, double angle);
/// The line through a perpendicular to bc.
YXKERNEL_EXPORT void RectaPerpendicular(
    const YXKPoint2D& a, const YXKPoint2D& b, const YXKPoint2D& c, double& la, double& lb, double& lc);
/// Distance from p to the line; 0 (and a diagnostic) for a degenerate line.
YXKERNEL_EXPORT double DistanciaPuntoRecta(const YXKPoint2D& p, double a, double b, double c);
