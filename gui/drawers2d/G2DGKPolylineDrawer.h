#pragma once
// Drawer of a polyline (and, through the super-type fall-back, of the kernel's line-like objects
// without a drawer of their own): the line in the object's pen, its vertices and their coordinates
// while it is selected, hits on the line and the vertices, vertex drags with undo, and joins.

#include "gui/drawers2d/G2DDrawer.h"
#include "gui/drawers2d/GDrawerHit.h"
#include "gui/vrxgui_export.h"

#include <memory>

class GKModel;
class GKPolyline;

/// A hit on a polyline; translation adds up the vertex moves of one drag.
class VRXGUI_EXPORT G2DGKPolylineDrawerHit : public GDrawerHit
{
public:
    G2DGKPolylineDrawerHit(G2DDrawer* drawer, const GKPoint& point, int part);
    GKPoint translation;
};

class VRXGUI_EXPORT G2DGKPolylineDrawer : public G2DDrawer
{
public:
    /// Vertex markers and their labels are drawn only up to this zoom.
    static int gcDrawUpdatePointsZoomFactor;

    G2DGKPolylineDrawer();
    ~G2DGKPolylineDrawer() override;

    void mousePressEvent(GView* view, GDrawerHit* hit, QMouseEvent* event) override;
    void mouseReleaseEvent(GView* view, GDrawerHit* hit, QMouseEvent* event) override;
    void mouseMoveEvent(GView* view, GDrawerHit* hit, QMouseEvent* event) override;
    void draw(G2DDrawContext& context) override;
    GDrawerHit* hit(G2DDrawContext& context, GKPoint& point) override;
    GDrawerHit* preHit(G2DDrawContext& context, GKPoint& point) override;
    void updateGeometry(const G2DUpdateGeometryContext& context) override;
    void getReferenceShape(QVector<GKPoints>& shapes, GDrawerHit* hit, G2DView* view) const override;
    /// Joins the other polyline's points to the end of this one where the drag started.
    bool createConnexion(G2DView* view, const GKPoint& from, QMouseEvent* press, const GKPoint& to,
        QMouseEvent* release, G2DDrawer* other, bool firstTry) override;

    /// The points drawn: converted ones when the layer is not in metres, else the model's.
    const GKPoints& getPoints() const;

protected:
    virtual void drawControlPoints(G2DDrawContext& context);
    GKPoints* createPoints(int count);
    const GKPoints& freePoints();
    GKPolyline* polyline() const;
    /// The object's pen on the view, its width by the object's size units.
    void setModelPen(G2DDrawContext& context);
    /// The coordinate label of a selected vertex; the hot vertex shows the length too.
    void drawVertexLabel(G2DView* view, const GKPoint& point, double z, bool hot, double length);
    int vertexHit(G2DView* view, const GKPoint& point);
    bool canJoin(G2DGKPolylineDrawer* drawer, int index) const;
    void joinPolylines(G2DGKPolylineDrawer* drawer, int index, G2DGKPolylineDrawer* other, int otherIndex);
    /// A new hit record of the drawer's kind.
    virtual G2DGKPolylineDrawerHit* newHit(const GKPoint& point, int part);
    GDrawerHit* hitSelPoints(G2DDrawContext& context, GKPoint& point);
    GDrawerHit* hitCenterLine(G2DDrawContext& context, GKPoint& point);
    /// Pick tolerance in world units: 7 pixels.
    static double tolerance(G2DView* view);

    int hotVertex;
    std::unique_ptr<GKPoints> drawnPoints;
};

extern "C" VRXGUI_EXPORT G2DDrawer* GKPolylineDrawerFactory(GKModel* model);
