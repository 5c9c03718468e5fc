#pragma once
// One planar polygon with an optional texture, drawn filled in immediate mode in every render mode.

#include "gui/vrxgui_export.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/geometry/GKVector.h"

class G3DView;
class GKTexture;

class VRXGUI_EXPORT G3DPolygon
{
public:
    G3DPolygon();
    explicit G3DPolygon(GKTexture* texture);

    /// Corners counter-clockwise seen from the front.
    void addVertex(float x, float y, float z);
    void addTextCoord(float s, float t);
    const GKPoint& getVertex(int index) const { return vertices[index]; }
    int getNbVertexs() const { return vertices.size(); }
    const GKPoints& getVertexs() const { return vertices; }
    const GKPoint& getTextCoord(int index) const { return textureCoordinates[index]; }
    int getNbTextCoords() const { return textureCoordinates.size(); }
    const GKPoints& getTextCoords() const { return textureCoordinates; }
    const GKPoints& getTextureVertexs() const { return textureCoordinates; }

    /// Only clear resets it.
    void setDoubleFaced() { doubleFaced = true; }
    bool isDoubleFaced() const { return doubleFaced; }
    void setTexture(GKTexture* value) { texture = value; }
    GKTexture* getTexture() const { return texture; }
    void scaleVertexs(float factor);
    void clear();

    /// The unit normal from the first proper triangle at vertices 0 and 1; zero when there is none.
    /// Computed once, on the first draw after construction or clear.
    const GKVector& getNormal();
    void draw(G3DView* view);

private:
    void drawFaces(bool withTexture);

    GKPoints vertices;
    GKPoints textureCoordinates;
    GKVector normal;
    bool normalComputed = false;
    bool doubleFaced = false;
    GKTexture* texture = nullptr;
};
