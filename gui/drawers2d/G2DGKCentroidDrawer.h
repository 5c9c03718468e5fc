#pragma once
// Drawer of a centroid: a round symbol at its position, sized per view, and its connections to
// sections and nodes as lines coloured by direction; its polygon is drawn and edited as a polygon's.

#include "gui/drawers2d/G2DGKPolygonDrawer.h"
#include "gui/vrxgui_export.h"

#include <QMap>

class GKCentroid;
class GKCenConnection;

class VRXGUI_EXPORT G2DGKCentroidDrawer : public G2DGKPolygonDrawer
{
public:
    /// Symbol radius and box last used in one view.
    struct CentroidViewData
    {
        double radius = 0.0;
        GKBBox box;
        double zoom = 0.0;
    };

    /// The symbol radius in model units when the view is zoomed in.
    static float gkGKCentroidRadious;

    G2DGKCentroidDrawer();
    ~G2DGKCentroidDrawer() override;

    void draw(G2DDrawContext& context) override;
    /// The framework's spot, its text never turning with the map.
    bool drawSpot(G2DDrawContext& context, bool turnsWithMap) override;
    GDrawerHit* hit(G2DDrawContext& context, GKPoint& point) override;
    /// The polygon's points are not picked before other objects.
    GDrawerHit* preHit(G2DDrawContext& context, GKPoint& point) override;
    void updateGeometry(const G2DUpdateGeometryContext& context) override;
    GKBBox getBBox(GView* view) const override;
    void getReferenceShape(QVector<GKPoints>& shapes, GDrawerHit* hit, G2DView* view) const override;
    GKPoint getCenterOfObject(GView* view) const override;
    /// Onto a section or a node: a connection from the centroid to that object.
    bool createConnexion(G2DView* view, const GKPoint& from, QMouseEvent* press, const GKPoint& to,
        QMouseEvent* release, G2DDrawer* other, bool firstTry) override;

    /// Draws one connection of the centroid with a pen of the width (0 cosmetic).
    void drawCenConnection(
        GKCentroid* centroid, GKCenConnection* connection, G2DDrawContext& context, int penWidth);
    void activateDrawConnections(bool value) { connectionsActive = value; }
    /// The radius stored for the view, 0 when it never was drawn or boxed there.
    double getRadius(GView* view) const { return viewData.value(view).radius; }

protected:
    GKBBox calcBBox(G2DView* view, const GKBBox& extra) const;

private:
    GKCentroid* centroid() const;
    /// The radius of the symbol in the view without the mode's size.
    static double baseRadius(G2DView* view);

    bool connectionsActive;
    mutable QMap<GView*, CentroidViewData> viewData;
    GKBBox polygonBox;
};

extern "C" VRXGUI_EXPORT G2DDrawer* GKCentroidDrawerFactory(GKModel* model);
