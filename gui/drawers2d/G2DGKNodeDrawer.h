#pragma once
// Drawer of a node: the junction area (filled and outlined, or a circle zoomed out) and, when asked
// for, its turnings through one turning drawer per turning, which it owns, draws and picks first.

#include "gui/drawers2d/G2DDrawer.h"
#include "gui/vrxgui_export.h"
#include "kernel/geometry/GKSizeUnits.h"

#include <QVector>

class G2DGKTurningDrawer;
class GKNode;
class GKTurning;

class VRXGUI_EXPORT G2DGKNodeDrawer : public G2DDrawer
{
public:
    /// Yellow boxes are filled yellow; set from the model's preferences by the 2D view.
    static bool yellowBoxInYellow;

    G2DGKNodeDrawer();
    ~G2DGKNodeDrawer() override;

    /// Sets the node; when the node's number of turnings differs from the number of turning drawers,
    /// makes one new turning drawer per turning, in the node's order.
    void setModel(GKGeoObject* object) override;
    bool isHided(GView* view) const override;
    /// Mouse events of a hit on a turning go to that turning's drawer.
    void mousePressEvent(GView* view, GDrawerHit* hit, QMouseEvent* event) override;
    void mouseReleaseEvent(GView* view, GDrawerHit* hit, QMouseEvent* event) override;
    void mouseMoveEvent(GView* view, GDrawerHit* hit, QMouseEvent* event) override;
    void draw(G2DDrawContext& context) override;
    bool drawSpot(G2DDrawContext& context, bool turnsWithMap) override;
    GDrawerHit* hit(G2DDrawContext& context, GKPoint& point) override;
    GDrawerHit* preHit(G2DDrawContext& context, GKPoint& point) override;
    void updateGeometry(const G2DUpdateGeometryContext& context) override;
    void getReferenceShape(QVector<GKPoints>& shapes, GDrawerHit* hit, G2DView* view) const override;
    /// Onto a centroid: a connection from the node to it. Onto another node: a one-lane section from
    /// that node to this one, answering false so that the other node makes the opposite section.
    bool createConnexion(G2DView* view, const GKPoint& from, QMouseEvent* press, const GKPoint& to,
        QMouseEvent* release, G2DDrawer* other, bool firstTry) override;

    /// The drawer kept for the turning, or null.
    G2DGKTurningDrawer* getDrawer(GKTurning* turning) const;
    const QVector<G2DGKTurningDrawer*>& getTurningDrawers() const { return turningDrawers; }
    const QVector<GKPoints>& getPolygons() const { return polygons; }
    /// Asks for the turnings to be shown (on) or withdraws one such request (off).
    void setForceTurningVisibility(bool on);
    void setNeverDrawTurnings(bool value) { neverDrawTurnings = value; }
    /// Whether the turnings are shown: asked for, marked, or styled by the view's mode.
    bool isForceTurningVisibility(G2DDrawContext& context) const;
    /// The turning drawn under the point in the view, or null.
    GKTurning* turningClicked(G2DView* view, GKPoint& point);
    bool isDrawnAsPolygons() const { return drawnAsPolygons; }
    bool isInvisible() const { return invisible; }

protected:
    void checkInvisible();
    void updateTurnings(const G2DUpdateGeometryContext& context);
    void drawSimple(G2DDrawContext& context, double size, GKSizeUnits units);
    void drawMinimalPolygons(G2DDrawContext& context);
    void drawTurnings(G2DDrawContext& context);

private:
    GKNode* node() const;
    void rebuildTurningDrawers(int count);
    /// Fills the area through the display list (OpenGL) with the brush already set.
    void fillArea(G2DDrawContext& context);
    void drawJoiningEdges(G2DView* view);
    /// The turning drawers, selected turnings first.
    QVector<G2DGKTurningDrawer*> turningsBySelection() const;

    unsigned int displayList;
    float maxTurningLength;
    QVector<GKPoints> polygons;
    QVector<G2DGKTurningDrawer*> turningDrawers;
    bool drawnAsPolygons;
    bool onlyRailways;
    bool invisible;
    bool neverDrawTurnings;
    int forcedTurningVisibility;
};

extern "C" VRXGUI_EXPORT G2DDrawer* GKNodeDrawerFactory(GKModel* model);
