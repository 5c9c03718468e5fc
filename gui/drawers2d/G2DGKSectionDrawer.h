#pragma once
// Drawer of a section (least form: the lane colours that editors change for a while and give back;
// the section is not drawn by it yet).

#include "gui/drawers2d/G2DDrawer.h"
#include "gui/vrxgui_export.h"

#include <QColor>
#include <QMap>
#include <QPair>

class VRXGUI_EXPORT G2DGKSectionDrawer : public G2DDrawer
{
public:
    /// Colour by lane index and side.
    typedef QMap<QPair<unsigned int, int>, QColor> LaneColors;

    G2DGKSectionDrawer();
    ~G2DGKSectionDrawer() override;

    void draw(G2DDrawContext& context) override;
    GDrawerHit* hit(G2DDrawContext& context, GKPoint& point) override;
    void updateGeometry(const G2DUpdateGeometryContext& context) override;

    const LaneColors& getLaneColors() const { return laneColors; }
    void setLaneColors(const LaneColors& colors) { laneColors = colors; }

private:
    LaneColors laneColors;
};
