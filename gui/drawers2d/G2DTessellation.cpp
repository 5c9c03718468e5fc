#include <GL/glew.h>

#include "gui/drawers2d/G2DTessellation.h"

#include "kernel/geometry/GKPoints.h"

#include <GL/glu.h>
#include <vector>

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

unsigned int G2DCompileFillList(const QVector<GKPoints>& polygons, const GKPoint& centre, bool keepZ)
{
    GLUtesselator* tessellator = gluNewTess();
    if (!tessellator)
        return 0;
    gluTessCallback(tessellator, GLU_TESS_VERTEX, G2DTessCast(&vertexCallback2D));
    gluTessCallback(tessellator, GLU_TESS_BEGIN, G2DTessCast(&beginCallback2D));
    gluTessCallback(tessellator, GLU_TESS_END, G2DTessCast(&endCallback2D));
    const unsigned int list = glGenLists(1);
    glNewList(list, GL_COMPILE);
    for (const GKPoints& polygon : polygons) {
        // The tessellator keeps vertex pointers until the polygon ends.
        std::vector<GLdouble> vertices(size_t(polygon.size()) * 3);
        gluTessBeginPolygon(tessellator, nullptr);
        gluTessBeginContour(tessellator);
        for (int k = 0; k < polygon.size(); ++k) {
            GLdouble* vertex = &vertices[size_t(k) * 3];
            vertex[0] = polygon[k].x - centre.x;
            vertex[1] = polygon[k].y - centre.y;
            vertex[2] = keepZ ? polygon[k].z : 0.0;
            gluTessVertex(tessellator, vertex, vertex);
        }
        gluTessEndContour(tessellator);
        gluTessEndPolygon(tessellator);
    }
    glEndList();
    gluDeleteTess(tessellator);
    return list;
}
