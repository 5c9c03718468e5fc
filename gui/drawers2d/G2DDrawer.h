#pragma once
// Base of the 2D drawers: the layer drawing it, the dynamic labels attached to the object, and the
// drawing, picking and geometry operations that the 2D view and its layers call.

#include "gui/drawers2d/GDrawer.h"
#include "gui/vrxgui_export.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/geometry/GKPoints.h"

#include <QString>
#include <QVector>
#include <Qt>

class G2DDrawContext;
class G2DDrawer;
class G2DUpdateGeometryContext;
class G2DView;
class G2DViewLayer;
class GKColumn;
class GKDyLabel2D;
class GKPoint;
class GKViewModeStyleRange;
class QColor;

/// Extra drawing run at the end of a drawer's spot: (data, drawer, context).
typedef void (*G2DDrawingDelegate)(void* data, G2DDrawer* drawer, G2DDrawContext& context);

class VRXGUI_EXPORT G2DDrawer : public GDrawer
{
public:
    /// Result of fastDiscard.
    enum GKFastDiscardValue {
        eDiscard = 0, // outside the clip area, no further test
        eKeep = 1, // inside, no further test
        eCheckBBox = 2 // test the drawer's box against the clip area
    };
    /// Style types of the view modes.
    enum StyleType {
        eStyleColor = 0,
        eStylePenWidth = 1,
        eStylePenStyle = 2,
        eStyleBrushStyle = 3,
        eStyleSpot = 4,
        eStyleHide = 5,
        eStyleOpacity = 6
    };
    /// Spot kinds of a style range.
    enum SpotKind { eSpotNone = 0, eSpotCircle = 1, eSpotStar = 2, eSpotLabel = 3, eSpotAttribute = 5 };
    /// When the drawer is drawn: 0 by its layer.
    enum G2DDrawerRole { ePlain = 0 };

    /// Height of object labels and of texts without a height, in model units.
    static float defaultObjectDrawerSize;

    G2DDrawer();
    /// Detaches and deletes the dynamic labels.
    ~G2DDrawer() override;

    virtual void draw(G2DDrawContext& context) = 0;
    virtual void drawTopObjects(G2DDrawContext& context);
    virtual void postDraw(G2DDrawContext& context);
    virtual void drawBase(G2DDrawContext& context);
    virtual bool drawSpot(G2DDrawContext& context, bool withLabels);
    /// A hit on the object's body or a handle, owned by the caller; null when the point misses.
    virtual GDrawerHit* hit(G2DDrawContext& context, GKPoint& point) = 0;
    /// A hit on an attached dynamic label (part -1000 for a turning's), owned by the caller, or null.
    virtual GDrawerHit* preHit(G2DDrawContext& context, GKPoint& point);
    /// Rebuilds the cached geometry when the object's tick rose; may run on a worker thread.
    virtual void updateGeometry(const G2DUpdateGeometryContext& context) = 0;
    /// Appends the outlines drawn while the object is dragged: its box for a hit on the body (or on a
    /// turning's label).
    virtual void getReferenceShape(QVector<GKPoints>& shapes, GDrawerHit* hit, G2DView* view) const;
    virtual GKFastDiscardValue fastDiscard(const GKBBox& area);
    /// Connects this object with the other drawer's one, dragged between them; false in the base.
    virtual bool createConnexion(G2DView* view, const GKPoint& from, QMouseEvent* press, const GKPoint& to,
        QMouseEvent* release, G2DDrawer* other, bool firstTry);
    /// The middle of a polyline along its length, else the centre of the box.
    virtual GKPoint getCenterOfObject(GView* view) const;
    /// The angle that keeps a polyline's labels readable in the view; 0 for other objects.
    virtual double getAngleOfObject(GView* view, const GKPoint& point) const;
    /// Whether the drawer draws its selected object again on top of all others.
    virtual bool drawOverWhenSelected() const;
    /// Attaches the label (the drawer owns it from then on) and raises the object's tick.
    virtual void addDyLabel(GKDyLabel2D* label);
    /// Takes the label off without deleting it; nothing when it is not attached.
    virtual void removeDyLabel(GKDyLabel2D* label);
    /// Deletes the selected labels (true when any was) or, with false, every label (false).
    virtual bool destroyDyLabels(bool onlySelected);
    /// Deletes the other labels equivalent to the given one; true when any was.
    virtual bool destroyEquivalentDyLabels(GKDyLabel2D* label);
    virtual void selectDyLabels(bool selected);
    virtual G2DDrawerRole getRole() const;

    /// How the drawn object lies in the polygon.
    GKGeoObject::GKGeoContainer getContainedWay(
        G2DView* view, const GKPoints& polygon, const GKBBox& box) const;
    /// Installs the extra drawing of the spot; a null function removes it.
    void setDrawingDelegate(G2DDrawingDelegate function, void* data);
    // The view's pen and brush for the object: the colours given, restyled by the layer's draw style and
    // the view mode's ranges.
    void setPenInPainter(G2DDrawContext& context, const QColor& color, double width, Qt::PenStyle style);
    /// A pen in the fill colour (outlines drawn in the colour of the area).
    void setPenInPainterUsingBrush(G2DDrawContext& context, const QColor& color);
    void setBrushInPainter(G2DDrawContext& context, const QColor& color, Qt::BrushStyle style);
    void setLayer(G2DViewLayer* value) { layer = value; }
    G2DViewLayer* getLayer() const { return layer; }
    /// The attached labels, or null when none was ever attached.
    const QVector<GKDyLabel2D*>* getDyLabels() const { return dyLabels.get(); }

protected:
    /// The text of an attribute spot; null when the object has no value to show.
    static QString spotTextOf(
        G2DDrawContext& context, GKViewModeStyleRange& spot, GKColumn& column, GKGeoObject& object);
    /// A pen width in pixels as the view's current pen takes it (0 stays a cosmetic pen).
    static double penWidthOnView(G2DView* view, double pixels);
    /// The view mode's range of the style type for the object, or null.
    GKViewModeStyleRange* rangeOf(G2DDrawContext& context, int styleType) const;
    /// The object's label text: its extended id.
    virtual QString getObjectLabel() const;
    /// The label's size: the default object size.
    virtual unsigned int getObjectLabelSize() const;
    /// Draws a spot of a segmented attribute; false in the base.
    virtual bool drawSegmentedSpot(G2DDrawContext& context, GKViewModeStyleRange* range, GKColumn* column,
        const GKPoint& point, double angle);

    /// Set by drawers that keep an OpenGL display list when their geometry changed.
    bool displayListDirty;

private:
    void drawSpotOf(
        G2DDrawContext& context, GKViewModeStyleRange& spot, const GKPoint& p, double a, bool turnsWithMap);
    /// Detaches and deletes the labels that the test picks; frees an emptied list. True when any was.
    template <typename Test> bool destroyLabels(Test test);

    G2DViewLayer* layer;
    G2DDrawingDelegate drawingDelegate;
    void* delegateData;
    std::unique_ptr<QVector<GKDyLabel2D*>> dyLabels;
};
