#pragma once
// Zooms a 2D view by click (in; Shift out), dragged rectangle, wheel and page keys, about the point under
// the cursor; the arrow keys pan. In a 3D view a vertical drag changes the field of view and the wheel
// moves the camera through the pan tool.

#include "gui/tools/GTool.h"
#include "gui/vrxgui_export.h"
#include "kernel/geometry/GKBBox.h"
#include "kernel/geometry/GKPoint.h"

class GPanTool;

class VRXGUI_EXPORT GZoomTool : public GTool
{
    Q_OBJECT
public:
    explicit GZoomTool(GToolBar* toolBar);
    ~GZoomTool() override;

    void setPanTool(GPanTool* tool) { panTool = tool; }
    /// Shows the zoom rectangle while dragging.
    void drawZoomArea();

    bool activate() override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

protected:
    GZoomTool(const GZoomTool& other);

private:
    bool dragging;
    GPanTool* panTool;
    GKBBox zoomArea;
    /// The zoom rectangle's first corner: the world point of the press (the box orders its corners).
    GKPoint pressPoint;
    int pressX;
    int pressY;
};
