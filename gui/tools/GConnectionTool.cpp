#include "gui/tools/GConnectionTool.h"

#include "gui/drawers2d/G2DDrawer.h"
#include "gui/drawers2d/GDrawerHit.h"
#include "gui/view2d/G2DView.h"

#include <cstdlib>

namespace {
// A release at most this far from the press, in x and in y, is a click and connects nothing.
constexpr int clickPixels = 2;

G2DDrawer* drawerOf(GDrawerHit* hit)
{
    return hit ? dynamic_cast<G2DDrawer*>(hit->drawer) : nullptr;
}
} // namespace

GConnectionTool::GConnectionTool(GToolBar* toolBar)
    : GTool(tr("Connection"), toolBar)
{
}

GConnectionTool::~GConnectionTool() = default;

void GConnectionTool::mousePressEvent(QMouseEvent* event)
{
    press.reset();
    if (event && qobject_cast<G2DView*>(view))
        press = std::make_unique<QMouseEvent>(*event);
}

void GConnectionTool::cancel(bool switchedOff)
{
    press.reset();
    GTool::cancel(switchedOff);
}

void GConnectionTool::mouseReleaseEvent(QMouseEvent* event)
{
    std::unique_ptr<QMouseEvent> pressed = std::move(press);
    auto* view2D = qobject_cast<G2DView*>(view);
    if (!pressed || !event || !view2D)
        return;
    if (std::abs(event->x() - pressed->x()) <= clickPixels
        && std::abs(event->y() - pressed->y()) <= clickPixels)
        return;
    std::unique_ptr<GDrawerHit> pressHit(view2D->findClicked(pressed->localPos(), GView::eAnyObject));
    std::unique_ptr<GDrawerHit> releaseHit(view2D->findClicked(event->localPos(), GView::eAnyObject));
    G2DDrawer* first = drawerOf(pressHit.get());
    G2DDrawer* second = drawerOf(releaseHit.get());
    if (first && second) {
        const GKPoint from = view2D->screen2World(pressed->localPos());
        const GKPoint to = view2D->screen2World(event->localPos());
        if (!first->createConnexion(view2D, from, pressed.get(), to, event, second, true))
            second->createConnexion(view2D, to, event, from, pressed.get(), first, false);
    }
    view2D->invalidate();
}
