#pragma once
// Helpers of the 2D drawing: the screen rounding rule and the callbacks that the GLU tessellator calls
// while a polygon fill is compiled into a display list.

#include "gui/vrxgui_export.h"

#include <QVector>

class GKPoint;
class GKPoints;

/// The nearest integer, halves away from zero.
VRXGUI_EXPORT int G2DRoundToInt(double value);

// The tessellator's begin, end and vertex callbacks (the vertex is three doubles).
VRXGUI_EXPORT void beginCallback2D(unsigned int primitive);
VRXGUI_EXPORT void endCallback2D();
VRXGUI_EXPORT void vertexCallback2D(void* vertex);

/// The callbacks as the GLU tessellator takes them: GLU declares one function type for all of them.
typedef void (*G2DTessCallback)();
VRXGUI_EXPORT G2DTessCallback G2DTessCast(void (*callback)(unsigned int));
VRXGUI_EXPORT G2DTessCallback G2DTessCast(void (*callback)());
VRXGUI_EXPORT G2DTessCallback G2DTessCast(void (*callback)(void*));

/// Compiles the polygons, each tessellated with one contour, into a new display list (GUI thread, with
/// a context current). Vertices are relative to the centre, their z kept when keepZ and 0 otherwise.
/// Answers 0 when no tessellator could be made.
VRXGUI_EXPORT unsigned int G2DCompileFillList(
    const QVector<GKPoints>& polygons, const GKPoint& centre, bool keepZ);
