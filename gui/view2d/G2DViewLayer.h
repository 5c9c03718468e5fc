#pragma once
// Drawer of one layer of a 2D view: draws, prepares, hit-tests and selects the drawers of the
// layer's objects and, through its sub-layer drawers, those of its sub-layers, in level order.

#include "gui/drawers2d/G2DDrawer.h"
#include "gui/views/GView.h"
#include "gui/vrxgui_export.h"

#include <QList>
#include <QMap>
#include <QVector>

class GKColumn;
class GKLayer;
class GKModel;
class GKType;
class G2DView;

class VRXGUI_EXPORT G2DViewLayer : public G2DDrawer
{
public:
    typedef QMap<unsigned int, QVector<G2DViewLayer*>> LayerMap;

    G2DViewLayer();
    /// Deletes the sub-layer drawers, never the object drawers (the registry owns those).
    ~G2DViewLayer() override;

    // A copy would share the sub-layer drawers that both destructors delete.
    G2DViewLayer(const G2DViewLayer&) = delete;
    G2DViewLayer& operator=(const G2DViewLayer&) = delete;

    void setView(G2DView* value) { view = value; }
    G2DView* getView() const { return view; }
    void setParent(G2DViewLayer* value) { parent = value; }
    G2DViewLayer* getParent() const { return parent; }
    GKLayer* getKLayer() const;
    const LayerMap& getLayers() const { return layers; }
    const QList<G2DDrawer*>& getDrawers() const { return drawers; }

    /// Removes every occurrence of the drawer; true when one was there.
    bool remove(G2DDrawer* drawer);
    G2DViewLayer* findLayer(GKLayer* layer, bool recursive) const;
    virtual void layerInserted(GKLayer* layer);
    bool layerRemoved(GKLayer* layer);
    bool objectLevelChanged(GKLayer* layer, unsigned int oldLevel, unsigned int newLevel);
    void allObjectsRemoved(GKModel* model, GKType* type, bool subTypes);
    /// Whether the layer's own draw mode and scale range show it at the scale.
    bool layerVisible(double scale) const;
    void setLayerStyle(G2DDrawContext& context);

    virtual void draw(G2DDrawContext& context, GView::GKHitModifier modifier);
    void draw(G2DDrawContext& context) override;
    /// Draws one drawer outside the list walk (background and foreground drawers).
    void draw(G2DDrawContext& context, GKGeoObject* object, G2DDrawer* drawer);
    virtual void prepareDraw(const G2DUpdateGeometryContext& context);
    virtual GKBBox minBBox() const;
    GDrawerHit* hit(G2DDrawContext& context, GKPoint& point, GView::GKHitModifier modifier);
    GDrawerHit* hit(G2DDrawContext& context, GKPoint& point) override;
    QVector<GDrawerHit*> multiHit(G2DDrawContext& context, GKPoint& point, GView::GKHitModifier modifier);
    virtual void selectAll(double scale);
    virtual void inverseSelection(double scale);
    void sortDrawers(bool ascending, GKColumn* column);
    void updateGeometry(const G2DUpdateGeometryContext& context) override;

    /// Places a drawer before the drawer of the given object when that one is here, else at the end.
    void addObject(GKGeoObject* object, G2DDrawer* drawer, GKGeoObject* before);
    /// Fills the layer drawer from its layer: objects through the view, then sub-layers.
    void populate();

protected:
    bool hasDrawer(G2DDrawer* drawer) const;
    void drawSpots(G2DDrawContext& context, GView::GKHitModifier modifier);
    void postDraw(G2DDrawContext& context, GView::GKHitModifier modifier);
    void markAllAsUndrawed(const G2DUpdateGeometryContext& context);
    GDrawerHit* hitInternal(
        G2DDrawContext& context, GKPoint& point, GView::GKHitModifier modifier, G2DDrawer* drawer);
    GDrawerHit* bottomObjectHit(
        G2DDrawContext& context, GKPoint& point, GView::GKHitModifier modifier, G2DDrawer* drawer);
    QVector<GDrawerHit*> topObjectsHit(
        G2DDrawContext& context, GKPoint& point, GView::GKHitModifier modifier, GKGeoObject* object);

private:
    /// Whether a drawer passes the drawing filter of the modifier.
    static bool passesDrawFilter(G2DDrawer* drawer, GView::GKHitModifier modifier);
    /// Whether the main pass and the spots skip the drawer.
    bool skippedInPass(G2DDrawer* drawer, GView::GKHitModifier modifier) const;

    static GKColumn* sortColumn;
    static bool sortAscending;

    G2DView* view;
    G2DViewLayer* parent;
    LayerMap layers;
    QList<G2DDrawer*> drawers;
};

/// Creates a new layer drawer; the model is not used. Returns the base type: the registry calls every drawer
/// factory through one function type.
extern "C" VRXGUI_EXPORT G2DDrawer* GKLayerDrawerFactory(GKModel* model);
