#pragma once
// One wall quad with a texture for each side; the side the eye is on decides which one shows.

#include "gui/view3d/G3DBlockWall.h"
#include "gui/vrxgui_export.h"

class GKPoint;
class GKTexture;

class VRXGUI_EXPORT G3DDoubleTexturedWall
{
public:
    G3DDoubleTexturedWall(GKTexture* backTexture, GKTexture* frontTexture);

    /// The wall from end a to end b (translated points), from the altitude up by the height.
    void setCorners(const GKPoint& a, const GKPoint& b, double altitude, double height);
    void computeNormal();
    /// Fixed repetitions when both are set; else the wall's size over the texture's real size; once when
    /// the texture has no size.
    void setTextureCoordinates(float length, float height, float textureWidth, float textureHeight,
        int repetitionsAlong, int repetitionsUp);

    void drawTextured(const GKPoint& eye);
    void drawSolid();

    const G3DWallVertex& getVertex(int index) const { return vertices.v[index]; }
    double getPlaneOffset() const { return planeOffset; }

private:
    GKTexture* backTexture = nullptr;
    GKTexture* frontTexture = nullptr;
    double planeOffset = 0.0;
    G3DWallQuad vertices {};
};
