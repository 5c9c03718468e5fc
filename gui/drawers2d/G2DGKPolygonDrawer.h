#pragma once
// Drawer of a polygon: the fill in the object's brush, the outline in its pen, hits inside the body.

#include "gui/drawers2d/G2DGKPolylineDrawer.h"
#include "gui/vrxgui_export.h"

class VRXGUI_EXPORT G2DGKPolygonDrawer : public G2DGKPolylineDrawer
{
public:
    G2DGKPolygonDrawer();
    ~G2DGKPolygonDrawer() override;

    void draw(G2DDrawContext& context) override;
    void drawBase(G2DDrawContext& context) override;
    GDrawerHit* hit(G2DDrawContext& context, GKPoint& point) override;
    void updateGeometry(const G2DUpdateGeometryContext& context) override;
};

extern "C" VRXGUI_EXPORT G2DDrawer* GKPolygonDrawerFactory(GKModel* model);
