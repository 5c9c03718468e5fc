#include "gui/view3d/G3DDrawContext.h"

#include "gui/view3d/G3DView.h"

#include <GL/gl.h>

G3DDrawContext::G3DDrawContext(G3DView* drawingView)
    : view(drawingView)
    , renderMode(GL_RENDER)
{
}

bool G3DDrawContext::drawingToPixmap() const
{
    return view && view->areDrawingToPixmap();
}
