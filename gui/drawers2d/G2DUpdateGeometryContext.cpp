#include "gui/drawers2d/G2DUpdateGeometryContext.h"

#include "gui/drawers2d/G2DDrawContext.h"
#include "gui/view2d/G2DView.h"

G2DUpdateGeometryContext::G2DUpdateGeometryContext(const QList<G2DView*>& openViews)
    : views(openViews)
    , fullDraw(false)
{
    // Modes are prepared here, in the GUI thread, before any worker reads them.
    for (G2DView* view : views)
        G2DDrawContext::initMode(view);
}

G2DUpdateGeometryContext::G2DUpdateGeometryContext(const G2DUpdateGeometryContext& other) = default;

G2DUpdateGeometryContext& G2DUpdateGeometryContext::operator=(const G2DUpdateGeometryContext& other)
    = default;

G2DUpdateGeometryContext::~G2DUpdateGeometryContext() = default;

const GKContext& G2DUpdateGeometryContext::getContext(G2DView* view) const
{
    return view ? view->getTimeContext() : GKContext::anyContext;
}

const GKViewMode& G2DUpdateGeometryContext::getMode(G2DView* view) const
{
    return G2DDrawContext::modeOf(view);
}
