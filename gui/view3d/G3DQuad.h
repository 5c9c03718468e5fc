#pragma once
// A batch of quadrilaterals sharing one optional texture, filled once when an object changes and drawn in
// immediate mode every frame.

#include "gui/view3d/G3DView.h"
#include "gui/vrxgui_export.h"
#include "kernel/geometry/GKPoints.h"
#include "kernel/geometry/GKVector.h"

#include <QVector>

class GKTexture;

class VRXGUI_EXPORT G3DQuad
{
public:
    explicit G3DQuad(GKTexture* texture = nullptr);

    /// Appends a vertex; the fourth vertex of a quad computes the quad's normal.
    void addVertex(const GKPoint& point);
    void addVertex(float x, float y, float z);
    void addTextCoord(float s, float t);
    void removeTextCoords() { textureCoordinates.clear(); }
    void setTexture(GKTexture* value) { texture = value; }
    GKTexture* getTexture() const { return texture; }
    void setDoubleFaced(bool value) { doubleFaced = value; }
    bool isDoubleFaced() const { return doubleFaced; }
    const GKPoints& getVertexs() const { return vertices; }
    const GKPoints& getTextureVertexs() const { return textureCoordinates; }
    const QVector<GKVector>& getNormals() const { return normals; }
    bool hasVertexs() const { return !vertices.isEmpty(); }
    void scaleVertexs(float sx, float sy, float sz);
    void translate(const GKPoint& offset);
    void clear();

    void draw(G3DView* view, G3DView::G3DRenderMode mode, unsigned int renderMode);
    void draw(G3DView* view, unsigned int renderMode);
    /// Every vertex as GL_QUADS, without normals, in the current polygon mode.
    void drawLines(G3DView* view);

private:
    void drawUntextured();

    GKPoints vertices;
    GKPoints textureCoordinates;
    QVector<GKVector> normals;
    GKTexture* texture = nullptr;
    bool doubleFaced = false;
};
