#pragma once
// Drawer of a turning, kept by the drawer of its node: an arrow along the turning's curve, half the
// narrower lane wide, with its stop lines as marks; the simple form is the curve alone.

#include "gui/drawers2d/G2DGKBezierCurveDrawer.h"
#include "gui/drawers2d/GDrawerHit.h"
#include "gui/vrxgui_export.h"

#include <QVector>

/// A hit on a stop line (part -(k + 1)) with what a drag of it starts from.
class VRXGUI_EXPORT G2DGKTurningDrawerHit : public GDrawerHit
{
public:
    G2DGKTurningDrawerHit(GDrawer* drawer, const GKPoint& point, int part);
    float pressPosition = -1.0f;
    float position = -1.0f;
    float length = -1.0f;
    float pressLength = -1.0f;
    /// 0 or 2 move the stop line, 1 changes its length.
    int mode = 2;
};

class VRXGUI_EXPORT G2DGKTurningDrawer : public G2DGKBezierCurveDrawer
{
public:
    /// The marks of one stop line.
    struct StopLineShape
    {
        GKPoints mark;
        GKPoints lengthMark;
        float length = 0.0f;
        float markDepth = 0.0f;
    };

    G2DGKTurningDrawer();
    /// Deletes the display list (in the GUI thread, with a view's context current).
    ~G2DGKTurningDrawer() override;

    void draw(G2DDrawContext& context) override;
    GDrawerHit* hit(G2DDrawContext& context, GKPoint& point) override;
    GDrawerHit* preHit(G2DDrawContext& context, GKPoint& point) override;
    void updateGeometry(const G2DUpdateGeometryContext& context) override;
    /// A stop line's drag moves it along the turning or stretches its length; the curve's first and
    /// last vertices stay tied to the sections.
    void mousePressEvent(GView* view, GDrawerHit* hit, QMouseEvent* event) override;
    void mouseMoveEvent(GView* view, GDrawerHit* hit, QMouseEvent* event) override;
    void mouseReleaseEvent(GView* view, GDrawerHit* hit, QMouseEvent* event) override;

    const GKPoints& getArrow() const { return arrow; }
    const QVector<StopLineShape>& getStopLineShapes() const { return stopLineShapes; }
    bool isDrawnComplex() const { return drawnComplex; }

protected:
    unsigned int getObjectLabelSize() const override;
    void drawSimple(G2DDrawContext& context);
    void drawComplex(G2DDrawContext& context);
    void calculateArrow(const GKPoints& curve, float halfWidth, float length);
    GDrawerHit* hitStopPoints(G2DDrawContext& context, GKPoint& point);
    GDrawerHit* anyDyLabelHitted(G2DDrawContext& context, GKPoint& point);

private:
    void setColours(G2DDrawContext& context);

    unsigned int displayList;
    GKPoints arrow;
    QVector<StopLineShape> stopLineShapes;
    bool drawnComplex;
};
