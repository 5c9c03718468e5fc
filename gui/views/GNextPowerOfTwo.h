#pragma once
// The texture size an image needs: the smallest power of two at or above a value.

#include "gui/vrxgui_export.h"

/// 0 and every power of two unchanged, any other positive value the next power of two above it.
VRXGUI_EXPORT int GNextPowerOfTwo(int value);
