#pragma once
// Drawer of a curve of straight and Bézier segments: the sampled curve, and, while it is selected, its
// control polygon with the vertex markers and coordinates.

#include "gui/drawers2d/G2DGKPolylineDrawer.h"
#include "gui/vrxgui_export.h"

class VRXGUI_EXPORT G2DGKBezierCurveDrawer : public G2DGKPolylineDrawer
{
public:
    G2DGKBezierCurveDrawer();
    ~G2DGKBezierCurveDrawer() override;

    void draw(G2DDrawContext& context) override;
    void postDraw(G2DDrawContext& context) override;
    void updateGeometry(const G2DUpdateGeometryContext& context) override;
    /// Samples the curve when its tick rose; segmentStarts, when given, receives where each curve
    /// segment begins among the drawn points.
    void updateGeometry(QVector<int>* segmentStarts);

protected:
    void drawControlPoints(G2DDrawContext& context) override;
};

extern "C" VRXGUI_EXPORT G2DDrawer* GKBezierCurveDrawerFactory(GKModel* model);
