#include "gui/view2d/G2DViewLayer.h"

#include "gui/drawers2d/G2DDrawContext.h"
#include "gui/drawers2d/G2DUpdateGeometryContext.h"
#include "gui/drawers2d/GDrawerHit.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/view2d/G2DView.h"
#include "kernel/core/GKColumn.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKSelection.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/scene/GKViewMode.h"

#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>

GKColumn* G2DViewLayer::sortColumn = nullptr;
bool G2DViewLayer::sortAscending = true;

namespace {
// Whether a hit filter lets the object through: 0 all, 1 selected, 2 unselected.
bool passesHitFilter(GKGeoObject* object, GView::GKHitModifier modifier)
{
    switch (modifier) {
    case GView::eAnyObject:
        return true;
    case GView::eSelectedObjects:
        return object->isSelected();
    case GView::eUnselectedObjects:
        return !object->isSelected();
    }
    return false;
}

// Every stored layer drawer of a level map, levels ascending and each level in order.
template <typename Visit> void forEachLayer(const G2DViewLayer::LayerMap& layers, Visit visit)
{
    for (auto it = layers.constBegin(); it != layers.constEnd(); ++it) {
        for (G2DViewLayer* layer : it.value()) {
            if (layer)
                visit(layer);
        }
    }
}
} // namespace

G2DViewLayer::G2DViewLayer()
    : view(nullptr)
    , parent(nullptr)
{
}

G2DViewLayer::~G2DViewLayer()
{
    forEachLayer(layers, [](G2DViewLayer* layer) { delete layer; });
    layers.clear();
    drawers.clear();
}

GKLayer* G2DViewLayer::getKLayer() const
{
    return dynamic_cast<GKLayer*>(getModel());
}

bool G2DViewLayer::hasDrawer(G2DDrawer* drawer) const
{
    return drawers.contains(drawer);
}

bool G2DViewLayer::remove(G2DDrawer* drawer)
{
    return drawers.removeAll(drawer) > 0;
}

void G2DViewLayer::addObject(GKGeoObject*, G2DDrawer* drawer, GKGeoObject* before)
{
    if (before) {
        G2DDrawer* beforeDrawer = GKGUISystem::getGUISystem().find2DDrawer(before);
        const int at = beforeDrawer ? drawers.indexOf(beforeDrawer) : -1;
        if (at >= 0) {
            drawers.insert(at, drawer);
            return;
        }
    }
    drawers.append(drawer);
}

void G2DViewLayer::populate()
{
    GKLayer* layer = getKLayer();
    if (!layer || !view)
        return;
    for (GKGeoObject* object : layer->getObjects()) {
        if (!object || object->getBottomObject())
            continue;
        view->objectInserted(layer, object, nullptr, this);
        if (QVector<GKGeoObject*>* tops = object->getTopObjects()) {
            for (GKGeoObject* top : *tops) {
                if (top && top->getBottomObject() == object)
                    view->objectInserted(layer, top, nullptr, this);
            }
        }
    }
    for (GKLayer* sub : layer->getLayers())
        view->setModel(sub, this);
}

G2DViewLayer* G2DViewLayer::findLayer(GKLayer* layer, bool recursive) const
{
    if (!layer)
        return nullptr;
    for (auto it = layers.constBegin(); it != layers.constEnd(); ++it) {
        for (G2DViewLayer* sub : it.value()) {
            if (!sub)
                continue;
            if (sub->getModel() == layer)
                return sub;
            if (recursive) {
                if (G2DViewLayer* found = sub->findLayer(layer, true))
                    return found;
            }
        }
    }
    return nullptr;
}

void G2DViewLayer::layerInserted(GKLayer* layer)
{
    if (!layer)
        return;
    G2DViewLayer* owner = findLayer(layer->getLayer(), true);
    G2DViewLayer* drawer = static_cast<G2DViewLayer*>(
        GKGUISystem::getGUISystem().get2DDrawer(layer->getType(), layer->getModel(), nullptr));
    if (!drawer)
        drawer = new G2DViewLayer();
    drawer->setView(view);
    drawer->setParent(owner);
    drawer->setModel(layer);
    (owner ? owner : this)->layers[layer->getLevel()].append(drawer);
    drawer->populate();
}

bool G2DViewLayer::layerRemoved(GKLayer* layer)
{
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        QVector<G2DViewLayer*>& level = it.value();
        for (int i = 0; i < level.size(); ++i) {
            if (level[i] && level[i]->getModel() == layer) {
                G2DViewLayer* gone = level.takeAt(i);
                delete gone;
                return true;
            }
        }
    }
    bool found = false;
    forEachLayer(layers, [&](G2DViewLayer* sub) { found = found || sub->layerRemoved(layer); });
    return found;
}

bool G2DViewLayer::objectLevelChanged(GKLayer* layer, unsigned int, unsigned int newLevel)
{
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        QVector<G2DViewLayer*>& level = it.value();
        for (int i = 0; i < level.size(); ++i) {
            if (level[i] && level[i]->getModel() == layer) {
                G2DViewLayer* moved = level.takeAt(i);
                layers[newLevel].append(moved);
                return true;
            }
        }
    }
    bool found = false;
    forEachLayer(
        layers, [&](G2DViewLayer* sub) { found = found || sub->objectLevelChanged(layer, 0, newLevel); });
    return found;
}

void G2DViewLayer::allObjectsRemoved(GKModel* model, GKType* type, bool subTypes)
{
    if (!type)
        return;
    forEachLayer(layers, [&](G2DViewLayer* sub) { sub->allObjectsRemoved(model, type, subTypes); });
    for (int i = drawers.size() - 1; i >= 0; --i) {
        GKGeoObject* object = drawers[i]->getModel();
        if (object && (subTypes ? object->isA(type) : object->getType() == type))
            drawers.removeAt(i);
    }
}

bool G2DViewLayer::layerVisible(double scale) const
{
    GKLayer* layer = getKLayer();
    if (!layer)
        return false;
    switch (layer->getDrawMode()) {
    case GKLayer::eNeverDraw:
        return false;
    case GKLayer::eAlwaysDraw:
        return true;
    default:
        break;
    }
    const double truncated = std::trunc(scale);
    const quint32 value = truncated <= 0 ? 0u : truncated >= 4294967295.0 ? 4294967295u : quint32(truncated);
    if (layer->getFromScale() != 0 && layer->getFromScale() > value)
        return false;
    if (layer->getToScale() != 0 && layer->getToScale() < value)
        return false;
    return true;
}

void G2DViewLayer::setLayerStyle(G2DDrawContext& context)
{
    GKLayer* layer = getKLayer();
    if (!layer || !context.view)
        return;
    const GKDrawStyle& style = layer->getStyle();
    QPen pen = style.getPen();
    const double width = style.getPenSizeUnits() != 0
        ? context.view->unit2Pixel(style.getPenSize(), G2DViewTransform::eHorizontal, true)
        : double(style.getPenSize());
    pen.setWidthF(width);
    context.view->setPen(pen);
    context.view->setBrush(style.getBrush());
}

bool G2DViewLayer::passesDrawFilter(G2DDrawer* drawer, GView::GKHitModifier modifier)
{
    GKGeoObject* object = drawer->getModel();
    const bool over = object && object->isSelected() && drawer->drawOverWhenSelected();
    switch (modifier) {
    case GView::eAnyObject:
        return true;
    case GView::eSelectedObjects:
        return over;
    case GView::eUnselectedObjects:
        return !over;
    }
    return false;
}

bool G2DViewLayer::skippedInPass(G2DDrawer* drawer, GView::GKHitModifier modifier) const
{
    GKGeoObject* object = drawer->getModel();
    if (!object || object->getBottomObject() || object->getGroup())
        return true;
    if (!passesDrawFilter(drawer, modifier))
        return true;
    return drawer->hasBeenDrawed(view) != GDrawer::eDraw;
}

void G2DViewLayer::draw(G2DDrawContext& context)
{
    draw(context, GView::eAnyObject);
}

void G2DViewLayer::draw(G2DDrawContext& context, GView::GKHitModifier modifier)
{
    if (!view)
        return;
    if (!layerVisible(view->getZoom())) {
        markAsDrawed(view, eOutOfView);
        return;
    }
    GKLayer* layer = getKLayer();
    QPainter* painter = nullptr;
    if (!view->usingOpenGL() && view->getPainter() && view->getPainter()->isActive()) {
        painter = view->getPainter();
        painter->save();
        if (layer && layer->getUseRotation())
            painter->rotate(layer->getRotation());
        if (layer && layer->getUseTranslation())
            painter->translate(layer->getTranslation().x, layer->getTranslation().y);
        if (layer && layer->getUseScale())
            painter->scale(layer->getScale().x, layer->getScale().y);
    }
    forEachLayer(layers, [&](G2DViewLayer* sub) {
        sub->setLayer(this);
        sub->draw(context, modifier);
    });
    const bool spotsFirst = context.getMode().getDrawSpotsBeforeObjects();
    if (spotsFirst)
        drawSpots(context, modifier);
    // No draw style carries a base flag yet, so no layer runs the base pass (drawBase) before its main pass.
    setLayerStyle(context);
    for (G2DDrawer* drawer : qAsConst(drawers)) {
        if (skippedInPass(drawer, modifier))
            continue;
        drawer->setLayer(this);
        drawer->draw(context);
        if (drawer->getModel()->getTopObjects())
            drawer->drawTopObjects(context);
        drawer->postDraw(context);
    }
    postDraw(context, modifier);
    context.basePass = false;
    markAsDrawed(view, eDraw);
    if (painter)
        painter->restore();
}

void G2DViewLayer::postDraw(G2DDrawContext& context, GView::GKHitModifier modifier)
{
    if (G2DView::qualitySetting >= 5 && !context.getMode().getDrawSpotsBeforeObjects())
        drawSpots(context, modifier);
}

void G2DViewLayer::draw(G2DDrawContext& context, GKGeoObject* object, G2DDrawer* drawer)
{
    if (!drawer || drawer->hasBeenDrawed(view) != GDrawer::eDraw)
        return;
    drawer->setLayer(this);
    drawer->draw(context);
    if (object && object->getTopObjects())
        drawer->drawTopObjects(context);
    drawer->postDraw(context);
}

void G2DViewLayer::drawSpots(G2DDrawContext& context, GView::GKHitModifier modifier)
{
    GKGUISystem& registry = GKGUISystem::getGUISystem();
    for (G2DDrawer* drawer : qAsConst(drawers)) {
        if (skippedInPass(drawer, modifier))
            continue;
        drawer->drawSpot(context, true);
        if (QVector<GKGeoObject*>* tops = drawer->getModel()->getTopObjects()) {
            for (GKGeoObject* top : *tops) {
                if (G2DDrawer* topDrawer = registry.find2DDrawer(top))
                    topDrawer->drawSpot(context, true);
            }
        }
    }
}

void G2DViewLayer::updateGeometry(const G2DUpdateGeometryContext&) { }

void G2DViewLayer::prepareDraw(const G2DUpdateGeometryContext& context)
{
    updateGeometry(context);
    const GKBBox box = getBBox(view);
    const GKBBox& area = view->getViewArea();
    const bool inView = box.isUndefined() || area.i_intersects(box) || box.i_intersects(area);
    if (!inView) {
        markAllAsUndrawed(context);
        return;
    }
    forEachLayer(layers, [&](G2DViewLayer* sub) { sub->prepareDraw(context); });
    for (G2DDrawer* drawer : qAsConst(drawers)) {
        GKGeoObject* object = drawer->getModel();
        if (object && !object->getBottomObject())
            view->prepareDrawDrawer(context, object, drawer);
    }
}

void G2DViewLayer::markAllAsUndrawed(const G2DUpdateGeometryContext& context)
{
    forEachLayer(layers, [&](G2DViewLayer* sub) { sub->markAllAsUndrawed(context); });
    for (G2DDrawer* drawer : qAsConst(drawers)) {
        GKGeoObject* object = drawer->getModel();
        if (object && !object->getBottomObject() && !object->getGroup())
            drawer->markAsDrawed(view, eOutOfView);
    }
    markAsDrawed(view, eOutOfView);
}

GKBBox G2DViewLayer::minBBox() const
{
    GKBBox box;
    forEachLayer(layers, [&](G2DViewLayer* sub) {
        const GKBBox inner = sub->minBBox();
        if (!inner.isUndefined())
            box.expand3D(inner);
    });
    for (G2DDrawer* drawer : drawers) {
        const GKBBox inner = drawer->getBBox(view);
        if (!inner.isUndefined())
            box.expand3D(inner);
    }
    return box;
}

GDrawerHit* G2DViewLayer::hit(G2DDrawContext& context, GKPoint& point)
{
    return hit(context, point, GView::eAnyObject);
}

GDrawerHit* G2DViewLayer::hit(G2DDrawContext& context, GKPoint& point, GView::GKHitModifier modifier)
{
    GKLayer* layer = getKLayer();
    if (!view || !layer || !layerVisible(view->getZoom()) || !layer->allowObjectsEdition())
        return nullptr;
    for (int i = drawers.size() - 1; i >= 0; --i) {
        G2DDrawer* drawer = drawers[i];
        if (drawer->hasBeenDrawed(view) != GDrawer::eDraw || drawer->getModel()->getBottomObject())
            continue;
        if (GDrawerHit* found = hitInternal(context, point, modifier, drawer))
            return found;
    }
    for (auto it = layers.constEnd(); it != layers.constBegin();) {
        --it;
        for (G2DViewLayer* sub : it.value()) {
            sub->updateGeometry(view->getUpdateContext(G2DView::eScreenDraw));
            if (GDrawerHit* found = sub->hit(context, point, modifier))
                return found;
        }
    }
    return nullptr;
}

GDrawerHit* G2DViewLayer::hitInternal(
    G2DDrawContext& context, GKPoint& point, GView::GKHitModifier modifier, G2DDrawer* drawer)
{
    GKGeoObject* object = drawer->getModel();
    if (!object || object->getGroup())
        return nullptr;
    const bool passes = passesHitFilter(object, modifier);
    if (passes) {
        drawer->updateGeometry(view->getUpdateContext(G2DView::eScreenDraw));
        if (GDrawerHit* found = drawer->preHit(context, point))
            return found;
    }
    if (QVector<GKGeoObject*>* tops = object->getTopObjects()) {
        for (GKGeoObject* top : *tops) {
            G2DDrawer* topDrawer = GKGUISystem::getGUISystem().find2DDrawer(top);
            if (!topDrawer)
                continue;
            if (GDrawerHit* found = hitInternal(context, point, modifier, topDrawer))
                return found;
        }
    }
    return passes ? drawer->hit(context, point) : nullptr;
}

GDrawerHit* G2DViewLayer::bottomObjectHit(
    G2DDrawContext& context, GKPoint& point, GView::GKHitModifier modifier, G2DDrawer* drawer)
{
    GKGeoObject* object = drawer->getModel();
    if (!object || !passesHitFilter(object, modifier))
        return nullptr;
    return drawer->hit(context, point);
}

QVector<GDrawerHit*> G2DViewLayer::topObjectsHit(
    G2DDrawContext& context, GKPoint& point, GView::GKHitModifier modifier, GKGeoObject* object)
{
    QVector<GDrawerHit*> hits;
    if (QVector<GKGeoObject*>* tops = object->getTopObjects()) {
        for (GKGeoObject* top : *tops) {
            if (G2DDrawer* topDrawer = GKGUISystem::getGUISystem().find2DDrawer(top)) {
                if (GDrawerHit* found = hitInternal(context, point, modifier, topDrawer))
                    hits.append(found);
            }
        }
    }
    return hits;
}

QVector<GDrawerHit*> G2DViewLayer::multiHit(
    G2DDrawContext& context, GKPoint& point, GView::GKHitModifier modifier)
{
    QVector<GDrawerHit*> hits;
    GKLayer* layer = getKLayer();
    if (!view || !layer || !layerVisible(view->getZoom()) || !layer->allowObjectsEdition())
        return hits;
    for (int i = drawers.size() - 1; i >= 0; --i) {
        G2DDrawer* drawer = drawers[i];
        if (drawer->hasBeenDrawed(view) != GDrawer::eDraw || drawer->getModel()->getBottomObject())
            continue;
        if (GDrawerHit* found = bottomObjectHit(context, point, modifier, drawer)) {
            hits.append(found);
            hits += topObjectsHit(context, point, modifier, drawer->getModel());
        }
    }
    for (auto it = layers.constEnd(); it != layers.constBegin();) {
        --it;
        for (G2DViewLayer* sub : it.value()) {
            sub->updateGeometry(view->getUpdateContext(G2DView::eScreenDraw));
            hits += sub->multiHit(context, point, modifier);
        }
    }
    return hits;
}

void G2DViewLayer::selectAll(double scale)
{
    GKLayer* layer = getKLayer();
    if (!layer || !layerVisible(scale) || !layer->allowObjectsEdition() || !layer->getModel())
        return;
    forEachLayer(layers, [&](G2DViewLayer* sub) { sub->selectAll(scale); });
    GKSelection& selection = layer->getModel()->getGeoModel().getSelection();
    for (G2DDrawer* drawer : qAsConst(drawers)) {
        GKGeoObject* object = drawer->getModel();
        if (object && !object->isSelected() && drawer->canBeSelected())
            selection.selectMultiple(object);
    }
}

void G2DViewLayer::inverseSelection(double scale)
{
    GKLayer* layer = getKLayer();
    if (!layer || !layerVisible(scale) || !layer->allowObjectsEdition() || !layer->getModel())
        return;
    forEachLayer(layers, [&](G2DViewLayer* sub) { sub->inverseSelection(scale); });
    GKSelection& selection = layer->getModel()->getGeoModel().getSelection();
    for (G2DDrawer* drawer : qAsConst(drawers)) {
        GKGeoObject* object = drawer->getModel();
        if (!object)
            continue;
        if (object->isSelected())
            selection.deselectMultiple(object);
        else if (drawer->canBeSelected())
            selection.selectMultiple(object);
    }
}

void G2DViewLayer::sortDrawers(bool ascending, GKColumn* column)
{
    sortColumn = column;
    sortAscending = ascending;
    if (!column)
        return;
    forEachLayer(layers, [&](G2DViewLayer* sub) { sub->sortDrawers(ascending, column); });
    // The values are read once: reading them in the comparison would read each many times.
    struct Keyed
    {
        G2DDrawer* drawer;
        std::unique_ptr<QVariant> value;
    };
    std::vector<Keyed> keyed;
    keyed.reserve(size_t(drawers.size()));
    for (G2DDrawer* drawer : qAsConst(drawers)) {
        bool owned = false;
        QVariant* value = drawer->getModel() ? drawer->getModel()->getDataValue(column, &owned) : nullptr;
        std::unique_ptr<QVariant> copy(value ? new QVariant(*value) : nullptr);
        if (owned)
            delete value;
        keyed.push_back({ drawer, std::move(copy) });
    }
    const bool numeric = column->hasNumericValues();
    std::sort(keyed.begin(), keyed.end(), [&](const Keyed& a, const Keyed& b) {
        const QVariant* first = ascending ? a.value.get() : b.value.get();
        const QVariant* second = ascending ? b.value.get() : a.value.get();
        if (!first && !second)
            return a.drawer < b.drawer;
        if (!first)
            return true;
        if (!second)
            return false;
        return numeric ? first->toDouble() < second->toDouble() : first->toString() < second->toString();
    });
    drawers.clear();
    for (const Keyed& entry : keyed)
        drawers.append(entry.drawer);
}

G2DDrawer* GKLayerDrawerFactory(GKModel*)
{
    return new G2DViewLayer();
}
