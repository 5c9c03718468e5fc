#pragma once
// Drawer of a polygon: the fill in the object's brush (tessellated once into a display list in OpenGL
// mode), the outline in its pen, hits inside the body and on its vertices, and textures dropped on it.

#include "gui/drawers2d/G2DGKPolylineDrawer.h"
#include "gui/vrxgui_export.h"

class QMimeData;

class VRXGUI_EXPORT G2DGKPolygonDrawer : public G2DGKPolylineDrawer
{
public:
    G2DGKPolygonDrawer();
    /// Deletes the display list (in the GUI thread, with a view's context current).
    ~G2DGKPolygonDrawer() override;

    void decode(GView* view, GDrawerHit* hit, QDropEvent* event, bool copy) override;
    void draw(G2DDrawContext& context) override;
    void drawBase(G2DDrawContext& context) override;
    GDrawerHit* hit(G2DDrawContext& context, GKPoint& point) override;
    void updateGeometry(const G2DUpdateGeometryContext& context) override;

    /// The texture path carried by dropped data; empty when the payload is missing or damaged.
    static QString texturePath(const QMimeData* data);
    unsigned int getDisplayList() const { return displayList; }

protected:
    /// Compiles the tessellated fill, its vertices relative to the points' centre.
    void createDL();
    /// Fills (and outlines) the drawn points with the pen and brush already set.
    void fillPath(G2DDrawContext& context);

private:
    unsigned int displayList;
};

extern "C" VRXGUI_EXPORT G2DDrawer* GKPolygonDrawerFactory(GKModel* model);
