#include "gui/drawers2d/GDrawer.h"

#include "gui/view2d/G2DView.h"
#include "kernel/geometry/GKGeoObject.h"
#include "kernel/geometry/GKLayer.h"

namespace {
// The zoom at which a view asks whether layers are visible; views that are not 2D views ask with -1.
double viewZoom(GView* view)
{
    auto* view2D = qobject_cast<G2DView*>(view);
    return view2D ? view2D->getZoom() : -1.0;
}
} // namespace

GDrawer::GDrawer()
    : tick(0)
    , model(nullptr)
    , firstView(nullptr)
    , firstViewState { false, eDraw }
{
}

GDrawer::~GDrawer() = default;

void GDrawer::setTick(unsigned int value)
{
    tick = value;
}

void GDrawer::setModel(GKGeoObject* object)
{
    model = object;
}

GKGeoObject* GDrawer::getModel() const
{
    return model;
}

void GDrawer::viewAdded(GView*) { }

void GDrawer::viewRemoved(GView*) { }

bool GDrawer::canBeSelected() const
{
    return true;
}

GKBBox GDrawer::getBBox(GView*) const
{
    return defaultBBox;
}

void GDrawer::wheelEvent(GView*, GDrawerHit*, QWheelEvent*) { }

void GDrawer::mousePressEvent(GView*, GDrawerHit*, QMouseEvent*) { }

void GDrawer::mouseReleaseEvent(GView*, GDrawerHit*, QMouseEvent*) { }

void GDrawer::mouseDoubleClickEvent(GView*, GDrawerHit*, QMouseEvent*) { }

void GDrawer::mouseMoveEvent(GView*, GDrawerHit*, QMouseEvent*) { }

void GDrawer::decode(GView*, GDrawerHit*, QDropEvent*, bool) { }

GDrawer::ViewState* GDrawer::stateOf(GView* view, bool hidden, DrawedType drawn)
{
    // The first view keeps the state it had since construction: shown and to be drawn.
    if (!firstView)
        firstView = view;
    if (view == firstView)
        return &firstViewState;
    if (!viewStates)
        viewStates = std::make_unique<QMap<GView*, ViewState>>();
    auto found = viewStates->find(view);
    if (found == viewStates->end())
        found = viewStates->insert(view, { hidden, drawn });
    return &found.value();
}

void GDrawer::markAsDrawed(GView* view, DrawedType state)
{
    stateOf(view, false, state)->drawn = state;
}

void GDrawer::hide(GView* view, bool hidden)
{
    stateOf(view, hidden, eHidden)->hidden = hidden;
}

bool GDrawer::isHided(GView* view) const
{
    if (firstView && view == firstView)
        return firstViewState.hidden;
    if (viewStates) {
        const auto found = viewStates->constFind(view);
        if (found != viewStates->constEnd())
            return found->hidden;
    }
    return false;
}

GDrawer::DrawedType GDrawer::hasBeenDrawed(GView* view)
{
    DrawedType state = eDraw;
    if (firstView && view == firstView) {
        state = firstViewState.drawn;
    } else if (viewStates) {
        const auto found = viewStates->constFind(view);
        if (found != viewStates->constEnd())
            state = found->drawn;
    }
    if (model && model->getLayer() && !model->getLayer()->layerVisible(viewZoom(view)))
        return eOutOfView;
    return state;
}
