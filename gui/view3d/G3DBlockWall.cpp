#include "gui/view3d/G3DBlockWall.h"

#include "kernel/geometry/GKPoint.h"
#include "kernel/scene/GKTexture.h"

#include <GL/gl.h>

#include <cmath>
#include <cstring>
#include <vector>

// normalise((p1 − p0) × (p2 − p1)) on the four vertices of the quad.
void G3DBlockWall::setQuadNormal(G3DWallQuad& quad)
{
    const G3DWallVertex* v = quad.v;
    const double ax = v[1].x - v[0].x, ay = v[1].y - v[0].y, az = v[1].z - v[0].z;
    const double bx = v[2].x - v[1].x, by = v[2].y - v[1].y, bz = v[2].z - v[1].z;
    double nx = ay * bz - az * by;
    double ny = az * bx - ax * bz;
    double nz = ax * by - ay * bx;
    const double length = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (length > 0.0) {
        nx /= length;
        ny /= length;
        nz /= length;
    }
    for (G3DWallVertex& vertex : quad.v) {
        vertex.nx = float(nx);
        vertex.ny = float(ny);
        vertex.nz = float(nz);
    }
}

void G3DBlockWall::drawQuadsSolid(const G3DWallQuad* quads, int count)
{
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glEnableClientState(GL_NORMAL_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(G3DWallVertex), &quads[0].v[0].x);
    glNormalPointer(GL_FLOAT, sizeof(G3DWallVertex), &quads[0].v[0].nx);
    glDrawArrays(GL_QUADS, 0, 4 * count);
}

void G3DBlockWall::drawQuadsTextured(const G3DWallQuad* quads, int count, GKTexture* texture)
{
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture ? texture->getId() : 0);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
    glInterleavedArrays(GL_T2F_N3F_V3F, 0, quads);
    glDrawArrays(GL_QUADS, 0, 4 * count);
    glDisable(GL_TEXTURE_2D);
}

G3DBlockWall::G3DBlockWall(GKTexture* wallTexture)
    : texture(wallTexture)
{
}

G3DBlockWall::~G3DBlockWall()
{
    delete[] quads;
}

void G3DBlockWall::addQuad()
{
    if (count == capacity) {
        capacity = capacity == 0 ? 8 : capacity * 2;
        auto* grown = new G3DWallQuad[capacity];
        if (count > 0)
            std::memcpy(grown, quads, sizeof(G3DWallQuad) * count);
        delete[] quads;
        quads = grown;
    }
    quads[count] = G3DWallQuad {};
    ++count;
    normalsDone = false;
}

void G3DBlockWall::computeNormals()
{
    for (int i = 0; i < count; ++i)
        setQuadNormal(quads[i]);
    normalsDone = true;
}

void G3DBlockWall::drawSolid()
{
    if (!normalsDone)
        computeNormals();
    if (count > 0)
        drawQuadsSolid(quads, count);
}

void G3DBlockWall::drawTextured()
{
    if (!normalsDone)
        computeNormals();
    if (!texture) {
        drawSolid();
        return;
    }
    if (count > 0)
        drawQuadsTextured(quads, count, texture);
}

void G3DBlockWall::drawTexturedFacing(const GKPoint& eye)
{
    if (!normalsDone)
        computeNormals();
    if (!texture) {
        drawSolid();
        return;
    }
    std::vector<int> mirrored;
    for (int i = 0; i < count; ++i) {
        G3DWallVertex* v = quads[i].v;
        const double facing = v[0].nx * eye.x + v[0].ny * eye.y + v[0].nz * eye.z
            - (v[0].nx * v[0].x + v[0].ny * v[0].y + v[0].nz * v[0].z);
        if (facing < 0.0) {
            v[0].s = -v[0].s;
            v[1].s = -v[1].s;
            mirrored.push_back(i);
        }
    }
    drawTextured();
    for (int i : mirrored) {
        quads[i].v[0].s = -quads[i].v[0].s;
        quads[i].v[1].s = -quads[i].v[1].s;
    }
}
