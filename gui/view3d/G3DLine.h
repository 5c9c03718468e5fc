#pragma once
// A polyline, or a set of independent segments, drawn in immediate mode.

#include "gui/vrxgui_export.h"
#include "kernel/geometry/GKPoints.h"

class G3DView;

class VRXGUI_EXPORT G3DLine
{
public:
    explicit G3DLine(bool strip = true);
    /// A line with its two end points already added.
    G3DLine(float x1, float y1, float z1, float x2, float y2, float z2, bool strip = true);

    void addVertex(float x, float y, float z);
    void scaleVertexs(float sx, float sy, float sz);
    const GKPoints& getVertexs() const { return vertices; }
    bool isStrip() const { return strip; }

    /// One line strip, or segments by vertex pairs; the view is not consulted.
    void draw(G3DView* view) const;

private:
    bool strip = true;
    GKPoints vertices;
};
