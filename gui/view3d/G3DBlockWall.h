#pragma once
// A batch of wall quads sharing one texture, held in the layout of GL_T2F_N3F_V3F interleaved arrays so
// that one call draws the whole batch.

#include "gui/vrxgui_export.h"

class GKPoint;
class GKTexture;

/// One vertex of an interleaved T2F N3F V3F array (32 bytes).
struct G3DWallVertex
{
    float s, t;
    float nx, ny, nz;
    float x, y, z;
};

struct G3DWallQuad
{
    G3DWallVertex v[4];
};

class VRXGUI_EXPORT G3DBlockWall
{
public:
    explicit G3DBlockWall(GKTexture* texture);
    ~G3DBlockWall();
    G3DBlockWall(const G3DBlockWall&) = delete;
    G3DBlockWall& operator=(const G3DBlockWall&) = delete;

    /// Appends one zeroed quad, which the owner then fills through getQuad.
    void addQuad();
    int getCount() const { return count; }
    G3DWallQuad& getQuad(int index) { return quads[index]; }
    const G3DWallQuad& getQuad(int index) const { return quads[index]; }
    GKTexture* getTexture() const { return texture; }
    bool areNormalsDone() const { return normalsDone; }

    /// Per quad, from its first three positions, one normal for its four vertices.
    void computeNormals();
    void drawSolid();
    void drawTextured();
    /// Textured; a quad seen from behind (the eye in the translated frame) shows its texture mirrored
    /// in s so that writing on it reads the right way; the stored coordinates are left as they were.
    void drawTexturedFacing(const GKPoint& eye);

    /// The helpers both wall kinds draw with: one normal per quad, and the arrays drawn solid or textured.
    static void setQuadNormal(G3DWallQuad& quad);
    static void drawQuadsSolid(const G3DWallQuad* quads, int count);
    static void drawQuadsTextured(const G3DWallQuad* quads, int count, GKTexture* texture);

private:
    G3DWallQuad* quads = nullptr;
    int count = 0;
    int capacity = 0;
    GKTexture* texture = nullptr;
    bool normalsDone = false;
};
