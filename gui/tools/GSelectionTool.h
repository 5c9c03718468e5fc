#pragma once
// The default tool of the views: picks objects and labels under the mouse, selects by rubber band, drags
// the selection (or one handle of one object), nudges it with the arrow keys, opens editors on double
// click and removes the selection with Delete. In a 3D view it only picks, selects and opens editors.

#include "gui/tools/GTool.h"
#include "gui/vrxgui_export.h"
#include "kernel/geometry/GKBBox.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/geometry/GKPoints.h"

#include <QFlags>
#include <QVector>
#include <memory>

class G2DDrawer;
class G2DView;
class G2DViewLayer;
class GDrawerHit;

class VRXGUI_EXPORT GSelectionTool : public GTool
{
    Q_OBJECT
public:
    typedef QFlags<GKGeoObject::GKGeoContainer> Containment;

    explicit GSelectionTool(GToolBar* toolBar);
    ~GSelectionTool() override;

    bool activate() override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void draw() override;

    /// Picks under the mouse (selected objects first) and updates the selection; the caller owns the hit.
    GDrawerHit* tryToSelect(QMouseEvent* event);
    /// Selects what the polygon holds as the flags say (2 wholly inside, 3 also partly); Shift toggles.
    void selectByArea(const GKPoints& polygon, QMouseEvent* event, Containment flags);
    /// The outlines that follow the mouse while the selection is dragged.
    const QVector<GKPoints>& getReferenceShapes() const { return referenceShapes; }

protected:
    /// The selection rules of a press on the hit; true when the selection changed.
    bool pressObject(GDrawerHit* hit, QMouseEvent* event);
    void translateSelection(const GKPoint& delta);
    void createReferenceShapes(GDrawerHit* hit);
    void createReferenceShapes(G2DViewLayer* layer, GDrawerHit* hit, G2DView* view);
    bool getReferenceDyLabelShape(
        G2DDrawer* drawer, QVector<GKPoints>& shapes, GDrawerHit* hit, G2DView* view);
    void translateReferenceShapes(const GKPoint& delta);
    void drawReferenceShapes();
    void discardReferenceShapes();
    void drawSelectionArea();
    void selectByArea(const GKPoints& polygon, G2DViewLayer* layer, QMouseEvent* event, Containment flags);
    void unselectAllDyLabels();
    void unselectDyLabels(G2DDrawer* drawer);

private:
    bool pressed;
    bool dragging;
    bool repaintPending;
    bool menuShown;
    bool editorGesture;
    std::unique_ptr<GDrawerHit> currentHit;
    GKPoint pressPoint;
    GKPoint lastPoint;
    GKPoint accumulatedDelta;
    int pressX;
    int pressY;
    int releaseX;
    int releaseY;
    QVector<GKPoints> referenceShapes;
    GKBBox selectionArea;
};
