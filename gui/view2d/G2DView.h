#pragma once
// The OpenGL 2D network view (least form: its zoom and rotation and the base view's operations;
// drawing, picking and navigation come with the 2D view itself).

#include "gui/views/GView.h"
#include "gui/vrxgui_export.h"

class VRXGUI_EXPORT G2DView : public GView
{
    Q_OBJECT
public:
    explicit G2DView(QWidget* parent = nullptr);
    ~G2DView() override;

    QString getClassName() const override;
    QWidget* getWidget() override;
    /// Sets the time context and tells the listeners.
    void setTimeContext(const GKContext& context) override;
    /// The world point at a widget point: the widget's lower left corner is the origin, one pixel is
    /// the zoom in world units.
    GKPoint screen2World(const QPointF& point) override;
    /// The 2D view keeps its general translation.
    void worldResized() override;

    /// World units per pixel.
    double getZoom() const { return zoom; }
    /// Radians; 0 when the view is not turned.
    double getRotationAngle() const { return rotationAngle; }

private:
    double zoom;
    double rotationAngle;
};
