#pragma once
// What a 3D drawer is told for one draw: which view draws and whether the pass renders or picks.

#include "gui/vrxgui_export.h"

class G3DView;

class VRXGUI_EXPORT G3DDrawContext
{
public:
    explicit G3DDrawContext(G3DView* drawingView);

    G3DView* getView() const { return view; }
    /// GL_RENDER or GL_SELECT.
    unsigned int getRenderMode() const { return renderMode; }
    void setRenderMode(unsigned int value) { renderMode = value; }
    /// True while the view renders a snapshot offscreen, where the screen context's lists are not to be used.
    bool drawingToPixmap() const;

    G3DView* view;

private:
    unsigned int renderMode;
};
