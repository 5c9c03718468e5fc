#pragma once
// Drawer of a node, owning one turning drawer per turning of its node (least form: the turning
// drawers; the node itself is not drawn yet).

#include "gui/drawers2d/G2DDrawer.h"
#include "gui/vrxgui_export.h"

#include <QVector>

class G2DGKTurningDrawer;
class GKTurning;

class VRXGUI_EXPORT G2DGKNodeDrawer : public G2DDrawer
{
public:
    G2DGKNodeDrawer();
    ~G2DGKNodeDrawer() override;

    /// Sets the node; when the node's number of turnings differs from the number of turning drawers,
    /// makes one new turning drawer per turning, in the node's order.
    void setModel(GKGeoObject* object) override;
    void draw(G2DDrawContext& context) override;
    GDrawerHit* hit(G2DDrawContext& context, GKPoint& point) override;
    void updateGeometry(const G2DUpdateGeometryContext& context) override;

    /// The drawer kept for the turning, or null.
    G2DGKTurningDrawer* getDrawer(GKTurning* turning) const;
    const QVector<G2DGKTurningDrawer*>& getTurningDrawers() const { return turningDrawers; }

private:
    QVector<G2DGKTurningDrawer*> turningDrawers;
};
