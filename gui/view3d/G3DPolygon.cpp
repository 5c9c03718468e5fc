#include "gui/view3d/G3DPolygon.h"

#include "gui/view3d/G3DView.h"
#include "kernel/scene/GKTexture.h"

#include <GL/gl.h>

G3DPolygon::G3DPolygon() = default;

G3DPolygon::G3DPolygon(GKTexture* polygonTexture)
    : texture(polygonTexture)
{
}

void G3DPolygon::addVertex(float x, float y, float z)
{
    vertices.append(GKPoint(x, y, z));
}

void G3DPolygon::addTextCoord(float s, float t)
{
    textureCoordinates.append(GKPoint(s, t, 0.0));
}

void G3DPolygon::scaleVertexs(float factor)
{
    for (GKPoint& p : vertices) {
        p.x *= factor;
        p.y *= factor;
        p.z *= factor;
    }
}

void G3DPolygon::clear()
{
    vertices.clear();
    textureCoordinates.clear();
    normal = GKVector();
    normalComputed = false;
    doubleFaced = false;
    texture = nullptr;
}

const GKVector& G3DPolygon::getNormal()
{
    if (normalComputed)
        return normal;
    normalComputed = true;
    normal = GKVector();
    if (vertices.size() < 3)
        return normal;
    const GKPoint& p0 = vertices[0];
    const GKPoint& p1 = vertices[1];
    // The kernel's alignment test misses points on a line parallel to an axis: a triangle without
    // area is skipped as well.
    for (int i = 2; i < vertices.size(); ++i) {
        const GKPoint& c = vertices[i];
        if (p0.alineados(p1, c))
            continue;
        GKVector candidate = GKVector(p1, c).prodVect(GKVector(p1, p0));
        if (candidate.getLength() <= 1e-12)
            continue;
        candidate.normalize();
        normal = candidate;
        break;
    }
    return normal;
}

void G3DPolygon::drawFaces(bool withTexture)
{
    const GKVector& n = getNormal();
    glBegin(GL_POLYGON);
    glNormal3f(float(n.getX()), float(n.getY()), float(n.getZ()));
    if (withTexture) {
        for (int i = 0; i < vertices.size() && i < textureCoordinates.size(); ++i) {
            glTexCoord2f(float(textureCoordinates[i].x), float(textureCoordinates[i].y));
            glVertex3d(vertices[i].x, vertices[i].y, vertices[i].z);
        }
    } else {
        for (const GKPoint& p : vertices)
            glVertex3d(p.x, p.y, p.z);
    }
    glEnd();
}

void G3DPolygon::draw(G3DView* view)
{
    const int mode = view ? int(view->getRenderMode()) : int(G3DView::eSolid);
    // Lit but untextured: a texture would be wasted on the low level of detail.
    const bool textured = texture && mode != G3DView::eSolidLowLOD;
    const bool bound = textured && mode == G3DView::eSolid;
    if (bound) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, texture->getId());
        glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    }
    if (doubleFaced) {
        glDisable(GL_CULL_FACE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        drawFaces(textured);
        glEnable(GL_CULL_FACE);
    } else {
        glPolygonMode(GL_FRONT, GL_FILL);
        drawFaces(textured);
    }
    if (bound)
        glDisable(GL_TEXTURE_2D);
}
