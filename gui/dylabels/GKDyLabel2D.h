#pragma once
// A dynamic label shown beside an object in the 2D view, owned by the drawer of that object
// (least form: position, angle, selection and the drawer it hangs on).

#include "gui/vrxgui_export.h"
#include "kernel/geometry/GKBBox.h"
#include "kernel/geometry/GKPoint.h"
#include "kernel/geometry/GKPoints.h"

#include <QVector>

class G2DDrawContext;
class G2DDrawer;
class G2DView;
class GDrawerHit;
class GView;

class VRXGUI_EXPORT GKDyLabel2D
{
public:
    GKDyLabel2D();
    virtual ~GKDyLabel2D();

    /// Position relative to the centre of the labelled object, in world units.
    virtual void setPos(const GKPoint& value) { pos = value; }
    /// The label's box in the view; undefined in the base.
    virtual GKBBox getBBox(GView* view) const;
    /// Appends the outline that follows the mouse while the label is dragged; none in the base.
    virtual void getReferenceShape(QVector<GKPoints>& shapes, GDrawerHit* hit, G2DView* view) const;
    /// Draws the label beside the object's centre at the angle; nothing in the base.
    virtual void draw(const GKPoint& centre, double angle, G2DDrawContext& context);
    /// Whether the world point lies on the label; never in the base.
    virtual bool hit(G2DDrawContext& context, GKPoint& point);
    /// Whether the other label shows the same thing; never in the base.
    virtual bool isEquivalent(GKDyLabel2D* other) const;

    const GKPoint& getPos() const { return pos; }
    double getAngle() const { return angle; }
    void setAngle(double value) { angle = value; }
    bool isSelected() const { return selected; }
    void select(bool value) { selected = value; }
    G2DDrawer* getDrawer() const { return drawer; }
    void setDrawer(G2DDrawer* value) { drawer = value; }

private:
    G2DDrawer* drawer;
    GKPoint pos;
    double angle;
    bool selected;
};
