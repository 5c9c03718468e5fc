#pragma once
// Base of the 3D drawers (least form: the drawer base and its virtual destructor; the 3D view and its
// drawing come later).

#include "gui/drawers2d/GDrawer.h"
#include "gui/vrxgui_export.h"

class VRXGUI_EXPORT G3DDrawer : public GDrawer
{
public:
    G3DDrawer();
    ~G3DDrawer() override;
};
