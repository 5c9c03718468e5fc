#pragma once
// Drawer of a turning, kept by the drawer of its node (least form: it draws nothing yet and is hit
// nowhere; the views use it as a type test on hits).

#include "gui/drawers2d/G2DDrawer.h"
#include "gui/vrxgui_export.h"

class VRXGUI_EXPORT G2DGKTurningDrawer : public G2DDrawer
{
public:
    G2DGKTurningDrawer();
    ~G2DGKTurningDrawer() override;

    void draw(G2DDrawContext& context) override;
    GDrawerHit* hit(G2DDrawContext& context, GKPoint& point) override;
    void updateGeometry(const G2DUpdateGeometryContext& context) override;
};
