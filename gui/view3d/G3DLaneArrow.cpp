#include "gui/view3d/G3DLaneArrow.h"

#include "gui/view3d/G3DDrawContext.h"
#include "gui/view3d/G3DView.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

G3DLaneArrow::G3DLaneArrow() = default;

void G3DLaneArrow::build(bool isStraight, bool isLeft, bool isRight, const GKPoint& c0, const GKPoint&,
    const GKPoint& c2, const GKPoint& c3)
{
    straight = isStraight;
    left = isLeft;
    right = isRight;
    // (x, y) with the flag set, then with it clear; z is 0.
    struct Vertex
    {
        int flag; // 0 none, 1 right, 2 straight, 3 left
        float x, y, xClear, yClear;
    };
    static const Vertex table[21] = {
        { 0, -0.8f, -0.1f, -0.8f, -0.1f },
        { 1, -0.8f, -0.2f, -0.8f, -0.1f },
        { 1, -0.9f, -0.2f, -0.6f, -0.1f },
        { 1, -0.7f, -0.4f, -0.6f, -0.1f },
        { 1, -0.5f, -0.2f, -0.6f, -0.1f },
        { 1, -0.6f, -0.2f, -0.6f, -0.1f },
        { 0, -0.6f, -0.1f, -0.6f, -0.1f },
        { 2, -0.4f, -0.1f, -0.6f, -0.1f },
        { 2, -0.4f, -0.3f, -0.6f, -0.1f },
        { 2, 0.0f, 0.0f, -0.6f, -0.1f },
        { 2, -0.4f, 0.3f, -0.6f, -0.1f },
        { 2, -0.4f, 0.1f, -0.6f, 0.1f },
        { 0, -0.6f, 0.1f, -0.6f, 0.1f },
        { 3, -0.6f, 0.2f, -0.6f, 0.1f },
        { 3, -0.5f, 0.2f, -0.7f, 0.1f },
        { 3, -0.7f, 0.4f, -0.7f, 0.1f },
        { 3, -0.9f, 0.2f, -0.7f, 0.1f },
        { 3, -0.8f, 0.2f, -0.8f, 0.1f },
        { 0, -0.8f, 0.1f, -0.8f, 0.1f },
        { 0, -1.0f, 0.1f, -1.0f, 0.1f },
        { 0, -1.0f, -0.1f, -1.0f, -0.1f },
    };
    const double size = std::min(c2.distance3D(c3), 2.4);
    for (int i = 0; i < 21; ++i) {
        const Vertex& v = table[i];
        const bool set
            = v.flag == 0 || (v.flag == 1 && right) || (v.flag == 2 && straight) || (v.flag == 3 && left);
        vertices[i][0] = float((set ? v.x : v.xClear) * size);
        vertices[i][1] = float((set ? v.y : v.yClear) * size);
        vertices[i][2] = 0.0f;
    }
    scale[0] = scale[1] = scale[2] = size;
    heading = c0.getMinAngleHorizontalInRads(c3);
    pitch = c0.getMinAngleVerticalInRads(c3);
    position = GKPoint((c3.x + c2.x) / 2 - std::cos(heading) * size / 2,
        (c3.y + c2.y) / 2 - std::sin(heading) * size / 2, c2.z - std::sin(pitch) * size / 2);
}

void G3DLaneArrow::placement(double m[16]) const
{
    // Rz(heading) · Ry(-pitch): a positive pitch lifts the arrow's +x, as the lane climbs.
    const double ch = std::cos(heading);
    const double sh = std::sin(heading);
    const double cp = std::cos(pitch);
    const double sp = std::sin(pitch);
    const double values[16] = { ch * cp, sh * cp, sp, 0.0, -sh, ch, 0.0, 0.0, -ch * sp, -sh * sp, cp, 0.0,
        position.x, position.y, position.z, 1.0 };
    std::copy(values, values + 16, m);
}

void G3DLaneArrow::draw(G3DDrawContext& context)
{
    if (!context.view)
        return;
    double m[16];
    placement(m);
    glPushMatrix();
    glMultMatrixd(m);
    glInterleavedArrays(GL_V3F, 0, vertices);
    if (context.view->getRenderMode() != G3DView::eWireframe) {
        glPolygonMode(GL_FRONT, GL_FILL);
        glBegin(GL_QUADS);
        glNormal3f(0.0f, 0.0f, 1.0f);
        auto quad = [](int a, int b, int c, int d) {
            glArrayElement(a);
            glArrayElement(b);
            glArrayElement(c);
            glArrayElement(d);
        };
        quad(20, 7, 11, 19);
        if (straight)
            quad(7, 8, 9, 10);
        if (right) {
            quad(0, 1, 5, 6);
            quad(1, 2, 3, 4);
        }
        if (left) {
            quad(12, 13, 17, 18);
            quad(13, 14, 15, 16);
        }
        glEnd();
    } else {
        glPolygonMode(GL_FRONT, GL_LINE);
        glBegin(GL_LINE_STRIP);
        glArrayElement(20);
        if (right) {
            for (int i = 0; i <= 5; ++i)
                glArrayElement(i);
        }
        glArrayElement(6);
        if (straight) {
            for (int i = 7; i <= 11; ++i)
                glArrayElement(i);
        }
        glArrayElement(12);
        if (left) {
            for (int i = 13; i <= 18; ++i)
                glArrayElement(i);
        }
        glArrayElement(19);
        glArrayElement(20);
        glEnd();
    }
    glPopMatrix();
}
