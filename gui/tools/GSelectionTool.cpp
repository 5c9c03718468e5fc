#include "gui/tools/GSelectionTool.h"

#include "gui/drawers2d/G2DDrawer.h"
#include "gui/drawers2d/G2DGKTurningDrawer.h"
#include "gui/drawers2d/GDrawerHit.h"
#include "gui/dylabels/GKDyLabel2D.h"
#include "gui/editors/GEditor.h"
#include "gui/framework/GKGUISystem.h"
#include "gui/mainwindow/GGui.h"
#include "gui/tools/GTranslationCmd.h"
#include "gui/view2d/G2DView.h"
#include "gui/view2d/G2DViewLayer.h"
#include "gui/view3d/G3DView.h"
#include "kernel/core/GKCommandReport.h"
#include "kernel/core/GKCommander.h"
#include "kernel/core/GKModel.h"
#include "kernel/core/GKPreferencesValues.h"
#include "kernel/core/GKSelection.h"
#include "kernel/core/GKType.h"
#include "kernel/geometry/GKGeoModel.h"
#include "kernel/geometry/GKLayer.h"
#include "kernel/network/GKNode.h"
#include "kernel/network/GKTurning.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPen>

namespace {
// A press and release farther apart than this, in x or in y, is a rubber band.
constexpr int bandPixels = 10;
// A press and release farther apart than this, in x or in y, is a drag of the selection.
constexpr int dragPixels = 2;

bool beyond(int ax, int ay, int bx, int by, int pixels)
{
    return std::abs(ax - bx) > pixels || std::abs(ay - by) > pixels;
}

GKSelection* selectionOf(GView* view)
{
    GKModel* model = view ? view->getModel() : nullptr;
    return model ? &model->getGeoModel().getSelection() : nullptr;
}

GDrawer* targetOf(GDrawerHit* hit)
{
    return hit->selectionDrawer ? hit->selectionDrawer : hit->drawer;
}

void forEachLayer(const G2DViewLayer::LayerMap& layers, const std::function<void(G2DViewLayer*)>& act)
{
    for (auto it = layers.constBegin(); it != layers.constEnd(); ++it) {
        for (G2DViewLayer* layer : it.value())
            act(layer);
    }
}
} // namespace

GSelectionTool::GSelectionTool(GToolBar* toolBar)
    : GTool(tr("Selection Tool"), toolBar)
    , pressed(false)
    , dragging(false)
    , repaintPending(false)
    , menuShown(false)
    , editorGesture(false)
    , pressX(0)
    , pressY(0)
    , releaseX(0)
    , releaseY(0)
{
    icon.addPixmap(QPixmap(QStringLiteral(":/images/selection_active.png")), QIcon::Active, QIcon::On);
    icon.addPixmap(QPixmap(QStringLiteral(":/images/selection_active.png")), QIcon::Active, QIcon::Off);
    icon.addPixmap(QPixmap(QStringLiteral(":/images/selection.png")), QIcon::Normal, QIcon::Off);
    supportsContinuousMode = false;
}

GSelectionTool::~GSelectionTool() = default;

bool GSelectionTool::activate()
{
    if (auto* view2D = qobject_cast<G2DView*>(view))
        view2D->invalidate();
    return true;
}

// ---- picking and selecting ----

GDrawerHit* GSelectionTool::tryToSelect(QMouseEvent* event)
{
    GKSelection* selection = selectionOf(view);
    if (!view || !event || !selection)
        return nullptr;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    GDrawerHit* result = nullptr;
    if (event->modifiers() & Qt::AltModifier) {
        QVector<GDrawerHit*> hits = view->multiFindClicked(event->localPos(), GView::eAnyObject);
        if (hits.size() == 1) {
            result = hits.takeFirst();
        } else if (hits.size() >= 2) {
            menuShown = true;
            QMenu menu(view->getWidget());
            for (GDrawerHit* hit : qAsConst(hits)) {
                GKGeoObject* object = hit->drawer ? hit->drawer->getModel() : nullptr;
                if (!object)
                    continue;
                QAction* entry = menu.addAction(QStringLiteral("%1 (%2)").arg(object->getExtendedId(),
                    object->getType() ? object->getType()->getExternalName() : QString()));
                entry->setData(QVariant::fromValue(static_cast<void*>(hit)));
            }
            QWidget* widget = view->getWidget();
            const QPoint at = widget ? widget->mapToGlobal(event->pos()) : event->globalPos();
            if (QAction* chosen = menu.exec(at)) {
                result = static_cast<GDrawerHit*>(chosen->data().value<void*>());
                hits.removeOne(result);
            }
        }
        qDeleteAll(hits);
    } else {
        result = view->findClicked(event->localPos(), GView::eSelectedObjects);
        if (!result)
            result = view->findClicked(event->localPos(), GView::eUnselectedObjects);
    }
    if (!result) {
        if (!shift && selection->size() > 0) {
            selection->deselectAll();
            repaintPending = true;
        }
        return nullptr;
    }
    if (result->part == 0 || (result->part == -1000 && dynamic_cast<G2DGKTurningDrawer*>(result->drawer))) {
        if (pressObject(result, event))
            repaintPending = true;
    }
    return result;
}

bool GSelectionTool::pressObject(GDrawerHit* hit, QMouseEvent* event)
{
    GKSelection* selection = selectionOf(view);
    if (!hit || !selection)
        return false;
    GDrawer* target = targetOf(hit);
    GKGeoObject* object = target ? target->getModel() : nullptr;
    GKDyLabel2D* label = hit->dyLabel;
    bool changed = false;
    if (event && (event->modifiers() & Qt::ShiftModifier)) {
        if (label) {
            label->select(!label->isSelected());
            changed = true;
        } else if (object && object->isSelected()) {
            selection->deselect(object);
            if (auto* drawer2D = dynamic_cast<G2DDrawer*>(target))
                unselectDyLabels(drawer2D);
            changed = true;
        } else if (object && target->canBeSelected()) {
            selection->select(object);
            changed = true;
        }
    } else if (label) {
        if (!label->isSelected()) {
            unselectAllDyLabels();
            selection->deselectAll();
            label->select(true);
            if (auto* turning = dynamic_cast<GKTurning*>(object)) {
                selection->select(turning->getNode());
                selection->select(turning);
            }
            changed = true;
        }
    } else if (object && !object->isSelected() && target->canBeSelected()) {
        unselectAllDyLabels();
        selection->deselectAll();
        selection->select(object);
        changed = true;
    }
    // A part object (a turning in its node) or a label also selects the object that holds it.
    if (hit->selectionDrawer || label) {
        GKGeoObject* outer = hit->drawer ? hit->drawer->getModel() : nullptr;
        if (outer && !outer->isSelected() && hit->drawer->canBeSelected())
            selection->select(outer);
    }
    return changed;
}

void GSelectionTool::unselectAllDyLabels()
{
    GKModel* model = view ? view->getModel() : nullptr;
    const auto* drawers = model ? GKGUISystem::getGUISystem().get2DDrawers(model) : nullptr;
    if (!drawers)
        return;
    for (G2DDrawer* drawer : *drawers)
        unselectDyLabels(drawer);
}

void GSelectionTool::unselectDyLabels(G2DDrawer* drawer)
{
    if (drawer)
        drawer->selectDyLabels(false);
}

// ---- mouse ----

void GSelectionTool::mousePressEvent(QMouseEvent* event)
{
    if (!event)
        return;
    accumulatedDelta = GKPoint();
    pressX = event->pos().x();
    pressY = event->pos().y();
    pressed = true;
    dragging = false;
    editorGesture = false;
    auto* view2D = qobject_cast<G2DView*>(view);
    if (view2D)
        setActiveIcon();
    if (!view)
        return;
    if (GGui* gui = view->getGui()) {
        for (GEditor* editor : gui->getOpenEditors()) {
            if (editor && editor->mouseClickOnView(view, event)) {
                editorGesture = true;
                return;
            }
        }
    }
    currentHit.reset();
    currentHit.reset(tryToSelect(event));
    if (menuShown) {
        pressed = false;
        menuShown = false;
        if (GGui* gui = view->getGui())
            gui->invalidateViews(false);
        return;
    }
    if (currentHit) {
        createReferenceShapes(currentHit.get());
        GDrawer* drawer = currentHit->drawer;
        GKGeoObject* object = drawer ? drawer->getModel() : nullptr;
        if (object && object->isSelected())
            drawer->mousePressEvent(view, currentHit.get(), event);
        else
            currentHit->part = 0;
    }
    if (view2D) {
        pressPoint = lastPoint = view2D->screen2World(event->localPos());
        selectionArea = GKBBox(pressPoint, pressPoint);
    } else if (auto* view3D = qobject_cast<G3DView*>(view)) {
        view3D->selection(event->pos().x(), event->pos().y());
    }
}

void GSelectionTool::mouseMoveEvent(QMouseEvent* event)
{
    if (!event)
        return;
    auto* view2D = qobject_cast<G2DView*>(view);
    if (!editorGesture && view2D && pressed) {
        const GKPoint cur = view2D->screen2World(event->localPos());
        if (currentHit) {
            if (currentHit->part == 0) {
                const GKPoint d(cur.x - lastPoint.x, cur.y - lastPoint.y, 0.0);
                if (event->modifiers() & Qt::ControlModifier) {
                    GKModel* model = view2D->getModel();
                    const double step = model
                        ? model->getPreferences()
                              .getValue(QStringLiteral("GGui::View2D::AltitudeIncrement"))
                              .toDouble()
                        : 0.0;
                    accumulatedDelta.z += d.y > 0 ? step : -step;
                    const double shown
                        = model ? model->distanceModelToGui(accumulatedDelta.z) : accumulatedDelta.z;
                    view2D->setFloatingString(tr("Z+=%1").arg(shown), cur, GView::eFloatingRight);
                } else {
                    accumulatedDelta.x += d.x;
                    accumulatedDelta.y += d.y;
                    translateReferenceShapes(d);
                    view2D->setFloatingString(QString(), cur, GView::eFloatingRight);
                }
                lastPoint = cur;
            } else if (currentHit->drawer) {
                currentHit->drawer->mouseMoveEvent(view, currentHit.get(), event);
            }
            view2D->invalidate();
        } else {
            selectionArea = GKBBox(pressPoint, cur);
            if (beyond(event->pos().x(), event->pos().y(), pressX, pressY, bandPixels))
                drawSelectionArea();
        }
    } else if (!editorGesture && !view2D) {
        if (auto* view3D = qobject_cast<G3DView*>(view))
            view3D->selectionDrag(event->pos().x(), event->pos().y());
    }
    if (pressed)
        dragging = true;
    if (editorGesture && view) {
        if (GGui* gui = view->getGui()) {
            for (GEditor* editor : gui->getOpenEditors())
                editor->mouseMotionOnView(view, event, dragging);
        }
    }
}

void GSelectionTool::mouseReleaseEvent(QMouseEvent* event)
{
    if (editorGesture) {
        if (view && event) {
            if (GGui* gui = view->getGui()) {
                for (GEditor* editor : gui->getOpenEditors())
                    editor->mouseReleaseOnView(view, event);
            }
        }
    } else {
        auto* view2D = qobject_cast<G2DView*>(view);
        if (view2D && event) {
            releaseX = event->pos().x();
            releaseY = event->pos().y();
            const GKPoint cur = view2D->screen2World(event->localPos());
            if (currentHit) {
                if (currentHit->part != 0 || event->button() == Qt::RightButton) {
                    if (currentHit->drawer)
                        currentHit->drawer->mouseReleaseEvent(view, currentHit.get(), event);
                } else if (beyond(releaseX, releaseY, pressX, pressY, dragPixels)) {
                    accumulatedDelta.x += cur.x - lastPoint.x;
                    accumulatedDelta.y += cur.y - lastPoint.y;
                    translateSelection(accumulatedDelta);
                }
                view2D->setFloatingString(QString(), cur, GView::eFloatingRight);
                repaintPending = true;
            } else if (dragging) {
                selectionArea = GKBBox(pressPoint, cur);
                // Left to right selects what lies wholly inside; right to left also what the band crosses.
                const Containment flags = pressX <= releaseX
                    ? Containment(GKGeoObject::eInside)
                    : Containment(GKGeoObject::eInside | GKGeoObject::ePartiallyInside);
                if (beyond(releaseX, releaseY, pressX, pressY, bandPixels)) {
                    selectByArea(selectionArea.as2DPolygon(), event, flags);
                    repaintPending = true;
                }
            }
            if (!view2D->getSelectionArea().isUndefined())
                view2D->resetSelectionArea();
        }
        currentHit.reset();
        discardReferenceShapes();
        if (repaintPending) {
            repaintPending = false;
            if (GGui* gui = view ? view->getGui() : nullptr)
                gui->invalidateViews(false);
            else if (view)
                view->invalidate();
        }
    }
    pressed = false;
    dragging = false;
    editorGesture = false;
}

void GSelectionTool::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (!view || !event)
        return;
    std::unique_ptr<GDrawerHit> hit(view->findClicked(event->localPos(), GView::eSelectedObjects));
    if (!hit)
        hit.reset(view->findClicked(event->localPos(), GView::eUnselectedObjects));
    GGui* gui = view->getGui();
    if (!hit || !gui || !hit->drawer)
        return;
    // With Alt the label is disregarded. Labels get their own editor with the label dialogs; until then a
    // double click on one opens nothing.
    if (hit->dyLabel && !(event->modifiers() & Qt::AltModifier))
        return;
    if (GKGeoObject* object = hit->drawer->getModel())
        gui->editThis(view, object);
}

// ---- keys ----

void GSelectionTool::keyPressEvent(QKeyEvent* event)
{
    auto* view2D = qobject_cast<G2DView*>(view);
    GKSelection* selection = selectionOf(view);
    const int key = event ? event->key() : 0;
    const bool arrow
        = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
    if (!event || !view2D || !selection || !arrow || selection->size() == 0) {
        if (event)
            event->ignore();
        return;
    }
    GKPoint delta;
    if (event->modifiers() & Qt::ControlModifier) {
        const double z = view2D->pixel2Unit(1, G2DViewTransform::eHorizontal);
        delta = GKPoint(0, 0, key == Qt::Key_Up ? z : key == Qt::Key_Down ? -z : 0.0);
    } else {
        const double step = view2D->pixel2Unit(
            (event->modifiers() & Qt::ShiftModifier) ? 5 : 1, G2DViewTransform::eHorizontal);
        GKPoint screen(key == Qt::Key_Left ? -step
                : key == Qt::Key_Right     ? step
                                           : 0.0,
            key == Qt::Key_Up         ? step
                : key == Qt::Key_Down ? -step
                                      : 0.0,
            0.0);
        // On a turned view the objects move in the screen's direction.
        if (view2D->getRotationAngle() != 0.0)
            screen = screen.rotate2D(GKPoint(), -view2D->getRotationAngle());
        delta = GKPoint(screen.x, screen.y, 0.0);
    }
    auto* command = new GTranslationCmd();
    command->setDelta(delta);
    delete view2D->getModel()->getCommander().addCommand(command);
    event->accept();
}

void GSelectionTool::keyReleaseEvent(QKeyEvent* event)
{
    if (!event)
        return;
    if ((event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) && view)
        view->clear();
    else
        event->ignore();
}

// ---- moving ----

void GSelectionTool::translateSelection(const GKPoint& delta)
{
    GKModel* model = view ? view->getModel() : nullptr;
    if (!model || (currentHit && currentHit->part != 0))
        return;
    auto* command = new GTranslationCmd();
    command->setDelta(delta);
    delete model->getCommander().addCommand(command);
}

void GSelectionTool::createReferenceShapes(GDrawerHit* hit)
{
    auto* view2D = qobject_cast<G2DView*>(view);
    if (!view2D)
        return;
    forEachLayer(
        view2D->getLayers(), [&](G2DViewLayer* layer) { createReferenceShapes(layer, hit, view2D); });
}

void GSelectionTool::createReferenceShapes(G2DViewLayer* layer, GDrawerHit* hit, G2DView* view2D)
{
    forEachLayer(layer->getLayers(), [&](G2DViewLayer* sub) { createReferenceShapes(sub, hit, view2D); });
    for (G2DDrawer* drawer : layer->getDrawers()) {
        GKGeoObject* object = drawer ? drawer->getModel() : nullptr;
        if (!object || !object->isSelected())
            continue;
        if (!getReferenceDyLabelShape(drawer, referenceShapes, hit, view2D) && object->canBeModified())
            drawer->getReferenceShape(referenceShapes, hit, view2D);
    }
}

bool GSelectionTool::getReferenceDyLabelShape(
    G2DDrawer* drawer, QVector<GKPoints>& shapes, GDrawerHit* hit, G2DView* view2D)
{
    const QVector<GKDyLabel2D*>* labels = drawer ? drawer->getDyLabels() : nullptr;
    bool any = false;
    if (!labels)
        return false;
    for (GKDyLabel2D* label : *labels) {
        if (label && label->isSelected()) {
            label->getReferenceShape(shapes, hit, view2D);
            any = true;
        }
    }
    return any;
}

void GSelectionTool::translateReferenceShapes(const GKPoint& delta)
{
    for (GKPoints& shape : referenceShapes)
        shape.translate(delta);
}

void GSelectionTool::discardReferenceShapes()
{
    referenceShapes.clear();
}

void GSelectionTool::draw()
{
    if (dragging && currentHit && currentHit->part == 0)
        drawReferenceShapes();
}

void GSelectionTool::drawReferenceShapes()
{
    auto* view2D = qobject_cast<G2DView*>(view);
    if (!view2D)
        return;
    view2D->setPen(QColor(Qt::black));
    view2D->setBrush(Qt::NoBrush);
    for (const GKPoints& shape : qAsConst(referenceShapes)) {
        if (shape.size() == 2)
            view2D->drawPolyline(shape, 0, 0, true);
        else
            view2D->drawPolygon(shape, 0, true);
    }
}

void GSelectionTool::drawSelectionArea()
{
    if (auto* view2D = qobject_cast<G2DView*>(view))
        view2D->setSelectionArea(selectionArea);
}

// ---- area selection ----

void GSelectionTool::selectByArea(const GKPoints& polygon, QMouseEvent* event, Containment flags)
{
    auto* view2D = qobject_cast<G2DView*>(view);
    GKSelection* selection = selectionOf(view);
    if (!view2D || !selection)
        return;
    if (!(event && (event->modifiers() & Qt::ShiftModifier)))
        selection->deselectAll();
    forEachLayer(view2D->getLayers(), [&](G2DViewLayer* layer) {
        GKLayer* kernelLayer = layer->getKLayer();
        if (kernelLayer && kernelLayer->allowObjectsEdition()
            && layer->hasBeenDrawed(view2D) == GDrawer::eDraw)
            selectByArea(polygon, layer, event, flags);
    });
}

void GSelectionTool::selectByArea(
    const GKPoints& polygon, G2DViewLayer* layer, QMouseEvent* event, Containment flags)
{
    auto* view2D = qobject_cast<G2DView*>(view);
    GKSelection* selection = selectionOf(view);
    GKBBox box;
    box.set(polygon);
    forEachLayer(layer->getLayers(), [&](G2DViewLayer* sub) {
        GKLayer* kernelLayer = sub->getKLayer();
        if (kernelLayer && kernelLayer->allowObjectsEdition() && sub->hasBeenDrawed(view2D) == GDrawer::eDraw)
            selectByArea(polygon, sub, event, flags);
    });
    const bool shift = event && (event->modifiers() & Qt::ShiftModifier);
    for (G2DDrawer* drawer : layer->getDrawers()) {
        GKGeoObject* object = drawer ? drawer->getModel() : nullptr;
        if (!object || drawer->hasBeenDrawed(view2D) != GDrawer::eDraw)
            continue;
        const int contained = int(drawer->getContainedWay(view2D, polygon, box));
        if ((contained & int(flags)) == 0)
            continue;
        if (object->isSelected()) {
            if (shift)
                selection->deselect(object);
        } else if (drawer->canBeSelected()) {
            selection->select(object);
        }
    }
}
