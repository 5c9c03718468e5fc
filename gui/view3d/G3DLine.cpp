#include "gui/view3d/G3DLine.h"

#include <GL/gl.h>

G3DLine::G3DLine(bool lineStrip)
    : strip(lineStrip)
{
}

G3DLine::G3DLine(float x1, float y1, float z1, float x2, float y2, float z2, bool lineStrip)
    : strip(lineStrip)
{
    addVertex(x1, y1, z1);
    addVertex(x2, y2, z2);
}

void G3DLine::addVertex(float x, float y, float z)
{
    vertices.append(GKPoint(x, y, z));
}

void G3DLine::scaleVertexs(float sx, float sy, float sz)
{
    for (GKPoint& p : vertices) {
        p.x *= sx;
        p.y *= sy;
        p.z *= sz;
    }
}

void G3DLine::draw(G3DView*) const
{
    glBegin(strip ? GL_LINE_STRIP : GL_LINES);
    glNormal3f(0.0f, 0.0f, 1.0f);
    for (const GKPoint& p : vertices)
        glVertex3d(p.x, p.y, p.z);
    glEnd();
}
