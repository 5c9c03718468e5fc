#pragma once
// Drags the visible area of a 2D view with the mouse, so that the world follows the cursor; the arrow
// keys pan and the page keys zoom. In a 3D view a drag moves the camera (the middle button may also
// turn it) and the wheel moves it forwards or backwards.

#include "gui/tools/GTool.h"
#include "gui/vrxgui_export.h"
#include "kernel/geometry/GKPoint.h"

class G2DView;

class VRXGUI_EXPORT GPanTool : public GTool
{
    Q_OBJECT
public:
    explicit GPanTool(GToolBar* toolBar);
    ~GPanTool() override;

    bool activate() override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

    /// The arrow, page, Insert and centring keys of the navigation tools on a 2D view; false for others.
    static bool navigationKey(G2DView* view, QKeyEvent* event);

protected:
    GPanTool(const GPanTool& other);

private:
    /// Moves the view so that the grab point lies under the cursor.
    void follow(QMouseEvent* event);

    bool pressed;
    bool middle;
    GKPoint grabPoint;
};
