#pragma once
// The arrow painted at the end of a lane: a stem with a straight head and left and right branches as the
// lane's turnings require, lying on the lane and following its slope.

#include "gui/vrxgui_export.h"
#include "kernel/geometry/GKPoint.h"

class G3DDrawContext;

class VRXGUI_EXPORT G3DLaneArrow
{
public:
    G3DLaneArrow();

    /// The shape for the direction flags, sized and placed by the lane's end corners: c0 and c3 on the
    /// lane's right boundary (c3 at the end), c1 and c2 on its left boundary.
    void build(bool straight, bool left, bool right, const GKPoint& c0, const GKPoint& c1, const GKPoint& c2,
        const GKPoint& c3);
    void draw(G3DDrawContext& context);

    /// The arrow's placement as an OpenGL matrix (column-major): its own +x turned to the lane's heading
    /// and tilted up its slope, its tip at the position.
    void placement(double matrix[16]) const;
    const float* getVertices() const { return &vertices[0][0]; }
    const GKPoint& getPosition() const { return position; }
    double getHeading() const { return heading; }
    double getPitch() const { return pitch; }
    double getScale() const { return scale[0]; }
    bool isStraight() const { return straight; }
    bool isLeft() const { return left; }
    bool isRight() const { return right; }

private:
    float vertices[21][3] = {};
    bool straight = false;
    bool left = false;
    bool right = false;
    GKPoint position;
    double scale[3] = { 1.0, 1.0, 1.0 };
    double heading = 0.0;
    double pitch = 0.0;
};
