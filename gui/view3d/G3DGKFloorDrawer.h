#pragma once
// Draws the model's ground and sky: a rectangle one network extent beyond the network on every side, and a
// low dome over it, coloured or textured; the 3D view keeps its camera inside the dome.

#include "gui/view3d/G3DDrawer.h"
#include "gui/vrxgui_export.h"
#include "kernel/geometry/GKPoints.h"

class GKModel;
class GKTexture;

class VRXGUI_EXPORT G3DGKFloorDrawer : public G3DDrawer
{
public:
    G3DGKFloorDrawer();
    ~G3DGKFloorDrawer() override;

    /// Sets a texture dropped from the texture browser as the floor texture, not undoably.
    void decode(GView* view, GDrawerHit* hit, QDropEvent* event, bool copy) override;
    void draw(G3DDrawContext& context) override;
    void updateGeometry(GView* view) override;

    /// The dome's base hexagon in model coordinates.
    const GKPoints& getSkyPolygon() const { return skyPolygon; }
    /// The dome's radius, which is also its height.
    double getSkyHeight() const { return skyHeight; }
    /// The floor's four corners as (s, t, nx, ny, nz, x, y, z), for inspection.
    const float* getFloorVertices() const { return &floorVertices[0][0]; }
    const float* getSkyVertices() const { return &skyVertices[0][0]; }
    GKTexture* getFloorTexture() const { return floorTexture; }

private:
    void calcNbTextureFloor(GKModel* model);
    void calcNbTextureSky(GKModel* model);
    void addTextCoordsToFloor(float side);
    void addNormalCoordsToFloor();
    void addCoordsToSky(double side);
    void translateSkyCoords(double dx, double dy, double dz);
    void addTextCoordsToSky();
    void iniSkyElems();
    void calcSkyPolygon(const GKPoint& translation, double lowestZ);
    void materialsSky();
    void drawSueloWired();
    void drawSueloSolidLowLOD();
    void drawSueloSolid();
    void drawSkyTextured();
    void drawSkyNotTextured();
    void drawSkyElements();

    double skyHeight = 0.0;
    float floorVertices[4][8] = {};
    GKTexture* floorTexture = nullptr;
    GKTexture* skyTexture = nullptr;
    double floorTextureWidth = 0.0;
    double floorTextureHeight = 0.0;
    double skyTextureWidth = 0.0;
    double skyTextureHeight = 0.0;
    float skyVertices[29][3] = {};
    float skyTexCoords[29][2] = {};
    unsigned char skyStrip1[14] = {};
    unsigned char skyStrip2[14] = {};
    unsigned char skyStrip3[14] = {};
    unsigned char skyFan[8] = {};
    float skyAmbient[4] = { 0.0f, 0.0f, 1.0f, 1.0f };
    float skyDiffuse[4] = { 0.0f, 0.0f, 1.0f, 1.0f };
    float skySpecular[4] = { 0.0f, 0.0f, 1.0f, 1.0f };
    GKPoints skyPolygon;
};

extern "C" VRXGUI_EXPORT G3DDrawer* GKFloorDrawer3DFactory(GKModel* model);
