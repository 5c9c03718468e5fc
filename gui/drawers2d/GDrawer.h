#pragma once
// Base of the object drawers of the 2D and 3D views: the drawn object, its cached box and tick, the
// per-view hidden and drawn states, and the mouse and drop handling that edits the object.

#include "gui/vrxgui_export.h"
#include "kernel/geometry/GKBBox.h"

#include <QMap>
#include <memory>

class GDrawerHit;
class GKGeoObject;
class GView;
class QDropEvent;
class QMouseEvent;
class QWheelEvent;

class VRXGUI_EXPORT GDrawer
{
public:
    /// Per-view drawn state.
    enum DrawedType {
        eDraw = 0, // to be drawn (and picked) in the view
        eHidden = 1, // hidden in the view
        eOutOfView = 2 // outside the view's area, or the object's layer is not visible at its zoom
    };

    GDrawer();
    virtual ~GDrawer();

    virtual void setTick(unsigned int value);
    virtual void setModel(GKGeoObject* object);
    virtual GKGeoObject* getModel() const;
    virtual void viewAdded(GView* view);
    virtual void viewRemoved(GView* view);
    /// Whether clicking may select the drawn object.
    virtual bool canBeSelected() const;
    /// The object's box as drawn in the view; the base gives the default box.
    virtual GKBBox getBBox(GView* view) const;
    virtual bool isHided(GView* view) const;
    // Editing of a handle of the object, with the hit that the press produced; nothing in the base.
    virtual void wheelEvent(GView* view, GDrawerHit* hit, QWheelEvent* event);
    virtual void mousePressEvent(GView* view, GDrawerHit* hit, QMouseEvent* event);
    virtual void mouseReleaseEvent(GView* view, GDrawerHit* hit, QMouseEvent* event);
    virtual void mouseDoubleClickEvent(GView* view, GDrawerHit* hit, QMouseEvent* event);
    virtual void mouseMoveEvent(GView* view, GDrawerHit* hit, QMouseEvent* event);
    /// Lets the object take data dropped on it, copying it when copy is set; nothing in the base.
    virtual void decode(GView* view, GDrawerHit* hit, QDropEvent* event, bool copy);

    unsigned int getTick() const { return tick; }
    void setDefaultBBox(const GKBBox& box) { defaultBBox = box; }
    void markAsDrawed(GView* view, DrawedType state);
    void hide(GView* view, bool hidden);
    /// The recorded state; eOutOfView whenever the object's layer is not visible at the view's zoom.
    DrawedType hasBeenDrawed(GView* view);

private:
    struct ViewState
    {
        bool hidden;
        DrawedType drawn;
    };

    GDrawer(const GDrawer&) = delete;
    GDrawer& operator=(const GDrawer&) = delete;

    /// The state of a view, created for a view never seen with the given values; the first view
    /// seen lives in the dedicated members.
    ViewState* stateOf(GView* view, bool hidden, DrawedType drawn);

    unsigned int tick;
    GKGeoObject* model;
    std::unique_ptr<QMap<GView*, ViewState>> viewStates;
    GView* firstView;
    ViewState firstViewState;
    GKBBox defaultBBox;
};
