#include "gui/view3d/G3DDoubleTexturedWall.h"

#include "kernel/geometry/GKPoint.h"
#include "kernel/scene/GKTexture.h"

G3DDoubleTexturedWall::G3DDoubleTexturedWall(GKTexture* back, GKTexture* front)
    : backTexture(back)
    , frontTexture(front)
{
}

void G3DDoubleTexturedWall::setCorners(const GKPoint& a, const GKPoint& b, double altitude, double height)
{
    const double corners[4][3] = { { a.x, a.y, altitude }, { a.x, a.y, altitude + height },
        { b.x, b.y, altitude + height }, { b.x, b.y, altitude } };
    for (int i = 0; i < 4; ++i) {
        vertices.v[i].x = float(corners[i][0]);
        vertices.v[i].y = float(corners[i][1]);
        vertices.v[i].z = float(corners[i][2]);
    }
    computeNormal();
    const G3DWallVertex& c0 = vertices.v[0];
    planeOffset = -(double(c0.nx) * c0.x + double(c0.ny) * c0.y + double(c0.nz) * c0.z);
}

void G3DDoubleTexturedWall::computeNormal()
{
    G3DBlockWall::setQuadNormal(vertices);
}

void G3DDoubleTexturedWall::setTextureCoordinates(float length, float height, float textureWidth,
    float textureHeight, int repetitionsAlong, int repetitionsUp)
{
    float s = 1.0f;
    float t = 1.0f;
    if (repetitionsAlong != 0 && repetitionsUp != 0) {
        s = float(repetitionsAlong);
        t = float(repetitionsUp);
    } else if (textureWidth != 0.0f && textureHeight != 0.0f) {
        s = length / textureWidth;
        t = height / textureHeight;
    }
    const float st[4][2] = { { s, 0.0f }, { s, t }, { 0.0f, t }, { 0.0f, 0.0f } };
    for (int i = 0; i < 4; ++i) {
        vertices.v[i].s = st[i][0];
        vertices.v[i].t = st[i][1];
    }
}

void G3DDoubleTexturedWall::drawTextured(const GKPoint& eye)
{
    const G3DWallVertex& c0 = vertices.v[0];
    const bool behind = c0.nx * eye.x + c0.ny * eye.y + c0.nz * eye.z + planeOffset < 0.0;
    if (behind) {
        vertices.v[0].s = -vertices.v[0].s;
        vertices.v[1].s = -vertices.v[1].s;
    }
    G3DBlockWall::drawQuadsTextured(&vertices, 1, behind ? backTexture : frontTexture);
    if (behind) {
        vertices.v[0].s = -vertices.v[0].s;
        vertices.v[1].s = -vertices.v[1].s;
    }
}

void G3DDoubleTexturedWall::drawSolid()
{
    G3DBlockWall::drawQuadsSolid(&vertices, 1);
}
