#pragma once
// Steers the camera of a 3D view continuously while the middle button is held: the farther the cursor
// from the view's centre, the faster it turns; Shift held drives backwards. The wheel steps forwards and
// backwards.

#include "gui/tools/GTool.h"
#include "gui/vrxgui_export.h"

#include <QTimer>

class VRXGUI_EXPORT GNavTool : public GTool
{
    Q_OBJECT
public:
    explicit GNavTool(GToolBar* toolBar);
    ~GNavTool() override;

    bool activate() override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

    /// Whether the camera is being steered (between a press and its release).
    bool isSteering() const { return cameraTimer.isActive(); }

private slots:
    /// One steering step, at every pass of the event loop while a button is held.
    void updateCamera();

private:
    bool pressed;
    bool middle;
    QTimer cameraTimer;
    int lastX;
    int lastY;
    bool forward;
    bool keyDown;
    int key;
    int modifiers;
};
