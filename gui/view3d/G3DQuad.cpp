#include "gui/view3d/G3DQuad.h"

#include "kernel/scene/GKTexture.h"

#include <GL/gl.h>

#include <algorithm>

G3DQuad::G3DQuad(GKTexture* quadTexture)
    : texture(quadTexture)
{
}

void G3DQuad::addVertex(const GKPoint& point)
{
    vertices.append(point);
    const int n = vertices.size();
    if (n % 4 != 0)
        return;
    const GKPoint& a = vertices[n - 4];
    GKVector u(a, vertices[n - 3]);
    GKVector v(a, vertices[n - 2]);
    GKVector normal = u.prodVect(v);
    normal.normalize();
    normals.append(normal);
}

void G3DQuad::addVertex(float x, float y, float z)
{
    addVertex(GKPoint(x, y, z));
}

void G3DQuad::addTextCoord(float s, float t)
{
    textureCoordinates.append(GKPoint(s, t, 0.0));
}

void G3DQuad::scaleVertexs(float sx, float sy, float sz)
{
    for (GKPoint& p : vertices) {
        p.x *= sx;
        p.y *= sy;
        p.z *= sz;
    }
}

void G3DQuad::translate(const GKPoint& offset)
{
    for (GKPoint& p : vertices)
        p += offset;
}

void G3DQuad::clear()
{
    vertices.clear();
    normals.clear();
    textureCoordinates.clear();
    texture = nullptr;
    doubleFaced = false;
}

void G3DQuad::draw(G3DView* view, unsigned int renderMode)
{
    draw(view, view ? view->getRenderMode() : G3DView::eSolid, renderMode);
}

void G3DQuad::draw(G3DView*, G3DView::G3DRenderMode mode, unsigned int)
{
    if (texture && mode == G3DView::eSolid) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture->getId());
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
        if (doubleFaced) {
            glDisable(GL_CULL_FACE);
            glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        }
        glBegin(GL_QUADS);
        const int count = std::min(vertices.size(), textureCoordinates.size());
        for (int i = 0; i < count; ++i) {
            glTexCoord2f(float(textureCoordinates[i].x), float(textureCoordinates[i].y));
            glVertex3d(vertices[i].x, vertices[i].y, vertices[i].z);
        }
        glEnd();
        if (doubleFaced)
            glEnable(GL_CULL_FACE);
        glDisable(GL_TEXTURE_2D);
        return;
    }
    const GLenum face = doubleFaced ? GL_FRONT_AND_BACK : GL_FRONT;
    if (doubleFaced)
        glDisable(GL_CULL_FACE);
    if (mode == G3DView::eWireframe)
        glPolygonMode(face, GL_LINE);
    else if (mode == G3DView::eSolidLowLOD || mode == G3DView::eSolid)
        glPolygonMode(face, GL_FILL);
    drawUntextured();
    if (doubleFaced)
        glEnable(GL_CULL_FACE);
}

void G3DQuad::drawUntextured()
{
    glBegin(GL_QUADS);
    for (int k = 0; k < normals.size() && 4 * k + 3 < vertices.size(); ++k) {
        const GKVector& n = normals[k];
        glNormal3f(float(n.getX()), float(n.getY()), float(n.getZ()));
        for (int i = 4 * k; i < 4 * k + 4; ++i)
            glVertex3d(vertices[i].x, vertices[i].y, vertices[i].z);
    }
    glEnd();
}

void G3DQuad::drawLines(G3DView*)
{
    glBegin(GL_QUADS);
    for (const GKPoint& p : vertices)
        glVertex3d(p.x, p.y, p.z);
    glEnd();
}
