#include "gui/drawers2d/G2DDrawContext.h"

#include "gui/view2d/G2DView.h"
#include "kernel/scene/GKViewMode.h"

const GKViewMode G2DDrawContext::emptyMode;

G2DDrawContext::G2DDrawContext(G2DView* drawn, const GKBBox& clip, const GKContext& time)
    : view(drawn)
    , clipBox(clip)
    , timeContext(time)
    , fullDraw(false)
    , basePass(false)
{
    initMode(view);
}

G2DDrawContext::G2DDrawContext(const G2DDrawContext& other)
    : view(other.view)
    , clipBox(other.clipBox)
    , timeContext(other.timeContext)
    , fullDraw(other.fullDraw)
    , basePass(false)
{
}

G2DDrawContext::~G2DDrawContext() = default;

const GKViewMode& G2DDrawContext::getMode() const
{
    return modeOf(view);
}

void G2DDrawContext::initMode(G2DView* view)
{
    if (view && view->getMode())
        view->getMode()->initMode();
    else if (view && view->getMarkMode())
        view->getMarkMode()->initMode();
    else
        qDebug("MARK MODE IS NULL");
}

const GKViewMode& G2DDrawContext::modeOf(G2DView* view)
{
    if (view && view->getMode())
        return *view->getMode();
    if (view && view->getMarkMode())
        return *view->getMarkMode();
    return emptyMode;
}
