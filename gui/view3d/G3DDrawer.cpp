#include "gui/view3d/G3DDrawer.h"

G3DDrawer::G3DDrawer() = default;

G3DDrawer::~G3DDrawer() = default;
