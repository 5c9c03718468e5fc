#include <GL/glew.h>

#include "gui/drawers2d/G2DTessellation.h"

#include <cmath>

int G2DRoundToInt(double value)
{
    return int(std::round(value));
}

void beginCallback2D(unsigned int primitive)
{
    glBegin(primitive);
}

void endCallback2D()
{
    glEnd();
}

void vertexCallback2D(void* vertex)
{
    glVertex3dv(static_cast<const GLdouble*>(vertex));
}

// GLU calls each callback with the arguments of its own kind; the cast is only how it is registered.
G2DTessCallback G2DTessCast(void (*callback)(unsigned int))
{
    return reinterpret_cast<G2DTessCallback>(reinterpret_cast<void*>(callback));
}

G2DTessCallback G2DTessCast(void (*callback)())
{
    return callback;
}

G2DTessCallback G2DTessCast(void (*callback)(void*))
{
    return reinterpret_cast<G2DTessCallback>(reinterpret_cast<void*>(callback));
}
